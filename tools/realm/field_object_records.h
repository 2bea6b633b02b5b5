#pragma once
// Records of the game server's field object messages for the realm's
// scripts and the tests: pets, golems, placed skill effects and map objects
// coming and going, values kept on a character, the server's message box.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

struct RealmPet {
    uint32_t objectId = 0;
    uint8_t kind = 0;
    uint32_t ownerId = 0;
    uint32_t value1 = 0;
    uint8_t value2 = 0;
    uint32_t value3 = 0;
    uint8_t value4 = 0;
    uint8_t cellX = 0, cellY = 0;
    uint8_t direction = 0;
    uint64_t hp = 0, maxHp = 0;
};
std::vector<uint8_t> PetAppearRecord(const RealmPet& pet);
std::vector<uint8_t> PetLeaveRecord(uint32_t objectId, uint8_t keep);

struct RealmGolem {
    uint32_t ownerValue = 0;
    uint32_t objectId = 0;
    uint8_t cellX = 0, cellY = 0;
    uint8_t direction = 0;
    uint32_t modelItemId = 0;
    uint8_t kind = 0;
    std::string name;
    std::string comment;
};
std::vector<uint8_t> GolemAppearRecord(const RealmGolem& golem);

std::vector<uint8_t> PlacedEffectRecord(uint32_t key, uint16_t skillId, uint8_t cellX, uint8_t cellY, uint16_t speed,
                                        uint8_t recordKey, uint8_t direction);

struct RealmMapObject {
    uint32_t objectId = 0;
    std::string name;
    uint8_t cellX = 0, cellY = 0;
    uint8_t kind = 0;
    uint32_t entryValue = 0;
    std::string sign;
    uint32_t ownerValue = 0;
};
std::vector<uint8_t> MapObjectAppearRecord(const RealmMapObject& object);

// A message of one object id: 3001, 5030, 6101 and their kin.
std::vector<uint8_t> ObjectIdRecord(uint16_t id, uint32_t objectId);
// A character id with a 32-bit value (4100, 9002) or a byte (7505).
std::vector<uint8_t> CharaWordRecord(uint16_t id, uint32_t charaId, uint32_t value);
std::vector<uint8_t> CharaByteRecord(uint16_t id, uint32_t charaId, uint8_t value);
std::vector<uint8_t> ServerMessageBoxRecord(const std::string& text);
// 4650 (monsters) or 9003 (combat NPCs): the kinds the map prepares.
std::vector<uint8_t> MapKindsRecord(uint16_t id, const std::vector<uint32_t>& kinds);
std::vector<uint8_t> MoveSpeedRecord(uint32_t objectId, int16_t speed);
std::vector<uint8_t> PlacedEffectMoveRecord(uint32_t key, int16_t x, int16_t z);
std::vector<uint8_t> CellMoveRecord(uint32_t objectId, uint8_t cellX, uint8_t cellY);

}  // namespace realm
