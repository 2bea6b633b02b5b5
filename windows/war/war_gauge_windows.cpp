#include "windows/war/war_gauge_windows.h"

namespace {

bool& OpenFlag(WarGaugeWindow window) {
    WarGaugeState& s = GetWarGaugeState();
    switch (window) {
        case WarGaugeWindow::WarOrder:
            return s.warOrderOpen;
        case WarGaugeWindow::WarOrderMini:
            return s.warOrderMiniOpen;
        case WarGaugeWindow::RecaptureGauge:
            return s.recaptureGaugeOpen;
        default:
            return s.recaptureGaugeMiniOpen;
    }
}

void Close(WarGaugeWindow window) {
    bool& open = OpenFlag(window);
    if (!open) return;
    open = false;
    GetWarGaugeState().lastShown = window;
}

}  // namespace

WarGaugeState& GetWarGaugeState() {
    static WarGaugeState state;
    return state;
}

void OpenWarGaugeWindow(WarGaugeWindow window) {
    if (window != WarGaugeWindow::None) OpenFlag(window) = true;
}

void CloseWarOrderWnd() { Close(WarGaugeWindow::WarOrder); }
void CloseWarOrderMiniWnd() { Close(WarGaugeWindow::WarOrderMini); }
void CloseRecaptureGaugeWnd() { Close(WarGaugeWindow::RecaptureGauge); }
void CloseRecaptureGaugeMiniWnd() { Close(WarGaugeWindow::RecaptureGaugeMini); }
void ResetWarGaugeState() { GetWarGaugeState() = WarGaugeState{}; }
