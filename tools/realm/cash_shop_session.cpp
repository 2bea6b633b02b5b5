/*
 * Answers shop records one at a time: a chat line yields an opening, a category request is served
 * from a static offer table, and a purchase is parsed, priced and charged before its answer is
 * built. The parsing helpers share one read position that starts behind the two id bytes, so
 * fields must be read in wire order. Cash, points, the gold mode and the next item serial live in
 * the session and carry over between records. Describe uses the same helpers but touches no
 * session state.
 */
#include "tools/realm/cash_shop_session.h"

#include <cstdio>

#include "nmw/pack.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/layout_records.h"

namespace realm {

namespace {

// Inclusive end of the serial range. The counter starts at 1520 and is never reset, so one session
// has 20 serials for both shops together.
constexpr uint32_t kLastCashShopSerial = 1539;

// The shop flag and the category select a row together, so an item may stand in more than one
// category, as the candy does in 11 and 12.
struct CashShopOffer {
    bool pointShop;
    uint32_t category;
    uint32_t price;
    uint32_t itemId;
    const char* description;
};

// Entries are sent in table order. The point shop rows also price purchases, by item id alone and
// without stopping at the first match, so a point shop item must keep to a single row or it would
// be charged once per row.
constexpr CashShopOffer kCashShopOffers[] = {
    {false, 11, 1500, kRealmCoatItem, "A coat for the lantern festival.$RWarm and bright."},
    {false, 11, 800, kRealmWingsItem, "Wings for thirty days.$RA rental item."},
    {false, 11, 300, kRealmWaveItem, "Wave to your friends."},
    {false, 11, 2400, kRealmLanternItem, "A lantern stand for the garden."},
    {false, 11, 120, kRealmCandyItem, "Sweet and sparkling.$RStacks up to 99."},
    {false, 12, 500, kRealmPassItem, "One trip to any port."},
    {false, 12, 120, kRealmCandyItem, "Sweet and sparkling."},
    {true, 21, 150, kRealmTonicItem, "Restores a little health.$RStacks."},
    {true, 21, 1500, kRealmRingItem, "A plain ring of gold."},
    {true, 22, 40, kRealmCloverItem, "Brings a little luck."},
};

// Big-endian read without a bounds check: the caller must know that four bytes follow the
// position. Bytes 00 00 05 DC give 1500.
uint32_t CashBe32(const std::vector<uint8_t>& r, size_t at) {
    return (static_cast<uint32_t>(r[at]) << 24) | (static_cast<uint32_t>(r[at + 1]) << 16) |
           (static_cast<uint32_t>(r[at + 2]) << 8) | r[at + 3];
}

// The id is big-endian, so 06 54 is 1620. A record too short for an id gives 0, which matches no
// case and ends in the default branch.
uint16_t CashRecordId(const std::vector<uint8_t>& r) {
    return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0;
}

// A count at the position; false when it runs past the record.
bool CashCount(const std::vector<uint8_t>& r, size_t& at, size_t& n) {
    if (at >= r.size()) return false;
    uint32_t high = 0, low = 0;
    const int size = nmw_unpack_length(r.data() + at, static_cast<int>(r.size() - at), &high, &low);
    // A set high word means a count beyond 32 bits, which is refused like a failed unpack. The
    // position moves only after this test.
    if (size <= 0 || high != 0) return false;
    at += static_cast<size_t>(size);
    n = low;
    return true;
}

bool CashU32s(const std::vector<uint8_t>& r, size_t& at, std::vector<uint32_t>& out) {
    size_t n = 0;
    // The size test has to precede the loop because CashBe32 makes none: a count of 3 needs 12
    // more bytes. A count of zero succeeds and adds nothing.
    if (!CashCount(r, at, n) || at + 4 * n > r.size()) return false;
    for (size_t i = 0; i < n; ++i, at += 4) out.push_back(CashBe32(r, at));
    return true;
}

bool CashText(const std::vector<uint8_t>& r, size_t& at, std::string& out) {
    size_t n = 0;
    if (!CashCount(r, at, n) || at + n > r.size()) return false;
    out.assign(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
    while (!out.empty() && out.back() == '\0') out.pop_back();
    // Moves by the length on the wire, not by the trimmed size. A text of three bytes "ab" and a
    // zero becomes "ab", yet the next field starts three bytes on.
    at += n;
    return true;
}

// Item ids, counts and (cash shop) prices of a purchase; false for a short record.
bool CashPurchase(const std::vector<uint8_t>& r, size_t& at, bool withPrices, std::vector<ShopPurchaseLine>& out) {
    std::vector<uint32_t> ids, counts, prices;
    // The record holds parallel lists, not rows: all ids, then all counts, then the prices. Line i
    // takes the i-th entry of each list, so lists of different lengths are refused.
    if (!CashU32s(r, at, ids) || !CashU32s(r, at, counts) || ids.size() != counts.size()) return false;
    if (withPrices && (!CashU32s(r, at, prices) || prices.size() != ids.size())) return false;
    // Cleared only once everything has parsed, so a refused record leaves the caller's lines as
    // they were.
    out.clear();
    for (size_t i = 0; i < ids.size(); ++i) out.push_back({ids[i], counts[i], withPrices ? prices[i] : 0});
    return true;
}

// Uses three consecutive ids: with begin 1615 the entries are 1616 and the end is 1617. A category
// without offers still gets its first and last record.
CashShopSession::Records CashCatalogue(uint16_t begin, bool pointShop, uint32_t category) {
    CashShopSession::Records out;
    out.push_back(GameRecordWriter(begin).U32(category).Record());
    for (const CashShopOffer& o : kCashShopOffers) {
        if (o.pointShop != pointShop || o.category != category) continue;
        out.push_back(GameRecordWriter(static_cast<uint16_t>(begin + 1)).U32(o.price).U32(o.itemId).Text(o.description).Record());
    }
    out.push_back(GameRecordWriter(static_cast<uint16_t>(begin + 2)).Record());
    return out;
}

}  // namespace

// Names and category ids pair up by position, "Travel goods" with 12, and the ids must be those
// used in kCashShopOffers or the category would come up empty.
std::vector<uint8_t> CashShopSession::CashOpeningRecord() const {
    static constexpr RecordField kFields[] = {FU32(), FStrs(127, 64), FU32s(64)};
    return WriteLayoutRecord(1600, kFields, 3,
                             {static_cast<uint32_t>(cash_), TextList{"Festival looks", "Travel goods"}, U32List{11, 12}});
}

// Changes the session as well as building the record: each opening sets the mode and refills the
// points to 1,200 or 50,000, whatever was spent before. The cash balance is not refilled this way.
std::vector<uint8_t> CashShopSession::PointOpeningRecord(bool gold) {
    gold_ = gold;
    points_ = gold ? 50000 : 1200;
    static constexpr RecordField kFields[] = {FU32(), FU8(), FU64(), FU64(), FU32s(64), FStrs(127, 64)};
    return WriteLayoutRecord(1580, kFields, 6,
                             {0u, static_cast<uint8_t>(gold ? 0 : 4), static_cast<uint64_t>(points_),
                              static_cast<uint64_t>(gold ? 20000 : 0), U32List{21, 22}, TextList{"Tonics", "Charms"}});
}

// The whole line must match exactly. The chat opens the point shop in points; gold needs a direct
// call to PointOpeningRecord.
CashShopSession::Records CashShopSession::AnswerChat(const std::string& line) {
    if (line == "/vcashshop") return {CashOpeningRecord()};
    if (line == "/ncshop") return {PointOpeningRecord(false)};
    return {};
}

// Takes one serial per purchase line, not per piece: three candies bought in one line are one
// record with a count of 3.
CashShopSession::Records CashShopSession::Deliver(const std::vector<ShopPurchaseLine>& lines) {
    Records out;
    for (const ShopPurchaseLine& l : lines) {
        if (nextSerial_ > kLastCashShopSerial) break;
        out.push_back(ItemUpdateRecord(RealmItemOf(nextSerial_++, l.itemId, 2, static_cast<int16_t>(l.count))));
    }
    return out;
}

CashShopSession::Records CashShopSession::Answer(const std::vector<uint8_t>& r) {
    Records out;
    size_t at = 2;
    switch (CashRecordId(r)) {
        case 1581:
        case 1601: ++closes_; break;
        case 1582:
        case 1610: {
            if (r.size() < 6) break;
            const bool pointShop = CashRecordId(r) == 1582;
            uint32_t category = CashBe32(r, 2);
            if (category == 0) category = pointShop ? 21 : 11;  // the first category
            return CashCatalogue(pointShop ? 1583 : 1615, pointShop, category);
        }
        case 1620:
        case 1675: {
            const bool gift = CashRecordId(r) == 1675;
            std::vector<ShopPurchaseLine> lines;
            // After the lists there must be four more bytes for the client's balance, since
            // CashBe32 reads unchecked.
            if (!CashPurchase(r, at, true, lines) || at + 4 > r.size()) break;
            // Kept for LastClientBalance only; the charge below works on the session's own cash_.
            lastClientBalance_ = CashBe32(r, at);
            at += 4;
            // The receiver precedes the message on the wire, and the short-circuit keeps that
            // order. A broken text leaves here without an answer and before anything is charged.
            if (gift && (!CashText(r, at, lastReceiver_) || !CashText(r, at, lastMessage_))) break;
            lastPurchase_ = lines;
            int64_t total = 0;
            // Widened before multiplying, so the product is not cut to 32 bits. Two coats at 1500
            // and one candy at 120 make 3120, which leaves 1880 of 5,000.
            for (const ShopPurchaseLine& l : lines) total += static_cast<int64_t>(l.count) * l.price;
            // A refusal carries -1 and the unchanged balance; a total equal to the balance is
            // still accepted.
            if (total > cash_) {
                out.push_back(GameRecordWriter(gift ? 1676 : 1621).U32(static_cast<uint32_t>(-1)).U32(static_cast<uint32_t>(cash_)).Record());
                break;
            }
            cash_ -= static_cast<int32_t>(total);
            // A gift is paid for but adds nothing to the player's own bag. Deliver's records
            // replace out, so the items go ahead of the result appended next.
            if (!gift) out = Deliver(lines);
            out.push_back(GameRecordWriter(gift ? 1676 : 1621).U32(0).U32(static_cast<uint32_t>(cash_)).Record());
            break;
        }
        case 1586: {
            std::vector<ShopPurchaseLine> lines;
            // One byte must remain after the lists, the flag for paying from the bank.
            if (!CashPurchase(r, at, false, lines) || at >= r.size()) break;
            lastPayFromBank_ = r[at];
            lastPurchase_ = lines;
            int64_t total = 0;
            for (const ShopPurchaseLine& l : lines) {
                // This record carries no prices, so they come from the table, and the lines kept
                // in lastPurchase_ have price 0.
                for (const CashShopOffer& o : kCashShopOffers) {
                    if (o.pointShop && o.itemId == l.itemId) total += static_cast<int64_t>(o.price) * l.count;
                }
            }
            // Paying from the bank costs a tenth more: 150 becomes 165. Multiplying first matters,
            // because 110 / 100 alone is 1 in whole numbers.
            if (lastPayFromBank_ != 0) total = total * 110 / 100;
            if (total > points_) {
                out.push_back(GameRecordWriter(1587).U32(static_cast<uint32_t>(-2)).Record());
                break;
            }
            points_ -= total;
            out = Deliver(lines);
            out.push_back(GameRecordWriter(1587).U32(0).Record());
            // The point total after a purchase in points.
            if (!gold_) out.push_back(GameRecordWriter(2542).U32(static_cast<uint32_t>(points_)).U8(0).U32(0).U32(0).Record());
            break;
        }
        default: break;
    }
    return out;
}

std::string CashShopSession::Describe(const std::vector<uint8_t>& r) {
    size_t at = 2;
    std::vector<ShopPurchaseLine> lines;
    std::string text;
    switch (CashRecordId(r)) {
        case 1581: return "game server: point shop closed";
        case 1601: return "game server: cash shop closed";
        case 1582:
        case 1610:
            if (r.size() < 6) return "game server: shop category (short)";
            return std::string("game server: ") + (CashRecordId(r) == 1582 ? "point" : "cash") + " shop category " +
                   std::to_string(CashBe32(r, 2));
        case 1586:
        case 1620:
        case 1675:
            // The prices of 1620 and 1675 are not shown, but they must be read to bring the
            // position behind them.
            if (!CashPurchase(r, at, CashRecordId(r) != 1586, lines)) return "game server: shop purchase (short)";
            text = CashRecordId(r) == 1586 ? "game server: point shop buy" : CashRecordId(r) == 1620 ? "game server: cash shop buy" : "game server: cash shop gift";
            for (const ShopPurchaseLine& l : lines) text += " " + std::to_string(l.itemId) + "x" + std::to_string(l.count);
            if (CashRecordId(r) == 1675) {
                std::string name, message;
                // Steps over the client's balance to reach the gift's texts. The skip may pass the
                // end, hence the size test next; if a text cannot be read, the line simply ends
                // after the items.
                at += 4;
                if (at <= r.size() && CashText(r, at, name) && CashText(r, at, message)) text += " to " + name + ": " + message;
            }
            return text;
        default: return {};
    }
}

}  // namespace realm
