#pragma once
// The character manager's share of a map change: the NPC and monster-model
// loads that the loading job runs on the job thread, and the resets of the
// map-change teardown on the main thread.
#include <cstdint>

// Makes the NPCs of the map that appear from the start (on the main
// thread); false when they could not be loaded yet (the loading job tries
// again) or a held map change goes first.
bool CharaMngLoadNpcs(int32_t mapId);
// Prepares the cached models of the map's monsters and combat NPCs (their
// loads start on the main thread).
void LoadMonsterModelCache();
void LoadCombatNpcModelCache();
// The manager's map-change reset: every character but the own player goes,
// with targets, lists, pending loads and timers. serverChange is 1 for the
// server change's variant, 0 for the map change.
void CharaMngMapChangeReset(int32_t serverChange);

// The NPCs of the last successful load (0 before one), and how many loads
// the manager refuses before it accepts one (the loader's readiness; tests).
int32_t GetLoadedNpcMap();
void SetNpcLoadRefusals(int32_t count);
int32_t GetNpcLoadRefusals();
