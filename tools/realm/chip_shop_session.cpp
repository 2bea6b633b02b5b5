/*
 * Plays the server side of a shop where two experience amounts are the currency. OpeningRecords
 * gives the balances and the type list; after that the caller passes each client record to Answer,
 * which switches on the record id and returns the replies in sending order. Listing and pricing
 * read the same exhibit table, so the price shown is the price charged. Only an accepted purchase
 * changes the balances, the last purchase and the next serial; Describe is static and just turns a
 * record into a line of text.
 */
#include "tools/realm/chip_shop_session.h"

#include <cstdio>

#include "tools/realm/chip_warehouse_session.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint32_t kLastShopSerial = 1369;

// price1 is taken from the base experience and price2 from the job experience. The type groups
// exhibits for listing and has to be one of the ids OpeningRecord sends.
struct ShopExhibit {
    uint32_t type;
    int32_t price1, price2;
    uint32_t itemId;
    const char* description;
};

constexpr ShopExhibit kShopExhibits[] = {
    {1, 300, 0, kRealmRedChipItem, "Raises strength.$RStacks up to 99."},
    {1, 1200, 40, kRealmCoreChipItem, "A whole core.$RIt does not stack."},
    {2, 250, 10, kRealmBlueChipItem, "Raises deftness.$RStacks up to 99."},
};

uint32_t ShopBe32(const std::vector<uint8_t>& r, size_t at) {
    return (static_cast<uint32_t>(r[at]) << 24) | (static_cast<uint32_t>(r[at + 1]) << 16) |
           (static_cast<uint32_t>(r[at + 2]) << 8) | r[at + 3];
}

uint16_t ChipShopRecordId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0; }

// A counted u32 array at the position; false when it runs past the record.
bool ShopU32s(const std::vector<uint8_t>& r, size_t& at, std::vector<uint32_t>& out) {
    // The count is a single byte, so a list holds at most 255 values. The position ends up just
    // past the list, which lets a second call read the list that follows.
    if (at >= r.size()) return false;
    const size_t n = r[at++];
    if (at + 4 * n > r.size()) return false;
    for (size_t i = 0; i < n; ++i, at += 4) out.push_back(ShopBe32(r, at));
    return true;
}

}  // namespace

std::vector<uint8_t> ChipShopSession::OpeningRecord() {
    static constexpr RecordField kFields[] = {FU32s(64), FStrs(127, 64)};
    return WriteLayoutRecord(1590, kFields, 2, {U32List{1, 2}, TextList{"Power chips", "Deft chips"}});
}

std::vector<uint8_t> ChipShopSession::AmountsRecord() const {
    // Mode 0: the two values are amounts, not per mille.
    return ExperienceValuesRecord(static_cast<uint32_t>(baseExperience_), static_cast<uint32_t>(jobExperience_), 0, 0, 0);
}

ChipShopSession::Records ChipShopSession::OpeningRecords() const { return {AmountsRecord(), OpeningRecord()}; }

ChipShopSession::Records ChipShopSession::Answer(const std::vector<uint8_t>& r) {
    Records out;
    switch (ChipShopRecordId(r)) {
        case 1591: ++closes_; break;
        case 1592: {
            if (r.size() < 6) break;
            uint32_t type = ShopBe32(r, 2);
            if (type == 0) type = 1;  // the opening asks for type 0: the first type
            out.push_back(GameRecordWriter(1593).U32(type).Record());
            for (const ShopExhibit& e : kShopExhibits) {
                if (e.type != type) continue;
                out.push_back(GameRecordWriter(1594)
                                  .U32(static_cast<uint32_t>(e.price1))
                                  .U32(static_cast<uint32_t>(e.price2))
                                  .U32(e.itemId)
                                  .Text(e.description)
                                  .Record());
            }
            // Sent even when nothing matched: type 3 gets 1593 and 1595 with no 1594 between them.
            out.push_back(GameRecordWriter(1595).Record());
            break;
        }
        case 1596: {
            size_t at = 2;
            std::vector<uint32_t> ids, counts;
            // The two lists are matched by index, so unequal lengths are refused like a truncated
            // record, before any state changes.
            if (!ShopU32s(r, at, ids) || !ShopU32s(r, at, counts) || ids.size() != counts.size()) {
                out.push_back(GameRecordWriter(1597).U32(static_cast<uint32_t>(-1)).Record());
                break;
            }
            // 64-bit sums keep a large u32 count from overflowing: 1200 times 4294967295 is about
            // 5.2 trillion, too much for a 32-bit total.
            int64_t cost1 = 0, cost2 = 0;
            for (size_t i = 0; i < ids.size(); ++i) {
                for (const ShopExhibit& e : kShopExhibits) {
                    if (e.itemId != ids[i]) continue;
                    cost1 += int64_t{e.price1} * counts[i];
                    cost2 += int64_t{e.price2} * counts[i];
                    break;
                }
            }
            // Both amounts must cover their sum. From the starting 5000 and 100, 10 red and 2 core
            // chips need 5400 and 80 and are refused for the first; 3 core chips need 3600 and 120
            // and are refused for the second.
            if (cost1 > baseExperience_ || cost2 > jobExperience_) {
                out.push_back(GameRecordWriter(1597).U32(static_cast<uint32_t>(-1)).Record());
                break;
            }
            baseExperience_ -= cost1;
            jobExperience_ -= cost2;
            out.push_back(AmountsRecord());
            // Cleared only here, so a refused basket leaves the previous purchase readable.
            lastPurchase_.clear();
            for (size_t i = 0; i < ids.size(); ++i) {
                lastPurchase_.emplace_back(ids[i], counts[i]);
                if (nextSerial_ > kLastShopSerial) continue;
                out.push_back(ItemUpdateRecord(RealmItemOf(nextSerial_++, ids[i], 2, static_cast<int16_t>(counts[i]))));
            }
            break;
        }
        default: break;
    }
    return out;
}

std::string ChipShopSession::Describe(const std::vector<uint8_t>& r) {
    char line[96];
    switch (ChipShopRecordId(r)) {
        case 1591: return "game server: chip shop closed";
        case 1592:
            if (r.size() < 6) return "game server: chip shop list (short)";
            std::snprintf(line, sizeof line, "game server: chip shop list of type %u", ShopBe32(r, 2));
            return line;
        case 1596: {
            size_t at = 2;
            std::vector<uint32_t> ids, counts;
            if (!ShopU32s(r, at, ids) || !ShopU32s(r, at, counts)) return "game server: chip shop buy (short)";
            std::string text = "game server: chip shop buy";
            for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
                text += " " + std::to_string(ids[i]) + "x" + std::to_string(counts[i]);
            }
            return text;
        }
        default: return {};
    }
}

}  // namespace realm
