/*
 * Gathers the sample data of the chat, recruitment, whisper and macro windows and joins it with
 * that of the friend, mail and post samples. Texts and layouts are put together in one order: the
 * ones held here first, then friend, mail and post. Sprites go the other way round, as the three
 * other painters are asked first and the id ranges here are tried only when all of them decline.
 * The tables at the top tie picture ids to labels, and Button draws most of the labelled pictures.
 * The default macro document is added to a single archive.
 */
#include "tools/social_samples.h"

#include <array>
#include <string_view>

#include "tools/friend_samples.h"
#include "tools/mail_samples.h"
#include "tools/post_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// The one archive that receives the default macro document.
constexpr ArchiveId kSocialTableArchive = 1;

// Some numbers depend on each other. In UI_CHATROOMWND, left_from_r is the base width less px: 420
// - 340 = 80 for LEAVEBTN and 420 - 286 = 134 for GAMESTART, so a change to one needs the other.
// On the recruitment board the _CHATROOM columns start where their plain counterparts do, but the
// main text is 250 wide instead of 180; it ends at 536, just before KEYBTN_BASE at 540. IOBTN_BASE
// covers 562 to 602, the same stretch as PARTYBTN_BASE and WHISPERBTN_BASE together.
const std::initializer_list<SampleLayoutWindow> kSocialWindows = {
    {"UI_LINECHAT",
     {{"BASE", {{"px", 8}, {"py", 0}, {"cx", 550}, {"cy", 20}, {"winbottomfromscrbottom", 28}}},
      {"JOBCHATMENU", {{"px", 182}, {"py", 1}, {"cx", 18}, {"cy", 18}}},
      {"JOBCHATSTR", {{"px", 200}, {"py", 3}, {"cx", 18}, {"cy", 14}}}}},
    // The two logs end above the shortcut menu, which takes the screen's
    // lowest 110 pixels from x 127 on (five rows on a 1024-wide screen).
    {"UI_LOG", {{"BASE", {{"px", 8}, {"py", 0}, {"cx", 430}, {"cy", 170}, {"winbottomfromscrbottom", 280}}}}},
    {"UI_JOBCHATLOG", {{"BASE", {{"px", 446}, {"py", 0}, {"cx", 330}, {"cy", 150}, {"winbottomfromscrbottom", 112}}}}},
    {"UI_CHATROOMWND",
     {{"BASE", {{"px", 560}, {"py", 120}, {"cx", 420}, {"cy", 220}, {"cx_min", 300}, {"cx_max", 700},
                {"cy_min", 150}, {"cy_max", 500}}},
      // The leave and start buttons keep clear of the caption's close icon.
      {"ROOMNAMESTC", {{"px", 8}, {"py", 4}, {"cx", 272}, {"cy", 16}, {"right_from_r", 140}}},
      {"LEAVEBTN", {{"px", 340}, {"py", 2}, {"cx", 48}, {"cy", 18}, {"left_from_r", 80}}},
      {"GAMESTART", {{"px", 286}, {"py", 2}, {"cx", 48}, {"cy", 18}, {"left_from_r", 134}}},
      {"MSGFRAME", {{"px", 6}, {"py", 24}, {"cx", 384}, {"cy", 160}, {"right_from_r", 28}, {"bottom_from_b", 32}}},
      {"SCBAR", {{"px", 396}, {"py", 24}, {"cx", 16}, {"cy", 160}, {"left_from_r", 24}, {"bottom_from_b", 32}}},
      {"EDIT", {{"px", 8}, {"py", 194}, {"cx", 404}, {"cy", 18}, {"right_from_r", 8}, {"bottom_from_b", 26}}},
      {"MSGCOORDS", {{"name_px", 4}, {"colon_px", 84}, {"msg_px", 92}, {"logmsg_py", 4}}}}},
    {"UI_MINIGAMECHATROOMWND",
     {{"BASE", {{"px", 560}, {"py", 120}, {"cx", 420}, {"cy", 220}, {"cx_min", 300}, {"cx_max", 700},
                {"cy_min", 150}, {"cy_max", 500}}}}},
    {"UI_RECRUIT_COMMENT",
     {{"BASE", {{"px", 200}, {"py", 120}, {"cx", 620}, {"cy", 410}}},
      {"RECRUITSTC", {{"px", 8}, {"py", 6}, {"cx", 60}, {"cy", 16}}},
      {"TYPESTC", {{"px", 70}, {"py", 6}, {"cx", 100}, {"cy", 16}}},
      {"DOWNBTN", {{"px", 172}, {"py", 4}, {"cx", 18}, {"cy", 18}}},
      {"LEFTBTN", {{"px", 430}, {"py", 5}, {"cx", 16}, {"cy", 16}}},
      {"PAGESTC", {{"px", 450}, {"py", 6}, {"cx", 90}, {"cy", 16}}},
      {"RIGHTBTN", {{"px", 545}, {"py", 5}, {"cx", 16}, {"cy", 16}}},
      {"UPDATEBTN", {{"px", 570}, {"py", 4}, {"cx", 18}, {"cy", 18}}},
      {"SORTBTN_TITLE", {{"px", 10}, {"py", 22}, {"cx", 150}, {"cy", 16}}},
      {"SORTBTN_NAME", {{"px", 168}, {"py", 22}, {"cx", 110}, {"cy", 16}}},
      {"SORTBTN_MAINTEXT", {{"px", 286}, {"py", 22}, {"cx", 180}, {"cy", 16}}},
      {"SORTBTN_MAPNAME", {{"px", 474}, {"py", 22}, {"cx", 80}, {"cy", 16}}},
      {"SORTBTN_TITLE_CHATROOM", {{"px", 10}, {"py", 22}, {"cx", 150}, {"cy", 16}}},
      {"SORTBTN_NAME_CHATROOM", {{"px", 168}, {"py", 22}, {"cx", 110}, {"cy", 16}}},
      {"SORTBTN_MAINTEXT_CHATROOM", {{"px", 286}, {"py", 22}, {"cx", 250}, {"cy", 16}}},
      {"TITLESTC_BASE", {{"px", 10}, {"py", 40}, {"cx", 150}, {"cy", 16}}},
      {"TITLESTC_BASE_CHATROOM", {{"px", 10}, {"py", 40}, {"cx", 150}, {"cy", 16}}},
      {"NAMESTC_BASE_CHATROOM", {{"px", 168}, {"py", 40}, {"cx", 110}, {"cy", 16}}},
      {"MAINTEXTSTC_BASE_CHATROOM", {{"px", 286}, {"py", 40}, {"cx", 250}, {"cy", 16}}},
      {"NAMESTC_BASE", {{"px", 168}, {"py", 40}, {"cx", 110}, {"cy", 16}}},
      {"MAINTEXTSTC_BASE", {{"px", 286}, {"py", 40}, {"cx", 180}, {"cy", 16}}},
      {"MAPNAMESTC_BASE", {{"px", 474}, {"py", 40}, {"cx", 80}, {"cy", 16}}},
      {"PARTYBTN_BASE", {{"px", 562}, {"py", 39}, {"cx", 18}, {"cy", 18}, {"y_offset", 22}}},
      {"WHISPERBTN_BASE", {{"px", 584}, {"py", 39}, {"cx", 18}, {"cy", 18}, {"y_offset", 22}}},
      {"IOBTN_BASE", {{"px", 562}, {"py", 39}, {"cx", 40}, {"cy", 18}, {"y_offset", 22}}},
      {"KEYBTN_BASE", {{"px", 540}, {"py", 40}, {"cx", 16}, {"cy", 16}, {"y_offset", 22}}},
      {"REGBTN", {{"px", 370}, {"py", 4}, {"cx", 40}, {"cy", 18}}}}},
    {"UI_RECRUIT_COMMENT_SET",
     {{"BASE", {{"px", 300}, {"py", 200}, {"cx", 360}, {"cy", 170}}},
      {"RECRUITSTC", {{"px", 10}, {"py", 8}, {"cx", 60}, {"cy", 16}}},
      {"TYPESTC", {{"px", 72}, {"py", 8}, {"cx", 100}, {"cy", 16}}},
      {"TYPEBTN", {{"px", 176}, {"py", 6}, {"cx", 18}, {"cy", 18}}},
      {"TITLEIMG", {{"px", 10}, {"py", 34}, {"cx", 64}, {"cy", 16}}},
      {"CHATROOMNAMEIMG", {{"px", 10}, {"py", 34}, {"cx", 64}, {"cy", 16}}},
      {"CHGCHATROOMNAMEIMG", {{"px", 10}, {"py", 34}, {"cx", 64}, {"cy", 16}}},
      {"TITLEEDT", {{"px", 80}, {"py", 34}, {"cx", 268}, {"cy", 16}}},
      {"MAINIMG", {{"px", 10}, {"py", 60}, {"cx", 64}, {"cy", 16}}},
      {"EXPLANATIONIMG", {{"px", 10}, {"py", 60}, {"cx", 64}, {"cy", 16}}},
      {"CHGEXPLANATIONIMG", {{"px", 10}, {"py", 60}, {"cx", 64}, {"cy", 16}}},
      {"MAINEDT", {{"px", 80}, {"py", 60}, {"cx", 268}, {"cy", 16}}},
      {"PSWIMG", {{"px", 10}, {"py", 86}, {"cx", 64}, {"cy", 16}}},
      {"PSWCHK", {{"px", 80}, {"py", 86}, {"cx", 16}, {"cy", 16}}},
      {"PSWEDT", {{"px", 102}, {"py", 86}, {"cx", 100}, {"cy", 16}}},
      {"OKBTN", {{"px", 226}, {"py", 118}, {"cx", 56}, {"cy", 16}}},
      {"CANCELBTN", {{"px", 290}, {"py", 118}, {"cx", 56}, {"cy", 16}}}}},
    {"UI_WHISPER",
     {{"BASE", {{"px", 600}, {"py", 380}, {"cx", 360}, {"cy", 150}}}, {"PARAM", {{"cy_min", 100}, {"cy_max", 400}}}}},
};

// The pictures with a label: first id, count, label per picture state.
struct LabelledRun {
    // A run covers firstId up to firstId + states - 1: {415, 4, "P"} stands for the ids 415 to
    // 418.
    int32_t firstId;
    int32_t states;
    // A view without ownership, so it must point at text that lasts as long as the table, as
    // string literals do.
    std::string_view label;
};
// Chat modes: normal, party, ring, whisper, chat room, mini-game room, job
// chat, partner-protect room (four pictures each: normal, hover, pressed,
// selected).
constexpr std::array<LabelledRun, 8> kModeButtons = {{{407, 4, "N"},
                                                       {415, 4, "P"},
                                                       {411, 4, "R"},
                                                       {419, 4, "W"},
                                                       {423, 4, "C"},
                                                       {427, 4, "M"},
                                                       {431, 4, "J"},
                                                       {435, 4, "G"}}};
// The posting window's labels (one picture each).
constexpr std::array<LabelledRun, 7> kPostingLabels = {{{629, 1, "TITLE"},
                                                         {632, 1, "TEXT"},
                                                         {657, 1, "ROOM"},
                                                         {658, 1, "PASSWORD"},
                                                         {661, 1, "ABOUT"},
                                                         {662, 1, "NEW NAME"},
                                                         {663, 1, "NEW TEXT"}}};
// Chat log filters by bit (pictures 1675 + 3 bit: off, on, spare).
constexpr std::array<std::string_view, 9> kFilterLabels = {"ALL", "PTY", "RNG", "", "", "WSP", "SYS", "ROOM", "PP"};
// Job chat log filters by channel (pictures 1702 + 2 channel: on, off; the
// knight war channel 1720, 1721).
constexpr std::array<std::string_view, 6> kJobChannelLabels = {"NOV", "FTR", "SCT", "BP", "DEM", "KW"};

// A button state: 0 normal, 1 hover, 2 pressed, 3 selected or on.
void Button(const PageFill& fill, const UiSpriteEntry& row, std::string_view label, int32_t state) {
    // The bodies are indexed by state and slightly translucent, as their alpha is below 0xFF. The
    // mask keeps the index within the four entries, so a state of 4 would come out as normal;
    // callers translate their own picture order into 0 to 3 first.
    const uint32_t body[4] = {0xE0283040, 0xE0405070, 0xE0182028, 0xF0506890};
    fill(row.x, row.y, row.width, row.height, body[state & 3]);
    // Only the selected state has the yellow rim and the white label; hover and pressed differ
    // from normal by their body colour alone.
    PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : 0xFF8090B0);
    PaintSpriteLabel(fill, row, label, state == 3 ? 0xFFFFFFFF : 0xFFC8D0E0);
}

}  // namespace

std::string SocialSampleTexts() {
    // Every row here ends with a CRLF, the last one too, so that the first friend row begins on
    // its own line. The order of the %s marks differs between rows: GAME_PARTY_REQ_PARTY has the
    // party first and the inviter second, GAME_RING_INVITED the inviter first and the ring second.
    // Swapping them would still compile and show the names in the wrong places. Some values begin
    // with a space or a colon, such as " (%d)", so trimming them would change the text. The
    // GAME_JOBCHAT_POPUPMENU rows 0 to 5 follow the channel order of kJobChannelLabels.
    return "GAME_PARTY_REQ_TITLE,\"Party invitation\"\r\n"
           "GAME_PARTY_REQ,\"%s invites you to a party.\"\r\n"
           "GAME_PARTY_REQ_PARTY,\"Join the party %s? (invited by %s)\"\r\n"
           "GAME_SMSG_PARTY_CREATE,\"You formed a party.\"\r\n"
           "GAME_SMSG_PARTY_JOIN,\"You joined the party.\"\r\n"
           "GAME_SMSG_PARTY_LEAVE,\"You left the party.\"\r\n"
           "GAME_SMSG_PARTY_DISSOLVE,\"The party was dissolved.\"\r\n"
           "GAME_SMSG_PARTY_KICK,\"You were removed from the party.\"\r\n"
           "GAME_RING_INVITED_TITLE,\"Ring invitation\"\r\n"
           "GAME_RING_INVITED,\"%s invites you to the ring %s.\"\r\n"
           "GAME_SMSG_RECV_SAVEPOINT_TEXT,\"Your save point was recorded.\"\r\n"
           "GAME_SMSG_LOGMES_SAVER_NAME,\"System\"\r\n"
           "GAME_SMSG_LOGMES_ERROR_NAME,\"Error\"\r\n"
           "GAME_LOG_TITLE,\"Chat\"\r\n"
           "GAME_LOG_LINECHAT_TITLE,\"Chat line\"\r\n"
           "GAME_LOG_TOK,\":\"\r\n"
           "GAME_JOBCHAT_LOG_TOK,\":\"\r\n"
           "GAME_JOBCHAT_LOG_TITLE,\"Job chat\"\r\n"
           "GAME_JOBCHAT_POPUPMENU_0,\"Novice\"\r\n"
           "GAME_JOBCHAT_POPUPMENU_1,\"Fighter\"\r\n"
           "GAME_JOBCHAT_POPUPMENU_2,\"Scout\"\r\n"
           "GAME_JOBCHAT_POPUPMENU_3,\"Backpacker\"\r\n"
           "GAME_JOBCHAT_POPUPMENU_4,\"DEM\"\r\n"
           "GAME_JOBCHAT_POPUPMENU_5,\"Knight war\"\r\n"
           "GAME_CANT_REPEAT_SAME_STR,\"You cannot say the same thing again and again.\"\r\n"
           "GAME_PARTY_NO_ASSIGN,\"You are not in a party.\"\r\n"
           "GAME_NAME_TOO_LONG,\"The name is too long.\"\r\n"
           "GAME_CONTENT_TOO_LONG,\"The message is too long.\"\r\n"
           "GAME_CHATROOM_NOT_IN,\"You are not in a chat room.\"\r\n"
           "GAME_MINIGAME_CHATROOM_NOT_IN,\"You are not in a game room.\"\r\n"
           "GAME_LOG_PPROOM_NOT_IN,\"You are not in a protection room.\"\r\n"
           "GAME_WHIS_TITLE,\"Whisper\"\r\n"
           "GAME_WHIS_MUST_INPUT_NAME,\"Enter the name of the one to whisper to.\"\r\n"
           "GAME_WHIS_INPUT_SEND_NAME,\"Name\"\r\n"
           "GAME_WHIS_INPUT_COMMENT,\"Message\"\r\n"
           "GAME_LOG_NOT_FOUND_ADDR,\"%s could not be found.\"\r\n"
           "GAME_MAIN_TIP_12,\"Normal chat\"\r\n"
           "GAME_MAIN_TIP_13,\"Party chat\"\r\n"
           "GAME_MAIN_TIP_14,\"Ring chat\"\r\n"
           "GAME_MAIN_TIP_15,\"Whisper\"\r\n"
           "GAME_MAIN_TIP_16,\"Chat room\"\r\n"
           "GAME_MAIN_TIP_17,\"Game room\"\r\n"
           "GAME_MAIN_TIP_23,\"Emotions\"\r\n"
           "GAME_MAIN_TIP_24,\"Job chat\"\r\n"
           "GAME_MAIN_TIP_28,\"Protection room chat\"\r\n"
           "GAME_CHATROOM_JOINNUM,\" (%d)\"\r\n"
           "GAME_MINIGAME_CHATROOM_JOINNUM,\" [%d]\"\r\n"
           "GAME_CONFIRM,\"Confirm\"\r\n"
           "GAME_CHATROOM_LEAVE,\"Leave the chat room?\"\r\n"
           "GAME_MINIGAME_CHATROOM_LEAVE,\"Leave the game room?\"\r\n"
           "GAME_CHATROOM_LEAVE_POSSIBLE,\"Leave the chat room\"\r\n"
           "GAME_MINIGAME_CHATROOM_LEAVE_POSSIBLE,\"Leave the game room\"\r\n"
           "GAME_MINIGAME_CHATROOM_START,\"Start the game\"\r\n"
           "GAME_RECRUIT_TITLE,\"Recruitment board\"\r\n"
           "GAME_RECRUIT_TYPETEXT,\"Type\"\r\n"
           "GAME_RECRUIT_TYPE_0,\"Party\"\r\n"
           "GAME_RECRUIT_TYPE_1,\"Hunting\"\r\n"
           "GAME_RECRUIT_TYPE_2,\"Quest\"\r\n"
           "GAME_RECRUIT_TYPE_3,\"Mentor\"\r\n"
           "GAME_RECRUIT_TYPE_4,\"Chat room\"\r\n"
           "GAME_RECRUIT_PAGE,\"Page %d / %d\"\r\n"
           "GAME_RECRUIT_CHATROOM_ENTER_NUM,\" inside\"\r\n"
           "GAME_SMSG_PARTY_JOINERR10,\"You are in a party already.\"\r\n"
           "GAME_MACRO_NUM_FILE_OVER,\"No more macro sets can be made.\"\r\n"
           "GAME_RECRUIT_SET_TITLE,\"Post a recruitment\"\r\n"
           "GAME_RECRUIT_ADD_ERR,\"The recruitment could not be posted.\"\r\n"
           "GAME_RECRUIT_ADD_ERR2,\"You have posted a recruitment already.\"\r\n"
           "GAME_RECRUIT_ADD_SUCCESS,\"Your recruitment was posted.\"\r\n"
           "GAME_RECRUIT_DEL_ERR,\"The recruitment could not be withdrawn.\"\r\n"
           "GAME_RECRUIT_DEL_SUCCESS,\"Your recruitment was withdrawn.\"\r\n"
           "GAME_RECRUIT_NEED_PSW,\"This room has a password.\"\r\n"
           "GAME_CHATROOM_INPUT_PWD,\"Room password\"\r\n"
           "GAME_MACRO_TITLE,\"Macros\"\r\n"
           "GAME_MACRO_TOOLTIP_LISTBTN,\"Other macro sets\"\r\n"
           "GAME_MACRO_TOOLTIP_NAMEEDIT,\"The set's name: type a new one and press Enter to keep a copy\"\r\n"
           "GAME_MACRO_MENU_INIT,\"Reset\"\r\n"
           "GAME_MACRO_MENU_DEL,\"Delete\"\r\n"
           "GAME_MACRO_MENU_DELMSG_MES,\": delete this macro set?\"\r\n"
           "GAME_MACRO_MENU_RSTMSG_MES,\": reset this macro set to the defaults?\"\r\n" +
           FriendSampleTexts() + MailSampleTexts() + PostSampleTexts();
}

void AppendSocialSampleWindows(std::string& xml) {
    // The same order as in SocialSampleTexts: the windows of this table, then friend, mail and
    // post, each adding to the same document.
    AppendSampleWindows(xml, kSocialWindows);
    AppendFriendSampleWindows(xml);
    AppendMailSampleWindows(xml);
    AppendPostSampleWindows(xml);
}

bool PaintSocialSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // The calls stop at the first painter that returns true. An id claimed by one of them never
    // reaches the ranges below, so a new range here must not reuse their ids.
    if (PaintFriendSprite(row, fill) || PaintMailSprite(row, fill) || PaintPostSprite(row, fill)) return true;
    const int32_t id = row.id;
    if (id >= 402 && id <= 406) {  // the chat line's frame: a dark bar with a light top edge
        fill(row.x, row.y, row.width, row.height, 0xC0101418);
        fill(row.x, row.y, row.width, 1, 0xFF8090B0);
        fill(row.x, row.y + row.height - 1, row.width, 1, 0xFF404858);
        // The pieces share the bar and its top and bottom edges. Only 402 closes the left side,
        // and only 404 has a divider, which stops two pixels short of the top and bottom.
        if (id == 402) fill(row.x, row.y, 1, row.height, 0xFF8090B0);
        if (id == 404) fill(row.x + row.width / 2, row.y + 2, 1, row.height - 4, 0xFF606878);
        return true;
    }
    // Same dark body as the bar above, but with a light right edge and no line at the top or
    // bottom.
    if (id == 439) {
        fill(row.x, row.y, row.width, row.height, 0xC0101418);
        fill(row.x + row.width - 1, row.y, 1, row.height, 0xFF8090B0);
        return true;
    }
    for (const LabelledRun& run : kModeButtons) {
        if (id >= run.firstId && id < run.firstId + run.states) {
            // The offset in the run is already the state that Button expects, whichever branch is
            // taken: 417 - 415 = 2 gives the pressed "P", and offset 3 the selected one.
            Button(fill, row, run.label, id - run.firstId == 1 ? 1 : id - run.firstId == 2 ? 2 : id - run.firstId);
            return true;
        }
    }
    if (id >= 1913 && id <= 1916) {
        // These pictures are not in Button's state order: the second is hover and the fourth
        // pressed, while the first and third are both painted as normal. Thus 1914 gives 1, 1916
        // gives 2, and 1913 and 1915 give 0. The next four ranges and the "POST" button use the
        // same mapping.
        Button(fill, row, "E", id == 1914 ? 1 : id == 1916 ? 2 : 0);
        return true;
    }
    if (id >= 2003 && id <= 2006) {
        Button(fill, row, "V", id == 2004 ? 1 : id == 2006 ? 2 : 0);
        return true;
    }
    if (id >= 947 && id <= 950) {
        // The same label and mapping as for 2003 to 2006; only the ids differ.
        Button(fill, row, "V", id == 948 ? 1 : id == 950 ? 2 : 0);
        return true;
    }
    if (id >= 956 && id <= 959) {
        Button(fill, row, "V", id == 957 ? 1 : id == 959 ? 2 : 0);
        return true;
    }
    if (id >= 987 && id <= 990) {
        Button(fill, row, "U", id == 988 ? 1 : id == 990 ? 2 : 0);
        return true;
    }
    if (id >= 440 && id <= 443) {
        // Here the third picture, 442, is the pressed one, and the fourth is painted as normal.
        Button(fill, row, "Q", id == 441 ? 1 : id == 442 ? 2 : 0);
        return true;
    }
    if (id >= 1055 && id <= 1058) {
        Button(fill, row, "POST", id == 1056 ? 1 : id == 1058 ? 2 : 0);
        return true;
    }
    for (const LabelledRun& run : kPostingLabels) {
        // Only the first id is compared, which is enough as long as each posting label has a
        // single picture. A run with more states would need the range test used for the mode
        // buttons.
        if (id == run.firstId) {
            fill(row.x, row.y, row.width, row.height, 0xE0303848);
            PaintSpriteLabel(fill, row, run.label, 0xFFF0E0B0);
            return true;
        }
    }
    // The disabled OK (861) is the dialog buttons' own picture.
    if (id == 960) {
        // The pressed body serves as the dimmed look. The dark line must come after Button, whose
        // body fill would otherwise cover it; it crosses the label at half height to mark the
        // button as disabled.
        Button(fill, row, "V", 2);
        fill(row.x + 2, row.y + row.height / 2, row.width - 4, 1, 0xFF202020);
        return true;
    }
    if (id >= 1350 && id <= 1355) {  // macro tabs: normal, selected, disabled
        // Three pictures for each tab, translated to Button's states: selected becomes 3 and
        // disabled borrows the dark pressed body 2. Id 1354 has offset 4, so it is the selected
        // "ALT" tab.
        const int32_t state = (id - 1350) % 3;
        Button(fill, row, id < 1353 ? "CTRL" : "ALT", state == 1 ? 3 : state == 2 ? 2 : 0);
        return true;
    }
    if (id >= 1060 && id <= 1069) {
        // Five pictures for each label: 1067 has offset 7, and 7 % 5 = 2 gives the pressed "OUT".
        // Focus is painted like normal, and disabled is normal with a dark line across it.
        const int32_t state = (id - 1060) % 5;  // normal, hover, pressed, focus, disabled
        Button(fill, row, id < 1065 ? "IN" : "OUT", state == 1 ? 1 : state == 2 ? 2 : 0);
        if (state == 4) fill(row.x + 2, row.y + row.height / 2, row.width - 4, 1, 0xFF202020);
        return true;
    }
    if ((id >= 1070 && id <= 1073) || (id >= 2208 && id <= 2211)) {
        const int32_t state = id >= 2208 ? id - 2208 : id - 1070;
        // In these two runs the pressed picture comes before the hover one, so the states 1 and 2
        // are swapped for Button: 1071 is painted pressed and 1072 hover.
        Button(fill, row, id >= 2208 ? "START" : "LEAVE", state == 1 ? 2 : state == 2 ? 1 : 0);
        return true;
    }
    if (id >= 1675 && id <= 1701) {
        // 27 ids make nine bits of three pictures, which matches the size of kFilterLabels and
        // keeps the index in range. Id 1691 has offset 16: 16 / 3 = 5 is "WSP" and 16 % 3 = 1 is
        // its on picture. The spare third picture is painted like off.
        const int32_t bit = (id - 1675) / 3, piece = (id - 1675) % 3;
        Button(fill, row, kFilterLabels[static_cast<size_t>(bit)], piece == 1 ? 3 : 0);
        return true;
    }
    if ((id >= 1702 && id <= 1713) || id == 1720 || id == 1721) {  // the job chat log's channel filters
        // The main range yields the channels 0 to 5 and the separate pair is set to 5, so the
        // index stays within the six labels. Id 1705 has offset 3, which gives channel 1, "FTR".
        const int32_t channel = id >= 1720 ? 5 : (id - 1702) / 2;
        // The on picture comes first here, at the even offset, whereas in the chat log filters
        // above the off picture comes first. For the separate pair, 1720 is on and 1721 off.
        const bool on = id >= 1720 ? id == 1720 : (id - 1702) % 2 == 0;
        Button(fill, row, kJobChannelLabels[static_cast<size_t>(channel)], on ? 3 : 0);
        return true;
    }
    if (id >= 76 && id <= 84) {  // the log and line areas: a dark translucent well
        // The nine ids form a 3 x 3 frame, row by row: piece / 3 is the row and piece % 3 the
        // column. A piece has a rim only on the frame's outer sides, so the pieces join without
        // inner lines. Id 81 is piece 5, middle row and right column, and gets just the right
        // edge; the centre piece 80 gets none.
        const int32_t piece = id - 76;
        fill(row.x, row.y, row.width, row.height, 0xA0080A10);
        const uint32_t rim = 0xFF505870;
        if (piece / 3 == 0) fill(row.x, row.y, row.width, 1, rim);
        if (piece / 3 == 2) fill(row.x, row.y + row.height - 1, row.width, 1, rim);
        if (piece % 3 == 0) fill(row.x, row.y, 1, row.height, rim);
        if (piece % 3 == 2) fill(row.x + row.width - 1, row.y, 1, row.height, rim);
        return true;
    }
    // Neither the three other painters nor a range above took the id, and this function has
    // painted nothing for it.
    return false;
}

// Builds a complete macro document with one ALT line and two CTR lines; the keys are attributes
// and the texts are the element contents. The shortcut part is present but its three elements are
// empty. The element is spelled CTR, unlike the "CTRL" painted on the tab.
std::string SampleDefaultMacros() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
           "<Config>\r\n <Name>Default</Name>\r\n"
           " <MacroCode Version=\"1.0\">\r\n"
           "  <ALT><CODE KEY=\"1\">/where</CODE></ALT>\r\n"
           "  <CTR><CODE KEY=\"1\">Hello!</CODE><CODE KEY=\"2\">Thank you!</CODE></CTR>\r\n"
           " </MacroCode>\r\n"
           " <ShortcutCode Version=\"1.0\"><NONE /><ALT /><CTR /></ShortcutCode>\r\n"
           "</Config>\r\n";
}

void AddSocialSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    // The record is named .csv although its content is XML. Other archive ids add nothing, so the
    // function can be called for any archive.
    if (id == kSocialTableArchive) writer.Add("defaultmacro.csv", SampleDefaultMacros());
}

}  // namespace tools
