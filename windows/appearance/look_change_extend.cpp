/*
 * Lets the player spend a ticket to extend the face, hair or hair colour looks, through two
 * dialogs that are static objects created and destroyed on demand. The first lists the three
 * kinds; its Confirm checks room, pending state and ticket, then either asks in a message box or,
 * when time-limited hairs exist, hands over to the second dialog, where one hair row is picked.
 * Both boxes answer through relay_ into OnMessage, which closes the dialog, counts the ticket
 * again and only then sends. LookChangeList is the shared state: it supplies the counts and
 * entries, and its extendPending flag keeps the first dialog shut while a request is out.
 */
#include "windows/appearance/look_change_extend.h"

#include <algorithm>
#include <initializer_list>

#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/appearance/appearance_texts.h"
#include "windows/appearance/look_change_window.h"

using vanta::Rect;

namespace {

constexpr uint32_t kExtendStyle = 0x10C00000;  // visible and caption, no close icon
constexpr uint32_t kExtendCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kExtendPlainId = 12500;
constexpr uint32_t kExtendListColour = 0xFF86411F;
constexpr uint32_t kExtendNoneColour = 0xFFFF0033;
constexpr uint32_t kExtendWhite = 0xFFFFFFFF;
constexpr uint32_t kExtendLimitedColour = 0xFFFFFF99;
constexpr uint32_t kExtendGreyColour = 0xFF888888;
constexpr int32_t kExtendRowStep = 14;
constexpr int32_t kExtendCloseOrder = 152;
constexpr int32_t kHairExtendCloseOrder = 151;
// The kind number is at once the row in the first window's list, the index into kLookExtendTickets
// and the suffix of the text keys: 0 is face, 1 hair, 2 hair colour. Reordering one of these means
// reordering them all.
constexpr int32_t kHairKind = 1;

// The key goes in as an argument of "%s", so a percent sign inside it could not be read as a
// format.
std::u16string ExtendText(const char* key) { return LookupTextF("%s", key); }

WindowParamId ExtendLayout(const char16_t* name) { return WindowParamDoc::FindWindowId(name); }

// The layout gives a position and a size, a Rect wants edges: px 10 with cx 50 becomes left 10,
// right 60.
Rect ExtendPart(const char16_t* window, const char16_t* part) {
    const LayoutBox b = GetLayoutBox(ExtendLayout(window), part);
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// Reads a number from a CODE node below the part, for example STC/CODE[@KEY='addy']. The value
// starts at 0, so a read that writes nothing gives an offset of 0.
int32_t ExtendCode(const char16_t* window, const char16_t* part, const char16_t* key) {
    int32_t value = 0;
    const std::u16string path = std::u16string(part) + u"/CODE[@KEY='" + key + u"']";
    GetWindowParamInt(&value, ExtendLayout(window), path.c_str());
    return value;
}

Rect ExtendMoved(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Leaves the text empty and white; a caller that wants another colour has to set it after this
// call.
void ExtendStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, int32_t id, uint32_t format) {
    s.Create(vanta::kStyleVisible, u"", r, owner, id);
    s.SetFont(vanta::GetTexFont(1));
    s.textFormat = format;
    s.textColour = kExtendWhite;
}

// Cancel gets the id okId + 1 and sits addx to the right of OK. The Cancel ids handled in the two
// OnCommand methods must therefore stay one above their OK ids.
void ExtendOkCancel(vanta::CButton& ok, vanta::CButton& cancel, vanta::CCtrlBase* owner, const Rect& box, int32_t addx,
                  int32_t okId) {
    CreateImageButton(ok, kExtendCtrlStyle, box, owner, okId, {857, 859, 858, 860, 861});
    CreateImageButton(cancel, kExtendCtrlStyle, ExtendMoved(box, addx, 0), owner, okId + 1, {862, 864, 863, 865, 866});
}

// Indexes the ticket table without a check, so the caller must have made sure that kind is from 0
// to kLookKinds - 1.
bool HoldsExtendTicket(int32_t kind) {
    return CItemManager::Instance().CountItem(kLookExtendTickets[static_cast<size_t>(kind)], 0, 0) > 0;
}

// What a send's failure leaves: nothing pending, the window usable.
void MarkExtendPendingWhenSent(int32_t sendResult) {
    // A result of 0 means the request went out. While the flag is up, OpenLookChgExtendWnd opens
    // nothing and the first window's Confirm stops early, so raising it after a failed send would
    // block the player with no answer to wait for.
    if (sendResult == 0) LookChangeList::Instance().extendPending = true;
}

// Centres by size only: a 300 by 200 box on a 1024 by 768 desktop starts at 362, 284. Without a
// desktop the rectangle comes back unchanged.
Rect ExtendCentred(const Rect& r) {
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return r;
    const Rect d = desktop->GetAbsRect();
    const int32_t x = (d.Width() - r.Width()) / 2, y = (d.Height() - r.Height()) / 2;
    return Rect{x, y, x + r.Width(), y + r.Height()};
}

}  // namespace

// ---- the rows of the hair extension list ----

HairExtendRows BuildHairExtendRows(const LookChangeList& list, int32_t scrollTop) {
    HairExtendRows out;
    const std::vector<LookChangeEntry>& hairs = list.Entries(kHairKind);
    const int32_t hairCount = list.Count(kHairKind);
    const bool full = hairCount >= kLookPlaces;
    // Starting as "already shown" when the list is full suppresses the add row in the loop and
    // after it with one flag.
    bool addShown = full;
    bool emptyMet = false;
    for (size_t pos = 1; pos < hairs.size(); ++pos) {
        if (static_cast<int32_t>(out.rows.size()) >= kLookChgHairExtendRows) break;
        const LookChangeEntry& e = hairs[pos];
        const bool empty = e.id < 0;
        if (empty) emptyMet = true;
        if (static_cast<int32_t>(pos) - 1 < scrollTop) {
            // An empty place scrolled off the top has used up the add row. Without this, a later
            // empty place would show a second one further down.
            if (empty) addShown = true;
            continue;
        }
        HairExtendRow row;
        row.position = static_cast<int32_t>(pos);
        if (!empty) {
            row.id = e.id;
            row.variant = e.variant;
            // Only hairs with a time limit can be extended: a positive remainder is enabled in the
            // limited colour, exactly 0 is still enabled but grey, and a negative one is white and
            // disabled.
            row.enabled = e.remainingSeconds >= 0;
            row.colour = e.remainingSeconds > 0    ? kExtendLimitedColour
                         : e.remainingSeconds == 0 ? kExtendGreyColour
                                                   : kExtendWhite;
        } else if (!addShown) {
            row.add = true;
            row.enabled = true;
            addShown = true;
        } else {
            continue;
        }
        out.rows.push_back(row);
    }
    // With no empty place among the entries the add row goes behind the last one, at the position
    // one past the end, provided the slice still has room for it.
    if (!full && !addShown && static_cast<int32_t>(out.rows.size()) < kLookChgHairExtendRows) {
        HairExtendRow row;
        row.position = static_cast<int32_t>(hairs.size());
        row.add = true;
        row.enabled = true;
        out.rows.push_back(row);
    }
    // The trailing add row needs one more step of range: a count of 5 gives 6 when no empty place
    // was met. When the list is full, or an empty place inside it serves as the add row, the count
    // itself is used.
    out.rangeMax = full || emptyMet ? hairCount : hairCount + 1;
    return out;
}

// ---- the extension window ----

CLookChgExtendWnd& CLookChgExtendWnd::Instance() {
    static CLookChgExtendWnd window;
    return window;
}

int32_t CLookChgExtendWnd::OnCreate() {
    static constexpr const char16_t* kWnd = u"UI_LOOKCHGEXTEND_WND";
    // An unseen control of no size that exists to be handed to ShowMsgBox as the receiver of the
    // answer; it has to be created before Confirm can ask.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    const LookChangeList& list = LookChangeList::Instance();
    list_.Create(kExtendCtrlStyle, ExtendPart(kWnd, u"LIST"), this, kLookChgExtendList);
    list_.SetFont(vanta::GetTexFont(1));
    for (int32_t k = 0; k < kLookKinds; ++k) {
        list_.AddString(LookupTextF("GAME_LOOKCHGEXTENDWND_LIST_STR_%d", k).c_str(), kExtendListColour);
    }
    const Rect first = ExtendMoved(ExtendPart(kWnd, u"STC"), 0, -3);
    const int32_t addy = ExtendCode(kWnd, u"STC", u"addy");
    for (int32_t k = 0; k < kLookKinds; ++k) {
        vanta::CStatic& s = left_[static_cast<size_t>(k)];
        ExtendStatic(s, this, ExtendMoved(first, 0, k * addy), kExtendPlainId, 0);
        const int32_t left = list.ExtensionsLeft(k);
        s.SetText(FillTextFields(ExtendText("GAME_LOOKCHGEXTENDWND_LIST_STR_EX"), {DecimalText(left)}).c_str());
        // Has to follow ExtendStatic, which sets white. A kind with no extensions left shows its
        // count in the warning colour, and OK is off while that kind is selected.
        s.textColour = left == 0 ? kExtendNoneColour : kExtendListColour;
    }
    ExtendOkCancel(ok_, cancel_, this, ExtendPart(kWnd, u"BTN"), ExtendCode(kWnd, u"BTN", u"addx"), kLookChgExtendOk);
    selectedKind_ = 0;
    confirmKind_ = 0;
    box_ = nullptr;
    ok_.EnableWindow(list.ExtensionsLeft(0) != 0 ? 1 : 0);
    list_.SetCurSel(0);
    const int32_t created = CCtrlDialog::OnCreate();
    // Focus is given after the base class has finished creating, so the list is what ends up with
    // it and the keys work at once.
    list_.SetFocus();
    return created;
}

// Selection changes are found by polling once a frame, and only while this window is the active
// one. A list with nothing selected (a negative index) keeps the former kind, so selectedKind_
// stays a valid index.
int32_t CLookChgExtendWnd::Update() {
    if (IsCreated() && IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        const int32_t sel = list_.GetCurSel();
        if (sel >= 0 && sel < kLookKinds && sel != selectedKind_) {
            selectedKind_ = sel;
            ok_.EnableWindow(LookChangeList::Instance().ExtensionsLeft(selectedKind_) != 0 ? 1 : 0);
        }
    }
    return CCtrlDialog::Update();
}

// The checks run in a fixed order: extensions left, no request pending, ticket held. Each ends the
// call, the first and third with an error shown in the look change window if that is open.
void CLookChgExtendWnd::Confirm() {
    // The list's selection is what OK acts on, even before a frame passed.
    const int32_t sel = list_.GetCurSel();
    if (sel >= 0 && sel < kLookKinds && sel != selectedKind_) {
        selectedKind_ = sel;
        ok_.EnableWindow(LookChangeList::Instance().ExtensionsLeft(selectedKind_) != 0 ? 1 : 0);
    }
    LookChangeList& list = LookChangeList::Instance();
    if (!ok_.IsEnabled()) {
        if (selectedKind_ >= 0 && IsLookChangeWndOpen()) CLookChangeWnd::Instance().ShowExtendError(0);
        return;
    }
    if (list.extendPending) return;
    if (!HoldsExtendTicket(selectedKind_)) {
        if (IsLookChangeWndOpen()) CLookChangeWnd::Instance().ShowExtendError(1);
        return;
    }
    // With time-limited hairs about, the player must choose between prolonging one and adding a
    // place, so the hair window takes over and nothing is asked here.
    if (selectedKind_ == kHairKind && list.TimeLimitedHairs() != 0) {
        CloseLookChgExtendWnd();
        OpenLookChgHairExtendWnd();
        return;
    }
    const int32_t ticket = kLookExtendTickets[static_cast<size_t>(selectedKind_)];
    const std::u16string text = FillTextFields(LookupTextF("GAME_LOOKCHGEXTENDMSG_%d", selectedKind_),
                                               {GetItemName(ticket, nullptr), DecimalText(kLookPlaces - list.Count(selectedKind_))});
    box_ = ShowMsgBox(u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kLookChgExtendAnswer);
    // Remembers the kind the question was about; the answer acts on this and not on whatever the
    // list has selected by then.
    confirmKind_ = selectedKind_;
}

int32_t CLookChgExtendWnd::OnCommand(int32_t id) {
    switch (id) {
        case kLookChgExtendOk:
        case kLookChgExtendList: Confirm(); return 1;
        case kLookChgExtendCancel: CloseLookChgExtendWnd(); return 1;
        default: return 0;
    }
}

int32_t CLookChgExtendWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // box_ serves as the mark that an answer is awaited. Once it is cleared, by a first answer
        // or by closing, a late answer is swallowed here and cannot send anything.
        if (box_ == nullptr) return 1;
        box_ = nullptr;
        if (static_cast<int32_t>(wParam) != kLookChgExtendAnswer) return 1;
        const int32_t kind = confirmKind_;
        confirmKind_ = -1;
        // Destroys the window but not the static object behind it, so the method can go on; the
        // kind was copied to a local first. The conditions are then tested again, because hairs
        // and tickets may have changed while the box was open.
        CloseLookChgExtendWnd();
        LookChangeList& list = LookChangeList::Instance();
        if (kind == kHairKind && list.TimeLimitedHairs() != 0) return 1;
        if (kind < 0 || kind >= kLookKinds) return 1;
        if (!HoldsExtendTicket(kind)) {
            if (IsLookChangeWndOpen()) CLookChangeWnd::Instance().ShowExtendError(1);
            return 1;
        }
        if (kind == 0) MarkExtendPendingWhenSent(SendLookChgFaceExtend());
        // No time-limited hair exists at this point, so the request names the first empty place.
        // Picking a particular row is the hair window's job.
        if (kind == 1) MarkExtendPendingWhenSent(SendLookChgHairExtend(list.FirstEmptyHairPlace()));
        if (kind == 2) MarkExtendPendingWhenSent(SendLookChgHairColorExtend());
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CLookChgExtendWnd::OnClose() {
    box_ = nullptr;
    CCtrlDialog::OnClose();
}

// ---- the hair extension window ----

CLookChgHairExtendWnd& CLookChgHairExtendWnd::Instance() {
    static CLookChgHairExtendWnd window;
    return window;
}

int32_t CLookChgHairExtendWnd::OnCreate() {
    static constexpr const char16_t* kWnd = u"UI_LOOKCHGHAIREXTEND_WND";
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    listBg_ = ExtendPart(kWnd, u"LIST_BG");
    const Rect name = ExtendMoved(ExtendPart(kWnd, u"STC_LIST"), -3, -3);
    const Rect state = ExtendMoved(ExtendPart(kWnd, u"STC_EXTEND"), 0, -3);
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    for (int32_t i = 0; i < kLookChgHairExtendRows; ++i) {
        const Rect n = ExtendMoved(name, 0, i * kExtendRowStep);
        const Rect s = ExtendMoved(state, 0, i * kExtendRowStep);
        ExtendStatic(names_[static_cast<size_t>(i)], this, n, kLookChgHairExtendFirstRow + i, 8);
        ExtendStatic(states_[static_cast<size_t>(i)], this, s, kLookChgHairExtendCommand, 0);
        if (desktop != nullptr && desktop->ToolTip() != nullptr) {
            // The statics were shifted by -3, so +3 returns to the layout position and the 1 adds
            // a margin: a name laid out at left 20 is created at 17 and its tip area starts at 19.
            // The area spans both columns, and its id is the name's, which GetToolTip turns back
            // into a row.
            const Rect tip{n.left + 3 - 1, n.top + 3 - 1, s.right + 3 + 1, n.bottom + 3 + 1};
            desktop->ToolTip()->AddTool(this, nullptr, &tip, kLookChgHairExtendFirstRow + i);
        }
    }
    bar_.Create(vanta::kStyleVisible, ExtendPart(kWnd, u"BAR"), this, kLookChgHairExtendBar);
    bar_.SetImages(97);
    bar_.page = kLookChgHairExtendRows;
    bar_.SetPos(0);
    ExtendOkCancel(ok_, cancel_, this, ExtendPart(kWnd, u"BTN"), ExtendCode(kWnd, u"BTN", u"addx"), kLookChgHairExtendOk);
    // Row 0 is marked from the start, but OK stays off until SelectRow has looked at a row and
    // found it enabled.
    ok_.EnableWindow(0);
    selectedRow_ = 0;
    scrollTop_ = 0;
    box_ = nullptr;
    const CMyPlayerChara* own = OwnPlayerChara();
    sex_ = own != nullptr ? static_cast<uint8_t>(own->Look().c) : 0;
    RefreshList();
    return CCtrlDialog::OnCreate();
}

// Blanks and hides the whole grid first, so rows beyond the built ones vanish. That visibility
// matters elsewhere: SelectRow, OnMouse and Draw take a hidden name to mean that there is no such
// row. The builder's row limit keeps the indices inside the arrays.
void CLookChgHairExtendWnd::RefreshList() {
    if (!IsCreated()) return;
    for (int32_t i = 0; i < kLookChgHairExtendRows; ++i) {
        for (vanta::CStatic* s : {&names_[static_cast<size_t>(i)], &states_[static_cast<size_t>(i)]}) {
            s->SetText(u"");
            s->ShowWindow(0);
        }
    }
    if (OwnPlayerChara() == nullptr) return;
    const LookChangeList& list = LookChangeList::Instance();
    const HairExtendRows built = BuildHairExtendRows(list, scrollTop_);
    for (size_t i = 0; i < built.rows.size(); ++i) {
        const HairExtendRow& row = built.rows[i];
        vanta::CStatic& name = names_[i];
        vanta::CStatic& state = states_[i];
        if (row.add) {
            name.SetText(FillTextFields(ExtendText("GAME_LOOKCHGHAIREXTENDWND_LIST_LAST"),
                                        {DecimalText(kLookPlaces - list.HairCount8())})
                             .c_str());
        } else {
            name.SetText(LookChangeHairName(row.id, row.variant, sex_).c_str());
        }
        state.SetText(ExtendText(row.enabled ? "GAME_LOOKCHGHAIREXTENDWND_1" : "GAME_LOOKCHGHAIREXTENDWND_0").c_str());
        for (vanta::CStatic* s : {&name, &state}) {
            s->textColour = row.colour;
            s->EnableWindow(row.enabled ? 1 : 0);
            s->ShowWindow(1);
        }
    }
    bar_.SetRange(0, built.rangeMax);
}

// Takes a row counted from the top of the list, not of the view, and ignores one that is scrolled
// out or hidden. OK follows the row's enabled state.
void CLookChgHairExtendWnd::SelectRow(int32_t row) {
    const int32_t shown = row - bar_.position;
    if (shown < 0 || shown >= kLookChgHairExtendRows || !names_[static_cast<size_t>(shown)].IsVisible()) return;
    ok_.EnableWindow(names_[static_cast<size_t>(shown)].IsEnabled() ? 1 : 0);
    // Entry 0 has no row, so the entry count also covers a trailing add row: 4 entries give hair
    // rows 0 to 2 and the add row 3, and 4 > 3 lets it be selected.
    if (static_cast<int32_t>(LookChangeList::Instance().Entries(kHairKind).size()) > row) selectedRow_ = row;
}

void CLookChgHairExtendWnd::StepSelection(int32_t step) {
    const LookChangeList& list = LookChangeList::Instance();
    if (step < 0) {
        if (selectedRow_ == 0 && bar_.position == 0) return;
        // At the edge of the view the bar has to move and the rows be rebuilt before SelectRow,
        // which accepts only visible rows. With row 2 selected at bar position 2, the bar goes to
        // 1 and row 1 is then the top one. Setting scrollTop_ here spares Update a second rebuild.
        if (selectedRow_ == bar_.position && bar_.position > 0) {
            bar_.Scroll(-1);
            scrollTop_ = bar_.position;
            RefreshList();
        }
        SelectRow(selectedRow_ - 1);
        return;
    }
    if (selectedRow_ >= list.HairCount8() + 1) return;
    if (selectedRow_ == bar_.position + kLookChgHairExtendRows - 1 && selectedRow_ < bar_.max) {
        bar_.Scroll(1);
        scrollTop_ = bar_.position;
        RefreshList();
    }
    SelectRow(selectedRow_ + 1);
}

void CLookChgHairExtendWnd::Confirm() {
    if (!ok_.IsEnabled()) return;
    if (!HoldsExtendTicket(kHairKind)) {
        if (IsLookChangeWndOpen()) CLookChangeWnd::Instance().ShowExtendError(1);
        return;
    }
    if (selectedRow_ < 0) return;
    // The name is read back from the visible static, so a selected row that has been scrolled out
    // of view leaves the name in the question empty.
    const int32_t shown = selectedRow_ - bar_.position;
    const std::u16string name = shown >= 0 && shown < kLookChgHairExtendRows
                                    ? std::u16string(names_[static_cast<size_t>(shown)].GetText())
                                    : std::u16string();
    const std::u16string text = FillTextFields(ExtendText("GAME_LOOKCHGHAIREXTENDMSG"), {name});
    box_ = ShowMsgBox(u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kLookChgExtendAnswer);
}

int32_t CLookChgHairExtendWnd::OnCommand(int32_t id) {
    switch (id) {
        case kLookChgHairExtendOk: Confirm(); return 1;
        case kLookChgHairExtendCancel: CloseLookChgHairExtendWnd(); return 1;
        default: return 0;
    }
}

int32_t CLookChgHairExtendWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (box_ == nullptr) return 1;
        box_ = nullptr;
        if (static_cast<int32_t>(wParam) != kLookChgExtendAnswer) return 1;
        // Copied before the close, as the selection belongs to the window being shut. The ticket
        // is counted again afterwards; if it is gone, the message goes to the log.
        const int32_t place = selectedRow_;
        CloseLookChgHairExtendWnd();
        if (HoldsExtendTicket(kHairKind)) {
            SendLookChgHairExtend(place);
        } else {
            AddLogMessage(0, ExtendText("GAME_LOOKCHGEXTENDMSG_ERR-4").c_str());
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CLookChgHairExtendWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        for (int32_t i = 0; i < kLookChgHairExtendRows; ++i) {
            const vanta::CStatic& n = names_[static_cast<size_t>(i)];
            Rect r{};
            n.GetRect(&r);
            // The same shift and margin as the tip area, but over the name column only. x and y
            // are compared with the child's own rectangle, so they are relative to this window.
            // Where the margins of two rows overlap, the upper row wins through the break.
            const Rect hit{r.left + 3 - 1, r.top + 3 - 1, r.right + 3 + 1, r.bottom + 3 + 1};
            if (!n.IsVisible() || !hit.Contains(vanta::Point{x, y})) continue;
            SelectRow(bar_.position + i);
            if (message == platform::WM_LBUTTONDBLCLK && ok_.IsEnabled()) {
                if (!HoldsExtendTicket(kHairKind)) {
                    if (IsLookChangeWndOpen()) CLookChangeWnd::Instance().ShowExtendError(1);
                } else if (selectedRow_ >= 0 && n.IsEnabled()) {
                    Confirm();
                }
            }
            break;
        }
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CLookChgHairExtendWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    const Rect abs = GetAbsRect();
    if (ExtendMoved(listBg_, abs.left, abs.top).Contains(vanta::Point{x, y}) && bar_.IsVisible() && delta != 0) {
        // One row per wheel message, however large delta is. Only the bar moves here; Update sees
        // the difference and rebuilds the rows. Unlike in OnMouse, x and y are absolute, hence the
        // shifted background rectangle.
        bar_.Scroll(delta > 0 ? -1 : 1);
        return 1;
    }
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CLookChgHairExtendWnd::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (const int32_t step = LookChangeArrowStep(key, flags); step != 0) {
        StepSelection(step);
        return 1;
    }
    // An arrow key whose flags yielded no step is still consumed, so it does not reach the base
    // dialog.
    if (LookChangeArrowStep(key, 0) != 0) return 1;
    return CCtrlDialog::OnKeyDown(key, repeat, flags);
}

int32_t CLookChgHairExtendWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    // The request receives a bare pointer into this string, so the string must outlive the call; a
    // plain local would leave the pointer dangling. It is cleared on each call, so empty means
    // that no hair was found and the base class answers.
    thread_local std::u16string tip;
    tip.clear();
    if (key >= kLookChgHairExtendFirstRow && key < kLookChgHairExtendFirstRow + kLookChgHairExtendRows) {
        const std::vector<LookChangeEntry>& hairs = LookChangeList::Instance().Entries(kHairKind);
        // Counts from the window's command id and not from the first row's id, because the result
        // is an index into the entries, where entry 0 has no row. Changing either id shifts which
        // hair the tip describes.
        const auto pos = static_cast<size_t>(bar_.position + key - kLookChgHairExtendCommand);
        if (pos < hairs.size() && hairs[pos].id >= 0) {
            tip = LookChangeHairName(hairs[pos].id, hairs[pos].variant, sex_) +
                  LookChangeHairTimeText(hairs[pos], platform::TimeGetTime());
        }
    }
    if (tip.empty() || r == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    tip = tip.substr(0, 255);
    r->text = tip.c_str();
    return 1;
}

int32_t CLookChgHairExtendWnd::Update() {
    // scrollTop_ is the position the rows were last built for. A difference means that the bar was
    // dragged or wheeled since, and the rows are rebuilt for the new place.
    if (IsCreated() && IsVisible() && bar_.position != scrollTop_) {
        scrollTop_ = bar_.position;
        RefreshList();
    }
    return CCtrlDialog::Update();
}

void CLookChgHairExtendWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (const vanta::FrameImageSet* images = vanta::GetFrameImageSet(2)) {
        const Rect bg = ExtendMoved(listBg_, abs.left, abs.top);
        vanta::DrawPanelFrame(bg.left, bg.top, bg.right, bg.bottom, *images, false, 0xFFFFFFFF);
    }
    const int32_t shown = selectedRow_ - bar_.position;
    if (shown < 0 || shown >= kLookChgHairExtendRows || !names_[static_cast<size_t>(shown)].IsVisible()) return;
    Rect n{}, s{};
    names_[static_cast<size_t>(shown)].GetRect(&n);
    states_[static_cast<size_t>(shown)].GetRect(&s);
    // The highlight runs from the name's left edge to the state's right edge. Child rectangles are
    // relative, so the window's absolute corner is added; -1 + 4 at the left undoes the shift of
    // -3 made at creation.
    const Rect bevel{abs.left + n.left - 1 + 4, abs.top + n.top - 1 + 4, abs.left + s.right + 1 + 4,
                     abs.top + n.bottom + 1 + 4};
    vanta::DrawBevelRect(bevel, 1.0f, 0x7F0000FF, 0x7F0000FF, 0x7F0000FF, 0);
}

void CLookChgHairExtendWnd::OnClose() {
    box_ = nullptr;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // The tips were added to the desktop's shared tooltip object in OnCreate. Left there, they
    // would outlive the window and pile up with each opening.
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenLookChgExtendWnd() {
    const LayoutBox base = GetLayoutBox(ExtendLayout(u"UI_LOOKCHGEXTEND_WND"), u"BASE");
    // An open window is closed first, so opening again starts with fresh counts. This comes before
    // the pending test, so a call during a pending request still closes the window but does not
    // bring it back.
    CloseLookChgExtendWnd();
    if (LookChangeList::Instance().extendPending) return;
    CLookChgExtendWnd& w = CLookChgExtendWnd::Instance();
    if (w.Create(ExtendText("GAME_LOOKCHGEXTENDWND_TITLE").c_str(), kExtendStyle, ExtendCentred(Rect{0, 0, base.cx, base.cy}),
                 vanta::CCtrlBase::GetDesktop(), kLookChgExtendCommand)) {
        w.CenterWindow();
    }
}

void CloseLookChgExtendWnd() {
    CLookChgExtendWnd& w = CLookChgExtendWnd::Instance();
    // The box is forgotten even when the window is not created, so no answer is awaited once this
    // returns.
    w.ForgetBox();
    if (w.IsCreated()) w.Destroy();
}

bool IsLookChgExtendWndOpen() { return CLookChgExtendWnd::Instance().IsCreated(); }

void OpenLookChgHairExtendWnd() {
    const LayoutBox base = GetLayoutBox(ExtendLayout(u"UI_LOOKCHGHAIREXTEND_WND"), u"BASE");
    CloseLookChgHairExtendWnd();
    CLookChgHairExtendWnd& w = CLookChgHairExtendWnd::Instance();
    if (w.Create(ExtendText("GAME_LOOKCHGHAIREXTENDWND_TITLE").c_str(), kExtendStyle,
                 ExtendCentred(Rect{0, 0, base.cx, base.cy}), vanta::CCtrlBase::GetDesktop(), kLookChgHairExtendCommand)) {
        w.CenterWindow();
    }
}

void CloseLookChgHairExtendWnd() {
    CLookChgHairExtendWnd& w = CLookChgHairExtendWnd::Instance();
    w.ForgetBox();
    if (w.IsCreated()) w.Destroy();
}

bool IsLookChgHairExtendWndOpen() { return CLookChgHairExtendWnd::Instance().IsCreated(); }

void RegisterLookChgExtendWindows() {
    GameWindowEntry extend;
    extend.name = "LookChgExtendWnd";
    extend.close = CloseLookChgExtendWnd;
    extend.isOpen = IsLookChgExtendWndOpen;
    extend.closeOrder = kExtendCloseOrder;
    RegisterGameWindow(std::move(extend));
    GameWindowEntry hair;
    hair.name = "LookChgHairExtendWnd";
    hair.close = CloseLookChgHairExtendWnd;
    hair.isOpen = IsLookChgHairExtendWndOpen;
    hair.closeOrder = kHairExtendCloseOrder;
    RegisterGameWindow(std::move(hair));
}
