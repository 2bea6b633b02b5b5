#pragma once
// The partner's meal list: the foods the partner may be fed automatically,
// kept in the order the partner status window shows them (lowest rank first)
// and outliving the window. Main thread only.
#include <cstdint>
#include <vector>

// The server keeps at most this many foods in the list.
constexpr int32_t kPartnerMealListMax = 20;

class PartnerMealList {
public:
    static PartnerMealList& Instance();
    void Reset() { ids_.clear(); }

    // Inserts a food by its row in the partner food table: foods of a lower
    // minimum rank first; among equal ranks, foods with the same alternative
    // icon by food value and then id, and a food with an alternative icon
    // before one of another icon. A food without a food row or item record, or
    // already listed, is not inserted (false).
    bool Insert(int32_t foodItemId);
    void Remove(int32_t foodItemId);
    bool Lacks(int32_t foodItemId) const;
    // The bag serial of the food to feed: the last listed food whose rank
    // range holds the partner's rank and that the player holds. 0 for an
    // empty list, -1 when there is no partner or no listed food fits.
    int32_t FindAutoMealFood() const;

    const std::vector<int32_t>& Ids() const { return ids_; }

private:
    std::vector<int32_t> ids_;
};
