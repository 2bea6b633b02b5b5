#include "windows/status/trans_windows.h"

TransWindows& GetTransWindows() {
    static TransWindows windows;
    return windows;
}

void ResetTransWindows() { GetTransWindows() = TransWindows{}; }
