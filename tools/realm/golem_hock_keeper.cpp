// Wren's golem purchase shop in the realm: a customer's opening and sale, and
// the own golem's purchase shop set-up.
#include <algorithm>
#include <string>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint8_t kHockNoTradeGoods = 252;
constexpr uint8_t kHockPriceOver = 251;
constexpr uint8_t kHockFailed = 255;
// The count byte could say up to 255; a longer list than this makes the whole record unreadable.
constexpr size_t kHockMostKinds = 100;
constexpr uint8_t kOwnHockCategory = 4;

// Reads the big-endian arrays of the client's purchase shop records: a
// one-byte count, then the elements.
class HockReader {
public:
    // Keeps a reference to the record, which must outlive the reader. Callers start at 2 to skip
    // the message id.
    HockReader(const std::vector<uint8_t>& r, size_t at) : r_(r), at_(at) {}
    bool U32(uint32_t* v) {
        // Checked before anything is read, so a failed read leaves both the position and *v as
        // they were.
        if (at_ + 4 > r_.size()) return false;
        *v = static_cast<uint32_t>(r_[at_]) << 24 | static_cast<uint32_t>(r_[at_ + 1]) << 16 |
             static_cast<uint32_t>(r_[at_ + 2]) << 8 | r_[at_ + 3];
        at_ += 4;
        return true;
    }
    bool U16(uint16_t* v) {
        if (at_ + 2 > r_.size()) return false;
        *v = static_cast<uint16_t>(r_[at_] << 8 | r_[at_ + 1]);
        at_ += 2;
        return true;
    }
    bool U64(uint64_t* v) {
        uint32_t high = 0, low = 0;
        // The high half comes first on the wire. If the low half is missing, *v stays untouched
        // although the position has already moved past the high half.
        if (!U32(&high) || !U32(&low)) return false;
        *v = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    // The element reader is passed as a member pointer, so one loop serves all three widths; its
    // argument type has to match the vector's element type.
    template <typename T, typename Read>
    bool List(std::vector<T>* out, Read read) {
        // The count byte must exist and be within the limit before the vector is resized. If the
        // elements then run short, out keeps n entries with the unread ones at zero, so callers
        // must drop the lists on failure.
        if (at_ >= r_.size() || r_[at_] > kHockMostKinds) return false;
        const size_t n = r_[at_++];
        out->resize(n);
        for (T& v : *out) {
            if (!(this->*read)(&v)) return false;
        }
        return true;
    }

private:
    const std::vector<uint8_t>& r_;
    size_t at_;
};

std::vector<uint8_t> HockByte(uint16_t id, uint8_t value) {
    GameRecordWriter w(id);
    w.U8(value);
    return w.Record();
}

std::vector<uint8_t> HockWantedRecord(const RealmHockWant& want) {
    GameRecordWriter w(6185);
    w.U32(want.itemId).U16(want.wanted);
    return w.Record();
}

}  // namespace

// Each row is item id, number wanted and price for one. Five of item 5001 at 40 come to 200, and
// filling the whole list would pay 200 + 240 + 360 + 2000 = 2800.
std::vector<RealmHockWant> RealmHockWants() {
    return {{5001, 5, 40}, {100, 30, 8}, {5107, 3, 120}, {5108, 1, 2000}};
}

std::vector<std::vector<uint8_t>> GolemHockOpeningRecords(const std::vector<RealmHockWant>& wants, uint64_t limit) {
    GameRecordWriter open(6180);
    open.U32(kRealmHockGolemId);
    std::vector<uint32_t> ids;
    std::vector<uint16_t> counts;
    std::vector<uint64_t> prices;
    // The three lists run in parallel: position k in ids, counts and prices describes the same
    // want, so they have to be filled together.
    for (const RealmHockWant& want : wants) {
        ids.push_back(want.itemId);
        counts.push_back(want.wanted);
        prices.push_back(want.price);
    }
    GameRecordWriter list(6182);
    WriteU32List(list, ids);
    WriteU16List(list, counts);
    WriteU64List(list, prices);
    list.U64(limit);
    return {open.Record(), list.Record()};
}

bool ItemSession::AnswerGolemHock(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    const int id = (r[0] << 8) | r[1];
    if (id == 6140 && r.size() >= 6) {
        HockReader read(r, 2);
        uint32_t golem = 0;
        // Returning false for another golem leaves the 6140 to another handler. AnswerGolemShop
        // claims any full-length 6140, whichever golem it names, so this method has to be asked
        // before it.
        if (!read.U32(&golem) || golem != kRealmHockGolemId) return false;
        for (std::vector<uint8_t>& record : GolemHockOpeningRecords(hockWants_, hockLimit_)) out.push_back(std::move(record));
        return true;
    }
    if (id == 6183) {
        HockReader read(r, 2);
        uint32_t golem = 0;
        std::vector<uint32_t> ids, serials;
        std::vector<uint16_t> counts;
        std::vector<uint64_t> prices;
        // The reads follow the record's field order and stop at the first failure, so nothing
        // after a broken list is interpreted. The four lists must be equally long and not empty,
        // since the loops below use one index for all of them.
        if (!read.U32(&golem) || !read.List(&ids, &HockReader::U32) || !read.List(&serials, &HockReader::U32) ||
            !read.List(&counts, &HockReader::U16) || !read.List(&prices, &HockReader::U64) ||
            golem != kRealmHockGolemId || serials.size() != ids.size() || counts.size() != ids.size() ||
            prices.size() != ids.size() || ids.empty()) {
            out.push_back(HockByte(6184, kHockFailed));
            return true;
        }
        // Checked whole: every item held, wanted at the golem's price.
        uint64_t total = 0;
        // A working copy of the numbers still wanted, in the order of hockWants_. Several lines
        // for one item draw on the same remainder, and a refusal part way leaves hockWants_
        // unchanged. With 5 of item 5001 wanted, two lines of 3 fail: the first leaves 2 and the
        // second asks for more.
        std::vector<uint16_t> wanted;
        for (const RealmHockWant& want : hockWants_) wanted.push_back(want.wanted);
        for (size_t i = 0; i < ids.size(); ++i) {
            auto item = std::find_if(bag_.begin(), bag_.end(), [&](const RealmItem& x) { return x.serial == serials[i]; });
            auto want = std::find_if(hockWants_.begin(), hockWants_.end(),
                                     [&](const RealmHockWant& w) { return w.itemId == ids[i]; });
            // The end tests stand before the uses of item and want. The price sent by the client
            // must equal the golem's own, and the payment below is worked out from want->price.
            if (item == bag_.end() || item->itemId != ids[i] || want == hockWants_.end() || counts[i] == 0 ||
                counts[i] > item->count || prices[i] != want->price) {
                out.push_back(HockByte(6184, kHockNoTradeGoods));
                return true;
            }
            uint16_t& left = wanted[static_cast<size_t>(want - hockWants_.begin())];
            if (counts[i] > left) {
                out.push_back(HockByte(6184, kHockNoTradeGoods));
                return true;
            }
            left = static_cast<uint16_t>(left - counts[i]);
            total += want->price * counts[i];
        }
        // A total equal to the limit is still bought. The limit is the golem's remaining money for
        // the session: it falls with each sale, and the next opening shows the lower figure.
        if (total > hockLimit_) {
            out.push_back(HockByte(6184, kHockPriceOver));
            return true;
        }
        hockLimit_ -= total;
        gold_ += total;
        out.push_back(MoneyRecord(gold_));
        for (size_t i = 0; i < ids.size(); ++i) {
            auto item = std::find_if(bag_.begin(), bag_.end(), [&](const RealmItem& x) { return x.serial == serials[i]; });
            out.push_back(TakeFromBag(bag_, item, static_cast<int16_t>(counts[i])));
        }
        for (size_t k = 0; k < hockWants_.size(); ++k) {
            // Only wants that this sale changed are reported, each with the number still wanted. A
            // want that is filled stays in the list at 0, so any further sale of it is refused.
            if (hockWants_[k].wanted == wanted[k]) continue;
            hockWants_[k].wanted = wanted[k];
            out.push_back(HockWantedRecord(hockWants_[k]));
        }
        return true;
    }
    if (id == 6181) {  // the customer's window closed: in the golem scene the own purchase shop is ordered next
        // The flag makes this happen once a session; closing the window again is taken without a
        // reply.
        if (golemScene_ && !hockOrdered_) {
            hockOrdered_ = true;
            out.push_back(GolemOrderRecord(1));
        }
        return true;
    }
    if (id == 6170) {  // the own golem's purchase shop order done: its set-up opens
        GameRecordWriter w(6171);
        const std::string comment = "Rowan buys potions";
        w.U8(0).U32(kRealmOwnGolemSerial).U64(0).Text(comment).U8(kOwnHockCategory).U8(0);
        out.push_back(w.Record());
        return true;
    }
    if (id == 6173) {
        HockReader read(r, 2);
        std::vector<uint32_t> serials;
        std::vector<uint16_t> counts;
        std::vector<uint64_t> prices;
        // Only the shape is checked here: the lists must be readable and equally long. Empty lists
        // pass, unlike in a customer's sale.
        if (!read.List(&serials, &HockReader::U32) || !read.List(&counts, &HockReader::U16) ||
            !read.List(&prices, &HockReader::U64) || counts.size() != serials.size() || prices.size() != serials.size()) {
            out.push_back(HockByte(6174, kHockFailed));
            return true;
        }
        // Set after the checks, so an unreadable request keeps the earlier set-up. The new lists
        // replace the old ones and are not merged with them.
        ownHockSerials_ = serials;
        ownHockCounts_ = counts;
        ownHockPrices_ = prices;
        // The result goes out first, then 6175 repeats the accepted lists to the client.
        out.push_back(HockByte(6174, 0));
        GameRecordWriter list(6175);
        WriteU32List(list, serials);
        WriteU16List(list, counts);
        WriteU64List(list, prices);
        out.push_back(list.Record());
        return true;
    }
    if (id == 6172) {  // in the golem scene the golem search opens once the own purchase set-up closes
        if (golemScene_ && !searchShown_) {
            searchShown_ = true;
            for (std::vector<uint8_t>& record : GolemSearchOpeningRecords(RealmSearchGolems())) {
                out.push_back(std::move(record));
            }
        }
        return true;
    }
    return false;
}

}  // namespace realm
