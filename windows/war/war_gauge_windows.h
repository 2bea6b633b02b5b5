#pragma once
// The war-order and recapture-gauge windows, big and mini, as far as the
// game session closes them at the end of a map change: which are open, and
// the shared gauge state that notes which one was shown last.
#include <cstdint>

enum class WarGaugeWindow : uint8_t { None, WarOrder, WarOrderMini, RecaptureGauge, RecaptureGaugeMini };

struct WarGaugeState {
    bool warOrderOpen = false;
    bool warOrderMiniOpen = false;
    uint8_t warOrderMiniState = 0;  // the mini war-order window's state byte
    bool recaptureGaugeOpen = false;
    bool recaptureGaugeMiniOpen = false;
    WarGaugeWindow lastShown = WarGaugeWindow::None;  // the last window a close found open
};
WarGaugeState& GetWarGaugeState();

void OpenWarGaugeWindow(WarGaugeWindow window);
// Each closes its window when open and notes it as the one shown.
void CloseWarOrderWnd();
void CloseWarOrderMiniWnd();
void CloseRecaptureGaugeWnd();
void CloseRecaptureGaugeMiniWnd();
// Resets the shared gauge and war-order state as a whole.
void ResetWarGaugeState();
