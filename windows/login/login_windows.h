#pragma once
// Whether the login dialog is open, and the play-time grade image window.
#include <cstdint>

bool IsLoginDlgOpen();
// Shows the play-time grade image for the given milliseconds.
void OpenPlayTimeGradeWindow(uint32_t milliseconds);
uint32_t GetPlayTimeGradeWindowTime();
