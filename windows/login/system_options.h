#pragma once
// The options model behind the system options window: four tabs of option
// rows (display, control, sound, social posting) filled from the client
// settings and written back, with their immediate effects, on OK or Apply.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

constexpr int32_t kSystemOptionTabs = 4;
constexpr int32_t kSystemChoiceLists = 32;

enum class OptionRowKind : int32_t { Text = 0, Selector = 1, Slider = 2, Button = 3 };

struct OptionChoiceList {
    int32_t count = 0;
    std::vector<std::u16string> labels;
};

struct SystemOptionRow {
    std::u16string label;
    OptionRowKind kind = OptionRowKind::Text;
    int32_t list = -1;
    int32_t value = -1;
    int32_t applied = -1;
    std::string tooltipKey;  // empty: none
    int32_t lo = 0, hi = 0;  // slider range
};

struct DisplayModeEntry {
    std::u16string label;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bpp = 0;
};

// Result bits of ApplyOption.
constexpr int32_t kOptionDisplayChange = 1;
constexpr int32_t kOptionSkinReload = 2;

// What the model needs of the display: its modes and the desktop size.
struct DisplayModeSource {
    struct Mode {
        int32_t width, height, bpp;
    };
    std::vector<Mode> modes;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
};

class CSystemMng {
public:
    void Clear();
    // Builds the lists and rows for the window (skins from the folder, modes
    // from the source) and loads the values.
    void Build(const DisplayModeSource& display);
    void ScanSkinFolders();
    void BuildChoiceLists(const DisplayModeSource& display);
    void BuildDisplayModeLists(const DisplayModeSource& display);
    void BuildSkinList();
    void LoadValues();
    int32_t ApplyOption(int32_t tab, int32_t row, int32_t value);
    void ApplyChanges();
    void SelectPrevChoice(int32_t n, int32_t start);
    void SelectNextChoice(int32_t n, int32_t start);
    void ApplyPreset(int32_t preset);
    void OnTabSelected(int32_t tab);
    bool GetSkinName(int32_t k, std::string& name) const;
    OptionChoiceList GetChoiceList(int32_t code) const;

    std::vector<SystemOptionRow>& Rows(int32_t tab) { return tabRows_[static_cast<size_t>(tab)]; }
    const std::vector<SystemOptionRow>& Rows(int32_t tab) const { return tabRows_[static_cast<size_t>(tab)]; }
    const OptionChoiceList& List(int32_t code) const { return lists_[static_cast<size_t>(code)]; }
    const std::vector<DisplayModeEntry>& FullScreenModes() const { return fullScreenModes_; }
    const std::vector<DisplayModeEntry>& WindowSizes() const { return windowSizes_; }
    int32_t currentTab = 0;

private:
    void AddTabRows(int32_t tab);
    void StepChoice(int32_t n, int32_t start, int32_t step);
    void OnFullScreenSwitched();

    std::array<OptionChoiceList, kSystemChoiceLists> lists_{};
    std::array<std::vector<SystemOptionRow>, kSystemOptionTabs> tabRows_{};
    std::vector<DisplayModeEntry> fullScreenModes_;
    std::vector<DisplayModeEntry> windowSizes_;
    std::set<std::string> skinFolders_;
};

CSystemMng& GetSystemMng();
// The music volume as the options set it, heard by the theater screen's movie
// too when a theater stands in the field.
void SetOptionBgmVolume(int32_t percent);
// The interface skin again after a skin change: the sprite pages (from the
// skin folder, or the plain folders when it lacks a page), the layout parts'
// textures, the list selection colours and the text colours.
void ReloadInterfaceSkin();
// The display's modes and the desktop size from the device in use.
DisplayModeSource CurrentDisplayModes();
// The settings file's key of that name (exact); null when there is none.
struct SettingKey;
const SettingKey* FindSettingKeyByName(const char* name);
// The tooltip key of a label key ("GAME_SYS_RENDER2_13" gives
// "GAME_SYS_TIP_D_1_13"); empty when the key has none.
std::string SystemOptionTooltipKey(const std::string& labelKey);
