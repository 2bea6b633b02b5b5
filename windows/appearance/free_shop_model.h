#pragma once
// The look shop's model: the catalogue lists of its four tabs (hair,
// equipment, furniture, partner), the hair selectors, the equipment groups
// and name search, the try-on set of the fourteen equipment places (six
// DEM places for a DEM player), the place icons it shows, the prices and
// what a purchase sends. Plain data and rules; the window shows it and
// dresses its preview character from it. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ItemMasterRecord;

namespace free_shop {

constexpr int32_t kTabHair = 0, kTabEquip = 1, kTabFurniture = 2, kTabPartner = 3;
constexpr int32_t kPlaces = 14;      // places 6..19
constexpr int32_t kFirstPlace = 6;
constexpr int32_t kDemPlaces = 6;    // places 10..15
constexpr int32_t kFirstDemPlace = 10;
constexpr int32_t kMaxCount = 99;
constexpr int32_t kExCurrencyItem = 10048008;
constexpr int32_t kNormalGroups = 47;
constexpr int32_t kDemGroups = 12;
constexpr int32_t kBuyMax = 14;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF808080;

// The catalogue row: category 0 hair, 1 equipment, 2 furniture, 3 partner.
struct CatalogueRow {
    int32_t itemId = 0;
    int32_t category = 0;
    int64_t price = 0;
};

// One place of the try-on set: an owned item the player wears (serial > 0),
// a shop item being tried (serial 0) or nothing (serial -1).
struct TryOnEntry {
    int32_t serial = -1;
    int32_t itemId = -1;
    int32_t lookId = -1;
    friend bool operator==(const TryOnEntry&, const TryOnEntry&) = default;
};
using TryOnSet = std::array<TryOnEntry, kPlaces>;

// An item and the item whose look it shows.
struct WornPlace {
    int32_t itemId = 0;
    int32_t lookId = 0;
    friend bool operator==(const WornPlace&, const WornPlace&) = default;
};
using WornSet = std::array<WornPlace, kPlaces>;

struct FreeShopHairVariant {
    int32_t style = 0;
    int32_t subStyle = 0;
    int32_t number = 0;
};
struct HairStyleGroup {
    int32_t itemId = 0;
    int32_t key = 0;
    std::vector<FreeShopHairVariant> variants;
};

// What an icon of the try-on set shows.
struct PlaceIcon {
    int32_t itemId = 0;  // 0: empty
    int32_t serial = 0;
    int32_t lookId = 0;
    bool draggable = true;
    int32_t coveredBy = -1;  // the entry shown on it through another place
    int32_t skin = 0;        // the empty-place picture
};

// A list row of the window's list box.
struct ListRow {
    std::u16string text;
    uint32_t colour = kWhite;
};

// The result of a buy button: the record to send, or the log line that
// refused it (empty key and no ids: nothing happens).
struct BuyDecision {
    std::vector<uint32_t> itemIds;
    std::vector<uint16_t> counts;
    const char* refusalKey = nullptr;
    bool Sends() const { return !itemIds.empty(); }
};

// What the model reads of the player and the world.
struct World {
    bool ownPlayer = true;
    bool demMode = false;
    int32_t sex = 0;
    int64_t money = 0;
    int64_t exHeld = 0;  // the partner tab's currency items held
    // The places 6..19 worn (serial, item, look; serial 0 for an empty place).
    std::array<TryOnEntry, kPlaces> worn{};
    // The five DEM appearance slots (serial, item, look).
    std::array<TryOnEntry, 5> demParts{};
    // Whether the player may wear the item with the joint symbol (may be null).
    std::function<bool(const ItemMasterRecord* item, const ItemMasterRecord* symbol)> canWear;
};

// The item kind of each equipment group.
int32_t GroupKind(int32_t group, bool dem);
int32_t GroupCount(bool dem);

class Model {
public:
    // The catalogue rows in ascending item id; the world the rules read.
    void SetCatalogue(std::vector<CatalogueRow> rows);
    void SetWorld(World world) { world_ = std::move(world); }
    const World& GetWorld() const { return world_; }
    World& GetWorld() { return world_; }

    int32_t Tab() const { return tab_; }
    // The tab's lists rebuilt, the try-on set reset, count 1.
    void LayoutTab(int32_t tab);

    // ---- the list ----
    std::vector<ListRow> Rows() const;
    int32_t Selection() const { return selection_; }
    // A row of the list chosen (0 the "-" row); the tab's effect applied
    // (hair: style groups; equipment: the row's item tried on).
    void Select(int32_t row);
    // The item of a list row (0 for the "-" row or none).
    int32_t RowItem(int32_t row) const;
    const std::u16string& SearchText() const { return search_; }
    void SearchByName(const std::u16string& text);

    // ---- hair ----
    void FillHairList();
    void BuildHairGroups();
    // Selector 0 style group, 1 variant, 2 colour; direction 0 left, 1 right.
    void StepSelector(int32_t selector, int32_t direction);
    void ResetHair();
    void ResetColour() { colourIndex_ = 0; }
    const std::vector<const ItemMasterRecord*>& HairItems() const { return hairItems_; }
    const std::vector<const ItemMasterRecord*>& Colours() const { return colours_; }
    const std::vector<HairStyleGroup>& Groups() const { return groups_; }
    int32_t GroupIndex() const { return groupIndex_; }
    int32_t VariantIndex() const { return variantIndex_; }
    int32_t ColourIndex() const { return colourIndex_; }
    // The chosen variant (null without a hair row or group).
    const FreeShopHairVariant* CurrentVariant() const;
    // The chosen colour item (null for "none").
    const ItemMasterRecord* CurrentColour() const;
    const ItemMasterRecord* SelectedHairItem() const;
    bool StyleArrowsEnabled() const;
    bool VariantArrowsEnabled() const;
    bool ColourArrowsEnabled() const { return !world_.demMode; }

    // ---- equipment groups ----
    int32_t Group() const { return group_; }
    void SetGroup(int32_t group);
    void CollectEquipGroup();
    void CollectFurniture();
    void CollectPartners();
    const std::vector<const ItemMasterRecord*>& TabItems(int32_t tab) const;

    // ---- the try-on set ----
    const TryOnSet& Set() const { return set_; }
    void ResetTryOnSet();
    bool CanPreviewWear(const ItemMasterRecord* item, const ItemMasterRecord* symbol) const;
    WornSet ComputeWornSet(int32_t itemId) const;
    void TryOnItem(int32_t itemId);
    void TakeOffPlace(int32_t place);
    // The equipment tab's "cannot wear" line after the last try-on.
    bool CantEquipShown() const { return cantEquip_; }
    std::array<PlaceIcon, kPlaces> PlaceIcons() const;
    std::array<PlaceIcon, kDemPlaces> DemPlaceIcons() const;

    // ---- count and prices ----
    int32_t Count() const { return count_; }
    // Sets the furniture count, forced into 1..99 (below 1 it becomes 99,
    // above 99 it becomes 1).
    void SetCount(int32_t count);
    void StepCount(int32_t delta);
    // The catalogue price of the item, or -1 when it has none.
    int64_t PriceOf(int32_t itemId) const;
    // The chosen item of the tab ("BTN_APPLY"; 0 none) and its count.
    int32_t ChosenItem() const;
    int32_t ChosenCount() const { return tab_ == kTabFurniture ? count_ : 1; }
    int64_t ChosenPrice() const;
    int64_t Holdings() const { return tab_ == kTabPartner ? world_.exHeld : world_.money; }
    bool ApplyEnabled() const;
    // The hair item's price on the hair tab (0 without one).
    int64_t HairItemPrice() const;
    // The total of the tried shop items and whether one has a price.
    int64_t AllBuyTotal(bool* any) const;

    // ---- purchases ----
    BuyDecision BuyChoice() const;
    BuyDecision BuyHairItem() const;
    // The confirmation text's item names, and the total; false when the
    // player cannot pay it (or there is no own player).
    bool AllBuyConfirmation(std::vector<std::u16string>* names, int64_t* total) const;
    BuyDecision AllBuy() const;

private:
    void FillEquipList();
    void SortAndReset(std::vector<const ItemMasterRecord*>& items);
    const ItemMasterRecord* SymbolOfSet() const;
    void TryOnDem(int32_t itemId);
    void TryOnOther(int32_t itemId);

    World world_;
    std::vector<CatalogueRow> catalogue_;
    int32_t tab_ = kTabHair;
    int32_t selection_ = 0;
    std::u16string search_;
    std::vector<const ItemMasterRecord*> hairItems_, colours_, equipItems_, furnitureItems_, partnerItems_;
    std::vector<HairStyleGroup> groups_;
    int32_t groupIndex_ = 0;
    int32_t variantIndex_ = 0;
    int32_t colourIndex_ = 0;
    int32_t group_ = 0;
    int32_t count_ = 1;
    TryOnSet set_{};
    bool cantEquip_ = false;
};

// Names compared as wide texts, ascending.
bool CompareItemRowsByName(const ItemMasterRecord* a, const ItemMasterRecord* b);

}  // namespace free_shop
