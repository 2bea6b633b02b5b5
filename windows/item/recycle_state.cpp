/*
 * Keeps the working copy of a recycling delivery: which owned items may go in, what lies in the
 * box and what it would earn. CollectItems copies the recyclable records out of the item stores
 * into the bag lists, and MoveItem then shifts pieces between those copies, leaving the stores as
 * they were. A successful move also works out the box's gain, the limit flag and the excess again
 * from the stored points and rate. Entries are found by serial throughout.
 */
#include "windows/item/recycle_state.h"

#include <algorithm>
#include <cmath>

#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/story_unit_state.h"

namespace {

constexpr uint32_t kRecycleFlaggedBits = 0x40 | 0x80;
constexpr uint32_t kRecycleNotRecyclable = 0x1;
constexpr uint32_t kRecycleOneStack = 0x4;
// Bag list i mirrors store i + 2. MoveItem takes the same 2 off an entry's Place to find its list
// again, so Place 4 goes back to list 2.
constexpr int32_t kRecycleFirstStore = 2;

std::vector<ItemRecord>::iterator RecycleFind(std::vector<ItemRecord>& list, uint32_t serial) {
    return std::find_if(list.begin(), list.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
}

// A missing row and a value of 0 or below both give 0 points, so such an entry moves without
// changing the box's gain.
int32_t RecyclePointsOf(uint32_t itemId) {
    const IdValuePair* row = CRecycleDeliveryContainer::Instance().Find(static_cast<int32_t>(itemId));
    return row != nullptr && row->value > 0 ? row->value : 0;
}

}  // namespace

namespace recycle {

std::vector<int32_t> AdvantageNumbers(uint32_t mask) {
    std::vector<int32_t> numbers;
    for (int32_t n = 0; n < 32 && static_cast<int32_t>(numbers.size()) < kAdvantageRows; ++n) {
        if ((mask >> n) & 1u) numbers.push_back(n);
    }
    return numbers;
}

// Rounds down: gauge 3333 on a bar of 200 gives 66.66 and so 66 pixels. The clamp keeps a gauge
// outside 0..10000 within the bar.
int32_t GaugeFill(int32_t gauge, int32_t width) {
    if (width <= 0) return 0;
    const auto fill = static_cast<int32_t>(std::floor(static_cast<double>(gauge) * 0.0001 * width));
    return std::clamp(fill, 0, width);
}

// Rate 150, 33 points and one piece give 49.5, which is cut to 49.
int64_t ItemGain(int32_t rateA, int32_t points, int32_t q) {
    const float gain = static_cast<float>(rateA) * 0.01f * static_cast<float>(points) * static_cast<float>(q);
    return static_cast<int64_t>(gain);
}

}  // namespace recycle

RecycleState& RecycleState::Instance() {
    static RecycleState state;
    return state;
}

void RecycleState::SetGauge(int32_t value) {
    gauge = static_cast<int16_t>(std::clamp(value, -32768, 32767));
    // Decided from the value before clamping: 40000 is stored as 32767 and still sets the
    // campaign.
    campaign = value >= recycle::kCampaignGauge;
}

void RecycleState::SetMask(uint32_t value) {
    mask = value;
    rowCount = static_cast<int32_t>(recycle::AdvantageNumbers(value).size());
}

bool IsRecyclable(const ItemRecord& item) {
    const ItemMasterRecord* m = item.Master;
    const auto serial = static_cast<int32_t>(item.Serial);
    if (m == nullptr || (item.ItemFlags & kRecycleFlaggedBits) != 0) return false;
    if (StoryUnitState::ContainsUnit(serial) || IsMyPlayerInUseItem(serial)) return false;
    if ((m->itemFlags & kRecycleNotRecyclable) != 0 || m->recyclePoint <= 0) return false;
    // No row at all leaves the item recyclable; a row bars it only when its value is negative.
    const IdValuePair* row = CRecycleDeliveryContainer::Instance().Find(static_cast<int32_t>(item.ItemId));
    return row == nullptr || row->value >= 0;
}

void RecycleState::CollectItems() {
    for (int32_t i = 0; i < recycle::kBagLists; ++i) {
        std::vector<ItemRecord>& list = bags_[static_cast<size_t>(i)];
        list.clear();
        const ItemStore* store = CItemManager::Instance().GetStoreByKind(i + kRecycleFirstStore);
        if (store == nullptr) continue;
        for (const ItemRecord& r : *store) {
            if (IsRecyclable(r)) list.push_back(r);
        }
    }
    box_.clear();
    boxGain = 0;
    overLimit = false;
    excess = 0;
}

const std::vector<ItemRecord>& RecycleState::BagList(int32_t i) const {
    return bags_[static_cast<size_t>(std::clamp(i, 0, recycle::kBagLists - 1))];
}

std::vector<ItemRecord> RecycleState::GetBagList(int32_t i) const { return BagList(i); }

void RecycleState::AddBagEntry(int32_t i, const ItemRecord& record) {
    bags_[static_cast<size_t>(std::clamp(i, 0, recycle::kBagLists - 1))].push_back(record);
}

bool RecycleState::MoveItem(uint32_t serial, int32_t q, int32_t fromTab, bool back) {
    std::vector<ItemRecord>* source = nullptr;
    std::vector<ItemRecord>* target = nullptr;
    if (!back) {
        if (box_.size() >= recycle::kBoxEntries || fromTab < 0 || fromTab >= recycle::kBagLists) return false;
        source = &bags_[static_cast<size_t>(fromTab)];
        target = &box_;
    } else {
        source = &box_;
    }
    auto it = RecycleFind(*source, serial);
    if (it == source->end()) return false;
    if (back) {
        // The way back depends on the entry's own Place, not on the tab on show; fromTab is read
        // only for moves into the box.
        const int32_t list = static_cast<int32_t>(it->Place) - kRecycleFirstStore;
        if (list < 0 || list >= recycle::kBagLists) return false;
        target = &bags_[static_cast<size_t>(list)];
    }
    // Never more than the entry holds (a count of 0 stands for one piece).
    const int32_t held = std::max<int32_t>(it->Count, 1);
    q = std::min(q, held);
    if (q < 1) return false;
    auto there = RecycleFind(*target, serial);
    const bool stacks = it->Master != nullptr && (it->Master->itemFlags & kRecycleOneStack) != 0;
    // Merging changes only the count. The limit is tested before anything is written, so a refused
    // move leaves both lists untouched.
    if (there != target->end() && stacks) {
        const int32_t sum = std::max<int32_t>(there->Count, 1) + q;
        if (sum > recycle::kStackLimit) return false;
        there->Count = static_cast<int16_t>(sum);
    } else {
        ItemRecord piece = *it;
        piece.Count = static_cast<int16_t>(q);
        target->push_back(piece);
    }
    const int64_t gain = recycle::ItemGain(rateA, RecyclePointsOf(it->ItemId), q);
    boxGain = std::min(back ? boxGain - gain : boxGain + gain, recycle::kPointLimit);
    // With 999999900 points and a gain of 250 the total is 1000000150, which is 150 over the
    // limit.
    overLimit = points + boxGain > recycle::kPointLimit;
    excess = overLimit ? points + boxGain - recycle::kPointLimit : 0;
    // The iterator may have moved when the target was the same vector's
    // neighbour: find the source entry again.
    it = RecycleFind(*source, serial);
    if (held - q <= 0) {
        source->erase(it);
    } else {
        it->Count = static_cast<int16_t>(held - q);
    }
    return true;
}
