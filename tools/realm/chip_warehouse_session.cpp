/*
 * Moves chips between a bag of item stacks and a warehouse that keeps one count per chip id. The
 * constructor fills both sides; OpeningRecords sends the warehouse side as it stands, and Answer
 * then handles one client record at a time. A successful put or take changes both sides and
 * returns the bag's item record ahead of the move result. ItemOfChip and ChipOfItem translate
 * between the sides, since the bag knows item ids and the warehouse chip ids.
 */
#include "tools/realm/chip_warehouse_session.h"

#include <algorithm>
#include <cstdio>

#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint32_t kLastChipSerial = 1359;  // 1360-1369 are the chip shop's
constexpr int32_t kChipStackLimit = 99;

uint32_t ChipBe32(const std::vector<uint8_t>& r, size_t at) {
    return (static_cast<uint32_t>(r[at]) << 24) | (static_cast<uint32_t>(r[at + 1]) << 16) |
           (static_cast<uint32_t>(r[at + 2]) << 8) | r[at + 3];
}

uint16_t RecordIdOf(const std::vector<uint8_t>& r) { return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0; }

uint32_t ItemOfChip(uint16_t chipId) {
    switch (chipId) {
        case kRealmRedChip: return kRealmRedChipItem;
        case kRealmBlueChip: return kRealmBlueChipItem;
        case kRealmCoreChip: return kRealmCoreChipItem;
        default: return 0;
    }
}

// Inverse of ItemOfChip, found by trying each chip, so the id pairs are kept in one place. A new
// chip needs a case there and an entry in this list. The result 0 marks an item that is not a
// chip.
uint16_t ChipOfItem(uint32_t itemId) {
    for (const uint16_t chip : {kRealmRedChip, kRealmBlueChip, kRealmCoreChip}) {
        if (ItemOfChip(chip) == itemId) return chip;
    }
    return 0;
}

std::vector<uint8_t> MoveAnswer(uint16_t id, int32_t result, uint16_t chipId, uint8_t count) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).U16(chipId).U8(count).Record();
}

}  // namespace

// These take serials 1350 to 1352 and the constructor starts nextSerial_ at 1353 to match, so a
// stack added here must move that start too.
std::vector<RealmItem> ChipWarehouseBagItems() {
    return {RealmItemOf(1350, kRealmRedChipItem, 2, 30), RealmItemOf(1351, kRealmBlueChipItem, 2, 1),
            RealmItemOf(1352, kRealmCoreChipItem, 2, 1)};
}

ChipWarehouseSession::ChipWarehouseSession()
    : stored_{{kRealmRedChip, 80}, {kRealmBlueChip, 12}, {kRealmCoreChip, 1}},
      bag_(ChipWarehouseBagItems()),
      nextSerial_(1353) {}

ChipWarehouseSession::Records ChipWarehouseSession::OpeningRecords() const {
    Records records;
    records.push_back(GameRecordWriter(7820).Record());
    GameRecordWriter list(7821);
    const auto n = static_cast<uint8_t>(stored_.size());
    list.Raw(&n, 1);
    // The ids go straight into the record while the counts wait here, because the record has all
    // ids before all counts. Both follow the map's ascending chip id order, so entry i of one
    // belongs to entry i of the other.
    std::vector<uint8_t> counts;
    for (const auto& [chip, count] : stored_) {
        list.U16(chip);
        counts.push_back(static_cast<uint8_t>(count));
    }
    list.Bytes(counts.data(), static_cast<int>(counts.size()));
    records.push_back(list.Record());
    records.push_back(GameRecordWriter(7822).Record());
    return records;
}

ChipWarehouseSession::Records ChipWarehouseSession::Answer(const std::vector<uint8_t>& r) {
    Records out;
    const uint16_t id = RecordIdOf(r);
    if (id == 7823) {
        ++closes_;
        return out;
    }
    if (id == 7827) {  // u32 serial, u8 count
        if (r.size() < 7) return {MoveAnswer(7828, -2, 0, 0)};
        const uint32_t serial = ChipBe32(r, 2);
        const uint8_t count = r[6];
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        const uint16_t chip = it != bag_.end() ? ChipOfItem(it->itemId) : 0;
        // chip is 0 whenever the serial was not found, so that test must come first: it keeps
        // it->count from being read through the end iterator.
        if (chip == 0 || count < 1 || count > it->count) return {MoveAnswer(7828, -2, 0, 0)};
        // With 80 red chips stored, a put of 19 reaches 99 and passes, while 20 gives -3 with the
        // bag untouched.
        if (stored_[chip] + count > kChipStackLimit) return {MoveAnswer(7828, -3, 0, 0)};
        stored_[chip] += count;
        it->count = static_cast<int16_t>(it->count - count);
        if (it->count == 0) {
            out.push_back(GameRecordWriter(2510).U32(serial).Record());
            bag_.erase(it);
        } else {
            out.push_back(ItemCountRecord(serial, static_cast<uint16_t>(it->count)));
        }
        out.push_back(MoveAnswer(7828, 0, chip, count));
        return out;
    }
    if (id == 7825) {  // u16 chip id, u8 count, u8 bag tab
        if (r.size() < 6) return {MoveAnswer(7826, -2, 0, 0)};
        const auto chip = static_cast<uint16_t>(r[2] << 8 | r[3]);
        const uint8_t count = r[4];
        const uint8_t tab = r[5];
        auto stored = stored_.find(chip);
        if (stored == stored_.end() || count < 1 || count > stored->second || tab > 3) {
            return {MoveAnswer(7826, -2, 0, 0)};
        }
        const uint32_t itemId = ItemOfChip(chip);
        // Tabs 0 to 3 are bag places 2 to 5. Only a stack of the same item in the requested tab is
        // joined; core chips never match, so a take of them makes a new stack.
        auto held = std::find_if(bag_.begin(), bag_.end(), [itemId, tab](const RealmItem& i) {
            return i.itemId == itemId && i.place == tab + 2 && itemId != kRealmCoreChipItem;
        });
        stored->second -= count;
        if (stored->second == 0) stored_.erase(stored);
        if (held == bag_.end()) {
            // A new stack comes whole (2021); a held one only changes its count (2511).
            if (nextSerial_ > kLastChipSerial) return {MoveAnswer(7826, -3, 0, 0)};
            bag_.push_back(RealmItemOf(nextSerial_++, itemId, static_cast<uint8_t>(tab + 2), count));
            out.push_back(ItemUpdateRecord(bag_.back()));
        } else {
            // Taking 5 red chips into tab 0 at the start finds serial 1350 and raises it from 30
            // to 35, with 75 left stored.
            held->count = static_cast<int16_t>(held->count + count);
            out.push_back(ItemCountRecord(held->serial, static_cast<uint16_t>(held->count)));
        }
        out.push_back(MoveAnswer(7826, 0, 0, 0));
        return out;
    }
    return out;
}

std::string ChipWarehouseSession::Describe(const std::vector<uint8_t>& r) {
    char line[96];
    switch (RecordIdOf(r)) {
        case 7823: return "game server: chip warehouse closed";
        case 7825:
            if (r.size() < 6) return "game server: chip warehouse take (short)";
            std::snprintf(line, sizeof line, "game server: chip warehouse take chip %d x%d into bag %d", r[2] << 8 | r[3],
                          r[4], r[5]);
            return line;
        case 7827:
            if (r.size() < 7) return "game server: chip warehouse put (short)";
            std::snprintf(line, sizeof line, "game server: chip warehouse put serial %u x%d", ChipBe32(r, 2), r[6]);
            return line;
        default: return {};
    }
}

int32_t ChipWarehouseSession::Stored(uint16_t chipId) const {
    // find is used because operator[] would insert an entry for an unknown chip and cannot be
    // called on a const map.
    const auto it = stored_.find(chipId);
    return it != stored_.end() ? it->second : 0;
}

int32_t ChipWarehouseSession::InBag(uint32_t itemId) const {
    int32_t n = 0;
    for (const RealmItem& i : bag_) {
        if (i.itemId == itemId) n += i.count;
    }
    return n;
}

}  // namespace realm
