/*
 * Lays out each status message as a numbered wire::Msg with its fields in record order and
 * declares the handler that takes a view of it. Fields are read by type, or by position where one
 * type stands twice in a record, as in 601, 547 and 529. The order of the fields in a Msg
 * therefore matters to the handlers as well as to the layout.
 */
#pragma once
// The own player's status records beyond the HP values: experience and
// talewind values, the status point preview, bonus tables, base status and
// element values, status flags, job and single values, the god soul and the
// camera lock; and the second name line and ring of any player.
#include <cstdint>

#include "session/message_layout.h"

namespace player_status {
struct CharaId : wire::u32 {};
struct ExpA : wire::u32 {};
struct ExpB : wire::u32 {};
// Decides what ExpA and ExpB mean: per mille values when non-zero, plain amounts when 0.
struct ExpMode : wire::u8 {};
struct ExpD : wire::u32 {};
struct Talewind : wire::u64 {};
struct PreviewValues : wire::u16s<19> {};
// Fills the first three of the preview's wide values; the two Single fields of message 601 supply
// the next two.
struct PreviewWide : wire::u32s<3> {};
struct Single : wire::u32 {};
// Three tables of eight. In the third, index 6 is the unspent status points and index 7 the
// sheet's extra value.
struct BonusTables : wire::rep<3, wire::u16s<8>> {};
struct BaseValues : wire::u16s<19> {};
struct ElementRow : wire::u16s<7> {};
struct Flags : wire::u8 {};
// Listed in 521, 529, 6617 and 6865, but read by the handler of 529 alone; in the others it just
// holds its place in the record.
struct Byte : wire::u8 {};
struct Ignored16s : wire::u16s<8> {};
struct Value16 : wire::u16 {};
struct Value32 : wire::u32 {};
// Raw bytes, turned into a name by NameOf in the handlers of 6617 and 6865.
struct Text64 : wire::bytes<64> {};
struct RingId : wire::u32 {};
struct State : wire::u32 {};
// In seconds. Together with a State of 0, a duration of 0 switches the god soul off.
struct Duration : wire::u32 {};
struct Mode : wire::u8 {};
}  // namespace player_status

using ExperienceValuesMsg = wire::Msg<565, player_status::ExpA, player_status::ExpB, player_status::ExpMode,
                                      player_status::ExpD, player_status::Talewind>;
using StatusUpValuesMsg = wire::Msg<601, player_status::PreviewValues, player_status::PreviewWide,
                                    player_status::Single, player_status::Single>;
using StatusBonusValuesMsg = wire::Msg<530, player_status::BonusTables>;
using BaseStatusValuesMsg = wire::Msg<535, player_status::BaseValues>;
using ElementValuesMsg = wire::Msg<547, player_status::ElementRow, player_status::ElementRow>;
using StatusFlagsMsg = wire::Msg<605, player_status::Flags>;
using JobValueMsg = wire::Msg<521, player_status::Byte, player_status::Ignored16s, player_status::Value16>;
using PlayerValue2541Msg = wire::Msg<2541, player_status::Value32>;
using CharaSubNameMsg = wire::Msg<6617, player_status::CharaId, player_status::Text64, player_status::Byte>;
using CharaRingMsg =
    wire::Msg<6865, player_status::CharaId, player_status::RingId, player_status::Text64, player_status::Byte>;
using PlayerValues529Msg = wire::Msg<529, player_status::Byte, player_status::Byte>;
using GodSoulMsg = wire::Msg<2543, player_status::State, player_status::Duration>;
using CameraLockMsg = wire::Msg<10022, player_status::Mode>;

int32_t OnExperienceValues(const RecordView<ExperienceValuesMsg>& msg);
int32_t OnStatusUpValues(const RecordView<StatusUpValuesMsg>& msg);
int32_t OnStatusBonusValues(const RecordView<StatusBonusValuesMsg>& msg);
int32_t OnBaseStatusValues(const RecordView<BaseStatusValuesMsg>& msg);
// Needs no own player, as the values go to the element window and not to the player's records.
int32_t OnElementValues(const RecordView<ElementValuesMsg>& msg);
int32_t OnStatusFlags(const RecordView<StatusFlagsMsg>& msg);
int32_t OnJobValue(const RecordView<JobValueMsg>& msg);
int32_t OnPlayerValue2541(const RecordView<PlayerValue2541Msg>& msg);
int32_t OnCharaSubName(const RecordView<CharaSubNameMsg>& msg);
int32_t OnCharaRing(const RecordView<CharaRingMsg>& msg);
int32_t OnPlayerValues529(const RecordView<PlayerValues529Msg>& msg);
// The line it tells depends on the state left by the previous message, not on this record alone.
int32_t OnGodSoul(const RecordView<GodSoulMsg>& msg);
int32_t OnCameraLock(const RecordView<CameraLockMsg>& msg);
