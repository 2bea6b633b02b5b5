#include "windows/partner/partner_protect.h"

namespace {
bool g_running = false;
}

bool IsPartnerProtectStageRunning() { return g_running; }
void SetPartnerProtectStageRunning(bool running) { g_running = running; }
