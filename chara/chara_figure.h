#pragma once
// The records of a character's look changing while the game runs: the whole
// appearance record and the equipment change.
#include <array>
#include <cstdint>
#include <string>

struct CharaDetailRecord;
class CClientBaseChara;

// One hand's weapon: normal and costume motion tables and the weapon type.
struct CharaHandRecord {
    int16_t normalTable = 0;
    int16_t costumeTable = 0;
    int16_t weaponType = 0;
};

// One character's whole appearance.
struct CharaFigureRecord {
    static constexpr int32_t kEquipCount = 14;
    uint32_t objectId = 0;
    uint32_t charaId = 0;
    std::u16string name;
    uint8_t race = 0;
    uint8_t form = 0;
    uint8_t sex = 0;
    uint16_t hairStyle = 0;
    uint8_t hairColour = 0;
    uint16_t secondHairStyle = 0;
    uint8_t secondHairColour = 0;
    uint16_t face = 0;
    int8_t valueG = 0;
    std::array<uint8_t, 3> privileges{};
    // Entry 0 is also the pet or partner key, entry 8 the partner's weapon.
    std::array<uint32_t, kEquipCount> equipment{};
    uint32_t equipCount = kEquipCount;
    CharaHandRecord left;
    CharaHandRecord right;
    std::array<int16_t, 2> ridingTables{};
    uint32_t rideItemId = 0;
    uint8_t rideColour = 0;
    uint32_t soulItemId = 0;
    uint8_t motionModeFlag = 0;
    std::u16string partyName;
    std::u16string ringName;
    std::u16string signBoardText;
    int32_t scale = 1000;  // thousandths
    uint16_t motion = 0;
    uint32_t valueC = 0;
    uint32_t valueD = 0;
    uint32_t ridingState = 0;
    uint8_t valueE = 0;
    std::u16string stallText;
    uint8_t stallFlag = 0;
    // Bits 0..3 the knight-war group, 0x10 effect 4146, 0x20 the group effect.
    uint8_t flags = 0;
    uint8_t sitState = 0;
    uint32_t ringId = 0;
    uint32_t valueF = 0;
    uint8_t tableValue = 0;
    uint8_t pvpLevel = 0;
    uint32_t rank = 0;
    uint32_t extraJobId = 0;
    uint8_t rankValue = 0;
};

// An equipment change: the look slots, both hands, the riding tables and
// the ride item.
struct CharaEquipChange {
    int32_t objectId = 0;
    std::array<uint32_t, CharaFigureRecord::kEquipCount> equipment{};
    int32_t equipCount = CharaFigureRecord::kEquipCount;
    CharaHandRecord left;
    CharaHandRecord right;
    std::array<int16_t, 2> ridingTables{};
    uint32_t rideItemId = 0;
    uint8_t rideColour = 0;
    uint8_t tableValue = 0;
};

// The appearance record the details message carries; what it does not
// carry (ring id, rank and the values C to F) is taken from the character.
CharaFigureRecord FigureOfDetail(const CharaDetailRecord& detail, const CClientBaseChara& chara);
