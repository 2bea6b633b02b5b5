/*
 * The layouts of the ring messages are built here from tag types and plain wire types, next to the
 * handlers that read them. A tagged field is fetched by its type, but an untagged wire::u8 or
 * wire::u32 is fetched by its position in the message, counted from 0. Adding or moving a field
 * therefore shifts the numbers that ring.cpp uses for the untagged ones.
 */
#pragma once
// The ring (the players' guild): invitations and their answers, joining,
// leaving, members and their rights, the ring's values, the loss of its
// castle, and the emblem upload result and change notice.
#include <cstdint>

#include "session/message_layout.h"

namespace ring {
// Identifies the invitation in both 6831 and 6842, so a withdrawal can find the box of its
// invitation.
struct InviterId : wire::u32 {};
struct InviterName : wire::bytes<48> {};
// Also part of the leave message, where the handler does not read it.
struct RingName : wire::bytes<64> {};
// Declared unsigned, though results can be negative; handlers cast it to int32_t before they
// compare it or pass it on.
struct Result : wire::u32 {};
struct RingId : wire::u32 {};
struct Kind : wire::u32 {};
struct Reason : wire::u32 {};
struct Position : wire::u32 {};
struct CharaId : wire::u32 {};
struct MemberName : wire::bytes<48> {};
// Sent with a member's full record and again alone when it changes; the second case stores it
// through SetMemberRank.
struct Rights : wire::u32 {};
// Comes first with the join message and is updated later by 6872.
struct ValueA : wire::u32 {};
// Holds the place of a field that no handler reads. It must stay in the layouts, since the fields
// after it depend on its position.
struct Ignored : wire::u32 {};
}  // namespace ring

using RingInviteMsg = wire::Msg<6831, ring::InviterId, ring::InviterName, ring::RingName>;
using RingInviteResultMsg = wire::Msg<6835, ring::Result>;
using RingJoinResultMsg = wire::Msg<6841, ring::Result>;
using RingInviteWithdrawnMsg = wire::Msg<6842, ring::InviterId>;
using RingCastleLostMsg = wire::Msg<6846, ring::Ignored>;
using RingJoinedMsg = wire::Msg<6860, ring::RingId, ring::RingName, wire::u8, ring::Kind, ring::Ignored,
                                ring::ValueA, wire::u32, wire::u32>;
using RingLeftMsg = wire::Msg<6861, ring::Ignored, ring::RingName, ring::Reason>;
using RingMemberMsg =
    wire::Msg<6862, ring::Position, ring::CharaId, ring::MemberName, wire::u8, wire::u8, ring::Rights>;
using RingRightsMsg = wire::Msg<6871, ring::Ignored, ring::CharaId, ring::Rights>;
using RingValuesMsg = wire::Msg<6872, ring::RingId, ring::ValueA, wire::u8, wire::u8>;
using RingEmblemResultMsg = wire::Msg<6876, ring::Result>;
using RingEmblemChangedMsg = wire::Msg<6880, ring::RingId>;

int32_t OnRingInvite(const RecordView<RingInviteMsg>& msg);
int32_t OnRingInviteResult(const RecordView<RingInviteResultMsg>& msg);
int32_t OnRingJoinResult(const RecordView<RingJoinResultMsg>& msg);
int32_t OnRingInviteWithdrawn(const RecordView<RingInviteWithdrawnMsg>& msg);
int32_t OnRingCastleLost(const RecordView<RingCastleLostMsg>& msg);
// Stores the ring id that OnRingValues later compares against.
int32_t OnRingJoined(const RecordView<RingJoinedMsg>& msg);
int32_t OnRingLeft(const RecordView<RingLeftMsg>& msg);
int32_t OnRingMember(const RecordView<RingMemberMsg>& msg);
int32_t OnRingRights(const RecordView<RingRightsMsg>& msg);
// Records for another ring, for ring 0 or without an own player are dropped, still with a return
// of 0.
int32_t OnRingValues(const RecordView<RingValuesMsg>& msg);
int32_t OnRingEmblemResult(const RecordView<RingEmblemResultMsg>& msg);
int32_t OnRingEmblemChanged(const RecordView<RingEmblemChangedMsg>& msg);

// The decline the client sends for an invitation it does not show.
constexpr uint16_t kRingInviteDeclineMsg = 6839;
