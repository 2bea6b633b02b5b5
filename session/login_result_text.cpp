/*
 * Turns a login result code into display text by trying, in order, a fixed list of named codes, a
 * negative range, positive codes and a generic text that shows the number.
 */
#include "session/login_result_text.h"

#include <cstdlib>

#include "core/text/text_table.h"

namespace {

const char* NamedResultKey(int32_t result) {
    switch (result) {
        case -2: return "GAME_SMSG_LOGIN_ERR_UNKNOWN_ACC";
        case -3: return "GAME_SMSG_LOGIN_ERR_BADPASS";
        case -4: return "GAME_SMSG_LOGIN_ERR_BFALOCK";
        case -5: return "GAME_SMSG_LOGIN_ERR_ALREADY";
        case -6: return "GAME_SMSG_LOGIN_ERR_IPBLOCK";
        case -7: return "GAME_SMSG_LOGIN_ERR_BANLOCK";
        case -30: return "GAME_SMSG_LOGIN_ERR_WEBLOGIN_OTP_LIMIT";
        case -50: return "GAME_SMSG_LOGIN_ERR_IRAUTH_CONNERR";
        case -51: return "GAME_SMSG_LOGIN_ERR_STATE_NOT_100";
        default: return nullptr;
    }
}

}  // namespace

std::u16string LoginResultText(int32_t result, const char16_t* detail) {
    if (const char* key = NamedResultKey(result)) return LookupTextF("%s", key);
    // 90 - result turns -11 into key number 101 and -20 into 110.
    if (result <= -11 && result >= -20) return LookupTextF("GAME_SMSG_QZLOGIN_ERR_%d", 90 - result);
    if (result > 0) {
        const std::u16string& own = LookupTextF("LOCAL_KPHUSER_ERR_%04d", result);
        // An empty lookup falls through to the generic text, so a positive code without its own
        // entry still shows its number.
        if (!own.empty()) return detail != nullptr ? FillTextArguments(own, {TextArgument::Text(detail)}) : own;
    }
    return FillTextArguments(LookupTextF("GAME_SMSG_LOGIN_ERR_ERR"), {TextArgument::Number(result)});
}
