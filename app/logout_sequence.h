#pragma once
// The in-game logout and the way back from character selection.
#include <cstdint>

// Starts the in-game logout (request argument, countdown flag); the close
// watchers of the sessions call it with 0 and 0 when a server is lost. Clears
// the back-from-character-selection flag.
void StartLogoutSequence(int32_t request, int32_t countdown);
// Whether a logout sequence has been started and not yet completed.
bool IsLogoutSequenceRunning();
// Ends the logout state (the return to the start-up scene).
void ResetLogoutSequence();

// True after the character selection returned to the login screen.
bool IsBackFromCharaSelect();
void SetBackFromCharaSelect(bool back);
