// The realm's item transforms on the item session's bag, and the craft
// services scene's bag order and recycle opening.
#include "tools/realm/transform_keeper.h"

#include <algorithm>

#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/player_records.h"
#include "tools/realm/recycle_keeper.h"

namespace realm {

namespace {

constexpr uint16_t kTransformRequest = 7870, kTransformAnswer = 7871;
constexpr uint16_t kTransformUndo = 7872, kTransformUndoAnswer = 7873;
constexpr uint16_t kTransformItemGone = 2510, kTransformItemAdded = 2023;
constexpr uint32_t kTransformIdentified = 0x1, kTransformedFlag = 0x40;
constexpr int32_t kTransformRefused = -1;
constexpr size_t kTransformSerials = 5;

// The identified flag is set on every piece made here, and the flags argument only adds to it.
RealmItem TransformPiece(uint32_t serial, uint32_t itemId, int16_t count = 1, uint32_t flags = 0) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = kTransformIdentified | flags;
    return item;
}

// The serials of a request: u32 transform id, a count byte, the serials.
bool ReadTransformRequest(const std::vector<uint8_t>& r, uint32_t& transformId, std::vector<uint32_t>& serials) {
    // Seven bytes cover the message id, the transform id and the count; two serials then need 7 +
    // 8 = 15. Serials are appended, so the caller must pass an empty vector. A false return can
    // still leave transformId set.
    if (r.size() < 7) return false;
    transformId = ServiceRecordBe32(r, 2);
    const size_t n = r[6];
    if (n > kTransformSerials || r.size() < 7 + 4 * n) return false;
    for (size_t i = 0; i < n; ++i) serials.push_back(ServiceRecordBe32(r, 7 + 4 * i));
    return true;
}

}  // namespace

// Each row needs at least one item, because undo takes the first as the base. Undo finds its row
// by the result item, so result ids have to differ between rows. The vector is built once, which
// lets iterators from separate calls be compared.
const std::vector<RealmTransformRow>& RealmTransformRows() {
    static const std::vector<RealmTransformRow> rows = {
        {6401, 6454, {6451}}, {6402, 6455, {6451, 6452, 6453}}, {6403, 6457, {6456}},
        {6404, 6458, {6456}}, {6405, 6460, {6459, 6452}}};
    return rows;
}

// The two moon charms are separate items with their own serials, while the star shards are one
// stack of three. The flame blade starts with the transformed flag, without which undo would
// refuse it.
std::vector<RealmItem> TransformPieces() {
    return {TransformPiece(kTransformEmberBlade, 6451),  TransformPiece(kTransformMoonCharm, 6452),
            TransformPiece(kTransformStarShards, 6453, 3), TransformPiece(kTransformIronLance, 6456),
            TransformPiece(kTransformAshStaff, 6459),    TransformPiece(kTransformSecondCharm, 6452),
            TransformPiece(kTransformFlameBlade, 6454, 1, kTransformedFlag)};
}

// Brings the transform and recycle pieces to the front without adding or dropping anything. The
// partition is stable, so both groups keep their own order.
void ItemSession::PutServicePiecesFirst() {
    std::vector<uint32_t> serials;
    for (const RealmItem& i : TransformPieces()) serials.push_back(i.serial);
    for (const RealmItem& i : RecyclePieces()) serials.push_back(i.serial);
    std::stable_partition(bag_.begin(), bag_.end(), [&serials](const RealmItem& i) {
        return std::find(serials.begin(), serials.end(), i.serial) != serials.end();
    });
}

// Passes a record made here to the recycle keeper, so the opening is produced by the same Answer
// call that takes such a record as input.
std::vector<std::vector<uint8_t>> ItemSession::RecycleOpening() {
    return recycle_.Answer(GameRecordWriter(8810).Record(), bag_, 0);
}

std::vector<uint8_t> TransformResultRecord(uint16_t id, int32_t result) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).Record();
}

// Handles an undo or a transform request and returns nothing for other records. All checks come
// before the first change, so a refused request leaves the bag as it was. Item changes go out
// ahead of the result record.
std::vector<std::vector<uint8_t>> TransformKeeper::Answer(const std::vector<uint8_t>& r, std::vector<RealmItem>& bag) {
    std::vector<std::vector<uint8_t>> out;
    const int id = ServiceRecordId(r);
    // Items are looked up again by serial at each step, because erasing from the vector or adding
    // to it invalidates iterators held from before.
    auto find = [&bag](uint32_t serial) {
        return std::find_if(bag.begin(), bag.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    };
    if (id == kTransformUndo && r.size() >= 6) {
        auto it = find(ServiceRecordBe32(r, 2));
        // The row is searched only when the item was found, since the lambda reads through the
        // iterator; otherwise the end iterator stands in and the check below refuses.
        const auto row = it == bag.end() ? RealmTransformRows().end()
                                         : std::find_if(RealmTransformRows().begin(), RealmTransformRows().end(),
                                                        [&it](const RealmTransformRow& x) { return x.resultItemId == it->itemId; });
        if (it == bag.end() || (it->flags & kTransformedFlag) == 0 || row == RealmTransformRows().end()) {
            out.push_back(TransformResultRecord(kTransformUndoAnswer, kTransformRefused));
            return out;
        }
        // Only the base item comes back, under the same serial: a flame blade (6454) becomes item
        // 6451 again. Materials spent on the transform are not restored.
        it->itemId = row->itemIds.front();
        it->flags &= ~kTransformedFlag;
        out.push_back(WordRecord(kTransformItemGone, it->serial));
        out.push_back(ItemRecordMessage(kTransformItemAdded, *it));
        out.push_back(TransformResultRecord(kTransformUndoAnswer, 0));
        return out;
    }
    if (id != kTransformRequest) return out;
    // Counts refused and malformed transform requests as well, but not undos.
    ++answered_;
    uint32_t transformId = 0;
    std::vector<uint32_t> serials;
    const bool read = ReadTransformRequest(r, transformId, serials);
    const auto chosen = std::find_if(RealmTransformRows().begin(), RealmTransformRows().end(),
                                     [&](const RealmTransformRow& x) { return x.transformId == transformId; });
    // Every item of the row must come from a serial of the bag, in order.
    bool fits = read && chosen != RealmTransformRows().end() && nextSerial_ <= kTransformLastNewSerial;
    std::vector<uint32_t> used;
    for (size_t k = 0; fits && k < chosen->itemIds.size(); ++k) {
        // A serial the request did not give is looked up as 0 and is refused unless the bag has a
        // fitting item under that serial.
        const uint32_t serial = k < serials.size() ? serials[k] : 0;
        auto it = find(serial);
        // Counts this use along with the earlier ones of the same serial, so a stack named for the
        // second time must hold at least two.
        const auto times = static_cast<int16_t>(std::count(used.begin(), used.end(), serial) + 1);
        fits = it != bag.end() && it->itemId == chosen->itemIds[k] && it->count >= times &&
               (it->flags & kTransformedFlag) == 0;
        used.push_back(serial);
    }
    // Serials beyond the row's items must be zero padding. For transform 6401, which takes one
    // item, 1420 followed by zeros fits, but 1420 followed by 1421 is refused.
    for (size_t k = fits ? chosen->itemIds.size() : 0; fits && k < serials.size(); ++k) fits = serials[k] == 0;
    if (!fits) {
        out.push_back(TransformResultRecord(kTransformAnswer, kTransformRefused));
        return out;
    }
    // Starts at 1 because index 0 is the base item, which is removed separately below. One unit of
    // each material is used: three star shards become two and send a count record, while a single
    // moon charm leaves the bag.
    for (size_t k = 1; k < used.size(); ++k) {
        auto it = find(used[k]);
        if (it->count > 1) {
            it->count = static_cast<int16_t>(it->count - 1);
            out.push_back(ItemCountRecord(it->serial, static_cast<uint16_t>(it->count)));
        } else {
            out.push_back(WordRecord(kTransformItemGone, it->serial));
            bag.erase(it);
        }
    }
    // Looked up only after the materials are gone, since erasing them could have moved it. Its
    // serial must be written to the record before the erase.
    auto base = find(used.front());
    out.push_back(WordRecord(kTransformItemGone, base->serial));
    bag.erase(base);
    // The result gets a new serial, not that of the base. Serials 1430 to 1439 allow ten
    // transforms for one keeper, after which the serial check above refuses further requests.
    RealmItem result = TransformPiece(nextSerial_++, chosen->resultItemId, 1, kTransformedFlag);
    bag.push_back(result);
    out.push_back(ItemRecordMessage(kTransformItemAdded, result));
    out.push_back(TransformResultRecord(kTransformAnswer, 0));
    return out;
}

// Uses the same parser as Answer but does not look at the bag, so the line tells what was asked
// and not whether it was granted. An undo shorter than six bytes gives an empty string.
std::string DescribeTransformRequest(const std::vector<uint8_t>& r) {
    const int id = ServiceRecordId(r);
    if (id == kTransformUndo && r.size() >= 6) return "game server: transform undo " + std::to_string(ServiceRecordBe32(r, 2));
    if (id != kTransformRequest) return {};
    uint32_t transformId = 0;
    std::vector<uint32_t> serials;
    if (!ReadTransformRequest(r, transformId, serials)) return "game server: malformed transform request";
    std::string line = "game server: transform " + std::to_string(transformId) + " of";
    for (uint32_t s : serials) line += " " + std::to_string(s);
    return line;
}

}  // namespace realm
