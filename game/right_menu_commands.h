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

// Puts the text on the clipboard as Unicode text (without a trailing zero);
// false when the clipboard cannot be written.
bool CopyTextToClipboard(const std::u16string& text);

// What the commands need of other subsystems that this layer cannot reach:
// the windows they open and the furniture's owner; the windows install them.
struct MenuCommandHooks {
    std::function<void(int32_t targetId)> openCharaInfo;          // 100
    std::function<void()> openEmotionWindow;                      // 174
    // The sowing window (an empty crop place of the own farm) or the crop
    // information window for a crop index.
    std::function<void(int32_t cropIndex)> openCropWindow;
    std::function<int32_t(int32_t furnitureId)> furnitureOwner;   // owner's character id, 0 none
    std::function<int32_t()> ownRingId;
    std::function<int32_t()> castleRingId;                        // the ring owning the castle the player is in
};
MenuCommandHooks& GetMenuCommandHooks();
