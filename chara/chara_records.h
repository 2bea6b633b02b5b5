#pragma once
// The values of the game server's appearance records that the character
// manager's creators take, as the message handlers unpack them.
#include <cstdint>
#include <string>

// A player of the field (game message 4620; also the selection screen).
// The look codes follow the record: A, B, C (8-bit), E (16), F (8), G (16),
// H (8), D (16).
struct OtherPlayerRecord {
    int32_t id = 0;
    std::u16string name;
    uint8_t code1 = 0;
    uint8_t code2 = 255;
    uint8_t code3 = 0;
    int16_t code4 = 0;
    uint8_t code5 = 0;
    int16_t code6 = 0;
    uint8_t code7 = 0;
    int16_t code8 = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t runSpeed = 0;
    int32_t direction = 0;  // 0..7, 45 degrees each
    int32_t seatHostId = -1;
    int32_t seatIndex = 0;
    int32_t statusValue1 = 0;
    int32_t statusValue2 = 0;
};

// A monster (game message 4640).
struct MonsterRecord {
    int32_t id = 0;
    int32_t monsterId = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t runSpeed = 0;
    int32_t direction = 0;
    int64_t statusValue1 = 0;
    int64_t statusValue2 = 0;
};

// A combat NPC (game message 9000).
struct CombatNpcRecordIn {
    int32_t id = 0;
    int32_t combatNpcId = 0;
    int32_t side = 0;  // the 32-bit value the combat NPC keeps
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t runSpeed = 0;
    int32_t direction = 0;
    int64_t statusValue1 = 0;
    int64_t statusValue2 = 0;
};

// A pet (game message 4655).
struct PetRecord {
    int32_t id = 0;
    uint8_t petKind = 0;
    int32_t ownerId = -1;
    int32_t value1 = 0;
    uint8_t value2 = 0;
    int32_t value3 = 0;
    uint8_t value4 = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t direction = 0;
    int32_t statusValue1 = 0;
    int32_t statusValue2 = 0;
};

// A golem (game message 6100).
struct GolemRecord {
    int32_t id = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t direction = 0;
    int32_t golemValue = 0;
    int32_t modelItemId = 0;
    uint8_t golemKind = 0;
    std::u16string name;
    std::u16string comment;
};

// A furniture placement (the castle and garden messages; the castle's centre
// piece of the field).
struct FurniturePlacementRecord {
    int32_t objectId = 0;
    int32_t itemId = 0;
    int32_t cardOrMonsterId = 0;
    int32_t colour = 0;
    int16_t x = 0, y = 0, z = 0;
    int16_t angleX = 0;
    int16_t direction = 0;
    int16_t angleZ = 0;
    int16_t motion = 0;
    std::u16string name;
    int32_t ownerValue = 0;
    int32_t placed = 1;
};
