/*
 * Supplies the friend window's sample data: its layout, its text lines, painted sprites and two
 * emblem files. Layout and texts come from fixed tables; the layout is appended to the caller's
 * document and the texts are returned as a new string. Sprites are painted one row at a time: the
 * row's id picks a group, its offset in the group picks the label, colour or state, and small
 * helpers draw the buttons and icons. The emblems go from a pixel array through PNG encoding to
 * files under the given root, the one step here that writes to disk.
 */
#include "tools/friend_samples.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/os/file_system.h"
#include "tools/sample_data.h"
#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// The DEF, RING and PP column sets lie on the same line, y 63, as alternative headings of one
// list. Within a set, columns are two pixels apart: BUTTON_0_RING ends at 8 + 120 = 128 and
// BUTTON_1_RING starts at 130. Each of the three sets ends at 526, eight pixels before the scroll
// bar at 534, so widening one column means narrowing another. COMMENTBTN at its cx_max of 396
// reaches the same edge (130 + 396), and COMMENTEDIT sits inside its frame by two pixels at the
// sides and one above and below.
const std::initializer_list<SampleLayoutWindow> kFriendWindows = {
    {"UI_FRIEND_LIST",
     {{"BASE", {{"px", 230}, {"py", 110}, {"cx", 554}, {"cy", 330}, {"cy_max", 450}, {"cy_min", 150}}},
      {"TABCTRL", {{"px", 4}, {"py", 22}, {"cx", 550}, {"cy", 19}}},
      {"SCBAR", {{"px", 534}, {"py", 63}, {"cx", 16}, {"cy", 200}, {"frombottom", 12}}},
      {"BUTTON_0_DEF", {{"px", 8}, {"py", 63}, {"cx", 120}, {"cy", 18}}},
      {"BUTTON_1_DEF", {{"px", 130}, {"py", 63}, {"cx", 90}, {"cy", 18}}},
      {"BUTTON_2_DEF", {{"px", 222}, {"py", 63}, {"cx", 70}, {"cy", 18}}},
      {"BUTTON_3_DEF", {{"px", 294}, {"py", 63}, {"cx", 130}, {"cy", 18}}},
      {"BUTTON_4_DEF", {{"px", 426}, {"py", 63}, {"cx", 100}, {"cy", 18}}},
      {"BUTTON_5_DEF", {{"px", 426}, {"py", 63}, {"cx", 100}, {"cy", 18}}},
      {"BUTTON_0_RING", {{"px", 8}, {"py", 63}, {"cx", 120}, {"cy", 18}}},
      {"BUTTON_1_RING", {{"px", 130}, {"py", 63}, {"cx", 60}, {"cy", 18}}},
      {"BUTTON_2_RING", {{"px", 192}, {"py", 63}, {"cx", 70}, {"cy", 18}}},
      {"BUTTON_3_RING", {{"px", 264}, {"py", 63}, {"cx", 110}, {"cy", 18}}},
      {"BUTTON_4_RING", {{"px", 376}, {"py", 63}, {"cx", 100}, {"cy", 18}}},
      {"BUTTON_5_RING", {{"px", 478}, {"py", 63}, {"cx", 48}, {"cy", 18}}},
      {"BUTTON_0_PP", {{"px", 8}, {"py", 63}, {"cx", 120}, {"cy", 18}}},
      {"BUTTON_1_PP", {{"px", 130}, {"py", 63}, {"cx", 100}, {"cy", 18}}},
      {"BUTTON_2_PP", {{"px", 232}, {"py", 63}, {"cx", 80}, {"cy", 18}}},
      {"BUTTON_3_PP", {{"px", 314}, {"py", 63}, {"cx", 90}, {"cy", 18}}},
      {"BUTTON_4_PP", {{"px", 406}, {"py", 63}, {"cx", 60}, {"cy", 18}}},
      {"BUTTON_5_PP", {{"px", 468}, {"py", 63}, {"cx", 58}, {"cy", 18}}},
      {"COMMENTBTN", {{"px", 130}, {"py", 63}, {"cx", 90}, {"cy", 18}, {"cx_min", 90}, {"cx_max", 396}}},
      {"COMMENTEDITFRAME", {{"px", 130}, {"py", 84}, {"cx", 396}, {"cy", 18}}},
      {"COMMENTEDIT", {{"px", 132}, {"py", 85}, {"cx", 392}, {"cy", 16}}},
      {"CHGLAYOUT", {{"px", 500}, {"py", 43}, {"cx", 20}, {"cy", 18}}},
      {"RINGINFOBTN", {{"px", 450}, {"py", 43}, {"cx", 24}, {"cy", 18}}},
      {"REGISTERBTN", {{"px", 476}, {"py", 43}, {"cx", 40}, {"cy", 18}}},
      {"BLKREGISTERBTN", {{"px", 476}, {"py", 43}, {"cx", 40}, {"cy", 18}}},
      {"FCASTLESTATETAG", {{"px", 196}, {"py", 45}, {"cx", 100}, {"cy", 14}}},
      {"FCASTLESTATE", {{"px", 298}, {"py", 45}, {"cx", 120}, {"cy", 14}}},
      {"FCASTLEINFOBTN", {{"px", 420}, {"py", 43}, {"cx", 24}, {"cy", 18}}},
      {"FIRSTGETTERTYPECHKBOX", {{"px", 280}, {"py", 44}, {"cx", 16}, {"cy", 16}}},
      {"FIRSTGETTERTYPELAMP", {{"px", 280}, {"py", 44}, {"cx", 16}, {"cy", 16}}},
      {"FIRSTGETTERTYPESTC", {{"px", 300}, {"py", 45}, {"cx", 160}, {"cy", 14}}},
      {"SORTBTN_BOND_ROLE", {{"px", 8}, {"py", 63}, {"cx", 70}, {"cy", 18}}},
      {"SORTBTN_BOND_NAME", {{"px", 80}, {"py", 63}, {"cx", 120}, {"cy", 18}}},
      {"SORTBTN_BOND_NOWPOS", {{"px", 202}, {"py", 63}, {"cx", 130}, {"cy", 18}}},
      {"SORTBTN_BOND_STATE", {{"px", 334}, {"py", 63}, {"cx", 50}, {"cy", 18}}},
      {"SORTBTN_BOND_NOWPOINT", {{"px", 386}, {"py", 63}, {"cx", 70}, {"cy", 18}}},
      {"SORTBTN_BOND_TOTALPOINT", {{"px", 458}, {"py", 63}, {"cx", 70}, {"cy", 18}}},
      {"STR_BOND_ROW", {{"px", 8}, {"py", 85}, {"cx", 520}, {"cy", 16}, {"addY", 18}}},
      {"STC_ROOMNAME", {{"px", 10}, {"py", 45}, {"cx", 170}, {"cy", 14}}},
      {"PICT_ROOMKEY", {{"px", 182}, {"py", 44}, {"cx", 16}, {"cy", 16}}},
      {"STC_ROOMINFO", {{"px", 204}, {"py", 45}, {"cx", 160}, {"cy", 14}}},
      {"PICT_DIF", {{"px", 368}, {"py", 44}, {"cx", 40}, {"cy", 16}}},
      {"STC_MEMBERNUM", {{"px", 414}, {"py", 45}, {"cx", 60}, {"cy", 14}}}}},
};

// The tab labels, three pictures each: normal, selected, disabled.
constexpr std::array<std::string_view, 7> kTabLabels = {"FRIENDS", "RING", "PARTY", "BLOCK", "BOND", "ABYSS", "GUARD"};

// A button: 0 normal, 1 hover, 2 pressed, 3 focus or selected, 4 disabled.
void FriendButton(const PageFill& fill, const UiSpriteEntry& row, std::string_view label, int32_t state) {
    // Indexed by the state numbers above, which differ from the order of the pictures on the
    // sprite page; callers translate first. The remainder keeps a state above 4 inside the table.
    const uint32_t body[5] = {0xF05A3A22, 0xF0784E2E, 0xF03C2616, 0xF08A5A30, 0xC0505050};
    fill(row.x, row.y, row.width, row.height, body[state % 5]);
    // Body, rim, label is the drawing order, since the body fill covers the whole row and would
    // hide the other two. State 3 is marked by a bright yellow rim, state 4 by a grey rim and a
    // grey label.
    PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : state == 4 ? 0xFF808080 : 0xFFD8B070);
    PaintSpriteLabel(fill, row, label, state == 4 ? 0xFFA0A0A0 : 0xFFFFF0D0);
}

// The fill stays one pixel inside the row's edges, which leaves the border to the rim.
void FriendIcon(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb) {
    fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, argb);
    PaintSpriteRim(fill, row, 0xFF301808);
}

}  // namespace

// Each line is a key, a comma, a quoted value and a line end. The literals are joined by the
// compiler with nothing between them, so a new line must bring its own \r\n or it runs into the
// next one. Where a value holds %s or %d, keep the placeholder and its type when rewording. The
// text for a missing emblem file starts with a space on purpose, leaving room for a name put
// directly before it.
std::string FriendSampleTexts() {
    std::string t =
        "GAME_FRIEND_TITLE,\"Friends\"\r\n"
        "GAME_FRIEND_REQ_TITLE,\"Friend request\"\r\n"
        "GAME_FRIEND_REQ,\"%s asks to be your friend.\"\r\n"
        "GAME_SMSG_FRIEND_REGIST,\"%s is now your friend.\"\r\n"
        "GAME_SMSG_FRIEND_DELETE,\"%s is no longer your friend.\"\r\n"
        "GAME_FRIEND_DEL,\"Remove %s from the list?\"\r\n"
        "GAME_FRIEND_INVITE_FRIEND,\"Ask to be friends\"\r\n"
        "GAME_FRIEND_INVITE_PARTY,\"Invite to the party\"\r\n"
        "GAME_FRIEND_INVITE_RING,\"Invite to the ring\"\r\n"
        "GAME_FRIEND_MENU_0,\"Whisper\"\r\n"
        "GAME_FRIEND_MENU_1,\"Write a letter\"\r\n"
        "GAME_FRIEND_MENU_2,\"Remove\"\r\n"
        "GAME_FRIEND_MENU2_0,\"Whisper\"\r\n"
        "GAME_FRIEND_MENU2_1,\"Add to the letter\"\r\n"
        "GAME_FRIEND_MENU2_2,\"Remove\"\r\n"
        "GAME_PARTY_LEADER_MEM_MENU_0,\"Whisper\"\r\n"
        "GAME_PARTY_LEADER_MEM_MENU_1,\"Expel\"\r\n"
        "GAME_PARTY_LEADER_MEM_MENU_2,\"Trace the route\"\r\n"
        "GAME_PARTY_LEADER_MENU_0,\"Name the party\"\r\n"
        "GAME_PARTY_LEADER_MENU_1,\"Break up the party\"\r\n"
        "GAME_PARTY_MENU_MEMBER_0,\"Whisper\"\r\n"
        "GAME_PARTY_MENU_MEMBER_1,\"Trace the route\"\r\n"
        "GAME_PARTY_MENU_LEADER_0,\"Whisper\"\r\n"
        "GAME_PARTY_MENU_LEADER_1,\"Trace the route\"\r\n"
        "GAME_PARTY_MENU_0,\"Leave the party\"\r\n"
        "GAME_RING_MASTER_MENU_0,\"Rights\"\r\n"
        "GAME_RING_MASTER_MENU_1,\"Expel\"\r\n"
        "GAME_RING_MASTER_MENU_2,\"Whisper\"\r\n"
        "GAME_RING_MASTER_MENU_3,\"Write a letter\"\r\n"
        "GAME_RING_MASTER_MENU2_0,\"Rights\"\r\n"
        "GAME_RING_MASTER_MENU2_1,\"Expel\"\r\n"
        "GAME_RING_MASTER_MENU2_2,\"Whisper\"\r\n"
        "GAME_RING_MASTER_MENU2_3,\"Add to the letter\"\r\n"
        "GAME_RING_MENU_0,\"Leave the ring\"\r\n"
        "GAME_BLOCKLIST_LEADER_MENU_0,\"Remove from the block list\"\r\n"
        "GAME_BOND_RELEASE_MENU_0,\"Release the bond\"\r\n"
        "GAME_BOND_ALLRELEASE_MENU_0,\"Release every bond\"\r\n"
        "GAME_RMENU_ABYSSTEAM_LEAVE,\"Leave the team\"\r\n"
        "GAME_RMENU_ABYSSTEAM_BREAK,\"Break up the team\"\r\n"
        "GAME_PARTNERPROTECT_LIST_MENU_0,\"Leave the room\"\r\n"
        "GAME_PARTNERPROTECT_LIST_MENU_M_0,\"Close the room\"\r\n"
        "GAME_PARTNERPROTECT_LIST_MENU_M_1,\"Leave the room\"\r\n"
        "GAME_PARTNERPROTECT_LIST_MENU_OTHER_0,\"Send out\"\r\n"
        "GAME_FRIEND_RING_FCSTATE_TAG,\"Flying castle:\"\r\n"
        "GAME_FRIEND_RING_FCSTATE_0,\"none\"\r\n"
        "GAME_FRIEND_RING_FCSTATE_1,\"being built\"\r\n"
        "GAME_FRIEND_RING_FCSTATE_2,\"landed\"\r\n"
        "GAME_FRIEND_RING_FCSTATE_3,\"flying\"\r\n"
        "GAME_FRIEND_RING_FCSTATE_4,\"lost\"\r\n"
        "GAME_PARTY_FIRSTGETTERTYPE,\"First finder takes the drop\"\r\n"
        "LOCAL_SYSTEM_DROPRULE_ENABLE,\"1\"\r\n"
        "GAME_BLOCKLIST_MAXLIST_ERROR,\"The block list is full.\"\r\n"
        "GAME_FRIEND_LIST_REGISTERWND,\"Add a friend\"\r\n"
        "GAME_RING_LIST_REGISTERWND,\"Invite to the ring\"\r\n"
        "GAME_PARTY_LIST_REGISTERWND,\"Invite to the party\"\r\n"
        "GAME_BLOCK_LIST_REGISTERWND,\"Block a player\"\r\n"
        "GAME_FRIEND_LIST_REGISTER_SET_STR,\"Ask %s to be your friend?\"\r\n"
        "GAME_RING_LIST_REGISTER_SET_STR,\"Invite %s to the ring?\"\r\n"
        "GAME_PARTY_LIST_REGISTER_SET_STR,\"Invite %s to the party?\"\r\n"
        "GAME_BLOCK_LIST_REGISTER_SET_STR,\"Block %s?\"\r\n"
        "GAME_BLOCK_LIST_REGISTER_DEL_STR,\"Take %s off the block list?\"\r\n"
        "GAME_SMSG_FRIEND_INVITE_ERR1,\"There is nobody of that name.\"\r\n"
        "GAME_SMSG_FRIEND_INVITE_ERR2,\"That player cannot be asked now.\"\r\n"
        "GAME_SMSG_PARTYINV_E_NOTFOUND,\"The player was not found.\"\r\n"
        "GAME_SMSG_PARTYINV_E_DENY,\"The invitation was declined.\"\r\n"
        "GAME_PARTY_INPUT_NAME,\"Party name\"\r\n"
        "GAME_PARTY_TOO_LONG_NAME,\"The party name is too long.\"\r\n"
        "GAME_PARTY_BREAKUP,\"Break up the party?\"\r\n"
        "GAME_PARTY_LEAVE,\"Leave the party?\"\r\n"
        "GAME_PARTY_FORCE_LEAVE_MEM,\"Expel this member from the party?\"\r\n"
        "GAME_SMSG_PARTY_DROP_RULE_0,\"everyone in turn\"\r\n"
        "GAME_SMSG_PARTY_DROP_RULE_1,\"first finder\"\r\n"
        "GAME_SMSG_PARTY_DROP_RULE_CHANGED,\"The drop rule is now: %s.\"\r\n"
        "GAME_RING_SET_POWER,\"Rights\"\r\n"
        "GAME_RING_BALLOON_TEXT_0,\"Sub-master: may change the emblem\"\r\n"
        "GAME_RING_BALLOON_TEXT_1,\"May invite members\"\r\n"
        "GAME_RING_BALLOON_TEXT_2,\"May expel members\"\r\n"
        "GAME_RING_BALLOON_TEXT_3,\"May use the ring warehouse\"\r\n"
        "GAME_RING_INFOWND,\"Ring\"\r\n"
        "GAME_RING_EMBLEM_NONE,\"(no emblem)\"\r\n"
        "GAME_RING_NOT_FOUND_EMBLEM_FILE,\" is no longer in the emblem folder.\"\r\n"
        "GAME_RING_EMBLEM_SZ_OVER,\"The emblem file is larger than 8 KB.\"\r\n"
        "GAME_RING_ERR_6,\"Only the ring's leaders may invite.\"\r\n"
        "GAME_RING_LEAVE_Q,\"Leave the ring?\"\r\n"
        "GAME_ROUTESEARCH_TRACE_CONFIRM,\"Trace the route to %s?\"\r\n"
        "GAME_ROUTESEARCH_TRACE_ERROR0,\"That member is not on line.\"\r\n"
        "GAME_BOND_LISTDELETE,\"Release the bond?\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_ROLE,\"Role\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_NAME,\"Name\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_NOWPOS,\"Now at\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_STATE,\"State\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_NOWPOINT,\"Points\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_TOTALPOINT,\"Total\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_ROW_0,\"Leader\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_ROW_1,\"Bond 1\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_ROW_2,\"Bond 2\"\r\n"
        "GAME_BOND_FRIENDLIST_BTN_ROW_3,\"Bond 3\"\r\n"
        "GAME_ABYSSTEAM_MEMBER_FLOOR,\"Abyss floor %d\"\r\n"
        "GAME_PARTNERPROTECT_LIST_LEAVE,\"Leave the protection room?\"\r\n"
        "GAME_PARTNERPROTECT_LIST_BREAK,\"Close the protection room?\"\r\n"
        "GAME_PARTNERPROTECT_LIST_KICK,\"Send %s out of the room?\"\r\n"
        "GAME_PARTNERPROTECT_LIST_KICK_DISABLE,\"Nobody can be sent out now.\"\r\n"
        "GAME_PARTNERPROTECT_LIST_KICK_ERROR-1,\"%s could not be sent out of the room.\"\r\n"
        "GAME_PARTNERPROTECT_LIST_KICK_ERROR-2,\"%s is no longer in the room.\"\r\n"
        "GAME_PARTNERPROTECT_LIST_BL,\"Put %s on your block list?\"\r\n";
    // A state's position is its number in the key, so entries can't be reordered freely: index 0
    // gives GAME_FRIEND_STATE_0 "Off line" and index 12 gives GAME_FRIEND_STATE_12 "Away".
    static constexpr const char* kStates[13] = {"Off line", "On line",  "Hunting", "Questing", "Trading",
                                                "Crafting", "Fishing",  "Farming", "Resting",  "Chatting",
                                                "Busy",     "Sleeping", "Away"};
    // The bound has to match the size of kStates.
    for (int i = 0; i < 13; ++i) t += "GAME_FRIEND_STATE_" + std::to_string(i) + ",\"" + kStates[i] + "\"\r\n";
    return t;
}

void AppendFriendSampleWindows(std::string& xml) { AppendSampleWindows(xml, kFriendWindows); }

// Returns true once a row is painted and false for an id that belongs to none of the groups. The
// id ranges don't overlap, so the order of the tests has no effect; a new range must keep clear of
// the others, or the earlier test takes its rows. Several branches subtract the first id of their
// range to index a table, so range and table size have to change together.
bool PaintFriendSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 1356 && id <= 1376) {  // tabs: normal, selected, disabled
        // Seven tabs of three pictures fill the 21 ids. Id 1364 is offset 8, which gives tab 2
        // (PARTY) and picture 2, disabled.
        const int32_t tab = (id - 1356) / 3, state = (id - 1356) % 3;
        // Translates picture order to FriendButton's states: selected becomes 3, disabled 4,
        // normal 0.
        FriendButton(fill, row, kTabLabels[static_cast<size_t>(tab)], state == 1 ? 3 : state == 2 ? 4 : 0);
        return true;
    }
    if (id >= 1377 && id <= 1400) {  // ring information and the register buttons: normal, pressed, hover, focus
        const int32_t state = (id - 1377) % 4;
        // The first four ids are INFO and the last four BLOCK; the sixteen between them, four full
        // sets of pictures, share ADD.
        const std::string_view label = id <= 1380 ? "INFO" : id >= 1397 ? "BLOCK" : "ADD";
        // Pressed comes before hover on the page but after it in FriendButton, so 1 and 2 swap. Id
        // 1398 is offset 21, picture 1, and is drawn as a pressed BLOCK button.
        FriendButton(fill, row, label, state == 1 ? 2 : state == 2 ? 1 : state == 3 ? 3 : 0);
        return true;
    }
    if (id >= 1446 && id <= 1450) {  // flying-castle information: normal, pressed, hover, focus, disabled
        const int32_t state = id - 1446;
        // The same swap of 1 and 2 as above; focus (3) and disabled (4) already have
        // FriendButton's numbers and pass through.
        FriendButton(fill, row, "FC", state == 1 ? 2 : state == 2 ? 1 : state);
        return true;
    }
    if (id >= 1419 && id <= 1442) {  // sort button pieces: four sets of left, middle, right
        // The 24 ids are two runs of twelve that look alike, and the remainder folds the second
        // run onto the first. Id 1436 is offset 17: 17 % 12 = 5 gives set 1, and 17 % 3 = 2 makes
        // it the right piece.
        const int32_t set = ((id - 1419) % 12) / 3;
        const int32_t piece = (id - 1419) % 3;
        const uint32_t body[4] = {0xF0603C20, 0xF0402814, 0xF0987028, 0xF0785418};
        fill(row.x, row.y, row.width, row.height, body[set]);
        // A light line on top and a dark one at the bottom run through all three pieces, so they
        // join into one raised bar.
        fill(row.x, row.y, row.width, 1, 0xFFE0C080);
        fill(row.x, row.y + row.height - 1, row.width, 1, 0xFF301808);
        // Side edges go on the outer pieces alone; on a middle piece they would show as seams
        // inside the button.
        if (piece == 0) fill(row.x, row.y, 1, row.height, 0xFFE0C080);
        if (piece == 2) fill(row.x + row.width - 1, row.y, 1, row.height, 0xFF301808);
        return true;
    }
    if (id >= 735 && id <= 742) {  // column icons: what the column holds
        static constexpr std::string_view kColumns[8] = {"NAME", "-", "KIND", "ON", "STATE", "-", "LV", "INFO"};
        fill(row.x, row.y, row.width, row.height, 0xFF503820);  // a plate under the label
        // The range test bounds the index to 0 to 7; id 741, for example, gets entry 6, "LV".
        PaintSpriteLabel(fill, row, kColumns[id - 735], 0xFFFFF0D0);
        return true;
    }
    if (id >= 1451 && id <= 1456) {  // sex and job-type marks of the ring rows
        static constexpr uint32_t kMarks[6] = {0xFF4070E0, 0xFFE05080, 0xFFC04020, 0xFF20A040, 0xFF2060C0, 0xFF808080};
        // The marks differ by colour alone: id 1452 takes entry 1, the pink one.
        FriendIcon(fill, row, kMarks[id - 1451]);
        return true;
    }
    if (id >= 1461 && id <= 1465) {  // rights marks
        static constexpr std::string_view kRights[5] = {"S", "I", "K", "", "W"};
        FriendIcon(fill, row, 0xFFD0A040);
        // Drawn after the icon, whose fill would otherwise cover the letter.
        PaintSpriteLabel(fill, row, kRights[id - 1461], 0xFF301808);
        return true;
    }
    if (id == 645) {
        // This button has a single picture, painted in the normal state.
        FriendButton(fill, row, "<>", 0);
        return true;
    }
    // One single id and two ranges, fourteen rows in all, share the same plain pale blue icon.
    if (id == 647 || (id >= 1416 && id <= 1418) || (id >= 2809 && id <= 2818)) {
        FriendIcon(fill, row, 0xFFB0C0E0);
        return true;
    }
    if (id >= 651 && id <= 653) {  // ring information labels
        static constexpr std::string_view kLabels[3] = {"MEMBERS", "POINTS", "EMBLEM"};
        // The top byte of the colour is its alpha, so this plate is slightly see-through, while
        // the label on it is opaque.
        fill(row.x, row.y, row.width, row.height, 0xE0603C20);
        PaintSpriteLabel(fill, row, kLabels[id - 651], 0xFFFFF0D0);
        return true;
    }
    if (id == 654) {  // the number frame
        // A faint white with alpha 0x60, so that the frame's inside stays mostly transparent.
        fill(row.x, row.y, row.width, row.height, 0x60FFFFFF);
        PaintSpriteRim(fill, row, 0xFF806040);
        return true;
    }
    if (id == 974) {  // the set toggle: a ticked box
        fill(row.x, row.y, row.width, row.height, 0xFF101018);
        PaintSpriteRim(fill, row, 0xFFC0C8E0);
        // The tick is a green block four pixels in from each side: a 16 x 16 row gets an 8 x 8
        // block. A row has to be more than 8 pixels wide and high for it to show.
        fill(row.x + 4, row.y + 4, row.width - 8, row.height - 8, 0xFF60E060);
        return true;
    }
    // Not a row of this painter; nothing has been drawn.
    return false;
}

// Makes a 24 x 24 picture in one colour with a white cross, and returns the encoded PNG as a byte
// string.
std::string SampleEmblemPng(uint32_t argb) {
    std::vector<uint32_t> pixels(24 * 24, argb);
    for (int i = 0; i < 24; ++i) {
        // Pixels are stored row by row, so y * 24 + x addresses one: this line runs along row 12
        // and the next down column 12. With an even side there is no exact middle, and the cross
        // lies half a pixel right of and below it.
        pixels[static_cast<size_t>(12 * 24 + i)] = 0xFFFFFFFF;
        pixels[static_cast<size_t>(i * 24 + 12)] = 0xFFFFFFFF;
    }
    const std::vector<uint8_t> bytes = EncodePng(24, 24, pixels);
    // Built from the iterator pair, so the length comes from the vector and zero bytes in the PNG
    // are kept; a C string would stop at the first one.
    return std::string(bytes.begin(), bytes.end());
}

// Writes the emblems one after another and stops at the first failure, leaving files written
// before it in place. The error pointer may be null; on success the string it points to is left
// untouched.
bool WriteSampleEmblems(const std::string& root, std::string* error) {
    const std::string folder = root + "/data/sprite/emblem";
    // The folder has to exist before the files can be written into it, so this comes first and a
    // failure ends the call.
    if (!MakeDirectories(folder)) {
        if (error) *error = "cannot create " + folder;
        return false;
    }
    // File name and background colour; a further emblem needs just another pair here.
    const std::pair<const char*, uint32_t> kEmblems[] = {{"oak.png", 0xFF2E7D32}, {"ember.png", 0xFFC62828}};
    for (const auto& [name, colour] : kEmblems) {
        if (!platform::WriteFileAtomically(folder + "/" + name, SampleEmblemPng(colour))) {
            if (error) *error = "cannot write " + folder + "/" + name;
            return false;
        }
    }
    return true;
}

}  // namespace tools
