/*
 * Describes the layout of each appear and leave message and declares its handler. Every field is
 * an empty struct derived from a wire type, so Get<Name>() picks a field by its type and two
 * fields of equal width cannot be confused. A Msg lists its number and then its fields in record
 * order, so changing a width or the order moves all fields behind it. Several field types are
 * shared between messages, and a change to one of them reaches each message that lists it.
 */
#pragma once
// Other players, monsters, combat NPCs, pets, golems, placed skill effects
// and map objects coming into view and going: the character manager, the
// ground skill objects and the map object manager create or remove them, and
// the other players' and pets' details are asked for through the detail
// request queue.
#include <cstdint>

#include "session/message_layout.h"

namespace field_appearance {
struct ObjectId : wire::u32 {};
// Combat NPC messages use it too; there it fills combatNpcId.
struct KindId : wire::u32 {};    // monster id
struct Side : wire::u32 {};      // combat NPC values
// Index 0 is x and index 1 is y. With one byte each, a coordinate lies between 0 and 255.
struct Cell : wire::rep<2, wire::u8> {};
struct RunSpeed : wire::u16 {};
struct Direction : wire::u8 {};  // 0..7, 45 degrees each
struct LinkHost : wire::u32 {};  // read as i32; -1 none
// Must be 0 to 3 when the host is not negative; otherwise it is not checked.
struct LinkSeat : wire::u8 {};
// Index 0 goes to statusValue1 and index 1 to statusValue2, as with Hp64. Only the other players'
// message uses the 32-bit pair.
struct Hp32 : wire::rep<2, wire::u32> {};
struct Hp64 : wire::rep<2, wire::u64> {};
// Pets (4655): owner, two pairs of values, the ignored speed.
struct PetKind : wire::u8 {};
struct Owner : wire::u32 {};
struct PetWord1 : wire::u32 {};
struct PetByte1 : wire::u8 {};
struct PetWord2 : wire::u32 {};
struct PetByte2 : wire::u8 {};
// Not read by the pet handler, but it has to stay in the message list: its two bytes keep
// Direction and Hp64 at their right places.
struct Ignored16 : wire::u16 {};
// Handed unchanged to DeletePetData.
struct LeaveKeep : wire::u8 {};
// Golems (6100).
struct GolemValue : wire::u32 {};  // kept beside the golem
// Not read by the golem handler; like Ignored16 it keeps the fields behind it in place.
struct GolemSpeed : wire::u16 {};
struct GolemItem : wire::u32 {};
struct GolemKind : wire::u8 {};
struct GolemName : wire::bytes<32> {};
// Passes the banned word check before it is stored, so it can end up empty.
struct GolemComment : wire::bytes<512> {};
// Two 32-bit words that end the golem message; the handler does not read them.
struct GolemTail : wire::rep<2, wire::u32> {};
// Placed skill effects (5025, 5030).
struct EffectKey : wire::u32 {};
// Narrowed to a signed 16-bit value when the effect is created, so ids above 32767 would turn
// negative. Speed is narrowed in the same way.
struct SkillId : wire::u16 {};
struct Speed : wire::u16 {};
struct RecordKey : wire::u8 {};
// Has the same range of 0 to 7 as Direction and goes through the same check.
struct EffectDirection : wire::u8 {};
// Map objects (3000, 3001).
struct ObjectName : wire::bytes<32> {};
// Cast to a signed byte for AddObject, so a sent 200 arrives as -56.
struct ObjectKind : wire::u8 {};
// Reaches AddObject as a list with one entry.
struct EntryValue : wire::u32 {};
// Becomes the object's balloon text after the banned word check.
struct SignText : wire::bytes<256> {};
struct OwnerValue : wire::u32 {};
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
using PetAppearMsg =
    wire::Msg<4655, field_appearance::ObjectId, field_appearance::PetKind, field_appearance::Owner,
              field_appearance::PetWord1, field_appearance::PetByte1, field_appearance::PetWord2,
              field_appearance::PetByte2, field_appearance::Cell, field_appearance::Ignored16,
              field_appearance::Direction, field_appearance::Hp64>;
using PetLeaveMsg = wire::Msg<4660, field_appearance::ObjectId, field_appearance::LeaveKeep>;
using GolemAppearMsg =
    wire::Msg<6100, field_appearance::GolemValue, field_appearance::ObjectId, field_appearance::Cell,
              field_appearance::GolemSpeed, field_appearance::Direction, field_appearance::GolemItem,
              field_appearance::GolemKind, field_appearance::GolemName, field_appearance::GolemComment,
              field_appearance::GolemTail>;
using GolemLeaveMsg = wire::Msg<6101, field_appearance::ObjectId>;
using PlacedEffectAppearMsg =
    wire::Msg<5025, field_appearance::EffectKey, field_appearance::SkillId, field_appearance::Cell,
              field_appearance::Speed, field_appearance::RecordKey, field_appearance::EffectDirection>;
using PlacedEffectLeaveMsg = wire::Msg<5030, field_appearance::EffectKey>;
using MapObjectAppearMsg =
    wire::Msg<3000, field_appearance::ObjectId, field_appearance::ObjectName, field_appearance::Cell,
              field_appearance::ObjectKind, field_appearance::EntryValue, field_appearance::SignText,
              field_appearance::OwnerValue>;
using MapObjectLeaveMsg = wire::Msg<3001, field_appearance::ObjectId>;

int32_t OnOtherPlayerAppear(const RecordView<OtherPlayerAppearMsg>& msg);
int32_t OnOtherPlayerLeave(const RecordView<OtherPlayerLeaveMsg>& msg);
int32_t OnMonsterAppear(const RecordView<MonsterAppearMsg>& msg);
int32_t OnMonsterLeave(const RecordView<MonsterLeaveMsg>& msg);
int32_t OnCombatNpcAppear(const RecordView<CombatNpcAppearMsg>& msg);
int32_t OnCombatNpcLeave(const RecordView<CombatNpcLeaveMsg>& msg);
// Asks for the pet's details only if the pet was created.
int32_t OnPetAppear(const RecordView<PetAppearMsg>& msg);
int32_t OnPetLeave(const RecordView<PetLeaveMsg>& msg);
int32_t OnGolemAppear(const RecordView<GolemAppearMsg>& msg);
int32_t OnGolemLeave(const RecordView<GolemLeaveMsg>& msg);
int32_t OnPlacedEffectAppear(const RecordView<PlacedEffectAppearMsg>& msg);
// Removes the effect by the key its appear message carried.
int32_t OnPlacedEffectLeave(const RecordView<PlacedEffectLeaveMsg>& msg);
int32_t OnMapObjectAppear(const RecordView<MapObjectAppearMsg>& msg);
int32_t OnMapObjectLeave(const RecordView<MapObjectLeaveMsg>& msg);
