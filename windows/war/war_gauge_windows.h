#pragma once
// The state the recapture gauge windows share with the war order windows:
// which war order windows are open (their own windows keep only that), the
// gauge and war order window shown last, the gauge window's pass-through
// state when it was last closed. The war music is the war order state's
// (war_order_mng.h). The gauge
// windows themselves are in recapture_gauge_wnd.h; the maps, gauges and
// owners they show and the war order timer are the war order data's
// (war_orders.h). Main thread only.
#include <cstdint>

enum class WarGaugeWindow : uint8_t { None, WarOrder, WarOrderMini, RecaptureGauge, RecaptureGaugeMini };

struct WarGaugeState {
    static constexpr int32_t kSmall = 0;
    static constexpr int32_t kLarge = 1;

    bool warOrderOpen = false;
    bool warOrderMiniOpen = false;
    uint8_t warOrderMiniState = 0;  // the mini war-order window's state byte
    int32_t lastGauge = kSmall;     // gauge window shown last
    int32_t lastWarOrder = kSmall;  // war order window shown last
    int32_t passThrough = 0;        // the gauge window's pass-through state when last closed
    int32_t warOrderPassThrough = 0;  // the war order window's, when last closed
    WarGaugeWindow lastShown = WarGaugeWindow::None;  // the last window a close found open

    // -1 unless the war order timer runs; 0 when its time is over; else the
    // whole minutes left.
    static int32_t GetRemainingMinutes(uint32_t nowMs);
};
WarGaugeState& GetWarGaugeState();

// Opens one of the four windows (the gauge windows through their openers).
void OpenWarGaugeWindow(WarGaugeWindow window);
// The war order windows (war_order_wnd.h); the open flags above follow them.
void OpenWarOrderWnd();
void OpenWarOrderMiniWnd();
// Opens the war order window shown last.
void OpenLastWarOrderWnd();
bool IsWarOrderWindowOpen();
void CloseWarOrderWnd();
void CloseWarOrderMiniWnd();

// Opens the gauge window shown last (the large one when lastGauge is 1).
void OpenLastRecaptureGauge();
bool IsRecaptureGaugeOpen();
// Closes both gauge windows and both war order windows.
void CloseAllWarGaugeWindows();

// Resets the shared gauge and war-order state as a whole.
void ResetWarGaugeState();
