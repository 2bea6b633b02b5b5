/*
 * Gives the layout of each knight war message and the handler that takes it. Runs of equal values
 * use one repeated tag read by index, while mixed messages name each field. The order of tags in a
 * wire::Msg list is the order in the message, so a field has to stay in its place even if no
 * handler needs it. Most bytes and words are declared unsigned, and the handlers cast those that
 * can be negative.
 */
#pragma once
// The knight war messages (the server drives the war alone): the
// registration (7000), the battle state (7004), points (7005), free rules
// (7006), handicaps (7007), items (7008), own totals (7010), a character's
// war flags (7015), map marks (7016), the result (7020), the prize tables
// (7025) and the area of the map marks (7026).
#include <cstdint>

#include "session/message_layout.h"

namespace knight_war {
// Read by index 0 to 10. Indexes 5 to 8 hold the four group ids; the others describe the
// registration.
struct RegisterValues : wire::rep<11, wire::u32> {};
// One value shorter than the registration, but the group ids sit at the same indexes, 5 to 8.
struct StateValues : wire::rep<10, wire::u32> {};
struct Scores : wire::rep<4, wire::u32> {};
struct Gauge : wire::u8 {};
struct StartFlag : wire::u8 {};
struct MeritRule : wire::u8 {};
struct MeritTarget : wire::u8 {};
struct MeritSeconds : wire::u32 {};
struct Demerit1 : wire::u8 {};
struct Demerit1Seconds : wire::u32 {};
struct Demerit2 : wire::u8 {};
struct Demerit2Seconds : wire::u32 {};
struct Demerit3 : wire::u8 {};
struct Demerit3Seconds : wire::u32 {};
// A list of at most one value, not a plain field, so it can arrive empty and its count has to be
// tested.
struct Handicaps : wire::u16s<1> {};
// Comes before ItemCount in the message; both are read as signed bytes.
struct ItemMax : wire::u8 {};
struct ItemCount : wire::u8 {};
struct TotalA : wire::u32 {};
struct TotalB : wire::u32 {};
struct ObjectId : wire::u32 {};
struct Flags : wire::u32 {};
struct MarkKind : wire::u8 {};
struct CellX : wire::u8 {};
struct CellY : wire::u8 {};
struct ResultKind : wire::u32 {};
struct SideGroups : wire::bytes<4> {};
struct SideValues : wire::u32s<4> {};
// Holds the place between SideValues and ResultValues. The result handler does not read it, but
// without it the seven values after it would be read from the wrong position.
struct ResultUnread : wire::u32s<4> {};
struct ResultValues : wire::rep<7, wire::u32> {};
struct TableIndex : wire::u8 {};
struct PrizeKind : wire::u32 {};
struct PrizeValues : wire::u32s<10> {};
// Up to ten names of 47 characters; the handler's limit of 48 depends on this number.
struct PrizeNames : wire::strs<47, 10> {};
struct AreaId : wire::u32 {};
}  // namespace knight_war

using KnightWarRegisterMsg = wire::Msg<7000, knight_war::RegisterValues>;
using KnightWarStateMsg = wire::Msg<7004, knight_war::StateValues>;
using KnightWarScoreMsg = wire::Msg<7005, knight_war::Scores>;
using KnightWarRulesMsg =
    wire::Msg<7006, knight_war::Gauge, knight_war::StartFlag, knight_war::MeritRule, knight_war::MeritTarget,
              knight_war::MeritSeconds, knight_war::Demerit1, knight_war::Demerit1Seconds, knight_war::Demerit2,
              knight_war::Demerit2Seconds, knight_war::Demerit3, knight_war::Demerit3Seconds>;
using KnightWarHandicapMsg = wire::Msg<7007, knight_war::Handicaps>;
using KnightWarItemsMsg = wire::Msg<7008, knight_war::ItemMax, knight_war::ItemCount>;
using KnightWarTotalsMsg = wire::Msg<7010, knight_war::TotalA, knight_war::TotalB>;
using KnightWarCharaFlagsMsg = wire::Msg<7015, knight_war::ObjectId, knight_war::Flags>;
using KnightWarMapMarkMsg = wire::Msg<7016, knight_war::MarkKind, knight_war::CellX, knight_war::CellY>;
using KnightWarResultMsg = wire::Msg<7020, knight_war::ResultKind, knight_war::SideGroups, knight_war::SideValues,
                                     knight_war::ResultUnread, knight_war::ResultValues>;
using KnightWarPrizeMsg = wire::Msg<7025, knight_war::TableIndex, knight_war::PrizeKind, knight_war::PrizeValues,
                                    knight_war::PrizeNames>;
using KnightWarAreaMsg = wire::Msg<7026, knight_war::AreaId>;

// The leader mark's effect and the second mark's.
constexpr uint32_t kKnightWarLeaderBit = 0x10;
// This bit and the leader bit both lie in the low byte of Flags, which is also stored as the
// character's group value, so they show up there too.
constexpr uint32_t kKnightWarSecondMarkBit = 0x20;

int32_t OnKnightWarRegister(const RecordView<KnightWarRegisterMsg>& msg);
int32_t OnKnightWarState(const RecordView<KnightWarStateMsg>& msg);
int32_t OnKnightWarScore(const RecordView<KnightWarScoreMsg>& msg);
int32_t OnKnightWarRules(const RecordView<KnightWarRulesMsg>& msg);
int32_t OnKnightWarHandicap(const RecordView<KnightWarHandicapMsg>& msg);
int32_t OnKnightWarItems(const RecordView<KnightWarItemsMsg>& msg);
int32_t OnKnightWarTotals(const RecordView<KnightWarTotalsMsg>& msg);
int32_t OnKnightWarCharaFlags(const RecordView<KnightWarCharaFlagsMsg>& msg);
int32_t OnKnightWarMapMark(const RecordView<KnightWarMapMarkMsg>& msg);
int32_t OnKnightWarResult(const RecordView<KnightWarResultMsg>& msg);
int32_t OnKnightWarPrize(const RecordView<KnightWarPrizeMsg>& msg);
int32_t OnKnightWarArea(const RecordView<KnightWarAreaMsg>& msg);
