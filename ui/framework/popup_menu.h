#pragma once
// Context menus opened at the mouse (at most one at a time; a press anywhere
// else cancels it) and the choice window, a captioned list with OK and
// Cancel, whose one use asks which position of a piece of furniture to ride.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/framework/msg_box.h"

namespace vanta {
struct FrameImageSet;
}

// One entry of a caller's menu; the list ends at an entry whose text is null.
// Command 0 marks an entry that cannot be chosen. The menu copies the list
// when it opens, so the caller's array and texts may go at once.
struct PopupMenuItem {
    const char16_t* text = nullptr;
    int32_t colourIndex = 0;  // into TextColorTable
    int32_t command = 0;
};

class CPopupMenu : public CCtrWinPtr {
public:
    ~CPopupMenu() override;

    // Lays the menu out at (x, y) inside the desktop and creates it; false
    // for an empty list or when it cannot be created.
    virtual bool Open(int32_t x, int32_t y, const PopupMenuItem* list, vanta::CCtrlBase* ownerCtrl,
                      int32_t ownerTask, uint32_t ownerTag, int32_t ctrlId, vanta::CCtrlBase* targetCtrl,
                      int32_t slot);
    // Closes the menu and tells the owner the command (-1: cancelled).
    virtual void Choose(int32_t command);
    virtual void Cancel() { Choose(-1); }
    // Where a row lies in the menu's own coordinates (what a press there chooses).
    vanta::Rect RowRect(int32_t row) const;
    // The item count and {0, 0, widest text, count x line height}.
    virtual int32_t Measure(const PopupMenuItem* list, vanta::Rect* out);

    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    int32_t itemCount = 0;
    int32_t hoverRow = -1;
    const PopupMenuItem* items = nullptr;  // the menu's own copy, itemCount entries and the null end
    vanta::CCtrlBase* target = nullptr;
    vanta::CCtrlBase* owner = nullptr;
    int32_t fontSlot = 2;

private:
    int32_t LineHeight() const;
    // The row under a point of the window (client coordinates), or -1.
    int32_t RowAt(int32_t x, int32_t y) const;
    // Copies the caller's first itemCount entries and their texts; items then
    // points at the copy, which lives as long as the menu.
    void KeepItems(const PopupMenuItem* list);

    std::vector<std::u16string> ownTexts_;
    std::vector<PopupMenuItem> ownItems_;
};

bool ShowPopupMenu(int32_t x, int32_t y, const PopupMenuItem* items, vanta::CCtrlBase* owner, int32_t ctrlId,
                   int32_t fontSlot);
bool ShowPopupMenuWithTarget(int32_t x, int32_t y, const PopupMenuItem* items, vanta::CCtrlBase* owner,
                             vanta::CCtrlBase* target, int32_t ctrlId, int32_t fontSlot);
bool ShowPopupMenuEx(int32_t x, int32_t y, const PopupMenuItem* items, int32_t ownerTaskId, uint32_t ownerTaskTag,
                     int32_t ctrlId, int32_t fontSlot);
void ClosePopupMenus();
void CancelPopupMenu();
bool IsPopupMenuOpen();
bool IsPopupMenu(const vanta::CCtrlBase* ctrl);
bool IsPopupMenuTarget(const vanta::CCtrlBase* ctrl);
// The desktop's routing of a button press (513, 516, 519) on the control under
// the cursor: a press on anything but the open menu and its target cancels
// the menu. True when it did.
bool CancelPopupMenuOnPress(uint32_t message, const vanta::CCtrlBase* underCursor);
CPopupMenu* GetCurrentPopupMenu();
void SetPopupMenuFrameImageSet(vanta::FrameImageSet* set);
void SetPopupMenuWidth(int32_t width);

struct ChoiceItem {
    std::u16string text;
    int32_t value = 0;
};

class CClientChoiceWin : public CCtrlDialog {
public:
    static constexpr int32_t kListId = 53;
    static constexpr int32_t kScrollId = 1210;

    virtual void SetTitle(const char16_t* title) { SetText(title); }
    virtual void AddItem(const char16_t* text, int32_t value);
    virtual void SetOwner(vanta::CCtrl* ctrl) { ownerCtrl = ctrl; }
    // Sizes the window to at most nine rows, fills the list and centres it.
    virtual void Layout();
    virtual void ClearItems() { items.clear(); }

    int32_t OnCreate() override;
    int32_t Update() override;
    void OnOK() override;

    CScListBox list;
    vanta::CButton okButton;
    vanta::CButton cancelButton;
    vanta::CScrollBar scrollBar;
    int32_t syncedPos = 0;
    std::vector<ChoiceItem> items;
    vanta::CCtrl* ownerCtrl = nullptr;
    uint8_t focusTaken = 0;

protected:
    // The chosen item, or null without a valid selection.
    const ChoiceItem* Chosen() const;

private:
    void FollowScroll();
};

// Sends the chosen ride position for the object of the last context menu.
class CRideChoiceWin : public CClientChoiceWin {
public:
    void OnOK() override;
};

CRideChoiceWin& GetRideChoiceWin();
CClientChoiceWin& GetClientChoiceWin();
void OpenRideChoiceWin(const char16_t* title);
void CloseRideChoiceWin();
bool IsRideChoiceWinOpen();
// The plain choice window is never opened; the busy test and the close-all
// still ask for it.
void CloseClientChoiceWin();
bool IsClientChoiceWinOpen();
// Both choice windows join the window registry: open, they keep the player
// from acting; the close-all closes them after the heads-up windows.
void RegisterChoiceWindows();
