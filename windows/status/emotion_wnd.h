#pragma once
// The emotion palette ("EmotionWin"): the emotion manager's commands as a
// resizable grid of emotion icons. A double click performs one, a drop of one
// icon on another moves it there in the player's order (kept in the settings
// under "index", "index1", ...). Style 0 shows every kind in one grid, style 1
// adds five tabs, one per kind. The grid rules (which entries fill which
// slots, with which picture) are plain functions a test drives; the window
// holds the 81 icons. One global window, main thread.
#include <string_view>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/emotion_manager.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"

constexpr int32_t kEmotionWndId = 1830;
constexpr int32_t kEmotionIconSlots = 81;
constexpr int32_t kEmotionIconPitch = 42;

// What the grid reads of the player and the account.
struct EmotionPaletteContext {
    bool hasOwnPlayer = false;
    int32_t race = 0;         // the own player's race (wait motions need its bit)
    int32_t waitMotion = -1;  // the own player's current wait motion
    bool loopOn = false;      // the emotion loop mode (emotion 99)
    bool specialAllowed = false;   // the channel offers the two special motions
    bool specialPictures = false;  // the account's flag value 2
    std::function<bool(int32_t index)> partnerHasMotion;
};
EmotionPaletteContext CurrentEmotionPaletteContext();

// One filled slot: the entry, its picture file ("" keeps the entry's own
// "EM_<id>.TGA"), and the owned flag. `keep` marks a wait motion without its
// table row: the slot is taken but its icon is left as it was.
struct EmotionPaletteSlot {
    int32_t id = 0;
    std::string picture;
    bool owned = true;
    bool keep = false;
};

// The grid of a window size: (w - 27) / 42 columns, (h - 22, less the tab
// strip in style 1) / 42 rows.
int32_t EmotionPaletteColumns(int32_t width);
int32_t EmotionPaletteRows(int32_t height, int32_t style, int32_t tabHeight);
// Where slot k sits in the window.
vanta::Point EmotionPaletteSlotPlace(int32_t k, int32_t columns, int32_t style);
// The count the layout and the scroll range use: every command in style 0,
// the selected tab's table entries in style 1.
int32_t EmotionPaletteCount(int32_t style, int32_t tab);
// The slots from the first visible row on, at most columns x rows.
std::vector<EmotionPaletteSlot> EmotionPaletteSlots(int32_t style, int32_t tab, int32_t topRow, int32_t columns,
                                                    int32_t rows, const EmotionPaletteContext& context);
// The wheel: the new first row for a delta (120 a step) at a position, the
// range end being the last row count.
int32_t EmotionPaletteWheel(int32_t position, int32_t delta, int32_t rangeEnd, int32_t page);

// The palette's style and the player's order in the settings.
// The ids of one remembered order key ("12,7,30,"): each comma-separated
// decimal number in order; an empty piece, a piece that is not a whole
// number or one outside the 32-bit range is skipped.
std::vector<int32_t> ParseEmotionOrderIds(std::string_view value);

class CEmotionMng {
public:
    static CEmotionMng& Instance();
    virtual ~CEmotionMng() = default;
    // Reads "index", "index1", ... until an empty key and gives the listed
    // entries their places; the manager's list is sorted again.
    void LoadOrder();
    // Writes the ids of kind-1 commands (and of kind-0 ones that are not
    // table emotions), fifty to a key.
    void SaveOrder();

    int32_t style = 0;
};

class CEmotionWnd : public CCtrlDialog {
public:
    static CEmotionWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    int32_t Update() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    void Refresh();
    // One wheel turn of the frame at a desktop point: the palette's rows move.
    int32_t ScrollByWheel(int32_t delta, int32_t x, int32_t y);
    void ApplyStyle();
    void LayoutIcons();
    void PlaceScrollBar();
    void FillIcons();
    void UpdateScrollRange();
    int32_t GetEmotionCount() const;

    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    int32_t TopRow() const { return topRow_; }
    CEmotionIcon& Icon(int32_t k) { return icons_[static_cast<size_t>(k)]; }
    vanta::CTabCtrl& Tabs() { return tabs_; }
    vanta::CScrollBar& ScrollBar() { return scrollBar_; }

private:
    int32_t SelectedTab() const;

    vanta::CScrollBar scrollBar_;
    vanta::CTabCtrl tabs_;
    std::array<CEmotionIcon, kEmotionIconSlots> icons_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t topRow_ = 0;
};

void OpenEmotionWnd();
void CloseEmotionWnd();
void ToggleEmotionWnd();
bool IsEmotionWndOpen();
void ResetEmotionWndPos();
void RegisterEmotionWnd();
