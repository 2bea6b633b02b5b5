#pragma once
// The minimap's war layers: the abyss map's layer (kind 16: the team's
// target point, the abyss gates and the team members present on the map)
// and the knight war's transport areas (one mark per area of the transport
// row the server named, with the groups' pictures in the world battle). Main
// thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "windows/guide/mini_map_layers.h"
#include "windows/guide/mini_map_state.h"

inline constexpr int32_t kMiniMapAbyssTargetSprite = 1460;
inline constexpr int32_t kMiniMapAbyssMemberSprite = 1299;      // team colour 0
inline constexpr int32_t kMiniMapAbyssOtherTeamSprite = 1298;   // team colour 1
inline constexpr int32_t kMiniMapAbyssGateSprite = 1306;
inline constexpr int32_t kMiniMapAbyssSpecialGateSprite = 1308;
inline constexpr int32_t kMiniMapAbyssGateId = 90000729;
inline constexpr int32_t kMiniMapAbyssSpecialGateId = 90000731;
inline constexpr int32_t kMiniMapTransportAreaSprite = 1872;  // + area 0..3
inline constexpr int32_t kMiniMapWorldGroupSprite = 693;      // + the group's world picture 0..3

// Kind 16: the team's target point when it has one, the gates 90000729 and
// 90000731 of the mark list, then every team member present on the shown
// map but the own character (by object id), by team colour. The abyss team
// keeps them in its values (message 8951): the team's (flag above 0, x, y)
// and each member's (present, team colour, x, y).
std::vector<MiniMapLayerMark> AbyssLayerMarks(const std::vector<MiniMapMark>& marks, int32_t shownMap,
                                              int32_t ownObjectId);

// The knight war's transport areas: nothing below transport id 1; else each
// of the row's four areas at the middle of its corners, with its own
// picture, or in the world battle with its group's picture (an area whose
// group has none is left out).
std::vector<MiniMapLayerMark> KnightWarAreaMarks(int32_t transportId, bool worldBattle,
                                                 const std::array<int32_t, 4>& groupSprites);

// The cell grid's (kind 8) centre arrow: minus ((facing - reference + 360)
// mod 360) degrees, in radians. The grid's reference direction is the
// heading the last map change turned the camera to (its direction code:
// ((code + 4) mod 8) x 45 degrees).
float CellGridArrowAngle(float facingRadians, int32_t referenceDegrees);
int32_t CellGridReferenceDegrees();
