#pragma once
// Records of the game server's event commands (NPCs, event sounds, text
// input, windows, web pages, the tutorial guide and the picture window) for
// the realm's scripts and the tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// 1500, 1523, 1661 and the other messages without fields.
std::vector<uint8_t> EventEmptyRecord(uint16_t id);
std::vector<uint8_t> NpcShowAtRecord(uint32_t npcId, uint8_t x, uint8_t y, uint8_t direction);  // 1504
// 1506 (ids and show flags).
std::vector<uint8_t> NpcShowListRecord(const std::vector<uint32_t>& ids, const std::vector<uint8_t>& flags);
struct NpcAtEntry {
    uint32_t id = 0;
    uint8_t flag = 1;
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t direction = 0;
    uint16_t motion = 0;
};
// 1507; `shortCells` leaves the last entry's cell y out (a malformed list).
std::vector<uint8_t> NpcShowAtListRecord(const std::vector<NpcAtEntry>& entries, bool shortCells = false);
std::vector<uint8_t> EventRequestDoneRecord(uint32_t value);               // 1511
std::vector<uint8_t> NpcPictureRecord(uint32_t npcId, uint32_t pictureId);  // 1512
std::vector<uint8_t> NpcPartnerLookRecord(uint32_t npcId);                  // 1567
struct NpcMove {
    uint32_t npcId = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    uint16_t speed = 0;
    uint8_t direction = 0;
    uint16_t moveKind = 0;
    uint16_t motion = 0;
    uint16_t motionSpeed = 0;
    uint8_t motionFlag = 0;
    uint16_t last = 0;
};
std::vector<uint8_t> NpcMoveRecord(const NpcMove& move);  // 1513
std::vector<uint8_t> EventLoopSoundRecord(uint32_t soundId, uint8_t v1, uint8_t v2, uint32_t v3, uint8_t v4);
std::vector<uint8_t> EventTextInputRecord(const std::string& title, uint32_t mode);  // 1524
std::vector<uint8_t> EventOpenWindowRecord(uint32_t open, uint32_t windowId, uint32_t x, uint32_t y, uint8_t deferred);
std::vector<uint8_t> EventWebPageRecord(uint8_t deferred, const std::array<uint32_t, 4>& place,
                                        const std::string& address);  // 1543: x, y, width, height
// 1545 (mode, text) and 1546 (mode, two values, text).
std::vector<uint8_t> PartnerProofWindowRecord(uint32_t mode, const std::string& text);
std::vector<uint8_t> LaboWindowRecord(uint32_t mode, uint32_t v1, uint32_t v2, const std::string& text);
std::vector<uint8_t> TutorialGuideRecord(const std::vector<uint32_t>& ids, uint32_t v1, uint32_t v2, uint8_t mode,
                                         uint8_t deferred);  // 1554
std::vector<uint8_t> TutorialGuideMarkRecord(uint32_t show, uint8_t mark, const std::array<uint32_t, 5>& values,
                                             uint8_t deferred);  // 1556
std::vector<uint8_t> ImageWindowRecord(const std::string& text1, uint32_t v1, uint32_t v2, const std::string& text2,
                                       uint8_t deferred);  // 1660

}  // namespace realm
