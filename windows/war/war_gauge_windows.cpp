/*
 * Opens and closes the war order and recapture gauge windows and holds the one state record they
 * share. The openers for the last window choose large or small from that record, while the
 * remaining minutes are worked out from the war order data.
 */
#include "windows/war/war_gauge_windows.h"

#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/war_orders.h"

WarGaugeState& GetWarGaugeState() {
    static WarGaugeState state;
    return state;
}

int32_t WarGaugeState::GetRemainingMinutes(uint32_t nowMs) {
    const WarOrderData& data = GetWarOrderData();
    if (data.resultState != 1) return -1;
    // nowMs must come from the clock that set timerStart; the unsigned difference survives a wrap
    // of that counter. With 600 seconds and 125 gone, 475 remain and 7 is returned; under 60
    // seconds gives 0.
    const uint32_t elapsed = (nowMs - data.timerStart) / 1000;
    if (elapsed >= data.timerSeconds) return 0;
    return static_cast<int32_t>((data.timerSeconds - elapsed) / 60);
}

void OpenWarGaugeWindow(WarGaugeWindow window) {
    switch (window) {
        case WarGaugeWindow::WarOrder: OpenWarOrderWnd(); break;
        case WarGaugeWindow::WarOrderMini: OpenWarOrderMiniWnd(); break;
        case WarGaugeWindow::RecaptureGauge: OpenRecaptureGaugeWnd(); break;
        case WarGaugeWindow::RecaptureGaugeMini: OpenRecaptureGaugeMiniWnd(); break;
        default: break;
    }
}

void OpenLastWarOrderWnd() {
    if (GetWarGaugeState().lastWarOrder == WarGaugeState::kLarge) {
        OpenWarOrderWnd();
    } else {
        OpenWarOrderMiniWnd();
    }
}

bool IsWarOrderWindowOpen() {
    const WarGaugeState& s = GetWarGaugeState();
    return s.warOrderOpen || s.warOrderMiniOpen;
}



void OpenLastRecaptureGauge() {
    if (GetWarGaugeState().lastGauge == WarGaugeState::kLarge) {
        OpenRecaptureGaugeWnd();
    } else {
        OpenRecaptureGaugeMiniWnd();
    }
}

bool IsRecaptureGaugeOpen() { return IsRecaptureGaugeWndOpen() || IsRecaptureGaugeMiniWndOpen(); }

void CloseAllWarGaugeWindows() {
    CloseRecaptureGaugeMiniWnd();
    CloseRecaptureGaugeWnd();
    CloseWarOrderWnd();
    CloseWarOrderMiniWnd();
}

// Replaces the record only and closes no window, so the open flags read false afterwards whatever
// is on screen.
void ResetWarGaugeState() { GetWarGaugeState() = WarGaugeState{}; }
