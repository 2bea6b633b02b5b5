/*
 * Works out what an outfit becomes when an item is tried on. Two tables by item kind drive it: the
 * places a worn item covers, and the places a new item takes given the current set. TryOnItem
 * clears each worn item whose covered places meet the taken ones, writes the new item at its main
 * places, drops what can't be worn, then passes the result to the window hooks. The hooks and the
 * five part slots are static state shared by all callers, and an unset hook is skipped.
 */
#include "game/try_on.h"

#include <initializer_list>
#include <vector>

#include "data/item_container.h"
#include "data/motion_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"

namespace {

using Places = std::vector<int32_t>;

// Slots 0 to 3 take the single parts of kinds 126 to 129, slot 4 the set forms. The entries are
// not owned here.
std::array<const ItemMasterRecord*, 5>& PartSlots() {
    static std::array<const ItemMasterRecord*, 5> slots{};
    return slots;
}

const TryOnHooks& InstalledTryOnHooks() { return GetTryOnHooks(); }
bool PartTryOnOpen() { return InstalledTryOnHooks().partTryOnOpen && InstalledTryOnHooks().partTryOnOpen(); }

// The open try-on window's look set becomes the outfit.
void StoreLookSet(const LookSet& set) {
    if (InstalledTryOnHooks().storeLookSet) InstalledTryOnHooks().storeLookSet(set);
}
bool In(int32_t kind, int32_t first, int32_t last) { return kind >= first && kind <= last; }
bool TwoHanded(const ItemMasterRecord* e) { return e && (e->itemFlags & kItemFlagBothHands); }

// The places of ApplyItemToLookSet by kind.
Places CoveredPlaces(const ItemMasterRecord* e) {
    // Looks at the item alone, unlike OutfitPlaces, which also reads the current set. Kinds 65 and
    // 66 get no places here, so a newly tried item never clears them by overlap.
    const int32_t k = ItemKindOf(e);
    if (k == 54 || k == 55) return {0, 1};
    if (k == 56) return {2, 3};
    if (k == 57 || k == 81) return {4};
    if (k == 58 || k == 64 || k == 107) return {9};
    if (k == 59 || k == 62 || k == 127) return {5};
    if (k == 60 || k == 69 || k == 128) return {6};
    if (k == 61 || k == 83 || k == 129) return {7};
    if (k == 63 || k == 70 || k == 77) return {10};
    if (k == 67) return {11};
    if (k == 68 || k == 75) return {5, 6};
    if (k == 71) return {10, 6};
    if (k == 72) return {0, 1, 2, 3};
    if (k == 73) return {1};
    if (k == 74) return {3};
    if (k == 76) return {5, 6, 10, 11};
    if (k == 78) return {5, 2, 3, 6, 10, 11};
    if (k == 79) return {5, 2, 3, 0, 1, 6, 10, 11};
    if (k == 80) return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    if (k == 82) return {13};
    if (IsPetKind(k)) return {12};
    if (In(k, 93, 101) || k == 106 || In(k, 108, 111) || In(k, 113, 115) || k == 130) {
        return TwoHanded(e) ? Places{8, 9} : Places{8};
    }
    if (k == 102) return {9, 8};
    if (In(k, 103, 105) || In(k, 118, 121)) return {8, 9};
    if (k == 112) return {5, 6, 8, 9, 12};
    if (k == 116 || k == 117) return {8, 9, 6, 10};
    if (In(k, 122, 125)) return {8, 9, 0, 5, 6, 7};
    if (k == 126) return {0};
    return {};
}

const ItemMasterRecord* EntryOf(const LookPlace& p) {
    // An item shown with another item's look counts as the look's kind, so the look decides how it
    // meets other items.
    return FindKnownItem(p.lookId != 0 ? p.lookId : p.itemId);
}
int32_t KindAt(const LookSet& set, int32_t place) { return ItemKindOf(EntryOf(set[static_cast<size_t>(place)])); }

// The main places and the further places of ApplyItemToOutfit.
std::pair<Places, Places> OutfitPlaces(const ItemMasterRecord* e, const LookSet& cur) {
    const int32_t k = ItemKindOf(e);
    // The worn items at places 10, 5 and 6 decide the further places of several kinds below.
    const int32_t shoes = KindAt(cur, 10), upper = KindAt(cur, 5), lower = KindAt(cur, 6);
    const bool bootsOrFull = shoes == 70 || shoes == 71 || shoes == 77;
    switch (k) {
        case 54: return {{0}, {1}};
        case 55: return {{1}, {0}};
        case 56: return {{2}, {3}};
        case 57:
        case 81: return {{4}, {}};
        case 59:
        case 62:
        case 127: return {{5}, {}};
        case 60: return {{6}, shoes == 77 ? Places{10} : Places{}};
        case 61:
        case 83:
        case 129: return {{7}, {}};
        case 63: return {{10}, {}};
        // Kind 65 goes to place 8 unless place 9 holds a kind 102; then it takes nothing and the
        // outfit stays as it was.
        case 65: return {KindAt(cur, 9) == 102 ? Places{} : Places{8}, {}};
        // The mirror case: kind 66 goes to place 9 unless place 8 holds one of the kinds 103 to
        // 105.
        case 66: return {In(KindAt(cur, 8), 103, 105) ? Places{} : Places{9}, {}};
        case 58:
        case 64:
        case 107: return {{9}, {}};
        case 67: return {{11}, {}};
        case 68: return {{5}, bootsOrFull ? Places{6, 10} : Places{6}};
        case 69: return {{6}, bootsOrFull ? Places{10} : Places{}};
        // Boots take place 6 only over these kinds. Over a kind 68, which covers 5 and 6, the
        // added 6 makes the two overlap, so the kind 68 is cleared; with 10 alone both would stay.
        case 70: return {{10}, (upper == 112 || lower == 69 || upper == 68) ? Places{6} : Places{}};
        case 71: return {{10}, {6}};
        case 72: return {{0}, {1, 2, 3}};
        case 73: return {{1}, {}};
        case 74: return {{3}, {}};
        case 75: return {{5}, {6}};
        case 76: return {{5}, {6, 10, 11}};
        case 77: return {{10}, upper == 75 ? Places{} : Places{6}};
        case 78: return {{5}, {2, 3, 6, 10, 11}};
        case 79: return {{5}, {2, 3, 0, 1, 6, 10, 11}};
        case 80: return {{5}, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}};
        case 82: return {{13}, {}};
        case 102: return {{9}, {8}};
        // Place 10 is taken as well, unless the shoes there are of kind 70 or 63, which may stay
        // on.
        case 112: return {{8}, shoes == 70 || shoes == 63 ? Places{5, 6, 9, 12} : Places{5, 6, 9, 12, 10}};
        case 116:
        case 117: return {{8}, {9, 10, 6}};
        case 126: return {{0}, {}};
        case 128: return {{6}, {}};
        default: break;
    }
    if (IsPetKind(k)) return {{12}, {}};
    if (In(k, 93, 101) || k == 106 || In(k, 108, 111) || In(k, 113, 115) || k == 130) {
        return {{8}, TwoHanded(e) ? Places{9} : Places{}};
    }
    if (In(k, 103, 105)) return {{8}, {9}};
    if (In(k, 118, 121)) return {{8, 9}, {}};
    if (In(k, 122, 125)) return {{8, 9, 0, 5, 6, 7}, {}};
    return {{}, {}};
}

void Write(LookSet& set, const Places& places, int32_t itemId, int32_t lookId) {
    // Only the listed places are overwritten; the rest of the set keeps its content.
    for (int32_t p : places) set[static_cast<size_t>(p)] = {itemId, lookId};
}

}  // namespace

TryOnHooks& GetTryOnHooks() {
    static TryOnHooks hooks;
    return hooks;
}

void RequestTryOnWindow(int32_t mode, int32_t itemId) {
    if (InstalledTryOnHooks().openTryOnWindow) InstalledTryOnHooks().openTryOnWindow(mode, itemId);
}

int32_t GetPreviewKind(const ItemMasterRecord* item, int32_t fusedItemId) {
    if (!item || (InstalledTryOnHooks().compactShopLayout && InstalledTryOnHooks().compactShopLayout())) return 0;
    const int32_t k = item->kind;
    // Kinds left out here, such as 65, 66 and pets, go on to the checks below.
    if (In(k, 54, 129) && k != 65 && k != 66 && !IsPetKind(k) && !IsPartnerEquipKind(k)) {
        const bool can = CItemManager::Instance().CanEquip(item, true, fusedItemId);
        // A kind in this range ends here: 72 gives 1 and 126 gives 2 if it can be equipped,
        // otherwise 0 without trying the later previews.
        return can ? (k < 118 ? 1 : 2) : 0;
    }
    // From here the order decides: an item that is allowed as hair and also has a preview colour
    // gives 3, not 4.
    if (InstalledTryOnHooks().hairAllowed && InstalledTryOnHooks().hairAllowed(item->id)) return 3;
    if (item->previewColour != 0) return 4;
    if (k == 20) return 8;
    if (k == 23) return 5;
    if (CMotionContainer::Instance().HasMotion(item->id)) return 6;
    if (k == 24) return 7;
    return 0;
}

void ApplyItemToLookSet(int32_t itemId, int32_t lookId, LookSet& set) {
    // The look's entry picks the places, except while the part try-on is open, when the item's own
    // entry does. Both ids are written either way.
    const ItemMasterRecord* e = FindKnownItem(lookId != 0 && !PartTryOnOpen() ? lookId : itemId);
    Write(set, CoveredPlaces(e), itemId, lookId);
}

void ApplyItemToOutfit(int32_t itemId, int32_t lookId, const LookSet& current, LookSet& out, bool full) {
    const ItemMasterRecord* e = FindKnownItem(lookId != 0 && !PartTryOnOpen() ? lookId : itemId);
    const auto [main, further] = OutfitPlaces(e, current);
    Write(out, main, itemId, lookId);
    if (full) Write(out, further, itemId, lookId);
}

LookSet CItemManager::TryOnItem(int32_t itemId, int32_t lookId, const LookSet& current) {
    const ItemMasterRecord* tried = FindKnownItem(itemId);
    const int32_t kind = ItemKindOf(tried);
    if (PartTryOnOpen() && IsDemPartKind(kind)) {
        // Kinds 126 to 129 go to slots 0 to 3 and the other part kinds to slot 4.
        SetAppearanceSlot(tried, kind >= 126 ? kind - 126 : 4);
        lookId = itemId;
    }
    LookSet outfit = current;
    LookSet taken{};
    // The full places go into a scratch set that only serves the overlap test below, so the
    // further places never show the item.
    ApplyItemToOutfit(itemId, lookId, current, taken, true);
    // Walks the unchanged current set while clearing in the outfit, so an item already removed
    // doesn't alter the test of the next one.
    for (size_t p = 0; p < current.size(); ++p) {
        if (current[p].itemId == 0) continue;
        LookSet covered{};
        ApplyItemToLookSet(current[p].itemId, current[p].lookId, covered);
        bool overlaps = false;
        for (size_t q = 0; q < taken.size(); ++q) overlaps = overlaps || (taken[q].itemId != 0 && covered[q].itemId != 0);
        if (!overlaps) continue;
        // Clears by item id, so an item that fills several places goes as a whole. Two separate
        // pieces with the same id go together as well.
        for (LookPlace& place : outfit) {
            if (place.itemId == current[p].itemId) place = {};
        }
    }
    // Written after the clearing, or the new item could be wiped with a worn one of the same id.
    // Only main places are filled: a kind 72 frees 0 to 3 and appears at 0.
    ApplyItemToOutfit(itemId, lookId, current, outfit, false);
    StoreLookSet(outfit);
    for (LookPlace& place : outfit) {
        if (place.itemId == 0) continue;
        const ItemMasterRecord* e = FindKnownItem(place.itemId);
        // Every item in the outfit is checked, not just the new one. A dropped item leaves its
        // place empty, and what it displaced stays off.
        const bool wearable = InstalledTryOnHooks().canWear ? InstalledTryOnHooks().canWear(e) : CanEquip(e, true, 0);
        if (!wearable) place = {};
    }
    // Stored a second time, because the first call passed on the outfit before the wear check.
    StoreLookSet(outfit);
    if (InstalledTryOnHooks().dressCharacter) InstalledTryOnHooks().dressCharacter(outfit, tried);
    return outfit;
}

void CItemManager::SetAppearanceSlot(const ItemMasterRecord* entry, int32_t slot) {
    if (slot < 0 || slot >= 5) return;
    auto& slots = PartSlots();
    // A null entry empties this slot alone and skips the rules between parts and set forms.
    if (!entry) {
        slots[static_cast<size_t>(slot)] = nullptr;
        return;
    }
    // A single part and a set form don't stay together: storing a kind 126 to 129 first removes
    // the set form from slot 4.
    if (slots[4] && IsDemSetFormKind(slots[4]->kind) && In(entry->kind, 126, 129)) slots[4] = nullptr;
    // All slots are emptied before the entry is stored, so the kind 122 itself remains. Other set
    // forms leave slots 0 to 3 as they are.
    if (entry->kind == 122) slots.fill(nullptr);
    slots[static_cast<size_t>(slot)] = entry;
}

const ItemMasterRecord* CItemManager::GetAppearanceSlot(int32_t slot) const {
    return slot >= 0 && slot < 5 ? PartSlots()[static_cast<size_t>(slot)] : nullptr;
}
