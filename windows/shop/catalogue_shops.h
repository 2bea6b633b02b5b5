#pragma once
// The point shop (`CPointShopWindow`, which also keeps the shop's data),
// filled by the server one entry at a time (the DEM chip shop is
// windows/card/chip_shop.h). Least version: it keeps what the handlers told
// it; drawing, the purchase confirmation and the requests come with the
// window. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CatalogueCategory {
    std::u16string name;
    uint32_t id = 0;
};

struct CatalogueEntry {
    uint32_t itemId = 0;
    std::vector<uint32_t> values;
    std::u16string text;
};

// What both shops keep: the categories (types), the selected one, the entry
// list and how often the list view was rebuilt.
class CatalogueShop {
public:
    // Empties the entry list and selects the category of that id (-1 when
    // the list has none).
    void SelectCategory(uint32_t id);
    int32_t Selected() const { return selected_; }
    void AddEntry(CatalogueEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<CatalogueEntry>& Entries() const { return entries_; }
    void Rebuild() { ++rebuilds_; }
    int32_t Rebuilds() const { return rebuilds_; }
    const std::vector<CatalogueCategory>& Categories() const { return categories_; }
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

protected:
    std::vector<CatalogueCategory> categories_;

private:
    int32_t selected_ = -1;
    std::vector<CatalogueEntry> entries_;
    int32_t rebuilds_ = 0;
    bool open_ = false;
};

// The point shop's money display: points, the currency flag (0 sells for
// gold), the first 64-bit value in its two displays, the second one and the
// five holdings sums (words 0-3, 8-11, 12-15, word 4, word 12).
struct PointShopMoney {
    uint32_t points = 0;
    uint8_t currency = 4;
    std::array<uint64_t, 2> firstValue{};
    uint64_t secondValue = 0;
    std::array<int64_t, 5> holdings{};
};

class CPointShopWindow : public CatalogueShop {
public:
    static CPointShopWindow& Instance();
    void Reset() { *this = CPointShopWindow(); }
    // False (nothing kept, an error logged) when the names and ids do not
    // pair up.
    bool SetCategoryNames(std::vector<std::u16string> names, const std::vector<uint32_t>& ids);
    void SetCurrency(uint8_t flag) { money_.currency = flag; }
    // The shop's own currency flag: 0 gold, else points.
    uint8_t Currency() const { return money_.currency; }
    void SetMoney(const PointShopMoney& money) { money_ = money; }
    const PointShopMoney& Money() const { return money_; }

private:
    PointShopMoney money_;
};
