#pragma once
// The rules of the DEM part switch window without its controls: which bag
// items each of the six part kinds lists, the extra slot a kind wears its
// part in, a part's required level, when the remove button may take the
// worn part off, and the 28 summed values of the five worn parts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "windows/card/dem_part_kinds.h"

class CItemManager;

constexpr int32_t kDemPartTotals = 28;
constexpr int32_t kDemPartParams = 31;
constexpr int32_t kDemPartLevelCap = 110;

// One kind's list: an empty "no part" record first, then the bag's parts.
using DemPartList = std::vector<ItemRecord>;
using DemPartLists = std::array<DemPartList, kDemPartKinds>;

// The extra slot (0..4) a kind wears its part in; -1 outside 0..5.
int32_t DemPartExtraSlot(int32_t kind);
// Whether a kind lists items of an item kind (the item master's kind code).
bool DemPartKindCollects(int32_t kind, int32_t itemKind);
// The kind after or before the current one, wrapping round the six.
int32_t NextDemPartKind(int32_t kind);
int32_t PreviousDemPartKind(int32_t kind);

// The bag stores 2..5 in display order: every present entry (flag bit 0
// set, bit 7 clear) whose item kind a part kind collects, appended to that
// kind's list after its empty entry.
DemPartLists BuildDemPartLists(const CItemManager& items);

// The level a part asks for: its item's, raised to the attached item's
// (the record's linked item) when higher, at most 110.
int32_t DemPartRequiredLevel(const ItemRecord& record);

// Whether the remove button takes the worn part of a kind off: the kind's
// extra slot holds a part, except a set part (item kinds 122..125) under
// kind 2 and a single part (118..121) under kind 5. worn may be null.
bool DemPartRemoveEnabled(int32_t kind, const ItemRecord* worn);

// The record's 31 parameter values P1..P31 in the order the item record
// reads them (after the first 64-bit field and its 16-bit companion).
std::array<int16_t, kDemPartParams> DemPartParams(const ItemRecord& record);
// The 28 shown values summed over the worn parts (empty records add
// nothing); values 16 and 17 are the summed P1 and P2 divided by 10.
std::array<int32_t, kDemPartTotals> DemPartTotals(const std::vector<const ItemRecord*>& worn);
// "%d" for 0 and below, "+%d" above.
std::u16string DemPartValueText(int32_t value);
