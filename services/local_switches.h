#pragma once
// The edition switches the shell reads from the text table at start-up
// (ApplyLocalSystemSwitches, app/client_entry.h), for every game folder.
#include <cstdint>

// Edition switches read from the text table.
struct LocalSystemSwitches {
    bool shopItemIconChange = false;
    bool alarmTimer = false;
    bool kphLogin = false;
    bool guestId = false;
    bool singleSignOn = false;
    bool virtualKeyboard = false;
    uint8_t country = 0;
    bool npcGraphDraw = false;
    bool kphSingleSignOn = false;
    bool newYear = false;
};
const LocalSystemSwitches& GetLocalSystemSwitches();
// The switches as the shell fills them.
LocalSystemSwitches& EditLocalSystemSwitches();

// An edition switch of the text table: on when its text begins with "1".
bool IsTextSwitchOn(const char* key);
