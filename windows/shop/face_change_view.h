#pragma once
// The face change view and the hair try-on window (least versions): whether
// they are open, in which mode, and what the server gave them.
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

struct HairTryOnWindow {
    bool open = false;
    int32_t hairSet = -1;
    int32_t first = -1;
    int32_t second = -1;
    // The hair shown after the server applied it.
    int32_t shownSet = -1;
    int32_t shownEntry = -1;
    int32_t shownStyle = -1;
    int32_t shownColour = -1;
};
HairTryOnWindow& GetHairTryOnWindow();
void OpenHairTryOnWindow(int32_t hairSet, int32_t a, int32_t b);
void CloseHairTryOnWindow();
