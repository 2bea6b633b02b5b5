#pragma once
// Item delivery and recycle points, synthesis recipes and their catalogue
// groups, the experience tables of boosts, slot enchants, potentials and
// card assembly, and the item exchange offers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DeliveryPointRow {
    int32_t itemId = 0;
    int32_t points = 0;
};

class CItemDeliveryContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const DeliveryPointRow* Find(int32_t itemId) const;
    static CItemDeliveryContainer& Instance();

private:
    std::map<int32_t, DeliveryPointRow> rows_;
};

struct IdValuePair {
    int32_t id = 0;
    int32_t value = 0;
};

// Points per item in file order; -1 for an item that may not be recycled.
class CRecycleDeliveryContainer {
public:
    bool Load(const char* text, size_t size);
    const IdValuePair* Find(int32_t id) const;
    static CRecycleDeliveryContainer& Instance();

private:
    std::vector<IdValuePair> rows_;
};

struct RecipeRow {
    int32_t id = 0;
    int32_t levelMin = 0, levelMax = 0;
    int32_t jobLevelMin = 0, jobLevelMax = 0;
    int32_t category = 0, subCategory = 0;
    int32_t value7 = 0, value8 = 0, value9 = 0;
    int32_t valid = 0;
    int32_t materialId[4] = {};
    int16_t materialCount[4] = {};
    int32_t productItemId[4] = {};
    int32_t productCount[4] = {};
    int16_t productValueA[4] = {}, productValueB[4] = {};
    int32_t extraItemId[4] = {};
    int32_t extraCount[4] = {};
    int16_t extraValueA[4] = {}, extraValueB[4] = {};
};

class CItemContainer;

class CItemRecipeContainer {
public:
    bool Load(const char* text, size_t size);
    const RecipeRow* Find(int32_t id) const;
    const std::map<int32_t, RecipeRow>& Rows() const { return rows_; }
    bool IsProduct(int32_t itemId) const;
    // Fill the result list with the searchable item ids (ascending, once)
    // of the recipes' main products, or first qualifying materials, whose
    // names contain the text; answer 0.
    int32_t SearchByProductName(const std::u16string& text, const CItemContainer& items);
    int32_t SearchByMaterialName(const std::u16string& text, const CItemContainer& items);
    const std::vector<int32_t>& SearchResult() const { return result_; }
    static CItemRecipeContainer& Instance();

private:
    std::map<int32_t, RecipeRow> rows_;
    std::vector<int32_t> result_;
};

struct RecipeGroupEntry {
    int32_t category = 0;
    int32_t anySubCategory = 0;
};

struct RecipeGroupRow {
    int32_t id = 0;
    std::u16string name;
    std::vector<RecipeGroupEntry> entries;
};

class CRecipeGroupContainer {
public:
    bool Load(const char* text, size_t size);
    const RecipeGroupRow* Find(int32_t id) const;
    const RecipeGroupEntry* FindCategory(int32_t category) const;
    // Every group, in ascending group id.
    const std::map<int32_t, RecipeGroupRow>& Rows() const { return rows_; }
    static CRecipeGroupContainer& Instance();

private:
    std::map<int32_t, RecipeGroupRow> rows_;
};

// An experience row by level: bounds and per step the entries for an item
// level below, within and above them, for the base and the job level.
template <size_t Steps>
struct StepExpRow {
    int32_t level = 0, low = 0, high = 0;
    int32_t baseBelow[Steps] = {}, baseWithin[Steps] = {}, baseAbove[Steps] = {};
    int32_t jobBelow[Steps] = {}, jobWithin[Steps] = {}, jobAbove[Steps] = {};
};
using BoostExpRow = StepExpRow<30>;
using SlotEnchantExpRow = StepExpRow<10>;
using PotentialExpRow = StepExpRow<1>;

template <size_t Steps>
class StepExpContainer {
public:
    explicit StepExpContainer(const char* file) : file_(file) {}
    bool Load(const char* text, size_t size);
    const StepExpRow<Steps>* Find(int32_t level) const;

private:
    const char* file_;
    std::map<int32_t, StepExpRow<Steps>> rows_;
};

class CItemBoostExpContainer : public StepExpContainer<30> {
public:
    CItemBoostExpContainer() : StepExpContainer("itemboost_exptable.csv") {}
    static CItemBoostExpContainer& Instance();
};

class CSlotEnchantExpContainer : public StepExpContainer<10> {
public:
    CSlotEnchantExpContainer() : StepExpContainer("slot_enchant_exptable.csv") {}
    static CSlotEnchantExpContainer& Instance();
};

class CItemPotentialExpContainer : public StepExpContainer<1> {
public:
    CItemPotentialExpContainer() : StepExpContainer("potential_boost_exptable.csv") {}
    static CItemPotentialExpContainer& Instance();
};

struct CardAssemblyExpRow {
    int32_t level = 0;
    int32_t base[4][4] = {};
    int32_t job[4][4] = {};
};

class CCardAssemblyExpContainer {
public:
    bool Load(const char* text, size_t size);
    const CardAssemblyExpRow* Find(int32_t level) const;
    static CCardAssemblyExpContainer& Instance();

private:
    std::map<int32_t, CardAssemblyExpRow> rows_;
};

struct SyntheExpRow {
    int32_t key = 0, value1 = 0, value2 = 0;
};

class CItemSyntheExpContainer {
public:
    bool Load(const char* text, size_t size);
    const SyntheExpRow* Find(int32_t key) const;
    static CItemSyntheExpContainer& Instance();

private:
    std::map<int32_t, SyntheExpRow> rows_;
};

struct ExchangeOffer {
    uint8_t anyOfList = 0;
    int32_t itemId[17] = {};
    int32_t textNo = 0;
};

class CItemExChgInfoContainer {
public:
    bool Load(const char* text, size_t size);
    // The first offer of the kind that names the item, or null.
    const ExchangeOffer* FindOffer(int32_t kind, int32_t itemId) const;
    std::vector<ExchangeOffer> GetOffers(int32_t kind) const;
    static CItemExChgInfoContainer& Instance();

private:
    std::map<int32_t, std::vector<ExchangeOffer>> rows_;
};
