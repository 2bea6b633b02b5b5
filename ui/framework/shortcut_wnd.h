#pragma once
// The shortcut bar: three rows of twelve slot icons over the slot table (the
// active page in the first row, pages 1 and 2 in two rows that fold away),
// the page and fold buttons and the macro page selector. Its position, page
// and fold states are kept in the settings section "Shortcut". Main thread only.
#include <array>
#include <cstdint>

#include "ui/framework/icon_ctrl.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kShortcutWndId = 450;
constexpr int32_t kShortcutSlotId = 451;
constexpr int32_t kMacroButtonId = 66;
constexpr int32_t kMacroDownId = 456;
constexpr int32_t kMacroUpId = 457;

class CShortcutIcon : public CIconCtrl {
public:
    CShortcutIcon();

    // Shows an entry: picture, badge and content (empty when it names nothing held).
    void ShowEntry(const ShortcutEntry& entry, int32_t page);
    void Empty();

    void DrawPicture(const vanta::Rect& rect) override;
    void DrawBadge(const vanta::Rect& rect) override;
    void Draw() override;
    void OnDragStart(int32_t x, int32_t y) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    // A slot drops on whatever control is under the cursor, itself included.
    bool DropsOnItself() const override { return true; }
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // A right press on a slot with content opens the item's or the skill's
    // information window at the press.
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    int32_t slotIndex = -1;
    int32_t dragPage = 0;
    int32_t unusable = 0;
    int32_t keyLabelImage = -1;
    ShortcutEntry shown{};

private:
    void ShowItem(const ShortcutEntry& entry);
    // A skill the player has learned (or of an another-world page); the
    // learned variant's id goes back into the slot table's entry.
    void ShowSkill(const ShortcutEntry& entry, int32_t page);
    void ShowEmotion(const ShortcutEntry& entry);
    void ShowCommand(const ShortcutEntry& entry);
};

// The character's macro sets behind the window's macro page arrows; the
// macro manager installs them. currentSet: the selected set's place in the
// list; stepSet: leaves the set on the page (keeping its lines), selects the
// set `step` places on (wrapping) and answers its page, or the page itself
// while no set is listed.
struct ShortcutMacroSets {
    int32_t (*currentSet)() = nullptr;
    int32_t (*stepSet)(int32_t page, int32_t step) = nullptr;
};
// Defined here so that the macro manager's library reaches it whatever the
// link order of the two libraries.
inline ShortcutMacroSets& GetShortcutMacroSets() {
    static ShortcutMacroSets sets;
    return sets;
}

class CShortcutWnd : public CCtrlDialog {
public:
    static CShortcutWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;
    void Draw() override;
    // The window's other look: the same parts, the separator and the repeated
    // second page indicator at other places.
    void DrawAlt() override;
    void OnClose() override;

    void LayoutIcons();
    // The macro arrows: the set being left is saved, the next or previous
    // listed set (wrapping) is shown and, when it has a name, selected.
    void StepMacroPage(int32_t step);
    void LayoutRows();
    // The icon of a slot index 0..35, null otherwise.
    CShortcutIcon* Icon(int32_t index);

    std::array<CShortcutIcon, ShortcutSlotData::kSlots> icons;
    vanta::CButton pageButtons[2];
    vanta::CButton foldButtons[2];
    vanta::CButton macroArrows[2];
    vanta::CButton macroButton;
    int32_t rowShown[2] = {0, 0};  // rows 1 and 2 unfolded
    int32_t macroPage = 0;
    vanta::Rect slotRects[ShortcutSlotData::kSlots]{};
    bool built = false;

private:
    struct Look {
        int32_t separatorX;      // the vertical separator, from the left edge
        int32_t secondRepeatX;   // the second page indicator repeated for row 2
        int32_t secondTopAlone;  // its top with only row 2 unfolded
        int32_t secondTopBoth;   // its top with both rows unfolded
    };
    static const Look kNormalLook;
    static const Look kOtherLook;
    void DrawIndicators(const vanta::Rect& abs, const Look& look);
};

// Opens the bar (activates it when open) at the remembered position.
void OpenShortcutWnd();
// Remembers the position and writes "px", "py", "tgl", "expbtn1" and
// "expbtn2", then closes the bar (the close-all routine).
void SaveShortcutWnd();
void ResetShortcutWndPosition();
bool IsShortcutWndOpen();
