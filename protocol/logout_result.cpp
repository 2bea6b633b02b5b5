/*
 * Passes the result on as a signed byte: 255 becomes -1.
 */
#include "protocol/logout_result.h"

#include "app/logout_sequence.h"

int32_t OnLogoutResult(const RecordView<LogoutResultMsg>& msg) {
    OnLogoutReady(static_cast<int8_t>(msg.Get<logout_result::Result>()));
    return 0;
}
