/*
 * Ties each message number to its fields in record order, so that handlers read a field by its
 * type, with an index added where rep repeats it.
 */
#pragma once
// The own player's points, ranks and dual-job values, another player's rank
// and value, and the daily-dungeon flag.
#include <cstdint>

#include "session/message_layout.h"

namespace points_msgs {
// By index: payload, capacity, capacity limit, payload limit.
struct Points : wire::rep<4, wire::u32> {};
struct CharaId : wire::u32 {};
struct Rank : wire::u32 {};  // read as i32
// Indexes 0 to 4 are the base level and the four job tier levels.
struct BaseBytes : wire::rep<6, wire::u8> {};
struct ValueG : wire::u8 {};
struct BaseWords : wire::rep<5, wire::u16> {};
// Index 0 is the job and index 1 the joint job, 0 when there is none.
struct Pair : wire::rep<2, wire::u32> {};
struct DualJobIndex : wire::u16 {};
struct Result : wire::u8 {};
struct Value : wire::u32 {};
// The handler tests bit 0 and ignores the other 63.
struct Flags : wire::u64 {};
}  // namespace points_msgs

using PlayerPointsMsg = wire::Msg<560, points_msgs::Points>;
using FieldChampRankMsg = wire::Msg<566, points_msgs::CharaId, points_msgs::Rank>;
using PlayerBaseValuesMsg = wire::Msg<570, points_msgs::BaseBytes, points_msgs::ValueG, points_msgs::BaseWords>;
using PlayerDualJobMsg = wire::Msg<580, points_msgs::Pair, points_msgs::DualJobIndex>;
using PlayerValueMsg = wire::Msg<617, points_msgs::Result, points_msgs::Value>;
using DailyDungeonFlagMsg = wire::Msg<618, points_msgs::Flags>;
using PlayerValueBMsg = wire::Msg<2544, points_msgs::CharaId, points_msgs::Value>;

int32_t OnPlayerPoints(const RecordView<PlayerPointsMsg>& msg);
int32_t OnFieldChampRank(const RecordView<FieldChampRankMsg>& msg);
int32_t OnPlayerBaseValues(const RecordView<PlayerBaseValuesMsg>& msg);
int32_t OnPlayerDualJob(const RecordView<PlayerDualJobMsg>& msg);
int32_t OnPlayerValue(const RecordView<PlayerValueMsg>& msg);
int32_t OnDailyDungeonFlag(const RecordView<DailyDungeonFlagMsg>& msg);
int32_t OnPlayerValueB(const RecordView<PlayerValueBMsg>& msg);
