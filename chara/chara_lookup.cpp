/*
 * Keeps one process-wide table of character entries by object id; lookups try it first and fall
 * back to the character manager, and the pet and kind queries build on that same lookup.
 */
#include "chara/chara_lookup.h"

#include <unordered_map>

#include "chara/chara_manager.h"
#include "chara/character.h"

namespace {

struct Registry {
    std::unordered_map<uint32_t, CharaLookupEntry> charas;
    uint32_t myPlayerId = 0;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// Registering a known id overwrites its entry in place, so a pointer FindChara gave out earlier
// shows the new data.
void RegisterChara(uint32_t objectId, CharaLookupEntry entry) { GetRegistry().charas[objectId] = std::move(entry); }
// Erasing ends the life of the entry, so pointers to it must not be kept past this call.
void UnregisterChara(uint32_t objectId) { GetRegistry().charas.erase(objectId); }

// A live character of the manager answers with its name when the table
// lacks the id (main thread only: the entry is reused by the next call).
static const CharaLookupEntry* FindManagedChara(uint32_t objectId) {
    static CharaLookupEntry entry;
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CCharacter* chara = manager ? manager->FindChara(static_cast<int32_t>(objectId)) : nullptr;
    if (!chara) return nullptr;
    // Only the name is filled in, so for such a character GetObjectKindFlags gives 0 and FindPet
    // gives null.
    entry = CharaLookupEntry{};
    entry.name = chara->GetName();
    return &entry;
}

const CharaLookupEntry* FindChara(uint32_t objectId) {
    auto& charas = GetRegistry().charas;
    auto it = charas.find(objectId);
    return it == charas.end() ? FindManagedChara(objectId) : &it->second;
}

const CharaLookupEntry* FindPet(uint32_t objectId) {
    const CharaLookupEntry* c = FindChara(objectId);
    return c && c->isPet ? c : nullptr;
}

uint32_t GetObjectKindFlags(uint32_t objectId) {
    const CharaLookupEntry* c = FindChara(objectId);
    return c ? c->kindFlags : 0;
}

// Unregistering the own character leaves this id unchanged.
uint32_t GetMyPlayerObjectId() { return GetRegistry().myPlayerId; }
void SetMyPlayerObjectId(uint32_t objectId) { GetRegistry().myPlayerId = objectId; }
