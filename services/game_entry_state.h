#pragma once
// Values the game-entry message handlers keep for the HUD: the own
// character's entry-mode flag, the entry-mode value (bit 0 of its own
// message updates it) and the account flags word. Main thread only.
#include <cstdint>

struct GameEntryState {
    int8_t entryModeFlag = 0;
    int32_t entryModeValue = 0;
    uint32_t accountFlags = 0;  // bit 1 lists the privilege window in the shortcut menu
    uint8_t loginPortalKind = 0;  // from the account login answer; 3 = the WARRENDY portal
};

GameEntryState& GetGameEntryState();
