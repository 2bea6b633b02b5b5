#pragma once
// The login stamp windows as the end of a server event closes them (the
// icon and both cards), with how often that was asked.
#include <cstdint>

struct LoginStampWindows {
    bool open = false;
    int32_t closes = 0;  // closes asked for while open or not
};
LoginStampWindows& GetLoginStampWindows();
void CloseLoginStampWnds();
