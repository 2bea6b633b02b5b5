#include "windows/status/status_windows.h"

#include <algorithm>

#include "windows/status/element_win.h"
#include "windows/status/attribute_confirm_wnd.h"
#include "windows/status/equip_window.h"

namespace {
int32_t g_dualJobStatusRefreshes = 0;
int32_t g_transMigrationAddRefreshes = 0;
int32_t g_talewindRefreshes = 0;

template <class T, size_t N>
void CopyInto(std::array<T, N>& to, const T* from, int32_t count) {
    if (from == nullptr) return;
    std::copy_n(from, std::clamp<int32_t>(count, 0, static_cast<int32_t>(N)), to.begin());
}
}  // namespace

CStatusUpWin& CStatusUpWin::Instance() {
    static CStatusUpWin window;
    return window;
}

void CStatusUpWin::TakeValues(const uint16_t* values, int32_t count, const uint32_t* wide, int32_t wideCount,
                              uint32_t a, uint32_t b) {
    CopyInto(base_, values, count);
    if (values != nullptr && count > 15) CopyInto(further_, values + 15, count - 15);
    CopyInto(wide_, wide, wideCount);
    singleA_ = a;
    singleB_ = b;
}

void CStatusUpWin::SetSwitches(uint8_t flags) {
    for (size_t i = 0; i < switches_.size(); ++i) switches_[i] = (flags >> i) & 1;
}


void RefreshStatusDualJobWin() { ++g_dualJobStatusRefreshes; }
int32_t GetStatusDualJobWinRefreshes() { return g_dualJobStatusRefreshes; }

void RefreshTransMigrationAddWnd() { ++g_transMigrationAddRefreshes; }
int32_t GetTransMigrationAddRefreshes() { return g_transMigrationAddRefreshes; }
void RefreshTalewindWindows() { ++g_talewindRefreshes; }
int32_t GetTalewindWindowRefreshes() { return g_talewindRefreshes; }

void ResetStatusWindows() {
    CStatusUpWin::Instance().Reset();
    CElementWin::Instance().ResetValues();
    g_dualJobStatusRefreshes = 0;
    g_transMigrationAddRefreshes = 0;
    g_talewindRefreshes = 0;
}
