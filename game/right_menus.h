#pragma once
// Right-click menus of the field's characters: the builders choose the
// entries (a text key and a command number) for the target's kind from what
// the own player and the target are; the chosen command comes back to the
// input task. One menu at a time. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RightMenuItem {
    std::u16string text;
    int32_t kind = 82;  // the entry's text colour, an index of TextColorTable (82: the menus' brown)
    int32_t command = 0;
};

struct RightMenuState {
    std::vector<RightMenuItem> items;
    int32_t targetId = -1;
    int32_t menuKind = 0;  // 0 main, 1 second level, 2 hover selection
};
RightMenuState& GetRightMenuState();
void ClearRightMenu();

// What the builders ask of the own player and the target; the character
// code installs its answers. Unset questions answer false or 0.
struct MenuQueries {
    std::function<bool()> ownExists;
    std::function<bool(int32_t id)> targetExists;
    std::function<uint32_t(int32_t id)> kindFlags;
    // Own player.
    std::function<int32_t()> ownFormState;
    std::function<bool()> ownPossessionFlag;
    std::function<bool()> ownHasLinks;
    std::function<int32_t()> ownFormFlag;
    std::function<bool()> ownPossessionLock;
    std::function<int32_t()> partyRole;  // 0 none, 1 member, 2 leader
    std::function<bool()> ownHasBond;
    std::function<bool()> ownSitting;
    std::function<bool()> ownSignBoardShown;
    std::function<int32_t()> ownJobId;
    std::function<bool()> ownOutOfBody;  // status word 11 bit 21
    std::function<bool()> ownInChatRoom;
    std::function<int32_t()> recycleValue;
    std::function<int32_t()> mapKind;
    std::function<bool()> worldMapHasPosition;  // installed by the world map
    std::function<int32_t()> petPlaceKind;  // the kind of the item in place 18
    std::function<std::array<bool, 4>()> ownPossessionPlacesLinked;
    std::function<std::array<bool, 3>()> ownRidePlacesLinked;
    std::function<uint32_t()> playerOptionFlags;
    // Targets.
    std::function<bool(int32_t id)> linkedToOwnByPossession;
    std::function<int32_t(int32_t id)> formCode;
    std::function<int32_t(int32_t id)> formFlag;
    std::function<bool(int32_t id)> nameBlocked;
    std::function<bool()> blockListHasRoom;
    std::function<bool(int32_t id)> stallOpen;
    std::function<bool()> canAccessNpc;
    std::function<bool(int32_t id)> canInviteParty;
    std::function<bool(int32_t id)> canInviteRing;
    std::function<int32_t(int32_t id)> bondInvite;  // 1 invite, 0 none; leave entries from bondLeaves
    std::function<int32_t(int32_t id)> bondLeaves;
    std::function<bool(int32_t id)> dataFlag29;
    std::function<bool(int32_t id)> ownPartnerPet;  // owner is the own player and pet kind 23
    std::function<bool(int32_t id)> partnerHasCustomTalk;
    std::function<int32_t(int32_t id)> golemKind;
    std::function<bool(int32_t id)> combatNpcRemovable;  // map kind 17, not fixed, other type than the stage's
    std::function<std::array<bool, 4>(int32_t id)> targetPlacesFilled;  // places 8, 9, 4, 5
    // Furniture.
    std::function<bool(int32_t id)> furnitureLive;
    std::function<int32_t(int32_t id)> seatState;  // -1 not a seat, 0 free, 1 own player sits here, 2 elsewhere
    std::function<int32_t(int32_t id)> furnitureAccess;  // 0 ordinary, 1 NPC, 2 ride pet, 3 expansion, 4 attraction, 5 no access
    std::function<bool()> gardenSetting;
    std::function<bool()> castleSetting;
    std::function<bool()> ringRole17;
    std::function<uint32_t(int32_t id)> expansionFlags;
    std::function<int32_t(int32_t id)> attractionUnitState;
    std::function<bool(int32_t id)> castlePlacementAllowed;
    std::function<bool(int32_t id)> castleRemovalAllowed;
    std::function<bool(int32_t id)> alwaysPassable;
    std::function<bool(int32_t id)> passThrough;
    // Shows the menu (the popup menu of the input task).
    std::function<void(const RightMenuState& state)> show;
};
MenuQueries& GetMenuQueries();

// Opens the menu of the target's kind; false when none opens.
bool RightClickMenu(int32_t targetId);
// The second-level menus 0-6 (commands 102, 105, 108, 113, 118, 122, 130).
bool ShowSubMenu(int32_t targetId, int32_t type);
// The housing edit menu of furniture that is not live yet.
bool ShowPlacedFurnitureMenu(int32_t furnitureId);
