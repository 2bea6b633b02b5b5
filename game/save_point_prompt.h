#pragma once
// The return-to-save-point prompt, a box owned by the game input task:
// shown after delayMs when the own player is dead and no prompt is open.
#include <cstdint>

void StartReturnToSavePointTimer(uint32_t delayMs);
// A timer started and not yet run out (or checked).
bool IsReturnToSavePointTimerRunning();
void CheckReturnToSavePointTimer();
void CloseReturnToSavePointBox();
bool IsReturnToSavePointBoxOpen();
