#include "windows/guide/login_stamp.h"

LoginStampWindows& GetLoginStampWindows() {
    static LoginStampWindows windows;
    return windows;
}

void CloseLoginStampWnds() {
    LoginStampWindows& w = GetLoginStampWindows();
    w.open = false;
    ++w.closes;
}
