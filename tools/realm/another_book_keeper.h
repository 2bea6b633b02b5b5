#pragma once
// The realm's another-world book: three entries in the first tab (the Ember
// tale made to level 2 and equipped, the Frost tale not made yet with a few
// pieces set, the Gale tale complete) and one in the second (the Tide tale).
// The bag holds Frost shards (piece 0 of the Frost tale) and Ember seals
// (the Ember tale's level-3 make item). The game server answers the book's
// page requests (9124 -> 9125), sets pieces (9126 -> 9127), makes levels
// (9128 -> 9129), equips (9130 -> 9131), removes (9132 -> 9133) and
// distributes experience from the pool to an entry's skills (9122 -> 9123), and
// tells the client the equipped entry at entry (9120).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/another_book_samples.h"
#include "tools/realm/game_item_records.h"

namespace realm {

using tools::kRealmEmberSealId;
using tools::kRealmFrostShardId;
using tools::RealmBookEntries;
using tools::RealmBookEntry;

inline constexpr uint32_t kRealmFrostShardSerial = 1218;
inline constexpr uint32_t kRealmEmberSealSerial = 1219;

// The book's items in the bag.
std::vector<RealmItem> AnotherBookItems();

// An event in adventure mode: the keeper tells of the another world in the
// adventure window (window request 0, talk lines, the event's end).
std::vector<std::vector<uint8_t>> AdventureSceneRecords();

class AnotherBookKeeper {
public:
    AnotherBookKeeper();
    // 9120: the equipped entry, sent with the character.
    std::vector<std::vector<uint8_t>> EntryRecords() const;
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    static bool Handles(uint16_t id);

    struct Entry {
        uint8_t level = 0;
        uint64_t pieceMask = 0;
        std::array<uint64_t, 6> skillExp{};
    };
    const Entry& Held(uint16_t id) const { return entries_.at(id); }
    uint16_t Equipped() const { return equipped_; }
    uint64_t Pool() const { return pool_; }
    int32_t PageRequests() const { return pageRequests_; }

private:
    std::vector<std::vector<uint8_t>> Page(uint8_t tab, uint8_t page);
    std::vector<std::vector<uint8_t>> SetPiece(uint16_t entry, uint8_t piece, uint32_t serial);
    std::vector<std::vector<uint8_t>> Make(uint16_t entry, uint32_t serial);
    // 9122: the amounts go from the pool to the entry's skills (9123).
    std::vector<std::vector<uint8_t>> Distribute(const std::vector<uint8_t>& record);
    // The bag item of that serial and id, used up by one; false when absent.
    bool UseItem(uint32_t serial, uint32_t itemId, std::vector<std::vector<uint8_t>>& out);

    std::map<uint16_t, Entry> entries_;
    std::map<uint32_t, RealmItem> bag_;
    uint16_t equipped_ = 0;
    uint64_t pool_ = 125'000;
    int32_t pageRequests_ = 0;
};

}  // namespace realm
