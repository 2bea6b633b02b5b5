#pragma once
// The house's windows as the mannequin messages reach them: the three
// mannequin windows. Least versions: each
// keeps what it was given, whether it is open and its refreshes; drawing and
// input come with the windows. Main thread only.
#include <array>
#include <cstdint>

#include "ui/framework/window_record.h"

// The mannequin windows: the slots ("GAME_MANNEQUINMNG_TITLE"), the editor
// of one slot ("GAME_MANNEQUIN_TITLE") and the extended options.
class CMannequinMngWindow : public WindowRecord {
public:
    static CMannequinMngWindow& Instance();
    void Reset() { *this = CMannequinMngWindow(); }
    // A refresh of the open window.
    void RefreshIfOpen() {
        if (IsOpen()) Refresh();
    }
};

class CMannequinWindow : public WindowRecord {
public:
    static CMannequinWindow& Instance();
    void Reset() { *this = CMannequinWindow(); }
    void RefreshIfOpen() {
        if (IsOpen()) Refresh();
    }
    int32_t slot = -1;
    int32_t selectedEquipSlot = -1;
};

class CMannequinExWindow : public WindowRecord {
public:
    static CMannequinExWindow& Instance();
    void Reset() { *this = CMannequinExWindow(); }
};
