#pragma once
// Whether the login dialog is open, and the play-time grade picture.
#include <cstdint>

bool IsLoginDlgOpen();
// Shows the play-time grade picture for the given milliseconds.
void OpenPlayTimeGradeWindow(uint32_t milliseconds);
