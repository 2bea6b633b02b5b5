#pragma once
// A character's details as the server sends them once it comes into view:
// name, looks, equipment, weapons, ride pet, texts, scale, pose and titles.
// The record is applied to the character of its object id; the own player's
// record waits as the bytes of a deferred event while a server event runs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CharaDetailRecord {
    static constexpr int32_t kEquipCount = 14;
    uint32_t objectId = 0;
    uint32_t charaId = 0;
    std::u16string name;                // at most 47 characters
    std::array<uint8_t, 3> looks123{};  // look bytes 1..3
    uint16_t look4 = 0;
    uint8_t look5 = 0;
    uint16_t look6 = 0;
    uint8_t look7 = 0;
    uint16_t look8 = 0;
    uint8_t look9 = 0;
    uint8_t aura = 0;
    uint8_t look11 = 0;
    uint8_t look12 = 0;
    std::array<uint32_t, kEquipCount> equipment{};
    std::array<uint16_t, 3> leftWeapon{};   // two graphics, the type
    std::array<uint16_t, 3> rightWeapon{};
    std::array<uint16_t, 2> extraGraphics{};
    uint32_t ridePetItem = 0;
    uint8_t ridePetValue = 0;
    uint32_t playerValue = 0;
    uint8_t displayByte = 0;
    std::u16string textA;  // at most 63 characters
    uint8_t byteA = 0;
    uint32_t playerWord = 0;
    std::u16string textB;
    uint8_t byteB = 0;
    std::u16string signText;        // at most 255 characters
    std::u16string secondSignText;  // kept only with its flag
    uint8_t secondSignFlag = 0;
    uint32_t scale = 0;  // thousandths
    uint16_t poseAction = 0;
    std::array<uint32_t, 3> valuesCDE{};
    uint8_t stateBits = 0;
    int8_t signedByte = 0;
    uint8_t posture = 0;
    uint8_t displayIndex = 0;
    uint8_t byteF = 0;
    uint8_t byteG = 0;
    uint32_t extraJobId = 0;
    uint32_t playerValue2 = 0;
    uint8_t bondValue = 0;  // the received value + 1 (255 becomes 0)
};

// The record as event bytes, and back; false (out untouched) for bytes that
// do not hold a whole record.
std::vector<uint8_t> EncodeCharaDetail(const CharaDetailRecord& record);
bool DecodeCharaDetail(const uint8_t* bytes, size_t size, CharaDetailRecord* out);

// Applies the record to the character of its object id: names, looks,
// equipment, weapons, aura and state effects, scale, ride pet and the
// standing motion. False when no character holds the id.
bool ApplyCharaDetail(const CharaDetailRecord& record);
