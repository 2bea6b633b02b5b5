#pragma once
// Where the minigame lobby's windows open: at the place the settings keep
// under their section ("px"/"py"), else centred on the desktop, with the
// size of their layout's BASE box (or a default size without one).
#include <cstdint>
#include <string>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_dialog.h"

// A window without a section (nullptr) is never read nor kept: it opens
// centred each time.
struct MinigameWindowPlace : WindowPlacement {
    explicit MinigameWindowPlace(const char* section) : WindowPlacement(section != nullptr ? section : "") {}
    // Reads the kept place once.
    void Load() { Read(kUnread, kUnread); }
    // Keeps the window's place in the settings.
    void Save(const vanta::Rect& r) { Remember(r.left, r.top); }
    // A value of 0 or more replaces the coordinate.
    void Set(int32_t px, int32_t py);
};

// Creates the dialog on the desktop; false without a desktop or on failure.
bool OpenMinigameDialog(CCtrlDialog& window, WindowParamId layout, MinigameWindowPlace& place, uint32_t style,
                        int32_t command, const std::u16string& title, int32_t width, int32_t height);
