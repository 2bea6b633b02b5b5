/*
 * Describes the party messages as typed field lists and declares a handler for each. Tags serve
 * fields that handlers ask for by name, while plain wire types and repeats are reached by their
 * position counted from 0. Inserting a field therefore shifts those positions, and the handlers
 * that use numbers must follow.
 */
#pragma once
// The party: invitations and their answers, joining, leaving and kicking
// results, the party's name and loot rule, and the member updates the server
// streams to every member (presence, map and cell, job and level, gauges,
// status words), kept by the party member list.
#include <cstdint>

#include "session/message_layout.h"

namespace party {
struct InviterId : wire::u32 {};
// 50 bytes, like MemberName, while PartyName has 64; the handlers pass all three through one
// common name limit.
struct InviterName : wire::bytes<50> {};
struct PartyName : wire::bytes<64> {};
// Unsigned on the wire but carrying signed codes: the handlers cast to int32_t before comparing,
// so 0xFFFFFFFF is -1.
struct Result : wire::u32 {};
struct PartyId : wire::u32 {};
// 0 logs the line for a created party and 1 the line for a joined one.
struct Kind : wire::u32 {};
struct LootRule : wire::u8 {};
struct CharaId : wire::u32 {};
// 1 dissolved, 2 left, 3 kicked; 0 gives no line and leaves the mission state alone.
struct Reason : wire::u32 {};
// Read as signed, so a value above 0x7FFFFFFF is negative and does not count as a new member.
struct Position : wire::u32 {};
struct MemberName : wire::bytes<50> {};
// Takes up four bytes that no handler reads. It has to stay, since the fields behind it would
// otherwise be read from the wrong place.
struct Ignored : wire::u32 {};
struct Online : wire::u32 {};
struct MapId : wire::u32 {};
// Goes to the party list only; the ring list is updated without it.
struct State : wire::u8 {};
}  // namespace party

using PartyInviteMsg = wire::Msg<6602, party::InviterId, party::InviterName, party::PartyName>;
using PartyJoinResultMsg = wire::Msg<6604, party::Result>;
using PartyLeaveResultMsg = wire::Msg<6606, party::Result>;
using PartyInviteWithdrawnMsg = wire::Msg<6608, party::InviterId>;
using PartyInviteResultMsg = wire::Msg<6609, party::Result>;
using PartyKickResultMsg = wire::Msg<6611, party::Result>;
using PartyJoinedMsg =
    wire::Msg<6620, party::PartyId, party::PartyName, wire::u8, wire::u8, party::Kind, party::LootRule>;
using PartyMemberLeftMsg = wire::Msg<6621, party::CharaId, party::PartyName, party::Reason>;
using PartyMemberMsg = wire::Msg<6625, party::Position, party::CharaId, party::MemberName>;
using PartyMemberOnlineMsg = wire::Msg<6630, party::Ignored, party::CharaId, party::Online>;
using PartyMemberGaugesMsg = wire::Msg<6635, party::Ignored, party::CharaId, wire::rep<6, wire::u32>>;
using PartyMemberPositionMsg = wire::Msg<6640, party::Ignored, party::CharaId, party::MapId, wire::u32, wire::u32>;
using PartyMemberJobMsg = wire::Msg<6645, party::Ignored, party::CharaId, party::State, wire::rep<3, wire::u32>>;
using PartyMemberStatusMsg = wire::Msg<6650, party::Ignored, party::CharaId, wire::rep<11, wire::u32>>;
using PartyLootRuleMsg = wire::Msg<6656, party::Ignored, party::LootRule>;

int32_t OnPartyInvite(const RecordView<PartyInviteMsg>& msg);
int32_t OnPartyJoinResult(const RecordView<PartyJoinResultMsg>& msg);
// One result, -1, leads to a line, as with the kick result.
int32_t OnPartyLeaveResult(const RecordView<PartyLeaveResultMsg>& msg);
int32_t OnPartyInviteWithdrawn(const RecordView<PartyInviteWithdrawnMsg>& msg);
int32_t OnPartyInviteResult(const RecordView<PartyInviteResultMsg>& msg);
int32_t OnPartyKickResult(const RecordView<PartyKickResultMsg>& msg);
int32_t OnPartyJoined(const RecordView<PartyJoinedMsg>& msg);
// Clears the whole party rather than removing one entry.
int32_t OnPartyMemberLeft(const RecordView<PartyMemberLeftMsg>& msg);
int32_t OnPartyMember(const RecordView<PartyMemberMsg>& msg);
int32_t OnPartyMemberOnline(const RecordView<PartyMemberOnlineMsg>& msg);
int32_t OnPartyMemberGauges(const RecordView<PartyMemberGaugesMsg>& msg);
int32_t OnPartyMemberPosition(const RecordView<PartyMemberPositionMsg>& msg);
int32_t OnPartyMemberJob(const RecordView<PartyMemberJobMsg>& msg);
int32_t OnPartyMemberStatus(const RecordView<PartyMemberStatusMsg>& msg);
int32_t OnPartyLootRule(const RecordView<PartyLootRuleMsg>& msg);

// The decline the client sends for an invitation it does not show.
constexpr uint16_t kPartyInviteDeclineMsg = 6607;
