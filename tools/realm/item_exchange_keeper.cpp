// The item exchange on the item session's bag.
#include <algorithm>
#include <array>

#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"

namespace realm {

namespace {

constexpr uint32_t kExchangeIdentified = 0x01, kExchangeSealed = 0x40;
constexpr uint32_t kExchangeId = 2;
// The serial range of the five pieces handed out below; OpenItemExchange uses it to tell whether
// they were already given.
constexpr uint32_t kExchangeFirstSerial = 1400, kExchangeLastSerial = 1404;
// What exchange 2 turns an item into: the old charm one of three charms,
// each gem another gem.
constexpr std::array<uint32_t, 3> kExchangeCharms = {6412, 6413, 6414};
constexpr std::array<uint32_t, 3> kExchangeGems = {6415, 6416, 6417};

// Yields 0 when fewer than four bytes are left, instead of reading past the end.
uint32_t ExchangeBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// The charm exchange runs one way: 6411 may become 6412, but 6412 may not become anything. Gems
// may change into either of the other two, so 6415 to 6416 is allowed and 6415 to 6415 is not.
bool ExchangeAllows(uint32_t from, uint32_t to) {
    auto in = [](const auto& list, uint32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); };
    if (from == 6411) return in(kExchangeCharms, to);
    return from != to && in(kExchangeGems, from) && in(kExchangeGems, to);
}

RealmItem ExchangePiece(uint32_t serial, uint32_t itemId, uint32_t flags) {
    RealmItem item = RealmItemOf(serial, itemId, 2, 1);
    item.flags = flags;
    return item;
}

}  // namespace

// The pieces are given only if the bag holds none of their serials; a single one left is enough to
// stop a second gift. An exchange keeps the serial, so exchanged pieces still count. The opening
// record 1550 is sent either way, after any new items.
std::vector<std::vector<uint8_t>> ItemSession::OpenItemExchange() {
    std::vector<std::vector<uint8_t>> out;
    const bool given = std::any_of(bag_.begin(), bag_.end(), [](const RealmItem& i) {
        return i.serial >= kExchangeFirstSerial && i.serial <= kExchangeLastSerial;
    });
    if (!given) {
        for (const RealmItem& piece : {ExchangePiece(1400, 6411, kExchangeIdentified),
                                       ExchangePiece(1401, 6412, kExchangeIdentified),
                                       ExchangePiece(1402, 6415, kExchangeIdentified),
                                       ExchangePiece(1403, 6417, kExchangeIdentified),
                                       ExchangePiece(1404, 6416, kExchangeIdentified | kExchangeSealed)}) {
            bag_.push_back(piece);
            out.push_back(ItemRecordMessage(2023, piece));
        }
    }
    out.push_back(GameRecordWriter(1550).U32(kExchangeId).Record());
    return out;
}

// Returns true when the record was consumed. A 1551 needs 14 bytes: the id and three 32-bit words.
// A shorter one is left to the caller, while 1553 is consumed without an answer.
bool ItemSession::AnswerItemExchange(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    if (r.size() < 2) return false;
    const int id = (r[0] << 8) | r[1];
    if (id == 1553) return true;
    if (id != 1551 || r.size() < 14) return false;
    const uint32_t exchange = ExchangeBe32(r, 2), serial = ExchangeBe32(r, 6), target = ExchangeBe32(r, 10);
    auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    // The end test must come before the parts that read the item. A sealed piece, such as serial
    // 1404, is refused even if its target would be allowed.
    const bool granted = exchange == kExchangeId && it != bag_.end() && ExchangeAllows(it->itemId, target) &&
                         (it->flags & kExchangeSealed) == 0;
    if (granted) {
        // Changed in place: serial, flags and count stay, so the record sent next describes the
        // same bag entry with a new item id.
        it->itemId = target;
        out.push_back(ItemRecordMessage(2023, *it));
    }
    // Sent after the item record; 0 means granted and 1 refused, whatever the reason.
    out.push_back(GameRecordWriter(1552).U32(granted ? 0 : 1).Record());
    return true;
}

}  // namespace realm
