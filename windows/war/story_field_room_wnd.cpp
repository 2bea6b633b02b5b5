/*
 * Runs the window of the story-field room the player is in: the story's details on top, a table of
 * members below, and buttons to start, get ready, edit or leave. What it shows comes from the room
 * manager: Refresh reads the story and the player's role, then calls FillMembers for the rows,
 * which ends in ApplyLayout for sizes and positions. Clicks don't change the room locally; they
 * send requests, and a later refresh shows the outcome. Kicking and leaving first ask in a message
 * box whose answer comes back through OnMessage. The free functions at the end open, close,
 * refresh and register the window and link it to the unit setting window.
 */
#include "windows/war/story_field_room_wnd.h"

#include <algorithm>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "session/lobby_social_send.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_room_edit_wnd.h"
#include "windows/war/unit_setting_wnd.h"
#include "windows/war/war_window_entries.h"

using vanta::Rect;

namespace story_room {
namespace {

constexpr const char16_t* kRoomLayout = u"UI_STORYFIELD_ROOM_WND";
constexpr uint32_t kRoomStyle = 0x12C10000;  // visible, caption, close icon, the compact icon
constexpr int32_t kRoomPlainId = 16;
// Tooltip keys of the member table are this value plus 100 per row plus the column, so row 3,
// column 2 has key 10302. GetToolTip takes the key apart the same way.
constexpr int32_t kRoomMemberTipFirst = 10000;
constexpr int32_t kRoomHeaderSprite = 1419;
constexpr int32_t kRoomHeaderMarks[4] = {735, 737, 741, 768};
constexpr int32_t kRoomStateNotReady = 1416;
constexpr int32_t kRoomStatePlaying = 1418;
constexpr int32_t kRoomTagSprites[3] = {3830, 3825, 3826};
constexpr int32_t kRoomBulletSprite = 3831;
constexpr int32_t kRoomLineSprite = 1078;
constexpr int32_t kRoomLine0Sprite = 1079;
// First of a run of sprite pairs, one pair per difficulty: the normal picture, then the selected
// one.
constexpr int32_t kRoomTabNormal = 3527;
constexpr float kRoomLineOpacity = 0.9f;  // the two separator lines
constexpr int32_t kRoomTabWidth = 50;
constexpr int32_t kRoomTabHeight = 17;
constexpr int32_t kRoomWheelStep = 120;
constexpr int32_t kRoomCloseOrder = 338;
constexpr int32_t kRoomEditCloseOrder = 339;

Rect RoomBox(const char16_t* part, int32_t dx = 0, int32_t dy = 0) { return pp_ui::PartRect(kRoomLayout, part, dx, dy); }

int32_t RoomCode(const char16_t* part, const char16_t* key, int32_t fallback) {
    return pp_ui::PartCode(kRoomLayout, part, key, fallback);
}

// Builds the names of numbered layout parts: prefix "STATIC" with 2 gives "STATIC2". The digits
// are plain ASCII, so they can be widened one by one.
std::u16string RoomIndexed(const char16_t* prefix, int32_t n) {
    std::u16string part(prefix);
    const std::string digits = std::to_string(n);
    part.append(digits.begin(), digits.end());
    return part;
}

CStoryFieldRoomMng& Rooms() { return CStoryFieldRoomMng::Instance(); }

// Bit 0 of a member's flags is the ready mark. A player without a member entry counts as not
// ready.
bool OwnReady() {
    const StoryFieldRoomMember* own = Rooms().OwnMember();
    return own != nullptr && (own->flags & 1u) != 0;
}

// Only the corner of the target box is used. The control keeps its size, which is why the width
// and height can be 0.
void MoveControl(vanta::CCtrlBase& c, const Rect& to) { c.SetWindowPos(0, to.left, to.top, 0, 0, vanta::kMoveOnly); }

Rect Shifted(const Rect& r, int32_t dy) { return Rect{r.left, r.top + dy, r.right, r.bottom + dy}; }

// Difficulty 2 takes sprite 3531 for the normal state and 3532 for both selected and disabled. The
// tab is disabled for good in OnCreate, so the disabled picture has to be set as well.
void SetDifficultyTab(vanta::CTabCtrl& tab, int32_t difficulty) {
    vanta::CTabCtrl::Tab t;
    vanta::LookupUiSpriteImage(kRoomTabNormal + 2 * difficulty, &t.normal);
    vanta::LookupUiSpriteImage(kRoomTabNormal + 1 + 2 * difficulty, &t.selected);
    vanta::LookupUiSpriteImage(kRoomTabNormal + 1 + 2 * difficulty, &t.disabled);
    tab.SetTabImages(0, t);
}

}  // namespace
}  // namespace story_room

using namespace story_room;

CStoryFieldRoomWnd& CStoryFieldRoomWnd::Instance() {
    static CStoryFieldRoomWnd window;
    return window;
}

// Creates the controls and stores the layout boxes that ApplyLayout later works from. Refresh
// comes last because it needs the controls, the stored boxes and the reset view state.
int32_t CStoryFieldRoomWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    // An empty picture without size, made only to be handed to the message boxes as their target;
    // its parent is this window, whose OnMessage handles the answers.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    pp_ui::MakeButton(okButton, this, RoomBox(u"BTN_OK"), kIdOk, {3436, 3439, 3437, 3438, 3440});
    pp_ui::MakeButton(cancelButton, this, RoomBox(u"BTN_CANCEL"), kIdCancel, {3391, 3393, 3392, 3394, 3395});
    pp_ui::MakeButton(editButton, this, RoomBox(u"BTN_EDIT"), kStoryRoomEdit, {3446, 3449, 3447, 3448, 3450});
    difficultyTab.Create(vanta::kStyleVisible, RoomBox(u"TAB_DIF"), this, kRoomPlainId);
    difficultyTab.tabWidth = kRoomTabWidth;
    difficultyTab.tabHeight = kRoomTabHeight;
    difficultyTab.leftOffset = 0;
    difficultyTab.gap = 0;
    difficultyTab.SetTabCount(1);
    difficultyTab.pageImage = vanta::ImageRecord{};  // the tab alone, no page below it
    difficultyTab.EnableWindow(0);  // it only shows the difficulty
    static constexpr const char* kTagKeys[3] = {"GAME_STORYFIELDWND_TAG_STR0", "GAME_STORYFIELDWND_TAG_STR1",
                                                "GAME_STORYFIELDWND_TAG_STR3"};
    for (int32_t k = 0; k < 3; ++k) {
        pp_ui::MakeStatic(tags[static_cast<size_t>(k)], this, RoomBox(RoomIndexed(u"TAG_STR", k).c_str(), -4, -4), 0,
                          pp_ui::kDarkBrown, pp_ui::Text(kTagKeys[k]), kRoomPlainId);
        pp_ui::MakeStatic(infos[static_cast<size_t>(k)], this, RoomBox(RoomIndexed(u"STATIC", k).c_str(), -4, -4), 0,
                          pp_ui::kBrown, u"", kRoomPlainId);
    }
    details.Create(this, kRoomLayout, kStoryRoomFaceTip);
    memberTitleBox_ = RoomBox(u"TAG_MEMBER");
    pp_ui::MakeStatic(memberTitle, this, memberTitleBox_, 0, pp_ui::kDarkBrown,
                      pp_ui::Text("GAME_STORYFIELD_ROOM_MEMBER"), kRoomPlainId);
    memberTitle.SetFont(vanta::GetTexFont(2));
    foldBox_ = RoomBox(u"BTN_EXP");
    pp_ui::MakeButton(foldButton, this, foldBox_, kStoryRoomFold, {1109, 1112, 1110, 1111, 1109});
    MakeMemberRows();
    // These boxes stay as the layout gives them. ApplyLayout always starts from them and not from
    // a control's current place, so repeated folding and compacting cannot make the controls
    // drift.
    base_ = RoomBox(u"BASE");
    addy_ = RoomCode(u"BASE", u"addy", 0);
    membery_ = RoomCode(u"BASE", u"membery", 0);
    compactFrameHeight_ = RoomCode(u"FRAME0", u"cy2", 22);
    for (int32_t k = 0; k < 4; ++k) memberFrames_[static_cast<size_t>(k)] = RoomBox(RoomIndexed(u"FRAME_MEMBER_", k).c_str());
    // The window is one static object that is opened again and again, so the view state and
    // leftover wheel movement of the last opening have to be reset here.
    compact_ = false;
    membersShown_ = true;
    wheel_ = 0;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    Refresh();
    return result;
}

// Only the first row is in the layout; row r is the same set of boxes moved down by r times the
// row step. With a step of 18, row 3 lies 54 lower.
void CStoryFieldRoomWnd::MakeMemberRows() {
    rowStep_ = RoomCode(u"MEMBER_UNIT", u"addy", 18);
    for (int32_t c = 0; c < 4; ++c) {
        const std::u16string header = RoomIndexed(u"SORTBTN_", c);
        headerBoxes_[static_cast<size_t>(c)] = RoomBox(header.c_str());
        CSortButton& h = headers[static_cast<size_t>(c)];
        h.Create(vanta::kStyleVisible, headerBoxes_[static_cast<size_t>(c)], this, kRoomPlainId);
        h.SetParts(kRoomHeaderSprite, kRoomHeaderMarks[c]);
        // The headers serve as column titles only: disabled, they take no clicks for sorting.
        h.EnableWindow(0);
        columns_[static_cast<size_t>(c)] = RoomBox(RoomIndexed(u"STC_MEMBER_", c).c_str());
    }
    stateBox_ = RoomBox(u"PIC_STATE");
    for (int32_t r = 0; r < CStoryFieldRoomMng::kSlots; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            vanta::CStatic& cell = memberCells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const Rect box = Shifted(columns_[static_cast<size_t>(c)], r * rowStep_);
            pp_ui::MakeStatic(cell, this, box, vanta::kTextCentred, pp_ui::kBrown, u"", kRoomPlainId);
            cell.SetMargins(2, 0);
            cell.mode = 3;
            pp_ui::AddTip(this, box, kRoomMemberTipFirst + c + r * 100);
        }
        states[static_cast<size_t>(r)].Create(vanta::kStyleVisible, Shifted(stateBox_, r * rowStep_), this, kRoomPlainId);
    }
}

// Can be called at any time, since it does nothing while the window does not exist. The whole
// content is rebuilt from the manager, so nothing has to be tracked between calls.
void CStoryFieldRoomWnd::Refresh() {
    if (!IsCreated()) return;
    const CStoryFieldRoomMng& rooms = Rooms();
    // Cleared first, so a story id without an entry leaves blank lines and not the text of the
    // previous story.
    for (vanta::CStatic& info : infos) info.SetText(u"");
    const StoryCaptureRecord* entry = FindStoryEntry(rooms.currentStoryId);
    if (entry != nullptr) {
        infos[0].SetText(StoryEntryName(*entry).c_str());
        infos[1].SetText(StoryEntryPlace(*entry).c_str());
        infos[2].SetText(FillTextArguments(LookupTextF("GAME_STORYFIELDWND_STC_TIME"),
                                           {TextArgument::Number(StoryEntryTime(*entry))})
                             .c_str());
        SetDifficultyTab(difficultyTab, StoryEntryDifficulty(*entry));
    }
    difficultyTab.ShowWindow(entry != nullptr ? 1 : 0);
    details.Show(entry);
    const bool leader = rooms.IsLeader();
    // A nonzero `finished` is handled as a game in progress throughout this window: it locks
    // editing, picks the playing picture for the members, refuses kicks and turns OK into a
    // restart request.
    const bool playing = rooms.finished != 0;
    editButton.ShowWindow(leader ? 1 : 0);
    editButton.EnableWindow(leader && !playing ? 1 : 0);
    // The leader is never ready: a set bit is cleared on the server.
    if (leader && OwnReady()) SendGroupState(0, 0);
    // The button pictures follow the same cases as OnOK: one set for the leader or a running game,
    // one for a member who is ready and one for a member who is not. A change to one place needs
    // the other.
    if (leader || playing) {
        pp_ui::SetButtonImages(okButton, {3436, 3439, 3437, 3438, 3440});
    } else if (OwnReady()) {
        pp_ui::SetButtonImages(okButton, {3431, 3434, 3432, 3433, 3431});
    } else {
        pp_ui::SetButtonImages(okButton, {3426, 3429, 3427, 3428, 3426});
    }
    for (CSortButton& h : headers) h.EnableWindow(0);
    FillMembers();
}

// Packs the occupied slots into rows without gaps, so a row number is not a slot number. With
// members in slots 0 and 3, rows 0 and 1 are filled and rowSlots_ starts 0, 3, then -1. Anything
// that acts on a clicked row must go through rowSlots_.
void CStoryFieldRoomWnd::FillMembers() {
    if (!IsCreated()) return;
    const CStoryFieldRoomMng& rooms = Rooms();
    rowSlots_.fill(-1);
    int32_t row = 0;
    if (membersShown_) {
        for (int32_t slot = 0; slot < CStoryFieldRoomMng::kSlots; ++slot) {
            const StoryFieldRoomMember& m = rooms.members[static_cast<size_t>(slot)];
            // A character id below 1 marks an empty slot.
            if (m.charaId < 1) continue;
            auto& cells = memberCells[static_cast<size_t>(row)];
            cells[0].SetText(m.name.c_str());
            const char16_t* job = GetJobName(m.jobId);
            cells[1].SetText(job != nullptr ? job : u"");
            // Without a job level the second half is a dash: level 45 shows as "45/-".
            const std::u16string levels = m.jobLevel > 0 ? pp_ui::Fraction(m.level, m.jobLevel)
                                                         : pp_ui::Number(m.level) + u"/-";
            cells[2].SetText(levels.c_str());
            vanta::CPicBox& state = states[static_cast<size_t>(row)];
            // The ready bit is added to the sprite number: 1416 for not ready, 1417 for ready. A
            // running game shows 1418 for everyone, whatever their bit says.
            state.SetImage(rooms.finished != 0 ? kRoomStatePlaying
                                               : kRoomStateNotReady + static_cast<int32_t>(m.flags & 1u));
            state.ShowWindow(1);
            rowSlots_[static_cast<size_t>(row)] = slot;
            ++row;
        }
    }
    // Blanks the rows left over. When the list is folded, row is still 0 here, so this clears the
    // whole table and hides every state picture.
    for (int32_t r = row; r < CStoryFieldRoomMng::kSlots; ++r) {
        auto& cells = memberCells[static_cast<size_t>(r)];
        for (int32_t c = 0; c < 3; ++c) cells[static_cast<size_t>(c)].SetText(u"");
        states[static_cast<size_t>(r)].ShowWindow(0);
    }
    ApplyLayout();
}

// Places everything for the four combinations of compact or full and folded or unfolded. For
// example, with a base 400 high, membery_ 150 and addy_ 100, the window is 400 high when full, 300
// compact, 250 folded and 150 when both apply.
void CStoryFieldRoomWnd::ApplyLayout() {
    if (!IsCreated()) return;
    const int32_t shift = compact_ ? addy_ : 0;
    const int32_t height = base_.bottom - (membersShown_ ? 0 : membery_) - shift - base_.top;
    SetWindowPos(0, 0, 0, base_.right - base_.left, height, vanta::kSizeOnly);
    const int32_t shown = compact_ ? 0 : 1;
    // The compact view keeps only the story name, infos[0], of the three info lines; the tags, the
    // other two lines and the details go.
    for (vanta::CStatic& tag : tags) tag.ShowWindow(shown);
    infos[1].ShowWindow(shown);
    infos[2].ShowWindow(shown);
    details.SetShown(!compact_);
    MoveControl(memberTitle, Shifted(memberTitleBox_, -shift));
    MoveControl(foldButton, Shifted(foldBox_, -shift));
    if (membersShown_) {
        pp_ui::SetButtonImages(foldButton, {1109, 1112, 1110, 1111, 1109});
    } else {
        pp_ui::SetButtonImages(foldButton, {1104, 1107, 1105, 1106, 1104});
    }
    for (int32_t c = 0; c < 4; ++c) {
        CSortButton& h = headers[static_cast<size_t>(c)];
        MoveControl(h, Shifted(headerBoxes_[static_cast<size_t>(c)], -shift));
        h.ShowWindow(membersShown_ ? 1 : 0);
    }
    for (int32_t r = 0; r < CStoryFieldRoomMng::kSlots; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            vanta::CStatic& cell = memberCells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            MoveControl(cell, Shifted(columns_[static_cast<size_t>(c)], r * rowStep_ - shift));
            cell.ShowWindow(membersShown_ ? 1 : 0);
        }
        // The pictures are only moved here. Whether one shows depends on its row being filled,
        // which FillMembers decides, so folding has to go through FillMembers and not straight to
        // this method.
        MoveControl(states[static_cast<size_t>(r)], Shifted(stateBox_, r * rowStep_ - shift));
    }
    // The bottom buttons are not shifted like the rest: the layout has separate boxes for them in
    // the compact view.
    MoveControl(okButton, RoomBox(compact_ ? u"BTN_OK2" : u"BTN_OK"));
    MoveControl(cancelButton, RoomBox(compact_ ? u"BTN_CANCEL2" : u"BTN_CANCEL"));
    MoveControl(editButton, RoomBox(compact_ ? u"BTN_EDIT2" : u"BTN_EDIT"));
}

void CStoryFieldRoomWnd::SetCompact(bool on) {
    compact_ = on;
    ApplyLayout();
}

int32_t CStoryFieldRoomWnd::OnCommand(int32_t id) {
    if (id == kStoryRoomEdit) {
        // The room is locked before the form opens, so it cannot be used behind it. The open call
        // returns nothing, hence the check afterwards.
        EnableWindow(0);
        OpenStoryFieldRoomEditWnd(1);
        if (IsStoryFieldRoomEditWndOpen()) {
            CStoryFieldRoomEditWnd::Instance().FillFromCurrentRoom();
        } else {
            EnableWindow(1);  // the form could not open: the room stays usable
        }
        return 1;
    }
    if (id == kStoryRoomFold) {
        membersShown_ = !membersShown_;
        // Goes through FillMembers, not just ApplyLayout, because folding also has to empty the
        // rows and hide the state pictures.
        FillMembers();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// One button with three meanings, tested in this order: in a running game anyone, leader included,
// asks to restart; otherwise a member flips their ready mark; otherwise the leader starts.
void CStoryFieldRoomWnd::OnOK() {
    const CStoryFieldRoomMng& rooms = Rooms();
    // Without a known story there is nothing to start, so the button does nothing.
    if (FindStoryEntry(rooms.currentStoryId) == nullptr) return;
    if (rooms.finished != 0) {
        SendGroupRestart();
    } else if (!rooms.IsLeader()) {
        // Sends the opposite of the present mark: 0 when ready, 1 when not. The local flag is left
        // alone.
        SendGroupState(0, OwnReady() ? 0 : 1);
    } else {
        SendGroupStart();
    }
}

// Only asks. The leave request goes out in OnMessage when the box answers with
// kStoryRoomLeaveAnswer, and the window stays open until then.
void CStoryFieldRoomWnd::OnCancel() {
    const std::u16string title = LookupTextF("GAME_STORYFIELD_ROOM_CLOSEBOX_TITLE");
    const std::u16string text = LookupTextF("GAME_STORYFIELD_ROOM_CLOSEBOX");
    ShowMsgBox(title.c_str(), text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kStoryRoomLeaveAnswer);
}

int32_t CStoryFieldRoomWnd::OnButtonIcon(int32_t type) {
    // The close icon takes the same path as the cancel button, so it cannot skip the question.
    if (type == kStoryRoomCloseIcon) {
        OnCancel();
        return 1;
    }
    if (type == kStoryRoomCompactIcon) {
        SetCompact(!compact_);
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

// Gives the menu commands for a slot, with 0 ending the list. The player's own slot, an empty slot
// and a slot out of range, such as the -1 of an unused row, give an empty list. At most two
// entries are used, so a closing 0 is always there.
std::array<int32_t, 3> CStoryFieldRoomWnd::PopupCommands(int32_t slot) const {
    const CStoryFieldRoomMng& rooms = Rooms();
    if (slot < 0 || slot >= CStoryFieldRoomMng::kSlots || slot == rooms.mySlot) return {0, 0, 0};
    if (rooms.members[static_cast<size_t>(slot)].charaId < 1) return {0, 0, 0};
    if (rooms.IsLeader()) return {kStoryRoomKickItem, kStoryRoomFriendItem, 0};
    return {kStoryRoomFriendItem, 0, 0};
}

void CStoryFieldRoomWnd::ShowMemberMenu(int32_t slot, int32_t x, int32_t y) {
    const std::array<int32_t, 3> commands = PopupCommands(slot);
    if (commands[0] == 0) return;
    size_t n = 0;
    for (const int32_t command : commands) {
        if (command == 0) break;
        // The menu items hold bare pointers into these strings. They are members of the window,
        // not locals, so the pointers stay valid after this method returns.
        popupTexts_[n] = command == kStoryRoomKickItem ? LookupTextF("GAME_PARTNERPROTECT_LIST_MENU_OTHER_%d", 0)
                                                       : LookupTextF("GAME_FRIEND_INVITE_FRIEND");
        popupItems_[n] = PopupMenuItem{popupTexts_[n].c_str(), 0, command};
        ++n;
    }
    // An empty item closes the list that ShowPopupMenu receives.
    popupItems_[n] = PopupMenuItem{};
    // The slot travels in the control id: slot 3 gives kStoryRoomMemberPopup + 3, and OnMessage
    // subtracts the base to get it back.
    ShowPopupMenu(x, y, popupItems_.data(), this, kStoryRoomMemberPopup + slot, 1);
}

int32_t CStoryFieldRoomWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The point is local to the window; the menu opens at the mouse on the screen.
    if (message == platform::WM_RBUTTONDOWN && membersShown_) {
        const Rect abs = GetAbsRect();
        for (int32_t r = 0; r < CStoryFieldRoomMng::kSlots; ++r) {
            // Only the name cell opens the menu. Its box is relative to the window, like the
            // point, and ApplyLayout has already moved it for the compact view.
            const Rect& c = memberCells[static_cast<size_t>(r)][0].rect;
            if (!c.Contains(vanta::Point{x, y})) continue;
            ShowMemberMenu(rowSlots_[static_cast<size_t>(r)], x + abs.left, y + abs.top);
            return 1;
        }
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

// Sorts commands by lParam: a value in the member popup range is a menu choice for that slot,
// kMsgBoxCtrlId is the answer of a message box, and the rest goes to the base class.
int32_t CStoryFieldRoomWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != platform::WM_COMMAND) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    const auto command = static_cast<int32_t>(wParam);
    const CStoryFieldRoomMng& rooms = Rooms();
    if (lParam >= kStoryRoomMemberPopup && lParam < kStoryRoomMemberPopup + CStoryFieldRoomMng::kSlots) {
        const int32_t slot = static_cast<int32_t>(lParam) - kStoryRoomMemberPopup;
        const StoryFieldRoomMember& m = rooms.members[static_cast<size_t>(slot)];
        // The room can change while the menu is open, so the slot is checked again here, and the
        // leader role again before a kick.
        if (m.charaId < 1) return 1;
        if (command == kStoryRoomKickItem && rooms.IsLeader()) {
            ClosePopupMenus();
            if (rooms.finished != 0) {
                AddLogMessage(0, LookupTextF("GAME_PARTNERPROTECT_LIST_KICK_DISABLE").c_str());
                return 1;
            }
            // Remembers both slot and character. If someone else has taken the slot by the time
            // the box is answered, the ids differ and no kick is sent.
            kickSlot_ = static_cast<uint8_t>(slot);
            kickCharaId_ = m.charaId;
            const std::u16string title = LookupTextF("GAME_CONFIRM");
            const std::u16string text =
                FillTextArguments(LookupTextF("GAME_PARTNERPROTECT_LIST_KICK"), {TextArgument::Text(m.name.c_str())});
            ShowMsgBox(title.c_str(), text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kStoryRoomKickAnswer);
        } else if (command == kStoryRoomFriendItem) {
            SendFriendRequest(m.charaId);
        }
        return 1;
    }
    if (lParam != kMsgBoxCtrlId) return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    if (command == kStoryRoomKickAnswer) {
        // The member must still sit where the box named them.
        const StoryFieldRoomMember& m = rooms.members[kickSlot_ % CStoryFieldRoomMng::kSlots];
        // An empty slot may hold id 0, the same value kickCharaId_ is reset to, so the test for
        // more than 0 keeps a stale answer from matching it.
        if (m.charaId == kickCharaId_ && kickCharaId_ > 0) SendGroupKick(kickSlot_, static_cast<int32_t>(kickCharaId_));
        kickCharaId_ = 0;
    } else if (command == kStoryRoomLeaveAnswer) {
        SendGroupLeave();
    }
    return 1;
}

// Only adds up the movement and notes where it happened; Update turns it into scrolling.
int32_t CStoryFieldRoomWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    wheel_ += delta;
    wheelAt_ = vanta::Point{x, y};
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CStoryFieldRoomWnd::Update() {
    if (IsCreated() && IsVisible() && GetActiveWindow() == this) {
        // Division drops the part below a full step, and the next line keeps it for later: a sum
        // of 300 gives 2 steps and leaves 60, and -130 gives -1 and leaves -10.
        const int32_t steps = wheel_ / kRoomWheelStep;
        wheel_ -= steps * kRoomWheelStep;
        for (int32_t s = 0; s < std::abs(steps); ++s) details.Wheel(steps, wheelAt_.x, wheelAt_.y);
        details.Follow();
    }
    return CCtrlDialog::Update();
}

int32_t CStoryFieldRoomWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (details.IsFaceTip(key)) return pp_ui::AnswerTip(request, details.FaceTip(key)) ? 1 : 0;
    // The range of 800 covers eight rows of 100 keys.
    if (key >= kRoomMemberTipFirst && key < kRoomMemberTipFirst + 800) {
        const int32_t row = (key - kRoomMemberTipFirst) / 100, column = (key - kRoomMemberTipFirst) % 100;
        // The fourth column holds the state picture and no text, so it has no tip, and neither
        // does a folded list.
        if (row >= CStoryFieldRoomMng::kSlots || column > 2 || !membersShown_) return 0;
        const vanta::CStatic& cell = memberCells[static_cast<size_t>(row)][static_cast<size_t>(column)];
        return pp_ui::AnswerTip(request, cell.GetText() ? std::u16string(cell.GetText()) : std::u16string()) ? 1 : 0;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CStoryFieldRoomWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const int32_t shift = compact_ ? addy_ : 0;
    // This box is an offset within a tag: its top is added to each tag's top, so 4 and 60 draw the
    // bullet at 64, while its left edge is used as it is.
    const Rect bullet = RoomBox(u"TAG_IMG");
    if (details.Entry() != nullptr) {
        if (!compact_) {
            for (int32_t k = 0; k < 4; ++k) pp_ui::DrawFrame(*this, RoomBox(RoomIndexed(u"FRAME", k).c_str()), 1);
            pp_ui::DrawFrame(*this, details.text.rect, 2);
            details.Draw(*this);
            pp_ui::DrawSprite(*this, kRoomLine0Sprite, RoomBox(u"LINE0"), kRoomLineOpacity);
            pp_ui::DrawSprite(*this, kRoomLineSprite, RoomBox(u"LINE1"), kRoomLineOpacity);
            for (int32_t k = 0; k < 3; ++k) {
                const Rect tag = RoomBox(RoomIndexed(u"TAG_IMG", k).c_str());
                pp_ui::DrawSprite(*this, kRoomTagSprites[k], tag);
                pp_ui::DrawSprite(*this, kRoomBulletSprite, Shifted(bullet, tag.top));
            }
        } else {
            const Rect frame = RoomBox(u"FRAME0");
            // Keeps three edges of the full frame and replaces its height with the layout's "cy2"
            // value, or 22 by default.
            pp_ui::DrawFrame(*this, Rect{frame.left, frame.top, frame.right, frame.top + compactFrameHeight_}, 1);
            pp_ui::DrawSprite(*this, kRoomLineSprite, Shifted(RoomBox(u"LINE1"), -addy_), kRoomLineOpacity);
            const Rect tag = RoomBox(u"TAG_IMG0");
            pp_ui::DrawSprite(*this, kRoomTagSprites[0], tag);
            pp_ui::DrawSprite(*this, kRoomBulletSprite, Shifted(bullet, tag.top));
        }
    }
    if (membersShown_) {
        // Uses the same shift as ApplyLayout; the two must agree, or the frames would part from
        // the rows they surround.
        for (const Rect& frame : memberFrames_) pp_ui::DrawFrame(*this, Shifted(frame, -shift), 1);
    }
}

// Popup menus and tooltip entries refer to this window, so they are removed before the base class
// closes it.
void CStoryFieldRoomWnd::OnClose() {
    details.pictures.Clear();
    ClosePopupMenus();
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

void OpenStoryFieldRoomWnd() {
    pp_ui::CreateCentred(CStoryFieldRoomWnd::Instance(), kRoomLayout, "GAME_STORYFIELD_ROOM_WND_TITLE", kRoomStyle,
                         kStoryRoomId);
}

// Destroys the window without telling the server; leaving the room is a separate request sent from
// OnMessage.
void CloseStoryFieldRoomWnd() {
    if (IsStoryFieldRoomWndOpen()) CStoryFieldRoomWnd::Instance().Destroy();
}

bool IsStoryFieldRoomWndOpen() { return CStoryFieldRoomWnd::Instance().IsCreated() != 0; }

void RefreshStoryFieldRoomWnd() {
    if (IsStoryFieldRoomWndOpen()) CStoryFieldRoomWnd::Instance().Refresh();
}

namespace story_room {
namespace {

// The room window may have been closed while it was locked, so it is checked before being enabled.
void GiveRoomWndBack() {
    if (IsStoryFieldRoomWndOpen()) CStoryFieldRoomWnd::Instance().EnableWindow(1);
}

void ApplyRoomUnits(const UnitFormation& formation) {
    StoryFieldEntryState::Get().formation = formation;
    GiveRoomWndBack();
    RefreshStoryFieldRoomWnd();
}

// Two ways back from the unit setting: the first callback stores the formation, unlocks the room
// and refreshes it; the second only unlocks it and leaves the stored formation as it was.
constexpr UnitSettingOwner kRoomUnitOwner{2, ApplyRoomUnits, GiveRoomWndBack};

}  // namespace
}  // namespace story_room

void OpenStoryFieldRoomUnitSetting() {
    const StoryCaptureRecord* story = FindStoryEntry(Rooms().currentStoryId);
    // Needs both an open room window, which is passed on, and a known story, which is dereferenced
    // below.
    if (!IsStoryFieldRoomWndOpen() || story == nullptr) return;
    OpenStoryFieldUnitSetting(CStoryFieldRoomWnd::Instance(), *story, story_room::kRoomUnitOwner);
}

void RegisterStoryFieldRoomWindows() {
    GameWindowEntry room =
        WarWindowEntry("StoryFieldRoomWnd", CloseStoryFieldRoomWnd, IsStoryFieldRoomWndOpen, kRoomCloseOrder);
    // Stores the function itself, not its result, so the ready state can be asked for whenever it
    // is needed. The edit form's entry gets no such check here.
    room.blocksActions = IsStoryFieldRoomReady;
    RegisterGameWindow(std::move(room));
    RegisterGameWindow(WarWindowEntry("CStoryFieldRoomEditWnd", CloseStoryFieldRoomEditWnd,
                                      IsStoryFieldRoomEditWndOpen, kRoomEditCloseOrder));
}
