/*
 * Keeps the state of a shop window: the item list of the current tab, an outfit being tried on,
 * the count, and what a purchase would cost or be refused for. SetCatalogue has to run before
 * LayoutTab, because the lists are filled from the catalogue and prices are looked up in it.
 * Select and SearchByName then move the selection and, on the equipment tab, pass the item to the
 * try-on set. That set starts from what is worn and feeds the place icons, the totals and AllBuy.
 * An entry with an item but serial 0 counts as tried on and still to be bought.
 */
#include "windows/appearance/free_shop_model.h"

#include <algorithm>

#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "game/item_kinds.h"
#include "game/try_on.h"

namespace free_shop {

namespace {

// The equipment groups: the normal table's 47 kinds (the last also takes
// kind 117), then the DEM table's twelve.
constexpr int32_t kNormalGroupKinds[kNormalGroups] = {
    59, 68, 75, 76, 78, 79, 60, 69, 54, 55, 56, 72, 57, 61, 83, 58, 64, 67, 63, 70, 77, 71, 80, 81,
    82, 93, 94, 95, 96, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 115, 116};
constexpr int32_t kLastGroupExtraKind = 117;
constexpr int32_t kJointSymbolKind = 81;
// Entries of the set are places less kFirstPlace, so place 10 is entry 10 - 6 = 4.
constexpr int32_t kSymbolEntry = 4;  // place 10
constexpr int32_t kPetEntry = 12;    // place 18

// Outside DEM mode the last group, 46, takes two kinds: its own 116 from the table and the extra
// 117.
bool FreeShopKindInGroup(int32_t kind, int32_t group, bool dem) {
    if (kind == GroupKind(group, dem)) return true;
    return !dem && group == kNormalGroups - 1 && kind == kLastGroupExtraKind;
}

bool FreeShopNameHas(const ItemMasterRecord* item, const std::u16string& text) {
    return text.empty() || item->name.find(text) != std::u16string::npos;
}

// The places (6..19) on which an item of the kind is shown besides its own.
std::vector<int32_t> FreeShopCoveredPlaces(const ItemMasterRecord& item) {
    switch (item.kind) {
        case 54:
        case 55: return {7};
        case 56: return {9};
        case 68:
        case 71:
        case 75: return {12};
        case 72: return {7, 9, 8};
        case 76: return {12, 17, 16};
        case 78: return {9, 8, 12, 17, 16};
        case 79: return {7, 6, 9, 8, 12, 17, 16};
        case 80: return {6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19};
        case 112: return {11, 15, 12, 18};
        case 116:
        case 117: return {12, 16};
        // These kinds lie inside the 93 to 130 range tested below, so returning here keeps one
        // that carries the both-hands flag from covering place 15.
        case 102:
        case 103:
        case 104:
        case 105: return {};
        default: break;
    }
    if (item.kind >= 93 && item.kind <= 130 && (item.itemFlags & kItemFlagBothHands)) return {15};
    return {};
}

int32_t FreeShopDefaultSkin(int32_t place) {
    static constexpr int32_t kSkins[kPlaces] = {1114, 1132, 1116, 1134, 1118, 1126, 1128,
                                                1122, 1120, 1124, 1130, 1138, 1144, 1146};
    // No range check: the place must be one of the kPlaces starting at kFirstPlace. Place 10 reads
    // index 4 and gives 1118.
    return kSkins[place - kFirstPlace];
}

// False means the product does not fit in 64 bits, and *out must then not be used.
bool FreeShopMultiply(int64_t price, int64_t count, int64_t* out) { return !__builtin_mul_overflow(price, count, out); }

}  // namespace

int32_t GroupKind(int32_t group, bool dem) {
    if (group < 0 || group >= GroupCount(dem)) return -1;
    // DEM kinds run on without gaps, so group 8 is kind 126; the normal groups need the table. The
    // range check above also protects the table access, and its -1 is what a group of -1 yields.
    return dem ? 118 + group : kNormalGroupKinds[group];
}

int32_t GroupCount(bool dem) { return dem ? kDemGroups : kNormalGroups; }

bool CompareItemRowsByName(const ItemMasterRecord* a, const ItemMasterRecord* b) { return a->name < b->name; }

void Model::SetCatalogue(std::vector<CatalogueRow> rows) {
    // The id order is needed by the binary search in PriceOf, and it is also the order in which
    // the lists are collected.
    std::sort(rows.begin(), rows.end(), [](const CatalogueRow& a, const CatalogueRow& b) { return a.itemId < b.itemId; });
    catalogue_ = std::move(rows);
}

// An out-of-range tab becomes the nearest valid one. group_ is deliberately not among the values
// reset here, so the equipment tab comes back with its last group, or with the items last found
// when a search left group_ at -1.
void Model::LayoutTab(int32_t tab) {
    tab_ = std::clamp(tab, kTabHair, kTabPartner);
    search_.clear();
    ResetTryOnSet();
    count_ = 1;
    cantEquip_ = false;
    switch (tab_) {
        case kTabHair: FillHairList(); break;
        case kTabEquip: CollectEquipGroup(); break;
        case kTabFurniture: CollectFurniture(); break;
        default: CollectPartners(); break;
    }
}

// ---- the list ----

const std::vector<const ItemMasterRecord*>& Model::TabItems(int32_t tab) const {
    switch (tab) {
        case kTabHair: return hairItems_;
        case kTabEquip: return equipItems_;
        case kTabFurniture: return furnitureItems_;
        default: return partnerItems_;
    }
}

std::vector<ListRow> Model::Rows() const {
    // Row 0 is the "-" row for no choice, so the item at index i of the tab stands on row i + 1;
    // RowItem takes the 1 off again.
    std::vector<ListRow> rows{{u"-", kWhite}};
    for (const ItemMasterRecord* item : TabItems(tab_)) {
        const bool grey = tab_ == kTabEquip && !CanPreviewWear(item, nullptr);
        rows.push_back({item->name, grey ? kGrey : kWhite});
    }
    return rows;
}

int32_t Model::RowItem(int32_t row) const {
    const auto& items = TabItems(tab_);
    // Row 0 and rows past the end give 0, which the callers read as no item. With 5 items, row 5
    // is the last one, at index 4.
    if (row < 1 || row > static_cast<int32_t>(items.size())) return 0;
    return items[static_cast<size_t>(row - 1)]->id;
}

void Model::Select(int32_t row) {
    const auto rows = static_cast<int32_t>(TabItems(tab_).size());
    // A row outside the list falls back to row 0 instead of keeping the previous selection.
    selection_ = row >= 0 && row <= rows ? row : 0;
    if (tab_ == kTabHair) {
        BuildHairGroups();
    } else if (tab_ == kTabEquip) {
        const int32_t item = RowItem(selection_);
        // Judged before the item goes on, so against the symbol the set holds now. It also clears
        // a flag left by an earlier row, which TryOnDem could not do, as it only ever sets the
        // flag.
        cantEquip_ = item != 0 && !CanPreviewWear(FindKnownItem(item), nullptr);
        TryOnItem(item);
    }
}

void Model::SearchByName(const std::u16string& text) {
    search_ = text;
    switch (tab_) {
        case kTabHair: FillHairList(); return;
        case kTabEquip:
            if (text.empty()) {
                // An empty search text leaves the search and goes back to the first group.
                group_ = 0;
                CollectEquipGroup();
            } else {
                equipItems_.clear();
                for (const CatalogueRow& row : catalogue_) {
                    const ItemMasterRecord* item = row.category == kTabEquip ? FindKnownItem(row.itemId) : nullptr;
                    if (item == nullptr || item->name.find(text) == std::u16string::npos) continue;
                    for (int32_t g = 0; g < GroupCount(world_.demMode); ++g) {
                        if (item->kind == GroupKind(g, world_.demMode)) {
                            equipItems_.push_back(item);
                            break;
                        }
                    }
                }
                // With group_ at -1, CollectEquipGroup skips its refill and only resets the
                // selection, so the items found above survive. They keep the catalogue's id order,
                // since the sort by name is part of the skipped refill.
                group_ = -1;
                CollectEquipGroup();
            }
            // The selection is 0 by now, so this passes item 0. DEM mode ignores that, but
            // otherwise TryOnOther still runs and drops tried items that can no longer be worn.
            TryOnItem(RowItem(selection_));
            return;
        case kTabFurniture: CollectFurniture(); return;
        default: CollectPartners(); return;
    }
}

void Model::SortAndReset(std::vector<const ItemMasterRecord*>& items) {
    // The sort is stable so that items sharing a name stay in the catalogue's id order.
    std::stable_sort(items.begin(), items.end(), CompareItemRowsByName);
    selection_ = 0;
}

// ---- hair ----

void Model::FillHairList() {
    hairItems_.clear();
    // Slot 0 stays null and means no colour; real colours start at index 1, which CurrentColour
    // and ApplyEnabled rely on.
    colours_.assign(1, nullptr);
    selection_ = 0;
    groupIndex_ = variantIndex_ = colourIndex_ = 0;
    // DEM mode offers no hair items. The resets above come first, so nothing of an earlier list is
    // left; BuildHairGroups then finds no item and empties the groups.
    if (world_.demMode) {
        BuildHairGroups();
        return;
    }
    const CHairInfoContainer& hair = CHairInfoContainer::Instance();
    for (const CatalogueRow& row : catalogue_) {
        if (row.category != kTabHair) continue;
        const ItemMasterRecord* item = FindKnownItem(row.itemId);
        if (item == nullptr) continue;
        // Colours are gathered before the name and sex tests, so a search narrows the hair items
        // but not the choice of colours.
        if (item->previewColour > 0) colours_.push_back(item);
        if (FreeShopNameHas(item, search_) && hair.IsAllowed(row.itemId, world_.sex)) hairItems_.push_back(item);
    }
    SortAndReset(hairItems_);
    BuildHairGroups();
}

const ItemMasterRecord* Model::SelectedHairItem() const {
    // selection_ is shared by all tabs, so without the tab test a row of another list would be
    // taken for a hair item.
    if (tab_ != kTabHair || selection_ < 1 || selection_ > static_cast<int32_t>(hairItems_.size())) return nullptr;
    return hairItems_[static_cast<size_t>(selection_ - 1)];
}

// Rebuilds the styles of the selected hair item by gathering its table rows under their selectable
// value. Groups appear in the order their key is first met, and without a hair item the list is
// left empty.
void Model::BuildHairGroups() {
    groups_.clear();
    if (const ItemMasterRecord* item = SelectedHairItem()) {
        int32_t number = 0;
        for (const HairInfoData& h : CHairInfoContainer::Instance().Find(item->id)) {
            if (h.sex != world_.sex && h.sex != 2) continue;
            // The number counts accepted rows over all groups and is not restarted for each. Rows
            // with keys 1, 2, 1 give group 1 the numbers 0 and 2, and group 2 the number 1.
            const FreeShopHairVariant variant{h.style, h.colour, number++};
            auto it = std::find_if(groups_.begin(), groups_.end(), [&](const HairStyleGroup& g) { return g.key == h.selectable; });
            if (it != groups_.end()) {
                it->variants.push_back(variant);
            } else {
                groups_.push_back({item->id, h.selectable, {variant}});
            }
        }
    }
    // The old positions may lie outside the rebuilt groups, so both start over.
    groupIndex_ = 0;
    variantIndex_ = 0;
}

void Model::StepSelector(int32_t selector, int32_t direction) {
    const auto step = [direction](int32_t index, size_t size) {
        const auto n = static_cast<int32_t>(size);
        if (n <= 0) return 0;
        // Direction 0 steps back and any other value steps forward, wrapping at both ends. The
        // added n is needed because % keeps the sign in C++: from index 0 of 3 a step back gives
        // -1 % 3 = -1, then (-1 + 3) % 3 = 2.
        return ((direction == 0 ? index - 1 : index + 1) % n + n) % n;
    };
    switch (selector) {
        case 0:
            groupIndex_ = step(groupIndex_, groups_.size());
            // The variant index belongs to the style just left, and the next style may have fewer
            // variants.
            variantIndex_ = 0;
            break;
        case 1:
            if (groupIndex_ >= 0 && groupIndex_ < static_cast<int32_t>(groups_.size())) {
                variantIndex_ = step(variantIndex_, groups_[static_cast<size_t>(groupIndex_)].variants.size());
            }
            break;
        case 2:
            if (!world_.demMode) colourIndex_ = step(colourIndex_, colours_.size());
            break;
        default: break;
    }
}

void Model::ResetHair() {
    selection_ = 0;
    BuildHairGroups();
}

// The pointer goes into groups_, so it must not be kept across a call that runs BuildHairGroups,
// such as Select, ResetHair or a new search.
const FreeShopHairVariant* Model::CurrentVariant() const {
    if (SelectedHairItem() == nullptr || groupIndex_ < 0 || groupIndex_ >= static_cast<int32_t>(groups_.size())) {
        return nullptr;
    }
    const auto& variants = groups_[static_cast<size_t>(groupIndex_)].variants;
    if (variantIndex_ < 0 || variantIndex_ >= static_cast<int32_t>(variants.size())) return nullptr;
    return &variants[static_cast<size_t>(variantIndex_)];
}

const ItemMasterRecord* Model::CurrentColour() const {
    if (colourIndex_ < 1 || colourIndex_ >= static_cast<int32_t>(colours_.size())) return nullptr;
    return colours_[static_cast<size_t>(colourIndex_)];
}

bool Model::StyleArrowsEnabled() const { return SelectedHairItem() != nullptr && groups_.size() > 1; }

bool Model::VariantArrowsEnabled() const {
    if (SelectedHairItem() == nullptr || groupIndex_ < 0 || groupIndex_ >= static_cast<int32_t>(groups_.size())) {
        return false;
    }
    return groups_[static_cast<size_t>(groupIndex_)].variants.size() > 1;
}

// ---- equipment, furniture, partners ----

void Model::SetGroup(int32_t group) {
    group_ = group;
    CollectEquipGroup();
}

void Model::CollectEquipGroup() {
    // A group outside the range leaves equipItems_ untouched, which is how SearchByName keeps its
    // own result.
    if (group_ >= 0 && group_ < GroupCount(world_.demMode)) {
        equipItems_.clear();
        for (const CatalogueRow& row : catalogue_) {
            const ItemMasterRecord* item = row.category == kTabEquip ? FindKnownItem(row.itemId) : nullptr;
            if (item != nullptr && FreeShopKindInGroup(item->kind, group_, world_.demMode)) equipItems_.push_back(item);
        }
        std::stable_sort(equipItems_.begin(), equipItems_.end(), CompareItemRowsByName);
    }
    FillEquipList();
}

void Model::FillEquipList() { selection_ = 0; }

void Model::CollectFurniture() {
    furnitureItems_.clear();
    for (const CatalogueRow& row : catalogue_) {
        const ItemMasterRecord* item = row.category == kTabFurniture ? FindKnownItem(row.itemId) : nullptr;
        if (item != nullptr && FreeShopNameHas(item, search_)) furnitureItems_.push_back(item);
    }
    SortAndReset(furnitureItems_);
}

void Model::CollectPartners() {
    partnerItems_.clear();
    for (const CatalogueRow& row : catalogue_) {
        const ItemMasterRecord* item = row.category == kTabPartner ? FindKnownItem(row.itemId) : nullptr;
        if (item != nullptr && FreeShopNameHas(item, search_)) partnerItems_.push_back(item);
    }
    SortAndReset(partnerItems_);
}

// ---- the try-on set ----

void Model::ResetTryOnSet() {
    set_.fill(TryOnEntry{});
    if (world_.demMode) {
        for (size_t i = 0; i < world_.demParts.size(); ++i) {
            const TryOnEntry& part = world_.demParts[i];
            set_[i] = part.serial > 0 || part.itemId > 0 ? part : TryOnEntry{0, 0, 0};
        }
        return;
    }
    for (size_t k = 0; k < set_.size(); ++k) {
        const TryOnEntry& worn = world_.worn[k];
        if (worn.serial > 0 && worn.itemId > 0) set_[k] = worn;
    }
}

// A null symbol means the one in the current set. Nothing can be previewed without the own player,
// while a missing canWear callback lets every non-null item pass.
bool Model::CanPreviewWear(const ItemMasterRecord* item, const ItemMasterRecord* symbol) const {
    if (!world_.ownPlayer || item == nullptr) return false;
    if (symbol == nullptr) symbol = SymbolOfSet();
    return world_.canWear ? world_.canWear(item, symbol) : true;
}

const ItemMasterRecord* Model::SymbolOfSet() const {
    const ItemMasterRecord* row = FindKnownItem(set_[kSymbolEntry].itemId);
    return row != nullptr && row->kind == kJointSymbolKind ? row : nullptr;
}

// Works out what would be worn if the item were put on, without changing set_: it copies the set,
// removes what the item collides with, puts the item on and drops what may no longer be worn. Item
// 0 skips the middle steps and only does the last check.
WornSet Model::ComputeWornSet(int32_t itemId) const {
    WornSet s{};
    for (size_t k = 0; k < set_.size(); ++k) {
        const TryOnEntry& e = set_[k];
        // Entries with a serial are taken as they are and keep their look; tried ones must be
        // known items and carry none.
        if (e.serial >= 1) {
            s[k] = {e.itemId, e.lookId > 0 ? e.lookId : 0};
        } else if (FindKnownItem(e.itemId) != nullptr) {
            s[k] = {e.itemId, 0};
        }
    }
    const auto symbolOf = [](const WornSet& set) {
        const ItemMasterRecord* row = FindKnownItem(set[kSymbolEntry].itemId);
        return row != nullptr && row->kind == kJointSymbolKind ? row : nullptr;
    };
    if (tab_ == kTabEquip && itemId != 0) {
        const ItemMasterRecord* item = FindKnownItem(itemId);
        // A refused item returns the copied set at once, before the closing check further down.
        if (item == nullptr || !world_.ownPlayer || !CanPreviewWear(item, symbolOf(s))) return s;
        LookSet current{}, taken{};
        for (size_t k = 0; k < s.size(); ++k) current[k] = {s[k].itemId, s[k].lookId};
        // This first pass is only there to fill taken, which the loop below compares with the
        // places each item already in s covers. The result is thrown away afterwards, and the real
        // placing is done into put.
        ApplyItemToOutfit(itemId, 0, current, taken, true);
        for (size_t k = 0; k < s.size(); ++k) {
            if (s[k].itemId == 0) continue;
            LookSet covered{};
            ApplyItemToLookSet(s[k].itemId, s[k].lookId, covered);
            bool overlaps = false;
            for (size_t q = 0; q < covered.size(); ++q) overlaps = overlaps || (taken[q].itemId != 0 && covered[q].itemId != 0);
            if (!overlaps) continue;
            // Copied out because the loop below clears s[k] itself on the way; comparing with
            // s[k].itemId would then compare with 0 and miss the item's remaining places.
            const int32_t removed = s[k].itemId;
            for (WornPlace& p : s) {
                if (p.itemId == removed) p = {};
            }
        }
        LookSet put{};
        for (size_t k = 0; k < s.size(); ++k) put[k] = {s[k].itemId, s[k].lookId};
        ApplyItemToOutfit(itemId, 0, LookSet{}, put, false);
        for (size_t k = 0; k < s.size(); ++k) s[k] = {put[k].itemId, put[k].lookId};
    }
    // Looked up again, since the new item may be a symbol itself or may have pushed one off. It is
    // fixed before the loop, so clearing the symbol's own place does not change the verdict on the
    // places after it.
    const ItemMasterRecord* symbol = symbolOf(s);
    for (WornPlace& p : s) {
        if (p.itemId != 0 && !CanPreviewWear(FindKnownItem(p.itemId), symbol)) p = {};
    }
    return s;
}

void Model::TryOnItem(int32_t itemId) {
    if (tab_ != kTabEquip) return;
    if (world_.demMode) {
        TryOnDem(itemId);
    } else {
        TryOnOther(itemId);
    }
}

void Model::TryOnDem(int32_t itemId) {
    if (itemId <= 0) return;
    const ItemMasterRecord* item = FindKnownItem(itemId);
    if (item == nullptr || !CanPreviewWear(item, nullptr)) {
        cantEquip_ = true;
        return;
    }
    const TryOnEntry tried{0, itemId, 0};
    const TryOnEntry empty{0, 0, 0};
    const int32_t kind = item->kind;
    // Kinds 126 to 129 go to entries 0 to 3, so kind 128 lands on entry 2. Kinds 118 to 121 use
    // entry 4 and empty entry 5, which DemPlaceIcons shows as covered by entry 4. A set form also
    // sits on entry 4 but empties the other five.
    if (kind >= 126 && kind <= 129) {
        set_[static_cast<size_t>(kind - 126)] = tried;
    } else if (kind >= 118 && kind <= 121) {
        set_[4] = tried;
        set_[5] = empty;
    } else if (IsDemSetFormKind(kind)) {
        for (size_t i : {0u, 1u, 2u, 3u, 5u}) set_[i] = empty;
        set_[4] = tried;
    }
}

// Carries the outcome of ComputeWornSet over into set_. Places that came out empty, or whose item
// is unknown, are cleared.
void Model::TryOnOther(int32_t itemId) {
    const WornSet s = ComputeWornSet(itemId);
    for (size_t k = 0; k < s.size(); ++k) {
        const ItemMasterRecord* row = s[k].itemId > 0 ? FindKnownItem(s[k].itemId) : nullptr;
        if (row == nullptr) {
            set_[k] = TryOnEntry{0, 0, 0};
            continue;
        }
        const int32_t place = EquipLocationOfKind(s[k].itemId);
        if (place < kFirstPlace || place >= kFirstPlace + kPlaces) continue;
        // The item is stored under its own place, not under the place k where it was met, so an
        // item spread over several places ends up in one entry: own place 12 means entry 6.
        TryOnEntry& entry = set_[static_cast<size_t>(place - kFirstPlace)];
        // An entry already holding this item is left alone; overwriting it would lose its serial
        // and look and turn a worn piece into one to be bought.
        if (entry.itemId != s[k].itemId) entry = TryOnEntry{0, s[k].itemId, 0};
    }
}

// Takes an item off by rebuilding: it clears the entry in a copy, resets the set to what is worn,
// then tries the remaining unbought items on again. A worn piece therefore comes back, and worn
// pieces that the removed item had displaced return too.
void Model::TakeOffPlace(int32_t place) {
    TryOnSet copy = set_;
    const int32_t selected = RowItem(selection_);
    const auto holds = [&](size_t e) { return selected != 0 && copy[e].itemId == selected; };
    if (world_.demMode) {
        const size_t e = place >= kFirstDemPlace && place < kFirstDemPlace + kDemPlaces ? static_cast<size_t>(place - kFirstDemPlace) : 0;
        if (holds(e)) selection_ = 0;
        copy[e] = TryOnEntry{0, 0, 0};
    } else {
        if (place < kFirstPlace || place >= kFirstPlace + kPlaces) return;
        const auto e = static_cast<size_t>(place - kFirstPlace);
        // PlaceIcons draws entry 1 on place 6 and entry 3 on place 8, so taking off either place
        // has to clear both entries. The list selection is dropped when the selected item is among
        // them.
        if (holds(e) || (place == 6 && holds(1)) || (place == 8 && holds(3))) selection_ = 0;
        copy[e] = TryOnEntry{0, 0, 0};
        if (place == 6) copy[1] = TryOnEntry{0, 0, 0};
        if (place == 8) copy[3] = TryOnEntry{0, 0, 0};
    }
    ResetTryOnSet();
    for (const TryOnEntry& e : copy) {
        // Only entries without a serial are replayed, because the reset has already restored the
        // worn ones. Each goes through the full try-on rules again, in entry order.
        if (e.itemId > 0 && e.serial == 0) TryOnItem(e.itemId);
    }
}

std::array<PlaceIcon, kPlaces> Model::PlaceIcons() const {
    std::array<PlaceIcon, kPlaces> icons{};
    for (int32_t p = 0; p < kPlaces; ++p) icons[static_cast<size_t>(p)].skin = FreeShopDefaultSkin(p + kFirstPlace);
    const auto icon = [&](int32_t place) -> PlaceIcon& { return icons[static_cast<size_t>(place - kFirstPlace)]; };
    // Icons are written in entry order, so where two entries claim a place the later one shows.
    for (int32_t k = 0; k < kPlaces; ++k) {
        if (k == kPetEntry) continue;
        const TryOnEntry& e = set_[static_cast<size_t>(k)];
        const ItemMasterRecord* row = e.itemId > 0 ? FindKnownItem(e.itemId) : nullptr;
        if (row == nullptr) continue;
        const int32_t look = e.lookId > 0 ? e.lookId : 0;
        for (int32_t place : FreeShopCoveredPlaces(*row)) {
            PlaceIcon& covered = icon(place);
            // The place's own skin is read first and put back, as assigning a whole new icon would
            // lose it.
            const int32_t skin = covered.skin;
            covered = PlaceIcon{e.itemId, e.serial > 0 ? e.serial : 0, row->kind == 72 && place == 8 ? 0 : look, false, k, skin};
        }
        // These kinds change the background skins of places 14 and 15. Kind 102 gives place 14 the
        // skin 1137 and place 15 its default 1124; the others give place 14 its default 1120 and
        // place 15 the skin 1136.
        if (row->kind == 117 || (row->kind >= 103 && row->kind <= 105)) {
            icon(14).skin = 1120;
            icon(15).skin = 1136;
        } else if (row->kind == 102) {
            icon(14).skin = 1137;
            icon(15).skin = 1124;
        }
        // Entries 1 and 3 share the icons of places 6 and 8; the rest use their own place, so
        // entry 5 is drawn on place 11.
        const int32_t own = k == 1 ? 6 : k == 3 ? 8 : k + kFirstPlace;
        const int32_t skin = icon(own).skin;
        icon(own) = PlaceIcon{e.itemId, e.serial > 0 ? e.serial : 0, look, true, -1, skin};
    }
    return icons;
}

std::array<PlaceIcon, kDemPlaces> Model::DemPlaceIcons() const {
    static constexpr int32_t kDemSkins[kDemPlaces] = {1157, 1155, 1156, 1153, 1152, 1154};
    std::array<PlaceIcon, kDemPlaces> icons{};
    for (size_t i = 0; i < icons.size(); ++i) icons[i].skin = kDemSkins[i];
    for (size_t i = 0; i < kDemPlaces; ++i) {
        const TryOnEntry& e = set_[i];
        const ItemMasterRecord* row = e.itemId > 0 ? FindKnownItem(e.itemId) : nullptr;
        const auto show = [&](size_t at, bool draggable, int32_t coveredBy) {
            icons[at] = PlaceIcon{e.itemId, e.serial > 0 ? e.serial : 0, e.lookId > 0 ? e.lookId : 0, draggable,
                                  coveredBy, kDemSkins[at]};
        };
        if (row == nullptr) {
            // An entry without an item is blanked only if nothing covers it. With entry 4 filled
            // and entry 5 empty, place 5 goes on showing the item of entry 4.
            if (icons[i].coveredBy < 0) icons[i] = PlaceIcon{0, 0, 0, true, -1, kDemSkins[i]};
            if (i == 4 && icons[5].coveredBy == 4) icons[5] = PlaceIcon{0, 0, 0, true, -1, kDemSkins[5]};
            continue;
        }
        show(i, true, -1);
        if (i == 4) {
            show(5, false, 4);
            if (IsDemSetFormKind(row->kind)) {
                // Entries 0 to 3 have been handled by the time i is 4, so the set form's picture
                // written over them here stays.
                for (size_t j = 0; j < 4; ++j) show(j, false, 4);
            }
        }
    }
    return icons;
}

// ---- count and prices ----

void Model::SetCount(int32_t count) {
    // The count wraps round instead of stopping: one step down from 1 gives kMaxCount, one step up
    // from kMaxCount gives 1. A larger step past an end lands on the same values, with no
    // remainder carried over.
    if (count < 1) count = kMaxCount;
    if (count > kMaxCount) count = 1;
    count_ = count;
}

void Model::StepCount(int32_t delta) { SetCount(count_ + delta); }

// Gives -1 for an item the catalogue lacks, which is distinct from a price of 0; callers test for
// a negative price.
int64_t Model::PriceOf(int32_t itemId) const {
    const auto it = std::lower_bound(catalogue_.begin(), catalogue_.end(), itemId,
                                     [](const CatalogueRow& r, int32_t id) { return r.itemId < id; });
    return it != catalogue_.end() && it->itemId == itemId ? it->price : -1;
}

int32_t Model::ChosenItem() const {
    // On the hair tab the choice is the colour item, not the selected hair item, which is priced
    // by HairItemPrice and bought through BuyHairItem.
    if (tab_ == kTabHair) {
        const ItemMasterRecord* colour = CurrentColour();
        return colour != nullptr ? colour->id : 0;
    }
    return RowItem(selection_);
}

int64_t Model::ChosenPrice() const {
    int32_t item = ChosenItem();
    // The colour's price counts as 0 as long as no hair item is selected.
    if (tab_ == kTabHair && SelectedHairItem() == nullptr) item = 0;
    const int64_t price = item > 0 ? PriceOf(item) : -1;
    int64_t total = 0;
    if (price < 0 || !FreeShopMultiply(price, ChosenCount(), &total)) return 0;
    return total;
}

bool Model::ApplyEnabled() const {
    switch (tab_) {
        case kTabHair: return colourIndex_ > 0;
        case kTabEquip: return selection_ >= 1 && !cantEquip_;
        default: return selection_ >= 1;
    }
}

int64_t Model::HairItemPrice() const {
    const ItemMasterRecord* item = SelectedHairItem();
    const int64_t price = item != nullptr ? PriceOf(item->id) : -1;
    return price < 0 ? 0 : price;
}

// Adds up the tried-on items that have a price. *any tells a total of 0 from free items apart from
// having nothing to buy.
int64_t Model::AllBuyTotal(bool* any) const {
    int64_t total = 0;
    bool found = false;
    for (const TryOnEntry& e : set_) {
        if (e.itemId <= 0 || e.serial != 0) continue;
        const int64_t price = PriceOf(e.itemId);
        if (price < 0) continue;
        found = true;
        // On overflow the total sticks at INT64_MAX: adding a further price overflows again, and
        // adding 0 changes nothing.
        if (__builtin_add_overflow(total, price, &total)) total = INT64_MAX;
    }
    if (any != nullptr) *any = found;
    return total;
}

// ---- purchases ----

namespace {

BuyDecision FreeShopOne(int32_t itemId, int32_t count) {
    BuyDecision d;
    d.itemIds.push_back(static_cast<uint32_t>(itemId));
    d.counts.push_back(static_cast<uint16_t>(count));
    return d;
}

BuyDecision FreeShopRefusal(const char* key) {
    BuyDecision d;
    d.refusalKey = key;
    return d;
}

}  // namespace

// An empty decision means there is nothing to buy, while a refusal carries a text key for the
// reason.
BuyDecision Model::BuyChoice() const {
    const int32_t item = ChosenItem();
    const int32_t count = ChosenCount();
    if (item <= 0) return {};
    const int64_t price = PriceOf(item);
    // Partners are paid from exHeld instead of money, one at a time whatever the count, and
    // without asking for the own player.
    if (tab_ == kTabPartner) {
        if (price < 0) return {};
        if (price > world_.exHeld) return FreeShopRefusal("GAME_FREESHOP_PRICE_EX_OVER");
        return FreeShopOne(item, 1);
    }
    if (!world_.ownPlayer || price < 0) return {};
    int64_t total = 0;
    // A product too large for 64 bits is refused like one above the money held; the order of the
    // tests keeps total from being compared in that case.
    if (!FreeShopMultiply(price, count, &total) || total > world_.money) {
        return FreeShopRefusal("GAME_SMSG_RECV_SHORTOFMONEY_TEXT");
    }
    return FreeShopOne(item, count);
}

BuyDecision Model::BuyHairItem() const {
    const ItemMasterRecord* item = SelectedHairItem();
    if (item == nullptr || !world_.ownPlayer) return {};
    const int64_t price = PriceOf(item->id);
    if (price < 0) return {};
    if (price > world_.money) return FreeShopRefusal("GAME_SMSG_RECV_SHORTOFMONEY_TEXT");
    return FreeShopOne(item->id, 1);
}

// Either pointer may be null, and names are appended without clearing the vector. The answer says
// whether the own player can pay the whole sum, so an overflowing sum, held at INT64_MAX, is
// compared like any other.
bool Model::AllBuyConfirmation(std::vector<std::u16string>* names, int64_t* total) const {
    int64_t sum = 0;
    for (const TryOnEntry& e : set_) {
        if (e.itemId <= 0 || e.serial != 0) continue;
        const int64_t price = PriceOf(e.itemId);
        const ItemMasterRecord* row = FindKnownItem(e.itemId);
        if (price < 0 || row == nullptr) continue;
        if (names != nullptr) names->push_back(row->name);
        if (__builtin_add_overflow(sum, price, &sum)) sum = INT64_MAX;
    }
    if (total != nullptr) *total = sum;
    return world_.ownPlayer && sum <= world_.money;
}

// Takes each tried-on item with a price once, in entry order, up to kBuyMax. The money is not
// checked here; that answer comes from AllBuyConfirmation.
BuyDecision Model::AllBuy() const {
    BuyDecision d;
    for (const TryOnEntry& e : set_) {
        if (e.itemId <= 0 || e.serial != 0 || PriceOf(e.itemId) < 0) continue;
        if (static_cast<int32_t>(d.itemIds.size()) >= kBuyMax) break;
        d.itemIds.push_back(static_cast<uint32_t>(e.itemId));
        d.counts.push_back(1);
    }
    return d;
}

}  // namespace free_shop
