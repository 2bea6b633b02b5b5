#pragma once
// The face change view (least version): whether it is open, in which mode,
// and what the server gave it.
#include <cstdint>

class CCamera;

class CFaceChangeViewWnd {
public:
    static CFaceChangeViewWnd& Instance();
    void Reset() { *this = CFaceChangeViewWnd{}; }
    // Opens in mode 0 (item) or 1 (server value); nothing while open.
    void Open(int32_t mode_);
    // Its preview's camera (window character 320007).
    static CCamera& GetCamera();

    bool open = false;
    int32_t mode = 0;
    int32_t value = -1;       // the server value of mode 1
    int32_t tryOnCloses = 0;  // the hair, part and general try-on windows closed before a mode-0 open
};
