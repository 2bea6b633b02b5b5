/*
 * Supplies sample data for the windows around logging in: layouts as named parts with positions
 * and sizes, and texts as CSV rows. One function hands a literal table of windows to
 * AppendSampleWindows together with the caller's XML string; the other returns a string that
 * begins with the system option texts. Neither uses a result of the other. The login dialog's part
 * list is a named constant because three window entries take it, while the other windows spell out
 * their parts in place. Part names are told apart only within their window, since BASE, ICON and
 * EXITBTN recur in several.
 */
#include "tools/login_samples.h"

#include "tools/system_option_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// The login dialog's parts, shared by its three layouts; the "2" parts are
// the partner-portal edition's.
const std::initializer_list<SampleLayoutPart> kLoginParts = {
    {"BASE", {{"px", 0}, {"py", 0}, {"cx", 320}, {"cy", 300}, {"mincy", 180}}},
    {"BASE2", {{"px", 0}, {"py", 0}, {"cx", 320}, {"cy", 300}}},
    {"SVRLIST", {{"px", 16}, {"py", 8}, {"cx", 272}, {"cy", 108}}},
    {"SCBAR", {{"px", 290}, {"py", 8}, {"cx", 14}, {"cy", 108}}},
    {"IDPIC", {{"px", 16}, {"py", 130}, {"cx", 64}, {"cy", 20}}},
    {"IDEDIT", {{"px", 92}, {"py", 132}, {"cx", 196}, {"cy", 16}}},
    {"IDEDITVTLON", {{"px", 92}, {"py", 132}, {"cx", 172}, {"cy", 16}}},
    {"PSWPIC", {{"px", 16}, {"py", 162}, {"cx", 64}, {"cy", 20}}},
    {"PSWEDIT", {{"px", 92}, {"py", 164}, {"cx", 196}, {"cy", 16}}},
    {"PSWEDITVTLON", {{"px", 92}, {"py", 164}, {"cx", 172}, {"cy", 16}}},
    {"VIRTUALKEYBTN", {{"px", 270}, {"py", 160}, {"cx", 24}, {"cy", 24}}},
    {"IDSV", {{"px", 16}, {"py", 194}, {"cx", 16}, {"cy", 16}}},
    {"PSWSV", {{"px", 150}, {"py", 194}, {"cx", 16}, {"cy", 16}}},
    {"GUESTIDBTN", {{"px", 16}, {"py", 218}, {"cx", 130}, {"cy", 22}}},
    {"WEBSITEOPENBTN", {{"px", 158}, {"py", 218}, {"cx", 130}, {"cy", 22}}},
    {"LOGINBTN", {{"px", 56}, {"py", 256}, {"cx", 96}, {"cy", 28}, {"chgY", 40}}},
    {"EXITBTN", {{"px", 168}, {"py", 256}, {"cx", 96}, {"cy", 28}}},
    {"IDPIC2", {{"px", 16}, {"py", 130}, {"cx", 64}, {"cy", 20}}},
    {"IDEDIT2", {{"px", 92}, {"py", 132}, {"cx", 196}, {"cy", 16}}},
    {"PSWPIC2", {{"px", 16}, {"py", 162}, {"cx", 64}, {"cy", 20}}},
    {"PSWEDIT2", {{"px", 92}, {"py", 164}, {"cx", 196}, {"cy", 16}}},
    {"IDSV2", {{"px", 16}, {"py", 194}, {"cx", 16}, {"cy", 16}}},
    {"PSWSV2", {{"px", 150}, {"py", 194}, {"cx", 16}, {"cy", 16}}},
    {"LOGINBTN2", {{"px", 56}, {"py", 256}, {"cx", 96}, {"cy", 28}}},
    {"EXITBTN2", {{"px", 168}, {"py", 256}, {"cx", 96}, {"cy", 28}}},
};

}  // namespace

// The three login dialog entries take the same kLoginParts, so an edit there moves the part in all
// three; a layout that has to differ needs a list of its own. In that list the VTLON edits are the
// plain edits cut short to leave room for a button: PSWEDIT runs from 92 to 92 + 196 = 288, across
// the left edge of VIRTUALKEYBTN at 270, while PSWEDITVTLON stops at 92 + 172 = 264. Since
// kLoginParts is a namespace-scope object, call this after static initialisation, not from a
// static initialiser in another source file, which could run before the list is set up.
void AppendLoginSampleWindows(std::string& xml) {
    // Numbers within a window depend on one another. In UI_STATUSICON_WND a list row takes 20
    // (addy), and from_bottom restates py against the base height: 300 - 60 = 240 and 300 - 32 =
    // 268. Seven rows reach from 62 to 202, exactly the span of SCBAR; maxy adds 260, room for
    // thirteen more, and miny takes away 120, which leaves one. In UI_GUESTIDCREATEWND the parts
    // from RNDEXPLAINSTC on start again at the top and overlap the agreement parts, but they fit
    // the lower BASE2: OKBTN ends at 156 + 28 = 184, within its 200. A part moved there must stay
    // under that height.
    AppendSampleWindows(
        xml,
        {
            {"UI_LOGINDLG", kLoginParts},
            {"UI_LOGINDLG_FOR_GUESTID", kLoginParts},
            {"UI_LOGINDLG_FOR_KESTRIL", kLoginParts},
            {"UI_VIRTUALKEYWND",
             {{"BASE", {{"px", 192}, {"py", 160}, {"cx", 420}, {"cy", 150}}},
              {"KEY", {{"px", 6}, {"py", 8}, {"cx", 30}, {"cy", 24}, {"xoffset", 34}, {"yoffset", 28}}},
              {"SYSKEY", {{"px", 6}, {"py", 96}, {"cx", 80}, {"cy", 24}, {"xoffset", 86}}}}},
            {"UI_GUESTIDCREATEWND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 400}, {"cy", 360}}},
              {"BASE2", {{"px", 0}, {"py", 0}, {"cx", 400}, {"cy", 200}}},
              {"AGREEDOCSTC", {{"px", 12}, {"py", 8}, {"cx", 360}, {"cy", 160}}},
              {"AGREEDOCSCBAR", {{"px", 374}, {"py", 8}, {"cx", 14}, {"cy", 160}}},
              {"AGREESTC", {{"px", 40}, {"py", 176}, {"cx", 300}, {"cy", 18}}},
              {"AGREECHK", {{"px", 12}, {"py", 176}, {"cx", 16}, {"cy", 16}}},
              {"OFFICIALSITEBTN", {{"px", 250}, {"py", 200}, {"cx", 130}, {"cy", 22}}},
              {"MAILADDRSTC", {{"px", 12}, {"py", 232}, {"cx", 200}, {"cy", 18}}},
              {"MAILADDREDT", {{"px", 12}, {"py", 254}, {"cx", 370}, {"cy", 18}}},
              {"CORRECTMAILADDRSTC", {{"px", 12}, {"py", 278}, {"cx", 370}, {"cy", 18}}},
              {"NEXTBTN", {{"px", 60}, {"py", 316}, {"cx", 110}, {"cy", 28}}},
              {"EXITBTN", {{"px", 230}, {"py", 316}, {"cx", 110}, {"cy", 28}}},
              {"RNDEXPLAINSTC", {{"px", 12}, {"py", 8}, {"cx", 376}, {"cy", 40}}},
              {"RNDSTC", {{"px", 120}, {"py", 56}, {"cx", 160}, {"cy", 28}}},
              {"RNDSTRINPUTSTC", {{"px", 12}, {"py", 100}, {"cx", 120}, {"cy", 18}}},
              {"RNDEDT", {{"px", 140}, {"py", 100}, {"cx", 120}, {"cy", 18}}},
              {"OKBTN", {{"px", 60}, {"py", 156}, {"cx", 110}, {"cy", 28}}},
              {"EXITBTN2", {{"px", 230}, {"py", 156}, {"cx", 110}, {"cy", 28}}}}},
            {"UI_STARTUPSELECTDLG",
             {{"BASE", {{"px", 362}, {"py", 260}, {"cx", 300}, {"cy", 190}}},
              {"TOLOGINBTN", {{"px", 20}, {"py", 16}, {"cx", 260}, {"cy", 32}}},
              {"TOGUESTIDBTN", {{"px", 20}, {"py", 56}, {"cx", 260}, {"cy", 32}}},
              {"CHKBOX", {{"px", 20}, {"py", 104}, {"cx", 16}, {"cy", 16}}},
              {"DONTOPENNEXT", {{"px", 42}, {"py", 102}, {"cx", 240}, {"cy", 20}}},
              {"EXITBTN", {{"px", 100}, {"py", 140}, {"cx", 100}, {"cy", 28}}}}},
            {"UI_LOGINBONUSCOUNT_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 160}, {"cy", 40}}},
              {"STC_INFO", {{"px", 4}, {"py", 2}, {"cx", 152}, {"cy", 18}}},
              {"STC_TIME", {{"px", 4}, {"py", 20}, {"cx", 152}, {"cy", 18}}},
              {"ICON", {{"px", 0}, {"py", 4}, {"cx", 32}, {"cy", 32}}}}},
            // Seven rows at the base height, twenty at the most.
            {"UI_STATUSICON_WND",
             {{"BASE", {{"px", 200}, {"py", 100}, {"cx", 360}, {"cy", 300}, {"miny", 180}, {"maxy", 560}}},
              {"BTN_FILTER", {{"px", 8}, {"py", 20}, {"cx", 140}, {"cy", 18}}},
              {"STC_FILTER", {{"px", 14}, {"py", 21}, {"cx", 120}, {"cy", 16}}},
              {"BTN_FILTER_U", {{"px", 150}, {"py", 20}, {"cx", 16}, {"cy", 9}}},
              {"BTN_FILTER_D", {{"px", 150}, {"py", 29}, {"cx", 16}, {"cy", 9}}},
              {"BTN_TIME", {{"px", 200}, {"py", 21}, {"cx", 16}, {"cy", 16}}},
              {"STC_TIME", {{"px", 220}, {"py", 21}, {"cx", 130}, {"cy", 16}}},
              {"SORTBTN_ICON", {{"px", 8}, {"py", 42}, {"cx", 24}, {"cy", 18}}},
              {"SORTBTN_NAME", {{"px", 34}, {"py", 42}, {"cx", 200}, {"cy", 18}}},
              {"SORTBTN_PRIORITY", {{"px", 236}, {"py", 42}, {"cx", 98}, {"cy", 18}}},
              {"ICON", {{"px", 10}, {"py", 62}, {"cx", 16}, {"cy", 16}, {"addy", 20}}},
              {"STC_NAME", {{"px", 34}, {"py", 62}, {"cx", 180}, {"cy", 16}}},
              {"EDIT_PRI", {{"px", 258}, {"py", 62}, {"cx", 30}, {"cy", 16}}},
              {"BTN_UP", {{"px", 294}, {"py", 62}, {"cx", 16}, {"cy", 16}}},
              {"BTN_DOWN", {{"px", 312}, {"py", 62}, {"cx", 16}, {"cy", 16}}},
              {"MASK", {{"px", 8}, {"py", 60}, {"cx", 326}, {"cy", 20}}},
              {"SCBAR", {{"px", 338}, {"py", 62}, {"cx", 16}, {"cy", 140}}},
              {"STC_FILE", {{"px", 8}, {"py", 240}, {"cx", 60}, {"cy", 16}, {"from_bottom", 60}}},
              {"EDIT_FILE", {{"px", 70}, {"py", 240}, {"cx", 200}, {"cy", 16}, {"from_bottom", 60}}},
              {"BTN_FILE_UP", {{"px", 274}, {"py", 240}, {"cx", 16}, {"cy", 16}, {"from_bottom", 60}}},
              {"BTN_FILE_DOWN", {{"px", 292}, {"py", 240}, {"cx", 16}, {"cy", 16}, {"from_bottom", 60}}},
              {"BTN_RESET", {{"px", 8}, {"py", 268}, {"cx", 64}, {"cy", 20}, {"from_bottom", 32}}},
              {"BTN_SAVE", {{"px", 76}, {"py", 268}, {"cx", 64}, {"cy", 20}, {"from_bottom", 32}}},
              {"BTN_LOAD", {{"px", 144}, {"py", 268}, {"cx", 64}, {"cy", 20}, {"from_bottom", 32}}},
              {"BTN_DEL", {{"px", 212}, {"py", 268}, {"cx", 64}, {"cy", 20}, {"from_bottom", 32}}},
              {"BTN_SORT", {{"px", 280}, {"py", 268}, {"cx", 64}, {"cy", 20}, {"from_bottom", 32}}}}},
        });
}

// Each row is a key, a comma, a quoted value and a CR LF, and numbers such as the keyboard
// switches are quoted as well. No value holds a double quote, so no row needs CSV escaping; a new
// text with one would. Some values carry printf-style conversions that have to match the argument
// they are formatted with: GAME_SMSG_LOGIN_ERR_ERR takes an integer, so 7 gives "The login failed
// (7).", whereas GAME_LOGINBONUS_TIME takes a string, so an amount must already be text, "120"
// giving "120 pt". Changing %s to %d or dropping one alters what the formatting code must pass.
std::string LoginSampleTexts() {
    // The compiler joins the adjacent literals into one before the + is applied, so there is a
    // single append to the string from SystemOptionSampleTexts. For the same reason a row written
    // without its closing \r\n still compiles and silently runs into the next key. The first row
    // here relies on the system option texts ending in a line break too, or GAME_LOGIN_TITLE2
    // would be glued to their last row. The final row also ends in one, so further rows can be
    // added after the result. Nothing here removes duplicates: a key present in both sets would
    // appear twice, with the row from this list coming later.
    return SystemOptionSampleTexts() +
           "GAME_LOGIN_TITLE2,\"Log in\"\r\n"
           "GAME_SMSG_CONNECTERROR_SAVER,\"Could not connect to the server.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_TIMEOUT,\"The server did not answer in time.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_PROTO_VERSION,\"This client is of another version than the server.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_UNKNOWN_ACC,\"No account of that name exists.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_BADPASS,\"The password is wrong.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_BFALOCK,\"The account is locked after too many tries.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_ALREADY,\"The account is already logged in.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_IPBLOCK,\"Logins from this address are blocked.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_BANLOCK,\"The account is banned.\"\r\n"
           "GAME_SMSG_LOGIN_ERR_ERR,\"The login failed (%d).\"\r\n"
           "LOCAL_SYSTEM_VIRTUAL_KEYBOARD_CAPTION,\"Software keyboard\"\r\n"
           "LOCAL_SYSTEM_VIRTUAL_KEYBOARD_PUSHKEYRANDOM,\"1\"\r\n"
           "LOCAL_SYSTEM_VIRTUAL_KEYBOARD_FORCHINA,\"0\"\r\n"
           "GAME_VIRTUAL_SYSKEY_CAPS,\"Caps\"\r\n"
           "GAME_VIRTUAL_SYSKEY_BACK,\"Back\"\r\n"
           "GAME_VIRTUAL_SYSKEY_ENTER,\"Enter\"\r\n"
           "GAME_GUESTID_AGREE,\"I agree to the terms above\"\r\n"
           "GAME_GUESTID_MAILADDR,\"Mail address\"\r\n"
           "GAME_GUESTID_CORRECTMAILADDR,\"Please enter an address you can read.\"\r\n"
           "GAME_GUESTID_INPUTRNDSTR,\"Type the characters below.\"\r\n"
           "GAME_GUESTID_RNDSTRINPUTSTC,\"Characters\"\r\n"
           "GAME_GUESTID_ERR_MAILADDR_EMPTY,\"Please enter a mail address.\"\r\n"
           "GAME_GUESTID_ERR_RNDSTR_EMPTY,\"Please type the characters.\"\r\n"
           "GAME_GUESTID_ERR_RNDSTR_UNMATCH,\"The characters do not match.\"\r\n"
           "GAME_GUESTID_REQ_RESULT_1,\"The guest account could not be made.\"\r\n"
           "GAME_GUESTID_DONTOPENTHISWND,\"Do not show this again\"\r\n"
           "GAME_LOADING_BG_NUM,\"1\"\r\n"
           "GAME_LOGINBONUS_INFO,\"Net cafe points\"\r\n"
           "GAME_LOGINBONUS_TIME,\"%s pt\"\r\n"
           "GAME_LOGINBONUS_WORLD_ERROR,\"The cafe warp is not available in this world.\"\r\n"
           "GAME_LOGINBONUS_DISABLE_CAFE,\"The cafe warp is not available here.\"\r\n"
           "GAME_STATUSICONWND_TITLE,\"Status icons\"\r\n"
           "GAME_STATUSICONWND_LIST0,\"Icon\"\r\n"
           "GAME_STATUSICONWND_LIST1,\"State\"\r\n"
           "GAME_STATUSICONWND_LIST2,\"Priority\"\r\n"
           "GAME_STATUSICONWND_TIME,\"Time first\"\r\n"
           "GAME_STATUSICONWND_FILE,\"Preset\"\r\n"
           "GAME_STATUSICONWND_LV,\"Lv\"\r\n"
           "GAME_STATUSICONWND_TYPE_0,\"All\"\r\n"
           "GAME_STATUSICONWND_TYPE_1,\"Raised\"\r\n"
           "GAME_STATUSICONWND_TYPE_8,\"Other\"\r\n"
           "GAME_STATUSICONWND_SAVE,\"The preset was saved.\"\r\n"
           "GAME_STATUSICONWND_DEL,\"The preset was deleted.\"\r\n"
           "GAME_STATUSICONWND_NAME_ERROR,\"Please enter a preset name.\"\r\n"
           "GAME_STATUSICONWND_FILENUM_ERROR,\"No more presets can be saved.\"\r\n"
           "GAME_STATUSICONWND_SAVE_ERROR,\"The preset could not be saved.\"\r\n"
           "GAME_STATUSICONWND_LOAD_ERROR,\"The preset could not be loaded.\"\r\n"
           "GAME_STATUSICONWND_DEL_ERROR,\"No preset of that name.\"\r\n"
           "GAME_STATUSICONWND_DEL_CONFIRM,\"Delete the preset %s?\"\r\n"
           "GAME_STATUSICONWND_RESET_CONFIRM,\"Discard the changes and reset?\"\r\n"
           "GAME_STATUSICONWND_LOAD_CONFIRM,\"Discard the changes and load?\"\r\n"
           "GAME_STATUSICONWND_CLOSE_CONFIRM,\"Discard the changes and close?\"\r\n";
}

}  // namespace tools
