/*
 * Sorts the bag's part records into six lists and adds up what the worn parts give. Item kind
 * codes drive both the sorting and the remove rule, and come from the record's master or, without
 * one, from a lookup by item id. The worn parts are passed in by the caller, so nothing here keeps
 * state. Parameters pass through two reorderings: from record words to P1..P31, then from there to
 * the 28 shown values.
 */
#include "windows/card/dem_part_switch_model.h"

#include <algorithm>

#include "data/item_container.h"
#include "game/item_manager.h"

namespace {

// Kinds 2 and 5 share slot 4, so a part worn for one also fills the other's slot.
constexpr int32_t kDemPartExtraSlots[kDemPartKinds] = {0, 1, 4, 2, 3, 4};
constexpr uint32_t kDemPartPresent = 0x1;
constexpr uint32_t kDemPartHidden = 0x80;
constexpr int32_t kDemPartBagFirst = 2;
constexpr int32_t kDemPartBagLast = 5;

// The first and last item kind each part kind collects.
struct DemPartItemKinds {
    int32_t first;
    int32_t last;
};
constexpr DemPartItemKinds kDemPartItemKinds[kDemPartKinds] = {{126, 126}, {127, 127}, {118, 121},
                                                               {128, 128}, {129, 129}, {122, 125}};

// Which parameter (1-based) each of the 28 shown values sums; 0 and 1 of
// the list are the tenths of P1 and P2.
constexpr int32_t kDemPartTotalSource[kDemPartTotals] = {15, 16, 17, 18, 19, 20, 27, 28, 29, 30, 21, 22, 23, 24,
                                                         25, 26, 1,  2,  14, 11, 13, 12, 3,  6,  8,  5,  7,  4};

// Id 0 means no item; a master found under a different id counts as none.
const ItemMasterRecord* DemPartMaster(uint32_t itemId) {
    if (itemId == 0) return nullptr;
    const ItemMasterRecord* m = CItemContainer::Instance().Find(static_cast<int32_t>(itemId));
    return m != nullptr && m->id == static_cast<int32_t>(itemId) ? m : nullptr;
}

// An item without a master gives -1, which lies in none of the kind ranges.
int32_t DemPartItemKind(const ItemRecord& record) {
    const ItemMasterRecord* m = record.Master != nullptr ? record.Master : DemPartMaster(record.ItemId);
    return m != nullptr ? m->kind : -1;
}

}  // namespace

int32_t DemPartExtraSlot(int32_t kind) {
    return kind >= 0 && kind < kDemPartKinds ? kDemPartExtraSlots[kind] : -1;
}

bool DemPartKindCollects(int32_t kind, int32_t itemKind) {
    if (kind < 0 || kind >= kDemPartKinds) return false;
    return itemKind >= kDemPartItemKinds[kind].first && itemKind <= kDemPartItemKinds[kind].last;
}

int32_t NextDemPartKind(int32_t kind) { return kind >= kDemPartKinds - 1 || kind < 0 ? 0 : kind + 1; }
int32_t PreviousDemPartKind(int32_t kind) { return kind <= 0 || kind >= kDemPartKinds ? kDemPartKinds - 1 : kind - 1; }

DemPartLists BuildDemPartLists(const CItemManager& items) {
    DemPartLists lists;
    // Each list starts with an empty record, so index 0 stands for no part and real parts begin at
    // 1.
    for (DemPartList& list : lists) list.assign(1, ItemRecord{});
    for (int32_t code = kDemPartBagFirst; code <= kDemPartBagLast; ++code) {
        const ItemStore* store = items.GetStoreByKind(code);
        if (store == nullptr) continue;
        for (const ItemRecord& r : *store) {
            if ((r.ItemFlags & kDemPartPresent) == 0 || (r.ItemFlags & kDemPartHidden) != 0) continue;
            const int32_t itemKind = DemPartItemKind(r);
            for (int32_t kind = 0; kind < kDemPartKinds; ++kind) {
                if (DemPartKindCollects(kind, itemKind)) lists[static_cast<size_t>(kind)].push_back(r);
            }
        }
    }
    return lists;
}

int32_t DemPartRequiredLevel(const ItemRecord& record) {
    const ItemMasterRecord* m = record.Master != nullptr ? record.Master : DemPartMaster(record.ItemId);
    int32_t level = m != nullptr ? m->equipLevel : 0;
    // An item of level 90 with an attached one of level 115 gives 115, which the cap brings to
    // 110.
    if (const ItemMasterRecord* attached = DemPartMaster(record.Value0)) level = std::max<int32_t>(level, attached->equipLevel);
    return std::min(level, kDemPartLevelCap);
}

bool DemPartRemoveEnabled(int32_t kind, const ItemRecord* worn) {
    if (DemPartExtraSlot(kind) < 0 || worn == nullptr || worn->Serial == 0) return false;
    const int32_t itemKind = DemPartItemKind(*worn);
    // Slot 4 may hold the other kind's part, which has to be removed under its own kind.
    if (kind == 2 && itemKind >= 122 && itemKind <= 125) return false;
    if (kind == 5 && itemKind >= 118 && itemKind <= 121) return false;
    return true;
}

std::array<int16_t, kDemPartParams> DemPartParams(const ItemRecord& r) {
    // The record's words in the order they come off the wire.
    std::array<int16_t, kDemPartParams> p{};
    size_t n = 0;
    auto take = [&](int32_t first, int32_t last) {
        for (int32_t w = first; w <= last && n < p.size(); ++w) p[n++] = static_cast<int16_t>(r.Words[w]);
    };
    // The runs add up to 31 words: 2 + 9 + 1 + 1 + 6 + 1 + 11. P1 is therefore word 13 and P3 word
    // 2.
    take(13, 14);
    take(2, 10);
    take(12, 12);
    take(11, 11);
    take(15, 20);
    take(22, 22);
    take(24, 34);
    return p;
}

std::array<int32_t, kDemPartTotals> DemPartTotals(const std::vector<const ItemRecord*>& worn) {
    std::array<int32_t, kDemPartTotals> sums{};
    // Index 0 stays unused so that the 1-based sources index directly; P9, P10 and P31 are summed
    // but not shown.
    std::array<int32_t, kDemPartParams + 1> params{};
    for (const ItemRecord* r : worn) {
        if (r == nullptr || r->Serial == 0) continue;
        const std::array<int16_t, kDemPartParams> p = DemPartParams(*r);
        for (int32_t i = 0; i < kDemPartParams; ++i) params[static_cast<size_t>(i + 1)] += p[static_cast<size_t>(i)];
    }
    for (int32_t v = 0; v < kDemPartTotals; ++v) {
        const int32_t source = kDemPartTotalSource[v];
        const int32_t sum = params[static_cast<size_t>(source)];
        // Divides after summing, so tenths add up across parts: 15 and 17 give 32 and show 3, not
        // 1 + 1.
        sums[static_cast<size_t>(v)] = v == 16 || v == 17 ? sum / 10 : sum;
    }
    return sums;
}

std::u16string DemPartValueText(int32_t value) {
    const std::string s = value > 0 ? "+" + std::to_string(value) : std::to_string(value);
    return std::u16string(s.begin(), s.end());
}
