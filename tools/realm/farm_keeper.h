#pragma once
// The own ring's castle farm in the realm: eleven beds (ten of farm group 0,
// one of group 1) with the character's crops, Brandt's and a visitor's, and
// the seeds the farm scene puts in the bag (serials 1600 and 1601). It
// answers the sowing (8503, answered 8504 and the bed's 8501), the care of a
// bed (8505: 8502 and 8506) and of a farm group (8507: 8502 each and 8508)
// and the harvest (8509: 8510 and the emptied bed's 8501). Its farm guide
// book (opened by 8515) answers page requests (8517: 8518), registrations
// of the bag's crops (8519: the crops leave the bag, 8518 again) and the
// page reward (8521: 8522); serials 1602..1604 are the bag's crops.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kRealmFarmSeedSerialFirst = 1600;  // serials 1600..1619 are the farm's
inline constexpr uint32_t kRealmFarmVisitorId = 3001;        // a player outside the ring
inline constexpr uint32_t kRealmFarmGroup = 0;

struct FarmBed {
    uint32_t value = 0;
    uint32_t seed = 0;  // the planted seed's item id, 0 empty
    uint32_t owner = 0;
    int32_t remaining = 0;  // seconds to ripeness, negative once ripe
    uint8_t flags = 0;      // today's care: 1 owner, 2 ring member, 4 visitor, 8 farmasist
    uint32_t day = 0;       // the day of the flags, days since 1970
    int32_t growth1 = 0, growth2 = 0;
};

class FarmKeeper {
public:
    explicit FarmKeeper(uint32_t ownCharacterId = 1);

    // The farm scene: the castle entry (the own ring's castle), the seeds
    // into the bag, every bed (8500), the farm group's value (1511) and the
    // window menu's farm entry (the crop information of group 0).
    std::vector<uint8_t> CastleEntryRecord() const;
    std::vector<std::vector<uint8_t>> SeedRecords() const;
    std::vector<uint8_t> BedsRecord() const;
    std::vector<std::vector<uint8_t>> GroupWindowRecords() const;
    // The harvest answer of a bed (8510 and the emptied bed) as it stands.
    std::vector<std::vector<uint8_t>> Harvest(uint32_t bed);

    // A terminal line for a farm request, empty for other records.
    static std::string Describe(const std::vector<uint8_t>& r);
    // The answers to a farm request; none for other records.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& r);

    // The farm guide book's opening (8515).
    static std::vector<uint8_t> BookOpenRecord();
    // The page answer of an entry (8518).
    std::vector<uint8_t> BookPageRecord(uint32_t entry) const;

    const FarmBed* Bed(uint32_t id) const;
    const std::vector<RealmItem>& Seeds() const { return seeds_; }
    // Days since 1970 now.
    static uint32_t Today();

private:
    std::vector<uint8_t> BedRecord(uint32_t id) const;
    std::vector<uint8_t> BedValuesRecord(uint32_t id) const;
    std::vector<std::vector<uint8_t>> Cultivate(uint32_t bed, uint32_t command);

    uint32_t own_;
    std::map<uint32_t, FarmBed> beds_;
    std::vector<RealmItem> seeds_;  // and the crops for the book
    std::map<uint32_t, std::array<int16_t, 8>> book_;
    std::map<uint32_t, uint8_t> bookRewards_;
};

}  // namespace realm
