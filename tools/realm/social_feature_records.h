#pragma once
// Records of the game server's block list, bond, bingo, bulletin board and
// search messages for the realm's scripts and the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// An id and a name: 8000 (block list entry), 8162 (bond request), 8166
// (bond invitation).
std::vector<uint8_t> IdNameRecord(uint16_t id, uint32_t charaId, const std::string& name);
// One 32-bit result or value: 8007, 8009, 8161, 8165, 8169, 6900, 6911.
std::vector<uint8_t> ResultRecord(uint16_t id, int32_t result);

// 9230 (the card) or 9231 (an update).
std::vector<uint8_t> BingoCardRecord(uint16_t id, const std::vector<uint32_t>& numbers,
                                     const std::vector<uint32_t>& states, uint8_t value);
std::vector<uint8_t> BingoRewardResultRecord(int8_t result, uint8_t value);

struct RealmBbsPost {
    uint32_t time = 0;
    std::string author;
    std::string title;
    std::string body;
};
std::vector<uint8_t> BbsPageRecord(uint32_t value, const std::vector<RealmBbsPost>& posts);

std::vector<uint8_t> MobSearchListRecord(const std::vector<uint32_t>& monsterIds);
// 1688 (monsters) or 1690 (bosses).
std::vector<uint8_t> SearchCellsRecord(uint16_t id, const std::vector<uint8_t>& xs, const std::vector<uint8_t>& ys);

}  // namespace realm
