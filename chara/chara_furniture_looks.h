#pragma once
// What the furniture creators and the placing furniture read to dress a
// piece: the tables (the manager's, else the global ones) and where a
// booth's or an attraction unit's picture comes from.
#include <cstdint>

#include "engine3d/math3d.h"

class CClientBaseChara;
class CFurnitureContainer;
class CFurnitureRideContainer;
class CIrisCardContainer;
class CItemContainer;
class CMonsterContainer;
class CNPCContainer;
class CPictContainer;

namespace FurnitureLookTables {
const CFurnitureContainer& Rows();
const CFurnitureRideContainer& Rides();
const CIrisCardContainer& IrisCards();
const CItemContainer& Items();
const CMonsterContainer& Monsters();
const CNPCContainer& Npcs();
const CPictContainer& Pictures();
// The picture's description applied and made the current picture id;
// false (nothing changed) for an unknown picture.
bool ApplyPicture(CClientBaseChara& chara, int32_t pictureId);
}  // namespace FurnitureLookTables

// Stands the character on the point: its cell, position and move target.
void PlaceOnPoint(CClientBaseChara& chara, const Vector3& at);

inline constexpr int32_t kBoothDefaultPicture = 40250100;

// How a piece is dressed: a placed piece (its own object id keys the
// castle lists) or the placing furniture (the owner value keys them, and
// the item's own model and the equipment look are used).
struct FurnitureLookSource {
    int32_t expansionKey = 0;
    int32_t unitKey = 0;
    bool placing = false;
};
