/*
 * Declares the group state and the layouts of the messages that change it. Each field is a tag
 * type, and a message is a message number followed by its tags; handlers read a field by its tag,
 * or by position where the field is a plain wire type. Several messages share tags such as Result,
 * Slot and Value, so changing the width of one alters the layout of all of them.
 */
#pragma once
// Group messages shared by story-field rooms (mode 3) and another-world
// teams (every other mode): the room list, creation and joining, members
// and their flags, leaving, kicking, starting, selecting and restarting.
#include <cstdint>

#include "session/message_layout.h"

// The group the player is in, as the group messages leave it.
struct GroupInfo {
    uint32_t groupId = 0;
    // Decides where the handlers store members and the own slot, so it has to be current before a
    // member record is handled.
    uint8_t mode = 0;  // 3: a story-field room
    uint8_t groupByte = 0;
    // The own place in an another-world team, -1 while it is unknown. A room keeps its own slot in
    // the room manager.
    int8_t ownSlot = -1;
    // For a room this is also the story id. For a team, a value of 1 makes the client ignore
    // members leaving for reason 2.
    uint32_t groupValue = 0;
};
// Gives the one shared instance by reference; changes made through it are seen by all handlers at
// once.
GroupInfo& GetGroupInfo();
constexpr uint8_t kGroupModeStoryRoom = 3;

namespace group {
// 0 means success. Error texts are chosen by the signed value, so 0xFE selects the text for -2.
struct Result : wire::u8 {};
struct GroupId : wire::u32 {};
struct Mode : wire::u8 {};
struct GroupByte : wire::u8 {};
struct Value : wire::u32 {};
// Unsigned, so a record can name any slot up to 255; handlers test it against the member table
// before indexing.
struct Slot : wire::u8 {};
struct CharaId : wire::u32 {};
struct Flags : wire::u32 {};
struct MemberByte : wire::u8 {};
struct Name : wire::bytes<48> {};
struct JobId : wire::u16 {};
struct Level : wire::u8 {};
struct JobLevel : wire::u8 {};
// Nine values travel in each list, but only the first three are kept, each paired with the value
// of the same index in Values2.
struct Values1 : wire::u32s<9> {};
struct Values2 : wire::u32s<9> {};
struct Title : wire::bytes<46> {};
struct Comment : wire::bytes<136> {};
struct Finished : wire::u8 {};
// A leaving reason above 4 drops the record, while the reason of a destroyed group is looked up as
// a signed number without a limit.
struct Reason : wire::u8 {};
struct TotalPages : wire::u16 {};
struct CurrentPage : wire::u16 {};
// Lays out a page of 15 rooms. The titles received set the row count, and the other lists are
// matched to them by index.
struct Titles : wire::strs<45, 15> {};
struct RoomIds : wire::u32s<15> {};
struct Leaders : wire::strs<47, 15> {};
struct Comments : wire::strs<135, 15> {};
struct MemberCounts : wire::bytes<15> {};
struct MemberLimits : wire::bytes<15> {};
struct PasswordFlags : wire::bytes<15> {};
struct StoryIds : wire::u32s<15> {};
struct PlayingFlags : wire::bytes<15> {};
}  // namespace group

using GroupRoomCreateResultMsg =
    wire::Msg<9181, group::Result, group::GroupId, group::Mode, group::GroupByte, group::Value>;
using GroupInfoMsg = wire::Msg<9182, group::GroupId, group::Mode, group::GroupByte, group::Value, wire::u8,
                               group::Title, group::Comment, group::Finished>;
using GroupDestroyedMsg = wire::Msg<9185, group::Reason>;
using GroupJoinResultMsg = wire::Msg<9187, group::Result, group::GroupId>;
using GroupMemberMsg =
    wire::Msg<9188, group::GroupId, group::Slot, group::CharaId, group::Flags, group::MemberByte, group::Name,
              group::JobId, group::Level, group::JobLevel, group::Values1, group::Values2>;
using GroupLeaveResultMsg = wire::Msg<9190, group::Result>;
using GroupMemberLeftMsg = wire::Msg<9191, group::Slot, group::Reason>;
using GroupRefreshMsg = wire::Msg<9194, wire::u8>;
using GroupKickedMsg = wire::Msg<9196, wire::u8, group::Slot, wire::u32>;
using GroupStateChangeResultMsg = wire::Msg<9198, wire::rep<3, wire::u8>>;
using GroupMemberFlagMsg = wire::Msg<9199, wire::rep<3, wire::u8>>;
using GroupStartResultMsg = wire::Msg<9201, group::Result>;
using GroupSelectResultMsg = wire::Msg<9203, group::Result, group::Value>;
using GroupRoomListOpenMsg = wire::Msg<9204>;
using GroupRoomListMsg =
    wire::Msg<9206, group::Result, group::TotalPages, group::CurrentPage, group::Titles, group::RoomIds, group::Leaders,
              group::MemberCounts, group::MemberLimits, group::PasswordFlags, group::StoryIds, group::Comments,
              group::PlayingFlags>;
using GroupRestartResultMsg = wire::Msg<9209, group::Result>;
using GroupFinishedMsg = wire::Msg<9210, group::Finished>;
using GroupMemberValuesMsg = wire::Msg<9211, group::Slot, wire::u32, group::Values1, group::Values2>;
using GroupRoomUpdateResultMsg = wire::Msg<9213, group::Result>;

int32_t OnGroupRoomCreateResult(const RecordView<GroupRoomCreateResultMsg>& msg);
int32_t OnGroupInfo(const RecordView<GroupInfoMsg>& msg);
int32_t OnGroupDestroyed(const RecordView<GroupDestroyedMsg>& msg);
int32_t OnGroupJoinResult(const RecordView<GroupJoinResultMsg>& msg);
// The message has no mode, so a create result or group info must have set it before.
int32_t OnGroupMember(const RecordView<GroupMemberMsg>& msg);
int32_t OnGroupLeaveResult(const RecordView<GroupLeaveResultMsg>& msg);
int32_t OnGroupMemberLeft(const RecordView<GroupMemberLeftMsg>& msg);
int32_t OnGroupRefresh(const RecordView<GroupRefreshMsg>& msg);
// A nonzero first byte leaves the members in place.
int32_t OnGroupKicked(const RecordView<GroupKickedMsg>& msg);
// Its three bytes are result, bit number and value; the change applies to the own member.
int32_t OnGroupStateChangeResult(const RecordView<GroupStateChangeResultMsg>& msg);
// Its three bytes are slot, bit number and value, so it can change any member.
int32_t OnGroupMemberFlag(const RecordView<GroupMemberFlagMsg>& msg);
int32_t OnGroupStartResult(const RecordView<GroupStartResultMsg>& msg);
int32_t OnGroupSelectResult(const RecordView<GroupSelectResultMsg>& msg);
int32_t OnGroupRoomListOpen(const RecordView<GroupRoomListOpenMsg>& msg);
int32_t OnGroupRoomList(const RecordView<GroupRoomListMsg>& msg);
int32_t OnGroupRestartResult(const RecordView<GroupRestartResultMsg>& msg);
int32_t OnGroupFinished(const RecordView<GroupFinishedMsg>& msg);
int32_t OnGroupMemberValues(const RecordView<GroupMemberValuesMsg>& msg);
int32_t OnGroupRoomUpdateResult(const RecordView<GroupRoomUpdateResultMsg>& msg);
