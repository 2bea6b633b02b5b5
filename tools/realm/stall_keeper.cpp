/*
 * Plays the game server's side of the stalls: it turns a client's raw stall records into the
 * answer records. Answer picks the case from the record's id and hands the two larger requests to
 * AnswerSet, which replaces the own stall as a whole, and AnswerBuy, which sells from entries_.
 * Both parse the record to its end before any state changes, so a refused request leaves the
 * stalls as they were. Sales shrink entries_, and later visits list what is left.
 * DescribeStallRequest reads the same records for the terminal and keeps no state.
 */
#include "tools/realm/stall_keeper.h"

#include <algorithm>
#include <cstring>

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kStallAccessId = 6400;
constexpr uint16_t kStallOpenRequestId = 6410;
constexpr uint16_t kStallSetupCloseId = 6412;
constexpr uint16_t kStallSetId = 6413;
constexpr uint16_t kStallLeaveId = 6421;
constexpr uint16_t kStallBuyId = 6426;
// Capacity handed to the array reads below. The local buffers are sized by the same constant, so
// the two must change together.
constexpr int kStallArrayMax = 100;

RealmItem StallKeeperEntry(uint32_t serial, uint32_t itemId, int16_t count, int64_t price) {
    return SaleItemOf(serial, itemId, count, price);
}

// The id is the record's first two bytes, high byte first: 0x19 0x00 gives 6400. A record too
// short for an id gives 0, which matches no stall request and so gets no answer.
uint16_t StallRecordId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0; }

// The purchase: owner, serials, counts, destination; false when malformed.
bool ReadStallBuy(const std::vector<uint8_t>& r, uint32_t* owner, std::vector<uint32_t>* serials,
                  std::vector<uint16_t>* counts, uint8_t* destination) {
    const int length = static_cast<int>(r.size());
    serials->resize(kStallArrayMax);
    counts->resize(kStallArrayMax);
    // Both counts go in as the capacity and come out as the number of elements read, which the
    // vectors are cut to at the end.
    int nSerials = kStallArrayMax, nCounts = kStallArrayMax;
    // Fields follow one another without fixed offsets: each read starts at the position the last
    // one returned, from byte 2 after the id. A negative position means failure and skips the
    // remaining reads.
    int pos = nmw_get_u32(r.data(), length, 2, owner);
    if (pos >= 0) pos = nmw_get_u32_array(r.data(), length, pos, serials->data(), &nSerials);
    if (pos >= 0) pos = nmw_get_u16_array(r.data(), length, pos, counts->data(), &nCounts);
    if (pos >= 0) pos = nmw_get_u8(r.data(), length, pos, destination);
    // Serials and counts are paired by index, so lists of different lengths are refused. The
    // output vectors still have their full size of 100 then, so callers must not use them after
    // false.
    if (pos < 0 || nSerials != nCounts) return false;
    serials->resize(static_cast<size_t>(nSerials));
    counts->resize(static_cast<size_t>(nCounts));
    return true;
}

}  // namespace

std::vector<RealmItem> StallKeeperEntries() {
    // The arguments are serial, item id, count and price. The price of -1 marks the sample, which
    // AnswerBuy refuses by its sign.
    return {StallKeeperEntry(3001, 5001, 6, 120), StallKeeperEntry(3002, 5002, 1, 850),
            StallKeeperEntry(3003, 5003, 1, -1), StallKeeperEntry(3004, 100, 20, 15)};
}

StallKeeper::StallKeeper() : entries_(StallKeeperEntries()) {}

StallKeeper::Records StallKeeper::ArrivalRecords(uint8_t cellX, uint8_t cellY) const {
    // Adds in int and clamps before narrowing, so a cell near the map's edge does not wrap round:
    // column 1 with -2 becomes 0, not 255, and row 254 with +3 becomes 255.
    const auto at = [](uint8_t cell, int delta) { return static_cast<uint8_t>(std::clamp(cell + delta, 0, 255)); };
    return {GameRecordWriter(4620)
                .U32(kStallKeeperId).U8(at(cellX, -2)).U8(at(cellY, 3)).U16(330).U8(1).U32(0xFFFFFFFFu).U8(0).U32(100)
                .U32(100).Record(),
            StallCommentRecord(kStallKeeperId, 1, kStallKeeperComment)};
}

// The set-up closing (6412) and leaving a stall (6421) have no case here and fall to the empty
// answer, as they change nothing the realm keeps. DescribeStallRequest still reports them.
StallKeeper::Records StallKeeper::Answer(const std::vector<uint8_t>& r, uint32_t ownObjectId, ItemSession& items) {
    switch (StallRecordId(r)) {
        case kStallAccessId: {
            uint32_t id = 0;
            if (nmw_get_u32(r.data(), static_cast<int>(r.size()), 2, &id) < 0) return {};
            if (id != kStallKeeperId) return {StallResultRecord(6401, -1)};
            // The entries go between an opening 6420 and a closing 6425. With everything sold the
            // visit still succeeds, with no 6424 in between.
            Records out{StallIdRecord(6420, kStallKeeperId)};
            for (const RealmItem& e : entries_) out.push_back(ItemRecordMessage(6424, e));
            out.push_back(EmptyRecord(6425));
            return out;
        }
        // Sends back the comment of the last accepted 6413, or an empty one before the first.
        case kStallOpenRequestId: return {StallSetupOpenRecord(0, ownComment_)};
        case kStallSetId: return AnswerSet(r, ownObjectId);
        case kStallBuyId: return AnswerBuy(r, items);
        default: return {};
    }
}

StallKeeper::Records StallKeeper::AnswerSet(const std::vector<uint8_t>& r, uint32_t ownObjectId) {
    const int length = static_cast<int>(r.size());
    std::vector<uint32_t> serials(kStallArrayMax);
    std::vector<uint16_t> counts(kStallArrayMax);
    std::vector<uint64_t> prices(kStallArrayMax);
    // One byte longer than the 512 offered to the read, so a comment of full length still has a
    // zero after it.
    char comment[513] = {};
    int ns = kStallArrayMax, nc = kStallArrayMax, np = kStallArrayMax, nComment = 512;
    uint8_t category = 0, notice = 0;
    int pos = nmw_get_u32_array(r.data(), length, 2, serials.data(), &ns);
    if (pos >= 0) pos = nmw_get_u16_array(r.data(), length, pos, counts.data(), &nc);
    if (pos >= 0) pos = nmw_get_u64_array(r.data(), length, pos, prices.data(), &np);
    if (pos >= 0) pos = nmw_get_bytes(r.data(), length, pos, comment, &nComment);
    if (pos >= 0) pos = nmw_get_u8(r.data(), length, pos, &category);
    if (pos >= 0) pos = nmw_get_u8(r.data(), length, pos, &notice);
    // Serials, counts and prices describe one entry per index, so all three lengths must agree.
    // This check stands before own_.clear(), so a malformed record keeps the earlier stall and
    // comment.
    if (pos < 0 || ns != nc || nc != np) return {StallResultRecord(6414, -1)};
    own_.clear();
    Records out;
    for (int i = 0; i < ns; ++i) {
        own_.push_back(OwnEntry{serials[static_cast<size_t>(i)], counts[static_cast<size_t>(i)], prices[static_cast<size_t>(i)]});
        out.push_back(StallItemSoldRecord(serials[static_cast<size_t>(i)], counts[static_cast<size_t>(i)],
                                          prices[static_cast<size_t>(i)]));
    }
    // The comment ends at its first zero byte or at the length read, whichever comes first, so a
    // terminator sent by the client does not become part of the string.
    ownComment_.assign(comment, strnlen(comment, static_cast<size_t>(std::max(nComment, 0))));
    out.push_back(StallCommentRecord(ownObjectId, 1, ownComment_));
    return out;
}

StallKeeper::Records StallKeeper::AnswerBuy(const std::vector<uint8_t>& r, ItemSession& items) {
    uint32_t owner = 0;
    uint8_t destination = 0;
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    // The reader must run first, since owner and serials hold nothing useful until it succeeds. An
    // empty purchase is refused here as well, with the same -1 as a malformed one.
    if (!ReadStallBuy(r, &owner, &serials, &counts, &destination) || owner != kStallKeeperId || serials.empty()) {
        return {StallResultRecord(6427, -1)};
    }
    // This first pass checks and adds up without touching entries_, so one bad line refuses the
    // purchase before anything is taken. Two of serial 3001 at 120 and five of 3004 at 15 cost 240
    // + 75 = 315.
    uint64_t cost = 0;
    std::vector<std::pair<uint32_t, int16_t>> bought;
    for (size_t i = 0; i < serials.size(); ++i) {
        const uint32_t serial = serials[i];
        auto it = std::find_if(entries_.begin(), entries_.end(), [serial](const RealmItem& e) { return e.serial == serial; });
        // Unknown serials, samples and counts above the listed one are refused whole.
        if (it == entries_.end() || it->salePrice < 0 || counts[i] == 0 || counts[i] > it->saleCount) {
            return {StallResultRecord(6427, -2)};
        }
        // Widened to 64 bits before multiplying. The price is known not to be negative here, so
        // the cast keeps its value.
        cost += static_cast<uint64_t>(it->salePrice) * counts[i];
        bought.emplace_back(it->itemId, static_cast<int16_t>(counts[i]));
    }
    Records out;
    // The stock is reduced only after the purchase succeeds. On failure the answer is the -3
    // result alone, and whatever is in out is dropped.
    if (!items.Purchase(bought, cost, out)) return {StallResultRecord(6427, -3)};
    for (size_t i = 0; i < serials.size(); ++i) {
        const uint32_t serial = serials[i];
        // Looked up again because erasing from the vector in an earlier round moves the later
        // entries and invalidates iterators to them.
        auto it = std::find_if(entries_.begin(), entries_.end(), [serial](const RealmItem& e) { return e.serial == serial; });
        it->saleCount = static_cast<uint16_t>(it->saleCount - counts[i]);
        it->count = static_cast<int16_t>(it->saleCount);
        // A sold out entry is taken off the list with 6429, a partly sold one gets its new count:
        // of the six of serial 3001, buying two reports 4, buying six removes it.
        if (it->saleCount == 0) {
            out.push_back(StallIdRecord(6429, serial));
            entries_.erase(it);
        } else {
            out.push_back(StallItemCountRecord(serial, it->saleCount));
        }
    }
    ++purchases;
    return out;
}

std::string DescribeStallRequest(const std::vector<uint8_t>& r) {
    // Gives 0 when the four bytes are not all there, so a short record still gets its line instead
    // of a read past the end.
    const auto be32 = [&r](size_t at) {
        return at + 4 <= r.size() ? static_cast<uint32_t>(r[at] << 24 | r[at + 1] << 16 | r[at + 2] << 8 | r[at + 3]) : 0u;
    };
    switch (StallRecordId(r)) {
        case kStallAccessId: return "game server: stall visited " + std::to_string(be32(2));
        case kStallOpenRequestId: return "game server: own stall asked";
        case kStallSetupCloseId: return "game server: stall set-up closed";
        case kStallSetId: return "game server: own stall opened with " + std::to_string(r.size() > 2 ? r[2] : 0) + " entries";
        case kStallLeaveId: return "game server: stall left";
        case kStallBuyId:
            // The owner fills bytes 2 to 5, so byte 6 is the count that leads the list of serials.
            return "game server: stall purchase from " + std::to_string(be32(2)) + " of " +
                   std::to_string(r.size() > 6 ? r[6] : 0) + " entries";
        default: return {};
    }
}

}  // namespace realm
