#pragma once
// The login stamp windows, as far as the end of a server event closes them.
#include <cstdint>

struct LoginStampWindows {
    bool open = false;
    int32_t closes = 0;  // closes asked for while open or not
};
LoginStampWindows& GetLoginStampWindows();
void CloseLoginStampWnds();
