/*
 * Shows one page of story-field rooms and lets the player create a room, refresh, turn pages and
 * join. The window keeps no copy of the rooms: Fill, OnCommand and GetToolTip look a row up in the
 * shared manager's list when they need it. The page and update buttons only send a request, and
 * RefreshStoryFieldRoomList then puts the manager's new contents on screen. Joining first stores
 * the room as pending, then either sends the request or opens the password prompt, whose SendJoin
 * sends it.
 */
#include "windows/war/story_field_room_list_wnd.h"

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "session/game_send.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/war/story_field_room_edit_wnd.h"
#include "windows/war/story_field_rooms.h"

using vanta::Rect;

namespace story_room_list {
namespace {

constexpr const char16_t* kRoomListLayout = u"UI_STORYFIELD_ROOMLIST_WND";
constexpr uint32_t kRoomListStyle = 0x12C00000;  // visible, caption, close icon
constexpr uint32_t kRoomListButtonStyle = 0x30000000;
constexpr int32_t kRoomListLeaderWidth = 100;
// Tip keys are this base plus 100 for each row plus the column, so row 3, column 2 has 10302.
// Offset 90 within a row is kept for the difficulty mark.
constexpr int32_t kRoomListTipFirst = 10000;
constexpr int32_t kRoomListKeyImage = 153;
// The story's difficulty is added to this number: 0 shows 3521 and 1 shows 3522.
constexpr int32_t kRoomListDifficultyImage = 3521;
constexpr int32_t kRoomListHeaderSprite = 1431;
constexpr int32_t kRoomListCellId = 16;
constexpr const char16_t* kRoomListColumns[4] = {u"LV", u"ROOM", u"NUM", u"COMMENT"};

Rect RoomListBox(const char16_t* part, int32_t dy = 0) { return pp_ui::PartRect(kRoomListLayout, part, 0, dy); }

// Joins a prefix and a column's suffix into a layout part name: STC_ and column 2 give STC_NUM.
std::u16string RoomListPart(const char16_t* prefix, int32_t column) {
    return std::u16string(prefix) + kRoomListColumns[column];
}

// Null for a row past the end of the page. The pointer leads into the manager's vector, so it must
// not be kept beyond the current call: a new page may move or replace the rooms.
const StoryFieldRoomListEntry* RoomAt(int32_t row) {
    const std::vector<StoryFieldRoomListEntry>& list = CStoryFieldRoomMng::Instance().list;
    return row >= 0 && row < static_cast<int32_t>(list.size()) ? &list[static_cast<size_t>(row)] : nullptr;
}

// Null when the room names a story the container does not know; callers then show no name and no
// difficulty.
const StoryCaptureRecord* StoryOf(const StoryFieldRoomListEntry& room) {
    return CStoryFieldContainer::Instance().Find(static_cast<int32_t>(room.storyId));
}

// Asks for a page of the chapter's rooms.
void RequestRoomPage(int32_t page, int32_t sortKey) { SendStoryFieldRoomList(page, StoryFieldChapterKey(), sortKey); }

}  // namespace
}  // namespace story_room_list

using namespace story_room_list;

CStoryFieldRoomListWnd& CStoryFieldRoomListWnd::Instance() {
    static CStoryFieldRoomListWnd window;
    return window;
}

int32_t CStoryFieldRoomListWnd::OnCreate() {
    // Resumed once the last control is made; a return added in between would leave it suspended.
    vanta::SuspendAutoFocus();
    pp_ui::MakeButton(create_, this, RoomListBox(u"BTN_CREATE"), kStoryRoomListCreate, {3473, 3476, 3474, 3475, 3477});
    pp_ui::MakeButton(update_, this, RoomListBox(u"BTN_UPDATE"), kStoryRoomListUpdate, {987, 990, 988, 989, 987});
    pp_ui::MakeButton(left_, this, RoomListBox(u"BTN_LEFT"), kStoryRoomListLeft, {937, 940, 938, 939, 937});
    pp_ui::MakeButton(right_, this, RoomListBox(u"BTN_RIGHT"), kStoryRoomListRight, {942, 945, 943, 944, 942});
    // The layout describes one row, and the others are the same boxes moved down by this step, so
    // it must be read before the loops. With the fallback of 20, row 3 lies 60 lower.
    rowStep_ = pp_ui::PartCode(kRoomListLayout, u"BTN_IN", u"y_offset", 20);
    for (int32_t r = 0; r < kStoryRoomListRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        const int32_t dy = r * rowStep_;
        pp_ui::MakeButton(row.enter, this, RoomListBox(u"BTN_IN", dy), kStoryRoomListFirstIn + r,
                          {3493, 3496, 3494, 3495, 3497});
        row.key.Create(kRoomListButtonStyle, RoomListBox(u"PICT_KEY", dy), this, kRoomListCellId);
        row.key.SetImage(kRoomListKeyImage);
        // Each mark says it itself: one tip of the window for them all would
        // keep only the last row's, and the mark under the pointer hides it.
        if (vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr) {
            tips->AddTool(&row.key, LookupTextF("GAME_ABYSSTEAMLIST_NEED_PSW").c_str(), nullptr, 0);
        }
        row.difficulty.Create(vanta::kStyleVisible, RoomListBox(u"PICT_DIF", dy), this, kRoomListCellId);
    }
    for (int32_t c = 0; c < 4; ++c) {
        CSortButton& header = headers_[static_cast<size_t>(c)];
        header.Create(vanta::kStyleVisible, RoomListBox(RoomListPart(u"SORTBTN_", c).c_str()), this, kRoomListCellId);
        header.SetParts(kRoomListHeaderSprite);
        header.SetText(LookupTextF("GAME_PARTNERPROTECT_LIST_SORT_%d", c).c_str());
        header.SetFont(vanta::GetTexFont(1));
        header.textColour = pp_ui::kWhite;
        header.EnableWindow(0);  // the list does not sort
    }
    for (int32_t r = 0; r < kStoryRoomListRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        for (int32_t c = 0; c < 4; ++c) {
            const Rect box = RoomListBox(RoomListPart(u"STC_", c).c_str(), r * rowStep_);
            vanta::CStatic& cell = row.cells[static_cast<size_t>(c)];
            pp_ui::MakeStatic(cell, this, box, 0, pp_ui::kDarkBrown, u"", kRoomListCellId);
            cell.SetMargins(2, 0);  // one text line high
            cell.mode = c == 3 ? 3 : 2;
            // Registers only the area and the key. GetToolTip supplies the text when asked, so
            // Fill can change the rooms without touching these tips.
            pp_ui::AddTip(this, box, kRoomListTipFirst + 100 * r + c);
        }
    }
    pp_ui::MakeStatic(pageLine, this, RoomListBox(u"STC_PAGE"), vanta::kTextCentred, pp_ui::kWhite, u"", kRoomListCellId);
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // Shows the page the manager already holds, without waiting for an answer.
    Fill();
    return result;
}

// Rewrites each row from the manager's list and can be called at any time, since it returns at
// once while the window is closed. Rooms beyond the number of rows are not shown.
void CStoryFieldRoomListWnd::Fill() {
    if (!IsCreated()) return;
    const CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    pageLine.SetText(pp_ui::Fraction(rooms.currentPage, rooms.totalPages).c_str());
    for (int32_t r = 0; r < kStoryRoomListRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        const StoryFieldRoomListEntry* room = RoomAt(r);
        const int32_t difficultyTip = kRoomListTipFirst + 100 * r + 90;
        // An unused row is hidden but keeps its old texts; they are set anew before a later room
        // shows them.
        if (room == nullptr) {
            for (vanta::CStatic& cell : row.cells) cell.ShowWindow(0);
            row.enter.ShowWindow(0);
            row.key.ShowWindow(0);
            row.difficulty.ShowWindow(0);
            pp_ui::RemoveTip(this, difficultyTip);
            continue;
        }
        for (vanta::CStatic& cell : row.cells) cell.ShowWindow(1);
        row.cells[1].SetText(room->title.c_str());
        // Only the name is cut, so that the member count behind it stays readable; the full name
        // is in the column's tip. The result is a named variable because the argument below takes
        // a pointer into it.
        const std::u16string cut = pp_ui::CutTextToWidth(room->leader, kRoomListLeaderWidth);
        row.cells[2].SetText(FillTextArguments(u"%s (%d/%d)", {TextArgument::Text(cut.c_str()),
                                                                TextArgument::Number(room->memberCount),
                                                                TextArgument::Number(room->memberLimit)})
                                 .c_str());
        row.cells[3].SetText(room->comment.c_str());
        if (const StoryCaptureRecord* story = StoryOf(*room)) {
            row.cells[0].SetText(StoryEntryName(*story).c_str());
            row.difficulty.SetImage(kRoomListDifficultyImage + StoryEntryDifficulty(*story));
            row.difficulty.ShowWindow(1);
        } else {
            row.cells[0].SetText(u"");
            row.difficulty.ShowWindow(0);
            pp_ui::RemoveTip(this, difficultyTip);
        }
        row.enter.ShowWindow(1);
        // A room in play gets its own images even when it has space. Otherwise 3 of 8 members
        // gives the normal set and 8 of 8 the full one. The button stays enabled in all three
        // cases, so a click still sends a join.
        if (room->playing != 0) {
            pp_ui::SetButtonImages(row.enter, {3508, 3511, 3509, 3510, 3512});
        } else if (room->memberCount < room->memberLimit) {
            pp_ui::SetButtonImages(row.enter, {3493, 3496, 3494, 3495, 3497});
        } else {
            pp_ui::SetButtonImages(row.enter, {3503, 3506, 3504, 3505, 3507});
        }
        row.key.ShowWindow(room->passwordFlag != 0 ? 1 : 0);
    }
}

// Handles the four fixed buttons first, then the enter buttons by id range, and leaves the rest to
// the base class.
int32_t CStoryFieldRoomListWnd::OnCommand(int32_t id) {
    const CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    switch (id) {
        case kStoryRoomListCreate: OpenStoryFieldRoomEditWnd(0); return 1;
        case kStoryRoomListUpdate: RequestRoomPage(rooms.currentPage, sortKey_); return 1;
        case kStoryRoomListLeft:
            // The current page is not changed here, only asked for. Until the manager holds the
            // new page, a second click asks for the same one again. On page 1 the button does
            // nothing.
            if (rooms.currentPage > 1) RequestRoomPage(rooms.currentPage - 1, sortKey_);
            return 1;
        case kStoryRoomListRight:
            if (rooms.currentPage < rooms.totalPages) RequestRoomPage(rooms.currentPage + 1, sortKey_);
            return 1;
        default: break;
    }
    // The enter buttons have consecutive ids, so the distance from the first one is the row.
    if (id >= kStoryRoomListFirstIn && id < kStoryRoomListFirstIn + kStoryRoomListRows) {
        const StoryFieldRoomListEntry* room = RoomAt(id - kStoryRoomListFirstIn);
        if (room == nullptr) return CCtrlDialog::OnCommand(id);
        // Stored as a copy before the request or prompt, so the chosen room is still known if the
        // list is replaced in the meantime.
        CStoryFieldRoomMng::Instance().pending = *room;
        // A locked room sends nothing yet: the prompt does so through SendJoin. An open room is
        // joined directly with an empty password.
        if (room->passwordFlag != 0) {
            OpenStoryFieldPwdInputWnd(room->roomId);
        } else {
            SendStoryFieldRoomJoin(static_cast<int32_t>(room->roomId), u"");
        }
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CStoryFieldRoomListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kRoomListTipFirst || key >= kRoomListTipFirst + 10000) return CCtrlDialog::GetToolTip(key, request, extra);
    // Reverses the key formula: 10302 gives row 3 and column 2. A row without a room, or a column
    // other than 0 to 3, leaves the tip empty.
    const int32_t row = (key - kRoomListTipFirst) / 100, column = (key - kRoomListTipFirst) % 100;
    const StoryFieldRoomListEntry* room = RoomAt(row);
    std::u16string tip;
    if (room != nullptr) {
        if (column == 0) {
            if (const StoryCaptureRecord* story = StoryOf(*room)) tip = StoryEntryName(*story);
        } else if (column == 1) {
            tip = room->title;
        } else if (column == 2) {
            tip = room->leader;
        } else if (column == 3) {
            tip = room->comment;
        }
    }
    return pp_ui::AnswerTip(request, tip) ? 1 : 0;
}

void CStoryFieldRoomListWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    for (int32_t c = 0; c < 4; ++c) {
        const Rect frame = RoomListBox(RoomListPart(u"FRAME_", c).c_str());
        // The layout has one frame for each column, repeated down the rows. Rows without a room
        // get their frames too, so the grid keeps its shape.
        for (int32_t r = 0; r < kStoryRoomListRows; ++r) {
            pp_ui::DrawFrame(*this, Rect{frame.left, frame.top + r * rowStep_, frame.right, frame.bottom + r * rowStep_},
                             1);
        }
    }
    pp_ui::DrawFrame(*this, pageLine.rect, 1);
}

void CStoryFieldRoomListWnd::OnClose() {
    CloseStoryFieldPwdInputWnd();
    // Only a form in create mode belongs to this window. One in edit mode is left open, and -1
    // means there is none.
    if (StoryFieldRoomEditMode() == 0) CloseStoryFieldRoomEditWnd();
    SendGroupRoomListClose();
    if (vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr) {
        tips->DelAllTools(this);
        // The key marks' tips were registered under the marks themselves, so removing the window's
        // tips does not cover them.
        for (Row& row : rows) tips->DelAllTools(&row.key);
    }
    CCtrlDialog::OnClose();
}

// The password prompt.

CStoryFieldPwdInputWnd& CStoryFieldPwdInputWnd::Instance() {
    static CStoryFieldPwdInputWnd window;
    return window;
}

// Ends in the same request as the direct join in OnCommand; only the password differs.
void CStoryFieldPwdInputWnd::SendJoin(const std::u16string& password) {
    SendStoryFieldRoomJoin(roomId, password.c_str());
}

// Openers.

void OpenStoryFieldRoomListWnd() {
    pp_ui::CreateCentred(CStoryFieldRoomListWnd::Instance(), kRoomListLayout, "GAME_STORYFIELD_ROOMLIST_WND_TITLE",
                         kRoomListStyle, kStoryRoomListId);
}

void CloseStoryFieldRoomListWnd() {
    if (IsStoryFieldRoomListWndOpen()) CStoryFieldRoomListWnd::Instance().Destroy();
}

bool IsStoryFieldRoomListWndOpen() { return CStoryFieldRoomListWnd::Instance().IsCreated() != 0; }

// A negative result leaves the rows as they are. The window may be closed by then, which Fill
// checks itself.
void RefreshStoryFieldRoomList(int32_t result) {
    if (result >= 0) CStoryFieldRoomListWnd::Instance().Fill();
}

void OpenStoryFieldPwdInputWnd(uint32_t roomId) {
    // The prompt keeps the room number as a signed value, the type the join request takes.
    OpenRoomPasswordPrompt(CStoryFieldPwdInputWnd::Instance(), static_cast<int32_t>(roomId));
}

// Does nothing while the prompt is closed, so the list's OnClose can call it without asking first.
void CloseStoryFieldPwdInputWnd() {
    if (IsStoryFieldPwdInputWndOpen()) CStoryFieldPwdInputWnd::Instance().Destroy();
}

bool IsStoryFieldPwdInputWndOpen() { return CStoryFieldPwdInputWnd::Instance().IsCreated() != 0; }
