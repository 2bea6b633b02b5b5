#pragma once
// The fishing spot of the realm: a bamboo rod (serial 1724) and two baits
// (earthworms 1725, shrimps 1726) for the character, the bait equipped for
// fishing (8556: 8557, the window's close 8558), the fish guide book
// (opened by 8560; its pages 8562: 8563 with the caught fish, its rewards
// 8564: 8565, its close 8561) and the fishing ranking the lobby tells
// (541; the ranking's close 8566).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kRealmFishRodSerial = 1724;  // serials 1724..1735 are the fishing spot's
inline constexpr uint32_t kRealmFishWormSerial = 1725;
inline constexpr uint32_t kRealmFishShrimpSerial = 1726;
inline constexpr uint32_t kRealmFishNotBaitSerial = 1727;  // a caught carp: not a bait

class FishKeeper {
public:
    FishKeeper();

    // The rod into the right hand, the baits and a carp into the bag.
    std::vector<std::vector<uint8_t>> BagRecords() const;
    // The own character's look with the rod in hand (2537): the client
    // follows the rod in equipment slot 14 with the bait window.
    static std::vector<uint8_t> RodInHandRecord(uint32_t objectId);
    // The fish guide book's opening (8560).
    static std::vector<uint8_t> BookOpenRecord();
    // The page answer (8563) for the entry ids the client asked for.
    std::vector<uint8_t> BookPageRecord(const std::vector<uint16_t>& ids) const;
    // The ranking's names and scores (lobby message 541's lists): eleven
    // anglers, then a place without a score.
    static std::vector<std::string> RankingNames();
    static std::vector<uint32_t> RankingScores();

    // A terminal line for a fishing request, empty for other records.
    static std::string Describe(const std::vector<uint8_t>& r);
    // The answers to a fishing request; none for other records.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& r);

    uint32_t EquippedBait() const { return bait_; }
    // The client closed the fish guide book (8561).
    bool BookClosed() const { return bookClosed_; }
    const std::vector<RealmItem>& Bag() const { return bag_; }

private:
    std::vector<std::vector<uint8_t>> EquipBait(uint32_t serial);
    std::vector<uint8_t> Reward(uint16_t rewardId);

    std::vector<RealmItem> bag_;
    uint32_t bait_ = kRealmFishWormSerial;
    bool baitTold_ = false;  // the open bait window was told its bait
    bool bookClosed_ = false;
    std::set<uint16_t> caught_;
    std::set<uint16_t> rewardsTaken_;
};

}  // namespace realm
