/*
 * Builds sample data for three event windows, a bingo card, a theater schedule and a status
 * transfer list with its detail window, as text rows, window layouts, sprite paint and archive
 * records. The text builders return whole CSV-like tables with CRLF line ends and keep no state,
 * so they can be called in any order. Layouts are appended to the caller's XML, sprites are
 * painted through the caller's fill callback, and pictures go to the caller's archive writer. The
 * pieces meet only through shared ids, keys and column counts, so a change in one table often
 * needs its counterpart changed too.
 */
#include "tools/event_samples.h"

#include <string>
#include <vector>

#include "tools/hud_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// Compared with the id in AddEventSampleRecords: the grey claimed picture goes into archive 2, the
// red stamp into archive 5.
constexpr ArchiveId kEventItemPictures = 2;
constexpr ArchiveId kEventStampPictures = 5;

// Positions are worked out by hand and depend on each other. The 64 pixel STAMP with a step of 68
// leaves gaps of 4, so three across run from 16 to 216, inside BG, which spans 12 to 224. The
// BUTTON_0_DEF to BUTTON_5_DEF columns of the transfer list touch edge to edge (4 + 40 = 44, 44 +
// 70 = 114, and so on), so widening one means moving those after it.
const std::initializer_list<SampleLayoutWindow> kEventWindows = {
    {"UI_BINGO_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 420}, {"cy", 340}}},
      {"BG", {{"px", 12}, {"py", 30}, {"cx", 212}, {"cy", 212}}},
      {"STAMP", {{"px", 16}, {"py", 34}, {"cx", 64}, {"cy", 64}, {"addx", 68}, {"addy", 68}}},
      {"LINE0", {{"px", 12}, {"py", 248}, {"cx", 212}, {"cy", 3}}},
      {"LINE1", {{"px", 232}, {"py", 30}, {"cx", 3}, {"cy", 296}}},
      {"TAG_REWARD", {{"px", 244}, {"py", 32}, {"cx", 160}, {"cy", 16}}},
      {"ICON_REWARD", {{"px", 244}, {"py", 52}, {"cx", 24}, {"cy", 24}, {"addy", 30}}},
      {"STC_REWARD", {{"px", 274}, {"py", 56}, {"cx", 90}, {"cy", 16}}},
      {"ICON_TITLE", {{"px", 370}, {"py", 57}, {"cx", 28}, {"cy", 14}}},
      {"BTN_REWARD", {{"px", 296}, {"py", 306}, {"cx", 72}, {"cy", 20}}},
      {"STC_DETAIL", {{"px", 16}, {"py", 256}, {"cx", 208}, {"cy", 48}}},
      {"STC_BETWEEN", {{"px", 16}, {"py", 308}, {"cx", 208}, {"cy", 16}}}}},
    {"UI_THEATER", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 460}, {"cy", 200}}}}},
    {"UI_HARTTRANS_LIST",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 554}, {"cy", 330}}},
      {"TABCTRL", {{"px", 8}, {"py", 26}, {"cx", 540}, {"cy", 260}}},
      {"BUTTON_0_DEF", {{"px", 4}, {"py", 4}, {"cx", 40}, {"cy", 16}}},
      {"BUTTON_1_DEF", {{"px", 44}, {"py", 4}, {"cx", 70}, {"cy", 16}}},
      {"BUTTON_2_DEF", {{"px", 114}, {"py", 4}, {"cx", 130}, {"cy", 16}}},
      {"BUTTON_3_DEF", {{"px", 244}, {"py", 4}, {"cx", 200}, {"cy", 16}}},
      {"BUTTON_4_DEF", {{"px", 444}, {"py", 4}, {"cx", 84}, {"cy", 16}}},
      {"BUTTON_5_DEF", {{"px", 528}, {"py", 4}, {"cx", 4}, {"cy", 16}}},
      {"BUTTON_ICON_DEF", {{"px", 424}, {"py", 6}, {"cx", 16}, {"cy", 16}}},
      {"SELECT_BOX", {{"px", 4}, {"py", 4}, {"cx", 524}, {"cy", 20}}},
      {"STC_SEARCH", {{"px", 12}, {"py", 296}, {"cx", 40}, {"cy", 16}}},
      {"STC_SEARCH_LV", {{"px", 84}, {"py", 294}, {"cx", 16}, {"cy", 16}}},
      {"EDIT_SEARCH_LV", {{"px", 52}, {"py", 294}, {"cx", 28}, {"cy", 16}, {"addx", 50}}},
      {"BTN_LIST_UPDATE", {{"px", 142}, {"py", 295}, {"cx", 18}, {"cy", 18}}},
      {"BTN_LIST_LEFT", {{"px", 200}, {"py", 296}, {"cx", 16}, {"cy", 16}}},
      {"EDIT_LIST_PAGENOW", {{"px", 220}, {"py", 296}, {"cx", 24}, {"cy", 16}}},
      {"STC_LIST_PAGEMAX", {{"px", 246}, {"py", 296}, {"cx", 40}, {"cy", 16}}},
      {"BTN_LIST_RIGHT", {{"px", 290}, {"py", 296}, {"cx", 16}, {"cy", 16}}},
      {"CHECK_BOX", {{"px", 340}, {"py", 296}, {"cx", 16}, {"cy", 16}}},
      {"CHECK_STC", {{"px", 360}, {"py", 296}, {"cx", 180}, {"cy", 16}}}}},
    {"UI_HARTTRANS_STATUS",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 360}, {"cy", 250}}},
      {"MIDDLE", {{"px", 0}, {"py", 0}, {"cx", 360}, {"cy", 262}}},
      {"TITLE", {{"px", 12}, {"py", 28}, {"cx", 330}, {"cy", 16}}},
      {"LINE0", {{"px", 10}, {"py", 46}, {"cx", 340}, {"cy", 3}}},
      {"LINE1", {{"px", 178}, {"py", 52}, {"cx", 3}, {"cy", 170}}},
      {"PARAM", {{"px", 14}, {"py", 54}, {"cx", 100}, {"cy", 16}, {"addY", 18}, {"addX", 172}}},
      {"PARAM_NUM", {{"px", 114}, {"py", 54}, {"cx", 56}, {"cy", 16}}},
      {"STC_TIME", {{"px", 12}, {"py", 226}, {"cx", 336}, {"cy", 16}}},
      {"BTN_OK", {{"px", 116}, {"py", 226}, {"cx", 56}, {"cy", 16}, {"m_y", 234}}},
      {"BTN_CANCEL", {{"px", 188}, {"py", 226}, {"cx", 56}, {"cy", 16}}}}},
};

// Covers the sprite ids from firstId up to but not including firstId + count. An empty label
// leaves the sprite without text, and body is the fill colour.
struct EventLabel {
    int32_t firstId, count;
    std::string_view label;
    uint32_t body;
};
// Ids 3021 and 3034 sit directly on either side of the tab range 3022 to 3033, which
// PaintEventSprite handles before it looks here. A row widened into that range would have no
// effect there.
constexpr EventLabel kEventLabels[] = {
    {759, 1, "KEY", 0xFF3C4C78},       {760, 1, "PROGRAM", 0xFF3C4C78}, {761, 1, "TICKET", 0xFF3C4C78},
    {3917, 1, "", 0xFFF2E2B8},         {3918, 1, "", 0xFFFFD27A},       {3919, 1, "", 0xFFE8D4A6},
    {3920, 1, "BINGO", 0xFFD04020},    {3021, 1, "SOUL", 0xFF3A5AA0},   {3034, 1, "F", 0xFF3C8C48},
    {3035, 1, "R", 0xFF8C5A28},
};

// Indexed by the sprite id's distance from 3022, halved. Six tabs with two states each fill the
// twelve ids, so a new tab needs the id range in PaintEventSprite widened as well.
constexpr const char* kEventJobTabs[6] = {"ALL", "FTR", "SCT", "ACO", "MAG", "MER"};

}  // namespace

// Returns rows of a key and a quoted text. The %d marks are placeholders to be filled in later, so
// their number and order within a text must be kept.
std::string EventSampleTexts() {
    std::string t =
        "GAME_BINGO_TITLE,\"Bingo card\"\r\n"
        "GAME_BINGO_TAG_REWARD,\"Line rewards\"\r\n"
        "GAME_BINGO_TAG_REWARD_LINE,\"Line %d\"\r\n"
        "GAME_BINGO_STC_DETAIL,\"Choose a cell to read its task.\"\r\n"
        "GAME_BINGO_STC_BETWEEN,\"Complete a line, claim a reward\"\r\n"
        "GAME_BINGO_REWARD_ERR1,\"The reward cannot be claimed now.\"\r\n"
        "GAME_BINGO_REWARD_ERR2,\"That reward was already claimed.\"\r\n"
        "GAME_THEATER_TITLE,\"Theater schedule\"\r\n"
        "GAME_SMSG_THEATER_LOAD_ERR,\"The showing cannot be opened (%d).\"\r\n"
        "GAME_SMSG_THEATER_BFR_BEGIN,\"The theater screen is loading the showing.\"\r\n"
        "GAME_SMSG_THEATER_BFR_BUSY,\"The showing is buffering.\"\r\n"
        "GAME_SMSG_THEATER_BFR_READY,\"The showing is ready.\"\r\n"
        "GAME_SMSG_THEATER_COMPLETE,\"The showing has ended.\"\r\n"
        "GAME_SMSG_THEATER_UABORT,\"The showing was stopped.\"\r\n"
        "GAME_SMSG_THEATER_EABORT,\"The showing broke off.\"\r\n"
        "GAME_HARTTRANSLIST_TITLE,\"Status transfer\"\r\n"
        "GAME_HARTTRANSLIST_LV,\"Level\"\r\n"
        "GAME_HARTTRANSLIST_CHK,\"Friends and ring members only\"\r\n"
        "GAME_HARTTRANSLIST_SORT_0,\"Lv\"\r\n"
        "GAME_HARTTRANSLIST_SORT_1,\"Job\"\r\n"
        "GAME_HARTTRANSLIST_SORT_2,\"Name\"\r\n"
        "GAME_HARTTRANSLIST_SORT_3,\"Comment\"\r\n"
        "GAME_HARTTRANSLIST_SORT_4,\"Bond\"\r\n"
        "GAME_HARTTRANSLIST_SORT_5,\"\"\r\n"
        "GAME_HARTTRANSLIST_JOB_0,\"Fighter\"\r\n"
        "GAME_HARTTRANSLIST_JOB_1,\"Scout\"\r\n"
        "GAME_HARTTRANSLIST_JOB_2,\"Acolyte\"\r\n"
        "GAME_HARTTRANSLIST_JOB_3,\"Mage\"\r\n"
        "GAME_HARTTRANSLIST_JOB_4,\"Merchant\"\r\n"
        "GAME_HARTTRANSSTATUS_TITLE,\"Transfer status\"\r\n"
        "GAME_HARTTRANSSTATUS_PARAM_TAG,\"Values received\"\r\n"
        "GAME_HARTTRANSSTATUS_TIME_M,\"%d minutes left\"\r\n"
        "GAME_HARTTRANSSTATUS_TIME_H,\"%d h %d min left\"\r\n"
        "GAME_HARTTRANSSTATUS_NOTHING,\"No character matches the search.\"\r\n"
        "GAME_HARTTRANSSTATUS_ERROR,\"The status transfer could not start.\"\r\n"
        "GAME_HARTTRANS_MENU_0,\"Show the transfer\"\r\n"
        "GAME_HARTTRANS_MENU_1,\"Release the transfer\"\r\n"
        "GAME_HARTTRANS_CONFIRM,\"Release the status transfer?\"\r\n"
        "GAME_HARTTRANS_TIME_H,\"The status transfer ends in %d hour(s).\"\r\n"
        "GAME_HARTTRANS_TIME_M,\"The status transfer ends in %d minutes.\"\r\n"
        "GAME_HARTTRANS_TRANSRELEASE_0,\"The status transfer was released.\"\r\n"
        "GAME_HARTTRANS_TRANSRELEASE_1,\"The status transfer has ended.\"\r\n";
    // The fixed size guards one way only: an extra name fails to compile, but a missing one leaves
    // a null pointer, and appending that to a string is undefined behaviour.
    static constexpr const char* kParams[19] = {"HP",       "MP",      "Attack",   "Defence",  "Magic",
                                                "Magic def", "Hit",    "Evade",    "Critical", "Speed",
                                                "Fire",     "Water",   "Wind",     "Earth",    "Light",
                                                "Dark",     "Weight",  "HP regen", "MP regen"};
    // Writes two rows per value; i = 3 gives PARAM3 with "Defence" and BALLOON3 with "Defence the
    // transfer gives". Names go between the quotes unescaped, so they must not contain a quote.
    // HartTransSampleParams writes 19 values per row to match.
    for (int i = 0; i < 19; ++i) {
        t += "GAME_HARTTRANSSTATUS_PARAM" + std::to_string(i) + ",\"" + kParams[i] + "\"\r\n";
        t += "GAME_HARTTRANSSTATUS_BALLOON" + std::to_string(i) + ",\"" + kParams[i] + " the transfer gives\"\r\n";
    }
    return t;
}

void AppendEventSampleWindows(std::string& xml) { AppendSampleWindows(xml, kEventWindows); }

// Returns true once the sprite is painted. A row on another page, or with an id found neither
// among the tabs nor in kEventLabels, is left untouched and gives false.
bool PaintEventSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (row.page != 33) return false;
    // Each tab owns two neighbouring ids, the even one plain and the odd one selected. Id 3027 is
    // 5 past the start: 5 / 2 = 2 picks "SCT", and the remainder 1 makes it selected.
    if (row.id >= 3022 && row.id <= 3033) {
        const int32_t tab = (row.id - 3022) / 2;
        const bool selected = (row.id - 3022) % 2 == 1;
        // The body covers the whole rectangle, so it has to come before the rim and the label or
        // it would hide them.
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF6A8AC8 : 0xFF3A4A6A);
        PaintSpriteRim(fill, row, 0xFFD0D0D8);
        PaintSpriteLabel(fill, row, kEventJobTabs[tab], 0xFFF0F0F0);
        return true;
    }
    for (const EventLabel& l : kEventLabels) {
        if (row.id < l.firstId || row.id >= l.firstId + l.count) continue;
        fill(row.x, row.y, row.width, row.height, l.body);
        // Only 3918 gets the red rim, which sets it apart from its otherwise similar unlabelled
        // neighbours 3917 and 3919.
        PaintSpriteRim(fill, row, row.id == 3918 ? 0xFFD04020 : 0xFF8A6A3A);
        if (!l.label.empty()) PaintSpriteLabel(fill, row, l.label, 0xFFF0F0F0);
        return true;
    }
    return false;
}

// The cells' labels break ($R) into short lines (five or six narrow letters): the
// label's 44 pixels wrap longer lines inside their words.
std::string BingoSampleCards() {
    // Nine rows of seven fields: id, label, task text, three empty fields and a number. The texts
    // are not quoted, so a comma inside one would add a field and shift the rest.
    return "1,Defeat$Rten$Rfoes,Any monster in the meadow counts.,,,,1\r\n"
           "2,Greet$Rthe$Rguard,Greet the gatekeeper at the gate.,,,,1\r\n"
           "3,Buy a$Rpotion,Any healing potion from the merchant.,,,,1\r\n"
           "4,Visit$Rthe$Rport,Walk to the harbour of the sky.,,,,1\r\n"
           "5,Win 2$Rcard$Rgames,Win two games at a card table.,,,,2\r\n"
           "6,Post$Ron$Rthe$Rboard,Write on the notice board.,,,,1\r\n"
           "7,Join a$Rparty,Travel with at least one friend.,,,,1\r\n"
           "8,Craft$Ran$Ritem,Make anything at a workbench.,,,,1\r\n"
           "9,Catch$Rtwo$Rfish,Any fish from any water.,,,,2\r\n";
}

// Eight rows numbered from 0, as many as a grid of three by three has rows, columns and diagonals.
// Each row fills either the second and third fields or the fourth, with zeros in the others:
// "0,5001,3,0" against "1,0,0,3".
std::string BingoSampleRewards() {
    return "0,5001,3,0\r\n1,0,0,3\r\n2,5003,1,0\r\n3,0,0,5\r\n4,5001,5,0\r\n5,100,10,0\r\n6,5002,1,0\r\n"
           "7,0,0,2\r\n";
}

// Gives 550 rows of 21 fields: level, job and 19 values, with all levels of one job before the
// next. The first row starts "1,0,40,50,60,9,0".
std::string HartTransSampleParams() {
    // Level 1-110 of the five job classes: the values grow with the level.
    std::string rows;
    for (int job = 0; job < 5; ++job) {
        for (int level = 1; level <= 110; ++level) {
            rows += std::to_string(level) + "," + std::to_string(job);
            for (int p = 0; p < 19; ++p) {
                int v = 0;
                if (p < 3) {
                    // The factor is 40, 50 or 60 and rotates with the job, so the classes differ
                    // in which value is largest. Level 10, job 1, p = 2 gives 10 * 40 = 400.
                    v = level * (40 + 10 * ((p + job) % 3));
                } else if (p < 17) {
                    // About every fourth value is zero at every level, in places that shift with
                    // the job, so the rows mix empty and filled values. Otherwise level 10, job 0,
                    // p = 3 gives 5 + 9 = 14; the halving is whole-number, so the value rises
                    // every second level.
                    v = ((p + job) % 4 == 0) ? 0 : level / 2 + (p * 3 + job * 5) % 11;
                } else {
                    // The last two values, p = 17 and 18, come out equal; level 10, job 1 gives
                    // 127 for both.
                    v = level * 12 + job * 7;
                }
                rows += "," + std::to_string(v);
            }
            rows += "\r\n";
        }
    }
    return rows;
}

// Two rows of seven fields, with the ticket's id repeated in the first and third. Both take their
// ids from shared constants, so the rows follow if those change.
std::string EventSampleItemRows() {
    return std::to_string(kSampleTheaterTicketId) + ",0," + std::to_string(kSampleTheaterTicketId) +
           ",Theater ticket,,TICKET,100\r\n" + std::to_string(kSampleBoxSeatTicketId) + ",0," +
           std::to_string(kSampleBoxSeatTicketId) + ",Box seat ticket,,TICKET,100\r\n";
}

// Can be called for any archive id, as ids other than the two picture archives add nothing.
void AddEventSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kEventStampPictures) {
        const std::vector<uint8_t> stamp = SampleIconPicture(0xFFD03020);
        // The span points into a local vector that is destroyed at the end of this branch, so it
        // must not be used after that.
        writer.Add("bingostamp_01.tga", std::span<const uint8_t>(stamp));
    } else if (id == kEventItemPictures) {
        const std::vector<uint8_t> claimed = SampleIconPicture(0xFF909090);
        writer.Add("bingosumi_01.tga", std::span<const uint8_t>(claimed));
    }
}

}  // namespace tools
