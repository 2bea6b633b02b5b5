#pragma once
// What the point shop and the cash shop share: the category list, the
// catalogue of the current category (filled by the server's category begin,
// entries and end), the cart of ten lines with its limits, the price totals
// and the load figures. The shops' managers derive from it and add their
// money and their purchase; a window shows the model through the view it
// installs. Plain C++ that the tests drive without a device. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ItemMasterRecord;

struct ShopCategory {
    std::u16string name;
    int32_t id = 0;
};

struct ShopCatalogEntry {
    int32_t price = 0;
    int32_t itemId = 0;
    std::u16string name;         // the item table's name, empty without a record
    std::u16string description;  // "$R" already turned into line breaks
};

struct ShopCartLine {
    int32_t categoryId = -1;
    int32_t catalogIndex = -1;
    int32_t itemId = 0;  // 0: a free line
    int32_t count = 0;
    int32_t price = 0;
    bool InUse() const { return itemId != 0; }
};

// One of the three load figures: "%3d / %3d" in tenths, red past its limit.
struct ShopLoadFigure {
    std::u16string text;
    uint32_t colour = 0xFFFFFFFF;
};

// Load figures in tenths: the cart's weight and volume and the holdings'.
struct ShopLoadFigures {
    int32_t cartWeight = 0, cartVolume = 0;
    int32_t maxWeight = 0, firstVolumeLimit = 0, totalVolumeLimit = 0;
    int32_t currentWeight = 0, currentVolume = 0;
};

// What a shop's window shows of its model; every call does nothing while
// the window is closed.
class ShopCatalogueView {
public:
    virtual ~ShopCatalogueView() = default;
    virtual void RefreshList() = 0;
    virtual void RefreshCartIcons() = 0;
    virtual void ResetListScroll() = 0;
    virtual void ShowCategoryName(const std::u16string& name) = 0;
    virtual void ShowTotals() = 0;
    virtual void ShowLoadFigures(const std::array<ShopLoadFigure, 3>& figures) = 0;
};

// The item table's record of the id; null for none (or the table's empty record).
const ItemMasterRecord* ShopItemRecord(int32_t itemId);
// The wide text of a money figure in groups of three digits ("-" before a
// negative value) with the suffix appended.
std::u16string ShopMoneyText(int64_t value, std::u16string_view suffix = {});
// One line of a purchase's confirmation: lead, name, " ", count, piece text
// (at most 255 characters) and a line break.
std::u16string ShopCartLineText(const std::u16string& lead, const std::u16string& name, int32_t count,
                                const std::u16string& piece);
// "$R" marks of a server text become line breaks.
std::u16string ShopLineBreaks(std::u16string text);

class ShopCatalogueCart {
public:
    static constexpr int32_t kCartLines = 10;
    static constexpr int32_t kHeldLimit = 100;
    static constexpr int32_t kListRows = 4;
    using Cart = std::array<ShopCartLine, kCartLines>;

    virtual ~ShopCatalogueCart() = default;

    // Replaces the category list; names and ids pair by position and the
    // shorter list decides the count. An empty list shows the manager's error
    // box and stays empty.
    void SetCategoryNames(const std::vector<std::u16string>& names, const std::vector<int32_t>& ids);
    void ClearCatalog();
    // The id becomes current when the list has it; the name shown follows.
    void SetCurrentCategory(int32_t id);
    void AddCatalogEntry(int32_t price, int32_t itemId, std::u16string description);
    void EndCatalog();

    void AddToCart(int32_t categoryId, int32_t catalogIndex, int32_t count);
    void RemoveFromCart(int32_t categoryId, int32_t catalogIndex, int32_t itemId, int32_t count);
    // A quantity typed into the edit of the catalogue entry (want pieces).
    void SetCartQuantity(int32_t catalogIndex, int32_t want);
    int32_t GetCartQuantity(int32_t categoryId, int32_t catalogIndex) const;
    int32_t FindCartLine(int32_t categoryId, int32_t catalogIndex) const;
    int32_t FindFreeCartLine() const;
    int32_t CountCartLines() const;
    void CompactCart();
    void ResetCart();
    void UpdatePriceTotals();
    void UpdateLoadTotals();
    bool HasRentalItemInCart() const;

    // The holdings block's first sixteen words give the load figures.
    void SetLoadFromHoldings(const std::array<int32_t, 16>& words);
    void SetLoadFigures(const ShopLoadFigures& load) { load_ = load; }
    const ShopLoadFigures& Load() const { return load_; }
    std::array<ShopLoadFigure, 3> LoadFigureTexts() const;

    // The category id before or after the current one (wrapping; -1 with no
    // categories).
    int32_t PreviousCategoryId() const;
    int32_t NextCategoryId() const;
    // The first category's id, or 0 with none.
    int32_t FirstCategoryId() const { return categories_.empty() ? 0 : categories_.front().id; }

    const std::vector<ShopCategory>& Categories() const { return categories_; }
    const std::vector<ShopCatalogEntry>& Catalog() const { return catalog_; }
    const Cart& CartLines() const { return cart_; }
    int32_t CurrentCategory() const { return currentCategory_; }
    int64_t Total() const { return total_; }
    int64_t Remainder() const { return remainder_; }
    // The first catalogue entry the window's list shows.
    int32_t ListPosition() const { return listPosition_; }
    void SetListPosition(int32_t position);

    void SetView(ShopCatalogueView* view) { view_ = view; }
    // Most pieces in one line.
    virtual int32_t LineLimit() const = 0;
    // The refusal texts of the shop's name-list error.
    virtual const char* ManagerName() const = 0;

protected:
    // The balance the remainder is taken against, and the total with any fee.
    virtual int64_t PayingBalance() const = 0;
    virtual int64_t WithFee(int64_t total) const { return total; }
    void SetRemainderValue(int64_t value) { remainder_ = value; }
    ShopCatalogueView* View() const { return view_; }
    // The lines' item ids, counts and prices in line order, lines in use only.
    void CollectCart(std::vector<uint32_t>& ids, std::vector<uint32_t>& counts, std::vector<uint32_t>& prices) const;
    void ResetModel();

private:
    void FillLine(int32_t line, int32_t categoryId, int32_t catalogIndex, int32_t count);
    void AfterCartChange();

    std::vector<ShopCategory> categories_;
    std::vector<ShopCatalogEntry> catalog_;
    Cart cart_{};
    int32_t currentCategory_ = 0;
    int64_t total_ = 0;
    int64_t remainder_ = 0;
    ShopLoadFigures load_;
    int32_t listPosition_ = 0;
    ShopCatalogueView* view_ = nullptr;
};
