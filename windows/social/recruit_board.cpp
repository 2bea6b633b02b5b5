/*
 * Shows one page of party posters, mentors or chat rooms, chosen by the board's kind, and turns
 * clicks on its rows into network requests. RequestRecruitPage sends for a page and marks the
 * board pending, which refuses further page requests while the mark stands. RecruitPageRows turns
 * the stored entries into display rows; the window's Refresh copies them into rows_, which drawing
 * and tooltips read, while the join, mentor and enter actions rebuild them from the entries as
 * they are at the click. The sends go through a table of replaceable functions. The kind must be
 * set before a request or a Refresh, since both choose their list by it.
 */
#include "windows/social/recruit_board.h"

#include <algorithm>
#include <utility>

#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/map_services.h"
#include "game/chat_room_leave_box.h"
#include "game/member_manager.h"
#include "game/right_menu_commands.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "session/lobby_room_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/framework/menu_texts.h"
#include "game/slash_commands.h"
#include "windows/social/chatroom_pwd_wnd.h"
#include "windows/social/recruit_menu.h"
#include "windows/social/recruit_set_wnd.h"
#include "windows/social/room_windows.h"
#include "windows/social/social_window_util.h"
#include "windows/social/sort_button.h"
#include "windows/social/whisper_windows.h"

namespace {

constexpr WindowParamId kRecruitLayout = 21;  // UI_RECRUIT_COMMENT
constexpr const char* kRecruitSection = "RecruitWin";
constexpr uint32_t kRecruitStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kControlId = 1700;
constexpr int32_t kTypeButtonId = 1701, kNextId = 1702, kPreviousId = 1703, kUpdateId = 1704;
constexpr int32_t kFirstEnterId = 3640;
constexpr int32_t kTypeAnswer = 1690;
constexpr int32_t kRecruitRowPitch = 22;
constexpr uint32_t kCellColour = 0xFF86411F;
constexpr uint32_t kRecruitLabelColour = 0xFF86411F;  // the toolkit's default static text colour
constexpr int32_t kRecruitSmallFont = 1;
constexpr int32_t kLeaveAnswer = 3630;
constexpr int32_t kAdministratorMark = 1460;
constexpr uint32_t kPictureStyle = 0x30000000;  // shown only while its room needs a password

// One placement object serves the whole run: OpenRecruitWin reads the position from it and has it
// track the window, and OnClose hands it the last corner.
WindowPlacement& RecruitBoardPlace() {
    static WindowPlacement place{kRecruitSection};
    return place;
}

CRecruitWnd& Board() { return CRecruitWnd::GetInstance(); }

// The fallback stands in only when the lookup fails. A stored 0 is returned as it is, and as a row
// step it would put the buttons of all rows on top of each other.
int32_t RecruitParam(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, kRecruitLayout, path) ? value : fallback;
}

// Widening char by char is enough here because to_string yields only ASCII digits and a minus
// sign.
std::u16string Decimal(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

constexpr int32_t kRecruitNameWidth = 90;  // a party poster's name before the level

// A poster's name cut to what fits the width in the board's font.
std::u16string RecruitNameCut(const std::u16string& name, int32_t width) {
    CdxTexFont* font = vanta::GetTexFont(kRecruitSmallFont);
    if (font == nullptr || name.empty()) return name;
    std::u16string fitted(name.size() + 1, u'\0');
    // One line's height: what fits the width on a single line.
    const int32_t count = font->CopyFittingText(fitted.data(), static_cast<int32_t>(fitted.size()), width,
                                                std::max(font->Size(), 1), name.c_str());
    // A negative count becomes an empty string and one beyond the name becomes the whole name. The
    // resize also drops the extra zero unit the buffer was given.
    fitted.resize(static_cast<size_t>(std::clamp(count, 0, static_cast<int32_t>(name.size()))));
    return fitted;
}

// A cell's text as the board shows it: cut to the width, ending in the
// three-point leader when it was cut.
std::u16string RecruitCellText(const std::u16string& text, int32_t width) {
    CdxTexFont* font = vanta::GetTexFont(kRecruitSmallFont);
    if (font == nullptr || font->GetTextExtent(text.c_str()).cx <= width) return text;
    const std::u16string leader = social::Text("FONT_3POINT_LEADER");
    // The leader's own width comes off first: a cell 100 wide with a leader of 9 leaves 91 for the
    // text. A cell narrower than its leader asks for a width of 0, not a negative one.
    return RecruitNameCut(text, std::max(width - font->GetTextExtent(leader.c_str()).cx, 0)) + leader;
}

// Tooltip keys of the cells: the name, text and map columns of row k.
constexpr int32_t kRecruitNameCellId = 1735, kRecruitTextCellId = 1750, kRecruitMapCellId = 1765;
// Column index c means the same thing here, in the two header icon arrays, in kRecruitHeaderParts
// and in RecruitRow::cells: title, name (the member count for rooms), text, map. A change of order
// in one has to be made in all of them.
constexpr std::array<const char16_t*, 4> kRecruitCellParts = {u"TITLESTC_BASE", u"NAMESTC_BASE", u"MAINTEXTSTC_BASE",
                                                              u"MAPNAMESTC_BASE"};
// The column headers: their parts and pictures (the chat rooms' for the first three).
constexpr std::array<const char16_t*, 4> kRecruitHeaderParts = {u"SORTBTN_TITLE", u"SORTBTN_NAME", u"SORTBTN_MAINTEXT",
                                                                u"SORTBTN_MAPNAME"};
constexpr int32_t kRecruitHeaderPieces = 1419;
constexpr std::array<int32_t, 4> kRecruitHeaderIcons = {744, 735, 747, 742};
// The map column's 0 is a filler: LayOutColumns hides that header for chat rooms.
constexpr std::array<int32_t, 4> kRecruitRoomHeaderIcons = {753, 754, 755, 0};
constexpr int32_t kRecruitMapColumn = 3;

// A part of column c's: the chat room list (which has no map column) takes
// the "_CHATROOM" form of the first three.
platform::Rect RecruitColumnPart(const char16_t* part, int32_t c, uint8_t type) {
    std::u16string name(part);
    if (type == kRecruitChatroomType && c != kRecruitMapColumn) name += u"_CHATROOM";
    return LayoutBoxRect(GetLayoutBox(kRecruitLayout, name.c_str()));
}

// Column c's cell of row k, in the window.
platform::Rect RecruitCellRect(int32_t c, int32_t k, uint8_t type) {
    platform::Rect cell = RecruitColumnPart(kRecruitCellParts[static_cast<size_t>(c)], c, type);
    // Cells step by the constant, so row 3 lies 66 below row 0. The row buttons and key pictures
    // take their steps from the layout and fall back to the same constant, so a layout step other
    // than 22 would move them out of line with the cells.
    cell.top += k * kRecruitRowPitch;
    cell.bottom += k * kRecruitRowPitch;
    return cell;
}

// The member count of a chat room row: three places wide, then the text.
std::u16string RecruitMembersCell(int32_t members) {
    std::u16string count = Decimal(members);
    // A count of 7 becomes two spaces and a 7. The size test is needed because 3 - size is
    // unsigned and would wrap to a huge number for a count of four digits or more.
    if (count.size() < 3) count.insert(0, 3 - count.size(), u' ');
    return count + social::Text("GAME_RECRUIT_CHATROOM_ENTER_NUM");
}

}  // namespace

RecruitmentBoard& RecruitmentBoard::Instance() {
    static RecruitmentBoard board;
    return board;
}

// Builds the rows anew from the stored entries on each call. An entry with room id 0, or with an
// empty name, ends the list instead of being skipped, so row k is always entry k; at most
// kRecruitRows rows come back. Room rows fill roomId and password, poster rows fill posterId and
// posterName, and callers must read only the pair that suits the type.
std::vector<RecruitRow> RecruitPageRows(uint8_t type) {
    std::vector<RecruitRow> rows;
    if (type == kRecruitChatroomType) {
        for (const ChatroomListEntry& e : Board().entries) {
            if (e.roomId == 0 || static_cast<int32_t>(rows.size()) == kRecruitRows) break;
            RecruitRow row;
            row.cells = {e.title, RecruitMembersCell(e.members), e.text, u""};
            row.roomId = e.roomId;
            row.password = e.flag != 0;
            rows.push_back(std::move(row));
        }
        return rows;
    }
    for (const RecruitEntry& e : RecruitmentBoard::Instance().entries) {
        if (e.name.empty() || static_cast<int32_t>(rows.size()) == kRecruitRows) break;
        RecruitRow row;
        // Mentors show their name alone. Others have the name cut to 90 first so that the level
        // still follows it: level 42 ends the cell in "(42)". The uncut name stays in posterName
        // for the tooltip and the whisper window.
        const std::u16string name =
            type == kRecruitMentorType ? e.name : RecruitNameCut(e.name, kRecruitNameWidth) + u"(" + Decimal(e.level) + u")";
        const RecruitServices& s = GetRecruitServices();
        row.cells = {e.title, name, e.comment, s.mapName ? s.mapName(static_cast<int32_t>(e.mapId)) : u""};
        row.posterId = e.id;
        row.posterName = e.name;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Pages count from 0 and wrap at both ends: of 5 pages, next from 4 gives 0 and previous from 0
// gives 4. With 0 pages the last page is taken as 0, so the result is 0 for either step. A step of
// 0 only brings the current page into range.
int32_t RecruitStepPage(int32_t current, int32_t pages, int32_t step) {
    const int32_t last = std::max(pages - 1, 0);
    if (step > 0) return current >= last ? 0 : current + 1;
    if (step < 0) return current <= 0 ? last : current - 1;
    return std::clamp(current, 0, last);
}

// The stored page counts from 0 and the label from 1, so page 0 of 5 reads as 1 and 5.
std::u16string RecruitPageLabel() {
    return FillTextArguments(social::Text("GAME_RECRUIT_PAGE"),
                             {TextArgument::Number(Board().page + 1), TextArgument::Number(Board().pages)});
}

// Returns the one shared table by reference, so a caller may replace entries or leave them empty;
// that is why the functions here test an entry before calling it. The sending entries return 0
// when the request went out, and currentRoom returns 0 when the player is in no room.
RecruitServices& GetRecruitServices() {
    static RecruitServices services = [] {
        RecruitServices s;
        s.requestList = [](int32_t type, int32_t page) { return SendRecruitList(type, page); };
        s.requestRooms = [](uint32_t page) { return SendChatroomListRequest(1, page); };
        s.join = [](uint32_t id) { return SendRecruitMember7080(static_cast<int32_t>(id)); };
        s.requestMentor = [](uint32_t id) { return SendBondInviteByOwnRank(id); };
        s.enterRoom = [](uint32_t room) { return SendChatroomEnter(room, 1, u""); };
        s.hasOwnPlayer = [] { return CCharaMngForCli::GetMyPlayer() != nullptr; };
        s.inParty = [] { return CPartyMng::GetInstance().partyId != 0; };
        s.currentRoom = [] { return static_cast<int32_t>(GetChatRoomInfo().roomId); };
        s.mapName = [](int32_t mapId) { return GetMapNameById(mapId); };
        return s;
    }();
    return services;
}

bool RequestRecruitPage(int32_t page) {
    CRecruitWnd& board = Board();
    if (board.requestPending) return false;
    // Brings the page into range: page 7 of 3 becomes 2, and when the page count is still 0 the
    // request is for page 0.
    page = page < 0 ? 0 : std::min(page, std::max(board.pages - 1, 0));
    RecruitServices& s = GetRecruitServices();
    const int32_t sent = board.kind == kRecruitChatroomType
                             ? (s.requestRooms ? s.requestRooms(static_cast<uint32_t>(page)) : -1)
                             : (s.requestList ? s.requestList(board.kind, page) : -1);
    if (sent != 0) return false;  // nothing went out: the board stays usable
    // Set only after a successful send, since a mark left by a failed one would refuse every later
    // request. The board's page and entries are not changed here.
    board.requestPending = true;
    return true;
}

// The party test comes before the row test, so a player already in a party gets the system line
// whichever row was meant. True means the request was sent, not that the party was joined.
bool JoinRecruitRow(int32_t row) {
    RecruitServices& s = GetRecruitServices();
    if (!s.hasOwnPlayer || !s.hasOwnPlayer()) return false;
    if (s.inParty && s.inParty()) {
        social::SystemLineKey("GAME_SMSG_PARTY_JOINERR10");
        return false;
    }
    const std::vector<RecruitRow> rows = RecruitPageRows(Board().kind);
    if (row < 0 || row >= static_cast<int32_t>(rows.size()) || !s.join) return false;
    return s.join(rows[static_cast<size_t>(row)].posterId) == 0;
}

// Unlike JoinRecruitRow this has no party test, and it reads the rows as mentor rows whatever the
// board's kind is.
bool RequestRecruitMentor(int32_t row) {
    RecruitServices& s = GetRecruitServices();
    if (!s.hasOwnPlayer || !s.hasOwnPlayer() || !s.requestMentor) return false;
    const std::vector<RecruitRow> rows = RecruitPageRows(kRecruitMentorType);
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) return false;
    return s.requestMentor(rows[static_cast<size_t>(row)].posterId) == 0;
}

bool RecruitRowAction(int32_t row) {
    return Board().kind == kRecruitMentorType ? RequestRecruitMentor(row) : JoinRecruitRow(row);
}

bool EnterRecruitRoom(int32_t row) {
    RecruitServices& s = GetRecruitServices();
    const std::vector<RecruitRow> rows = RecruitPageRows(kRecruitChatroomType);
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) return false;
    const RecruitRow& room = rows[static_cast<size_t>(row)];
    // The order of the tests matters. The player's own room leads to the leave question; being in
    // some other room ends the attempt before a password is asked for; only then does a locked
    // room open the password input. In that case true means that the input is open, not that the
    // room was entered.
    const int32_t current = s.currentRoom ? s.currentRoom() : 0;
    if (current == room.roomId) {
        CChatroomWnd::GetInstance().ConfirmLeave();
        return true;
    }
    if (current > 0) return false;
    if (room.password) {
        OpenChatroomPwdInput(room.roomId);
        return IsChatroomPwdInputOpen();
    }
    return s.enterRoom && s.enterRoom(static_cast<uint32_t>(room.roomId)) == 0;
}

// ---- the window ----

// The enter/leave button of the room the player is in hears the leave box's
// answer; the box itself has told the lobby.
class CLeaveAnswerButton : public vanta::CButton {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override {
        if (message == platform::WM_COMMAND && static_cast<int32_t>(wParam) == kLeaveAnswer) return 1;
        return vanta::CButton::OnMessage(message, wParam, lParam, result);
    }
};

// Rows come from rows_, the copy made at the last Refresh, but the kind is read live from Board().
// After a change of kind or of the entries a Refresh must follow, or Draw would lay the old rows
// out in the new kind's columns.
class CRecruitBoardWnd : public CCtrlDialog {
public:
    int32_t OnCreate() override {
        const auto place = [](const char16_t* part) { return LayoutBoxRect(GetLayoutBox(kRecruitLayout, part)); };
        const auto make = [this](vanta::CButton& b, const platform::Rect& r, int32_t id, int32_t first) {
            b.Create(vanta::kStyleVisible, vanta::Rect{r.left, r.top, r.right, r.bottom}, this, id);
            // A button's pictures are four in a row from first: 956 gives 956, 959 and 957 here,
            // then 958 for the focus and 956 again when disabled. Refresh sets other pictures on
            // the enter buttons, which have a disabled one of their own.
            b.SetImages(first, first + 3, first + 1);
            b.SetFocusAndDisabledImages(first + 2, first);
        };
        make(typeButton, place(u"DOWNBTN"), kTypeButtonId, 956);
        make(next, place(u"RIGHTBTN"), kNextId, 942);
        make(previous, place(u"LEFTBTN"), kPreviousId, 937);
        make(update, place(u"UPDATEBTN"), kUpdateId, 987);
        make(post, place(u"REGBTN"), kRecruitPostButtonId, 1055);
        const platform::Rect join = place(u"PARTYBTN_BASE");
        const platform::Rect whisper = place(u"WHISPERBTN_BASE");
        const platform::Rect io = place(u"IOBTN_BASE");
        const int32_t joinStep = RecruitParam(u"PARTYBTN_BASE/CODE[@KEY='y_offset']", kRecruitRowPitch);
        const int32_t whisperStep = RecruitParam(u"WHISPERBTN_BASE/CODE[@KEY='y_offset']", kRecruitRowPitch);
        const int32_t ioStep = RecruitParam(u"IOBTN_BASE/CODE[@KEY='y_offset']", kRecruitRowPitch);
        const platform::Rect key = place(u"KEYBTN_BASE");
        const int32_t keyStep = RecruitParam(u"KEYBTN_BASE/CODE[@KEY='y_offset']", kRecruitRowPitch);
        vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr;
        const std::u16string keyTip = social::Text("GAME_RECRUIT_NEED_PSW");
        for (int32_t k = 0; k < kRecruitRows; ++k) {
            vanta::CPicBox& picture = keys[static_cast<size_t>(k)];
            picture.Create(kPictureStyle,
                           vanta::Rect{key.left, key.top + k * keyStep, key.right, key.bottom + k * keyStep}, this, 16);
            picture.SetImage(social::kRoomKeyImage);
            picture.ShowWindow(0);
            if (tips != nullptr && !keyTip.empty()) tips->AddTool(&picture, keyTip.c_str(), nullptr, 0);
        }
        for (size_t c = 0; c < headers.size(); ++c) {
            // Created with an empty rectangle because the place depends on the kind; LayOutColumns
            // sets it during the Refresh below.
            headers[c].Create(vanta::kStyleVisible, vanta::Rect{}, this, 0);
            headers[c].EnableWindow(0);  // the board does not sort
        }
        for (int32_t k = 0; k < kRecruitRows; ++k) {
            // Moves the base rectangle down k steps and up by lift, keeping its size: with a step
            // of 22 and a lift of 1, row 2 lies 43 lower.
            const auto at = [k](platform::Rect r, int32_t step, int32_t lift) {
                return platform::Rect{r.left, r.top + k * step - lift, r.right, r.bottom + k * step - lift};
            };
            // Join and whisper ids alternate: row 3 has the first id plus 6 and plus 7. OnCommand
            // takes the row from the half and the button from the remainder, so both places must
            // change together.
            make(joins[static_cast<size_t>(k)], at(join, joinStep, 1), kRecruitFirstRowButtonId + 2 * k, 415);
            make(whispers[static_cast<size_t>(k)], at(whisper, whisperStep, 0), kRecruitFirstRowButtonId + 2 * k + 1, 419);
            make(enters[static_cast<size_t>(k)], at(io, ioStep, 0), kFirstEnterId + k, 1060);
        }
        // Has to come after the loops above, as it moves, shows and hides the headers, row buttons
        // and key pictures they create.
        Refresh();
        return CCtrlDialog::OnCreate();
    }

    // The column headers and the cells' tooltip regions follow the type.
    void LayOutColumns(uint8_t type) {
        const bool rooms = type == kRecruitChatroomType;
        for (int32_t c = 0; c < static_cast<int32_t>(headers.size()); ++c) {
            CSortButton& header = headers[static_cast<size_t>(c)];
            const platform::Rect r = RecruitColumnPart(kRecruitHeaderParts[static_cast<size_t>(c)], c, type);
            social::MoveCtrl(header, vanta::Rect{r.left, r.top, r.right, r.bottom});
            header.SetParts(kRecruitHeaderPieces,
                            (rooms ? kRecruitRoomHeaderIcons : kRecruitHeaderIcons)[static_cast<size_t>(c)]);
            header.ShowWindow(rooms && c == kRecruitMapColumn ? 0 : 1);
        }
        vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr;
        // The name, text and map cells tell their whole value when pointed at.
        for (int32_t k = 0; tips != nullptr && k < kRecruitRows; ++k) {
            // No text is handed over, only a key, from which GetToolTip finds the cell again. The
            // map regions are also set for chat rooms, where the map cell is an empty string and
            // so no box appears.
            for (const auto& [column, key] : {std::pair{1, kRecruitNameCellId}, std::pair{2, kRecruitTextCellId},
                                             std::pair{kRecruitMapColumn, kRecruitMapCellId}}) {
                const platform::Rect cell = RecruitCellRect(column, k, type);
                const vanta::Rect region{cell.left, cell.top, cell.right, cell.bottom};
                tips->AddTool(this, nullptr, &region, key + k);
            }
        }
    }

    void Refresh() {
        const uint8_t type = Board().kind;
        LayOutColumns(type);
        // Taken before the loop, which shows or hides each row's controls by the new rows.
        // Controls beyond the last row are hidden, so a short page leaves no buttons of the page
        // before.
        rows_ = RecruitPageRows(type);
        const int32_t current = GetRecruitServices().currentRoom ? GetRecruitServices().currentRoom() : 0;
        for (int32_t k = 0; k < kRecruitRows; ++k) {
            const bool used = k < static_cast<int32_t>(rows_.size());
            vanta::CButton& join = joins[static_cast<size_t>(k)];
            join.ShowWindow(used && type <= 4 ? 1 : 0);
            const int32_t joinFirst = type == 4 ? 440 : 415;
            join.SetImages(joinFirst, joinFirst + 2, joinFirst + 1);
            whispers[static_cast<size_t>(k)].ShowWindow(used && type <= 4 ? 1 : 0);
            vanta::CButton& enter = enters[static_cast<size_t>(k)];
            enter.ShowWindow(used && type == kRecruitChatroomType ? 1 : 0);
            const bool locked = used && type == kRecruitChatroomType && rows_[static_cast<size_t>(k)].password;
            keys[static_cast<size_t>(k)].ShowWindow(locked ? 1 : 0);
            if (used && type == kRecruitChatroomType) {
                const int32_t room = rows_[static_cast<size_t>(k)].roomId;
                const bool here = current == room;
                const int32_t first = here ? 1065 : 1060;
                enter.SetImages(first, first + 3, first + 1);
                enter.SetFocusAndDisabledImages(first + 2, here ? 1069 : 1064);
                // A player in no room may enter any; a player in a room can press only that room's
                // button, which then leaves it.
                enter.EnableWindow(current == 0 || here ? 1 : 0);
            }
        }
    }

    void Draw() override {
        CCtrlDialog::Draw();
        CdxTexFont* font = vanta::GetTexFont(kRecruitSmallFont);
        if (!font) return;
        vanta::Rect screen{};
        screen = GetAbsRect();
        const uint8_t type = Board().kind;
        const auto drawText = [&](platform::Rect r, const std::u16string& text, uint32_t colour) {
            // The layout rectangles are relative to the window, while the font draws in screen
            // coordinates.
            r = platform::Rect{screen.left + r.left, screen.top + r.top, screen.left + r.right, screen.top + r.bottom};
            font->DrawTextRect(&r, 1.0f, colour, text.c_str(), 0);
        };
        // The three labels are statics: the statics' dark brown, which reads on the window's parchment.
        drawText(LayoutBoxRect(GetLayoutBox(kRecruitLayout, u"RECRUITSTC")), social::Text("GAME_RECRUIT_TYPETEXT"),
                 kRecruitLabelColour);
        // The text keys count from 0 and the types from 1, so type 1 uses GAME_RECRUIT_TYPE_0. A
        // kind of 0 is held at the same key instead of asking for -1.
        drawText(LayoutBoxRect(GetLayoutBox(kRecruitLayout, u"TYPESTC")),
                 LookupTextF("GAME_RECRUIT_TYPE_%d", std::max(type - 1, 0)), kRecruitLabelColour);
        drawText(LayoutBoxRect(GetLayoutBox(kRecruitLayout, u"PAGESTC")), RecruitPageLabel(), kRecruitLabelColour);
        vanta::FrameImageSet* frame = vanta::GetFrameImageSet(1);
        for (int32_t k = 0; k < kRecruitRows; ++k) {
            for (int32_t c = 0; c < 4; ++c) {
                if (type == kRecruitChatroomType && c == 3) continue;
                const platform::Rect cell = RecruitCellRect(c, k, type);
                if (frame) vanta::DrawClientFrameImages(this, cell, *frame, frameColour, 2);
                // Tested after the frame is drawn, so unused rows still show their empty boxes.
                if (k >= static_cast<int32_t>(rows_.size())) continue;
                const std::u16string& text = rows_[static_cast<size_t>(k)].cells[static_cast<size_t>(c)];
                // The name and text columns end in the leader when cut.
                drawText(cell, c == 1 || c == 2 ? RecruitCellText(text, cell.right - cell.left) : text, kCellColour);
            }
        }
        // The administered room's mark, just left of its row.
        const int32_t administered = RecruitAdministeredRow();
        vanta::ImageRecord mark{};
        if (administered >= 0 && vanta::GetImage(kAdministratorMark, &mark) && mark.texture != nullptr) {
            const platform::Rect title = RecruitCellRect(0, 0, type);
            const int32_t top = screen.top + title.top + administered * kRecruitRowPitch;
            vanta::DrawImageAt(mark, screen.left + title.left - mark.width, top, 1.0f, 0xFFFFFFFF);
        }
    }

    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override {
        auto* ask = static_cast<vanta::ToolTipRequest*>(request);
        if (ask == nullptr || key < kRecruitNameCellId || key >= kRecruitMapCellId + kRecruitRows) {
            return CCtrlDialog::GetToolTip(key, request, extra);
        }
        // Works only while the three key bases lie exactly kRecruitRows apart; they are spaced by
        // 15. With 15 rows, key 1752 is 17 past the first base: column 1, row 2, the text cell. A
        // different row count needs new bases.
        const int32_t column = (key - kRecruitNameCellId) / kRecruitRows;
        const int32_t k = (key - kRecruitNameCellId) % kRecruitRows;
        // The text is kept in a member because the request only receives a pointer to it; a local
        // string would be gone when this returns.
        tipText_.clear();
        if (k < static_cast<int32_t>(rows_.size())) {
            const RecruitRow& row = rows_[static_cast<size_t>(k)];
            // Column 0 uses the full poster name, since the cell holds the cut one with the level.
            // Chat room rows leave that name unset, so their member cell has no tooltip.
            tipText_ = column == 0 ? row.posterName : row.cells[static_cast<size_t>(column + 1)];
        }
        // Always an answer: an empty text shows no box.
        ask->text = tipText_.c_str();
        return 1;
    }

    bool KeyShown(int32_t row) const {
        return row >= 0 && row < kRecruitRows && keys[static_cast<size_t>(row)].IsVisible();
    }

    int32_t OnCommand(int32_t id) override {
        CRecruitWnd& board = Board();
        switch (id) {
            case kTypeButtonId: {
                vanta::Rect button{};
                button = typeButton.GetAbsRect();
                // The list opens over the button, its corner on the button's.
                ShowPopupMenu(button.left, button.top, GetRecruitTypeMenu().Items(), this, kTypeAnswer, 2);
                return 1;
            }
            case kNextId: RequestRecruitPage(RecruitStepPage(board.page, board.pages, 1)); return 1;
            // The new page is only asked for; board.page is not moved here, and a click while a
            // request is pending does nothing.
            case kPreviousId: RequestRecruitPage(RecruitStepPage(board.page, board.pages, -1)); return 1;
            case kUpdateId: RequestRecruitPage(board.page); return 1;
            case kRecruitPostButtonId: OpenRecruitSetWin(board.kind); return 1;
            default: break;
        }
        if (id >= kRecruitFirstRowButtonId && id < kRecruitFirstRowButtonId + 2 * kRecruitRows) {
            const int32_t row = (id - kRecruitFirstRowButtonId) / 2;
            if ((id - kRecruitFirstRowButtonId) % 2 == 0) {
                RecruitRowAction(row);
            } else {
                const std::u16string name = row < static_cast<int32_t>(rows_.size()) ? rows_[static_cast<size_t>(row)].posterName : u"";
                CWhisperMng::GetInstance().OpenWindow(name);
            }
            return 1;
        }
        if (id >= kFirstEnterId && id < kFirstEnterId + kRecruitRows) {
            const int32_t row = id - kFirstEnterId;
            const int32_t current = GetRecruitServices().currentRoom ? GetRecruitServices().currentRoom() : 0;
            // The player's own room asks for leave directly, with that row's enter button as the
            // receiver of the answer. Any other row goes on to EnterRecruitRoom, which looks the
            // room up again in the current entries.
            if (row < static_cast<int32_t>(rows_.size()) && rows_[static_cast<size_t>(row)].roomId == current) {
                ShowChatRoomLeaveBox(social::Text("GAME_CONFIRM").c_str(), social::Text("GAME_CHATROOM_LEAVE").c_str(),
                                     false, kMsgBoxOkCancel, 0, 0, 0, &enters[static_cast<size_t>(row)], kLeaveAnswer);
            } else {
                EnterRecruitRoom(row);
            }
            return 1;
        }
        return CCtrlDialog::OnCommand(id);
    }

    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override {
        if (message == platform::WM_COMMAND && lParam == kTypeAnswer) {
            const auto value = static_cast<int32_t>(wParam);
            // The menu's answer has kTypeAnswer in lParam and the chosen item in wParam: 1690 to
            // 1694 stand for types 1 to 5, so 1692 opens type 3. Other values are taken as handled
            // without a change.
            if (value >= kTypeAnswer && value < kTypeAnswer + 5) OpenRecruitWin(value - kTypeAnswer + 1);
            return 1;
        }
        return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    }

    void OnClose() override {
        RecruitBoardPlace().Remember(rect.left, rect.top);
        Board().open = false;
        CCtrlDialog::OnClose();
    }

    vanta::CButton typeButton, next, previous, update, post;
    std::array<CSortButton, 4> headers;
    std::array<vanta::CButton, kRecruitRows> joins, whispers;
    std::array<CLeaveAnswerButton, kRecruitRows> enters;
    std::array<vanta::CPicBox, kRecruitRows> keys;

private:
    std::vector<RecruitRow> rows_;
    std::u16string tipText_;
};

namespace {

// One window object is kept for the whole run and is created and destroyed again and again, so
// IsCreated, not a null pointer, tells whether the board is open.
CRecruitBoardWnd& Window() {
    static CRecruitBoardWnd window;
    return window;
}

}  // namespace

// Counts the call even when no window is open; RefreshRecruitBoard then does nothing, and the next
// OnCreate reads the entries itself.
void CRecruitWnd::Refresh() {
    ++refreshes;
    RefreshRecruitBoard();
}

void RefreshRecruitBoard() {
    if (Window().IsCreated()) Window().Refresh();
}

void OpenRecruitWin(int32_t type) {
    type = std::clamp(type, 1, 5);
    CRecruitWnd& board = Board();
    CRecruitBoardWnd& window = Window();
    if (window.IsCreated()) {
        if (board.kind != type) {
            // The kind goes first because RequestRecruitPage picks the room or poster request by
            // it. The Refresh then switches columns and buttons at once, without waiting for the
            // new list.
            board.kind = static_cast<uint8_t>(type);
            board.page = 0;
            RequestRecruitPage(0);
            window.Refresh();
        }
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) return;
    const LayoutBox base = GetLayoutBox(kRecruitLayout, u"BASE");
    WindowPlacement& place = RecruitBoardPlace();
    place.Read(base.px, base.py);
    // The list is reset and the old posters cleared before Create, because OnCreate runs a Refresh
    // and would otherwise show entries left from the last opening.
    board.ResetList(static_cast<uint8_t>(type), 0, 0);
    board.open = true;
    RecruitmentBoard::Instance().entries.clear();
    // Each side is at least 200, so an empty BASE box in the layout still gives a window that can
    // be seen and closed.
    if (window.Create(social::Text("GAME_RECRUIT_TITLE").c_str(), kRecruitStyle,
                      vanta::Rect{place.x, place.y, place.x + std::max(base.cx, 200), place.y + std::max(base.cy, 200)},
                      desktop, kControlId)) {
        place.Track(&window);
    }
    RequestRecruitPage(0);
}

void ToggleRecruitWin() {
    if (Window().IsCreated()) {
        CloseRecruitWindows();
    } else {
        OpenRecruitWin(1);
    }
}

void CloseRecruitWindows() {
    // The posting form is closed along with the board, even when the board itself was not open.
    CloseRecruitSetWin();
    if (Window().IsCreated()) Window().Destroy();
    Board().open = false;
}

bool IsRecruitWinOpen() { return Window().IsCreated(); }

// Finds the row of the room the player is in and owns. Gives -1 for poster lists, when the player
// is in no room or does not own it, and when the room is not on the page held now.
int32_t RecruitAdministeredRow() {
    const ChatRoomInfo& room = GetChatRoomInfo();
    if (Board().kind != kRecruitChatroomType || room.roomId <= 0 || room.ownerFlag == 0) return -1;
    const std::vector<RecruitRow> rows = RecruitPageRows(kRecruitChatroomType);
    for (size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].roomId == static_cast<int32_t>(room.roomId)) return static_cast<int32_t>(k);
    }
    return -1;
}

bool RecruitRowKeyShown(int32_t row) { return Window().IsCreated() && Window().KeyShown(row); }
vanta::CCtrlBase* GetRecruitBoardWindow() { return Window().IsCreated() ? &Window() : nullptr; }

// Makes the board known to the window registry, the named actions and the slash commands.
// OpenRecruitWinChatroom opens or switches to the rooms and does not close an open board, while
// the toggles do. /ui_comment works the posting form, not the board.
void RegisterRecruitBoard() {
    GameWindowEntry entry;
    entry.name = "RecruitWin";
    entry.close = CloseRecruitWindows;
    entry.isOpen = IsRecruitWinOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = social::kCloseOrderWhisper + 3;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenRecruitWinChatroom", [] { OpenRecruitWin(kRecruitChatroomType); });
    RegisterWindowAction("ToggleRecruitWin", ToggleRecruitWin);
    RegisterWindowAction("ToggleRecruitWnd", ToggleRecruitWin);  // the tool bar's and the shortcut menu's name
    RegisterSlashAction(u"/ui_commentlist", [](const std::vector<std::u16string>&) { ToggleRecruitWin(); });
    RegisterSlashAction(u"/ui_comment", [](const std::vector<std::u16string>&) { ToggleRecruitSetWin(); });
}
