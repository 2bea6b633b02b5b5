/*
 * Simulates a small farm in memory and speaks for it in game records. The constructor fills three
 * stores: the beds by id, one bag list holding seeds and crops alike, and the guide book's pages
 * with their rewards. Answer picks a request's branch by its record id, checks it against these
 * stores, and replies with a result code and, where something changed, records built from the
 * state after the change. Sowing fills an empty bed, care raises its growth and harvest empties
 * it, so a bed has to be updated before its record is built.
 */
#include "tools/realm/farm_keeper.h"

#include <algorithm>
#include <ctime>

#include "tools/realm/event_script_records.h"
#include "tools/realm/field_characters.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/item_session.h"
#include "tools/realm/player_records.h"
#include "tools/realm/social_lists.h"

namespace realm {

namespace {

constexpr uint32_t kFarmBeds = 11;
// Beds 0 to 9 form the group that care by group reaches; bed 10 is the one outside it.
constexpr uint32_t kFarmGroupBeds = 10;
constexpr int32_t kFarmDay = 86400;
constexpr int32_t kFarmGrowthFull = 10000;
constexpr uint32_t kFarmFarmasistCommand = 6;
constexpr uint32_t kFarmTurnipSeed = 6840, kFarmMelonSeed = 6841;
constexpr uint32_t kFarmTurnip = 6842, kFarmMelon = 6843, kFarmGoldenTurnip = 6844;
constexpr int32_t kFarmTurnipGrowth = 3600, kFarmMelonGrowth = 7200;
constexpr uint32_t kFarmMenuEntry = 27;

// Reads four bytes in big-endian order without a bounds check, so callers test the record's size
// first: a field at 6 needs at least 10 bytes.
uint32_t FarmBe32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// A record too short to hold an id gives -1, which matches none of the ids compared below.
int FarmRecordId(const std::vector<uint8_t>& r) { return r.size() < 2 ? -1 : (r[0] << 8) | r[1]; }

std::vector<uint8_t> FarmResult(uint16_t id, int32_t result) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).Record();
}

// Caps growth at 10000: a bed at 9000 that gains 1500 ends at 10000, not 10500.
int32_t FarmGrow(int32_t value, int32_t by) { return std::min(kFarmGrowthFull, value + by); }

}  // namespace

// Whole days, so the number changes at midnight UTC and not at local midnight; the daily care
// flags turn over at that moment.
uint32_t FarmKeeper::Today() { return static_cast<uint32_t>(std::time(nullptr) / kFarmDay); }

FarmKeeper::FarmKeeper(uint32_t ownCharacterId) : own_(ownCharacterId) {
    // Every id from 0 to 10 gets an entry, empty or not. The at() calls on beds rely on this, and
    // so does BedsRecord, which sends values without their ids.
    for (uint32_t i = 0; i < kFarmBeds; ++i) beds_[i] = FarmBed{};
    const uint32_t today = Today();
    // Growing turnips of the character's, tended today.
    beds_[0] = FarmBed{0, kFarmTurnipSeed, own_, 1800, 0x01, today, 6000, 3500};
    // Melons of the character's, ripe for five days.
    beds_[1] = FarmBed{0, kFarmMelonSeed, own_, -5 * kFarmDay - 600, 0, today - 1, 10000, 9000};
    // Brandt's turnips; he tended them today.
    beds_[2] = FarmBed{0, kFarmTurnipSeed, kFieldPlayers[0].id, 7200, 0x02, today, 3000, 2000};
    // A visitor's melons, ripe for eight days.
    beds_[4] = FarmBed{0, kFarmMelonSeed, kRealmFarmVisitorId, -8 * kFarmDay, 0, 0, 10000, 10000};
    // A young turnip of the character's in the other group.
    beds_[10] = FarmBed{0, kFarmTurnipSeed, own_, 3000, 0, 0, 1000, 500};
    RealmItem turnip = RealmItemOf(kRealmFarmSeedSerialFirst, kFarmTurnipSeed, 2, 5);
    RealmItem melon = RealmItemOf(kRealmFarmSeedSerialFirst + 1, kFarmMelonSeed, 2, 2);
    turnip.flags = melon.flags = 1;  // identified
    RealmItem turnips = RealmItemOf(kRealmFarmSeedSerialFirst + 2, kFarmTurnip, 2, 12);
    RealmItem melons = RealmItemOf(kRealmFarmSeedSerialFirst + 3, kFarmMelon, 2, 4);
    RealmItem golden = RealmItemOf(kRealmFarmSeedSerialFirst + 4, kFarmGoldenTurnip, 2, 1);
    turnips.flags = melons.flags = 1;  // the golden turnip is not identified yet
    // Seeds and crops share this list, and both sowing and book registration look an item up in it
    // by serial.
    seeds_ = {turnip, melon, turnips, melons, golden};
    book_[20] = {7, 4, 0, 0, 0, 0, 0, 0};
    book_[21] = {25, 0, 0, 0, 0, 0, 0, 0};
    // Page 21 starts with a reward waiting; a page without an entry here counts as having none.
    bookRewards_[21] = 1;
}

std::vector<uint8_t> FarmKeeper::BookOpenRecord() { return GameRecordWriter(8515).Record(); }

std::vector<uint8_t> FarmKeeper::BookPageRecord(uint32_t entry) const {
    const auto it = book_.find(entry);
    const auto reward = bookRewards_.find(entry);
    GameRecordWriter w(8518);
    w.U32(entry).U8(reward != bookRewards_.end() ? reward->second : 0).U8(0);
    std::vector<uint16_t> counts;
    // An entry without a page is still answered, with eight zero counts. The conditional yields an
    // array by value, which the loop keeps alive while it runs.
    for (int16_t c : it != book_.end() ? it->second : std::array<int16_t, 8>{}) counts.push_back(static_cast<uint16_t>(c));
    WriteU16List(w, counts);
    return w.Record();
}

const FarmBed* FarmKeeper::Bed(uint32_t id) const {
    const auto it = beds_.find(id);
    return it != beds_.end() ? &it->second : nullptr;
}

std::vector<uint8_t> FarmKeeper::CastleEntryRecord() const { return OwnRingCastleEnterRecord(kRealmGardenMapId); }

std::vector<std::vector<uint8_t>> FarmKeeper::SeedRecords() const {
    std::vector<std::vector<uint8_t>> out;
    for (const RealmItem& seed : seeds_) out.push_back(ItemUpdateRecord(seed));
    return out;
}

std::vector<uint8_t> FarmKeeper::BedsRecord() const {
    GameRecordWriter w(8500);
    // Writes one field of all beds as a list of its own, so the record is laid out by column:
    // eight lists of eleven values. The map iterates in rising id order, which makes a value's
    // position its bed id.
    const auto list = [&w, this](auto field) {
        std::vector<uint32_t> values;
        for (const auto& [id, bed] : beds_) values.push_back(field(bed));
        WriteU32List(w, values);
    };
    list([](const FarmBed& b) { return b.value; });
    list([](const FarmBed& b) { return b.seed; });
    list([](const FarmBed& b) { return b.owner; });
    list([](const FarmBed& b) { return static_cast<uint32_t>(b.remaining); });
    list([](const FarmBed& b) { return uint32_t{b.flags}; });
    list([](const FarmBed& b) { return b.day; });
    list([](const FarmBed& b) { return static_cast<uint32_t>(b.growth1); });
    list([](const FarmBed& b) { return static_cast<uint32_t>(b.growth2); });
    return w.Record();
}

std::vector<std::vector<uint8_t>> FarmKeeper::GroupWindowRecords() const {
    return {EventRequestDoneRecord(kRealmFarmGroup), EventOpenWindowRecord(1, kFarmMenuEntry, 360, 200, 0)};
}

std::vector<uint8_t> FarmKeeper::BedRecord(uint32_t id) const {
    // Throws for an unknown id; Answer and Harvest look the bed up before they come here.
    const FarmBed& b = beds_.at(id);
    // Same field order as the eight lists of BedsRecord; the two have to change together.
    const uint32_t state[8] = {b.value, b.seed, b.owner, static_cast<uint32_t>(b.remaining), b.flags, b.day,
                               static_cast<uint32_t>(b.growth1), static_cast<uint32_t>(b.growth2)};
    return FarmPlotRecord(id, state);
}

std::vector<uint8_t> FarmKeeper::BedValuesRecord(uint32_t id) const {
    const FarmBed& b = beds_.at(id);
    return GameRecordWriter(8502)
        .U32(id)
        .U32(b.flags)
        .U32(b.day)
        .U32(static_cast<uint32_t>(b.growth1))
        .U32(static_cast<uint32_t>(b.growth2))
        .Record();
}

// Gives a bed one round of care for the day. The bed must exist, which Answer checks. Bed 0 starts
// with the owner's bit set today, so plain care gets -5, while command 6 uses another bit and
// raises its growth from 6000 to 7500 and from 3500 to 4500.
std::vector<std::vector<uint8_t>> FarmKeeper::Cultivate(uint32_t id, uint32_t command) {
    FarmBed& b = beds_.at(id);
    // The bit follows from who owns the bed, since the one tending is always the own character: 1
    // on an own bed, 2 on one of the two field players' beds, 4 on anybody else's.
    const uint8_t who = b.owner == own_ ? 0x01 : b.owner == kFieldPlayers[0].id || b.owner == kFieldPlayers[1].id ? 0x02 : 0x04;
    const uint8_t bit = command == kFarmFarmasistCommand ? 0x08 : who;
    const uint32_t today = Today();
    // Flags from another day no longer count, so they are dropped before the repeat check;
    // otherwise yesterday's care would block today's.
    if (b.day != today) b.flags = 0;
    if (b.seed == 0) return {FarmResult(8506, -2)};
    // Negative means ripe, and a ripe bed takes no more care. At exactly 0 care is still possible
    // and Harvest still refuses, so the two never overlap.
    if (b.remaining < 0) return {FarmResult(8506, -6)};
    if ((b.flags & bit) != 0) return {FarmResult(8506, -5)};
    b.flags = static_cast<uint8_t>(b.flags | bit);
    b.day = today;
    b.growth1 = FarmGrow(b.growth1, 1500);
    b.growth2 = FarmGrow(b.growth2, 1000);
    return {BedValuesRecord(id), FarmResult(8506, 0)};
}

std::vector<std::vector<uint8_t>> FarmKeeper::Harvest(uint32_t id) {
    const auto it = beds_.find(id);
    if (it == beds_.end() || it->second.seed == 0) return {FarmResult(8510, -2)};
    FarmBed& b = it->second;
    const bool mine = b.owner == own_;
    // An own bed can be harvested as soon as it is ripe, another player's only after four full
    // days, 345600 seconds. Bed 4 at minus eight days passes, bed 2 with 7200 seconds left does
    // not, and a foreign bed at exactly -345600 passes.
    if (b.remaining >= 0 || (!mine && b.remaining > -4 * kFarmDay)) return {FarmResult(8510, -5)};
    // Turnips give five and a golden one; melons three and their lost golden turnip.
    const bool turnips = b.seed == kFarmTurnipSeed;
    const std::vector<uint32_t> items = {turnips ? kFarmTurnip : kFarmMelon, kFarmGoldenTurnip};
    // Runs parallel to the item list: counts[i] belongs to items[i]. Melons keep the golden
    // turnip's entry with a count of 0.
    const std::vector<uint8_t> counts = {static_cast<uint8_t>(turnips ? 5 : 3), static_cast<uint8_t>(turnips ? 1 : 0)};
    GameRecordWriter w(8510);
    w.U32(0);
    WriteU32List(w, items);
    w.Bytes(counts.data(), static_cast<int>(counts.size()));
    // Emptied before BedRecord runs, so the second record shows the cleared bed. The reference
    // points into the map, so this changes the stored bed itself.
    b = FarmBed{};
    return {w.Record(), BedRecord(id)};
}

std::string FarmKeeper::Describe(const std::vector<uint8_t>& r) {
    const int id = FarmRecordId(r);
    if (id == 8503 && r.size() >= 10) {
        return "game server: farm bed " + std::to_string(FarmBe32(r, 2)) + " sown with " + std::to_string(FarmBe32(r, 6));
    }
    if (id == 8505 && r.size() >= 10) {
        return "game server: farm bed " + std::to_string(FarmBe32(r, 2)) + " tended (" + std::to_string(FarmBe32(r, 6)) + ")";
    }
    if (id == 8507 && r.size() >= 10) {
        return "game server: farm group " + std::to_string(FarmBe32(r, 2)) + " tended (" + std::to_string(FarmBe32(r, 6)) + ")";
    }
    if (id == 8509 && r.size() >= 6) return "game server: farm bed " + std::to_string(FarmBe32(r, 2)) + " harvested";
    if (id == 8517 && r.size() >= 6) return "game server: farm guide book page " + std::to_string(FarmBe32(r, 2));
    // Fields: entry at 2, slot at 6, serial at 7 and a two-byte quantity at 11, hence 13 bytes.
    // The quantity is printed unsigned here, so 0xFFFF shows as 65535 where Answer reads -1.
    if (id == 8519 && r.size() >= 13) {
        return "game server: farm guide book registration of " + std::to_string(FarmBe32(r, 7)) + " x" +
               std::to_string(r[11] << 8 | r[12]) + " in slot " + std::to_string(r[6]);
    }
    if (id == 8521 && r.size() >= 6) return "game server: farm guide book reward of " + std::to_string(FarmBe32(r, 2));
    if (id == 8516) return "game server: farm guide book closed";
    return {};
}

// Handles one request and returns the replies in sending order. Truncated sowing, care, harvest
// and registration requests get a refusal code; a short page or reward request falls through to
// the empty list, like an unknown id.
std::vector<std::vector<uint8_t>> FarmKeeper::Answer(const std::vector<uint8_t>& r) {
    const int id = FarmRecordId(r);
    if (id == 8503) {
        if (r.size() < 10) return {FarmResult(8504, -2)};
        const uint32_t bed = FarmBe32(r, 2), serial = FarmBe32(r, 6);
        const auto it = std::find_if(seeds_.begin(), seeds_.end(), [serial](const RealmItem& s) { return s.serial == serial; });
        const auto b = beds_.find(bed);
        if (it == seeds_.end() || b == beds_.end() || b->second.seed != 0) return {FarmResult(8504, -2)};
        // Copied before TakeFromBag receives the list and the iterator, so nothing below depends
        // on the iterator staying valid.
        const uint32_t seed = it->itemId;
        std::vector<std::vector<uint8_t>> out = {TakeFromBag(seeds_, it, 1), FarmResult(8504, 0)};
        // A fresh bed starts with no care flags and no growth, ripening in 3600 seconds from a
        // turnip seed or 7200 from a melon seed.
        b->second = FarmBed{0, seed, own_, seed == kFarmTurnipSeed ? kFarmTurnipGrowth : kFarmMelonGrowth, 0, Today(), 0, 0};
        out.push_back(BedRecord(bed));
        return out;
    }
    if (id == 8505) {
        if (r.size() < 10) return {FarmResult(8506, -2)};
        const uint32_t bed = FarmBe32(r, 2);
        if (beds_.count(bed) == 0) return {FarmResult(8506, -2)};
        return Cultivate(bed, FarmBe32(r, 6));
    }
    if (id == 8507) {
        if (r.size() < 10) return {FarmResult(8508, -4)};
        const uint32_t group = FarmBe32(r, 2);
        if (group != kRealmFarmGroup) return {FarmResult(8508, -3)};
        std::vector<std::vector<uint8_t>> out;
        for (uint32_t bed = 0; bed < kFarmGroupBeds; ++bed) {
            FarmBed& b = beds_.at(bed);
            // Skips empty beds and those of other owners. From the starting state this reaches
            // beds 0 and 1: bed 0 goes from 6000 to 6800 and from 3500 to 4300, while bed 1 stays
            // at its cap of 10000 and goes from 9000 to 9500. Care flags and day are neither
            // checked nor set.
            if (b.seed == 0 || b.owner != own_) continue;
            b.growth1 = FarmGrow(b.growth1, 800);
            b.growth2 = FarmGrow(b.growth2, 500);
            out.push_back(BedValuesRecord(bed));
        }
        out.push_back(FarmResult(8508, 0));
        return out;
    }
    if (id == 8509) {
        if (r.size() < 6) return {FarmResult(8510, -2)};
        return Harvest(FarmBe32(r, 2));
    }
    if (id == 8517 && r.size() >= 6) return {BookPageRecord(FarmBe32(r, 2))};
    if (id == 8519) {
        if (r.size() < 13) return {FarmResult(8520, -2)};
        const uint32_t entry = FarmBe32(r, 2), serial = FarmBe32(r, 7);
        const uint8_t slot = r[6];
        // Signed on purpose of the range check below: bytes FF FF become -1 and fail the test for
        // less than 1.
        const auto quantity = static_cast<int16_t>(r[11] << 8 | r[12]);
        const auto page = book_.find(entry);
        const auto it = std::find_if(seeds_.begin(), seeds_.end(), [serial](const RealmItem& s) { return s.serial == serial; });
        // The iterator is compared with end() before its count is read, so the order of these
        // tests matters.
        if (page == book_.end() || slot >= 8 || it == seeds_.end() || quantity < 1 || quantity > it->count) {
            return {FarmResult(8520, -2)};
        }
        page->second[slot] = static_cast<int16_t>(page->second[slot] + quantity);
        // Braced lists are evaluated left to right, and the slot was raised above, so the page
        // record already carries the new count.
        return {TakeFromBag(seeds_, it, quantity), FarmResult(8520, 0), BookPageRecord(entry)};
    }
    if (id == 8521 && r.size() >= 6) {
        const uint32_t entry = FarmBe32(r, 2);
        const auto reward = bookRewards_.find(entry);
        if (reward == bookRewards_.end() || reward->second == 0) {
            return {GameRecordWriter(8522).U32(static_cast<uint32_t>(-2)).U32(entry).U8(0).Record()};
        }
        // Cleared once granted, so a second request for the same page gets -2.
        reward->second = 0;
        return {GameRecordWriter(8522).U32(0).U32(entry).U8(0).Record()};
    }
    if (id == 8516) return {};
    return {};
}

}  // namespace realm
