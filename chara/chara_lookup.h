#pragma once
// Live characters by object id, as the chat log asks about a speaker: its
// display name, its kind and relation bits, and for a pet its owner and
// kind code. (The character manager's own lists take this over; until then
// the lookups answer from this table.)
#include <cstdint>
#include <string>

struct CharaLookupEntry {
    std::u16string name;     // display name
    uint32_t kindFlags = 0;  // kind and relation bits of the id
    bool isPet = false;
    uint32_t petOwnerId = 0;  // a pet's owner object id
    int32_t petKindCode = 0;  // 23 for a partner
};

void RegisterChara(uint32_t objectId, CharaLookupEntry entry);
void UnregisterChara(uint32_t objectId);

// The live character with that id, or null.
const CharaLookupEntry* FindChara(uint32_t objectId);
// The live pet with that id, or null.
const CharaLookupEntry* FindPet(uint32_t objectId);
// Kind and relation bits of an id (0 for an unknown id).
uint32_t GetObjectKindFlags(uint32_t objectId);
// The own player's object id (0 when there is none).
uint32_t GetMyPlayerObjectId();
void SetMyPlayerObjectId(uint32_t objectId);
