/*
 * Looks an id up in the pet table and copies three fields out, so callers hold no reference into
 * it.
 */
#include "chara/pet_rows.h"

#include "data/pet_tables.h"

bool FindPetRowLook(int32_t petId, PetRowLook* out) {
    const PetTable& table = GetPetTable();
    const auto it = table.find(petId);
    if (it == table.end() || out == nullptr) return false;
    out->pictureId = it->second.pictureId;
    out->rideClass = it->second.flag7;
    out->motionTable = it->second.value6;
    return true;
}
