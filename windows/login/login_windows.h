#pragma once
// The login dialog's open state and the play-time grade image window.
#include <cstdint>

bool IsLoginDlgOpen();
void SetLoginDlgOpen(bool open);
// Shows the play-time grade image for the given milliseconds.
void OpenPlayTimeGradeWindow(uint32_t milliseconds);
uint32_t GetPlayTimeGradeWindowTime();
