#pragma once
#include <cstdint>
// What the world route search asks of the own player, installed by the
// character task while it lives.

// Installs (on) or removes the own player's route hooks.
void InstallOwnPlayerRouteHooks(bool on);

// The trace of the party list's route entry: the world route search starts
// tracing the member (or says the member cannot be traced), and the own
// player follows the member from the next frame on. False when refused.
bool StartPartyMemberTrace(int32_t memberId);
