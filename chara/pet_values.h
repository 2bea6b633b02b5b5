#pragma once
// Values the server keeps on pets: the own player's pet item (its serial and
// two values, message 4801) and three values of a loaded pet character
// (message 4818). Least version: kept by id beside the characters; the
// pet windows read them. Main thread only.
#include <array>
#include <cstdint>
#include <optional>

struct OwnPetItemValues {
    uint32_t serial = 0;  // the own player's pet item; 0 without one
    std::array<uint32_t, 2> values{};
};
OwnPetItemValues& GetOwnPetItemValues();

struct PetCareValues {
    uint8_t a = 0;
    uint32_t b = 0;
    uint8_t c = 0;
};
// False (nothing kept) when no pet of that id is loaded.
bool SetPetCareValues(uint32_t petId, const PetCareValues& values);
std::optional<PetCareValues> GetPetCareValues(uint32_t petId);
void ResetPetValues();
