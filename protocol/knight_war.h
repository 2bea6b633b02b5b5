#pragma once
// The knight war messages (the server drives the war state alone):
// registration and war state (7000, 7004), scores (7005), merits (7006), the
// state mark (7007), order values (7008, 7010, 7026), character marks
// (7015), map marks (7016), results (7020) and rankings (7025).
#include <cstdint>

#include "session/message_layout.h"

namespace knight_war {
struct RegisterValues : wire::rep<11, wire::u32> {};
struct StateValues : wire::rep<10, wire::u32> {};
struct Scores : wire::rep<4, wire::u32> {};
struct MeritOrder : wire::u8 {};
struct MeritBytes : wire::rep<3, wire::u8> {};
struct MeritValue4 : wire::u32 {};
struct MeritMark5 : wire::u8 {};
struct MeritValue6 : wire::u32 {};
struct MeritMark7 : wire::u8 {};
struct MeritValue8 : wire::u32 {};
struct MeritMark9 : wire::u8 {};
struct MeritValue10 : wire::u32 {};
struct Marks : wire::u16s<1> {};
struct OrderValue1 : wire::u8 {};
struct OrderValue2 : wire::u8 {};
struct Value1 : wire::u32 {};
struct Value2 : wire::u32 {};
struct ObjectId : wire::u32 {};
struct Flags : wire::u32 {};
struct MarkKind : wire::u8 {};
struct CellX : wire::u8 {};
struct CellY : wire::u8 {};
struct ResultFlags : wire::bytes<4> {};
struct ResultOrderIds : wire::u32s<4> {};
struct ResultUnread : wire::u32s<4> {};
struct ResultValues : wire::rep<7, wire::u32> {};
struct Order : wire::u8 {};
struct RankIds : wire::u32s<10> {};
struct RankNames : wire::strs<47, 10> {};
struct Value : wire::u32 {};
}  // namespace knight_war

using KnightWarRegisterMsg = wire::Msg<7000, knight_war::RegisterValues>;
using KnightWarStateMsg = wire::Msg<7004, knight_war::StateValues>;
using KnightWarScoreMsg = wire::Msg<7005, knight_war::Scores>;
using KnightWarMeritMsg =
    wire::Msg<7006, knight_war::MeritOrder, knight_war::MeritBytes, knight_war::MeritValue4, knight_war::MeritMark5,
              knight_war::MeritValue6, knight_war::MeritMark7, knight_war::MeritValue8, knight_war::MeritMark9,
              knight_war::MeritValue10>;
using KnightWarMarkMsg = wire::Msg<7007, knight_war::Marks>;
using KnightWarOrderValuesMsg = wire::Msg<7008, knight_war::OrderValue1, knight_war::OrderValue2>;
using KnightWarValuesMsg = wire::Msg<7010, knight_war::Value1, knight_war::Value2>;
using KnightWarCharaFlagsMsg = wire::Msg<7015, knight_war::ObjectId, knight_war::Flags>;
using KnightWarMapMarkMsg = wire::Msg<7016, knight_war::MarkKind, knight_war::CellX, knight_war::CellY>;
using KnightWarResultMsg = wire::Msg<7020, knight_war::Value1, knight_war::ResultFlags, knight_war::ResultOrderIds,
                                     knight_war::ResultUnread, knight_war::ResultValues>;
using KnightWarRankingMsg = wire::Msg<7025, knight_war::Order, knight_war::Value, knight_war::RankIds,
                                      knight_war::RankNames>;
using KnightWarValueMsg = wire::Msg<7026, knight_war::Value>;

// The battle kind of the knight war, and the leader mark's effect.
constexpr int32_t kBattleKindKnightWar = 1;
constexpr uint32_t kKnightWarLeaderBit = 0x10;
constexpr uint32_t kKnightWarSecondMarkBit = 0x20;

int32_t OnKnightWarRegister(const RecordView<KnightWarRegisterMsg>& msg);
int32_t OnKnightWarState(const RecordView<KnightWarStateMsg>& msg);
int32_t OnKnightWarScore(const RecordView<KnightWarScoreMsg>& msg);
int32_t OnKnightWarMerit(const RecordView<KnightWarMeritMsg>& msg);
int32_t OnKnightWarMark(const RecordView<KnightWarMarkMsg>& msg);
int32_t OnKnightWarOrderValues(const RecordView<KnightWarOrderValuesMsg>& msg);
int32_t OnKnightWarValues(const RecordView<KnightWarValuesMsg>& msg);
int32_t OnKnightWarCharaFlags(const RecordView<KnightWarCharaFlagsMsg>& msg);
int32_t OnKnightWarMapMark(const RecordView<KnightWarMapMarkMsg>& msg);
int32_t OnKnightWarResult(const RecordView<KnightWarResultMsg>& msg);
int32_t OnKnightWarRanking(const RecordView<KnightWarRankingMsg>& msg);
int32_t OnKnightWarValue(const RecordView<KnightWarValueMsg>& msg);
