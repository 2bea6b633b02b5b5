#pragma once
// Trying items on a copy of the own character: which preview an item opens,
// the places an item covers, the outfit that results when an item is put
// on, the DEM part preview slots and dressing the window character.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct ItemMasterRecord;

// One place of a look set: the item and the item whose look it shows.
struct LookPlace {
    int32_t itemId = 0;
    int32_t lookId = 0;
    friend bool operator==(const LookPlace&, const LookPlace&) = default;
};
// Places 0..13 are the location codes 6..19.
using LookSet = std::array<LookPlace, 14>;

// What the try-on reads of the windows and dresses. The try-on windows
// install theirs at start-up (`InstallTryOnWindowHooks`); unset, no part
// try-on is open, no look set is stored, nothing is dressed and no window
// opens; the item checks answer from the item table.
struct TryOnHooks {
    std::function<bool()> partTryOnOpen;
    std::function<bool()> compactShopLayout;  // the display option 6
    std::function<bool(int32_t itemId)> hairAllowed;
    // The open try-on window's look set to replace, and the character to dress.
    std::function<void(const LookSet& set)> storeLookSet;
    std::function<void(const LookSet& set, const ItemMasterRecord* tried)> dressCharacter;
    std::function<bool(const ItemMasterRecord* item)> canWear;  // CanEquip with the preview flag
    std::function<void(int32_t mode, int32_t itemId)> openTryOnWindow;
};
TryOnHooks& GetTryOnHooks();

// 0 none, 1 equipment, 2 DEM part, 3 hair, 4 hair colour, 5 face change,
// 6 motion, 7 extra emotion, 8 furniture.
int32_t GetPreviewKind(const ItemMasterRecord* item, int32_t fusedItemId);
// The places the item covers, written with the pair.
void ApplyItemToLookSet(int32_t itemId, int32_t lookId, LookSet& set);
// The item's main place and, with full, the further places it takes given
// what the current set holds.
void ApplyItemToOutfit(int32_t itemId, int32_t lookId, const LookSet& current, LookSet& out, bool full);
// The equipment try-on window opened in a mode (4: beside the shop browser)
// with the item put on it, through the try-on windows' hook; nothing while
// they have installed none.
void RequestTryOnWindow(int32_t mode, int32_t itemId);
