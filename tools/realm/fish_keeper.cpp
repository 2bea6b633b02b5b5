/*
 * Plays the server side of fishing: the bag with rod and baits, the bait window, the fish guide
 * book with its rewards, and the ranking's sample data. Answer reads the message id of a client
 * record and passes the body to the bait, page or reward handler, which returns the records to
 * send back. Between calls the object remembers the bait in use, whether the open window has been
 * told of it, and which rewards were taken. Describe reads the same records for a log line and
 * changes nothing.
 */
#include "tools/realm/fish_keeper.h"

#include <algorithm>
#include <map>

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint32_t kFishRodId = 7750, kFishWormId = 7751, kFishShrimpId = 7752, kFishCarpId = 7740;
constexpr uint8_t kFishRightHand = 14;
// A page's answer holds one bit per row in a 16-bit mask, so this limit cannot grow without a
// wider mask.
constexpr size_t kFishPageRows = 16;

// The fishing book's rows as the sample table has them: entry id and the page's reward.
const std::map<uint16_t, uint16_t> kFishBookRewards = {{101, 11}, {102, 11}, {103, 11}, {104, 11}, {105, 12},
                                                        {106, 12}, {107, 13}, {108, 13}, {109, 13}};

// Ids are big-endian. A record too short to hold one gives -1, which matches none of the handled
// ids.
int FishRecordId(const std::vector<uint8_t>& r) { return r.size() < 2 ? -1 : (r[0] << 8) | r[1]; }

// Does no bounds check: the caller must make sure that four bytes exist from the given position.
// Both callers read at 2 after testing for a size of at least 6.
uint32_t FishBe32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// The u16 array of a page request; false when the record is cut short.
bool FishPageIds(const std::vector<uint8_t>& r, std::vector<uint16_t>* ids) {
    uint32_t high = 0, count = 0;
    const int used = r.size() > 2 ? nmw_unpack_length(r.data() + 2, static_cast<int>(r.size() - 2), &high, &count) : -1;
    // The count is limited before it takes part in the size sum, and the loop below relies on both
    // tests. Three ids need 2 + 1 + 6 = 9 bytes; bytes beyond that are ignored.
    if (used <= 0 || high != 0 || count > kFishPageRows || r.size() < 2 + static_cast<size_t>(used) + 2 * count) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 2 + static_cast<size_t>(used) + 2 * i;
        ids->push_back(static_cast<uint16_t>(r[at] << 8 | r[at + 1]));
    }
    return true;
}

RealmItem FishItem(uint32_t serial, uint32_t itemId, uint8_t place, int16_t count) {
    RealmItem item = RealmItemOf(serial, itemId, place, count);
    item.flags = 0x1;  // identified
    return item;
}

}  // namespace

// The starting state covers the different answers. Entries 103 and 108 are not caught, so rewards
// 11 and 13 are incomplete, while reward 12 has both its entries, 105 and 106. The carp is in the
// bag as an item that EquipBait refuses.
FishKeeper::FishKeeper()
    : bag_{FishItem(kRealmFishRodSerial, kFishRodId, kFishRightHand, 1), FishItem(kRealmFishWormSerial, kFishWormId, 2, 30),
           FishItem(kRealmFishShrimpSerial, kFishShrimpId, 2, 12), FishItem(kRealmFishNotBaitSerial, kFishCarpId, 2, 1)},
      caught_{101, 102, 104, 105, 106, 107, 109},
      rewardsTaken_{} {}

std::vector<std::vector<uint8_t>> FishKeeper::BagRecords() const {
    std::vector<std::vector<uint8_t>> records;
    for (const RealmItem& item : bag_) records.push_back(ItemUpdateRecord(item));
    return records;
}

std::vector<uint8_t> FishKeeper::RodInHandRecord(uint32_t objectId) {
    RealmEquipView view;
    view.objectId = objectId;
    view.items.assign(14, 0);
    // The view's list begins at place 6, so the right hand, place 14, is index 8 of the 14
    // entries. The others stay 0.
    view.items[kFishRightHand - 6] = kFishRodId;
    return EquipViewRecord(view);
}

std::vector<uint8_t> FishKeeper::BookOpenRecord() { return GameRecordWriter(8560).Record(); }

// Bit i stands for the i-th id asked for, not for a particular fish. At the start, asking for 101,
// 102, 103 and 104 sets bits 0, 1 and 3, a mask of 11. The taken flag is set as soon as one row
// belongs to a reward already handed out.
std::vector<uint8_t> FishKeeper::BookPageRecord(const std::vector<uint16_t>& ids) const {
    uint16_t mask = 0;
    bool taken = false;
    for (size_t i = 0; i < ids.size() && i < kFishPageRows; ++i) {
        if (caught_.count(ids[i]) != 0) mask = static_cast<uint16_t>(mask | (1u << i));
        const auto reward = kFishBookRewards.find(ids[i]);
        if (reward != kFishBookRewards.end() && rewardsTaken_.count(reward->second) != 0) taken = true;
    }
    return GameRecordWriter(8563).U16(mask).U8(taken ? 1 : 0).Record();
}

std::vector<std::string> FishKeeper::RankingNames() {
    return {"Wren", "Brandt", "Ilse", "Marla", "Oskar", "Tove", "Anneli", "Jorund", "Sigrun", "Halvard", "Maren", "Nobody"};
}

// Scores pair with RankingNames by position, so both lists must keep the same length and order.
std::vector<uint32_t> FishKeeper::RankingScores() {
    return {1820, 1544, 1310, 1202, 980, 875, 640, 512, 433, 301, 120, 0};
}

// Gives an empty string for records it does not know or that are too short. A page request whose
// ids cannot be read still gets its line, just without numbers.
std::string FishKeeper::Describe(const std::vector<uint8_t>& r) {
    const int id = FishRecordId(r);
    if (id == 8556 && r.size() >= 6) return "game server: fishing bait " + std::to_string(FishBe32(r, 2)) + " asked";
    if (id == 8558) return "game server: fishing bait window closed";
    if (id == 8561) return "game server: fish guide book closed";
    if (id == 8562) {
        std::vector<uint16_t> ids;
        std::string line = "game server: fish guide book page";
        if (FishPageIds(r, &ids)) {
            for (uint16_t v : ids) line += " " + std::to_string(v);
        }
        return line;
    }
    if (id == 8564 && r.size() >= 4) return "game server: fish guide book reward " + std::to_string(r[2] << 8 | r[3]);
    if (id == 8566) return "game server: fishing ranking closed";
    return {};
}

std::vector<std::vector<uint8_t>> FishKeeper::EquipBait(uint32_t serial) {
    // Serial 0 means two things, told apart by baitTold_. With a bait set and the window just
    // reopened, the first 0 is answered with that bait and result 0; a second 0 clears it and is
    // answered with serial 0 and result 1.
    if (serial == 0) {
        // The window's first question is answered with the bait it holds;
        // later ones take the bait off.
        if (baitTold_ && bait_ != 0) bait_ = 0;
        baitTold_ = true;
        return {BaitEquipResultRecord(bait_, bait_ != 0 ? 0 : 1)};
    }
    const auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    // An unknown serial or an item that is neither worm nor shrimp is refused with -1, and the
    // bait already in use stays.
    if (it == bag_.end() || (it->itemId != kFishWormId && it->itemId != kFishShrimpId)) {
        return {BaitEquipResultRecord(serial, -1)};
    }
    bait_ = serial;
    // This answer has already told the window its bait, so the next serial 0 takes it off.
    baitTold_ = true;
    return {BaitEquipResultRecord(serial, 0)};
}

// Scans the whole book for entries with this reward. An unknown reward id would leave all true,
// which is why any is checked too. Reward 12 succeeds once with 0 and then gives -2; reward 11
// gives -3 because 103 is not caught.
std::vector<uint8_t> FishKeeper::Reward(uint16_t rewardId) {
    bool any = false, all = true;
    for (const auto& [entry, reward] : kFishBookRewards) {
        if (reward != rewardId) continue;
        any = true;
        if (caught_.count(entry) == 0) all = false;
    }
    if (rewardsTaken_.count(rewardId) != 0) return GameRecordWriter(8565).U8(static_cast<uint8_t>(-2)).Record();
    if (!any || !all) return GameRecordWriter(8565).U8(static_cast<uint8_t>(-3)).Record();
    rewardsTaken_.insert(rewardId);
    return GameRecordWriter(8565).U8(0).Record();
}

// An empty result means there is nothing to send, either because the record only changes state or
// because it is unknown or cut short.
std::vector<std::vector<uint8_t>> FishKeeper::Answer(const std::vector<uint8_t>& r) {
    const int id = FishRecordId(r);
    if (id == 8556 && r.size() >= 6) return EquipBait(FishBe32(r, 2));
    if (id == 8558) {
        // Only the told flag is reset; the bait itself is kept, so the next opening's first
        // question reports it instead of removing it.
        baitTold_ = false;
        return {};
    }
    if (id == 8561) {
        bookClosed_ = true;
        return {};
    }
    if (id == 8562) {
        std::vector<uint16_t> ids;
        if (!FishPageIds(r, &ids)) return {};
        return {BookPageRecord(ids)};
    }
    if (id == 8564 && r.size() >= 4) return {Reward(static_cast<uint16_t>(r[2] << 8 | r[3]))};
    return {};
}

}  // namespace realm
