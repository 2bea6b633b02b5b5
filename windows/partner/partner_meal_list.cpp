/*
 * Keeps an ordered list of food item ids without duplicates and picks from it the bag item to feed
 * the current partner. Insert places a food by a key that KeyOf builds from two item tables, and
 * FindAutoMealFood walks the list in that order, so the order affects its choice.
 */
#include "windows/partner/partner_meal_list.h"

#include <algorithm>

#include "chara/partner_tables.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "services/util/item_record.h"

namespace partner_meal_list {
namespace {

struct FoodKey {
    int32_t minRank = 0;
    int32_t foodValue = 0;
    int32_t altIcon = 0;
};

// Needs both the food row and the item row; when either is absent it returns false and leaves the
// key untouched.
bool KeyOf(int32_t foodItemId, FoodKey* key) {
    const PetFoodEntry* food = CUnionPetFoodContainer::Instance().Find(foodItemId);
    const ItemMasterRecord* master = FindKnownItem(foodItemId);
    if (food == nullptr || master == nullptr) return false;
    *key = FoodKey{food->value1, food->value4, master->shopIconMark};
    return true;
}

// The new food goes in front of the listed one.
bool GoesBefore(int32_t newId, const FoodKey& n, int32_t listedId, const FoodKey& e) {
    if (n.minRank != e.minRank) return n.minRank < e.minRank;
    if (n.altIcon == e.altIcon) return n.foodValue < e.foodValue || (n.foodValue == e.foodValue && newId < listedId);
    return n.altIcon != 0;
}

}  // namespace
}  // namespace partner_meal_list

PartnerMealList& PartnerMealList::Instance() {
    static PartnerMealList list;
    return list;
}

bool PartnerMealList::Insert(int32_t foodItemId) {
    using namespace partner_meal_list;
    FoodKey key;
    if (!KeyOf(foodItemId, &key) || !Lacks(foodItemId)) return false;
    auto at = ids_.begin();
    for (; at != ids_.end(); ++at) {
        FoodKey listed;
        // A listed food always had its rows; one that lost them keeps its place.
        if (KeyOf(*at, &listed) && GoesBefore(foodItemId, key, *at, listed)) break;
    }
    // Without a break the iterator is at the end, so the food is appended, as it is in an empty
    // list.
    ids_.insert(at, foodItemId);
    return true;
}

void PartnerMealList::Remove(int32_t foodItemId) {
    const auto it = std::find(ids_.begin(), ids_.end(), foodItemId);
    // One erase is enough because Insert refuses duplicates; an unlisted id changes nothing.
    if (it != ids_.end()) ids_.erase(it);
}

bool PartnerMealList::Lacks(int32_t foodItemId) const {
    return std::find(ids_.begin(), ids_.end(), foodItemId) == ids_.end();
}

// Returns an item serial, 0 for an empty list, or -1 when no partner is active or no listed food
// both fits and is in the bag.
int32_t PartnerMealList::FindAutoMealFood() const {
    const CurrentPartnerRecord& partner = GetCurrentPartner();
    if (!partner.Active()) return -1;
    if (ids_.empty()) return 0;
    const int32_t rank = partner.care.rank;
    int32_t result = -1;
    for (int32_t id : ids_) {
        const PetFoodEntry* food = CUnionPetFoodContainer::Instance().Find(id);
        // Both rank limits are inclusive: a food for 10 to 20 still fits rank 20.
        if (food == nullptr || rank < food->value1 || rank > food->value2) continue;
        if (const ItemRecord* held = CItemManager::Instance().FindBagItemById(id)) {
            // The loop goes on after a match, so the fitting food furthest back in the list wins.
            result = static_cast<int32_t>(held->Serial);
        }
    }
    return result;
}
