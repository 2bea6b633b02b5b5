/*
 * Runs two chat room windows on one shared design: a RoomWindow keeps the title, caption, lines
 * and history of sent text, and the CRoomDialog it owns draws them and passes input back. Incoming
 * text enters through AddLine and is rewrapped into display rows; typed text goes from the edit
 * through OnOK to Submit and out by the send function. The setters store their value first and
 * touch the dialog only while it is created, so they also work with no window up. The two
 * subclasses supply the room record, the send calls and the leave box, and RegisterRoomWindows
 * makes both windows reachable by name.
 */
#include "windows/social/room_windows.h"

#include <algorithm>

#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/fs/settings_store.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "game/chat_room_leave_box.h"
#include "game/game_input_task.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "session/lobby_room_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr size_t kSpeakerMax = 32;
constexpr size_t kTextMax = 519;
// Rewrap counts the rows of a page with this pitch and Draw steps by it, so both must use the same
// value.
constexpr int32_t kRoomRowPitch = 13;
constexpr int32_t kRoomSmallFont = 1;
constexpr uint32_t kRoomStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleSizable | vanta::kStyleCloseIcon;
constexpr WindowParamId kPartsLayout = 72;  // both windows read their parts here

// Puts the number in place of the first "%d" of the count text: " (%d)" with 5 members becomes "
// (5)". A text without "%d" is appended as it stands.
std::u16string MemberCaption(const char* tip, const char* count_key, int32_t members) {
    std::u16string caption = LookupTextF("%s", tip);
    std::u16string count = LookupTextF("%s", count_key);
    const size_t at = count.find(u"%d");
    if (at != std::u16string::npos) {
        const std::string digits = std::to_string(members);
        count.replace(at, 2, std::u16string(digits.begin(), digits.end()));
    }
    return caption + count;
}

// The fallback applies only when the lookup fails; a stored 0 is returned as 0.
int32_t RoomParam(WindowParamId layout, const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, layout, path) ? value : fallback;
}

// Empty while there is no player character; named speakers then get the colour of other speakers.
std::u16string OwnName() {
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    return own ? own->GetName() : std::u16string();
}

}  // namespace

uint32_t RoomLineColour(const std::u16string& speaker, const std::u16string& ownName) {
    // Notices are sorted out first, since an empty speaker would otherwise equal an empty own name
    // and take the own colour.
    if (speaker.empty()) return 0xFFFFFB60;
    return speaker == ownName ? 0xFF7FAFFF : 0xFF00FF7F;
}

// ---- the window ----

// The room's edit: Up and Down walk the room's history; Enter submits.
class CRoomEdit : public vanta::CEditLine {
public:
    explicit CRoomEdit(RoomWindow& room) : room_(room) {}
    // Up and Down are consumed even when the history has nothing to give, so the base edit does
    // not see them.
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override {
        if (key == platform::VK_UP || key == platform::VK_DOWN) {
            std::u16string line;
            if (room_.RecallHistory(key, &line)) {
                SetText(line.c_str());
                MoveCaretToEnd();
            }
            return 1;
        }
        // Enter ends browsing before the base handles it, so the next Up starts at the newest line
        // even if Submit refuses an empty text.
        if (key == platform::VK_RETURN) room_.StopBrowsing();
        return vanta::CEditLine::OnKeyDown(key, repeat, flags);
    }

private:
    RoomWindow& room_;
};

class CRoomDialog : public CCtrlDialog {
    RoomWindow& room_;

public:
    explicit CRoomDialog(RoomWindow& room) : room_(room), edit(room) {}

    int32_t OnCreate() override {
        const RoomStyle& s = room_.Style();
        // Control ids count up from the window's own id: title +0, edit +1, bar +2, leave +3,
        // start +4. OnCommand relies on the last two; for the mini-game room, 3670, they are 3673
        // and 3674.
        const int32_t id = s.firstControlId;
        CdxTexFont* small = vanta::GetTexFont(kRoomSmallFont);
        title.Create(vanta::kStyleVisible, u"", vanta::Rect{}, this, id);
        title.SetFont(small);
        title.textFormat = 0;
        edit.Create(vanta::kStyleVisible | vanta::kStyleTabStop, vanta::kInputAny, vanta::Rect{}, this, id + 1);
        edit.SetLimitText(s.editLimit);
        edit.SetFont(small);
        edit.textColour = 0xFF000000;
        edit.backMode = social::kLightEditBack;
        bar.Create(vanta::kStyleVisible, vanta::Rect{}, this, id + 2);
        bar.SetImages(97);
        leave.Create(vanta::kStyleVisible, vanta::Rect{}, this, id + 3);
        leave.SetImages(1070, 1073, 1071);
        leave.SetFocusAndDisabledImages(1072, 1070);
        vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr;
        if (tips) tips->AddTool(&leave, social::Text(s.leaveTipKey).c_str(), nullptr, 0);
        // Without a start button in the style the control is not created at all, which is why
        // Layout and ShowStartButton test IsCreated.
        if (s.startButton) {
            // Shown while the player holds the room and its game has not begun.
            start.Create(room_.StartButtonShown() ? vanta::kStyleVisible : 0, vanta::Rect{}, this, id + 4);
            start.SetImages(2208, 2211, 2209);
            start.SetFocusAndDisabledImages(2210, 2208);
            if (tips) tips->AddTool(&start, social::Text("GAME_MINIGAME_CHATROOM_START").c_str(), nullptr, 0);
        }
        // The column offsets have to be read before Layout, because it ends in Rewrap, which takes
        // the wrap width from them.
        namePx_ = RoomParam(kPartsLayout, u"MSGCOORDS/CODE[@KEY='name_px']", 4);
        colonPx_ = RoomParam(kPartsLayout, u"MSGCOORDS/CODE[@KEY='colon_px']", 90);
        msgPx_ = RoomParam(kPartsLayout, u"MSGCOORDS/CODE[@KEY='msg_px']", 98);
        firstRowPy_ = RoomParam(kPartsLayout, u"MSGCOORDS/CODE[@KEY='logmsg_py']", 4);
        Layout(Width(), Height());
        title.SetText(room_.Title().c_str());
        edit.SetFocus();
        return CCtrlDialog::OnCreate();
    }

    // Places the parts for a client area of w by h. Left and top come from the layout boxes, while
    // right and bottom edges are distances from the far side, so those follow a resize: with w 300
    // and a right_from_r of 26 the line frame ends at 274.
    void Layout(int32_t w, int32_t h) {
        const auto box = [](const char16_t* part) { return GetLayoutBox(kPartsLayout, part); };
        const auto right = [w](const char16_t* path, int32_t fallback) { return w - RoomParam(kPartsLayout, path, fallback); };
        const auto bottom = [h](const char16_t* path, int32_t fallback) { return h - RoomParam(kPartsLayout, path, fallback); };
        const LayoutBox name = box(u"ROOMNAMESTC");
        social::MoveCtrl(title, vanta::Rect{name.px, name.py, right(u"ROOMNAMESTC/CODE[@KEY='right_from_r']", 90),
                                            name.py + std::max(name.cy, 14)});
        const LayoutBox leaveBox = box(u"LEAVEBTN");
        const int32_t leaveX = right(u"LEAVEBTN/CODE[@KEY='left_from_r']", 80);
        social::MoveCtrl(leave, vanta::Rect{leaveX, leaveBox.py, leaveX + std::max(leaveBox.cx, 16),
                                            leaveBox.py + std::max(leaveBox.cy, 16)});
        if (start.IsCreated()) {
            const LayoutBox startBox = box(u"GAMESTART");
            const int32_t startX = right(u"GAMESTART/CODE[@KEY='left_from_r']", 160);
            social::MoveCtrl(start, vanta::Rect{startX, startBox.py, startX + std::max(startBox.cx, 16),
                                                startBox.py + std::max(startBox.cy, 16)});
        }
        const LayoutBox frameBox = box(u"MSGFRAME");
        // Kept relative to the client area; Draw adds the screen position to it.
        frame_ = vanta::Rect{frameBox.px, frameBox.py, right(u"MSGFRAME/CODE[@KEY='right_from_r']", 26),
                             bottom(u"MSGFRAME/CODE[@KEY='bottom_from_b']", 34)};
        const LayoutBox barBox = box(u"SCBAR");
        const int32_t barX = right(u"SCBAR/CODE[@KEY='left_from_r']", 22);
        social::MoveCtrl(bar, vanta::Rect{barX, barBox.py, barX + 16, bottom(u"SCBAR/CODE[@KEY='bottom_from_b']", 34)});
        const LayoutBox editBox = box(u"EDIT");
        const int32_t editTop = h - RoomParam(kPartsLayout, u"EDIT/CODE[@KEY='bottom_from_b']", 26);
        social::MoveCtrl(edit, vanta::Rect{editBox.px, editTop, right(u"EDIT/CODE[@KEY='right_from_r']", 8),
                                           editTop + std::max(editBox.cy, 16)});
        // Comes last, as the wrap needs the new frame.
        Rewrap();
    }

    // Wraps every line to the frame: the first piece keeps the speaker, the
    // further pieces of a named line get a blank name (indented, with the colon).
    void Rewrap() {
        rows_.clear();
        CdxTexFont* font = vanta::GetTexFont(kRoomSmallFont);
        for (const RoomLine& line : room_.Lines()) {
            // A notice starts at the name column and a named line at the message column, so
            // notices get more room. With a frame from 6 to 274 and msgPx_ 98, a named line has
            // 274 - 98 - 6 - 2 = 168 pixels. The floor of 8 keeps a narrow frame from giving a
            // zero or negative width.
            const int32_t width = std::max(8, frame_.right - (line.speaker.empty() ? namePx_ : msgPx_) - frame_.left - 2);
            std::u16string rest = line.text;
            bool first = true;
            // The body runs at least once, so a speaker with an empty text still gets a row.
            do {
                size_t take = rest.size();
                // Without a font nothing can be measured, and the whole line becomes one row.
                if (font) {
                    int32_t used = 0;
                    take = 0;
                    while (take < rest.size()) {
                        used += font->GetCharWidth(rest.c_str() + take);
                        // The first character is taken even when it is wider than the row;
                        // otherwise rest would not shrink and the outer loop would not end.
                        if (used > width && take > 0) break;
                        // Advances by whole characters, at least one unit each time, so a reported
                        // length of 0 cannot stall the loop.
                        take += static_cast<size_t>(std::max(CdxTexFont::GetCharLength(rest.c_str() + take), 1));
                    }
                    // A character length reaching past the end of the text is cut back here.
                    take = std::min(take, rest.size());
                }
                // The single blank marks a continuation as named, so Draw indents it to the
                // message column; an empty speaker would send it to the notice column.
                rows_.push_back({first ? line.speaker : (line.speaker.empty() ? u"" : u" "), rest.substr(0, take),
                                 line.colour});
                rest.erase(0, take);
                first = false;
            } while (!rest.empty());
        }
        // Whole rows that fit: a frame 134 high gives (134 - 4) / 13 = 10. Draw repeats this
        // formula, and the two must agree or the bar would scroll by a different page than is
        // shown.
        const int32_t page = std::max(1, (frame_.Height() - 4) / kRoomRowPitch);
        // Must be worked out before page and range change, since it asks whether the view was at
        // the end of the old rows. With position 40, page 10 and max 50 the view follows new
        // lines; at position 20 it is not moved to the end.
        const bool atEnd = bar.position + bar.page >= bar.max;
        bar.page = page;
        bar.SetRange(0, static_cast<int32_t>(rows_.size()));
        if (atEnd) bar.SetPos(static_cast<int32_t>(rows_.size()));
    }

    // Paints the controls first, then the line frame, then the rows over it. Only the rows on the
    // current page are drawn, starting at the bar's position, so the position counts wrapped rows
    // and not room lines.
    void Draw() override {
        CCtrlDialog::Draw();
        if (vanta::FrameImageSet* set = social::LineAreaFrameSet()) {
            vanta::DrawClientFrameImages(this, frame_, *set, frameColour);
        }
        CdxTexFont* font = vanta::GetTexFont(kRoomSmallFont);
        // The frame is already drawn at this point; only the text is left out without a font.
        if (!font) return;
        vanta::Rect screen{};
        screen = GetAbsRect();
        const int32_t left = screen.left + frame_.left;
        int32_t y = screen.top + frame_.top + firstRowPy_;
        const int32_t page = std::max(1, (frame_.Height() - 4) / kRoomRowPitch);
        const auto first = static_cast<size_t>(std::max(0, bar.position));
        for (size_t i = first; i < rows_.size() && i < first + static_cast<size_t>(page); ++i) {
            const RoomLine& row = rows_[i];
            if (!row.speaker.empty()) {
                // The name gets just the space up to the colon column, and the message is drawn
                // separately at its own offset.
                platform::Rect name{left + namePx_, y, left + colonPx_, y + kRoomRowPitch};
                font->DrawTextRect(&name, 1.0f, row.colour, row.speaker.c_str(), vanta::kTextHalfShadow);
                font->DrawText(static_cast<float>(left + colonPx_), static_cast<float>(y), 1.0f, row.colour, u":",
                               vanta::kTextHalfShadow);
                font->DrawText(static_cast<float>(left + msgPx_), static_cast<float>(y), 1.0f, row.colour,
                               row.text.c_str(), vanta::kTextHalfShadow);
            } else {
                font->DrawText(static_cast<float>(left + namePx_), static_cast<float>(y), 1.0f, row.colour,
                               row.text.c_str(), vanta::kTextHalfShadow);
            }
            y += kRoomRowPitch;
        }
    }

    void OnSize(int32_t type, int32_t width, int32_t height) override {
        CCtrlDialog::OnSize(type, width, height);
        // A size message that comes before the edit exists is skipped; OnCreate lays the parts out
        // itself.
        if (edit.IsCreated()) Layout(width, height);
    }

    void OnSizing(int32_t* width, int32_t* height) override {
        // The size limits come from the room's own layout, 72 or 73, unlike the parts, which both
        // windows read from kPartsLayout.
        const int32_t layout = room_.Style().layout;
        *width = std::clamp(*width, RoomParam(layout, u"BASE/CODE[@KEY='cx_min']", 200),
                            RoomParam(layout, u"BASE/CODE[@KEY='cx_max']", 800));
        *height = std::clamp(*height, RoomParam(layout, u"BASE/CODE[@KEY='cy_min']", 120),
                             RoomParam(layout, u"BASE/CODE[@KEY='cy_max']", 600));
    }

    // Empties the edit whether or not Submit accepted the line, and does not pass on to the base
    // OnOK, so Enter leaves the window open.
    void OnOK() override {
        const char16_t* text = edit.GetText();
        room_.Submit(text ? text : u"");
        edit.SetText(u"");
    }

    int32_t OnCommand(int32_t id) override {
        const RoomStyle& s = room_.Style();
        if (id == s.firstControlId + 3) {
            room_.AskLeave();
            return 1;
        }
        // In a room without a start button this would reach RoomWindow's empty Start and do
        // nothing.
        if (id == s.firstControlId + 4) {
            room_.Start();
            return 1;
        }
        return CCtrlDialog::OnCommand(id);
    }

    // Place and size are stored before the base class closes the window, while rect still
    // describes it. The room's lines stay until the next Open or Close clears them.
    void OnClose() override {
        room_.Place().Remember(rect.left, rect.top);
        room_.Place().RememberSize(Width(), Height());
        room_.DialogClosed();
        CCtrlDialog::OnClose();
    }

    vanta::CStatic title;
    CRoomEdit edit;
    vanta::CScrollBar bar;
    vanta::CButton leave;
    vanta::CButton start;

private:
    // Wrapped display rows, rebuilt from the room's lines by Rewrap; the scroll bar's range is
    // their count.
    std::vector<RoomLine> rows_;
    vanta::Rect frame_{};
    // Offsets from the line frame, the first three from its left edge and the last from its top;
    // OnCreate replaces these values.
    int32_t namePx_ = 4, colonPx_ = 90, msgPx_ = 98, firstRowPy_ = 4;
};

// ---- the room ----

RoomWindow::RoomWindow(const RoomStyle& style) : style_(style), place_(style.section) { ownName = OwnName; }
// Defined here, where CRoomDialog is a complete type, because destroying the unique_ptr needs
// that.
RoomWindow::~RoomWindow() = default;

// Marks the room open even with no desktop, so IsOpen can be true while WindowShown is false. A
// window already created keeps its lines and is at most activated; a new one starts with an empty
// list.
void RoomWindow::Open() {
    open_ = true;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    // The dialog object is kept after its window closes and is created again from here.
    if (!dialog_) dialog_ = std::make_unique<CRoomDialog>(*this);
    if (dialog_->IsCreated()) {
        if (dialog_->IsVisible()) dialog_->Activate();
        return;
    }
    lines_.clear();
    const LayoutBox base = GetLayoutBox(style_.layout, u"BASE");
    // The smallest default size is 200 by 120, even if the layout's base box is smaller.
    place_.ReadSize(std::max(base.cx, 200), std::max(base.cy, 120));
    const vanta::Rect at = place_.OpenRect(base.px, base.py, place_.width, place_.height);
    // A caption set earlier, such as one with a member count, wins over the plain title text.
    const std::u16string caption = caption_.empty() ? social::Text(style_.titleKey) : caption_;
    dialog_->Create(caption.c_str(), kRoomStyle, at, desktop, style_.firstControlId);
    if (dialog_->IsCreated()) {
        place_.Track(dialog_.get());
        // Has to follow a successful Create, as the title and caption setters reach the dialog
        // only once it is created.
        TakeRoomRecord();
    }
}

bool RoomWindow::WindowShown() const { return dialog_ && dialog_->IsCreated(); }

void RoomWindow::DialogClosed() { open_ = false; }

// Destroys the window but keeps the dialog object, the title, the caption and the history, so a
// later Open can still recall sent lines.
void RoomWindow::Close() {
    if (dialog_ && dialog_->IsCreated()) dialog_->Destroy();
    open_ = false;
    lines_.clear();
}

// Also forgets title and caption, so the next window does not start with the last room's name. The
// history survives this too.
void RoomWindow::Reset() {
    Close();
    title_.clear();
    caption_.clear();
}

void RoomWindow::SetTitle(const std::u16string& title) {
    title_ = title;
    if (dialog_ && dialog_->IsCreated()) dialog_->title.SetText(title_.c_str());
}

void RoomWindow::SetCaption(const std::u16string& caption) {
    caption_ = caption;
    if (dialog_ && dialog_->IsCreated()) dialog_->SetText(caption_.c_str());
}

void RoomWindow::AddLine(const std::u16string& speaker, const std::u16string& text) {
    if (speaker.empty() && text.empty()) return;
    std::u16string shown = text;
    // Searches on from the place of the removal, so both codes in "$R$R" go.
    for (size_t at = shown.find(u"$R"); at != std::u16string::npos; at = shown.find(u"$R", at)) shown.erase(at, 2);
    // The codes are removed before the cut and so do not use up the 519 units.
    RoomLine line{speaker.substr(0, kSpeakerMax), shown.substr(0, kTextMax), 0};
    // Compares the speaker after its cut to 32 units. The colour is fixed now; a later change of
    // the own name does not recolour old lines.
    line.colour = RoomLineColour(line.speaker, ownName ? ownName() : std::u16string());
    lines_.push_back(std::move(line));
    while (lines_.size() > kMaxLines) lines_.pop_front();
    // All lines are wrapped again, since dropping the oldest one shifts every row.
    if (dialog_ && dialog_->IsCreated()) dialog_->Rewrap();
}

// Takes a line to the room in order: refuse an empty one, check the room, record it, send it. The
// text is not put into the window's list here; that takes a call to AddLine.
bool RoomWindow::Submit(const std::u16string& text) {
    if (text.empty()) return false;
    // An unset inRoom counts as being outside a room.
    if (!inRoom || !inRoom()) {
        AddLine(u"", social::Text(style_.notInKey));
        return false;
    }
    // Room is made before the push, so the history holds at most 10 lines. Repeated lines are
    // stored again.
    if (history_.size() >= kHistoryLines) history_.pop_front();
    history_.push_back(text);
    browse_ = 0;
    if (send) send(text);
    return true;
}

// Moves browse_ one step and returns the line it then points to. With history A, B, C: Up gives C
// (browse_ 1), Up gives B (2), Down gives C again, and one more Down returns false and leaves the
// edit as it is.
bool RoomWindow::RecallHistory(uint32_t key, std::u16string* out) {
    if (history_.empty()) return false;
    if (key == platform::VK_UP) {
        if (browse_ >= history_.size()) return false;
        ++browse_;
    } else if (key == platform::VK_DOWN) {
        if (browse_ <= 1) return false;
        --browse_;
    } else {
        return false;
    }
    // browse_ lies between 1 and the history size here, so the index is in range. That holds
    // because only Submit changes the history, and it sets browse_ back to 0.
    if (out) *out = history_[history_.size() - browse_];
    return true;
}

// ---- the two rooms ----

CChatroomWnd::CChatroomWnd()
    : RoomWindow(RoomStyle{72, "ChatroomWin", "GAME_MAIN_TIP_16", 3660, 62, "GAME_CHATROOM_NOT_IN",
                           "GAME_CHATROOM_LEAVE", "GAME_CHATROOM_LEAVE_POSSIBLE", 3630, false}) {
    // Reads the room record on each call, so the answer follows joining and leaving; an id of 0 or
    // less means no room.
    inRoom = [] { return GetChatRoomInfo().roomId > 0; };
    send = [](const std::u16string& text) { return SendChatroomMessage(text.c_str()); };
}

CChatroomWnd& CChatroomWnd::GetInstance() {
    static CChatroomWnd wnd;
    return wnd;
}

void CChatroomWnd::SetMemberCount(int32_t members) {
    SetCaption(MemberCaption("GAME_MAIN_TIP_16", "GAME_CHATROOM_JOINNUM", members));
}

void CChatroomWnd::ConfirmLeave() { SendChatroomLeave(); }

// Passes the record through the same setters as live updates, so title and caption change in both
// the stored state and the window.
void CChatroomWnd::TakeRoomRecord() {
    const ChatRoomInfo& room = GetChatRoomInfo();
    SetTitle(room.title);
    SetMemberCount(room.members);
}

// Only asks; the message to the lobby is sent by ConfirmLeave. The style's leaveAnswer goes along
// as the id that tells this room's answer from the other's, 3630 here and 3675 for the mini-game
// room.
void CChatroomWnd::AskLeave() {
    const RoomStyle& s = Style();
    ShowChatRoomLeaveBox(social::Text("GAME_CONFIRM").c_str(), social::Text(s.leaveKey).c_str(), false,
                         kMsgBoxOkCancel, 0, kGameInputTaskId, kTagPeld, nullptr, s.leaveAnswer);
}

CMiniGameChatroomWnd::CMiniGameChatroomWnd()
    : RoomWindow(RoomStyle{73, "MiniGameChatroomWin", "GAME_MAIN_TIP_17", 3670, 32, "GAME_MINIGAME_CHATROOM_NOT_IN",
                           "GAME_MINIGAME_CHATROOM_LEAVE", "GAME_MINIGAME_CHATROOM_LEAVE_POSSIBLE", 3675, true}) {
    inRoom = [] { return GetMinigameRoomInfo().roomId > 0; };
    send = [](const std::u16string& text) { return SendMiniGameChatroomMessage(text.c_str()); };
}

CMiniGameChatroomWnd& CMiniGameChatroomWnd::GetInstance() {
    static CMiniGameChatroomWnd wnd;
    return wnd;
}

void CMiniGameChatroomWnd::SetMemberCount(int32_t members) {
    SetCaption(MemberCaption("GAME_MAIN_TIP_17", "GAME_MINIGAME_CHATROOM_JOINNUM", members));
}

void CMiniGameChatroomWnd::ConfirmLeave() { SendMiniGameChatroomLeave(); }

void CMiniGameChatroomWnd::TakeRoomRecord() {
    const ChatRoomInfo& room = GetMinigameRoomInfo();
    SetTitle(room.title);
    SetMemberCount(room.members);
}

void CMiniGameChatroomWnd::AskLeave() {
    const RoomStyle& s = Style();
    ShowMiniGameChatRoomLeaveBox(social::Text("GAME_CONFIRM").c_str(), social::Text(s.leaveKey).c_str(), false,
                                 kMsgBoxOkCancel, 0, kGameInputTaskId, kTagPeld, nullptr, s.leaveAnswer);
}
void CMiniGameChatroomWnd::Start() { SendMiniGameStart(); }

void CMiniGameChatroomWnd::ShowStartButton(bool show) {
    // Stored even with no window, because OnCreate asks StartButtonShown when the button is made.
    startShown_ = show;
    if (CRoomDialog* dialog = Dialog(); dialog && dialog->start.IsCreated()) dialog->start.ShowWindow(show ? 1 : 0);
}

CRecruitWnd& CRecruitWnd::GetInstance() {
    static CRecruitWnd wnd;
    return wnd;
}

// The order of the tests matters: the dialog pointer is null until the first Open on a desktop.
vanta::CEditLine* ActiveChatroomEdit() {
    CRoomDialog* dialog = CChatroomWnd::GetInstance().Dialog();
    if (!dialog || !dialog->IsCreated() || vanta::CCtrlBase::GetActiveWindow() != dialog) return nullptr;
    return &dialog->edit;
}

// Enters both windows for closing and opening by name. The lambdas fetch the instance when called,
// so registering constructs neither window.
void RegisterRoomWindows() {
    GameWindowEntry chat;
    chat.name = "ChatroomWin";
    chat.close = [] { CChatroomWnd::GetInstance().Close(); };
    chat.isOpen = [] { return CChatroomWnd::GetInstance().IsOpen(); };
    chat.blocksActions = [] { return false; };
    // Gives 211, and 212 for the mini-game room, between the whisper windows at 210 and the job
    // log at 280.
    chat.closeOrder = social::kCloseOrderWhisper + 1;
    RegisterGameWindow(std::move(chat));
    GameWindowEntry mini;
    mini.name = "MiniGameChatroomWin";
    mini.close = [] { CMiniGameChatroomWnd::GetInstance().Close(); };
    mini.isOpen = [] { return CMiniGameChatroomWnd::GetInstance().IsOpen(); };
    mini.blocksActions = [] { return false; };
    mini.closeOrder = social::kCloseOrderWhisper + 2;
    RegisterGameWindow(std::move(mini));
    RegisterWindowAction("OpenChatroomWin", [] { CChatroomWnd::GetInstance().Open(); });
    // Opens through Open and not OpenFor, so roomId keeps its last value.
    RegisterWindowAction("OpenMiniGameChatroomWin", [] { CMiniGameChatroomWnd::GetInstance().Open(); });
}
