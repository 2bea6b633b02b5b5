#pragma once
// The flying garden's and the house's windows as the housing and mannequin
// messages reach them: the garden part slots, the garden creation window
// and the three mannequin windows. Least versions: each
// keeps what it was given, whether it is open and its refreshes; drawing and
// input come with the windows. Main thread only.
#include <array>
#include <cstdint>

#include "ui/framework/window_record.h"

// The garden part slots ("CFlyGardenEquipWnd"): refreshes its eight icons.
class CFlyGardenEquipWnd : public WindowRecord {
public:
    static CFlyGardenEquipWnd& Instance();
    void Reset() { *this = CFlyGardenEquipWnd(); }
    int32_t iconRefreshes = 0;
};

// The garden creation window ("GAME_FLYGARDEN_MAKE_WND"): five switches
// (flag bits 0, 1, 8, 9, 10) and the grade choices it enables.
class CFlyGardenWnd : public WindowRecord {
public:
    static CFlyGardenWnd& Instance();
    void Reset() { *this = CFlyGardenWnd(); }
    std::array<bool, 5> switches{};
    int32_t grade = 0;
    int32_t enabledGrades = 0;
};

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
