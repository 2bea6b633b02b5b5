/*
 * Keeps pet values in one static store built on first use: a single own-item record and a map of
 * care values by pet id.
 */
#include "chara/pet_values.h"

#include <map>

#include "chara/chara_manager.h"

namespace {

struct PetValueStore {
    OwnPetItemValues own;
    std::map<uint32_t, PetCareValues> care;
};

PetValueStore& Store() {
    static PetValueStore store;
    return store;
}

}  // namespace

OwnPetItemValues& GetOwnPetItemValues() { return Store().own; }

// The loaded check is made on writing alone; reading consults just the map.
bool SetPetCareValues(uint32_t petId, const PetCareValues& values) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (!manager || !manager->FindPet(static_cast<int32_t>(petId))) return false;
    Store().care[petId] = values;
    return true;
}

std::optional<PetCareValues> GetPetCareValues(uint32_t petId) {
    auto it = Store().care.find(petId);
    if (it == Store().care.end()) return std::nullopt;
    return it->second;
}

// Assigns in place, so references from GetOwnPetItemValues stay valid.
void ResetPetValues() { Store() = PetValueStore{}; }
