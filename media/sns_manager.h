#pragma once
// The SNS manager's screenshot posting task, started by Shift+Print Screen.
#include <cstdint>

void OpenSnsPostTask();
int32_t GetSnsPostTaskOpenCount();
