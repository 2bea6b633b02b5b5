#pragma once
// What the character code reads of a pet.csv row: its picture, its ride
// class and its weapon motion table (pet.csv's record shares its name with
// the pet appearance record, so the lookup lives in a source of its own).
#include <cstdint>

struct PetRowLook {
    int32_t pictureId = 0;
    int8_t rideClass = 0;
    int32_t motionTable = 0;
};

// False (out untouched) when pet.csv has no row of the id.
bool FindPetRowLook(int32_t petId, PetRowLook* out);
