#pragma once
// The charge shop (points shop) with its category list and shown item list,
// and the gift reading window. Least versions: they keep what the handlers
// told them; drawing, buying and gift sending come with the windows. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ChargeShopCategory {
    std::u16string name;
    uint32_t id = 0;
};

struct ChargeShopEntry {
    uint32_t entryId = 0;
    uint32_t itemId = 0;
    std::u16string name;         // the item table's name, empty without a record
    std::u16string description;  // "$R" marks as line breaks
};

class CChargeShopManager {
public:
    static CChargeShopManager& Instance();
    void Reset() { *this = CChargeShopManager(); }

    void Open() { open_ = true; }
    bool IsOpen() const { return open_; }
    void SetPoints(uint32_t points) {
        points_ = points;
        ++pointShows_;
    }
    uint32_t Points() const { return points_; }
    int32_t PointShows() const { return pointShows_; }
    // The five point sums of the own player's holdings, in the order of the
    // shop's setters: words 8-11, word 12, words 12-15, words 0-3, word 4.
    void SetPointSums(const std::array<int64_t, 5>& sums) { pointSums_ = sums; }
    const std::array<int64_t, 5>& PointSums() const { return pointSums_; }
    void SetCategories(std::vector<ChargeShopCategory> categories) { categories_ = std::move(categories); }
    const std::vector<ChargeShopCategory>& Categories() const { return categories_; }

    // Empties the shown list and shows the category's name (empty for an id
    // not in the list).
    void ShowCategory(uint32_t id);
    const std::u16string& ShownCategoryName() const { return shownCategory_; }
    void AddEntry(ChargeShopEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<ChargeShopEntry>& Entries() const { return entries_; }
    void FinishList() { listShown_ = true; }
    bool ListShown() const { return listShown_; }

private:
    bool open_ = false;
    uint32_t points_ = 0;
    int32_t pointShows_ = 0;
    std::array<int64_t, 5> pointSums_{};
    std::vector<ChargeShopCategory> categories_;
    std::u16string shownCategory_;
    std::vector<ChargeShopEntry> entries_;
    bool listShown_ = false;
};

