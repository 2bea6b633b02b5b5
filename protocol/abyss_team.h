/*
 * Defines the layouts of the abyss team messages and declares their handlers. Each struct in the
 * abyss namespace is a tag that gives a wire type a name; a message type lists its id and then its
 * tags in order, and a handler reads a field by passing the tag to Get. Several messages share a
 * tag, so changing the type of one changes every layout that lists it. The handlers return 0 on
 * every path, also when they ignore a message.
 */
#pragma once
// The abyss team messages: the team list (8930 reload, 8932 page), team
// creation (8935, 8938), joining (8941 result, 8942 request, 8944 answer
// result, 8945 request cancelled), leaving and breaking up (8947, 8949), the
// member list (8951, 8954, 8955, 8956), and the mission and ranking (8925,
// 8950, 8952, 8953).
#include <cstdint>

#include "session/message_layout.h"

namespace abyss {
// Unsigned on the wire. Handlers that know negative codes cast it to int8_t first, so 255 means
// -1; the team list only compares it with 0.
struct Result : wire::u8 {};
struct PageCount : wire::u16 {};
struct Page : wire::u16 {};
// Sets the number of rows on a page. The other lists of 15 run parallel to it and must cover its
// count.
struct TeamIds : wire::u32s<15> {};
struct TeamNames : wire::strs<45, 15> {};
struct LeaderNames : wire::strs<47, 15> {};
// Three byte lists read by index: 0 is the name number, 1 the password flag and 2 the floor state.
struct FlagsABC : wire::rep<3, wire::bytes<15>> {};
// The floor of each team.
struct ValuesF : wire::u32s<15> {};
// The lowest level a team accepts; FlagsE holds the highest.
struct FlagsD : wire::bytes<15> {};
struct FlagsE : wire::bytes<15> {};
// Four lists, one for each job mask, and not four masks in a row for each team.
struct ValuesGJ : wire::rep<4, wire::u16s<15>> {};
struct Comments : wire::strs<135, 15> {};
// Shared by two messages: the value shown for a few seconds, and the log point stored before the
// team settings open.
struct Value : wire::u32 {};
struct TeamName : wire::bytes<46> {};
struct RequesterId : wire::u32 {};
struct RequesterName : wire::bytes<48> {};
struct Value1 : wire::u8 {};
struct Value2 : wire::u8 {};
struct Value3 : wire::u16 {};
// 0 means the head entry or the team as a whole, other values the head number of a member.
struct Key : wire::u8 {};
// Index 0 is used only for a member; with key 0 the handler takes indexes 1 to 3.
struct KeyValues : wire::rep<4, wire::u8> {};
// For the entry with key 0 this is also the team id.
struct MemberId : wire::u32 {};
struct MemberName : wire::bytes<48> {};
// Value 3 means offline and makes the handler ignore the job id that follows.
struct Status : wire::u8 {};
// Holds the job id, despite its name; the level is in Byte1.
struct Level : wire::u16 {};
struct Byte1 : wire::u8 {};
struct Byte2 : wire::u8 {};
struct Word3 : wire::u32 {};
struct Word4 : wire::u32 {};
// Ends early at the first id that is not positive as a signed 16-bit value.
struct TrapIds : wire::u16s<10> {};
struct TargetMonster : wire::u32 {};
struct Remaining : wire::u16 {};
// 0 means the mission is over.
struct TimeLimit : wire::u32 {};
struct Floor : wire::u32 {};
}  // namespace abyss

using AbyssValueMsg = wire::Msg<8925, abyss::Value>;
using AbyssTeamListReloadMsg = wire::Msg<8930>;
using AbyssTeamListMsg =
    wire::Msg<8932, abyss::Result, abyss::PageCount, abyss::Page, abyss::TeamIds, abyss::TeamNames,
              abyss::LeaderNames, abyss::FlagsABC, abyss::ValuesF, abyss::FlagsD, abyss::FlagsE, abyss::ValuesGJ,
              abyss::Comments>;
using AbyssTeamSetOpenMsg = wire::Msg<8935, abyss::Result, abyss::Value>;
using AbyssTeamCreateResultMsg = wire::Msg<8938, abyss::Result>;
using AbyssTeamJoinResultMsg = wire::Msg<8941, abyss::Result, abyss::TeamName>;
using AbyssTeamJoinRequestMsg =
    wire::Msg<8942, abyss::RequesterId, abyss::RequesterName, abyss::Value1, abyss::Value2, abyss::Value3>;
using AbyssTeamJoinAnswerResultMsg = wire::Msg<8944, abyss::Result>;
using AbyssTeamRequestCancelMsg = wire::Msg<8945>;
using AbyssTeamLeaveResultMsg = wire::Msg<8947, abyss::Result, abyss::TeamName>;
using AbyssTeamBreakResultMsg = wire::Msg<8949, abyss::Result, abyss::TeamName>;
using AbyssRankingRequestMsg = wire::Msg<8950>;
using AbyssTeamValuesMsg = wire::Msg<8951, abyss::Key, abyss::KeyValues>;
using AbyssMissionMsg =
    wire::Msg<8952, abyss::TrapIds, abyss::TargetMonster, abyss::Remaining, abyss::TimeLimit, abyss::Floor>;
using AbyssMissionCountMsg = wire::Msg<8953, abyss::Remaining>;
using AbyssTeamMemberMsg = wire::Msg<8954, abyss::MemberId, abyss::Key, abyss::MemberName, abyss::Status,
                                     abyss::Level, abyss::Byte1, abyss::Byte2, abyss::Word3, abyss::Word4>;
using AbyssTeamMemberValuesMsg =
    wire::Msg<8955, abyss::Key, abyss::Level, abyss::Byte1, abyss::Byte2, abyss::Word3, abyss::Word4>;
using AbyssTeamMemberLeaveMsg = wire::Msg<8956, abyss::Key>;

int32_t OnAbyssValue(const RecordView<AbyssValueMsg>& msg);
int32_t OnAbyssTeamListReload(const RecordView<AbyssTeamListReloadMsg>& msg);
int32_t OnAbyssTeamList(const RecordView<AbyssTeamListMsg>& msg);
// Opens the team settings only on result 0.
int32_t OnAbyssTeamSetOpen(const RecordView<AbyssTeamSetOpenMsg>& msg);
int32_t OnAbyssTeamCreateResult(const RecordView<AbyssTeamCreateResultMsg>& msg);
int32_t OnAbyssTeamJoinResult(const RecordView<AbyssTeamJoinResultMsg>& msg);
int32_t OnAbyssTeamJoinRequest(const RecordView<AbyssTeamJoinRequestMsg>& msg);
int32_t OnAbyssTeamJoinAnswerResult(const RecordView<AbyssTeamJoinAnswerResultMsg>& msg);
int32_t OnAbyssTeamRequestCancel(const RecordView<AbyssTeamRequestCancelMsg>& msg);
int32_t OnAbyssTeamLeaveResult(const RecordView<AbyssTeamLeaveResultMsg>& msg);
int32_t OnAbyssTeamBreakResult(const RecordView<AbyssTeamBreakResultMsg>& msg);
int32_t OnAbyssRankingRequest(const RecordView<AbyssRankingRequestMsg>& msg);
// Updates values inside existing entries, whereas OnAbyssTeamMember builds whole ones.
int32_t OnAbyssTeamValues(const RecordView<AbyssTeamValuesMsg>& msg);
int32_t OnAbyssMission(const RecordView<AbyssMissionMsg>& msg);
int32_t OnAbyssMissionCount(const RecordView<AbyssMissionCountMsg>& msg);
int32_t OnAbyssTeamMember(const RecordView<AbyssTeamMemberMsg>& msg);
int32_t OnAbyssTeamMemberValues(const RecordView<AbyssTeamMemberValuesMsg>& msg);
// Also handles the head entry leaving, which resets the own team id.
int32_t OnAbyssTeamMemberLeave(const RecordView<AbyssTeamMemberLeaveMsg>& msg);
