/*
 * Fills a list with the players who would enter a story field and sends the entry once the choice
 * is confirmed. Ids, flags and colours sit in maps keyed by list row, so SetVisitors and Refresh
 * rebuild them together with the list. OnCreate empties those maps, so SetVisitors must come after
 * the window is created or its rows are lost. OK reaches Enter directly, or through a message box
 * whose answer returns as a command to OnMessage. Enter takes what it sends from
 * StoryFieldEntryState, not from the rows.
 */
#include "windows/war/story_visitor_wnd.h"

#include <algorithm>
#include <array>
#include <vector>

#include "chara/my_player_entry.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "field/map_services.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_wnd.h"
#include "windows/war/visitor_list_parts.h"

using vanta::Rect;

namespace story_visitor_wnd {
namespace {

constexpr uint32_t kVisitorStyle = 0x10C00000;  // visible, caption, no close icon
constexpr uint32_t kVisitorLabelColour = 0xFF86411F;
// Id of the hidden relay control. OnMessage compares lParam with it, so the two uses must stay the
// same value.
constexpr int32_t kVisitorMsgBoxId = 9;
constexpr size_t kVisitorTipChars = 255;

WindowParamId VisitorLayout() { return WindowParamDoc::FindWindowId(u"UI_STORYFIELDVISITOR_WND"); }

// The layout's box counts only when both its width and height are positive, otherwise the fallback
// is used. The shift applies to either one: the caption's fallback 16, 24, 230, 38 moved by -4, -4
// becomes 12, 20, 226, 34.
Rect VisitorPart(const char16_t* part, Rect fallback, int32_t dx = 0, int32_t dy = 0) {
    const LayoutBox b = GetLayoutBox(VisitorLayout(), part);
    const Rect r = b.cx > 0 && b.cy > 0 ? Rect{b.px, b.py, b.px + b.cx, b.py + b.cy} : fallback;
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Character id 0 stands for no player, so callers check this before they compare ids or show the
// own name.
bool VisitorOwnPlayerExists() { return GetMyPlayerEntryValues().characterId != 0; }

}  // namespace
}  // namespace story_visitor_wnd

using namespace story_visitor_wnd;

CStoryVisitorListWnd& CStoryVisitorListWnd::Instance() {
    static CStoryVisitorListWnd window;
    return window;
}

CStoryVisitorListWnd::~CStoryVisitorListWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CStoryVisitorListWnd::OnCreate() {
    // Must stay paired with the resume below; a return added between the two would leave auto
    // focus suspended.
    vanta::SuspendAutoFocus();
    const Rect listRect = VisitorPart(u"LISTBOX", Rect{16, 40, 224, 168});
    // Drawn in the default frame set on black, like the story field window's list.
    CreateVisitorList(list_, this, listRect, kListId, VisitorLayout(), kTipRows, kTipFirstKey);
    CreateVisitorButtons(ok_, VisitorPart(u"OKBTN", Rect{62, 210, 118, 226}), kOkId, cancel_,
                         VisitorPart(u"CANCELBTN", Rect{130, 210, 186, 226}), kCancelId, this);
    caption_.Create(vanta::kStyleVisible, LookupTextF("GAME_STORYFIELDVISITOR_STATIC").c_str(),
                    VisitorPart(u"STATIC", Rect{16, 24, 230, 38}, -4, -4), this, kWindowId);
    caption_.textFormat = 0;
    caption_.SetFont(vanta::GetTexFont(2));
    caption_.textColour = kVisitorLabelColour;
    // Has no visible style and no area: it is there only as the control that ShowMsgBox is given
    // for its answer.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kVisitorMsgBoxId);
    vanta::ResumeAutoFocus();
    ids_.clear();
    flags_.clear();
    colours_.clear();
    allClear_ = true;
    altDraw = 1;
    return CCtrlDialog::OnCreate();
}

// Appends one row and records its colour under the same index, which is the list's count before
// the string is added. One nonzero flags word clears allClear_, and OK then asks first.
void CStoryVisitorListWnd::AddRow(const std::u16string& name, uint16_t flags) {
    const int32_t row = list_.GetCount();
    const uint32_t colour = flags != 0 ? kFlaggedColour : kClearColour;
    list_.AddString(name.c_str(), colour);
    colours_[row] = colour;
    if (flags != 0) allClear_ = false;
}

// Replaces all rows. The arrays run in parallel and need count elements each; a null array or a
// count of 0 or less leaves an empty list with allClear_ true.
void CStoryVisitorListWnd::SetVisitors(int32_t fieldId, const int32_t* ids, const int16_t* flags, int32_t count) {
    list_.ResetContent();
    ids_.clear();
    flags_.clear();
    colours_.clear();
    allClear_ = true;
    fieldId_ = fieldId;
    if (ids == nullptr || flags == nullptr || count <= 0) return;
    const CPartyMng& party = CPartyMng::GetInstance();
    if (party.Count() == 0) {
        // Without a party only the first id is looked at, and it must be the own character's.
        if (VisitorOwnPlayerExists() && static_cast<uint32_t>(ids[0]) == GetMyPlayerEntryValues().characterId) {
            AddRow(GetMyPlayerCreateValues().name, static_cast<uint16_t>(flags[0]));
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const MemberEntry* member = party.FindMember(ids[i]);
        if (member == nullptr) continue;
        const int32_t row = list_.GetCount();
        // Keyed by row, not by i: ids unknown to the party are skipped, so with ids[0] skipped,
        // ids[1] lands in row 0.
        ids_[row] = ids[i];
        flags_[row] = static_cast<uint16_t>(flags[i]);
        AddRow(member->name, static_cast<uint16_t>(flags[i]));
    }
}

void CStoryVisitorListWnd::Refresh() {
    list_.ResetContent();
    colours_.clear();
    const CPartyMng& party = CPartyMng::GetInstance();
    if (party.Count() == 0) {
        if (VisitorOwnPlayerExists()) AddRow(GetMyPlayerCreateValues().name, 0);
        return;
    }
    // With a party but nothing stored, as right after creation, the list stays empty until
    // SetVisitors fills it.
    if (ids_.empty()) return;
    // The old maps are moved out because the loop writes the new row numbers into the members
    // while it reads the old ones.
    const std::map<int32_t, int32_t> ids = std::move(ids_);
    const std::map<int32_t, uint16_t> flags = std::move(flags_);
    ids_.clear();
    flags_.clear();
    allClear_ = true;
    for (const auto& [row, id] : ids) {
        const MemberEntry* member = party.FindMember(id);
        if (member == nullptr || member->online == 0 || member->mapId != GetCurrentMapId()) continue;
        const auto f = flags.find(row);
        const uint16_t word = f != flags.end() ? f->second : 0;
        // Rows close up over those dropped: if row 1 of 0, 1, 2 goes, the old row 2 becomes row 1
        // and takes its flags along.
        const int32_t newRow = list_.GetCount();
        ids_[newRow] = id;
        flags_[newRow] = word;
        AddRow(member->name, word);
    }
}

// Gives one line per known bit, in the order 1, 2, 4. Flags 5 yield the first help text, a
// newline, then the field's own text9, or the third help text when the field is not found or its
// text is empty.
std::u16string CStoryVisitorListWnd::RowTip(int32_t row) const {
    const auto it = flags_.find(row);
    if (it == flags_.end() || it->second == 0) return {};
    std::vector<std::u16string> parts;
    if (it->second & 1) parts.push_back(LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP0"));
    if (it->second & 2) parts.push_back(LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP1"));
    if (it->second & 4) {
        const StoryCaptureRecord* field = CStoryFieldContainer::Instance().Find(fieldId_);
        parts.push_back(field != nullptr && !field->text9.empty() ? field->text9
                                                                  : LookupTextF("GAME_STORYFIELDVISITOR_ERR_HELP2"));
    }
    std::u16string text;
    for (const std::u16string& part : parts) text += (text.empty() ? u"" : u"\n") + part;
    // The limit covers the joined text, newlines included, in UTF-16 units.
    if (text.size() > kVisitorTipChars) text.resize(kVisitorTipChars);
    return text;
}

// Keys 16354 to 16361 stand for rows 0 to 7, so key 16356 asks for row 2. Other keys and a null
// request go to the base class.
int32_t CStoryVisitorListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kTipFirstKey || key >= kTipFirstKey + kTipRows || request == nullptr) {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    // Held in a member because the request is given a pointer into it, which a local string would
    // leave dangling on return.
    tip_ = RowTip(key - kTipFirstKey);
    if (tip_.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

// Sends the chosen field with all formation slots, and closes the windows only after a send that
// did not return a negative value.
void CStoryVisitorListWnd::Enter() {
    const StoryFieldEntryState& entry = StoryFieldEntryState::Get();
    std::array<uint32_t, StoryFieldEntryState::kSlots> serials{};
    for (size_t i = 0; i < serials.size(); ++i) serials[i] = static_cast<uint32_t>(entry.formation[i]);
    // Both windows stay for another try when the entry did not go out.
    if (SendStoryVisitorList(entry.chosenFieldId, serials.data(), static_cast<int32_t>(serials.size())) < 0) return;
    Destroy();
    CloseStoryFieldWnd();
}

int32_t CStoryVisitorListWnd::OnCommand(int32_t id) {
    if (id == kOkId) {
        if (allClear_) {
            Enter();
        } else {
            // Nothing is sent yet; Enter runs only if kEnterAnswer comes back through OnMessage.
            ShowMsgBox(nullptr, LookupTextF("GAME_STORYFIELDVISITOR_MSGBOX").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                       &relay_, kEnterAnswer);
        }
        return 1;
    }
    if (id == kCancelId) {
        Destroy();
        // The story field window may be closed by now, so it is enabled and shown its selection
        // again only while open.
        if (IsStoryFieldWndOpen()) {
            CStoryFieldWnd::Instance().EnableWindow(1);
            CStoryFieldWnd::Instance().ShowSelectedField();
        }
        return 1;
    }
    return 0;
}

int32_t CStoryVisitorListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Both the relay's id and the answer code must match; any other message is left to the base
    // class.
    if (message == platform::WM_COMMAND && lParam == kVisitorMsgBoxId &&
        static_cast<int32_t>(static_cast<int64_t>(wParam)) == kEnterAnswer) {
        Enter();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// The list's bevel goes under the list (the window draws its parts after it).
void CStoryVisitorListWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    DrawVisitorListBevel(*this, list_, backColour);
}

void CStoryVisitorListWnd::OnClose() {
    ids_.clear();
    flags_.clear();
    // The desktop or its tooltip control may be absent, so both are checked before this window's
    // tools are removed.
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

std::u16string CStoryVisitorListWnd::RowText(int32_t row) const { return VisitorRowText(list_, row); }

// An unknown row gives 0, which differs from both row colours.
uint32_t CStoryVisitorListWnd::RowColour(int32_t row) const {
    const auto it = colours_.find(row);
    return it != colours_.end() ? it->second : 0;
}

bool IsStoryVisitorListWndOpen() { return CStoryVisitorListWnd::Instance().IsCreated() != 0; }

// Gives up quietly without a desktop or when creation fails. A window already open keeps its
// stored rows, which Refresh filters again.
void OpenStoryVisitorListWnd() {
    CStoryVisitorListWnd& w = CStoryVisitorListWnd::Instance();
    if (!w.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        LayoutBox base = GetLayoutBox(VisitorLayout(), u"BASE");
        // A layout without a usable size falls back to 250 by 240. Only the size matters in the
        // end, as CenterWindow places the window.
        if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 250, 240};
        if (!w.Create(LookupTextF("GAME_STORYFIELDVISITOR_TITLE").c_str(), kVisitorStyle,
                      Rect{base.px, base.py, base.px + base.cx, base.py + base.cy}, desktop,
                      CStoryVisitorListWnd::kWindowId)) {
            return;
        }
    }
    w.Refresh();
    w.CenterWindow();
}

void CloseStoryVisitorListWnd() {
    if (IsStoryVisitorListWndOpen()) CStoryVisitorListWnd::Instance().Destroy();
}
