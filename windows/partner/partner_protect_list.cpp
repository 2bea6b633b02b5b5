/*
 * Runs the window that lists partner-protect rooms and turns its buttons into requests. The rows
 * are a view of the page held in the room state of CPartnerProtectMng: Refresh fills the controls
 * from that page, while clicks and tool tips look the room up again by its row. OnCreate has to
 * build the controls before Refresh can fill them, and Refresh also works out which row is the
 * player's own room, which OnCommand relies on. Paging and filtering do not touch the rows
 * themselves; they ask for a list through RequestList. The question about the own room is answered
 * later, through the relay, in OnMessage.
 */
#include "windows/partner/partner_protect_list.h"

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/partner_tables.h"
#include "game/partner_protect.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/toolkit/tex_font.h"
#include "windows/partner/partner_protect_join.h"
#include "windows/partner/partner_protect_room_set.h"
#include "windows/partner/partner_protect_ui.h"

using vanta::Rect;

namespace pp_list {
namespace {

constexpr const char16_t* kListLayout = u"UI_PARTNERPROTECT_LIST_WND";
constexpr uint32_t kListStyle = 0x12C00000;  // visible, caption, close icon
constexpr int32_t kListMasterNameWidth = 100;
constexpr const char16_t* kListColumns[4] = {u"LV", u"ROOM", u"NUM", u"COMMENT"};
// Tool tip keys of the rows are this base plus 100 * row + column, so row 3, column 2 has key
// 10302. Column 90 stands for the difficulty picture, well clear of the text columns 0 to 3.
constexpr int32_t kListTipFirst = 10000;
constexpr int32_t kListTipSearch = 30000;

Rect ListBox(const char16_t* part, int32_t dy = 0) { return pp_ui::PartRect(kListLayout, part, 0, dy); }

// Joins a part prefix and a column suffix to a layout part name: "STC_" with column 1 gives
// "STC_ROOM". The column must be 0 to 3, as it is not checked.
std::u16string ListPart(const char16_t* prefix, int32_t column) { return std::u16string(prefix) + kListColumns[column]; }

// Gives the room shown in a row, or null when the row lies past the end of the page. The pointer
// goes into the page vector, so it must not be kept once the page can change; callers fetch it
// anew for each use.
const RoomRecord* ListRoomAt(int32_t row) {
    const std::vector<RoomRecord>& page = CPartnerProtectMng::Rooms().page;
    return row >= 0 && row < static_cast<int32_t>(page.size()) ? &page[static_cast<size_t>(row)] : nullptr;
}

}  // namespace
}  // namespace pp_list

using namespace pp_list;

CPartnerProtectListWnd& CPartnerProtectListWnd::Instance() {
    static CPartnerProtectListWnd window;
    return window;
}

// The filter is held as an index into the stage table, but a list request wants the stage's
// number. Both a negative index and an index without a stage give -1, which asks for any stage.
int32_t CPartnerProtectListWnd::FilterStageNumber() const {
    const PartnerProtectGroup* stage = CPartnerProtectContainer::Instance().GetGroupAt(stageFilter);
    return stageFilter >= 0 && stage != nullptr ? stage->groupId : -1;
}

int32_t CPartnerProtectListWnd::OnCreate() {
    // An empty picture box that draws nothing. It is handed to ShowMsgBox as the receiver of the
    // answer, so it has to exist before a join button can open a question.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    pp_ui::MakeButton(create_, this, ListBox(u"BTN_CREATE"), kPPListCreate, {3473, 3476, 3474, 3475, 3477});
    pp_ui::MakeButton(search_, this, ListBox(u"BTN_SEARCH"), kPPListSearch, {3483, 3486, 3484, 3485, 3487});
    pp_ui::MakeButton(update_, this, ListBox(u"BTN_UPDATE"), kPPListUpdate, {987, 990, 988, 989, 987});
    pp_ui::MakeButton(reset_, this, ListBox(u"BTN_RESET"), kPPListReset, {1040, 1043, 1041, 1042, 1040});
    pp_ui::AddTip(this, ListBox(u"BTN_RESET"), kPPListReset);
    pp_ui::MakeButton(left_, this, ListBox(u"BTN_LEFT"), kPPListLeft, {937, 940, 938, 939, 937});
    pp_ui::MakeButton(right_, this, ListBox(u"BTN_RIGHT"), kPPListRight, {942, 945, 943, 944, 942});
    for (int32_t c = 0; c < 4; ++c) {
        const std::string key = "GAME_PARTNERPROTECT_LIST_SORT_" + std::to_string(c);
        pp_ui::MakeStatic(headers_[static_cast<size_t>(c)], this, ListBox(ListPart(u"SORTBTN_", c).c_str()), vanta::kTextCentred,
                          pp_ui::kWhite, pp_ui::Text(key.c_str()));
    }
    // Rows share one set of layout parts, each row moved down by this step. With a step of 20, row
    // 3 lies 60 below row 0. Draw uses the same step, so frames and texts stay aligned.
    rowStep_ = pp_ui::PartCode(kListLayout, u"BTN_IN", u"y_offset", 20);
    for (int32_t r = 0; r < kPPListRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        const int32_t dy = r * rowStep_;
        vanta::CStatic* statics[4] = {&row.level, &row.room, &row.members, &row.comment};
        for (int32_t c = 0; c < 4; ++c) {
            const Rect box = ListBox(ListPart(u"STC_", c).c_str(), dy);
            pp_ui::MakeStatic(*statics[c], this, box, 0, pp_ui::kWhite);
            pp_ui::AddTip(this, box, kListTipFirst + 100 * r + c);
        }
        // The button's id carries its row: OnCommand subtracts kPPListFirstJoin to get it back.
        // The ids up to kPPListFirstJoin + kPPListRows - 1 must therefore stay free for these
        // buttons.
        pp_ui::MakeButton(row.join, this, ListBox(u"BTN_IN", dy), kPPListFirstJoin + r, {3493, 3496, 3494, 3495, 3497});
        row.key.Create(vanta::kStyleVisible, ListBox(u"PICT_KEY", dy), this, 0);
        row.key.SetImage(153);
        row.difficulty.Create(vanta::kStyleVisible, ListBox(u"PICT_DIF", dy), this, 0);
    }
    pp_ui::MakeStatic(searchLine, this, ListBox(u"STC_SEARCH"), 0, pp_ui::kDarkBrown);
    searchLine.SetFont(vanta::GetTexFont(2));
    pp_ui::AddTip(this, ListBox(u"STC_SEARCH"), kListTipSearch);
    pp_ui::MakeStatic(pageLine, this, ListBox(u"STC_PAGE"), vanta::kTextCentred, pp_ui::kWhite);
    const int32_t result = CCtrlDialog::OnCreate();
    // Fills the rows at once from the page already held, so the window does not open with blank
    // controls.
    Refresh();
    return result;
}

// Redraws the state of the whole window from the room state and the filter. It can be called at
// any time, as it does nothing while the window is not created, and it must run after the page,
// the filter or the member list has changed.
void CPartnerProtectListWnd::Refresh() {
    if (!IsCreated()) return;
    const PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    if (stageFilter < 0) {
        searchLine.SetText(pp_ui::Text("GAME_PARTNERPROTECT_LIST_SEARCH_OFF").c_str());
        searchLine.textColour = pp_ui::kDarkBrown;
    } else {
        searchLine.SetText(pp_ui::Text("GAME_PARTNERPROTECT_LIST_SEARCH_ON").c_str());
        searchLine.textColour = pp_ui::kRed;
    }
    // The current page counts from 0 but is shown from 1: page 0 of 5 reads as 1 of 5.
    pageLine.SetText(pp_ui::Fraction(rooms.currentPage + 1, rooms.pageCount).c_str());
    // The name of the master of the room the player is in. It stays empty when the member list has
    // no master entry, and then no row is taken as the own room.
    const std::u16string ownMaster = [] {
        const CPPMemberMng& members = CPPMemberMng::GetInstance();
        const MemberEntry* master = members.FindMember(members.masterId);
        return master != nullptr ? master->name : std::u16string();
    }();
    ownRoomRow_ = -1;
    for (int32_t r = 0; r < kPPListRows; ++r) {
        Row& row = rows[static_cast<size_t>(r)];
        const RoomRecord* room = ListRoomAt(r);
        // Drops the tip of the difficulty picture before the row is looked at, since the row may
        // now be empty or have an unknown stage. It is added again below only when the picture is
        // shown.
        pp_ui::RemoveTip(this, kListTipFirst + 100 * r + 90);
        if (room == nullptr) {
            for (vanta::CStatic* s : {&row.level, &row.room, &row.members, &row.comment}) s->ShowWindow(0);
            row.join.ShowWindow(0);
            row.key.ShowWindow(0);
            row.difficulty.ShowWindow(0);
            continue;
        }
        for (vanta::CStatic* s : {&row.level, &row.room, &row.members, &row.comment}) s->ShowWindow(1);
        row.room.SetText(room->name.c_str());
        // The master's name is shortened before the counts are added, so a long name cannot push
        // them out of the column. The text reads like "Name (2/4)"; the full name is in the tool
        // tip.
        const std::u16string cut = pp_ui::CutTextToWidth(room->masterName, kListMasterNameWidth);
        row.members.SetText(FillTextArguments(u"%s (%d/%d)", {TextArgument::Text(cut.c_str()),
                                                              TextArgument::Number(room->memberCount),
                                                              TextArgument::Number(room->memberLimit)})
                                .c_str());
        // The comment keeps to its column on one line.
        const int32_t commentWidth = row.comment.rect.Width() - 2 * row.comment.marginX;
        // The width leaves out the margin on both sides: a column 200 wide with a margin of 2
        // leaves 196 for the text. GetToolTip gives the uncut comment.
        row.comment.SetText(pp_ui::CutLineWithLeader(room->comment, commentWidth).c_str());
        if (const PartnerProtectEntry* e = CPartnerProtectContainer::Instance().FindEntry(room->stageEntryId)) {
            row.level.SetText(e->name.c_str());
            row.difficulty.SetImage(pp_ui::kDifficultyImage + e->order);
            row.difficulty.ShowWindow(1);
            pp_ui::AddTip(this, row.difficulty.rect, kListTipFirst + 100 * r + 90);
        } else {
            row.level.SetText(u"");
            row.difficulty.ShowWindow(0);
        }
        row.join.ShowWindow(1);
        // The order of these cases matters. The own room comes first, so its button keeps its own
        // look even when the room is full or in a stage; a running stage then goes before the
        // check for a free place. The row is found by comparing master names.
        if (!ownMaster.empty() && ownMaster == room->masterName) {
            pp_ui::SetButtonImages(row.join, {3498, 3501, 3499, 3500, 3502});
            ownRoomRow_ = r;
        } else if (room->inStage != 0) {
            pp_ui::SetButtonImages(row.join, {3508, 3511, 3509, 3510, 3512});
        } else if (room->memberCount < room->memberLimit) {
            pp_ui::SetButtonImages(row.join, {3493, 3496, 3494, 3495, 3497});
        } else {
            pp_ui::SetButtonImages(row.join, {3503, 3506, 3504, 3505, 3507});
        }
        row.key.ShowWindow(room->passwordFlag != 0 ? 1 : 0);
    }
}

int32_t CPartnerProtectListWnd::OnCommand(int32_t id) {
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    switch (id) {
        case kPPListCreate: CPartnerProtectMng::RequestCreateOpen(); return 1;
        case kPPListUpdate:
            CPartnerProtectMng::RequestList(rooms.currentPage, FilterStageNumber(), difficultyFilter);
            return 1;
        case kPPListLeft:
            if (rooms.currentPage >= 1) {
                CPartnerProtectMng::RequestList(rooms.currentPage - 1, FilterStageNumber(), difficultyFilter);
            }
            return 1;
        case kPPListRight:
            // The last page has index pageCount - 1. With 5 pages, index 4 goes no further, and
            // with no pages the limit is -1, so nothing is requested.
            if (rooms.currentPage < rooms.pageCount - 1) {
                CPartnerProtectMng::RequestList(rooms.currentPage + 1, FilterStageNumber(), difficultyFilter);
            }
            return 1;
        case kPPListSearch: OpenPartnerProtectSearch(); return 1;
        case kPPListReset:
            // Page and filter are cleared together with the request, so that a later refresh or
            // page step does not go back to the old filter.
            rooms.currentPage = 0;
            stageFilter = -1;
            difficultyFilter = -1;
            CPartnerProtectMng::RequestList(0, -1, -1);
            return 1;
        default: break;
    }
    if (id >= kPPListFirstJoin && id < kPPListFirstJoin + kPPListRows) {
        const int32_t row = id - kPPListFirstJoin;
        const RoomRecord* room = ListRoomAt(row);
        // The row may have emptied since the click was possible, and while a request is under way
        // a further join is ignored. The click counts as handled in both cases.
        if (room == nullptr || CPartnerProtectMng::IsBusy()) return 1;
        if (row == ownRoomRow_) {
            const std::u16string text = pp_ui::Text(CPartnerProtectMng::IsRoomMaster()
                                                        ? "GAME_PARTNERPROTECT_LIST_BREAK_MSG"
                                                        : "GAME_PARTNERPROTECT_LIST_LEAVE_MSG");
            ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPPOwnRoomAnswer);
        } else if (room->passwordFlag != 0) {
            // The room is put into the pending record before the prompt opens, because the prompt
            // itself is given only the room's id.
            rooms.pending.Assign(*room);
            OpenPartnerProtectPassword(room->roomId);
        } else {
            // Without a password the room is first looked at, not joined: its record goes into the
            // viewed room and its details are requested.
            rooms.viewed.Assign(*room);
            CPartnerProtectMng::RequestRoomInfo(room->roomId, false);
        }
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CPartnerProtectListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Answers of message boxes arrive as a command with the message box's control id in lParam and
    // the answer code in wParam. Codes other than kPPOwnRoomAnswer are taken here too and do
    // nothing.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        if (static_cast<int32_t>(wParam) == kPPOwnRoomAnswer) {
            // The role is asked again now, not remembered from the question, so a change of master
            // while the box was open decides which request goes out.
            if (CPartnerProtectMng::IsRoomMaster()) {
                SendPartnerProtectOut();  // 9067: the master breaks the room up
            } else {
                SendPartnerProtectLeave();
            }
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CPartnerProtectListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    std::u16string tip;
    if (key >= kListTipFirst && key < kListTipFirst + 10000) {
        // Undoes the key made in OnCreate and Refresh: 10390 gives row 3, column 90. A row without
        // a room leaves the tip empty.
        const int32_t row = (key - kListTipFirst) / 100, column = (key - kListTipFirst) % 100;
        if (const RoomRecord* room = ListRoomAt(row)) {
            // The level text and the difficulty picture share one tip, the description of the
            // stage. It is built in a buffer owned by CPartnerProtectMng and then copied.
            if (column == 0 || column == 90) {
                const pp_ui::StageOfEntry stage = pp_ui::FindStageOfEntry(room->stageEntryId);
                std::u16string& buffer = CPartnerProtectMng::StageInfoBuffer();
                CPartnerProtectMng::FormatStageInfo(stage.stageNumber, stage.difficulty, &buffer);
                tip = buffer;
            } else if (column == 1) {
                tip = room->name;
            } else if (column == 2) {
                tip = room->masterName;
            } else if (column == 3) {
                tip = room->comment;
            }
        }
    } else if (key == kListTipSearch) {
        const PartnerProtectGroup* stage = CPartnerProtectContainer::Instance().GetGroupAt(stageFilter);
        // A tip is made only while a stage is chosen. The stage is named by the first of its
        // entries, so a stage without entries has to be ruled out before begin() is read.
        if (stageFilter >= 0 && stage != nullptr && !stage->entries.empty()) {
            const std::u16string dif = LookupTextF("GAME_PARTNERPROTECT_LIST_SEARCH_DIF%d", difficultyFilter);
            std::u16string& buffer = CPartnerProtectMng::SearchTipBuffer();
            buffer = FillTextArguments(pp_ui::Text("GAME_PARTNERPROTECT_LIST_SEARCH_STAGE"),
                                       {TextArgument::Text(stage->entries.begin()->second.name.c_str()),
                                        TextArgument::Text(dif.c_str())})
                         .substr(0, 255);
            tip = buffer;
        }
    } else if (key == kPPListReset) {
        tip = pp_ui::Text("GAME_PARTNERPROTECT_LIST_SEARCH_RESET");
    }
    if (pp_ui::AnswerTip(request, tip)) return 1;
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// The frames are drawn for every row, with or without a room, so the grid keeps its shape on a
// short last page.
void CPartnerProtectListWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    for (int32_t c = 0; c < 4; ++c) {
        const Rect frame = ListBox(ListPart(u"FRAME_", c).c_str());
        for (int32_t r = 0; r < kPPListRows; ++r) {
            pp_ui::DrawFrame(*this, Rect{frame.left, frame.top + r * rowStep_, frame.right, frame.bottom + r * rowStep_},
                             1);
        }
    }
    pp_ui::DrawFrame(*this, pageLine.rect, 1);
}

// The windows opened from the list are closed before the list itself, so none of them stays behind
// without it. OnListClosed runs while this window still exists.
void CPartnerProtectListWnd::OnClose() {
    ClosePartnerProtectSet();
    ClosePartnerProtectSearch();
    ClosePartnerProtectMember();
    ClosePartnerProtectPassword();
    CPartnerProtectMng::OnListClosed();
    CCtrlDialog::OnClose();
}

void OpenPartnerProtectList() {
    pp_ui::CreateCentred(CPartnerProtectListWnd::Instance(), kListLayout, "GAME_PARTNERPROTECT_LIST_TITLE", kListStyle, kPPListId);
}

void ClosePartnerProtectList() {
    if (IsPartnerProtectListOpen()) CPartnerProtectListWnd::Instance().Destroy();
}

bool IsPartnerProtectListOpen() { return CPartnerProtectListWnd::Instance().IsCreated() != 0; }
