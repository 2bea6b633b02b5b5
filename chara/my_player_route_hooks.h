#pragma once
// What the world route search asks of the own player, installed by the
// character task while it lives.

// Installs (on) or removes the own player's route hooks.
void InstallOwnPlayerRouteHooks(bool on);
