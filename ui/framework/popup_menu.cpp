/*
 * Lets the player pick one entry, from a menu at the mouse or from a list dialog. The menu is a
 * heap object reached through one static pointer, which OpenMenu claims for all three Show
 * functions. A press becomes a row, the row a command, and Choose closes the menu before it sends
 * that command to a task or a control. The list dialogs are static objects used again and again,
 * so OnCreate resets them; items and owner are set after it, followed by Layout.
 */
#include "ui/framework/popup_menu.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/task/task.h"
#include "services/task_roots.h"
#include "services/ingame_utils.h"
#include "services/window_registry.h"
#include "field/map_services.h"
#include "game/context_menu_target.h"
#include "platform/window/messages.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr int32_t kMarginX = 4;
// Also the horizontal inset of the text: Open widens the measured box by this much on all four
// sides, while highlight and hit test use kMarginX across.
constexpr int32_t kMarginY = 8;
constexpr uint32_t kHoverColour = 0xE0CBC9CA;
constexpr int32_t kChoiceWindowId = 52;
constexpr uint32_t kChoiceTextColour = 0xFF86411F;
constexpr int32_t kChoiceMaxRows = 9;
constexpr uint16_t kMsgFurnitureRide = 7221;
constexpr uint16_t kMsgRideChoice = 8292;

CPopupMenu*& CurrentMenu() {
    static CPopupMenu* current = nullptr;
    return current;
}

// At least 1 even without a font, because RowAt divides by it.
int32_t FontLineHeight(CdxTexFont* font) { return font != nullptr ? std::max(font->Size(), 1) : 1; }

// Moves the rectangle inside the area, left or up first.
void ShiftInside(Rect* r, const Rect& area) {
    // The axes are handled separately, and on each the near edge is tested first. With an area 800
    // wide, a rectangle from 750 to 850 gets dx = -50 and ends up at 700 to 800.
    int32_t dx = 0, dy = 0;
    if (r->left < 0) {
        dx = -r->left;
    } else if (r->right > area.right) {
        dx = area.right - r->right;
    }
    if (r->top < 0) {
        dy = -r->top;
    } else if (r->bottom > area.bottom) {
        dy = area.bottom - r->bottom;
    }
    r->Offset(dx, dy);
}

bool OpenMenu(int32_t x, int32_t y, const PopupMenuItem* items, vanta::CCtrlBase* owner, int32_t taskId,
              uint32_t taskTag, int32_t ctrlId, vanta::CCtrlBase* target, int32_t fontSlot) {
    if (CurrentMenu() != nullptr) return false;
    auto* menu = new (std::nothrow) CPopupMenu;
    if (menu == nullptr) return false;
    CurrentMenu() = menu;
    if (!menu->Open(x, y, items, owner, taskId, taskTag, ctrlId, target, fontSlot)) {
        CurrentMenu() = nullptr;
        CCtrWinPtr::Discard(menu);
        return false;
    }
    return true;
}

void SendCommand(vanta::CCtrlBase* ctrl, int32_t command, int32_t ctrlId) {
    // The handler is called directly and its result dropped. A cancel's -1 travels as 0xFFFFFFFF
    // in the unsigned parameter.
    int64_t result = 0;
    ctrl->OnMessage(platform::WM_COMMAND, static_cast<uint32_t>(command), ctrlId, &result);
}

}  // namespace

// Popup menu.
CPopupMenu::~CPopupMenu() {
    // Covers a menu destroyed by a route other than ClosePopupMenus; the comparison keeps it from
    // clearing the entry of a different menu.
    if (CurrentMenu() == this) CurrentMenu() = nullptr;
}

int32_t CPopupMenu::LineHeight() const { return FontLineHeight(vanta::GetTexFont(fontSlot)); }

int32_t CPopupMenu::Measure(const PopupMenuItem* list, Rect* out) {
    CdxTexFont* font = vanta::GetTexFont(fontSlot);
    int32_t count = 0, widest = 0;
    // Ends at the first null text, and a null list counts as empty. Three items with a widest text
    // of 80 and a line height of 12 give {0, 0, 80, 36}.
    for (const PopupMenuItem* item = list; item != nullptr && item->text != nullptr; ++item, ++count) {
        if (font != nullptr) widest = std::max(widest, font->HitTestText(item->text, nullptr, -1));
    }
    *out = Rect{0, 0, widest, count * LineHeight()};
    return count;
}

bool CPopupMenu::Open(int32_t x, int32_t y, const PopupMenuItem* list, vanta::CCtrlBase* ownerCtrl,
                      int32_t ownerTask, uint32_t ownerTag, int32_t ctrlId, vanta::CCtrlBase* targetCtrl,
                      int32_t slot) {
    // Has to be settled before Measure, which takes font and line height from it.
    fontSlot = slot < 0 ? 2 : slot;
    owner = ownerCtrl;
    target = targetCtrl;
    modal = 0;
    captionHeight = 0;
    hoverRow = -1;
    Rect r;
    itemCount = Measure(list, &r);
    if (itemCount == 0) return false;
    // Needs the itemCount that Measure returned; after this the caller's list is no longer read.
    KeepItems(list);
    r.Offset(x, y);
    // Growing after the offset puts the first text exactly at (x, y): an 80 x 36 box asked for at
    // (100, 50) becomes 92 to 188 across and 42 to 94 down. The shift comes last so that it counts
    // the margins too.
    r = Rect{r.left - kMarginY, r.top - kMarginY, r.right + kMarginY, r.bottom + kMarginY};
    vanta::CCtrlDesktop* desktop = GetDesktop();
    if (desktop != nullptr) ShiftInside(&r, desktop->GetAlignedRect());
    if (!CCtrlWindow::Create(vanta::kExStyleTopmost, vanta::kKindWindow, u"", vanta::kStyleVisible, r, desktop,
                             ctrlId, nullptr)) {
        return false;
    }
    ownerTaskId = ownerTask;
    ownerTaskTag = ownerTag;
    frameColour = backColour;
    return true;
}

Rect CPopupMenu::RowRect(int32_t row) const {
    const int32_t top = kMarginY + row * LineHeight();
    return Rect{kMarginX, top, Width() - kMarginX, top + LineHeight()};
}

void CPopupMenu::KeepItems(const PopupMenuItem* list) {
    const auto count = static_cast<size_t>(itemCount);
    // All strings get their place first, because the items keep pointers into them; growing
    // ownTexts_ later could leave those pointers dangling. The extra item keeps its null text and
    // ends the list.
    ownTexts_.assign(count, std::u16string{});
    ownItems_.assign(count + 1, PopupMenuItem{});
    for (size_t i = 0; i < count; ++i) {
        ownTexts_[i] = list[i].text;
        ownItems_[i] = PopupMenuItem{ownTexts_[i].c_str(), list[i].colourIndex, list[i].command};
    }
    items = ownItems_.data();
}

int32_t CPopupMenu::RowAt(int32_t x, int32_t y) const {
    if (x < kMarginX || x >= Width() - kMarginX || y < kMarginY || y >= Height() - kMarginY) return -1;
    // With a line height of 12, y = 30 gives (30 - 8) / 12 = 1. A window taller than its rows
    // could give an index past the end, hence the check against itemCount.
    const int32_t row = (y - kMarginY) / LineHeight();
    return row < itemCount ? row : -1;
}

void CPopupMenu::Choose(int32_t command) {
    // Whatever the answer needs is copied first, since no member may be touched after the close.
    // Closing before answering also lets the receiver open a new menu, which OpenMenu would
    // otherwise refuse.
    const int32_t ctrlId = id, taskId = ownerTaskId;
    const uint32_t taskTag = ownerTaskTag;
    vanta::CCtrlBase* answerTo = owner;
    ClosePopupMenus();  // deletes this menu
    if (taskId != 0) {
        // The task is looked up again by tag and id, so one that has ended in the meantime simply
        // gets no message. A control owner has no such lookup and must outlive the menu.
        if (TaskNode* task = Task_Find(GetRootTask(), taskTag, taskId)) {
            Task_SendMessage(task, 0, static_cast<int32_t>(platform::WM_COMMAND), command, ctrlId);
        }
    } else if (answerTo != nullptr) {
        SendCommand(answerTo, command, ctrlId);
    }
}

void CPopupMenu::Draw() {
    CCtrlDialog::Draw();
    CdxTexFont* font = vanta::GetTexFont(fontSlot);
    const Rect abs = GetAbsRect();
    const int32_t lh = LineHeight();
    if (hoverRow >= 0) {
        const int32_t top = abs.top + kMarginY + hoverRow * lh;
        vanta::FillRect(Rect{abs.left + kMarginX, top, abs.right - kMarginX, top + lh}, 1.0f, kHoverColour);
    }
    if (font == nullptr) return;
    for (int32_t i = 0; i < itemCount; ++i) {
        const uint32_t colour = GetTextColor(items[i].colourIndex);
        font->DrawText(static_cast<float>(abs.left + kMarginY), static_cast<float>(abs.top + kMarginY + i * lh), 1.0f,
                       colour, items[i].text, static_cast<uint32_t>(TextFlagsForColor(colour)));
    }
}

int32_t CPopupMenu::Update() {
    const int32_t result = CCtrlDialog::Update();
    const vanta::Point mouse = vanta::GetCursorClientPos();
    const Rect abs = GetAbsRect();
    // Polled from the cursor instead of taken from mouse messages, so the highlight goes out at
    // the first update after the cursor leaves the rows.
    hoverRow = RowAt(mouse.x - abs.left, mouse.y - abs.top);
    return result;
}

int32_t CPopupMenu::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message == platform::WM_RBUTTONDOWN) {
        Cancel();
    } else if (message == platform::WM_LBUTTONDOWN) {
        const int32_t row = RowAt(x, y);
        // Entries with command 0 and presses on the margin leave the menu open. Choose and Cancel
        // destroy this object, so nothing after them may use a member.
        if (row >= 0 && items[row].command != 0) Choose(items[row].command);
    }
    return 1;
}

bool ShowPopupMenu(int32_t x, int32_t y, const PopupMenuItem* items, vanta::CCtrlBase* owner, int32_t ctrlId,
                   int32_t fontSlot) {
    return OpenMenu(x, y, items, owner, 0, 0, ctrlId, nullptr, fontSlot);
}

bool ShowPopupMenuWithTarget(int32_t x, int32_t y, const PopupMenuItem* items, vanta::CCtrlBase* owner,
                             vanta::CCtrlBase* target, int32_t ctrlId, int32_t fontSlot) {
    return OpenMenu(x, y, items, owner, 0, 0, ctrlId, target, fontSlot);
}

bool ShowPopupMenuEx(int32_t x, int32_t y, const PopupMenuItem* items, int32_t ownerTaskId, uint32_t ownerTaskTag,
                     int32_t ctrlId, int32_t fontSlot) {
    return OpenMenu(x, y, items, nullptr, ownerTaskId, ownerTaskTag, ctrlId, nullptr, fontSlot);
}

void ClosePopupMenus() {
    if (CPopupMenu* menu = CurrentMenu()) {
        // Cleared before Destroy so that calls made during the teardown find no menu. This
        // function itself tells the owner nothing; CancelPopupMenu is the way to report -1.
        CurrentMenu() = nullptr;
        menu->Destroy();
    }
    CloseShortcutPopupMenu();
}

void CancelPopupMenu() {
    if (CPopupMenu* menu = CurrentMenu()) menu->Cancel();
}

bool IsPopupMenuOpen() { return CurrentMenu() != nullptr; }
// Without the null test, a null control would match the null pointer of a closed menu.
bool IsPopupMenu(const vanta::CCtrlBase* ctrl) { return ctrl != nullptr && ctrl == CurrentMenu(); }
bool IsPopupMenuTarget(const vanta::CCtrlBase* ctrl) {
    return CurrentMenu() != nullptr && ctrl != nullptr && CurrentMenu()->target == ctrl;
}
CPopupMenu* GetCurrentPopupMenu() { return CurrentMenu(); }

bool CancelPopupMenuOnPress(uint32_t message, const vanta::CCtrlBase* underCursor) {
    const bool press = message == platform::WM_LBUTTONDOWN || message == platform::WM_RBUTTONDOWN ||
                       message == platform::WM_MBUTTONDOWN;
    if (!press || !IsPopupMenuOpen() || IsPopupMenu(underCursor) || IsPopupMenuTarget(underCursor)) return false;
    CancelPopupMenu();
    return true;
}

void SetPopupMenuFrameImageSet(vanta::FrameImageSet* set) {
    if (CPopupMenu* menu = CurrentMenu()) menu->SetFrameImageSet(set);
}

void SetPopupMenuWidth(int32_t width) {
    if (CPopupMenu* menu = CurrentMenu()) {
        menu->SetWindowPos(0, 0, 0, width, menu->Height(), vanta::kSizeOnly);
    }
}

// Choice window.
void CClientChoiceWin::AddItem(const char16_t* text, int32_t value) {
    items.push_back(ChoiceItem{text != nullptr ? text : u"", value});
}

int32_t CClientChoiceWin::OnCreate() {
    SetCaptionFont(vanta::GetTexFont(2));
    scrollBar.Create(vanta::kStyleVisible, Rect{}, this, kScrollId);
    scrollBar.page = kChoiceMaxRows;
    scrollBar.SetImages(97);
    list.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{}, this, kListId);
    list.SetFont(vanta::GetTexFont(2));
    okButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop | vanta::kStyleDisabled, Rect{0, 0, 56, 16}, this,
                    kIdOk);
    okButton.SetImages(857, 859, 858);
    okButton.SetFocusAndDisabledImages(860, -1);
    cancelButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{0, 0, 56, 16}, this, kIdCancel);
    cancelButton.SetImages(862, 864, 863);
    cancelButton.SetFocusAndDisabledImages(865, -1);
    list.SetFocus();
    // Entries left from the last opening go here, and the owner just below, so AddItem and
    // SetOwner have to come after OnCreate, with another Layout to show the items.
    ClearItems();
    // Zero while the quit window is open; Update then takes the focus back once that window has
    // closed.
    focusTaken = IsQuitWinOpen() ? 0 : 1;
    ownerCtrl = nullptr;
    Layout();
    return CCtrlDialog::OnCreate();
}

void CClientChoiceWin::Layout() {
    const auto count = static_cast<int32_t>(items.size());
    // Twelve items at a font size of 12: nine rows of 14 make a list 126 high, a window of 178 and
    // buttons at y = 154.
    const int32_t rows = count > 8 ? kChoiceMaxRows : count;
    const int32_t rowHeight = FontLineHeight(vanta::GetTexFont(2)) + 2;
    const int32_t w = Width(), listHeight = rows * rowHeight;
    SetWindowPos(0, 0, 0, w, listHeight + 52, vanta::kSizeOnly);
    list.SetWindowPos(0, 4, 20, w - 28, listHeight, vanta::kPlaceOnly);
    list.RecalcRows();
    scrollBar.SetWindowPos(0, w - 20, 24, 16, listHeight - 4, vanta::kPlaceOnly);
    list.ResetContent();
    // Rows go in the order of items, because Chosen uses the selected row as an index into it.
    for (const ChoiceItem& item : items) list.AddString(item.text.c_str(), kChoiceTextColour);
    list.SetCurSel(0);
    scrollBar.SetRange(0, count);
    okButton.SetWindowPos(0, w - 148, listHeight + 28, 0, 0, vanta::kMoveOnly);
    cancelButton.SetWindowPos(0, w - 84, listHeight + 28, 0, 0, vanta::kMoveOnly);
    CenterWindow();
}

void CClientChoiceWin::FollowScroll() {
    // syncedPos is the position both sides last agreed on. If the bar has not moved since, the
    // list leads; if it has, the bar does. A list scrolled from 0 to 3 thus sets the bar to 3, and
    // the bar's position is read back in case it settled elsewhere.
    if (scrollBar.position == syncedPos) {
        if (scrollBar.position != list.top) {
            scrollBar.SetPos(list.top);
            syncedPos = scrollBar.position;
        }
    } else {
        if (list.top != scrollBar.position) list.SetTopIndex(scrollBar.position);
        syncedPos = scrollBar.position;
    }
}

int32_t CClientChoiceWin::Update() {
    if (!focusTaken && !IsQuitWinOpen()) {
        focusTaken = 1;
        list.SetFocus();
    }
    if (IsVisible()) FollowScroll();
    okButton.EnableWindow(list.GetCurSel() >= 0 ? 1 : 0);
    return CCtrlDialog::Update();
}

const ChoiceItem* CClientChoiceWin::Chosen() const {
    const int32_t selected = list.GetCurSel();
    if (selected < 0 || selected >= static_cast<int32_t>(items.size())) return nullptr;
    return &items[static_cast<size_t>(selected)];
}

void CClientChoiceWin::OnOK() {
    const ChoiceItem* chosen = Chosen();
    if (chosen == nullptr) return;
    if (ownerCtrl != nullptr) {
        ownerCtrl->SendMessage(platform::WM_COMMAND, static_cast<uint32_t>(chosen->value), kListId);
    }
    CCtrlDialog::OnOK();
}

void CRideChoiceWin::OnOK() {
    const ChoiceItem* chosen = Chosen();
    if (chosen == nullptr) return;
    const int32_t kind = GetMapKind(GetCurrentMapId());
    const std::vector<uint32_t> values{GetContextMenuObjectId(), static_cast<uint32_t>(chosen->value)};
    // The map kind at the moment of confirming picks the message. Kinds other than these four send
    // nothing, yet the window still closes.
    if (kind == 9 || kind == 10) SendGameAnswer(kMsgFurnitureRide, values);
    if (kind == 12 || kind == 13) SendGameAnswer(kMsgRideChoice, values);
    CCtrlDialog::OnOK();
}

CRideChoiceWin& GetRideChoiceWin() {
    static CRideChoiceWin window;
    return window;
}

CClientChoiceWin& GetClientChoiceWin() {
    static CClientChoiceWin window;
    return window;
}

void OpenRideChoiceWin(const char16_t* title) {
    CRideChoiceWin& window = GetRideChoiceWin();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    const int32_t width = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_CHOICE"), u"BASE").cx;
    // Height for a single row, matching Layout's sum: a font size of 12 gives 12 + 54 = 14 + 52 =
    // 66. Layout replaces the height later but keeps the width.
    const int32_t height = FontLineHeight(vanta::GetTexFont(2)) + 54;
    if (!window.CCtrlWindow::Create(vanta::kExStyleTopmost, vanta::kKindWindow, title, 0x10C00000,
                                    Rect{0, 0, width, height}, vanta::CCtrlBase::GetDesktop(), kChoiceWindowId,
                                    nullptr)) {
        return;
    }
    window.OnCreate();
    window.CenterWindow();
    window.layer = 1;
}

void CloseRideChoiceWin() {
    if (GetRideChoiceWin().IsCreated()) GetRideChoiceWin().Destroy();
}

bool IsRideChoiceWinOpen() { return GetRideChoiceWin().IsCreated(); }

void CloseClientChoiceWin() {
    if (GetClientChoiceWin().IsCreated()) GetClientChoiceWin().Destroy();
}

bool IsClientChoiceWinOpen() { return GetClientChoiceWin().IsCreated(); }

void RegisterChoiceWindows() {
    constexpr int32_t kChoiceCloseOrder = 204;  // after the heads-up windows
    GameWindowEntry ride;
    ride.name = "RideChoiceWin";
    ride.close = CloseRideChoiceWin;
    ride.isOpen = IsRideChoiceWinOpen;
    ride.closeOrder = kChoiceCloseOrder;
    RegisterGameWindow(std::move(ride));
    GameWindowEntry plain;
    plain.name = "ClientChoiceWin";
    plain.close = CloseClientChoiceWin;
    plain.isOpen = IsClientChoiceWinOpen;
    plain.closeOrder = kChoiceCloseOrder + 1;
    RegisterGameWindow(std::move(plain));
}
