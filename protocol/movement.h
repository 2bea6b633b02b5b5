#pragma once
// Movement, map change and leaving the game server: characters' moves, the
// server's map change and its refusal, and the forced logout.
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
inline constexpr int32_t kMapChangeRecordBytes = 20;
}  // namespace movement

using CharaMoveMsg = wire::Msg<4601, movement::ObjectId, movement::Move>;
using MapChangeMsg = wire::Msg<4605, movement::MapId, movement::Place, movement::ChangeKind>;
using MapChangeErrorMsg = wire::Msg<4607, movement::Result>;
using ForcedLogoutMsg = wire::Msg<4608, movement::Result>;

using CharaCellWarpMsg = wire::Msg<4506, movement::ObjectId, movement::CellWarp>;
using MoveCorrectionMsg = wire::Msg<4602, movement::Unread8, movement::Unread32, movement::Position>;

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
