/*
 * Supplies the fixed text rows for the log-in, point-reset, one-time-password and save-point
 * notices as one string.
 */
#include "tools/game_entry_samples.h"

namespace tools {

std::string GameEntrySampleTexts() {
    // Adjacent literals join into one string, so each row must carry its own \r\n. RESETTIME1
    // takes four integers: year, month, day, then hour.
    return "GAME_SMSG_LOGIN_FRIEND_BLOCK,\"Friend requests are blocked. Allow them again?\"\r\n"
           "GAME_SMSG_LOGIN_FRIEND_OFFLINE,\"Your friends see you as on line. Appear off line to them?\"\r\n"
           "GAME_RETURN_SAVE_POINT,\"Return to your save point?\"\r\n"
           "GAME_NCPOINT_RESETTIME1,\"Your points are reset on %d-%02d-%02d at %d:00.\"\r\n"
           "GAME_NCPOINT_RESETTIME2,\"You hold %d points.\"\r\n"
           "GAME_NCPOINT_RESETTIME3,\"Points left at the reset are lost.\"\r\n"
           "GAME_NCPOINT_RESETTIME4,\"Spend them in the point shop before then.\"\r\n"
           "GAME_SMSG_LOGIN_OTP_MSG_0,\"Protect your account with a one-time password.\"\r\n"
           "GAME_SMSG_LOGIN_OTP_MSG_1,\"You can set one up on the web site.\"\r\n"
           "GAME_SMSG_LOGIN_OTP_MSG_2,\"It is asked for at every log-in.\"\r\n";
}

}  // namespace tools
