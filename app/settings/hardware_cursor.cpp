/*
 * Keeps one process-wide cursor flag, off until SetHardwareCursor changes it.
 */
#include "app/settings/hardware_cursor.h"

namespace {
bool g_hardwareCursor = false;
}

void SetHardwareCursor(bool on) { g_hardwareCursor = on; }
bool IsHardwareCursor() { return g_hardwareCursor; }
