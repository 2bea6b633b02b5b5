// The kind maps of the character manager: ids to kinds, the masked
// search, deletion (jobs cancelled, workers idle) and reloads.
#include <unordered_set>
#include <vector>

#include "chara/chara_loader.h"
#include "chara/chara_manager.h"
#include "core/thread/lock_manager.h"

namespace {

// The maps in the order of the masked search (window characters apart).
constexpr CCharacterManager::MapIndex kMaskOrder[] = {
    CCharacterManager::kPlayers,  CCharacterManager::kMonsters,   CCharacterManager::kNpcs,
    CCharacterManager::kPets,     CCharacterManager::kGolems,     CCharacterManager::kFurniture,
    CCharacterManager::kRidePets, CCharacterManager::kCombatNpcs, CCharacterManager::kSoulCharas,
    CCharacterManager::kTranceCharas};

bool InRange(int32_t id, int32_t low, int32_t high) { return id >= low && id <= high; }

}  // namespace

// Turns an object id into one kind bit by fixed ranges. The ranges don't overlap, so the order of
// the tests doesn't affect the result. Ids in the gaps, such as 0, 35000 or 75000, give 0, which
// callers must treat as no kind.
uint32_t ObjectIdToKindMask(int32_t id) {
    if (InRange(id, 1, 9999)) return kKindPlayers;
    if (InRange(id, 10000, 19999)) return kKindMonsters;
    if (InRange(id, 20000, 29999)) return kKindPets;
    if (InRange(id, 40000, 49999)) return kKindGolems;
    if (InRange(id, 110000, 119999)) return kKindCombatNpcs;
    if (InRange(id, 60000, 69999) || InRange(id, 80000, 89999)) return kKindFurniture;
    if (InRange(id, 300000, 309999)) return kKindRidePets;
    if (InRange(id, 310000, 329999)) return kKindWindowCharas;
    if (InRange(id, 400000, 409999)) return kKindSoulCharas;
    if (InRange(id, 410000, 449999)) return kKindTranceCharas;
    // These two negative ids stand outside the ranges yet still map to a kind here; MapOfId turns
    // them away.
    if (id == -1000) return kKindFurniture;
    if (id == -2000) return kKindCombatNpcs;
    if (id >= 10000000) return kKindNpcs;
    return 0;
}

// ---- CCharacterManager ----

uint32_t CCharacterManager::MapKindMask(MapIndex index) {
    // Indexed directly by MapIndex, so the entries must stay in the order of that enum; a new map
    // needs its mask at the matching position.
    static constexpr uint32_t kMasks[kMapCount] = {kKindPlayers,    kKindMonsters,      kKindNpcs,
                                                   kKindPets,       kKindGolems,        kKindFurniture,
                                                   kKindRidePets,   kKindCombatNpcs,    kKindSoulCharas,
                                                   kKindTranceCharas, kKindWindowCharas};
    return kMasks[index];
}

// Returns a pointer the map still owns, valid only until the character is deleted, or null when
// nothing matches. If an id sits in several of the masked maps, the first in kMaskOrder wins.
CCharacter* CCharacterManager::FindByIdAndMask(int32_t id, uint32_t mask) const {
    for (MapIndex index : kMaskOrder) {
        if ((MapKindMask(index) & mask) == 0) continue;
        const auto it = maps_[index].find(id);
        if (it != maps_[index].end()) return it->second.get();
    }
    // The window characters are tried whatever the mask says, so even a mask of 0 can find one.
    const auto it = maps_[kWindowCharas].find(id);
    return it == maps_[kWindowCharas].end() ? nullptr : it->second.get();
}

// Finds the map an id belongs to from its number alone, without checking that such a character
// exists. For example, 15000 gives the monster mask and so kMonsters. On false, *index is left
// unwritten.
bool CCharacterManager::MapOfId(int32_t id, MapIndex* index) {
    const uint32_t mask = ObjectIdToKindMask(id);
    if (id < 0 || mask == 0) return false;
    for (int32_t i = 0; i < kMapCount; ++i) {
        if (MapKindMask(static_cast<MapIndex>(i)) != mask) continue;
        *index = static_cast<MapIndex>(i);
        return true;
    }
    return false;
}

namespace {

// Destroys the characters of the entries: their queued jobs are dropped
// first and a running one is waited for, so no job touches a character
// after it is gone.
void DestroyEntries(std::vector<std::unique_ptr<CCharacter>>& doomed) {
    std::unordered_set<const void*> charas;
    for (const auto& chara : doomed) charas.insert(chara.get());
    // One call covers the whole batch, and it has to come before the clear, which frees the
    // characters.
    CancelCharaJobs(charas, true);
    doomed.clear();
}

}  // namespace

// Removes at most one character, searching in the same order as FindByIdAndMask. An unknown id
// does nothing.
void CCharacterManager::DeleteById(int32_t id, uint32_t mask) {
    ScopedContainerLock lock;
    const auto take = [&](CharaMap& map) {
        auto it = map.find(id);
        if (it == map.end()) return false;
        it->second->Release();
        std::vector<std::unique_ptr<CCharacter>> doomed;
        // Ownership moves out before the erase, so the character outlives its map entry until
        // DestroyEntries has dealt with its jobs.
        doomed.push_back(std::move(it->second));
        map.erase(it);
        DestroyEntries(doomed);
        return true;
    };
    for (MapIndex index : kMaskOrder)
        if ((MapKindMask(index) & mask) != 0 && take(maps_[index])) return;
    take(maps_[kWindowCharas]);
}

void CCharacterManager::DeleteAll() {
    ScopedContainerLock lock;
    std::vector<std::unique_ptr<CCharacter>> doomed;
    for (CharaMap& map : maps_) {
        // The moves leave null pointers in the map, so it is cleared straight after.
        for (auto& [id, chara] : map) doomed.push_back(std::move(chara));
        map.clear();
    }
    DestroyEntries(doomed);
}

// Empties one map except for the entry with id keep; if that id is absent, everything goes.
void CCharacterManager::EraseFrom(CharaMap& map, int32_t keep) {
    ScopedContainerLock lock;
    std::vector<std::unique_ptr<CCharacter>> doomed;
    for (auto it = map.begin(); it != map.end();) {
        if (it->first == keep) {
            ++it;
            continue;
        }
        doomed.push_back(std::move(it->second));
        it = map.erase(it);
    }
    DestroyEntries(doomed);
}

void CCharacterManager::ReloadModels(uint32_t mask) {
    for (int32_t i = 0; i < kMapCount; ++i) {
        // Here the mask governs window characters too, unlike in the search and DeleteById.
        if ((MapKindMask(static_cast<MapIndex>(i)) & mask) == 0) continue;
        for (auto& [id, chara] : maps_[static_cast<size_t>(i)]) chara->ReloadModel(0xFFFFFFFFu);
    }
}

bool FindCharaInMap(const CCharacterManager::CharaMap& map, int32_t id, CCharacter** out) {
    // lower_bound gives the first key not less than id, so the key must still be compared: with
    // keys 5 and 9, looking for 7 lands on 9 and returns false, leaving *out untouched.
    const auto it = map.lower_bound(id);
    if (it == map.end() || it->first != id) return false;
    *out = it->second.get();
    return true;
}
