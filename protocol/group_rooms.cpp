/*
 * Applies the server's group messages to client state and refreshes the window that shows it. The
 * mode in GetGroupInfo() splits most handlers: mode 3 works on the story-field room manager, any
 * other mode on the another-world team. A handler that receives a new mode therefore has to store
 * it before it calls IsRoom() or OwnSlot(). Members are kept by slot, and a removal moves the
 * later ones up, so the own slot is corrected right after it. Records with a slot outside the
 * table are dropped, and the handlers return 0 in every case.
 */
#include "protocol/group_rooms.h"

#include <algorithm>
#include <string>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "session/server_link.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_order_list.h"
#include "windows/minigame/another_world.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_room_edit_wnd.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_rooms.h"

namespace {

// Marks a room member without a job; a job id of 0, from a message or from the own data, is turned
// into this value.
constexpr int16_t kNoJob = -100;
constexpr uint8_t kOwnMemberByte = 255;
constexpr uint8_t kFormNoJob = 3;
constexpr size_t kRoomTextChars = 256;
constexpr size_t kGroupRoomsListTextChars = 128;
constexpr size_t kListCommentChars = 1024;
constexpr int32_t kSlots = CStoryFieldRoomMng::kSlots;
constexpr uint8_t kReasonNotStarted = 2;
constexpr uint8_t kLastReason = 4;

// Reads the stored mode on each call, so the answer changes as soon as a handler writes another
// mode.
bool IsRoom() { return GetGroupInfo().mode == kGroupModeStoryRoom; }
CStoryFieldRoomMng& Room() { return CStoryFieldRoomMng::Instance(); }
AnotherWorldTeam& Team() { return GetAnotherWorldTeam(); }

// The text of a key formed with n, when the table has one.
void LogKey(const char* family, int32_t n) {
    const std::u16string& text = LookupTextF(family, n);
    if (!text.empty()) LogSystemLine(text);
}
// A result or reason byte counts as signed (0xFE is -2).
void LogKey(const char* family, uint8_t code) { LogKey(family, static_cast<int32_t>(static_cast<int8_t>(code))); }

// An empty text is skipped, so a reason without a table entry leaves no blank line in the log.
void LogWithName(const std::u16string& text, const std::u16string& name) {
    if (!text.empty()) LogSystemLine(FillTextArguments(text, {TextArgument::Text(name.c_str())}));
}

// A slot past the member table drops the record.
bool SlotInTable(int32_t slot, uint16_t id) {
    // Valid slots run from 0 to kSlots - 1. Handlers call this before they index a member table
    // with a slot from a message.
    if (slot >= 0 && slot < kSlots) return true;
    WriteClientLogF(1, 0, "group message %u: member slot %d outside the table; dropped", id, slot);
    return false;
}

// The own member's slot: the room manager's in a story-field room, the
// group's otherwise.
int8_t& OwnSlot() { return IsRoom() ? Room().mySlot : GetGroupInfo().ownSlot; }

// The group's own slot starts at -1, which is no index; test it here before using it on a member
// table.
bool OwnSlotValid() { return OwnSlot() >= 0 && OwnSlot() < kSlots; }

// Joins the first three values of both lists by index and fills gaps with 0. For a = {5, 6} and b
// = {7} the result is {5, 7}, {6, 0}, {0, 0}.
std::array<std::pair<uint32_t, uint32_t>, 3> Pairs(const wire::Span<uint32_t>& a, const wire::Span<uint32_t>& b) {
    std::array<std::pair<uint32_t, uint32_t>, 3> pairs{};
    for (int32_t k = 0; k < 3; ++k) {
        pairs[static_cast<size_t>(k)] = {k < a.count ? a[k] : 0u, k < b.count ? b[k] : 0u};
    }
    return pairs;
}

// A flag value taken as a signed byte shifted by bit, or the bit cleared.
void ChangeFlag(uint32_t& flags, uint8_t bit, uint8_t value) {
    // Shifting a 32-bit value by 32 or more is undefined in C++, so a bit number that large
    // changes nothing.
    if (bit >= 32) return;
    if (value != 0) {
        // The sign is carried along before the shift. With bit 4, value 1 sets 0x10, while 0xFF
        // counts as -1 and sets bit 4 and all bits above it, 0xFFFFFFF0. Bits already set stay
        // set.
        flags |= static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(value))) << bit;
    } else {
        flags &= ~(1u << bit);
    }
}

// Unlike ChangeFlag, a nonzero value sets exactly the one bit: bit 3 with value 2 gives 0x08 here,
// where ChangeFlag gives 0x10.
void SetOwnBit(uint32_t& flags, uint8_t bit, uint8_t value) {
    if (bit >= 32) return;
    if (value != 0) {
        flags |= 1u << bit;
    } else {
        flags &= ~(1u << bit);
    }
}

// Closes the window first, then resets the room data it was showing.
void CloseRoom() {
    CloseStoryFieldRoomWnd();
    Room().Reset();
}

// The slot of a member that left; the own slot follows the members moving up.
void FollowRemoval(int32_t slot) {
    int8_t& own = OwnSlot();
    // With the own slot at 3, removing slot 1 makes it 2, while removing slot 5 leaves it at 3. An
    // unknown own slot of -1 is never greater than a valid slot and stays as it is.
    if (own > slot) --own;
}

// The own character's persistent id: the one the game server gave with the
// character's entry, else the one its appearance carried.
uint32_t OwnGroupCharaId(const CMyPlayerChara& own) {
    const uint32_t entered = GetMyPlayerEntryValues().characterId;
    return entered != 0 ? entered : static_cast<uint32_t>(own.GetCharaId());
}

// Builds the own entry from local data, because the create result carries no member fields. The
// stat pairs are not set here; OnGroupMember and OnGroupMemberValues fill them from their
// messages.
StoryFieldRoomMember OwnRoomMember(const CMyPlayerChara& own) {
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    StoryFieldRoomMember m;
    m.charaId = OwnGroupCharaId(own);
    m.name = own.GetName();
    // Either sign of having no job is enough: form 3 gives kNoJob even when a job id is set, and
    // so does a job id of 0.
    m.jobId = base.form == kFormNoJob || base.jobId == 0 ? kNoJob : static_cast<int16_t>(base.jobId);
    m.level = static_cast<uint8_t>(base.level);
    m.jobLevel = static_cast<uint8_t>(base.jobLevel);
    m.flags = 0;
    m.byte = kOwnMemberByte;
    return m;
}

// An another-world member left: when the own character moved up to the first
// place, it leads the group now.
void TakeOverLead() {
    // Call this after FollowRemoval. If the own slot is 1 and slot 0 leaves, only that correction
    // brings the own slot to 0, and the test would miss the change of lead before it.
    if (GetGroupInfo().ownSlot == 0) Team().captureMode = 1;
}

}  // namespace

GroupInfo& GetGroupInfo() {
    // Created on the first call and kept for the whole run, so all callers share one state through
    // the returned reference.
    static GroupInfo info;
    return info;
}

int32_t OnGroupRoomCreateResult(const RecordView<GroupRoomCreateResultMsg>& msg) {
    using namespace group;
    if (msg.Get<Result>() != 0) {
        LogSystemLine(LookupTextF("GAME_STORYFIELD_ROOMEDIT_ERR"));
        return 0;
    }
    CMyPlayerChara* own = OwnPlayerChara();
    // Without an own character there is no first member to enter, so the stored group stays
    // untouched.
    if (own == nullptr) return 0;
    GroupInfo& info = GetGroupInfo();
    // The mode has to be written before the next line, since OwnSlot() picks the room's or the
    // group's slot by it.
    info.mode = msg.Get<Mode>();
    // The creator takes the first place, and the own member entry is put at index 0 to match.
    OwnSlot() = 0;
    if (IsRoom()) {
        CStoryFieldRoomMng& room = Room();
        room.members[0] = OwnRoomMember(*own);
        room.AcceptPendingRoom();
        room.roomId = msg.Get<GroupId>();
        room.roomValue = msg.Get<GroupByte>();
        room.secondRoomValue = msg.Get<Value>();
        // The same message value serves twice for a room: as its second value and, signed, as the
        // current story id.
        room.currentStoryId = static_cast<int32_t>(msg.Get<Value>());
        CloseStoryFieldRoomEditWnd();
        CloseStoryFieldRoomListWnd();
        // A window that is already open is only refreshed; otherwise it is opened now that the
        // room data is complete.
        if (IsStoryFieldRoomWndOpen()) {
            RefreshStoryFieldRoomWnd();
        } else {
            OpenStoryFieldRoomWnd();
        }
        LogSystemLine(LookupTextF("GAME_STORYFIELD_ROOMEDIT_CREATE_ERR0"));
        return 0;
    }
    info.groupId = msg.Get<GroupId>();
    info.groupByte = msg.Get<GroupByte>();
    info.groupValue = msg.Get<Value>();
    // Members and unit order of an earlier team are wiped, so that the own entry is the only one
    // left in the new team.
    Team().members = {};
    Team().unitOrder = {};
    Team().members[0] = AnotherWorldMember{OwnGroupCharaId(*own), own->GetName(), 0, 0};
    RefreshAnotherOrderList();
    return 0;
}

int32_t OnGroupJoinResult(const RecordView<GroupJoinResultMsg>& msg) {
    using namespace group;
    const uint8_t result = msg.Get<Result>();
    if (result != 0) {
        // The byte goes through the signed overload of LogKey: 0xFD looks up the text for -3.
        LogKey("GAME_GROUP_IN_ERROR%d", result);
        return 0;
    }
    // The join result has no mode field, so the branch follows the mode stored by an earlier
    // message.
    if (IsRoom()) {
        CloseStoryFieldRoomListWnd();
        Room().AcceptPendingRoom();
        Room().roomId = msg.Get<GroupId>();
        RefreshStoryFieldRoomWnd();
    } else {
        GetGroupInfo().groupId = msg.Get<GroupId>();
    }
    LogSystemLine(LookupTextF("GAME_GROUP_ENTRY"));
    return 0;
}

int32_t OnGroupInfo(const RecordView<GroupInfoMsg>& msg) {
    using namespace group;
    GroupInfo& info = GetGroupInfo();
    // The group's own record is filled for both kinds of group; the room manager gets its copies
    // further down only in mode 3. The mode is stored before IsRoom() is asked, so that a change
    // of kind takes effect within this message.
    info.groupId = msg.Get<GroupId>();
    info.mode = msg.Get<Mode>();
    info.groupByte = msg.Get<GroupByte>();
    info.groupValue = msg.Get<Value>();
    RefreshAnotherOrderList();
    // A team has no use for the title, comment and finished fields, so the handler ends here for
    // it.
    if (!IsRoom()) return 0;
    CStoryFieldRoomMng& room = Room();
    room.roomId = info.groupId;
    room.roomValue = info.groupByte;
    room.finished = msg.Get<Finished>();
    room.title = ReceivedText(msg.Get<Title>().Text(), kRoomTextChars);
    room.comment = ReceivedText(msg.Get<Comment>().Text(), kRoomTextChars);
    room.secondRoomValue = info.groupValue;
    room.currentStoryId = static_cast<int32_t>(info.groupValue);
    CloseStoryFieldRoomListWnd();
    if (IsStoryFieldRoomWndOpen()) {
        RefreshStoryFieldRoomWnd();
    } else {
        OpenStoryFieldRoomWnd();
    }
    return 0;
}

int32_t OnGroupMember(const RecordView<GroupMemberMsg>& msg) {
    using namespace group;
    const int32_t slot = msg.Get<Slot>();
    if (!SlotInTable(slot, GroupMemberMsg::kId)) return 0;
    GroupInfo& info = GetGroupInfo();
    const uint32_t charaId = msg.Get<CharaId>();
    const std::u16string name = ReceivedText(msg.Get<Name>().Text(), kRoomTextChars);
    const CMyPlayerChara* own = OwnPlayerChara();
    // Own and received ids are compared in the form OwnGroupCharaId gives, the same one used when
    // the own entry is created.
    const bool isOwn = own != nullptr && OwnGroupCharaId(*own) == charaId;
    bool wasEmpty = false;
    if (IsRoom()) {
        CStoryFieldRoomMng& room = Room();
        room.roomId = msg.Get<GroupId>();
        StoryFieldRoomMember& m = room.members[static_cast<size_t>(slot)];
        // Must be read before the entry is overwritten below. It tells a newcomer from an update
        // to a member already listed, and only a newcomer may get the joining line.
        wasEmpty = m.charaId < 1;
        const auto job = static_cast<int16_t>(msg.Get<JobId>());
        // The whole entry is replaced, so nothing of a former occupant of the slot remains. Job id
        // 0 becomes kNoJob.
        m = StoryFieldRoomMember{
            charaId, job == 0 ? kNoJob : job, msg.Get<Level>(),      msg.Get<JobLevel>(),
            name,    msg.Get<Flags>(),        msg.Get<MemberByte>(), Pairs(msg.Get<Values1>(), msg.Get<Values2>())};
        if (own != nullptr) {
            if (isOwn) {
                room.mySlot = static_cast<int8_t>(slot);
            } else if (room.mySlot > 0 && wasEmpty && room.mySlot < slot) {
                LogWithName(LookupTextF("GAME_GROUP_IN"), name);
            }
        }
        RefreshStoryFieldRoomWnd();
        return 0;
    }
    info.groupId = msg.Get<GroupId>();
    AnotherWorldMember& m = Team().members[static_cast<size_t>(slot)];
    wasEmpty = m.charaId < 1;
    m = AnotherWorldMember{charaId, name, msg.Get<Flags>(), msg.Get<MemberByte>()};
    if (isOwn) {
        // This is how the own place in a team becomes known after joining; later removals shift it
        // through FollowRemoval.
        info.ownSlot = static_cast<int8_t>(slot);
    } else if (info.ownSlot >= 0 && wasEmpty && info.ownSlot < slot) {
        LogWithName(LookupTextF("GAME_GROUP_IN"), name);
    }
    RefreshAnotherOrderList();
    return 0;
}

int32_t OnGroupMemberValues(const RecordView<GroupMemberValuesMsg>& msg) {
    using namespace group;
    // Only room members hold stat pairs, so the message has no effect on a team.
    if (!IsRoom()) return 0;
    const int32_t slot = msg.Get<Slot>();
    if (!SlotInTable(slot, GroupMemberValuesMsg::kId)) return 0;
    Room().members[static_cast<size_t>(slot)].pairs = Pairs(msg.Get<Values1>(), msg.Get<Values2>());
    RefreshStoryFieldRoomWnd();
    return 0;
}

int32_t OnGroupMemberFlag(const RecordView<GroupMemberFlagMsg>& msg) {
    const int32_t slot = msg.Get<0>(0);
    if (!SlotInTable(slot, GroupMemberFlagMsg::kId)) return 0;
    // The three bytes are slot, bit number and value, in that order.
    const uint8_t bit = msg.Get<0>(1), value = msg.Get<0>(2);
    if (IsRoom()) {
        ChangeFlag(Room().members[static_cast<size_t>(slot)].flags, bit, value);
        RefreshStoryFieldRoomWnd();
    } else {
        ChangeFlag(Team().members[static_cast<size_t>(slot)].flags, bit, value);
        RefreshAnotherOrderList();
    }
    return 0;
}

int32_t OnGroupStateChangeResult(const RecordView<GroupStateChangeResultMsg>& msg) {
    // Read as signed, so that the error codes compare as negative numbers: 0xFC is -4.
    const int32_t result = static_cast<int8_t>(msg.Get<0>(0));
    const uint8_t bit = msg.Get<0>(1), value = msg.Get<0>(2);
    // An own slot of -1 turns into a huge index here, so the value may be used only behind
    // OwnSlotValid().
    const size_t own = static_cast<size_t>(OwnSlot());
    if (IsRoom()) {
        if (result != 0) {
            LogKey("GAME_GROUP_STATE_CHANGE_ERROR%d", result);
            return 0;
        }
        if (OwnSlotValid()) SetOwnBit(Room().members[own].flags, bit, value);
        RefreshStoryFieldRoomWnd();
        return 0;
    }
    // A team reports only the errors -4 and -3; other failures pass silently and leave the flags
    // alone. A room reports every nonzero result.
    if (result == -4 || result == -3) {
        LogKey("GAME_GROUP_STATE_CHANGE_ERROR%d", result);
    } else if (result == 0) {
        if (OwnSlotValid()) SetOwnBit(Team().members[own].flags, bit, value);
        RefreshAnotherOrderList();
    }
    return 0;
}

int32_t OnGroupKicked(const RecordView<GroupKickedMsg>& msg) {
    const int32_t slot = msg.Get<group::Slot>();
    if (!SlotInTable(slot, GroupKickedMsg::kId)) return 0;
    // Only a first byte of 0 removes the member; with any other value the member tables stay as
    // they are.
    const bool announce = msg.Get<0>() == 0;
    if (IsRoom()) {
        if (!announce) return 0;
        // The name is read before RemoveMember, because afterwards the slot may hold the next
        // member.
        LogWithName(LookupTextF("GAME_GROUP_OUT_KICK"), Room().members[static_cast<size_t>(slot)].name);
        Room().RemoveMember(slot);
        FollowRemoval(slot);
        RefreshStoryFieldRoomWnd();
        return 0;
    }
    AnotherWorldTeam& team = Team();
    // The selection is dropped even when no one is removed, as this comes before the test of the
    // first byte.
    if (IsAnotherOrderListWndOpen()) team.orderListSelection = -1;
    if (!announce) return 0;
    LogWithName(LookupTextF("GAME_GROUP_OUT_KICK"), team.members[static_cast<size_t>(slot)].name);
    // The order matters: the table closes the gap, then the own slot follows, and only then can
    // the own slot show whether the lead has passed on.
    team.RemoveMember(slot);
    FollowRemoval(slot);
    TakeOverLead();
    RefreshAnotherOrderList();
    return 0;
}

int32_t OnGroupLeaveResult(const RecordView<GroupLeaveResultMsg>& msg) {
    const uint8_t result = msg.Get<group::Result>();
    if (IsRoom()) {
        if (result != 0) {
            LogKey("GAME_GROUP_OUT_ERROR%d", result);
            return 0;
        }
        LogSystemLine(LookupTextF("GAME_GROUP_OUT_REASON0"));
        CloseRoom();
        return 0;
    }
    // A team leaves quietly on failure, and also when its order list is not open.
    if (!IsAnotherOrderListWndOpen() || result != 0) return 0;
    LogSystemLine(LookupTextF("GAME_GROUP_OUT_REASON0"));
    CloseAnotherWorldWnds();
    return 0;
}

int32_t OnGroupMemberLeft(const RecordView<GroupMemberLeftMsg>& msg) {
    using namespace group;
    const int32_t slot = msg.Get<Slot>();
    const uint8_t reason = msg.Get<Reason>();
    // The kind of group is taken once, so all later branches of this handler agree on it.
    const bool room = IsRoom();
    if (room) {
        // The leader ignores a member's leaving for reason 2.
        if (!IsStoryFieldRoomWndOpen() || (Room().IsLeader() && reason == kReasonNotStarted)) return 0;
    } else if (!IsAnotherOrderListWndOpen() || (GetGroupInfo().groupValue == 1 && reason == kReasonNotStarted)) {
        return 0;
    }
    // Texts are looked up only for reasons 0 to 4; a larger reason or a slot outside the table
    // ends the handler before any member is touched.
    if (reason > kLastReason || !SlotInTable(slot, GroupMemberLeftMsg::kId)) return 0;
    // When the own character is the one leaving, the windows close and the member table is not
    // edited. Others are named in the log and removed.
    if (slot == OwnSlot()) {
        LogSystemLine(LookupTextF("GAME_GROUP_OUT_REASON%d", reason));
        if (room) {
            CloseStoryFieldRoomWnd();
        } else {
            CloseAnotherWorldWnds();
        }
        return 0;
    }
    const std::u16string& who = LookupTextF("GAME_GROUP_OUT_WHO_REASON%d", reason);
    if (room) {
        LogWithName(who, Room().members[static_cast<size_t>(slot)].name);
        Room().RemoveMember(slot);
        FollowRemoval(slot);
        RefreshStoryFieldRoomWnd();
    } else {
        LogWithName(who, Team().members[static_cast<size_t>(slot)].name);
        Team().RemoveMember(slot);
        FollowRemoval(slot);
        TakeOverLead();
        RefreshAnotherOrderList();
    }
    return 0;
}

int32_t OnGroupDestroyed(const RecordView<GroupDestroyedMsg>& msg) {
    if (IsRoom()) {
        // CloseRoom also resets the room data, whereas OnGroupMemberLeft closes just the window
        // when the own character leaves.
        CloseRoom();
    } else {
        CloseAnotherWorldWnds();
    }
    LogKey("GAME_GROUP_DESTROY%d", msg.Get<group::Reason>());
    return 0;
}

int32_t OnGroupStartResult(const RecordView<GroupStartResultMsg>& msg) {
    const int32_t result = static_cast<int8_t>(msg.Get<group::Result>());
    if (IsRoom()) {
        if (result != 0) {
            LogKey("GAME_GROUP_START_ERROR%d", result);
            return 0;
        }
        Room().started = true;
        CloseStoryFieldRoomWnd();
        return 0;
    }
    if (result == 0) {
        CloseAnotherWorldWnds();
    } else if (result == -3 || (result >= -10 && result <= -5)) {
        LogKey("GAME_GROUP_START_ERROR%d", result);
    }
    return 0;
}

int32_t OnGroupSelectResult(const RecordView<GroupSelectResultMsg>& msg) {
    using namespace group;
    const uint8_t result = msg.Get<Result>();
    if (IsRoom()) {
        // The edit window closes on failure as well, so the error line is all that remains to be
        // seen.
        CloseStoryFieldRoomEditWnd();
        if (result != 0) {
            LogKey("GAME_GROUP_SELECT_ERROR%d", result);
            return 0;
        }
        CStoryFieldRoomMng& room = Room();
        // A new story makes the earlier preparation void: flag 0 of all members, the unit settings
        // and the formation are cleared before the new field is stored.
        room.SetAllMembersFlag(0, false);
        room.ResetUnitSettings();
        StoryFieldEntryState::Get().ResetFormation();
        StoryFieldEntryState::Get().chosenFieldId = static_cast<int32_t>(msg.Get<Value>());
        room.secondRoomValue = msg.Get<Value>();
        room.currentStoryId = static_cast<int32_t>(msg.Get<Value>());
        RefreshStoryFieldRoomWnd();
        return 0;
    }
    CloseAnotherCaptureWnd();
    if (result != 0) return 0;
    // Clears bit 0 and keeps the others: flags 5 becomes 4. Each member of the team has to be
    // marked anew after a new selection.
    for (AnotherWorldMember& m : Team().members) m.flags &= ~1u;
    GetGroupInfo().groupValue = msg.Get<Value>();
    RefreshAnotherOrderList();
    return 0;
}

int32_t OnGroupRoomListOpen(const RecordView<GroupRoomListOpenMsg>&) {
    OpenStoryFieldRoomListWnd();
    return 0;
}

int32_t OnGroupRoomList(const RecordView<GroupRoomListMsg>& msg) {
    using namespace group;
    const int32_t result = static_cast<int8_t>(msg.Get<Result>());
    CStoryFieldRoomMng& rooms = Room();
    // On a failed request the previous page and its entries stay in place; only the result is
    // handed to the list window.
    if (result == 0) {
        rooms.totalPages = static_cast<int16_t>(msg.Get<TotalPages>());
        rooms.currentPage = static_cast<int16_t>(msg.Get<CurrentPage>());
        rooms.ClearList();
        const wire::Span<const char*> titles = msg.Get<Titles>();
        const wire::Span<uint32_t> ids = msg.Get<RoomIds>();
        const wire::Span<const char*> leaders = msg.Get<Leaders>();
        const wire::ByteSpan counts = msg.Get<MemberCounts>(), limits = msg.Get<MemberLimits>(),
                             passwords = msg.Get<PasswordFlags>(), playing = msg.Get<PlayingFlags>();
        const wire::Span<uint32_t> stories = msg.Get<StoryIds>();
        const wire::Span<const char*> comments = msg.Get<Comments>();
        // The number of titles decides the number of rows. The other lists are read by the same
        // index and may be shorter: with 10 titles and 8 ids, rows 8 and 9 get room id 0. Texts
        // that are lacking become empty.
        for (int32_t k = 0; k < titles.count; ++k) {
            StoryFieldRoomListEntry e;
            e.title = ReceivedText(titles[k], kGroupRoomsListTextChars);
            e.roomId = k < ids.count ? ids[k] : 0;
            e.leader = k < leaders.count ? ReceivedText(leaders[k], kGroupRoomsListTextChars) : std::u16string();
            e.memberCount = k < counts.count ? counts.data[k] : 0;
            e.memberLimit = k < limits.count ? limits.data[k] : 0;
            e.passwordFlag = k < passwords.count ? passwords.data[k] : 0;
            e.storyId = k < stories.count ? stories[k] : 0;
            e.comment = k < comments.count ? ReceivedText(comments[k], kListCommentChars) : std::u16string();
            e.playing = k < playing.count ? playing.data[k] : 0;
            rooms.AddListEntry(e);
        }
    }
    // Called for every result, so the window can react to an error as well as to a new page.
    RefreshStoryFieldRoomList(result);
    return 0;
}

int32_t OnGroupRestartResult(const RecordView<GroupRestartResultMsg>& msg) {
    const uint8_t result = msg.Get<group::Result>();
    if (result != 0) LogKey("GAME_GROUP_RESTART_ERROR%d", result);
    return 0;
}

int32_t OnGroupFinished(const RecordView<GroupFinishedMsg>& msg) {
    // The finished value belongs to rooms alone, so a team ignores it.
    if (!IsRoom()) return 0;
    Room().finished = msg.Get<group::Finished>();
    RefreshStoryFieldRoomWnd();
    return 0;
}

// Redraws the room window from the data already held; the byte in the message is not read.
int32_t OnGroupRefresh(const RecordView<GroupRefreshMsg>&) {
    RefreshStoryFieldRoomWnd();
    return 0;
}

int32_t OnGroupRoomUpdateResult(const RecordView<GroupRoomUpdateResultMsg>& msg) {
    const uint8_t result = msg.Get<group::Result>();
    if (result != 0) {
        LogKey("GAME_GROUP_UPDATE_ERROR%d", result);
    } else {
        // The edit window closes only on success, so after an error the player's input is still
        // there.
        CloseStoryFieldRoomEditWnd();
    }
    return 0;
}
