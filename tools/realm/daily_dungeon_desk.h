#pragma once
// The realm's daily dungeon offer (--daily-dungeon 1): after the scripted map
// change it offers the mossy cellar and the ember vault (8055: three hours,
// of which the last is the server's, then the ids 21 and 22); the main
// menu's request (8054) offers them again, and the choice (8056) is noted.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint8_t kRealmDailyCellar = 21;
inline constexpr uint8_t kRealmDailyVault = 22;
inline constexpr uint32_t kRealmDailySeconds = 3 * 3600;

class DailyDungeonDesk {
public:
    static std::vector<uint8_t> OfferRecord();
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    // The choices heard (0xFF: none).
    const std::vector<uint8_t>& Choices() const { return choices_; }

private:
    std::vector<uint8_t> choices_;
};

}  // namespace realm
