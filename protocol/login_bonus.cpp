/*
 * Opens the bonus windows first, then passes on the received count.
 */
#include "protocol/login_bonus.h"

#include "windows/login/login_bonus_wnd.h"

int32_t OnLoginBonusCount(const RecordView<LoginBonusCountMsg>& msg) {
    OpenLoginBonusWnds();
    CLoginBonusCountWnd::SetCount(msg.Get<login_bonus::Count>());
    return 0;
}
