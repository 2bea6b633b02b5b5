#pragma once
// The realm's stalls: Marla keeps a stall beside the own character (she is
// placed with her comment after every map entry), a double click on her opens it (6400 ->
// 6420, her entries 6424, 6425) and a purchase (6426) is checked against her
// entries and the player's gold before the items change hands. The own
// character may open a stall too: the request (6410) opens the set-up window
// (6411), the stall (6413) is kept, its comment goes up over the own
// character and each offered entry is remembered (6415) for the next set-up.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/field_characters.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/item_session.h"

namespace realm {

// Her entries: serials (the seller's own), item ids, counts, prices; the
// helm is a sample (shown, not sold).
std::vector<RealmItem> StallKeeperEntries();

// One line of the terminal for a stall request of the client, empty for
// other records.
std::string DescribeStallRequest(const std::vector<uint8_t>& record);

class StallKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    StallKeeper();
    // The answers to a stall request (own object id: the own character's).
    Records Answer(const std::vector<uint8_t>& record, uint32_t ownObjectId, ItemSession& items);
    // Marla's arrival beside the own character's cell and her comment, due
    // on every map entry.
    Records ArrivalRecords(uint8_t cellX, uint8_t cellY) const;
    const std::vector<RealmItem>& Entries() const { return entries_; }
    // The own stall as the client last sent it.
    struct OwnEntry {
        uint32_t serial;
        uint16_t count;
        uint64_t price;
    };
    const std::vector<OwnEntry>& OwnStall() const { return own_; }
    const std::string& OwnComment() const { return ownComment_; }
    int32_t purchases = 0;

private:
    Records AnswerBuy(const std::vector<uint8_t>& record, ItemSession& items);
    Records AnswerSet(const std::vector<uint8_t>& record, uint32_t ownObjectId);
    std::vector<RealmItem> entries_;
    std::vector<OwnEntry> own_;
    std::string ownComment_;
};

}  // namespace realm
