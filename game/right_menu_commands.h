#pragma once
// What the entries of the right-click menus do: the popup menu answers the
// input task with the chosen command number, and these executors carry it
// out for the target the menu was built for (looked up again now).
#include <cstdint>
#include <functional>
#include <string>

void RunRightMenuCommand(int32_t command, int32_t targetId);
void RunSubMenuCommand(int32_t command, int32_t targetId);

// The "【name】" label of furniture owned by a ring member, shown in front of
// its name in the hover selection menu; empty for every other character.
std::u16string GetRingOwnerLabel(int32_t objectId);

// The right-click menu of an entry of the furniture list window: the
// furniture menu for a piece that is placed (or not found), else the edit
// menu of the housing modes.
bool ShowFurnitureListMenu(int32_t furnitureId);

// Puts the text on the clipboard as Unicode text (without a trailing zero);
// false when the clipboard cannot be written.
bool CopyTextToClipboard(const std::u16string& text);

// Starts moving a placed furniture (147 garden, 177 castle): action mode
// 5, the piece hidden and the placing furniture dressed like it; 177 also
// sends the start-moving request of its room kind. False when the furniture
// is not found.
bool MoveFurnitureFromMenu(int32_t command, int32_t targetId);

// A bond invitation to the character as the own player's rank allows: 8160
// (asking him as a pupil) for a third-tier job or a level past 54, else 8164
// (asking him as a master) for a first-tier job up to level 50. The send's
// result, or kNoBondInvite when the rank allows neither or there is no own
// player.
constexpr int32_t kNoBondInvite = 1;
int32_t SendBondInviteByOwnRank(uint32_t charaId);

// The chat-room leave box of the own character's menu (answer 3630 to the
// input task); nothing while a leave box is open.
void ShowOwnChatRoomLeaveBox();

// What the commands need of other subsystems that this layer cannot reach:
// the windows they open and the furniture's owner; the windows install them.
struct MenuCommandHooks {
    // The character information window (100, the middle button); false
    // when it cannot be opened for the character.
    std::function<bool(int32_t targetId)> openCharaInfo;
    std::function<void()> openEmotionWindow;                      // 174
    // The sowing window (an empty crop place of the own farm) or the crop
    // information window for a crop index.
    std::function<void(int32_t cropIndex)> openCropWindow;
    // The owner's character id, 0 none; by default the furniture's owner value.
    std::function<int32_t(int32_t furnitureId)> furnitureOwner;
    // By default the own player's ring and the ring owning the castle the
    // player is in (the own castle state).
    std::function<int32_t()> ownRingId;
    std::function<int32_t()> castleRingId;
};
MenuCommandHooks& GetMenuCommandHooks();
