/*
 * Fixes the byte layouts of the partner-protect messages at compile time: small tag types give the
 * fields their width, message aliases string the tags together behind a message number, and one
 * handler is declared per alias. A handler takes a view of its own message type and can pick
 * fields by tag, so the alias is the place where a layout is set. A change to a tag's base type, a
 * count or the order in an alias changes how received bytes are read and must match the sender.
 * Tags such as Result and MemberKey serve several messages, so editing one reaches them all.
 */
#pragma once
// The partner-protect room messages: the room list (9050 reload, 9052
// page), creating and editing a room (9055, 9058, 9060), room information,
// joining and leaving (9062, 9064, 9066, 9068), the members (9069 to 9072,
// 9074 kick result, 9077 ready result) and the game (9079 start, 9080 wave,
// 9081 value, 9082 end, 9084 respawn wait).
#include <cstdint>

#include "session/message_layout.h"

namespace partner_protect {
// One byte here, where the party messages use four. Read unsigned, 0xFF is 255; it becomes -1 only
// after a cast to int8_t.
struct Result : wire::u8 {};
struct PageCount : wire::u16 {};
struct Page : wire::u16 {};
// The room list is laid out by column, with 15 entries in each: row i takes entry i of the names,
// the ids, the master names and so on. The fifteens have to change together or the rows no longer
// line up.
struct RoomNames : wire::strs<45, 15> {};
struct RoomIds : wire::u32s<15> {};
struct MasterNames : wire::strs<47, 15> {};
// Three columns of 15 bytes under one tag, 45 bytes together; the repeat index picks the column
// and the position inside it the row.
struct FlagsABC : wire::rep<3, wire::bytes<15>> {};
struct ValuesD : wire::u32s<15> {};
struct Comments : wire::strs<135, 15> {};
struct FlagsE : wire::bytes<15> {};
// One more than the 45 of the list column RoomNames, just as Comment has 136 against 135 and
// MemberName 48 against 47. The single form and the list form are separate layouts and can't share
// a tag.
struct RoomName : wire::bytes<46> {};
struct Comment : wire::bytes<136> {};
// Flag1 and Flag2 are separate types because the edit result carries both, and a tag used twice
// could not tell which one is meant.
struct Flag1 : wire::u8 {};
struct Value : wire::u32 {};
struct Flag2 : wire::u8 {};
struct InfoValue : wire::u8 {};
struct MemberNames : wire::strs<47, 10> {};
struct MemberIds : wire::u32s<10> {};
// Four columns of ten bytes, 40 together, lined up with the ten names and ids of the room
// information.
struct MemberFlags : wire::rep<4, wire::bytes<10>> {};
struct Flag : wire::u8 {};
// The leave, values and ready messages name a member by this byte alone; the member-join message
// has it beside the CharaId and so ties the two together.
struct MemberKey : wire::u8 {};
struct CharaId : wire::u32 {};
struct MemberName : wire::bytes<48> {};
// Five bytes on joining, but the later values message has four in MemberValueFlags: index 4 exists
// here and is out of range there.
struct MemberFlagBytes : wire::rep<5, wire::u8> {};
struct MemberValueFlags : wire::rep<4, wire::u8> {};
struct NewMasterKey : wire::u8 {};
struct Ready : wire::u8 {};
struct Stage : wire::u8 {};
struct Wave : wire::u8 {};
struct AnnounceId : wire::u32 {};
struct EndedEarly : wire::u8 {};
struct Value1 : wire::u32 {};
struct Value2 : wire::u32 {};
// A byte, so it ends at 255, while SecondCount beside it has 32 bits; one narrow type for both
// would cut the second.
struct FirstCount : wire::u8 {};
struct SecondCount : wire::u32 {};
// Parallel to ItemCounts: two 32-bit ids here, two 16-bit counts there.
struct ItemIds : wire::u32s<2> {};
struct ItemCounts : wire::u16s<2> {};
struct Wait : wire::u32 {};
}  // namespace partner_protect

using PartnerProtectListReloadMsg = wire::Msg<9050>;
using PartnerProtectRoomListMsg =
    wire::Msg<9052, partner_protect::Result, partner_protect::PageCount, partner_protect::Page,
              partner_protect::RoomNames, partner_protect::RoomIds, partner_protect::MasterNames,
              partner_protect::FlagsABC, partner_protect::ValuesD, partner_protect::Comments, partner_protect::FlagsE>;
using PartnerProtectCreateOpenMsg = wire::Msg<9055, partner_protect::Result>;
using PartnerProtectRoomCreateResultMsg = wire::Msg<9058, partner_protect::Result>;
using PartnerProtectRoomEditResultMsg =
    wire::Msg<9060, partner_protect::Result, partner_protect::RoomName, partner_protect::Comment,
              partner_protect::Flag1, partner_protect::Value, partner_protect::Flag2>;
using PartnerProtectRoomInfoMsg =
    wire::Msg<9062, partner_protect::Result, partner_protect::InfoValue, partner_protect::MemberNames,
              partner_protect::MemberIds, partner_protect::MemberFlags>;
using PartnerProtectRoomJoinResultMsg =
    wire::Msg<9064, partner_protect::Result, partner_protect::RoomName, partner_protect::Comment,
              partner_protect::Flag, partner_protect::MemberKey>;
using PartnerProtectRoomOutMsg = wire::Msg<9066, partner_protect::Result, partner_protect::RoomName>;
using PartnerProtectRoomBreakMsg = wire::Msg<9068, partner_protect::Result, partner_protect::RoomName>;
using PartnerProtectMemberJoinMsg =
    wire::Msg<9069, partner_protect::CharaId, partner_protect::MemberKey, partner_protect::MemberName,
              partner_protect::Value1, partner_protect::MemberFlagBytes>;
using PartnerProtectMemberLeaveMsg = wire::Msg<9070, partner_protect::MemberKey, partner_protect::NewMasterKey>;
using PartnerProtectMemberValuesMsg =
    wire::Msg<9071, partner_protect::MemberKey, partner_protect::Value1, partner_protect::MemberValueFlags>;
using PartnerProtectMemberReadyMsg = wire::Msg<9072, partner_protect::MemberKey, partner_protect::Ready>;
using PartnerProtectKickResultMsg = wire::Msg<9074, partner_protect::Result>;
using PartnerProtectReadyResultMsg = wire::Msg<9077, partner_protect::Result>;
using PartnerProtectStartMsg = wire::Msg<9079, partner_protect::Value, partner_protect::Stage>;
using PartnerProtectWaveMsg = wire::Msg<9080, partner_protect::Wave, partner_protect::AnnounceId>;
using PartnerProtectValueMsg = wire::Msg<9081, partner_protect::Value>;
using PartnerProtectEndMsg =
    wire::Msg<9082, partner_protect::EndedEarly, partner_protect::Value1, partner_protect::Value2,
              partner_protect::FirstCount, partner_protect::SecondCount, partner_protect::ItemIds,
              partner_protect::ItemCounts>;
using PartnerProtectRespawnWaitMsg = wire::Msg<9084, partner_protect::Wait>;

// The music of the wave the room names, and the event sounds of a game's end.
constexpr int32_t kPartnerProtectWaveMusic = 1156;
constexpr uint32_t kPartnerProtectEndSound = 4001;
constexpr uint32_t kPartnerProtectEarlyEndSound = 4012;

// Each handler takes the view of exactly one alias, so pairing a handler with another message's
// layout fails to compile.
int32_t OnPartnerProtectListReload(const RecordView<PartnerProtectListReloadMsg>& msg);
int32_t OnPartnerProtectRoomList(const RecordView<PartnerProtectRoomListMsg>& msg);
int32_t OnPartnerProtectCreateOpen(const RecordView<PartnerProtectCreateOpenMsg>& msg);
int32_t OnPartnerProtectRoomCreateResult(const RecordView<PartnerProtectRoomCreateResultMsg>& msg);
int32_t OnPartnerProtectRoomEditResult(const RecordView<PartnerProtectRoomEditResultMsg>& msg);
// The reply holds names, ids and flags for ten places but no MemberKey, so it can't by itself
// resolve the keys used by later member messages.
int32_t OnPartnerProtectRoomInfo(const RecordView<PartnerProtectRoomInfoMsg>& msg);
int32_t OnPartnerProtectRoomJoinResult(const RecordView<PartnerProtectRoomJoinResultMsg>& msg);
int32_t OnPartnerProtectRoomOut(const RecordView<PartnerProtectRoomOutMsg>& msg);
int32_t OnPartnerProtectRoomBreak(const RecordView<PartnerProtectRoomBreakMsg>& msg);
int32_t OnPartnerProtectMemberJoin(const RecordView<PartnerProtectMemberJoinMsg>& msg);
// Both fields are keys, not character ids, so they mean something only against keys learned
// earlier.
int32_t OnPartnerProtectMemberLeave(const RecordView<PartnerProtectMemberLeaveMsg>& msg);
int32_t OnPartnerProtectMemberValues(const RecordView<PartnerProtectMemberValuesMsg>& msg);
int32_t OnPartnerProtectMemberReady(const RecordView<PartnerProtectMemberReadyMsg>& msg);
int32_t OnPartnerProtectKickResult(const RecordView<PartnerProtectKickResultMsg>& msg);
int32_t OnPartnerProtectReadyResult(const RecordView<PartnerProtectReadyResultMsg>& msg);
int32_t OnPartnerProtectStart(const RecordView<PartnerProtectStartMsg>& msg);
int32_t OnPartnerProtectWave(const RecordView<PartnerProtectWaveMsg>& msg);
int32_t OnPartnerProtectValue(const RecordView<PartnerProtectValueMsg>& msg);
int32_t OnPartnerProtectEnd(const RecordView<PartnerProtectEndMsg>& msg);
int32_t OnPartnerProtectRespawnWait(const RecordView<PartnerProtectRespawnWaitMsg>& msg);
