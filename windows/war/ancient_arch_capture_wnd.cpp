/*
 * Lets the player choose a capture group from a drop-down, then one of its captures, and hands the
 * choice to the visitor list window. The chosen group lives in the shared capture selection;
 * SelectGroup only writes it there, and RefreshCaptureList must follow to rebuild the rows and
 * details. Update polls the list and scroll bar for changes they made themselves. Confirm stores
 * the capture and row in the same shared selection, from which RestoreSelection can bring the row
 * back.
 */
#include "windows/war/ancient_arch_capture_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "session/game_send.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/ancient_arch_visitor_wnd.h"

using vanta::Rect;

namespace ancient_arch_capture {
namespace {

constexpr uint32_t kCaptureStyle = 0x10C00000;
constexpr uint32_t kCaptureOpenColour = 0xFFFFFFFF;
constexpr uint32_t kCaptureClosedColour = 0xFF505050;
constexpr uint32_t kCaptureTextColour = 0xFF86411F;
constexpr const char16_t* kCaptureNoRank = u"－－－－－－－－－－－－－";

WindowParamId CaptureLayout() { return WindowParamDoc::FindWindowId(u"UI_AA_CAPTUREWND"); }

// Uses the layout's box when it has a positive size, otherwise the fallback, and shifts either by
// dx and dy. The title's fallback {16, 32, 212, 46} with -4, -4 becomes {12, 28, 208, 42}.
Rect CapturePart(const char16_t* part, Rect fallback, int32_t dx = 0, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(CaptureLayout(), part);
    if (b.cx <= 0 || b.cy <= 0) return Rect{fallback.left + dx, fallback.top + dy, fallback.right + dx, fallback.bottom + dy};
    return Rect{b.px + dx, b.py + dy, b.px + b.cx + dx, b.py + b.cy + dy};
}

const std::map<int32_t, CaptureGroupRecord>& NormalGroups() { return CCaptureContainer::Instance().Groups(0); }

std::u16string TextOf(const vanta::CStatic& s) { return s.GetText() ? std::u16string(s.GetText()) : std::u16string(); }

}  // namespace
}  // namespace ancient_arch_capture

using namespace ancient_arch_capture;

CAArchCaptureWnd& CAArchCaptureWnd::Instance() {
    static CAArchCaptureWnd window;
    return window;
}

CAArchCaptureWnd::~CAArchCaptureWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CAArchCaptureWnd::OnCreate() {
    // A shown group of -1 differs from the group selected on opening, so the first
    // RefreshCaptureList fills the list.
    selectedRow_ = shownGroup_ = selectedCapture_ = -1;
    dropOpen_ = false;
    captures_.clear();
    // Paired with ResumeAutoFocus below; a return added between the two would skip the resume.
    vanta::SuspendAutoFocus();
    drop_.Create(vanta::kStyleVisible, CapturePart(u"DROPBTN", Rect{214, 30, 232, 46}), this, kDropId);
    drop_.SetImages(947, 950, 948);
    drop_.SetFocusAndDisabledImages(949, 947);
    ok_.Create(0x38000000, CapturePart(u"OKBTN", Rect{64, 262, 120, 278}), this, kOkId);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    cancel_.Create(0x30000000, CapturePart(u"CANCELBTN", Rect{130, 262, 186, 278}), this, kCancelId);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    struct StaticLabel {
        vanta::CStatic* ctrl;
        const char16_t* part;
        Rect fallback;
        std::u16string text;
        uint32_t align;
    };
    const StaticLabel statics[] = {
        {&title_, u"TITLE", Rect{16, 32, 212, 46}, u"", 0},
        {&diffLabel_, u"DIFF", Rect{16, 200, 80, 214}, LookupTextF("GAME_AARCHCAPTURE_DIFF"), 0},
        {&diff_, u"RANK", Rect{84, 200, 240, 214}, kCaptureNoRank, 0},
        {&limitLabel_, u"LIMIT", Rect{16, 222, 80, 236}, LookupTextF("GAME_QUEST_TITLE_LIMIT"), 0},
        {&time_, u"TIME", Rect{84, 222, 150, 236}, u"0", 0x80},
        {&minutes_, u"MINUTES", Rect{156, 222, 220, 236}, LookupTextF("MISC_MINUTE"), 0},
    };
    for (const StaticLabel& s : statics) {
        s.ctrl->Create(vanta::kStyleVisible, s.text.c_str(), CapturePart(s.part, s.fallback, -4, -4), this,
                       s.ctrl == &title_ ? kTitleId : kWindowId);
        s.ctrl->SetFont(vanta::GetTexFont(2));
        s.ctrl->textColour = kCaptureTextColour;
        s.ctrl->textFormat = 0;  // left aligned unless right aligned below
        if (s.align) s.ctrl->SetAlign(s.align);
    }
    const auto& groups = NormalGroups();
    // Replaces the group preset by OpenAArchCaptureWnd with the id of the group under key 0.
    // Without such a group the title is blank and the shared selection stays as it was.
    if (auto first = groups.find(0); first != groups.end()) {
        GetAArchCaptureSelection().selectedGroup = first->second.groupId;
        title_.SetText(first->second.groupName.c_str());
    } else {
        title_.SetText(u"");
    }
    list_.Create(0x30000000, CapturePart(u"LISTBOX", Rect{16, 60, 222, 190}), this, kListId);
    list_.SetFont(vanta::GetTexFont(2));
    list_.textFormat = 0;
    list_.backMode = 0xFF000000;  // drawn in the default frame
    bar_.Create(vanta::kStyleVisible, CapturePart(u"SCBAR", Rect{224, 60, 240, 190}), this, kBarId);
    bar_.SetImages(97);
    // A list that reports no visible rows still gives the bar a page of 1.
    bar_.page = std::max(1, list_.visibleRows);
    vanta::ResumeAutoFocus();
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

// Works in two steps: it rebuilds the rows only when the shared group differs from the one shown,
// then fills the details of the selected row. Calling it again for the same group keeps the rows
// and the scroll position.
void CAArchCaptureWnd::RefreshCaptureList() {
    if (!IsCreated()) return;
    AArchCaptureSelection& selection = GetAArchCaptureSelection();
    // Cleared first, so that when no valid row is selected no capture is left to confirm and OK
    // stays disabled.
    selectedCapture_ = -1;
    ok_.EnableWindow(0);
    if (selection.selectedGroup != shownGroup_) {
        shownGroup_ = selection.selectedGroup;
        captures_.clear();
        for (const auto& [index, row] : CCaptureContainer::Instance().SelectEntries(shownGroup_, 0)) {
            captures_.push_back(row.id);
        }
        list_.ResetContent();
        for (const int32_t id : captures_) {
            const CaptureRecord* row = CCaptureContainer::Instance().Find(id);
            const std::u16string name = row ? row->title : std::u16string();
            // A capture without a record still gets an empty row, because row numbers must match
            // the indices of captures_.
            list_.AddString(name.c_str(), selection.IsCaptureOpen(id) ? kCaptureOpenColour : kCaptureClosedColour);
        }
        const int32_t count = static_cast<int32_t>(captures_.size());
        const bool scroll = list_.visibleRows > 0 && count >= list_.visibleRows;
        bar_.SetPos(0);
        bar_.SetRange(0, scroll ? count : 0);
        bar_.ShowWindow(scroll ? 1 : 0);
        // Kept in step with the bar position just reset, so Update does not take the rebuild for a
        // scroll.
        lastTop_ = 0;
        diff_.SetText(kCaptureNoRank);
        time_.SetText(u"0");
        // Old row numbers mean nothing in the new group, so the selection is dropped and the
        // details step below is skipped.
        selectedRow_ = -1;
        selectedCapture_ = -1;
        list_.SetCurSel(-1);
    }
    if (selectedRow_ >= 0 && selectedRow_ < static_cast<int32_t>(captures_.size())) {
        const int32_t id = captures_[static_cast<size_t>(selectedRow_)];
        if (const CaptureRecord* row = CCaptureContainer::Instance().Find(id)) {
            diff_.SetText(row->text5.c_str());
            time_.SetText(FillTextArguments(u"%d", {TextArgument::Number(row->value6)}).c_str());
        }
        selectedCapture_ = id;
        // A closed capture can be selected to read its details; only the button depends on whether
        // it is open.
        ok_.EnableWindow(selection.IsCaptureOpen(id) ? 1 : 0);
    }
}

// Takes the group's key in the map but stores its groupId. An unknown index leaves the shared
// group alone, and the title is blanked only when the index lies outside 0..size-1. The caller
// refreshes the list.
void CAArchCaptureWnd::SelectGroup(int32_t index) {
    const auto& groups = NormalGroups();
    auto it = groups.find(index);
    if (it == groups.end()) {
        if (index < 0 || index >= static_cast<int32_t>(groups.size())) title_.SetText(u"");
        return;
    }
    GetAArchCaptureSelection().selectedGroup = it->second.groupId;
    title_.SetText(it->second.groupName.c_str());
}

// Puts back the row saved by Confirm. The row must be set before the refresh, which then fills its
// details; if the group has changed meanwhile, the rebuild discards the row again.
void CAArchCaptureWnd::RestoreSelection() {
    const AArchCaptureSelection& selection = GetAArchCaptureSelection();
    CloseDropDown();
    selectedRow_ = selection.selectedRow;
    list_.SetCurSel(selectedRow_);
    RefreshCaptureList();
}

void CAArchCaptureWnd::SelectRow(int32_t row) {
    list_.SetCurSel(row);
    // Compares the row the list reports after the call, not the argument, so details are refreshed
    // only when the selection really moved.
    if (list_.GetCurSel() != selectedRow_) {
        selectedRow_ = list_.GetCurSel();
        RefreshCaptureList();
    }
}

void CAArchCaptureWnd::CloseDropDown() {
    if (!dropOpen_) return;
    // Cleared before the menus close, so a call back into this method meanwhile would return at
    // once.
    dropOpen_ = false;
    ClosePopupMenus();
}

void CAArchCaptureWnd::ToggleDropDown() {
    if (dropOpen_) {
        CloseDropDown();
        title_.SetFocus();
        return;
    }
    dropOpen_ = true;
    // The menu items hold raw pointers into texts, so both vectors are static and outlive this
    // call. All texts are added before the first pointer is taken, since growth of the vector
    // would move the strings and leave earlier pointers dangling.
    static std::vector<std::u16string> texts;
    static std::vector<PopupMenuItem> items;
    texts.clear();
    items.clear();
    for (const auto& [key, group] : NormalGroups()) texts.push_back(group.groupName);
    int32_t i = 0;
    // Item ids are groupId + 1, and ChooseDropItem turns them back into map keys by subtracting 1.
    // This relies on group ids being equal to their keys.
    for (const auto& [key, group] : NormalGroups()) items.push_back({texts[static_cast<size_t>(i++)].c_str(), 82, group.groupId + 1});
    // No count is passed to the menu, so this empty item marks the end.
    items.push_back({});
    const Rect r = title_.GetAbsRect();
    ShowPopupMenuWithTarget(r.left + 8, r.bottom + 8, items.data(), this, &drop_, kDropMenuId, -1);
}

// With three groups, ids 1..3 choose keys 0..2 and other ids just close the menu. Choosing the
// group already shown keeps its rows and selection, as RefreshCaptureList sees no change.
void CAArchCaptureWnd::ChooseDropItem(int32_t itemId) {
    const int32_t groups = static_cast<int32_t>(NormalGroups().size());
    if (itemId >= 1 && itemId <= groups) {
        CloseDropDown();
        SelectGroup(itemId - 1);
        RefreshCaptureList();
        list_.SetFocus();
        return;
    }
    CloseDropDown();
}

// The choice is stored before the visitor window opens, so it is in place by then. This window is
// disabled rather than closed, because OnClose would clear the shared selection.
void CAArchCaptureWnd::Confirm() {
    AArchCaptureSelection& selection = GetAArchCaptureSelection();
    selection.PendingCaptureId = selectedCapture_;
    selection.selectedRow = selectedRow_;
    EnableWindow(0);
    OpenAAVisitorListWnd();
}

int32_t CAArchCaptureWnd::OnCommand(int32_t command) {
    switch (command) {
        case kListId:
            // The list's command can arrive before Update has polled the new row; without this,
            // the check and Confirm would use the previously selected capture.
            if (list_.GetCurSel() != selectedRow_) SelectRow(list_.GetCurSel());
            // This path does not go through the OK button, whose disabled state stops closed
            // captures, so it tests for an open capture itself.
            if (!GetAArchCaptureSelection().IsCaptureOpen(selectedCapture_)) return 0;
            Confirm();
            return 1;
        case kOkId:
            if (selectedCapture_ < 0) return 1;
            Confirm();
            return 1;
        case kCancelId:
            SendAArchVisitorList(-1);
            GetAArchCaptureSelection().ClearSelection();
            Destroy();
            return 1;
        case kDropId: ToggleDropDown(); return 0;
        default: return CCtrlDialog::OnCommand(command);
    }
}

int32_t CAArchCaptureWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Commands from the drop-down carry the menu's id in lParam and the item id in wParam. They
    // are handled before the base class can see them.
    if (message == platform::WM_COMMAND && lParam == kDropMenuId) {
        ChooseDropItem(static_cast<int32_t>(wParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CAArchCaptureWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        Rect r{};
        title_.GetRect(&r);
        // The 4 pixels make up for the -4 shift the label was created with: from the fallback,
        // 12..208 becomes 16..212 again, the layout's own box.
        if (x >= r.left + 4 && x < r.right + 4 && y >= r.top + 4 && y < r.bottom + 4) {
            ToggleDropDown();
            return 1;
        }
        if (dropOpen_) {
            // Without this the next ToggleDropDown would close instead of open. The press itself
            // still goes on to the base class.
            dropOpen_ = false;
            title_.SetFocus();
        }
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// Keeps list and scroll bar in step through lastTop_, the position they last agreed on. With
// lastTop_ 3, a list top of 5 and a bar still at 3 moves the bar to 5; a bar at 6 moves the list
// to 6, so the bar wins when both have moved. The wheel comes first so that its step reaches the
// list in the same call.
int32_t CAArchCaptureWnd::Update() {
    if (IsCreated() && IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        if (bar_.IsVisible()) {
            ScrollByWheel();
            if (bar_.position == lastTop_ && list_.top != lastTop_) {
                bar_.SetPos(list_.top);
            } else if (bar_.position != lastTop_) {
                list_.SetTopIndex(bar_.position);
            }
            lastTop_ = bar_.position;
        }
        // The list changes its own current row on input, so the change is noticed here by
        // comparison and the details follow.
        if (list_.GetCurSel() != selectedRow_) {
            selectedRow_ = list_.GetCurSel();
            RefreshCaptureList();
        }
    }
    return CCtrlDialog::Update();
}

void CAArchCaptureWnd::ScrollByWheel() {
    // The focused list takes the wheel itself; elsewhere the wheel scrolls the
    // list while the pointer is in the scroll bar's band across the window.
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel == 0 || GetFocus() == &list_) return;
    platform::Point mouse{};
    GetMousePos(&mouse);
    const Rect abs = GetAbsRect();
    Rect bar{};
    bar_.GetRect(&bar);
    // The band spans the window's full width. With the window's top at 100 and the fallback bar at
    // 60..190, it covers y 160..289.
    if (mouse.x < abs.left || mouse.x >= abs.right || mouse.y < abs.top + bar.top || mouse.y >= abs.top + bar.bottom) return;
    // One step per call, whatever the size of the delta; a positive one moves towards the top.
    bar_.Scroll(wheel > 0 ? -1 : 1);
}

void CAArchCaptureWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    Rect t{};
    title_.GetRect(&t);
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        // The frame lies 2 pixels outside the title's click area in OnMouse: with the fallback
        // box, 14..214 around 16..212. It is left out when the image set is not available.
        vanta::DrawFrameImages(this, abs.left + t.left + 2, abs.top + t.top + 2, abs.left + t.right + 6,
                               abs.top + t.bottom + 6, *set, 0xFFFFFFFF, false, 0);
    }
    Rect l{};
    list_.GetRect(&l);
    vanta::DrawBevelRect(Rect{abs.left + l.left - 2, abs.top + l.top - 2, abs.left + l.right + 2, abs.top + l.bottom + 2},
                         1.0f, backColour, 0xFFE0E0E0, 0xFFE0E0E0, 0);
}

// The menu has this window as its target, so it is closed first. Clearing the shared selection
// keeps an old choice from showing up at the next opening.
void CAArchCaptureWnd::OnClose() {
    CloseDropDown();
    GetAArchCaptureSelection().ClearSelection();
    CCtrlDialog::OnClose();
}

std::u16string CAArchCaptureWnd::RowText(int32_t row) const {
    const char16_t* text = list_.GetItemText(row);
    return text ? std::u16string(text) : std::u16string();
}

std::u16string CAArchCaptureWnd::Title() const { return TextOf(title_); }
std::u16string CAArchCaptureWnd::Difficulty() const { return TextOf(diff_); }
std::u16string CAArchCaptureWnd::TimeLimit() const { return TextOf(time_); }

// Creates the window if needed; one that already exists is only refreshed and centred again,
// keeping its group. Without a desktop, or when creation fails, nothing is opened.
void OpenAArchCaptureWnd() {
    CAArchCaptureWnd& w = CAArchCaptureWnd::Instance();
    LayoutBox base = GetLayoutBox(CaptureLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 250, 290};
    if (!w.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        GetAArchCaptureSelection().selectedGroup = 0;
        if (!w.Create(LookupTextF("GAME_AARCHCAPTURE_TITLE").c_str(), kCaptureStyle, Rect{0, 0, base.cx, base.cy},
                      desktop, CAArchCaptureWnd::kWindowId)) {
            return;
        }
    }
    // OnCreate builds the list but adds no rows, so a new window needs this call to show its
    // captures.
    w.RefreshCaptureList();
    w.CenterWindow();
}

void CloseAArchCaptureWnd() {
    if (CAArchCaptureWnd::Instance().IsCreated()) CAArchCaptureWnd::Instance().Destroy();
}

// Open means created, so the window still counts as open while Confirm has it disabled.
bool IsAArchCaptureWndOpen() { return CAArchCaptureWnd::Instance().IsCreated(); }
