/*
 * Keeps the gifts in arrival order in one process-wide list, with a linear search by gift id that
 * also keeps ids unique.
 */
#include "windows/social/gift_list.h"

#include <algorithm>

GiftList& GiftList::GetInstance() {
    static GiftList list;
    return list;
}

// The pointer goes into the vector, so a later AddGift or Clear can invalidate it.
const Gift* GiftList::Find(uint32_t gift_id) const {
    auto it = std::find_if(gifts_.begin(), gifts_.end(), [&](const Gift& g) { return g.giftId == gift_id; });
    return it != gifts_.end() ? &*it : nullptr;
}

bool GiftList::AddGift(uint32_t gift_id, const std::u16string& sender, const std::u16string& text,
                       const uint32_t* item_ids, size_t id_count, const uint16_t* counts, size_t count_count,
                       uint32_t value) {
    if (Find(gift_id) != nullptr) return false;
    Gift gift{gift_id, sender, text, {}, value};
    const size_t places = std::min(id_count, kPlaces);
    for (size_t i = 0; i < places; ++i) {
        if (item_ids[i] == 0) continue;
        // Ids {5, 0, 7} with counts {2, 9} give (5, 2) and (7, 0).
        gift.items.emplace_back(item_ids[i], i < count_count ? counts[i] : uint16_t{0});
    }
    gifts_.push_back(std::move(gift));
    return true;
}
