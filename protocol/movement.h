#pragma once
// Movement, map change and leaving the game server: characters' moves and
// move speeds, the server's map change and its refusal, the forced logout,
// the pools of prepared monsters and combat NPCs, moving placed effects and
// characters' action states.
#include <cstdint>

#include "session/message_layout.h"

namespace movement {
struct ObjectId : wire::u32 {};
struct Move : wire::rep<4, wire::u16> {};  // x (i16), z (i16), direction, kind
struct MapId : wire::u32 {};
// cell x, cell y, direction code, camera direction code, grid x, grid y,
// camera flag
struct Place : wire::rep<7, wire::u8> {};
struct ChangeKind : wire::u32 {};
struct Result : wire::u8 {};  // read as a signed byte
struct CellWarp : wire::rep<3, wire::u8> {};  // cell x, cell y, warp flag
struct Unread8 : wire::u8 {};
struct Unread32 : wire::u32 {};
struct Position : wire::rep<2, wire::u16> {};  // x (i16), z (i16)
struct CellMove : wire::rep<2, wire::u8> {};
struct CellValue : wire::u16 {};
struct MonsterKinds : wire::u32s<48> {};
struct CombatNpcKinds : wire::u32s<40> {};
struct Speed : wire::u16 {};  // read as i16
struct EffectKey : wire::u32 {};
struct StateBits : wire::u32 {};
inline constexpr int32_t kMapChangeRecordBytes = 20;
}  // namespace movement

using CharaMoveMsg = wire::Msg<4601, movement::ObjectId, movement::Move>;
using MapChangeMsg = wire::Msg<4605, movement::MapId, movement::Place, movement::ChangeKind>;
using MapChangeErrorMsg = wire::Msg<4607, movement::Result>;
using ForcedLogoutMsg = wire::Msg<4608, movement::Result>;

using CharaCellWarpMsg = wire::Msg<4506, movement::ObjectId, movement::CellWarp>;
using MoveCorrectionMsg = wire::Msg<4602, movement::Unread8, movement::Unread32, movement::Position>;
using CharaCellMoveMsg = wire::Msg<4505, movement::ObjectId, movement::CellMove, movement::CellValue>;
using MapMonsterKindsMsg = wire::Msg<4650, movement::MonsterKinds>;
using CharaMoveSpeedMsg = wire::Msg<4665, movement::ObjectId, movement::Speed>;
using PlacedEffectMoveMsg = wire::Msg<5035, movement::EffectKey, movement::Position>;
using CharaActionStateMsg = wire::Msg<5501, movement::ObjectId, movement::StateBits>;
using MapCombatNpcKindsMsg = wire::Msg<9003, movement::CombatNpcKinds>;

// Returns the character to its idle motion; with the flag, onto the cell's
// centre.
int32_t OnCharaCellWarp(const RecordView<CharaCellWarpMsg>& msg);
// Puts the own player back where the server has it, on the ground.
int32_t OnMoveCorrection(const RecordView<MoveCorrectionMsg>& msg);
int32_t OnCharaMove(const RecordView<CharaMoveMsg>& msg);
// Posts the map change as deferred event 15 and returns 1 to the parser.
int32_t OnMapChange(const RecordView<MapChangeMsg>& msg);
int32_t OnMapChangeError(const RecordView<MapChangeErrorMsg>& msg);
int32_t OnForcedLogout(const RecordView<ForcedLogoutMsg>& msg);
// Cell moves are not handled: a log line only.
int32_t OnCharaCellMove(const RecordView<CharaCellMoveMsg>& msg);
int32_t OnMapMonsterKinds(const RecordView<MapMonsterKindsMsg>& msg);
int32_t OnCharaMoveSpeed(const RecordView<CharaMoveSpeedMsg>& msg);
int32_t OnPlacedEffectMove(const RecordView<PlacedEffectMoveMsg>& msg);
int32_t OnCharaActionState(const RecordView<CharaActionStateMsg>& msg);
int32_t OnMapCombatNpcKinds(const RecordView<MapCombatNpcKindsMsg>& msg);
