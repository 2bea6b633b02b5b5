#pragma once
// The character details (message 525) of a realm character with its looks,
// equipment, weapons, texts, scale, pose, seat, links and titles, for the
// realm's scripts and the tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

struct RealmCharaDetail {
    uint32_t objectId = 0;
    uint32_t charaId = 0;
    std::string name;
    std::array<uint8_t, 3> looks123{};
    uint16_t hairStyle = 0;
    uint8_t hairColour = 0;
    uint16_t secondHairStyle = 0;
    uint8_t secondHairColour = 0;
    uint16_t face = 0;
    std::vector<uint32_t> equipment;
    std::array<std::vector<uint16_t>, 3> weapons;  // left, right, extra graphics
    uint32_t ridePetItem = 0;
    std::string textA, textB;
    std::string sign, secondSign;
    uint8_t secondSignFlag = 0;
    uint32_t scale = 1000;
    uint16_t poseAction = 0;
    uint8_t equipDisplay = 0;
    uint32_t stateBits = 0;
    uint8_t posture = 0;
    uint8_t bond = 0;
    uint16_t serverValue = 0;
    std::array<std::vector<uint32_t>, 3> links;
    std::vector<uint32_t> seat;
    std::vector<uint32_t> titles;
};

std::vector<uint8_t> CharaDetailFullRecord(const RealmCharaDetail& detail);

}  // namespace realm
