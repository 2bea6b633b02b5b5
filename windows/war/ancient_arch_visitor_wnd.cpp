/*
 * Builds the visitor list dialog and decides whether its OK button may send at once. FillVisitors
 * stores the server's ids and condition words by list row, and RefreshVisitors redraws from that
 * store or straight from the party, depending on the state's `another` flag. The tooltip and
 * OnCommand then work from the stored words and `allClear_`, so rows, words and colours have to be
 * renumbered together. A failing row sends OK through a message box, whose answer returns in
 * OnMessage. Both ways end in SendAndClose.
 */
#include "windows/war/ancient_arch_visitor_wnd.h"

#include <algorithm>

#include "chara/my_player_entry.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/map_services.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/ancient_arch_capture_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/visitor_list_parts.h"

using vanta::Rect;

namespace ancient_arch_visitor {
namespace {

constexpr uint32_t kVisitorStyle = 0x10C00000;
constexpr uint32_t kVisitorLabelColour = 0xFF86411F;
constexpr uint32_t kVisitorWarningColour = 0xFFFF0033;
constexpr int32_t kVisitorTipRows = 8;
constexpr size_t kVisitorTipChars = 255;

WindowParamId VisitorLayout() { return WindowParamDoc::FindWindowId(u"UI_AA_VISITORWND"); }

bool VisitorAnother() { return CAncientArchInfoMng::Instance().another != 0; }

// The extra height for the additional warning line. It stays 0 when `another` is 0 or the layout
// has no `addy`, so callers can add it without a test.
int32_t VisitorOffset() {
    int32_t add = 0;
    if (VisitorAnother() && !GetWindowParamInt(&add, VisitorLayout(), u"BASE/CODE[@KEY='addy']")) add = 0;
    return add;
}

// Takes the part's box from the layout, or the fallback when its width or height is not positive,
// then shifts either one. With no OKBTN in the layout and an offset of 20, the fallback {62, 210,
// 118, 226} becomes {62, 230, 118, 246}.
Rect VisitorPart(const char16_t* part, Rect fallback, int32_t dx, int32_t dy) {
    const LayoutBox b = GetLayoutBox(VisitorLayout(), part);
    const Rect r = b.cx > 0 && b.cy > 0 ? Rect{b.px, b.py, b.px + b.cx, b.py + b.cy} : fallback;
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

const std::u16string& OwnName() { return GetMyPlayerCreateValues().name; }

// On line and on this map; the own character always is.
bool Present(const MemberEntry& m) {
    // Tested first, so the own entry passes whatever its online flag or map id says.
    if (m.charaId == static_cast<int32_t>(GetMyPlayerEntryValues().characterId)) return true;
    return m.online != 0 && m.mapId == GetCurrentMapId();
}

}  // namespace
}  // namespace ancient_arch_visitor

using namespace ancient_arch_visitor;

// The one window lives in a function static, so it outlasts each closing and reopening. Members
// keep their old values unless OnCreate or OnClose resets them.
CAAVisitorListWnd& CAAVisitorListWnd::Instance() {
    static CAAVisitorListWnd window;
    return window;
}

CAAVisitorListWnd::~CAAVisitorListWnd() {
    if (IsCreated()) DestroyCtrl();
}

// Creates the controls with auto focus suspended, then resets the state left from the last
// opening. The list, the buttons and the first warning move down by the offset; the heading and
// the second warning do not, which leaves room for the second warning above the moved parts.
int32_t CAAVisitorListWnd::OnCreate() {
    const int32_t offset = VisitorOffset();
    vanta::SuspendAutoFocus();
    const Rect listRect = VisitorPart(u"LISTBOX", Rect{16, 40, 224, 168}, 0, offset);
    // Drawn in the default frame set on black.
    CreateVisitorList(list_, this, listRect, kListId, VisitorLayout(), kVisitorTipRows, kTipFirstKey);
    CreateVisitorButtons(ok_, VisitorPart(u"OKBTN", Rect{62, 210, 118, 226}, 0, offset), kOkId, cancel_,
                         VisitorPart(u"CANCELBTN", Rect{130, 210, 186, 226}, 0, offset), kCancelId, this);
    static_.Create(vanta::kStyleVisible, LookupTextF("GAME_AARCHVISITOR_STATIC").c_str(),
                   VisitorPart(u"STATIC", Rect{16, 24, 230, 38}, -4, -4), this, kWindowId);
    static_.textFormat = 0;
    static_.SetFont(vanta::GetTexFont(2));
    static_.textColour = kVisitorLabelColour;
    warning_.Create(vanta::kStyleVisible, LookupTextF("GAME_AARCHVISITOR_WARNING").c_str(),
                    VisitorPart(u"STC_WARNING", Rect{16, 176, 230, 204}, -4, offset - 4), this, kWindowId);
    warning_.textFormat = 0;
    warning_.SetFont(vanta::GetTexFont(1));
    warning_.textColour = kVisitorWarningColour;
    // Created in both cases but made visible only when `another` is set, the same test that makes
    // VisitorOffset add its space.
    warning2_.Create(VisitorAnother() ? vanta::kStyleVisible : 0, LookupTextF("GAME_AARCHVISITOR_WARNING2").c_str(),
                     VisitorPart(u"STC_WARNING2", Rect{16, 176, 230, 204}, -4, -4), this, kWindowId);
    warning2_.textFormat = 0;
    warning2_.SetFont(vanta::GetTexFont(1));
    warning2_.textColour = kVisitorWarningColour;
    // An empty control that takes the message box's answer. Its id is what OnMessage compares with
    // `lParam`.
    answerRelay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kMsgBoxCtrlId);
    vanta::ResumeAutoFocus();
    confirmShown_ = false;
    members_.clear();
    conditions_.clear();
    colours_.clear();
    // With no conditions stored yet nothing counts as failed, so OK sends without asking until
    // FillVisitors reports a failing member.
    allClear_ = true;
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

// Replaces all rows with the server's list. The two vectors are read in step, and the shorter one
// sets the count, so an id without a condition word is dropped. A word of 0 means clear; any other
// value greys the row and clears `allClear_`.
void CAAVisitorListWnd::FillVisitors(int32_t captureId, const std::vector<int32_t>& memberIds,
                                     const std::vector<uint16_t>& conditions) {
    list_.ResetContent();
    colours_.clear();
    members_.clear();
    conditions_.clear();
    allClear_ = true;
    captureId_ = captureId;
    const CPartyMng& party = CPartyMng::GetInstance();
    const size_t count = std::min(memberIds.size(), conditions.size());
    // Without a party only the own character can be shown, and only if it is the first id. This
    // row is not put in `members_` or `conditions_`, so RowTip returns no text for it.
    if (party.Count() == 0) {
        if (count > 0 && memberIds[0] == static_cast<int32_t>(GetMyPlayerEntryValues().characterId)) {
            const bool clear = conditions[0] == 0;
            if (!clear) allClear_ = false;
            list_.AddString(OwnName().c_str(), clear ? kClearColour : kFailedColour);
            colours_.push_back(clear ? kClearColour : kFailedColour);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const MemberEntry* member = party.FindMember(memberIds[i]);
        // An id the party does not know gets no row and does not affect `allClear_`.
        if (member == nullptr) continue;
        const bool clear = conditions[i] == 0;
        if (!clear) allClear_ = false;
        // The count before AddString is the index of the new row. Using `i` would go wrong after a
        // skipped id: for ids 10, 20, 30 with 20 unknown, the rows are 0 for 10 and 1 for 30.
        const int32_t row = list_.GetCount();
        list_.AddString(member->name.c_str(), clear ? kClearColour : kFailedColour);
        colours_.push_back(clear ? kClearColour : kFailedColour);
        members_[row] = memberIds[i];
        conditions_[row] = conditions[i];
    }
}

// Redraws in one of three ways: the own name alone without a party, the present party members when
// `another` is 0, or the stored server rows otherwise. Only the last way uses condition words and
// recomputes `allClear_`.
void CAAVisitorListWnd::RefreshVisitors() {
    list_.ResetContent();
    colours_.clear();
    const CPartyMng& party = CPartyMng::GetInstance();
    if (party.Count() == 0) {
        list_.AddString(OwnName().c_str(), kClearColour);
        colours_.push_back(kClearColour);
        return;
    }
    if (!VisitorAnother()) {
        // The own character enters too, also when the party list the server
        // sent does not name it.
        if (party.FindMember(static_cast<int32_t>(GetMyPlayerEntryValues().characterId)) == nullptr) {
            list_.AddString(OwnName().c_str(), kClearColour);
            colours_.push_back(kClearColour);
        }
        for (const MemberEntry& m : party.Entries()) {
            if (!Present(m)) continue;
            list_.AddString(m.name.c_str(), kClearColour);
            colours_.push_back(kClearColour);
        }
        return;
    }
    // The new maps are built aside because the loop still reads the old ones. The map is ordered
    // by row, so the remaining members keep their order while the numbers close up. With words 0,
    // 4, 0 on rows 0 to 2, losing row 0 moves word 4 to row 0. Losing row 1 instead leaves every
    // word 0, and OK no longer asks.
    std::map<int32_t, int32_t> members;
    std::map<int32_t, uint16_t> conditions;
    allClear_ = true;
    for (const auto& [row, id] : members_) {
        const MemberEntry* m = party.FindMember(id);
        if (m == nullptr || !Present(*m)) continue;
        // A row with no stored word counts as clear.
        const uint16_t word = conditions_.count(row) ? conditions_.at(row) : 0;
        const int32_t newRow = list_.GetCount();
        list_.AddString(m->name.c_str(), word == 0 ? kClearColour : kFailedColour);
        colours_.push_back(word == 0 ? kClearColour : kFailedColour);
        members[newRow] = id;
        conditions[newRow] = word;
        if (word != 0) allClear_ = false;
    }
    members_ = std::move(members);
    conditions_ = std::move(conditions);
}

// Turns the row's condition word into lines for the stored capture id and joins them with line
// breaks.
std::u16string CAAVisitorListWnd::RowTip(int32_t row) const {
    auto it = conditions_.find(row);
    if (it == conditions_.end() || it->second == 0) return {};
    std::u16string text;
    for (const std::u16string& line : ArchVisitorConditionTexts(it->second, captureId_)) {
        text = text.empty() ? line : FillTextArguments(u"%s\n%s", {TextArgument::Text(text.c_str()),
                                                                     TextArgument::Text(line.c_str())},
                                                       kVisitorTipChars);
    }
    // A single line never goes through FillTextArguments, so the length limit is applied here as
    // well.
    if (text.size() > kVisitorTipChars) text.resize(kVisitorTipChars);
    return text;
}

// Keys 8704 to 8711 stand for rows 0 to 7, so key 8706 asks for row 2. Other keys and a null
// request go to the base class.
int32_t CAAVisitorListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kTipFirstKey || key >= kTipFirstKey + kVisitorTipRows || request == nullptr) {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    tip_ = RowTip(key - kTipFirstKey);
    if (tip_.empty()) return 0;
    // The request receives only a pointer into `tip_`, which is why the text is a member and not a
    // local: it must still exist after this returns.
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

// Sends the pending id of the capture selection, not `captureId_`, before any window closes. The
// members may still be used after Destroy because the object is static.
void CAAVisitorListWnd::SendAndClose() {
    SendAArchVisitorList(GetAArchCaptureSelection().PendingCaptureId);
    Destroy();
    CloseAArchCaptureWnd();
    CloseGameWindow("AnotherCaptureWnd");
}

int32_t CAAVisitorListWnd::OnCommand(int32_t command) {
    if (command == kOkId) {
        if (allClear_) {
            SendAndClose();
        } else {
            ShowMsgBox(nullptr, LookupTextF("GAME_AARCHVISITOR_MSGBOX").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                       &answerRelay_, kConfirmAnswer);
            confirmShown_ = true;
        }
        return 1;
    }
    if (command == kCancelId) {
        // Going back needs the capture window enabled again as well as its selection restored,
        // since it may still be open behind this one.
        Destroy();
        CAArchCaptureWnd& capture = CAArchCaptureWnd::Instance();
        if (capture.IsCreated()) {
            capture.EnableWindow(1);
            capture.RestoreSelection();
        }
        // The another world's capture window waits disabled behind the list.
        RunWindowAction("ReturnToAnotherCaptureWnd");
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

// Any answer ends the wait, but only `kConfirmAnswer` sends; after another answer the list stays
// open. OnClose also clears `confirmShown_`, so an answer that arrives after closing is not taken
// as a confirmation.
int32_t CAAVisitorListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && confirmShown_) {
        confirmShown_ = false;
        if (static_cast<int32_t>(wParam) == kConfirmAnswer) {
            SendAndClose();
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CAAVisitorListWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    DrawVisitorListBevel(*this, list_, backColour);
}

void CAAVisitorListWnd::OnClose() {
    confirmShown_ = false;
    members_.clear();
    conditions_.clear();
    // The tooltip belongs to the desktop and outlives this window, so the tools registered for it
    // are removed before the base class closes.
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

std::u16string CAAVisitorListWnd::RowText(int32_t row) const { return VisitorRowText(list_, row); }

// Returns 0 for a row outside the list; neither row colour has that value.
uint32_t CAAVisitorListWnd::RowColour(int32_t row) const {
    return row >= 0 && static_cast<size_t>(row) < colours_.size() ? colours_[static_cast<size_t>(row)] : 0;
}

// Opens the window, or reuses the open one, then redraws and centres it. The height grows by the
// same offset that OnCreate gives the lower parts. When `another` is set, a newly opened list
// stays empty until FillVisitors brings its rows.
void OpenAAVisitorListWnd() {
    CAAVisitorListWnd& w = CAAVisitorListWnd::Instance();
    LayoutBox base = GetLayoutBox(VisitorLayout(), u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 250, 240};
    base.cy += VisitorOffset();
    if (!w.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        if (!w.Create(LookupTextF("GAME_AARCHVISITOR_TITLE").c_str(), kVisitorStyle, Rect{0, 0, base.cx, base.cy},
                      desktop, CAAVisitorListWnd::kWindowId)) {
            return;
        }
    }
    w.RefreshVisitors();
    w.CenterWindow();
}

// Does nothing while the window is closed, so party changes can call it at any time.
void RefreshAAVisitorListWnd() {
    if (CAAVisitorListWnd::Instance().IsCreated()) CAAVisitorListWnd::Instance().RefreshVisitors();
}

void CloseAAVisitorListWnd() {
    if (CAAVisitorListWnd::Instance().IsCreated()) CAAVisitorListWnd::Instance().Destroy();
}

bool IsAAVisitorListWndOpen() { return CAAVisitorListWnd::Instance().IsCreated(); }
