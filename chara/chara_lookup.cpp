#include "chara/chara_lookup.h"

#include <unordered_map>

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

void RegisterChara(uint32_t objectId, CharaLookupEntry entry) { GetRegistry().charas[objectId] = std::move(entry); }
void UnregisterChara(uint32_t objectId) { GetRegistry().charas.erase(objectId); }

const CharaLookupEntry* FindChara(uint32_t objectId) {
    auto& charas = GetRegistry().charas;
    auto it = charas.find(objectId);
    return it == charas.end() ? nullptr : &it->second;
}

const CharaLookupEntry* FindPet(uint32_t objectId) {
    const CharaLookupEntry* c = FindChara(objectId);
    return c && c->isPet ? c : nullptr;
}

uint32_t GetObjectKindFlags(uint32_t objectId) {
    const CharaLookupEntry* c = FindChara(objectId);
    return c ? c->kindFlags : 0;
}

uint32_t GetMyPlayerObjectId() { return GetRegistry().myPlayerId; }
void SetMyPlayerObjectId(uint32_t objectId) { GetRegistry().myPlayerId = objectId; }
