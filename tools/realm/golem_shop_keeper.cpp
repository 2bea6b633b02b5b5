// Brandt's golem shop in the realm: a customer's opening and purchase, and
// the own golem's sell shop set-up.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint32_t kGolemKeeperIdentified = 0x1;

// Reads without a bounds check, so r must hold at + 4 bytes; callers test the size first.
uint32_t GolemKeeperBe32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

RealmItem GolemGood(uint32_t serial, uint32_t itemId, int16_t count, uint64_t price) {
    return SaleItemOf(serial, itemId, count, static_cast<int64_t>(price));
}

std::vector<uint8_t> GolemWord(uint16_t id, uint32_t value) {
    GameRecordWriter w(id);
    w.U32(value);
    return w.Record();
}

std::vector<uint8_t> GolemByte(uint16_t id, uint8_t value) {
    GameRecordWriter w(id);
    w.U8(value);
    return w.Record();
}

// 6147: golem id, serials (u8 count, u32 each), counts (u8 count, u16 each), bag kind.
bool ReadGolemPurchase(const std::vector<uint8_t>& r, uint32_t* golem, std::vector<uint32_t>* serials,
                       std::vector<uint16_t>* counts, uint8_t* bag) {
    // Seven bytes cover the message id, the golem id and the first count.
    if (r.size() < 7) return false;
    *golem = GolemKeeperBe32(r, 2);
    size_t at = 6;
    const size_t n = r[at++];
    // The extra byte is the second count, which follows the serials. For two serials, at is 7 and
    // the record needs at least 7 + 8 + 1 = 16 bytes here.
    if (n > 100 || at + 4 * n + 1 > r.size()) return false;
    for (size_t i = 0; i < n; ++i) serials->push_back(GolemKeeperBe32(r, at + 4 * i));
    at += 4 * n;
    // The second count must repeat the first, so that serials and counts pair up by index. The
    // last extra byte is the bag kind, which makes a two-line purchase 21 bytes long. A failure
    // here leaves serials already filled, so the caller must not use it.
    if (r[at++] != n || at + 2 * n + 1 > r.size()) return false;
    for (size_t i = 0; i < n; ++i) counts->push_back(static_cast<uint16_t>(r[at + 2 * i] << 8 | r[at + 2 * i + 1]));
    *bag = r[at + 2 * n];
    return true;
}

// Brandt's golem in the golem search list (6370), whose comment the shop shows.
std::vector<uint8_t> GolemListEntryRecord() {
    GameRecordWriter w(6370);
    const std::string name = "Brandt's golem";
    w.U32(kRealmGolemId).Text(name).Text(kRealmGolemComment).U32(0).U8(0).U32(15);
    return w.Record();
}

}  // namespace

std::vector<uint8_t> GolemOrderRecord(uint8_t order) {
    GameRecordWriter w(6111);
    w.U8(0).U8(order);
    return w.Record();
}

std::vector<RealmItem> RealmGolemGoods() {
    // The rows are serial, item id, count and price for one. The last price has all bits set,
    // which becomes -1 as a signed number: the purchase check refuses negative prices, so serial
    // 503 is shown but cannot be bought.
    return {GolemGood(501, 5002, 1, 1500), GolemGood(502, 5001, 20, 25), GolemGood(503, 5303, 1, ~uint64_t{0})};
}

std::vector<std::vector<uint8_t>> GolemShopOpeningRecords(const std::vector<RealmItem>& goods) {
    std::vector<std::vector<uint8_t>> records{GolemWord(6142, kRealmGolemId)};
    for (const RealmItem& good : goods) {
        // Goods sold out stay in the session's list with a sale count of 0 and are left out here.
        // With all of them sold, the opening is the 6142 record alone.
        if (good.saleCount > 0) records.push_back(ItemRecordMessage(6145, good));
    }
    return records;
}

// Returns true when the request is taken, with or without a reply. A 6140 for another golem is
// taken in silence, while one too short to hold a golem id falls through to false.
bool ItemSession::AnswerGolemShop(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    const int id = (r[0] << 8) | r[1];
    const auto openShop = [&] {
        // The shop shows the comment from the golem's list entry, so that entry has to reach the
        // client before the first opening. It is sent once a session.
        if (!golemListed_) out.push_back(GolemListEntryRecord());
        golemListed_ = true;
        for (std::vector<uint8_t>& record : GolemShopOpeningRecords(golemGoods_)) out.push_back(std::move(record));
    };
    if (id == 6140 && r.size() >= 6) {
        if (GolemKeeperBe32(r, 2) == kRealmGolemId) openShop();
        return true;
    }
    if (id == 6147) {
        uint32_t golem = 0;
        uint8_t bag = 0;
        std::vector<uint32_t> serials;
        std::vector<uint16_t> counts;
        // Bags 2 to 5 are accepted as the destination. The error goes out as one byte, so -9 is
        // sent as 247.
        if (!ReadGolemPurchase(r, &golem, &serials, &counts, &bag) || golem != kRealmGolemId || bag < 2 || bag > 5) {
            out.push_back(GolemByte(6148, static_cast<uint8_t>(-9)));
            return true;
        }
        // The first pass checks each line and adds up the cost without changing anything, so a
        // refusal leaves gold, goods and bag as they were. Four of serial 502 cost 4 * 25 = 100.
        uint64_t cost = 0;
        for (size_t i = 0; i < serials.size(); ++i) {
            auto it = std::find_if(golemGoods_.begin(), golemGoods_.end(),
                                   [&](const RealmItem& g) { return g.serial == serials[i]; });
            if (it == golemGoods_.end() || counts[i] == 0 || counts[i] > it->saleCount ||
                it->salePrice < 0 || it->salePrice > 9999999999999LL) {
                out.push_back(GolemByte(6148, static_cast<uint8_t>(-2)));
                return true;
            }
            cost += static_cast<uint64_t>(it->salePrice) * counts[i];
        }
        // A cost equal to the gold held is allowed and leaves 0.
        if (cost > gold_) {
            out.push_back(GolemByte(6148, static_cast<uint8_t>(-3)));
            return true;
        }
        gold_ -= cost;
        out.push_back(MoneyRecord(gold_));
        for (size_t i = 0; i < serials.size(); ++i) {
            RealmItem& good = *std::find_if(golemGoods_.begin(), golemGoods_.end(),
                                            [&](const RealmItem& g) { return g.serial == serials[i]; });
            good.saleCount = static_cast<uint16_t>(good.saleCount - counts[i]);
            // Both counts are kept equal: saleCount decides what can still be bought and whether
            // the good is listed at the next opening.
            good.count = static_cast<int16_t>(good.saleCount);
            // Each line becomes a new bag item with its own serial, even when the bag already
            // holds the same item.
            RealmItem bought = RealmItemOf(nextBagSerial_++, good.itemId, bag, static_cast<int16_t>(counts[i]));
            bought.flags = kGolemKeeperIdentified;
            bag_.push_back(bought);
            out.push_back(ItemUpdateRecord(bought));
        }
        out.push_back(GolemByte(6148, 0));
        // In the golem scene Wren's golem purchase shop opens next.
        if (golemScene_ && !hockShown_) {
            // Set before the records are sent, so later purchases do not open the window again.
            // The opening uses the session's present wants and limit, not the starting ones.
            hockShown_ = true;
            for (std::vector<uint8_t>& record : GolemHockOpeningRecords(hockWants_, hockLimit_)) {
                out.push_back(std::move(record));
            }
        }
        return true;
    }
    if (id == 6120) {  // the own golem's sell shop order done: its set-up opens
        GameRecordWriter w(6121);
        const char comment[] = "Rowan's wares";
        // sizeof counts the closing zero byte, so 14 bytes are passed for the 13 characters.
        w.U8(0).U32(kRealmOwnGolemSerial).Bytes(comment, static_cast<int>(sizeof comment)).U8(3).U8(0);
        out.push_back(w.Record());
        return true;
    }
    // Answered with success without reading what the set-up contains, and nothing of it is stored.
    if (id == 6123) {
        out.push_back(GolemByte(6124, 0));
        return true;
    }
    if (id == 6122 && golemScene_ && !golemShopShown_) {
        golemShopShown_ = true;
        openShop();
    }
    // Both ids are taken even when nothing was sent, as when the scene is off or the shop has
    // already been shown.
    return id == 6122 || id == 6143;
}

}  // namespace realm
