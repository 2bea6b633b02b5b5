#pragma once
// Where the minigame lobby's windows open: at the place the settings keep
// under their section ("px"/"py"), else centred on the desktop, with the
// size of their layout's BASE box (or a default size without one).
#include <cstdint>
#include <string>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_dialog.h"

struct MinigameWindowPlace {
    static constexpr int32_t kUnset = -1024;
    const char* section;
    int32_t x = kUnset, y = kUnset;
    // Reads the kept place once.
    void Load();
    // Keeps the window's place in the settings.
    void Save(const vanta::Rect& r);
    // A value of 0 or more replaces the coordinate.
    void Set(int32_t px, int32_t py);
};

// Creates the dialog on the desktop; false without a desktop or on failure.
bool OpenMinigameDialog(CCtrlDialog& window, WindowParamId layout, MinigameWindowPlace& place, uint32_t style,
                        int32_t command, const std::u16string& title, int32_t width, int32_t height);
