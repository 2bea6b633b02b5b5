/*
 * Loads foundations, furniture, ride seats and heaven areas into ordered maps, one per container,
 * and finds records in them. Foundations are keyed by row position because that position serves as
 * their id, while the other three use the id column. Lookups hand out pointers into the maps, or
 * null when nothing matches, so callers do not own the records.
 */
#include "data/castle_tables.h"

#include <cmath>
#include <limits>

#include "data/table_decl.h"

namespace {

// A decimal number truncated toward zero (kept inside the int range).
int32_t TruncatedNumber(const TableRow& r, int32_t k) {
    // Text such as 3.9 gives 3, and -3.9 gives -3.
    const double v = std::trunc(std::atof(r.Raw(k)));
    // The negated comparison is also true for a NaN, which therefore becomes the minimum. Both
    // limits must be tested before the cast, since converting a double outside the int range is
    // undefined.
    if (!(v >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

std::optional<FurnitureRecord> ReadFurniture(const TableRow& r) {
    FurnitureRecord f;
    f.id = r.Int(0);
    // A row with id 0 gives no record.
    if (f.id == 0) return std::nullopt;
    f.name = r.Text(1);
    f.pictureId = r.Int(2);
    f.value3 = r.Int(3);
    f.value4 = r.Int(4);
    f.scale = r.Float(5);
    f.value6 = TruncatedNumber(r, 6);
    f.value7 = r.Int(7);
    f.value8 = r.Int(8);
    f.value10 = r.Int(10);
    f.value12 = r.Int(12);
    f.flag13 = r.UInt8(13);
    f.flag14 = r.UInt8(14);
    f.flag15 = r.UInt8(15);
    return f;
}

}  // namespace

bool CFCastleFoundationContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &FoundationRecord::rowNumber, TableLayout{"fcastle_foundation.csv", 64}, text, size,
                          [](const TableRow& r) {
                              // The braces fill the record in member order, so the name in column
                              // 2 comes before the castle map id in column 1. A change to the
                              // order of the struct's members has to be matched here.
                              return std::optional(FoundationRecord{r.Index(), r.Text(2), r.Int(1), r.Int(13), r.Int(14)});
                          });
}

const FoundationRecord* CFCastleFoundationContainer::FindByNumber(int32_t castleMapId) const {
    // The map is keyed by position, so finding a castle map needs a scan. Ascending keys make the
    // lowest position win when several rows name the same map.
    for (const auto& [row, record] : rows_) {
        if (record.castleMapId == castleMapId) return &record;
    }
    return nullptr;
}

const FoundationRecord* CFCastleFoundationContainer::FindRow(int32_t row) const {
    const auto it = rows_.find(row);
    return it != rows_.end() ? &it->second : nullptr;
}

CFCastleFoundationContainer& CFCastleFoundationContainer::Instance() {
    static CFCastleFoundationContainer instance;
    return instance;
}

bool CFurnitureContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &FurnitureRecord::id, TableLayout{"furniture.csv", 64}, text, size, ReadFurniture);
}

const FurnitureRecord* CFurnitureContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

CFurnitureContainer& CFurnitureContainer::Instance() {
    static CFurnitureContainer instance;
    return instance;
}

bool CFurnitureRideContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &FurnitureRideRecord::id, TableLayout{"furniture_ride.csv", 64}, text, size,
                          [](const TableRow& r) {
                              FurnitureRideRecord f;
                              f.id = r.Int(0);
                              for (int32_t k = 0; k < 10; ++k) {
                                  // Code and label alternate from column 1: k = 0 reads columns 1
                                  // and 2, k = 9 reads 19 and 20. A seat without a code keeps its
                                  // index and an empty label, even if the label column holds text,
                                  // so later seats do not shift down.
                                  f.seatCodes[k] = r.Narrow(1 + 2 * k);
                                  if (!f.seatCodes[k].empty()) f.seatLabels[k] = r.Text(2 + 2 * k);
                              }
                              return std::optional(std::move(f));
                          });
}

const FurnitureRideRecord* CFurnitureRideContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

CFurnitureRideContainer& CFurnitureRideContainer::Instance() {
    static CFurnitureRideContainer instance;
    return instance;
}

bool CHeavenContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &HeavenRecord::id, TableLayout{"heaven_info.csv", 14}, text, size,
                          [](const TableRow& r) -> std::optional<HeavenRecord> {
                              // The id is read as eight bits to match the map's key type, and 0
                              // gives no record.
                              const int8_t id = r.Int8(0);
                              if (id == 0) return std::nullopt;
                              return HeavenRecord{id, r.Text(1)};
                          });
}

const HeavenRecord* CHeavenContainer::Find(int32_t id) const {
    // Narrowing happens before the search, so 257 finds the record with id 1 and 200 looks for
    // -56.
    return FindIntKeyRecord(rows_, static_cast<int8_t>(id));
}

CHeavenContainer& CHeavenContainer::Instance() {
    static CHeavenContainer instance;
    return instance;
}
