/*
 * Clears the shared open flag, counts the request unconditionally, then closes the icon and both
 * cards in turn.
 */
#include "windows/guide/login_stamp.h"

#include "windows/guide/stamp_cards.h"

LoginStampWindows& GetLoginStampWindows() {
    static LoginStampWindows windows;
    return windows;
}

void CloseLoginStampWnds() {
    LoginStampWindows& w = GetLoginStampWindows();
    w.open = false;
    ++w.closes;
    CloseEveryDayIcon();
    CloseEveryDayStampWnd();
    CloseCampaignStampWnd();
}
