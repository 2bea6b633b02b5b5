/*
 * Loads the crafting, recycling, experience and exchange tables and answers lookups on them. Load
 * must run before the lookups have anything to find, and most tables store one record per row.
 * Recipe groups and exchange offers instead gather several rows under one id, in a local map that
 * replaces the live one only after a successful read. The recipe searches also read the item
 * container, and leave their hits in a result list shared by both searches.
 */
#include "data/crafting_tables.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "data/item_container.h"
#include "data/table_decl.h"

namespace {

// "id:count" (count 0 without a colon).
void SplitProduct(const char* text, int32_t& id, int32_t& count) {
    // "501:3" gives id 501 and count 3, while "501" gives id 501 and count 0. The number reader
    // gets the whole text for the id, so it has to stop at the colon.
    id = TableAtoi(text);
    const char* colon = std::strchr(text, ':');
    count = colon ? TableAtoi(colon + 1) : 0;
}

std::optional<RecipeRow> ReadRecipe(const TableRow& r) {
    RecipeRow x;
    x.id = r.Int(0);
    x.levelMin = r.Int(1);
    x.levelMax = r.Int(2);
    x.jobLevelMin = r.Int(3);
    x.jobLevelMax = r.Int(4);
    x.category = r.Int(5);
    x.subCategory = r.Int(6);
    x.value7 = r.Int(7);
    x.value8 = r.Int(8);
    x.value9 = r.Int(9);
    // Not a column of the table: it marks the row as filled, since the default is 0 and Collect
    // skips rows with 0.
    x.valid = 1;
    // Materials take pairs from column 10, products triples from 18 and extras triples from 30.
    // For k = 1 that is columns 12 to 13, 21 to 23 and 33 to 35.
    for (int32_t k = 0; k < 4; ++k) {
        x.materialId[k] = r.Int(10 + 2 * k);
        x.materialCount[k] = r.Int16(11 + 2 * k);
        SplitProduct(r.Raw(18 + 3 * k), x.productItemId[k], x.productCount[k]);
        x.productValueA[k] = r.Int16(19 + 3 * k);
        x.productValueB[k] = r.Int16(20 + 3 * k);
        SplitProduct(r.Raw(30 + 3 * k), x.extraItemId[k], x.extraCount[k]);
        x.extraValueA[k] = r.Int16(31 + 3 * k);
        x.extraValueB[k] = r.Int16(32 + 3 * k);
    }
    return x;
}

// An unknown item or one not marked searchable fails whatever its name. The name match is a
// case-sensitive substring test, so an empty search text matches each searchable item.
bool Qualifies(const CItemContainer& items, int32_t itemId, const std::u16string& text) {
    const ItemMasterRecord* m = items.Find(itemId);
    return m && m->nameSearchable != 0 && m->name.find(text) != std::u16string::npos;
}

// The pick function returns the item id to list for a recipe, or 0 to leave the recipe out. The
// set sorts the ids and merges duplicates, so two recipes making item 501 give one entry. The old
// result is replaced even when nothing matches.
template <typename Pick>
void Collect(const std::map<int32_t, RecipeRow>& rows, std::vector<int32_t>& result, Pick pick) {
    std::set<int32_t> ids;
    for (const auto& [id, recipe] : rows) {
        if (recipe.valid == 0) continue;
        const int32_t item = pick(recipe);
        if (item != 0) ids.insert(item);
    }
    result.assign(ids.begin(), ids.end());
}

}  // namespace

bool CItemDeliveryContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &DeliveryPointRow::itemId, TableLayout{"itemDelivery.csv", 256, codePage}, text,
                          size, [](const TableRow& r) { return std::optional(DeliveryPointRow{r.Int(0), r.Int(1)}); });
}
const DeliveryPointRow* CItemDeliveryContainer::Find(int32_t itemId) const { return FindIntKeyRecord(rows_, itemId); }
CItemDeliveryContainer& CItemDeliveryContainer::Instance() {
    static CItemDeliveryContainer instance;
    return instance;
}

bool CRecycleDeliveryContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"item_recycle.csv"}, text, size,
                       [](const TableRow& r) -> std::optional<IdValuePair> {
                           const int32_t id = r.Int(0);
                           if (id <= 0) return std::nullopt;
                           // Column 2 is the permission and overrides the points: a row 501,20,0
                           // stores -1, and 501,20,1 stores 20. A caller must therefore tell -1
                           // (listed but refused) from a null Find (not listed).
                           return IdValuePair{id, r.Int(2) != 0 ? r.Int(1) : -1};
                       });
}
const IdValuePair* CRecycleDeliveryContainer::Find(int32_t id) const {
    return FindRecordInVectorById(rows_, &IdValuePair::id, id);
}
CRecycleDeliveryContainer& CRecycleDeliveryContainer::Instance() {
    static CRecycleDeliveryContainer instance;
    return instance;
}

bool CItemRecipeContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &RecipeRow::id, TableLayout{"item_synthe1.csv"}, text, size, ReadRecipe);
}
const RecipeRow* CItemRecipeContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

// Scans the recipes and compares only the first of the four products, so an item made solely as a
// later product is not found. Passing 0 matches a recipe whose first product is empty.
bool CItemRecipeContainer::IsProduct(int32_t itemId) const {
    return std::any_of(rows_.begin(), rows_.end(), [&](const auto& e) { return e.second.productItemId[0] == itemId; });
}

int32_t CItemRecipeContainer::SearchByProductName(const std::u16string& text, const CItemContainer& items) {
    // The pick returns 0 for a product that does not qualify, which Collect takes as no entry. The
    // hits go to result_, so the caller reads them through SearchResult before the next search
    // overwrites them.
    Collect(rows_, result_, [&](const RecipeRow& r) {
        return Qualifies(items, r.productItemId[0], text) ? r.productItemId[0] : 0;
    });
    return 0;
}

int32_t CItemRecipeContainer::SearchByMaterialName(const std::u16string& text, const CItemContainer& items) {
    Collect(rows_, result_, [&](const RecipeRow& r) {
        // Slots are tried in order and the first qualifying one wins, so a recipe with two
        // matching materials contributes just the earlier one.
        for (int32_t id : r.materialId) {
            if (Qualifies(items, id, text)) return id;
        }
        return 0;
    });
    return 0;
}

CItemRecipeContainer& CItemRecipeContainer::Instance() {
    static CItemRecipeContainer instance;
    return instance;
}

bool CRecipeGroupContainer::Load(const char* text, size_t size) {
    // A group spans one row per pair: a second load starts afresh rather
    // than adding its pairs again, and a text without rows keeps the groups.
    std::map<int32_t, RecipeGroupRow> rows;
    if (!ReadTableRows(text, size, TableLayout{"recipe_catalog_group.csv"}, [&](const TableRow& r) {
            // The first row of an id creates the group, and later rows append their pair to it.
            // The name is rewritten each time, so the last row's name stays.
            RecipeGroupRow& g = rows[r.Int(0)];
            g.id = r.Int(0);
            g.name = r.Text(1);
            g.entries.push_back(RecipeGroupEntry{r.Int(2), r.Int(3)});
        })) {
        return false;
    }
    // Reached only after a successful read. The old groups are destroyed here, so pointers
    // obtained earlier from Find or FindCategory must not be used after a reload.
    rows_ = std::move(rows);
    return true;
}
const RecipeGroupRow* CRecipeGroupContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

// Walks the groups by ascending id and their entries in row order. A category listed in groups 1
// and 4 therefore answers with the entry of group 1.
const RecipeGroupEntry* CRecipeGroupContainer::FindCategory(int32_t category) const {
    for (const auto& [id, group] : rows_) {
        for (const RecipeGroupEntry& e : group.entries) {
            if (e.category == category) return &e;
        }
    }
    return nullptr;
}

CRecipeGroupContainer& CRecipeGroupContainer::Instance() {
    static CRecipeGroupContainer instance;
    return instance;
}

template <size_t Steps>
bool StepExpContainer<Steps>::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &StepExpRow<Steps>::level, TableLayout{file_}, text, size, [](const TableRow& r) {
        StepExpRow<Steps> x;
        x.level = r.Int(0);
        x.low = r.Int(1);
        x.high = r.Int(2);
        // The base triples of all steps come first, then the job triples. With 10 steps the base
        // block covers columns 3 to 32 and the job block 33 to 62; with 1 step they are 3 to 5 and
        // 6 to 8.
        constexpr int32_t kJobColumns = 3 + 3 * static_cast<int32_t>(Steps);
        for (int32_t k = 0; k < static_cast<int32_t>(Steps); ++k) {
            x.baseBelow[k] = r.Int(3 + 3 * k);
            x.baseWithin[k] = r.Int(4 + 3 * k);
            x.baseAbove[k] = r.Int(5 + 3 * k);
            x.jobBelow[k] = r.Int(kJobColumns + 3 * k);
            x.jobWithin[k] = r.Int(kJobColumns + 1 + 3 * k);
            x.jobAbove[k] = r.Int(kJobColumns + 2 + 3 * k);
        }
        return std::optional(x);
    });
}

template <size_t Steps>
const StepExpRow<Steps>* StepExpContainer<Steps>::Find(int32_t level) const {
    return FindIntKeyRecord(rows_, level);
}

// The member templates are defined in this source file, so other sources can link only to the
// sizes instantiated here. A new step count needs its own line.
template class StepExpContainer<30>;
template class StepExpContainer<10>;
template class StepExpContainer<1>;

CItemBoostExpContainer& CItemBoostExpContainer::Instance() {
    static CItemBoostExpContainer instance;
    return instance;
}
CSlotEnchantExpContainer& CSlotEnchantExpContainer::Instance() {
    static CSlotEnchantExpContainer instance;
    return instance;
}
CItemPotentialExpContainer& CItemPotentialExpContainer::Instance() {
    static CItemPotentialExpContainer instance;
    return instance;
}

bool CCardAssemblyExpContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &CardAssemblyExpRow::level, TableLayout{"card_assembly_exptable.csv"}, text, size,
                          [](const TableRow& r) {
                              CardAssemblyExpRow x;
                              x.level = r.Int(0);
                              // Each g owns eight columns, four base values followed by four job
                              // values. For g = 1 the base values are columns 9 to 12 and the job
                              // values 13 to 16; the last column read is 32.
                              for (int32_t g = 0; g < 4; ++g) {
                                  for (int32_t i = 0; i < 4; ++i) {
                                      x.base[g][i] = r.Int(1 + 8 * g + i);
                                      x.job[g][i] = r.Int(5 + 8 * g + i);
                                  }
                              }
                              return std::optional(x);
                          });
}
const CardAssemblyExpRow* CCardAssemblyExpContainer::Find(int32_t level) const { return FindIntKeyRecord(rows_, level); }
CCardAssemblyExpContainer& CCardAssemblyExpContainer::Instance() {
    static CCardAssemblyExpContainer instance;
    return instance;
}

bool CItemSyntheExpContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &SyntheExpRow::key, TableLayout{"item_synthe1_maxexptable.csv"}, text, size,
                          [](const TableRow& r) { return std::optional(SyntheExpRow{r.Int(0), r.Int(1), r.Int(2)}); });
}
const SyntheExpRow* CItemSyntheExpContainer::Find(int32_t key) const { return FindIntKeyRecord(rows_, key); }
CItemSyntheExpContainer& CItemSyntheExpContainer::Instance() {
    static CItemSyntheExpContainer instance;
    return instance;
}

bool CItemExChgInfoContainer::Load(const char* text, size_t size) {
    // A kind spans several rows: a second load starts afresh rather than
    // offering every row twice, and a text without rows keeps the offers.
    std::map<int32_t, std::vector<ExchangeOffer>> rows;
    if (!ReadTableRows(text, size, TableLayout{"item_exchange.csv"}, [&](const TableRow& r) {
            ExchangeOffer o;
            o.anyOfList = r.Int(1) != 0 ? 1 : 0;
            // The array's 17 elements fill from columns 2 to 18, which is why the text number
            // follows at 19. Changing the array size shifts that boundary.
            ReadIntColumns(r, o.itemId, 2);
            o.textNo = r.Int(19);
            rows[r.Int(0)].push_back(o);
        })) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}

// Offers of the kind are tried in row order, and the first match wins. The pointer refers into the
// stored table, so a later successful Load invalidates it.
const ExchangeOffer* CItemExChgInfoContainer::FindOffer(int32_t kind, int32_t itemId) const {
    const std::vector<ExchangeOffer>* offers = FindIntKeyRecord(rows_, kind);
    if (offers == nullptr) return nullptr;
    for (const ExchangeOffer& o : *offers) {
        // Without the list flag only the first id counts, and ids in the other slots are ignored.
        if (o.anyOfList == 0) {
            if (o.itemId[0] == itemId) return &o;
            continue;
        }
        for (int32_t id : o.itemId) {
            // The first id of 0 or less ends the list. In 501, 0, 502 the item 502 is never
            // reached, so the ids must be packed from the front.
            if (id <= 0) break;
            if (id == itemId) return &o;
        }
    }
    return nullptr;
}

// Returns a copy, which stays usable after a reload, unlike the pointer from FindOffer. An unknown
// kind gives an empty vector.
std::vector<ExchangeOffer> CItemExChgInfoContainer::GetOffers(int32_t kind) const {
    const std::vector<ExchangeOffer>* offers = FindIntKeyRecord(rows_, kind);
    return offers ? *offers : std::vector<ExchangeOffer>{};
}

CItemExChgInfoContainer& CItemExChgInfoContainer::Instance() {
    static CItemExChgInfoContainer instance;
    return instance;
}
