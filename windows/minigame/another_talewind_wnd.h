#pragma once
// The another-world book window ("UI_ANOTHERTALEWIND_WND"): six entries a
// page in four tabs, the shown entry's picture of eight pieces round a
// centre with its level, four skill rows with gauges, the equipped entry,
// the experience pool, the action buttons and a status panel that folds.
// It shows AnotherTalewindBook and turns clicks into page requests and the
// action flows of AnotherBookActions. The mini form shows only the
// equipped entry and the pool; caption icon 9 switches between the two at
// one place. One global object each, main thread.
#include <array>
#include <cstdint>
#include <memory>

#include "ui/framework/window_params.h"
#include "engine3d/texture_file.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_slider.h"

inline constexpr int32_t kAnotherTalewindWndId = 15100;
inline constexpr int32_t kAnotherBookCheckId = 15102;
inline constexpr int32_t kAnotherBookMakeId = 15103;
inline constexpr int32_t kAnotherBookExpId = 15104;
inline constexpr int32_t kAnotherBookHelpId = 15105;
inline constexpr int32_t kAnotherBookChangeId = 15106;
inline constexpr int32_t kAnotherBookRemoveId = 15107;
inline constexpr int32_t kAnotherBookTabId = 15110;
inline constexpr int32_t kAnotherBookPrevId = 15117;
inline constexpr int32_t kAnotherBookNextId = 15118;
inline constexpr int32_t kAnotherBookPageEditId = 15119;
inline constexpr int32_t kAnotherBookSkillBarId = 15120;
inline constexpr int32_t kAnotherBookStatusDrawId = 15125;
inline constexpr int32_t kAnotherBookViewIcon = 9;

// A skill row's icon: a skill icon that is never used by a double click.
class CAnoTaleSkillIcon : public CSkillIcon {
public:
    void Use() override {}
};

// One running screen effect on the picture.
struct AnotherBookEffectSlot {
    int32_t instance = -1;
    int32_t x = 0, y = 0;
    float durationMs = -1.0f;  // -1: endless
    float elapsedMs = 0.0f;
    bool loop = false;
};

class CAnotherTalewindWnd : public CCtrlDialog {
public:
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kSkillRows = 4;
    static constexpr int32_t kCells = 9;  // eight pieces and the centre
    static constexpr int32_t kEquipLines[3] = {6, 3, 10};
    static constexpr int32_t kChangeLines[3] = {6, 3, 12};

    static CAnotherTalewindWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnButtonIcon(int32_t icon) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    void Refresh();
    // The tooltip text of a region (list rows 15111.., pieces 15126..,
    // make 15134, skill max levels 15135..); empty when it has none.
    std::u16string ToolTipText(int32_t key) const;
    void RefreshStatus();
    void ShowStatusPanel();
    // Textures and effects.
    void LoadFrameImages();
    void LoadPicture();
    void ReleaseImages();
    void RestoreImages();
    void StartEffect(int32_t effectId, int32_t kind, int32_t slot, int32_t x, int32_t y, float durationMs, bool loop);
    void StopEffect(int32_t kind, int32_t slot);
    void PlayActionEffects();

    // What the window shows, for tests.
    const vanta::CStatic& RowName(int32_t k) const { return rowNames_[static_cast<size_t>(k)]; }
    const vanta::CStatic& RowMarks(int32_t k) const { return rowMarks_[static_cast<size_t>(k)]; }
    const vanta::CStatic& EquipName() const { return equipName_; }
    const vanta::CStatic& SelectName() const { return selectName_; }
    const vanta::CStatic& Experience() const { return exp_; }
    const vanta::CStatic& Info() const { return info_; }
    const vanta::CStatic& SkillName(int32_t k) const { return skillName_[static_cast<size_t>(k)]; }
    const vanta::CStatic& SkillLevel(int32_t k) const { return skillLevel_[static_cast<size_t>(k)]; }
    const vanta::CStatic& PageMax() const { return pageMax_; }
    vanta::CButton& Button(int32_t id);
    vanta::CTabCtrl& Tabs() { return tabs_; }
    CNumRtnEdit& PageEdit() { return pageEdit_; }
    vanta::CScrollBar& SkillBar() { return skillBar_; }
    bool StatusPanelOpen() const { return statusOpen_; }
    // Window-space rectangles of list row k and piece cell i.
    vanta::Rect RowRect(int32_t k) const;
    vanta::Rect CellRect(int32_t i) const { return cells_[static_cast<size_t>(i)]; }
    const AnotherBookEffectSlot& Effect(int32_t kind, int32_t slot) const;
    bool PictureLoaded() const { return picture_ != nullptr; }
    int32_t BlinkValue() const { return blink_; }
    int32_t HoveredCell() const { return hovered_; }

    // The shared place of both forms (centred while never stored).
    static WindowPlacement place;

private:
    void CreateStatusStatics();
    void RefreshSkills();
    void StepBlink(int32_t cursorX, int32_t cursorY);
    void DrawStatusPanel(const vanta::Rect& abs);
    void DrawList(const vanta::Rect& abs);
    void DrawSkills(const vanta::Rect& abs);
    void DrawPicture(const vanta::Rect& abs);
    void DrawEffects(const vanta::Rect& abs);
    void SaveShownPlace();
    void AddToolTipRegions();
    void RemoveToolTipRegions();

    vanta::CStatic equipTag_, equipName_, selectName_, info_, checkLabel_, expTag_, exp_, pageMax_;
    vanta::CButton check_, make_, expButton_, help_, change_, remove_, prev_, next_, statusDraw_;
    vanta::CTabCtrl tabs_;
    CNumRtnEdit pageEdit_;
    vanta::CScrollBar skillBar_;
    std::array<vanta::CStatic, kRows> rowNames_, rowMarks_;
    std::array<CAnoTaleSkillIcon, kSkillRows> skillIcons_;
    std::array<vanta::CStatic, kSkillRows> skillName_, skillLevel_, skillSymbol_, skillMax_;
    vanta::CStatic statusTag_, statusEquipTag_, statusChangeTag_;
    std::array<std::array<vanta::CStatic, 12 * 4>, 3> changeStatics_;
    std::array<std::array<vanta::CStatic, 10 * 2>, 3> equipStatics_;
    CMsgBoxAnswerRelay relay_;

    std::array<std::unique_ptr<CTextureFile>, 2> frames_;
    std::array<std::unique_ptr<CTextureFile>, 5> marks_;
    std::unique_ptr<CTextureFile> picture_;
    int32_t pictureNumber_ = -1;
    vanta::Rect imageBg_{}, image_{}, listBg_{}, listSelect_{}, listState_{}, skillFrame_{}, gaugeBg_{}, gauge_{};
    int32_t rowPitch_ = 0;
    int32_t skillPitch_ = 0;
    std::array<vanta::Rect, 8> markRects_{};
    std::array<vanta::Rect, kCells> cells_{};
    int32_t blink_ = 0;
    bool blinkRising_ = true;
    int32_t hovered_ = -1;
    std::array<AnotherBookEffectSlot, 2> centre_{};
    std::array<AnotherBookEffectSlot, kCells> pieces_{};
    bool statusOpen_ = true;
    int32_t heightOpen_ = 0;
    int32_t heightClosed_ = 0;
    std::u16string tip_;
    std::u16string statusTip_;
    std::u16string makeTip_;
};

void OpenAnotherTalewindWnd();
void CloseAnotherTalewindWnd();
bool IsAnotherTalewindWndOpen();

class CAnotherTalewindMiniWnd : public CCtrlDialog {
public:
    static CAnotherTalewindMiniWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t icon) override;
    // The equipped entry's name (region 15101), which the static may cut.
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void Refresh();

    const vanta::CStatic& EquipName() const { return name_; }
    const vanta::CStatic& Experience() const { return exp_; }

private:
    vanta::CStatic nameTag_, name_, expTag_, exp_;
    std::u16string tip_;
};

void OpenAnotherTalewindMiniWnd();
void CloseAnotherTalewindMiniWnd();
bool IsAnotherTalewindMiniWndOpen();
// The open mini form gives way to the book window at its place; the book's
// record stays, as neither form is the last one open meanwhile.
void SwitchAnotherTalewindMiniToBook();
