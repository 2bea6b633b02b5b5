#pragma once
// Other players, monsters and combat NPCs coming into view and going: the
// character manager creates or removes them, and the other players' details
// are asked for through the detail request queue.
#include <cstdint>

#include "session/message_layout.h"

namespace field_appearance {
struct ObjectId : wire::u32 {};
struct KindId : wire::u32 {};    // monster id
struct Side : wire::u32 {};      // combat NPC values
struct Cell : wire::rep<2, wire::u8> {};
struct RunSpeed : wire::u16 {};
struct Direction : wire::u8 {};  // 0..7, 45 degrees each
struct LinkHost : wire::u32 {};  // read as i32; -1 none
struct LinkSeat : wire::u8 {};
struct Hp32 : wire::rep<2, wire::u32> {};
struct Hp64 : wire::rep<2, wire::u64> {};
}  // namespace field_appearance

using OtherPlayerAppearMsg =
    wire::Msg<4620, field_appearance::ObjectId, field_appearance::Cell, field_appearance::RunSpeed,
              field_appearance::Direction, field_appearance::LinkHost, field_appearance::LinkSeat,
              field_appearance::Hp32>;
using OtherPlayerLeaveMsg = wire::Msg<4625, field_appearance::ObjectId>;
using MonsterAppearMsg = wire::Msg<4640, field_appearance::ObjectId, field_appearance::KindId, field_appearance::Cell,
                                   field_appearance::RunSpeed, field_appearance::Direction, field_appearance::Hp64>;
using MonsterLeaveMsg = wire::Msg<4645, field_appearance::ObjectId>;
using CombatNpcAppearMsg =
    wire::Msg<9000, field_appearance::ObjectId, field_appearance::KindId, field_appearance::Side,
              field_appearance::Cell, field_appearance::RunSpeed, field_appearance::Direction, field_appearance::Hp64>;
using CombatNpcLeaveMsg = wire::Msg<9001, field_appearance::ObjectId>;

int32_t OnOtherPlayerAppear(const RecordView<OtherPlayerAppearMsg>& msg);
int32_t OnOtherPlayerLeave(const RecordView<OtherPlayerLeaveMsg>& msg);
int32_t OnMonsterAppear(const RecordView<MonsterAppearMsg>& msg);
int32_t OnMonsterLeave(const RecordView<MonsterLeaveMsg>& msg);
int32_t OnCombatNpcAppear(const RecordView<CombatNpcAppearMsg>& msg);
int32_t OnCombatNpcLeave(const RecordView<CombatNpcLeaveMsg>& msg);
