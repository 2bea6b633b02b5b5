/*
 * Keeps three process-wide lists of plain records: castle furniture, attraction units and farm
 * units. Each list is a small vector searched from front to back by the record's id or key. The
 * writers that may append do so only after finding no record of that id, so an id appears at most
 * once and new records go to the end. The narrower setters change existing records only and ignore
 * an unknown id, so the record has to be written first. Readers get copies, never references into
 * the vectors.
 */
#include "field/castle_lists.h"

#include <algorithm>
#include <optional>

#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "platform/os/clock.h"

namespace {

// The member pointer names the field to compare, which lets one helper serve different record
// types. The order of the remaining records is kept, and an unknown key changes nothing.
template <typename Entry, typename Key>
void RemoveFirst(std::vector<Entry>& entries, Key Entry::*field, int32_t key) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.*field == key; });
    if (it != entries.end()) entries.erase(it);
}

// Kind k gives bit 1 << (k - 1), and other kinds add nothing. Kinds 1 and 3 give 1 ^ 4 = 5; a
// second expansion of kind 1 toggles its bit off again and leaves 4.
uint32_t FunctionFlags(const uint16_t* ids, const uint8_t* levels, int32_t count) {
    uint32_t flags = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = CExpansionFuncContainer::Instance().Find(ids[i], levels[i]).kind;
        if (kind >= 1 && kind <= 4) flags ^= 1u << (kind - 1);
    }
    return flags;
}

template <typename Entry, typename Key>
std::optional<Entry> LastOf(const std::vector<Entry>& entries, Key Entry::*field, int32_t key) {
    std::optional<Entry> out;
    for (const Entry& e : entries) {
        if (e.*field == key) out = e;
    }
    return out;
}

}  // namespace

// ---- castle furniture and expansions ----

CastleExpansionList& CastleExpansionList::Instance() {
    static CastleExpansionList list;
    return list;
}

// An unknown id overwrites *out with a default record, so nothing of the caller's old content
// survives. Use the optional overload where "missing" must differ from "all zero".
void CastleExpansionList::CopyEntry(CastleExpansionEntry* out, int32_t castleId) const {
    *out = LastOf(entries_, &CastleExpansionEntry::castleId, castleId).value_or(CastleExpansionEntry{});
}

std::optional<CastleExpansionEntry> CastleExpansionList::CopyEntry(int32_t castleId) const {
    return LastOf(entries_, &CastleExpansionEntry::castleId, castleId);
}

// An existing record keeps its expansions, flags and value, because only the four given fields are
// written.
void CastleExpansionList::Upsert(int32_t castleId, int32_t itemId, int16_t setValue, int32_t partModel,
                                 int32_t pictureId) {
    bool found = false;
    for (CastleExpansionEntry& e : entries_) {
        if (e.castleId != castleId) continue;
        e.itemId = itemId;
        e.setValue = setValue;
        e.partModel = partModel;
        e.pictureId = pictureId;
        found = true;
    }
    if (found) return;
    CastleExpansionEntry e;
    e.castleId = castleId;
    e.itemId = itemId;
    e.setValue = setValue;
    e.partModel = partModel;
    e.pictureId = pictureId;
    entries_.push_back(e);
}

// Unlike Upsert, this replaces the whole record, expansions and flags included.
void CastleExpansionList::Set(const CastleExpansionEntry& entry) {
    bool found = false;
    for (CastleExpansionEntry& e : entries_) {
        if (e.castleId != entry.castleId) continue;
        e = entry;
        found = true;
    }
    if (!found) entries_.push_back(entry);
}

void CastleExpansionList::SetExpansions(int32_t castleId, const uint16_t* ids, int32_t count, const uint8_t* levels,
                                        int32_t value) {
    // A count of 12 is cut to 10 and a negative one becomes 0. With 0 the pointers may be null,
    // and the call empties the record's expansions.
    const int32_t n = std::clamp(count, 0, CastleExpansionEntry::kMaxExpansions);
    if (n > 0 && (ids == nullptr || levels == nullptr)) return;
    for (CastleExpansionEntry& e : entries_) {
        if (e.castleId != castleId) continue;
        // Both arrays are zeroed first, so a shorter list leaves no old ids or levels behind its
        // end.
        e.expansionIds.fill(0);
        e.expansionLevels.fill(0);
        std::copy_n(ids, n, e.expansionIds.begin());
        std::copy_n(levels, n, e.expansionLevels.begin());
        e.expansionCount = n;
        e.flags = FunctionFlags(ids, levels, n);
        e.value = value;
    }
}

void CastleExpansionList::Remove(int32_t castleId) { RemoveFirst(entries_, &CastleExpansionEntry::castleId, castleId); }

// 0 can mean an unknown id as well as a record without flags.
uint32_t CastleExpansionList::GetFlags(int32_t castleId) const {
    for (const CastleExpansionEntry& e : entries_) {
        if (e.castleId == castleId) return e.flags;
    }
    return 0;
}

// ---- attraction units ----

CastleUnitStateList& CastleUnitStateList::Instance() {
    static CastleUnitStateList list;
    return list;
}

void CastleUnitStateList::GetEntry(CastleUnitEntry* out, int32_t id) const {
    *out = LastOf(entries_, &CastleUnitEntry::id, id).value_or(CastleUnitEntry{});
}

std::optional<CastleUnitEntry> CastleUnitStateList::GetEntry(int32_t id) const {
    return LastOf(entries_, &CastleUnitEntry::id, id);
}

// Overwrites all four fields, state included; SetValue and SetByte change a single field and never
// append.
void CastleUnitStateList::Upsert(int32_t id, int32_t pictureId, uint8_t unitLevel, uint8_t state) {
    bool found = false;
    for (CastleUnitEntry& e : entries_) {
        if (e.id != id) continue;
        e = CastleUnitEntry{id, pictureId, unitLevel, state};
        found = true;
    }
    if (!found) entries_.push_back({id, pictureId, unitLevel, state});
}

void CastleUnitStateList::SetValue(int32_t id, int32_t pictureId) {
    for (CastleUnitEntry& e : entries_) {
        if (e.id == id) e.pictureId = pictureId;
    }
}

void CastleUnitStateList::SetByte(int32_t id, uint8_t unitLevel) {
    for (CastleUnitEntry& e : entries_) {
        if (e.id == id) e.unitLevel = unitLevel;
    }
}

void CastleUnitStateList::Remove(int32_t id) { RemoveFirst(entries_, &CastleUnitEntry::id, id); }

// ---- farm units ----

FarmUnitList& FarmUnitList::Instance() {
    static FarmUnitList list;
    return list;
}

void FarmUnitList::Find(FarmUnitEntry* out, int32_t key) const {
    for (const FarmUnitEntry& e : entries_) {
        if (e.key == key) {
            *out = e;
            return;
        }
    }
    *out = FarmUnitEntry{};
}

// The thirds use integer division: a growth time of 100 gives third = 33, so 32 left is stage 2,
// 33 to 65 is stage 1, and 66 or more is stage 0.
int32_t FarmUnitList::GrowthStageOf(int32_t cropItemId, int32_t remainingTime) {
    const ItemMasterRecord* item = CItemContainer::Instance().Find(cropItemId);
    if (item == nullptr) return 0;
    const int32_t third = item->seedGrowth / 3;
    // The test for <= 0 matters when the growth time is under 3: third is then 0, and a remaining
    // time of 0 would otherwise fall through to stage 0.
    if (remainingTime <= 0 || remainingTime < third) return 2;
    if (remainingTime < 2 * third) return 1;
    return 0;
}

void FarmUnitList::Upsert(int32_t key, int32_t value1, int32_t cropItemId, int32_t value3, int32_t remainingTime,
                          int32_t valueA, int32_t valueB, int32_t valueC, int32_t valueD) {
    FarmUnitEntry written;
    written.key = key;
    written.value1 = value1;
    written.cropItemId = cropItemId;
    written.value3 = value3;
    written.remainingTime = remainingTime;
    written.values = {valueA, valueB, valueC, valueD};
    // The clock is stored beside remainingTime because nothing here counts that time down. The
    // stage is likewise fixed at this write and changes only with the next Upsert.
    written.updatedMs = platform::TimeGetTime();
    written.growthStage = GrowthStageOf(cropItemId, remainingTime);
    bool found = false;
    for (FarmUnitEntry& e : entries_) {
        if (e.key != key) continue;
        e = written;
        found = true;
    }
    if (!found) entries_.push_back(written);
}

// Leaves the clock and the growth stage as the last Upsert set them.
void FarmUnitList::SetValues(int32_t key, int32_t valueA, int32_t valueB, int32_t valueC, int32_t valueD) {
    for (FarmUnitEntry& e : entries_) {
        if (e.key == key) e.values = {valueA, valueB, valueC, valueD};
    }
}

// The seed-bed table is asked before the list, so a key must be in both to give a model. A crop
// missing from the item table shows the empty bed.
int32_t FarmUnitList::FindModelName(int32_t key) const {
    const SeedBedRecord* bed = CFarmContainer::Instance().Find(key);
    if (bed == nullptr) return 0;
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const FarmUnitEntry& e) { return e.key == key; });
    if (it == entries_.end()) return 0;
    if (it->cropItemId == 0) return bed->emptyBedModel;
    const ItemMasterRecord* crop = CItemContainer::Instance().Find(it->cropItemId);
    if (crop == nullptr) return bed->emptyBedModel;
    // The clamp keeps the index within the three stage models whatever the record holds.
    return crop->seedModelNo[std::clamp(it->growthStage, 0, 2)];
}
