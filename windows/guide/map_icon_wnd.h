#pragma once
// Two small caption-less windows at the right edge of the screen beside the
// minimap: the map icon (one button that opens and closes the minimap) and
// the flying-garden icon (uses one of the two garden warp items of the bag,
// where the map allows it). Both open at game entry and close with the
// close-all routine.
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

inline constexpr int32_t kMapIconCommand = 191;
inline constexpr int32_t kMapIconButtonId = 382;
inline constexpr int32_t kGardenItemA = 10022700;
inline constexpr int32_t kGardenItemB = 10022701;

// The garden icon's choice: -1 no item, 0 item A, 1 item B; bag bits 1 (A)
// and 2 (B). Both items keep a choice already made.
int32_t GardenIconSelection(int32_t bagBits, int32_t selected);
// The picture of the garden icon.
int32_t GardenIconPicture(int32_t selected, bool usableHere, bool hover);

class CMapIconWnd : public CCtrlDialog {
public:
    static CMapIconWnd& Instance();
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void Draw() override;
    int32_t Update() override;
    vanta::CButton button;
};

class CGardenIconWnd : public CCtrlDialog {
public:
    static CGardenIconWnd& Instance();
    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    // The bag bits and the choice from the bag.
    void Refresh();
    int32_t Selected() const { return selected_; }
    int32_t BagBits() const { return bagBits_; }
    bool HasKey() const { return (bagBits_ & 1) != 0; }
    bool HasSubKey() const { return (bagBits_ & 2) != 0; }
    // No items and no choice (logout, tests).
    void Reset() {
        bagBits_ = 0;
        selected_ = -1;
        hover_ = false;
    }

private:
    int32_t selected_ = -1;
    int32_t bagBits_ = 0;
    bool hover_ = false;
};

void OpenMapIconWnd();
void CloseMapIconWnd();
void OpenGardenIconWnd();
void CloseGardenIconWnd();
void RegisterMapIconWindows();
