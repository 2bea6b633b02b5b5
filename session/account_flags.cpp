/*
 * Holds one process-wide flags word, 0 until set; each set replaces it whole.
 */
#include "session/account_flags.h"

namespace {
uint32_t g_accountFlags = 0;
}  // namespace

uint32_t GetAccountFlags() { return g_accountFlags; }
void SetAccountFlags(uint32_t flags) { g_accountFlags = flags; }
