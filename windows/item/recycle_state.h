#pragma once
// The recycle record both recycle windows read and the message handlers
// keep: the player's points, the town's gauge (0..10000; full, a campaign
// runs until its end time and grants up to six advantages), the delivery
// window's bag lists and box, and what the box would earn. Items move
// between the bag lists and the box without any server message; the box
// holds at most 100 entries and a stack at most 999. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/util/item_record.h"

namespace recycle {

inline constexpr int32_t kCampaignGauge = 10000;
inline constexpr int64_t kPointLimit = 1000000000;
inline constexpr int32_t kBagLists = 4;
inline constexpr size_t kBoxEntries = 100;
inline constexpr int32_t kStackLimit = 999;
inline constexpr int32_t kAdvantageRows = 6;
inline constexpr int32_t kFullRate = 100;

// The set bits of the mask from bit 0 up, at most six of them.
std::vector<int32_t> AdvantageNumbers(uint32_t mask);
// The gauge bar's fill in pixels for a bar of that width.
int32_t GaugeFill(int32_t gauge, int32_t width);
// What q pieces of an item worth `points` earn at rate A (percent),
// computed in single precision and truncated.
int64_t ItemGain(int32_t rateA, int32_t points, int32_t q);

}  // namespace recycle

class RecycleState {
public:
    static RecycleState& Instance();
    void Reset() { *this = RecycleState(); }

    // Stores the gauge; a full gauge sets the campaign flag, a lower one clears it.
    void SetGauge(int32_t value);
    // Stores the campaign mask and counts its rows.
    void SetMask(uint32_t value);

    // Rebuilds the four bag lists from the item stores 2..5 (the items that
    // may be recycled) and empties the box.
    void CollectItems();
    // Moves q pieces of the entry with that serial from the bag list of the
    // tab into the box (back = false) or from the box back to its bag list
    // (back = true). False when nothing moved: the box is full, the entry is
    // missing, or a stack would pass 999.
    bool MoveItem(uint32_t serial, int32_t q, int32_t tab, bool back);
    std::vector<ItemRecord> GetBoxList() const { return box_; }
    std::vector<ItemRecord> GetBagList(int32_t i) const;
    const std::vector<ItemRecord>& BagList(int32_t i) const;
    const std::vector<ItemRecord>& Box() const { return box_; }
    // Test set-up: an entry in a bag list as it stands.
    void AddBagEntry(int32_t i, const ItemRecord& record);

    int64_t points = 0;
    int64_t boxGain = 0;
    int16_t gauge = 0;
    bool campaign = false;
    uint32_t mask = 0;
    int32_t rowCount = 0;
    int32_t tab = 0;
    bool overLimit = false;
    int64_t excess = 0;
    int32_t endTime = 0;
    int32_t rateA = recycle::kFullRate;
    int32_t rateB = recycle::kFullRate;
    // Set while the gauge of the last delivery opening was below full: the
    // town's point total (8824) goes to the chat log then.
    bool worldPoint = false;
    int32_t memberDisplayRefreshes = 0;  // the member lists' recycle display

private:
    std::array<std::vector<ItemRecord>, recycle::kBagLists> bags_;
    std::vector<ItemRecord> box_;
};

// Whether an owned item may be handed in for recycling.
bool IsRecyclable(const ItemRecord& item);
