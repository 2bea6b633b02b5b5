/*
 * Produces made-up data for the map, quest, mission and guide windows: layouts, texts, painted
 * sprites, a stamp table and picture records. The functions share no mutable state; each appends
 * to, returns or writes what its caller asks for. The sprite painters take one sprite entry and a
 * fill callback, paint the entry if its id is theirs, and return whether they did. Pictures are
 * built texel by texel as ARGB, encoded, and stored under names that must agree with the numbers
 * in the tables, as stamp picture 103 does with the record "103stamp.tga".
 */
#include "tools/guide_samples.h"

#include "tools/ui_resource_samples.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/hud_samples.h"
#include "tools/sample_data.h"
#include "platform/os/file_system.h"
#include "tools/texture_samples.h"

namespace tools {

// Hands AppendSampleWindows one nested list: window name, then part name, then pairs of attribute
// and value. A part lists just the attributes it needs; UI_MOBSEARCH_WND and
// UI_MONSTERGUIDESEARCH_WND give their BASE a size but no px or py, so this data sets no position
// for them.
void AppendGuideSampleWindows(std::string& xml) {
    // Some attributes repeat a distance that px, py, cx and cy already imply, so they have to be
    // changed together. UI_MINIMAP has 876 + 138 + 10 = 1024 with winrightfromscrright 10. In
    // UI_QUEST the TITLE has 12 + 276 + 12 = 300, the BASE width, with fromright 12. In UI_MISSION
    // the CONTENTFRAME has 110 + 130 + 60 = 300, the BASE height, with frombottom 60. The two
    // gauge halves there meet at 96 + 75 = 171, and GAUGE sits two units inside them.
    AppendSampleWindows(xml, {
                                 {"UI_MINIMAP",
                                  {{"BASE", {{"px", 876}, {"py", 30}, {"cx", 138}, {"cy", 149},
                                             {"winrightfromscrright", 10}}}}},
                                 {"UI_EVERDAYLOGINWND",
                                  {{"BASE", {{"px", 84}, {"py", 20}, {"cx", 270}, {"cy", 140}}}}},
                                 {"UI_MOBSEARCH_WND",
                                  {{"BASE", {{"cx", 236}, {"cy", 206}}},
                                   {"LISTBOX", {{"px", 10}, {"py", 26}, {"cx", 196}, {"cy", 144}}},
                                   {"SCBAR", {{"px", 208}, {"py", 26}, {"cx", 16}, {"cy", 144}}},
                                   {"OKBTN", {{"px", 40}, {"py", 180}, {"cx", 56}, {"cy", 16}}},
                                   {"CANCELBTN", {{"px", 130}, {"py", 180}, {"cx", 56}, {"cy", 16}}}}},
                                 {"UI_AUTORUN_WND",
                                  {{"BASE", {{"px", 200}, {"py", 120}, {"cx", 520}, {"cy", 410}}}}},
                                 {"UI_MAPINFORMATIONWND",
                                  {{"BASE", {{"px", 760}, {"py", 300}, {"cx", 254}, {"cy", 404},
                                             {"winrightfromscrright", 10}}},
                                   {"NAME", {{"px", 16}, {"py", 26}, {"cx", 200}, {"cy", 16}}},
                                   {"PAGE", {{"px", 168}, {"py", 374}, {"cx", 20}, {"cy", 18}}},
                                   {"SLASH", {{"px", 186}, {"py", 374}, {"cx", 10}, {"cy", 18}}},
                                   {"MAXPAGE", {{"px", 196}, {"py", 374}, {"cx", 30}, {"cy", 18}}},
                                   {"BTN", {{"px", 150}, {"py", 376}, {"cx", 16}, {"cy", 16}, {"addx", 80}}},
                                   {"ICON", {{"px", 12}, {"py", 50}, {"cx", 32}, {"cy", 32}, {"addy", 40}}},
                                   {"OBJ_NAME", {{"px", 54}, {"py", 54}, {"cx", 186}, {"cy", 16}}},
                                   {"OBJ_DETAIL", {{"px", 54}, {"py", 70}, {"cx", 172}, {"cy", 16}}},
                                   {"LINE", {{"px", 8}, {"py", 44}, {"cx", 238}, {"cy", 2}}}}},
                                 // The event navigation: the category banner, the gauge,
                                 // the list of 18 rows and the two buttons below it.
                                 {"UI_EVENTNAVIGATION",
                                  {{"BASE", {{"px", 272}, {"py", 180}, {"cx", 480}, {"cy", 384}}},
                                   {"CATEGORYMENUBTN", {{"px", 10}, {"py", 24}, {"cx", 18}, {"cy", 18}}},
                                   {"CATEGORYNAME", {{"px", 34}, {"py", 26}, {"cx", 360}, {"cy", 18}}},
                                   {"CATEGORYUPBTN", {{"px", 420}, {"py", 24}, {"cx", 20}, {"cy", 20}}},
                                   {"CATEGORYDOWNBTN", {{"px", 444}, {"py", 24}, {"cx", 20}, {"cy", 20}}},
                                   {"STATIC1", {{"px", 8}, {"py", 72}, {"cx", 44}, {"cy", 14}}},
                                   {"STATIC2", {{"px", 318}, {"py", 72}, {"cx", 156}, {"cy", 14}}},
                                   {"LIST_BOX", {{"px", 15}, {"py", 118}, {"cx", 449}, {"cy", 230}}},
                                   {"PRESENTBTN", {{"px", 316}, {"py", 356}, {"cx", 72}, {"cy", 20}}},
                                   {"NAVISTARTBTN", {{"px", 392}, {"py", 356}, {"cx", 72}, {"cy", 20}}}}},
                                 // The navigation panel (BASE2: the folded panel).
                                 {"UI_NAVIGATION",
                                  {{"BASE", {{"px", 40}, {"py", 300}, {"cx", 320}, {"cy", 251}}},
                                   {"BASE2", {{"px", 40}, {"py", 300}, {"cx", 240}, {"cy", 44}}},
                                   {"TARGET_STATIC", {{"px", 12}, {"py", 22}, {"cx", 80}, {"cy", 16}}},
                                   {"TARGET_NUM_STATIC", {{"px", 96}, {"py", 22}, {"cx", 212}, {"cy", 16}}},
                                   {"TARGET_NUM_STATIC2", {{"px", 10}, {"py", 22}, {"cx", 220}, {"cy", 16}}},
                                   {"EVENTNAME_STATIC", {{"px", 12}, {"py", 42}, {"cx", 80}, {"cy", 16}}},
                                   {"EVENTNAME_NUM_STATIC", {{"px", 96}, {"py", 42}, {"cx", 212}, {"cy", 16}}},
                                   {"EVENT_NUM", {{"px", 22}, {"py", 72}, {"cx", 18}, {"cy", 16}}},
                                   {"EVENT_STATIC", {{"px", 44}, {"py", 72}, {"cx", 226}, {"cy", 40}}},
                                   {"EVENTINFO_SCBAR", {{"px", 278}, {"py", 66}, {"cx", 16}, {"cy", 148}}},
                                   {"NAVIHELPBTN", {{"px", 124}, {"py", 222}, {"cx", 48}, {"cy", 20}}},
                                   {"AUTORUNBTN", {{"px", 178}, {"py", 222}, {"cx", 48}, {"cy", 20}}},
                                   {"NAVIEND_BTN", {{"px", 232}, {"py", 222}, {"cx", 76}, {"cy", 20}}}}},
                                 {"UI_NPC_TALK",
                                  {{"BASE", {{"px", 660}, {"py", 250}, {"cx", 336}, {"cy", 256}}},
                                   {"BASE_NPCGRP", {{"px", 600}, {"py", 200}, {"cx", 400}, {"cy", 384}}}}},
                                 // The quest window: collapsed 300 high, 430 with the rewards.
                                 {"UI_QUEST",
                                  {{"BASE", {{"px", 40}, {"py", 120}, {"cx", 300}, {"cy", 300}, {"cy2", 430}}},
                                   {"TITLE", {{"px", 12}, {"py", 26}, {"cx", 276}, {"cy", 16}, {"fromright", 12}}},
                                   {"CLIENTPIC", {{"px", 12}, {"py", 48}, {"cx", 16}, {"cy", 16}}},
                                   {"CLIENT", {{"px", 32}, {"py", 48}, {"cx", 120}, {"cy", 16}, {"fromright", 148}}},
                                   {"TIMEPIC", {{"px", 160}, {"py", 48}, {"cx", 16}, {"cy", 16}}},
                                   {"TIME", {{"px", 180}, {"py", 48}, {"cx", 108}, {"cy", 16}, {"fromright", 12}}},
                                   {"STATEPIC", {{"px", 12}, {"py", 70}, {"cx", 48}, {"cy", 16}}},
                                   {"CONTENTPIC", {{"px", 64}, {"py", 70}, {"cx", 48}, {"cy", 16}}},
                                   {"WMAPBTN", {{"px", 236}, {"py", 70}, {"cx", 24}, {"cy", 16}}},
                                   {"AUTOBTN", {{"px", 264}, {"py", 70}, {"cx", 24}, {"cy", 16}}},
                                   {"LINE0", {{"px", 10}, {"py", 90}, {"cx", 280}, {"cy", 2}}},
                                   {"CONTENTFRAME", {{"px", 10}, {"py", 96}, {"cx", 280}, {"cy", 150}}},
                                   {"QUESTCNT_TAG", {{"px", 12}, {"py", 252}, {"cx", 80}, {"cy", 16}}},
                                   {"QUESTCNT", {{"px", 96}, {"py", 252}, {"cx", 60}, {"cy", 16}}},
                                   {"ADJUST_TAG", {{"px", 160}, {"py", 252}, {"cx", 70}, {"cy", 16}}},
                                   {"ADJUST", {{"px", 232}, {"py", 252}, {"cx", 56}, {"cy", 16}}},
                                   {"STC_REWARD", {{"px", 12}, {"py", 276}, {"cx", 120}, {"cy", 16}}},
                                   {"BTN_REWARD", {{"px", 264}, {"py", 274}, {"cx", 24}, {"cy", 16}}},
                                   {"LINE1", {{"px", 10}, {"py", 294}, {"cx", 280}, {"cy", 2}}},
                                   {"REWARDFRAME", {{"px", 10}, {"py", 298}, {"cx", 280}, {"cy", 124}}}}},
                                 // The quest list: the offers above, the preview below.
                                 {"UI_QUEST_LIST",
                                  {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 320}, {"cy", 520}}},
                                   {"SUBJUGATEBTN", {{"px", 12}, {"py", 8}, {"cx", 48}, {"cy", 18}}},
                                   {"GATHERBTN", {{"px", 64}, {"py", 8}, {"cx", 48}, {"cy", 18}}},
                                   {"TRANSPORTBTN", {{"px", 116}, {"py", 8}, {"cx", 48}, {"cy", 18}}},
                                   {"LIST", {{"px", 12}, {"py", 50}, {"cx", 276}, {"cy", 100}}},
                                   {"SCBAR", {{"px", 292}, {"py", 50}, {"cx", 16}, {"cy", 100}}},
                                   {"LINE0", {{"px", 10}, {"py", 158}, {"cx", 300}, {"cy", 2}}},
                                   {"TITLE", {{"px", 12}, {"py", 164}, {"cx", 236}, {"cy", 16}}},
                                   {"CONTENTPIC", {{"px", 252}, {"py", 164}, {"cx", 48}, {"cy", 16}}},
                                   {"WMAPBTN", {{"px", 284}, {"py", 186}, {"cx", 24}, {"cy", 16}}},
                                   {"TIME_TAG", {{"px", 12}, {"py", 186}, {"cx", 60}, {"cy", 16}}},
                                   {"TIME", {{"px", 76}, {"py", 186}, {"cx", 80}, {"cy", 16}}},
                                   {"USEPOINT_TAG", {{"px", 160}, {"py", 186}, {"cx", 70}, {"cy", 16}}},
                                   {"USEPOINT", {{"px", 234}, {"py", 186}, {"cx", 40}, {"cy", 16}}},
                                   {"LINE1", {{"px", 10}, {"py", 206}, {"cx", 300}, {"cy", 2}}},
                                   {"CONTENTFRAME", {{"px", 10}, {"py", 212}, {"cx", 300}, {"cy", 120}}},
                                   {"QUESTCNT_TAG", {{"px", 12}, {"py", 338}, {"cx", 80}, {"cy", 16}}},
                                   {"QUESTCNT", {{"px", 96}, {"py", 338}, {"cx", 60}, {"cy", 16}}},
                                   {"ADJUST_TAG", {{"px", 160}, {"py", 338}, {"cx", 70}, {"cy", 16}}},
                                   {"ADJUST", {{"px", 232}, {"py", 338}, {"cx", 56}, {"cy", 16}}},
                                   {"LINE2", {{"px", 10}, {"py", 358}, {"cx", 300}, {"cy", 2}}},
                                   {"STC_REWARD", {{"px", 12}, {"py", 362}, {"cx", 120}, {"cy", 16}}},
                                   {"REWARDFRAME", {{"px", 10}, {"py", 380}, {"cx", 300}, {"cy", 100}}},
                                   {"LINE3", {{"px", 10}, {"py", 484}, {"cx", 300}, {"cy", 2}}},
                                   {"OKBTN", {{"px", 180}, {"py", 492}, {"cx", 56}, {"cy", 16}}},
                                   {"CANCELBTN", {{"px", 244}, {"py", 492}, {"cx", 56}, {"cy", 16}}}}},
                                 // The mission window: the step above, the targets in the frame, the gauge below.
                                 {"UI_MISSION",
                                  {{"BASE", {{"px", 360}, {"py", 120}, {"cx", 300}, {"cy", 300}}},
                                   {"TITLE", {{"px", 12}, {"py", 26}, {"cx", 276}, {"cy", 16}, {"fromright", 12}}},
                                   {"CLIENTPIC", {{"px", 12}, {"py", 48}, {"cx", 16}, {"cy", 16}}},
                                   {"CLIENT", {{"px", 32}, {"py", 48}, {"cx", 120}, {"cy", 16}, {"fromright", 148}}},
                                   {"TIMEPIC", {{"px", 160}, {"py", 48}, {"cx", 16}, {"cy", 16}}},
                                   {"TIME", {{"px", 180}, {"py", 48}, {"cx", 108}, {"cy", 16}, {"fromright", 12}}},
                                   {"STATEPIC", {{"px", 12}, {"py", 70}, {"cx", 120}, {"cy", 16}}},
                                   {"CONTENTPIC", {{"px", 136}, {"py", 70}, {"cx", 48}, {"cy", 16}}},
                                   {"WMAPBTN", {{"px", 264}, {"py", 70}, {"cx", 24}, {"cy", 16}}},
                                   {"STC_TARGETTAG", {{"px", 12}, {"py", 92}, {"cx", 160}, {"cy", 16}}},
                                   {"CONTENTFRAME", {{"px", 10}, {"py", 110}, {"cx", 280}, {"cy", 130},
                                                     {"fromright", 10}, {"frombottom", 60}}},
                                   {"CONTENTSTR", {{"px", 18}, {"py", 118}, {"cx", 264}, {"cy", 116}}},
                                   {"STC_GAUGE", {{"px", 12}, {"py", 248}, {"cx", 80}, {"cy", 16}}},
                                   {"GAUGE_BG_L", {{"px", 96}, {"py", 250}, {"cx", 75}, {"cy", 12}}},
                                   {"GAUGE_BG_R", {{"px", 171}, {"py", 250}, {"cx", 75}, {"cy", 12}}},
                                   {"GAUGE", {{"px", 98}, {"py", 252}, {"cx", 146}, {"cy", 8}}},
                                   {"GAUGE_NUM", {{"px", 250}, {"py", 250}, {"cx", 24}, {"cy", 11}, {"addx", 26}}},
                                   {"QUESTCNTPIC", {{"px", 12}, {"py", 272}, {"cx", 16}, {"cy", 16}, {"frombottom", 12}}},
                                   {"QUESTCNT", {{"px", 32}, {"py", 272}, {"cx", 100}, {"cy", 16}, {"frombottom", 12}}},
                                   {"ADJUSTPIC", {{"px", 160}, {"py", 272}, {"cx", 16}, {"cy", 16},
                                                  {"fromright", 124}, {"frombottom", 12}}},
                                   {"ADJUST", {{"px", 180}, {"py", 272}, {"cx", 108}, {"cy", 16}, {"fromright", 12},
                                               {"frombottom", 12}}}}},
                                 // The mission list: the offers, the entry item and the limit of the selected one.
                                 {"UI_MISSION_LIST",
                                  {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 250}}},
                                   {"LISTBOX", {{"px", 14}, {"py", 30}, {"cx", 252}, {"cy", 112}}},
                                   {"SCBAR", {{"px", 270}, {"py", 30}, {"cx", 16}, {"cy", 112}}},
                                   {"STC_ITEMTAG", {{"px", 12}, {"py", 152}, {"cx", 130}, {"cy", 16}}},
                                   {"STC_ITEMTEXT", {{"px", 146}, {"py", 152}, {"cx", 142}, {"cy", 16}}},
                                   {"STC_TIMETAG", {{"px", 12}, {"py", 172}, {"cx", 130}, {"cy", 16}}},
                                   {"STC_TIMETEXT", {{"px", 146}, {"py", 172}, {"cx", 142}, {"cy", 16}}},
                                   {"BTN_DETAIL", {{"px", 12}, {"py", 220}, {"cx", 56}, {"cy", 16}}},
                                   {"BTN_OK", {{"px", 168}, {"py", 220}, {"cx", 56}, {"cy", 16}}},
                                   {"BTN_CANCEL", {{"px", 232}, {"py", 220}, {"cx", 56}, {"cy", 16}}}}},
                                 // The monster guide: the quick search on top, the list at the left, the
                                 // details and the preview at the right, the notes below them.
                                 // The guide's detail search: the conditions in rows, the
                                 // stored set and the search buttons below.
                                 {"UI_MONSTERGUIDESEARCH_WND",
                                  {{"BASE", {{"cx", 320}, {"cy", 330}}},
                                   {"STC_TAG_LV", {{"px", 12}, {"py", 30}, {"cx", 80}, {"cy", 16}}},
                                   {"STC_TAG_NAME", {{"px", 12}, {"py", 56}, {"cx", 80}, {"cy", 16}}},
                                   {"STC_TAG_ITEM", {{"px", 12}, {"py", 82}, {"cx", 80}, {"cy", 16}}},
                                   {"STC_TAG_ELEM", {{"px", 12}, {"py", 108}, {"cx", 80}, {"cy", 16}}},
                                   {"STC_TAG_RACE", {{"px", 12}, {"py", 134}, {"cx", 80}, {"cy", 16}}},
                                   {"STC_TAG_MAP", {{"px", 12}, {"py", 160}, {"cx", 80}, {"cy", 16}}},
                                   {"EDIT_LV", {{"px", 100}, {"py", 30}, {"cx", 36}, {"cy", 16}, {"addx", 62}}},
                                   {"STC_SEARCH_LV", {{"px", 142}, {"py", 30}, {"cx", 20}, {"cy", 16}}},
                                   {"BTN_MYLV", {{"px", 206}, {"py", 28}, {"cx", 40}, {"cy", 18}}},
                                   {"EDIT_NAME", {{"px", 100}, {"py", 56}, {"cx", 160}, {"cy", 16}}},
                                   {"EDIT_ITEM", {{"px", 100}, {"py", 82}, {"cx", 160}, {"cy", 16}}},
                                   {"BTN_ELEM", {{"px", 96}, {"py", 104}, {"cx", 24}, {"cy", 16}, {"addx", 28}}},
                                   {"STC_RACE", {{"px", 96}, {"py", 130}, {"cx", 160}, {"cy", 16}}},
                                   {"BTN_RACE_DROP", {{"px", 258}, {"py", 128}, {"cx", 16}, {"cy", 16}}},
                                   {"STC_MAP", {{"px", 96}, {"py", 156}, {"cx", 160}, {"cy", 16}, {"addy", 24}}},
                                   {"BTN_MAP_DROP", {{"px", 258}, {"py", 154}, {"cx", 16}, {"cy", 16}}},
                                   {"BTN_KIND", {{"px", 12}, {"py", 236}, {"cx", 56}, {"cy", 16}, {"addx", 64}}},
                                   {"BTN_SAVE", {{"px", 140}, {"py", 236}, {"cx", 56}, {"cy", 16}}},
                                   {"BTN_SEARCH", {{"px", 60}, {"py", 280}, {"cx", 56}, {"cy", 16}, {"addx", 80}}}}},
                                 {"UI_MONSTERGUIDE_WND",
                                  {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 720}, {"cy", 568}}},
                                   {"STC_TAB", {{"px", 10}, {"py", 18}, {"cx", 480}, {"cy", 16}}},
                                   {"STC_SEARCH_TAG", {{"px", 6}, {"py", 36}, {"cx", 96}, {"cy", 16}}},
                                   {"STC_SEARCH_LV", {{"px", 146}, {"py", 36}, {"cx", 20}, {"cy", 16}}},
                                   {"EDIT_SEARCH_LV", {{"px", 106}, {"py", 36}, {"cx", 36}, {"cy", 16}, {"addx", 62}}},
                                   {"BTN_SEARCH_MYLV", {{"px", 206}, {"py", 34}, {"cx", 40}, {"cy", 18}}},
                                   {"EDIT_SEARCH_NAME", {{"px", 106}, {"py", 36}, {"cx", 160}, {"cy", 16}}},
                                   {"EDIT_SEARCH_ITEM", {{"px", 106}, {"py", 36}, {"cx", 160}, {"cy", 16}}},
                                   {"BTN_SEARCH_ELEM", {{"px", 106}, {"py", 36}, {"cx", 24}, {"cy", 16}, {"addx", 28}}},
                                   {"STC_SEARCH_RACE", {{"px", 110}, {"py", 40}, {"cx", 140}, {"cy", 16}}},
                                   {"STC_SEARCH_NOWMAP", {{"px", 106}, {"py", 36}, {"cx", 200}, {"cy", 16}}},
                                   {"BTN_SEARCH_MAP", {{"px", 316}, {"py", 36}, {"cx", 40}, {"cy", 16}}},
                                   {"BTN_SEARCH", {{"px", 416}, {"py", 36}, {"cx", 56}, {"cy", 16}, {"addx", 60}}},
                                   {"BTN_DETAILSEARCH", {{"px", 640}, {"py", 40}, {"cx", 64}, {"cy", 16}}},
                                   {"LISTBOX_LIST", {{"px", 26}, {"py", 66}, {"cx", 196}, {"cy", 448}}},
                                   {"BTN_LIST_LARGELEFT", {{"px", 20}, {"py", 522}, {"cx", 16}, {"cy", 16}}},
                                   {"BTN_LIST_LEFT", {{"px", 40}, {"py", 522}, {"cx", 16}, {"cy", 16}}},
                                   {"EDIT_LIST_PAGENOW", {{"px", 66}, {"py", 522}, {"cx", 24}, {"cy", 16}}},
                                   {"STC_LIST_PAGEMAX", {{"px", 94}, {"py", 522}, {"cx", 54}, {"cy", 16}}},
                                   {"BTN_LIST_RIGHT", {{"px", 152}, {"py", 522}, {"cx", 16}, {"cy", 16}}},
                                   {"BTN_LIST_LARGERIGHT", {{"px", 172}, {"py", 522}, {"cx", 16}, {"cy", 16}}},
                                   {"TXTBTN_LIST_FILTER", {{"px", 16}, {"py", 544}, {"cx", 64}, {"cy", 18}, {"addx", 68}}},
                                   {"STC_INFO_NAME", {{"px", 240}, {"py", 64}, {"cx", 216}, {"cy", 18}}},
                                   {"STC_INFO_PARAM", {{"px", 240}, {"py", 88}, {"cx", 96}, {"cy", 16}, {"addx", 100},
                                                       {"addy", 18}}},
                                   {"STC_INFO_TAG_ITEM", {{"px", 240}, {"py", 196}, {"cx", 216}, {"cy", 16}}},
                                   {"STC_INFO_ITEM", {{"px", 248}, {"py", 214}, {"cx", 208}, {"cy", 16}, {"addy", 16}}},
                                   {"STC_INFO_TAG_RAREITEM", {{"px", 240}, {"py", 314}, {"cx", 216}, {"cy", 16}}},
                                   {"STC_INFO_RAREITEM", {{"px", 248}, {"py", 332}, {"cx", 208}, {"cy", 16}}},
                                   {"BTN_INFO_LIVEMAP", {{"px", 244}, {"py", 380}, {"cx", 80}, {"cy", 18}}},
                                   {"STC_INFO_TAG_MEMO", {{"px", 461}, {"py", 398}, {"cx", 80}, {"cy", 16}}},
                                   {"STC_INFO_TAG_EDITING", {{"px", 545}, {"py", 398}, {"cx", 80}, {"cy", 16}}},
                                   {"BTN_INFO_MEMOSAVE", {{"px", 630}, {"py", 396}, {"cx", 56}, {"cy", 16}}},
                                   {"TRYCHRTEX", {{"px", 465}, {"py", 64}, {"cx", 244}, {"cy", 320}}},
                                   {"CAMMOVELEFTBTN", {{"px", 636}, {"py", 290}, {"cx", 21}, {"cy", 22}}},
                                   {"CAMMOVERIGHTBTN", {{"px", 682}, {"py", 290}, {"cx", 21}, {"cy", 22}}},
                                   {"CAMMOVEUPBTN", {{"px", 659}, {"py", 266}, {"cx", 21}, {"cy", 22}}},
                                   {"CAMMOVEDOWNBTN", {{"px", 659}, {"py", 314}, {"cx", 21}, {"cy", 22}}},
                                   {"CAMZOOMINBTN", {{"px", 636}, {"py", 340}, {"cx", 21}, {"cy", 22}}},
                                   {"CAMZOOMOUTBTN", {{"px", 682}, {"py", 340}, {"cx", 21}, {"cy", 22}}},
                                   {"CAMZOOMRESETBTN", {{"px", 640}, {"py", 366}, {"cx", 60}, {"cy", 16}}}}},
                             });
}

// Builds the whole text table in memory and returns it: a line starting with #, one line for each
// pair in kRows, then the generated names of the stamp rows. Lines end in CR LF and have the form
// KEY,"text".
std::string GuideSampleTexts() {
    // Key first, text second. Placeholders such as %d, %s, {PLACE} and $r are plain characters
    // here and go out unchanged, so their number, order and kind must suit the code that later
    // fills them in. Nothing escapes a double quote on the way out, so a text must not contain
    // one.
    static constexpr const char* kRows[][2] = {
        {"GAME_CONTENT_TOO_LONG", "The text is too long."},
        {"GAME_QUEST_TITLE", "Quest"},
        {"GAME_QUEST_LIST_TITLE", "Errands on offer"},
        {"GAME_QUEST_POINT_TAG", "Quest points"},
        {"GAME_QUEST_POINT", "%d pt"},
        {"GAME_QUEST_ADJUST_TIME_TAG", "Adjust time"},
        {"GAME_QUEST_ADJUST_TIME", "%d min"},
        {"GAME_QUEST_REWARD", "Rewards"},
        {"GAME_QUEST_TITLE_USEPOINT", "Points used"},
        {"GAME_QUEST_TITLE_LIMIT", "Time limit"},
        {"GAME_QUEST_TITLE_LIMIT_INF", "No limit"},
        {"GAME_QUEST_LIMIT_TIME", "%d min"},
        {"GAME_QUEST_LV", "Lv %d  %s"},
        {"GAME_QUEST_LV_NO", "Lv -  %s"},
        {"GAME_QUEST_COND_BETWEEN", "%d to %d"},
        {"GAME_QUEST_SUBJUGATE_PLACE", "Where: {PLACE}"},
        {"GAME_QUEST_SUBJUGATE", "Defeat {ENEMY}"},
        {"GAME_QUEST_SUBJUGATE_COND", "%s x %s"},
        {"GAME_QUEST_SUBJUGATE_COND_UNKNOWN", "an unknown foe x %s"},
        {"GAME_QUEST_GATHER", "Bring {ITEM}"},
        {"GAME_QUEST_GATHER_OPT1", "Gather {ITEM}"},
        {"GAME_QUEST_GATHER_COND", "%s (%d of %s)"},
        {"GAME_QUEST_GATHER_COND_UNKNOWN", "an unknown item (%d of %s)"},
        {"GAME_QUEST_TRANSPORT_FROM", "Take the goods from {FROM_PERSON} in {FROM_PLACE}"},
        {"GAME_QUEST_TRANSPORT_TO", "and deliver them to {TO_PERSON} in {TO_PLACE}."},
        {"GAME_QUEST_TRANSPORT_ITEM", "Goods: {ITEM}"},
        {"GAME_QUEST_TRANSPORT_COND", "%s x %d"},
        {"GAME_QUEST_TRANSPORT_COND_UNKNOWN", "an unknown item x %d"},
        {"GAME_QUEST_REPORT", "Report back to the one who asked you."},
        {"GAME_QUEST_REWARD_EXP", "Experience"},
        {"GAME_QUEST_REWARD_JOBEXP", "Job experience"},
        {"GAME_QUEST_REWARD_GOLD", "Gold"},
        {"GAME_QUEST_REWARD_MATERIAL", "Material"},
        {"GAME_QUEST_REWARD_EP", "EP"},
        {"GAME_QUEST_REWARD_CP", "CP"},
        {"GAME_QUEST_REWARD_ITEM", "Item"},
        {"GAME_QUEST_REWARD_UNKNOWN", "an unknown item"},
        {"GAME_QUEST_EXP_PER", "%d %%"},
        {"GAME_ROUTESEARCH_ERROR0", "No route to the quest's field was found."},
        {"GAME_ROUTESEARCH_ERROR2", "You are already on the quest's field."},
        {"GAME_ROUTESEARCH_ERROR3", "Auto-run cannot be used here."},
        {"GAME_ROUTESEARCH_STOP", "Auto-run stopped."},
        {"GAME_ROUTESEARCH_WORLD_CONFIRM", "Run the way to %s?"},
        {"GAME_ROUTESEARCH_CONFIRM", "Walk there?"},
        {"GAME_ROUTESEARCH_INFO_CONFIRM", "Walk to %s?"},
        {"GAME_ROUTESEARCH_ERROR1", "There is no place there."},
        {"GAME_ROUTESEARCH_ERROR4", "That place is on another continent."},
        {"GAME_MINIMAP_OPENERROR", "This map has no minimap."},
        {"GAME_MINIMAP_WORLDMAP", "World map"},
        {"GAME_WORLDMAP_QUESTINFO_TARGETMAP", "Target map"},
        {"GAME_WORLDMAP_QUESTINFO_TARGETMONSTER", "Target monsters"},
        {"GAME_WORLDMAP_QUESTINFO_TARGETNPC", "People to visit"},
        {"GAME_WORLDMAP_QUESTINFO_SENDER", "Hands over the goods"},
        {"GAME_WORLDMAP_QUESTINFO_RECEIVER", "Receives the goods"},
        {"GAME_WORLDMAP_QUESTINFO_CLIENT", "Report to"},
        {"GAME_WORLDMAP_QUESTINFO_REPORT", "Report to"},
        {"GAME_WORLDMAP_QUESTINFO_SPACE", "  "},
        {"GAME_MAPNAVI_MAPINFOWND_TITLE", "Map information"},
        {"GAME_MAPNAVI_MAPINFOWND_ERR", "Nothing to show on this map."},
        {"GAME_MOBSEARCH_ERR_NOT", "No monster was found."},
        {"GAME_MOBSEARCH_WND_TITLE", "Track a monster"},
        {"GAME_MOBSEARCH_LIST_ERR", "There is no monster to track."},
        {"GAME_BOSSSEARCH_ERR_NOT", "No boss was found."},
        {"GAME_EVERDAY_LOGIN_STAMP_WND", "Daily login stamps"},
        {"GAME_FGARDEN_ICON_TIP", "Flying garden"},
        {"GAME_FGARDEN_ICON_ERROR", "The garden cannot be reached from here."},
        {"GAME_FGARDEN_ICON_ERROR2", "You have no garden key."},
        {"GAME_AUTORUNWND_TITLE", "Auto-run"},
        {"GAME_AUTORUNWND_ROUTE", "Route"},
        {"GAME_AUTORUNWND_ROUTE_NONE", "No route chosen"},
        {"GAME_AUTORUNWND_ROUTE_ARROW", " >"},
        {"GAME_AUTORUNWND_ITEM", "Fees and items"},
        {"GAME_AUTORUNWND_ITEM_NONE", "None"},
        {"GAME_AUTORUNWND_GOLD", "%d gold"},
        {"GAME_AUTORUNWND_TIME", "About %d min %d s"},
        {"GAME_AUTORUNWND_TIME_NONE", "Time: --"},
        {"GAME_EVENT_NAVIGATION_TITLE", "Event navigation"},
        {"GAME_EVENT_NAVIGATION_STATIC_1", "Done"},
        {"GAME_EVENT_NAVIGATION_STATIC_2", "Double-click to follow"},
        {"GAME_EVENT_NAVIGATION_DIFFICULTY_LOW", "Easy"},
        {"GAME_EVENT_NAVIGATION_DIFFICULTY_MIDDLE", "Fair"},
        {"GAME_EVENT_NAVIGATION_DIFFICULTY_HIGH", "Hard"},
        {"GAME_EVENT_NAVIGATION_EVENTINFO_1", "Not started"},
        {"GAME_EVENT_NAVIGATION_EVENTINFO_2", "Under way"},
        {"GAME_EVENT_NAVIGATION_EVENTINFO_3", "Present!"},
        {"GAME_EVENT_NAVIGATION_EVENTINFO_4", "Cleared"},
        {"GAME_EVENT_NAVIGATION_CHECK_ON", "Follow this event?"},
        {"GAME_EVENT_NAVIGATION_CHECK_OFF", "End the navigation?"},
        {"GAME_EVENT_NAVIGATION_LIST_EER", "Choose an event first."},
        {"GAME_EVENT_NAVIGATION_PERFECT_EER", "This event is already cleared."},
        {"GAME_EVENT_NAVIGATION_REASONABLE_EER", "This event has not started yet."},
        {"GAME_EVENT_NAVIGATION_CLOSE_ERR", "The navigation cannot end while an event runs."},
        {"GAME_EVENT_NAVIGATION_AUTORUN", "Run to the target?"},
        {"GAME_NAVIGATION_DATA_TITLE", "Navigation"},
        {"GAME_NAVIGATION_DATA_TARGET_TEXT", "Target"},
        {"GAME_NAVIGATION_DATA_EVENT_TEXT", "Event"},
        {"GAME_NAVIGATION_DATA_HELP_ERR", "No help can be asked now."},
        {"GAME_NAVIGATION_DATA_CLEAR", "Event cleared!"},
        {"GAME_NAVIGATION_DATA_POP_1", "The target has a place"},
        {"GAME_NAVIGATION_DATA_POP_2", "The target is on another map"},
        {"GAME_NAVIGATION_DATA_POP_3", "The target is a person"},
        {"GAME_MONSTERSTAMP_WND", "Monster stamps"},
        {"GAME_MONSTERSTAMP_COMPLETE", " completed!"},
        {"GAME_MONSTERSTAMP_SP", "Special row"},
        {"GAME_MONSTERSTAMP_ALLCOMP", "The whole card"},
        {"GAME_MONSTERSTAMP_ALLSTAMP", "Every stamp of the card"},
        {"GAME_MONSTERSTAMP_SECRET", "A secret stamp"},
        {"GAME_SYSTEM_ON_RESULT", "This function is not available now."},
        {"GAME_MISSION_TITLE", "Mission"},
        {"GAME_MISSIONLISTWND_TITLE", "Missions on offer"},
        {"GAME_MISSIONLISTWND_ITEMNUMTEXT", "%d needed to enter"},
        {"GAME_MISSIONLISTWND_OKERR", "There is no mission to take."},
        {"GAME_QUEST_MISSION_TARGET", "Targets"},
        {"GAME_QUEST_MISSION_GAUGE", "Progress"},
        {"GAME_QUEST_MISSION_REQUEST_TEMP", "the one who asked"},
        {"GAME_QUEST_MISSION_STATE_WORKING", "Working"},
        {"GAME_QUEST_MISSION_STATE_SUCCES", "Success"},
        {"GAME_QUEST_MISSION_STATE_FAILED", "Failed"},
        {"GAME_QUEST_MISSION_SUCCES_TEXT", "Report to {NPC}."},
        {"GAME_QUEST_MISSION_SUCCES_TEMP", "Report to {NPC}."},
        {"GAME_QUEST_MISSION_NPC_PLACE", "In {PLACE}:$r{NPC0} {MSG0}$r{NPC1} {MSG1}$r{NPC2} {MSG2}"},
        {"GAME_QUEST_MISSION_NPC", "{NPC0} {MSG0}$r{NPC1} {MSG1}$r{NPC2} {MSG2}"},
        {"GAME_QUEST_MISSION_NPC1", "waits for your word."},
        {"GAME_QUEST_MISSION_NPC2", "has a parcel for you."},
        {"GAME_QUEST_MISSION_SUBJUGATE_PLACE", "In {PLACE} defeat:$r{ENEMY}"},
        {"GAME_QUEST_MISSION_SUBJUGATE_COND", "%s x %d"},
        {"GAME_MONSTERGUIDEWND_TITTLE", "Monster guide"},
        {"GAME_MONSTERGUIDEWND_SEARCH_0", "Level"},
        {"GAME_MONSTERGUIDEWND_SEARCH_1", "Name"},
        {"GAME_MONSTERGUIDEWND_SEARCH_2", "Item"},
        {"GAME_MONSTERGUIDEWND_SEARCH_3", "Element"},
        {"GAME_MONSTERGUIDEWND_SEARCH_4", "Race"},
        {"GAME_MONSTERGUIDEWND_SEARCH_5", "Map"},
        {"GAME_MONSTERGUIDEWND_SEARCH_DETAIL", "Detail search"},
        {"GAME_MONSTERGUIDEWND_TAB0", "Search by level"},
        {"GAME_MONSTERGUIDEWND_TAB1", "Search by name"},
        {"GAME_MONSTERGUIDEWND_TAB2", "Search by dropped item"},
        {"GAME_MONSTERGUIDEWND_TAB3", "Search by element"},
        {"GAME_MONSTERGUIDEWND_TAB4", "Search by race"},
        {"GAME_MONSTERGUIDEWND_TAB5", "Search by map"},
        {"GAME_MONSTERGUIDEWND_RACE0", "Any"},
        {"GAME_MONSTERGUIDEWND_RACE1", "Plant"},
        {"GAME_MONSTERGUIDEWND_RACE2", "Bird"},
        {"GAME_MONSTERGUIDEWND_RACE3", "Animal"},
        {"GAME_MONSTERGUIDEWND_RACE4", "Insect"},
        {"GAME_MONSTERGUIDEWND_RACE5", "Water animal"},
        {"GAME_MONSTERGUIDEWND_RACE6", "Magic creature"},
        {"GAME_MONSTERGUIDEWND_RACE7", "Undead"},
        {"GAME_MONSTERGUIDEWND_RACE8", "Machine"},
        {"GAME_MONSTERGUIDEWND_RACE9", "Human"},
        {"GAME_MONSTERGUIDEWND_RACE10", "Element"},
        {"GAME_MONSTERGUIDEWND_RACE11", "Rock"},
        {"GAME_MONSTERGUIDEWND_RACE12", "Tree"},
        {"GAME_MONSTERGUIDEWND_RACE13", "Other"},
        {"GAME_MONSTERGUIDEWND_RACE14", "Boss"},
        {"GAME_MONSTERGUIDEWND_RACE_RARE11", "Ore"},
        {"GAME_MONSTERGUIDEWND_RACE_RARE13", "Rare"},
        {"GAME_MONSTERGUIDEWND_ELEM0", "None"},
        {"GAME_MONSTERGUIDEWND_ELEM1", "Fire"},
        {"GAME_MONSTERGUIDEWND_ELEM2", "Water"},
        {"GAME_MONSTERGUIDEWND_ELEM3", "Earth"},
        {"GAME_MONSTERGUIDEWND_ELEM4", "Wind"},
        {"GAME_MONSTERGUIDEWND_ELEM5", "Light"},
        {"GAME_MONSTERGUIDEWND_ELEM6", "Dark"},
        {"GAME_MONSTERGUIDEWND_INFO_TAG_ITEM", "Drops"},
        {"GAME_MONSTERGUIDEWND_INFO_TAG_RAREITEM", "Rare drops (%s)"},
        {"GAME_MONSTERGUIDEWND_INFO_TAG_NORAREITEM", "Rare drops"},
        {"GAME_MONSTERGUIDEWND_INFO_TAG_MEMO", "Notes"},
        {"GAME_MONSTERGUIDEWND_INFO_TAG_EDITING", "Editing"},
        {"GAME_MONSTERGUIDEWND_INFO_PARAMTAG_EXP", "Experience"},
        {"GAME_MONSTERGUIDEWND_INFO_PARAMTAG_JOB", "Job experience"},
        {"GAME_MONSTERGUIDEWND_MAP_MSG", "Choose the map you stand on"},
        {"GAME_MONSTERGUIDESEARCHWND_TITTLE", "Detail search"},
        {"GAME_MONSTERGUIDEWND_MAP_ALLAREA", "All areas"},
        {"GAME_MONSTERGUIDEWND_MAP_ALLMAP", "All maps"},
        {"GAME_MONSTERGUIDEWND_SEARCH_ERR", "No monster matches."},
        {"GAME_MONSTERGUIDEWND_SEARCHITEM_ERR0", "No item is named %s."},
        {"GAME_MONSTERGUIDEWND_SEARCHITEM_ERR1", "No monster drops %s."},
        {"GAME_MONSTERGUIDEWND_SEARCHITEM_ERR2", "No monster drops an item named like %s."},
        {"GAME_MONSTERGUIDEWND_NOWORLDMAP_ERR", "The world map cannot be opened here."},
        {"GAME_MONSTERGUIDEWND_EDITING_ERR1", "Finish the notes before choosing another monster."},
        {"GAME_MONSTERGUIDEWND_EDITING_ERR2", "Finish the notes first."},
        {"GAME_MONSTERGUIDEWND_EDITING_ERR3", "Finish the notes before the reset."},
        {"GAME_MONSTERGUIDEWND_ERR", "There is no monster there."},
        {"GAME_MAIL_FAILED_MAKE_DIR", "The folder could not be made."},
        {"GAME_MAIL_FAILED_MAKE_FILE", "The file could not be written."},
    };
    std::string text = "# Map, quest and guide windows.\r\n";
    // The key is written bare and the text in quotes, for example GAME_QUEST_POINT,"%d pt". The
    // quotes keep leading and trailing blanks inside the field, which matters for " completed!"
    // and for the text that is just two blanks.
    for (const auto& row : kRows) text += std::string(row[0]) + ",\"" + row[1] + "\"\r\n";
    // The stamp rows of both cards.
    for (int card = 0; card < 2; ++card) {
        // Ten letters on each of two cards give 20 lines. The card counts from 0 in the key but
        // from 1 in the text, so the first line is GAME_MONSTERSTAMP_0_A,"Card 1 row A".
        for (char letter = 'A'; letter <= 'J'; ++letter) {
            text += "GAME_MONSTERSTAMP_" + std::to_string(card) + "_" + letter + ",\"Card " +
                    std::to_string(card + 1) + " row " + letter + "\"\r\n";
        }
    }
    return text;
}

namespace {

// The monster guide's buttons: plates labelled by what they do.
bool PaintMonsterGuideSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // Twelve ids make six tabs of two pictures each, so the remainder by 2 gives the state and the
    // quotient the tab. Id 2846 has offset 5: odd, so selected, and 5 / 2 = 2, so the label is
    // ITEM.
    if (id >= 2841 && id <= 2852) {  // tabs: normal and selected
        static constexpr const char* kTabs[6] = {"LEVEL", "NAME", "ITEM", "ELEMENT", "RACE", "MAP"};
        const bool selected = (id - 2841) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF6A5030 : 0xFF3A3024);
        // A light line one texel high on top of the body; it has to follow the body fill, which
        // would otherwise cover it.
        fill(row.x, row.y, row.width, 1, 0xFFC0A070);
        PaintSpriteLabel(fill, row, kTabs[(id - 2841) / 2], selected ? 0xFFFFF0C0 : 0xFFB0A080);
        return true;
    }
    // One colour for each of the five ids. The first three stay filled and the last two, 2856 and
    // 2857, get a dark middle.
    if (id >= 2853 && id <= 2857) {  // row marks: known ones filled, unknown ones hollow
        static constexpr uint32_t kMarks[5] = {0xFF40C060, 0xFFE0A030, 0xFF40A0FF, 0xFF606060, 0xFF806030};
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, kMarks[id - 2853]);
        // The mark starts one texel in and the dark middle three texels in, which leaves a
        // coloured ring two texels wide. On a 16 wide entry the mark is 14 wide and the hole 10.
        if (id >= 2856) fill(row.x + 3, row.y + 3, row.width - 6, row.height - 6, 0xFF181818);
        return true;
    }
    // A run of consecutive ids, grouped by label and then by state: the first `states` ids belong
    // to labels[0], the next to labels[1] and so on. The count is therefore the number of labels
    // times the number of states, and it may cover at most seven labels.
    struct GuidePlate {
        int32_t first, count, states;
        const char* labels[7];
        uint32_t body;
    };
    // The id ranges do not overlap, so the order of the rows has no effect on the result. A new
    // row has to keep it that way, because the loop below stops at the first range that holds the
    // id. Label slots left out of a row are null pointers.
    static constexpr GuidePlate kGuidePlates[] = {
        {2858, 5, 5, {"DETAIL"}, 0xFF30506A},
        {2863, 4, 4, {"MY LV"}, 0xFF306A50},
        {2867, 21, 3, {"WIND", "FIRE", "WATER", "EARTH", "LIGHT", "DARK", "NONE"}, 0xFF404070},
        {2888, 5, 5, {"HERE"}, 0xFF30506A},
        {2893, 15, 5, {"SEARCH", "RESET", "ALL"}, 0xFF5A4A20},
        {2908, 5, 5, {"HABITAT"}, 0xFF30506A},
        {2913, 4, 4, {"NOTES"}, 0xFF504060},
        {2955, 9, 3, {"ALL", "OTHERS", "MATERIAL"}, 0xFF3A3A5A},
        {2382, 3, 3, {"<<"}, 0xFF3C4C78},
        {2391, 3, 3, {">>"}, 0xFF3C4C78},
        {3326, 1, 1, {"G"}, 0xFF806010},
        {2927, 28, 4, {"<", ">", "^", "v", "+", "-", "R"}, 0xFF3C4C78},  // the preview's camera buttons
        {2917, 10, 5, {"LOAD", "SAVE"}, 0xFF504060},                   // the detail search's stored conditions
    };
    for (const GuidePlate& plate : kGuidePlates) {
        if (id < plate.first || id >= plate.first + plate.count) continue;
        // The quotient picks the label and the remainder the state. Id 2899 in the row that starts
        // at 2893 has offset 6 with 5 states: group 1, which is RESET, and state 1.
        const int32_t group = (id - plate.first) / plate.states;
        // The remainder stays below `states`, so the grey state 4 can only come up in rows that
        // have five states; three-state rows end at state 2.
        const int32_t state = (id - plate.first) % plate.states;
        // State 1 is brightened by setting two bits in each colour channel. An OR cannot carry
        // into the next channel as an addition could, and it leaves alpha alone: 0xFF5A4A20
        // becomes 0xFF7A7A30. State 4 drops the plate's own colour for a dark grey.
        const uint32_t body = state == 1 ? (plate.body | 0x00303030) : state == 4 ? 0xFF303030 : plate.body;
        fill(row.x, row.y, row.width, row.height, body);
        // States 2 and 3 keep the normal body and differ from state 0 by the yellow rim alone, so
        // those two look the same.
        const uint32_t rim = state == 2 || state == 3 ? 0xFFFFE060 : 0xFFC0C0C0;
        // The four edges, each one texel thick, lie inside the entry's rectangle and on top of the
        // body, so the body must be filled first.
        fill(row.x, row.y, row.width, 1, rim);
        fill(row.x, row.y + row.height - 1, row.width, 1, rim);
        fill(row.x, row.y, 1, row.height, rim);
        fill(row.x + row.width - 1, row.y, 1, row.height, rim);
        // The array has seven slots and the camera row uses them all (28 ids / 4 states = 7), so a
        // row with more groups would index past its end. A group without a label of its own takes
        // the first one.
        const char* label = plate.labels[group] != nullptr ? plate.labels[group] : plate.labels[0];
        // The label goes on last so that neither body nor rim covers it; it turns grey together
        // with the body in state 4.
        PaintSpriteLabel(fill, row, label, state == 4 ? 0xFF808080 : 0xFFF0F0F0);
        return true;
    }
    return false;
}

}  // namespace

// Asks the monster guide's painter first, then handles the mission gauge and its own plates. False
// means the id belongs to none of them and nothing was drawn. Ids 2494 to 2497 are also known to
// PaintMapSprite, which draws them in other colours, so the painter the caller asks decides how
// they look.
bool PaintGuideSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (PaintMonsterGuideSprite(row, fill)) return true;
    // Unlike GuidePlate, a row here has a single label, and its count is the number of states.
    struct Plate {
        int32_t first, count;  // ids of one picture's states
        const char* label;
        uint32_t body;
    };
    // The ranges are disjoint from each other and from the gauge ids below. Rows with a count of 1
    // have the normal picture alone; rows with 4 stop before the disabled one.
    static constexpr Plate kPlates[] = {
        {664, 1, "N", 0xFF3A5A3A},     {665, 1, "T", 0xFF3A3A5A},      {666, 1, "CARRY", 0xFF5A4A20},
        {667, 1, "HUNT", 0xFF6A2020},  {668, 1, "GATHER", 0xFF205A20}, {669, 1, "EVENT", 0xFF404070},
        {670, 1, "OTHER", 0xFF404040}, {671, 1, "ON", 0xFF806010},     {672, 1, "FAIL", 0xFF801010},
        {673, 1, "DONE", 0xFF106030},  {1016, 5, "MAP", 0xFF30506A},   {3230, 5, "RUN", 0xFF306A50},
        {1104, 5, "+", 0xFF504060},    {1109, 5, "-", 0xFF504060},     {1856, 4, "HUNT", 0xFF6A2020},
        {1860, 4, "GATHER", 0xFF205A20}, {1864, 4, "CARRY", 0xFF5A4A20}, {2975, 4, "?", 0xFF30506A},
        {3318, 1, "Q", 0xFF806010},    {3319, 1, "M", 0xFF806010},     {1021, 5, "DETAIL", 0xFF30506A},
    };
    // Four ids with a body colour each: 2494 and 2495 are plain bars, 2496 and 2497 the two halves
    // of the well the bar lies in.
    if (row.id >= 2494 && row.id <= 2497) {  // the mission gauge: bars, then the well's halves
        static constexpr uint32_t kGauge[4] = {0xFFE08020, 0xFF40C060, 0xFF202018, 0xFF202018};
        fill(row.x, row.y, row.width, row.height, kGauge[row.id - 2494]);
        // The halves get a line at top and bottom but just one side edge, the left half at its
        // left and the right half at its right. Put side by side they read as one frame without a
        // seam in the middle.
        if (row.id >= 2496) {
            fill(row.x, row.y, row.width, 1, 0xFFA09060);
            fill(row.x, row.y + row.height - 1, row.width, 1, 0xFFA09060);
            fill(row.id == 2496 ? row.x : row.x + row.width - 1, row.y, 1, row.height, 0xFFA09060);
        }
        return true;
    }
    // Finds the one range that holds the id. An id outside the table falls through to the false at
    // the end.
    for (const Plate& plate : kPlates) {
        if (row.id < plate.first || row.id >= plate.first + plate.count) continue;
        // Id 1020 is the fifth of the MAP plate: 1020 - 1016 = 4, so it is drawn grey with a grey
        // label. A row with a count of 1 gives state 0 only.
        const int32_t state = row.id - plate.first;  // normal, pressed, hover, focus, disabled
        // The same scheme as the monster guide's plates: brightened by OR when pressed, dark grey
        // when disabled, otherwise the plate's own colour. Hover and focus show in the rim
        // instead.
        const uint32_t body = state == 1 ? (plate.body | 0x00303030) : state == 4 ? 0xFF303030 : plate.body;
        fill(row.x, row.y, row.width, row.height, body);
        const uint32_t rim = state == 2 || state == 3 ? 0xFFFFE060 : 0xFFC0C0C0;
        fill(row.x, row.y, row.width, 1, rim);
        fill(row.x, row.y + row.height - 1, row.width, 1, rim);
        fill(row.x, row.y, 1, row.height, rim);
        fill(row.x + row.width - 1, row.y, 1, row.height, rim);
        PaintSpriteLabel(fill, row, plate.label, state == 4 ? 0xFF808080 : 0xFFF0F0F0);
        return true;
    }
    return false;
}

namespace {

// Draws a filled circle around the middle of the entry, one texel at a time. The radius comes from
// the width alone, so an entry lower than it is wide would be overdrawn above and below. If the
// inset reaches half the width, the loops do not run and nothing is drawn.
void FillDisc(const PageFill& fill, const UiSpriteEntry& row, int32_t inset, uint32_t colour) {
    // A width of 16 with inset 0 gives radius 8, with inset 1 radius 7. Callers draw a dark disc
    // at inset 0 and a coloured one at inset 1 to get a thin outline.
    const int32_t r = row.width / 2 - inset;
    const int32_t cx = row.x + row.width / 2, cy = row.y + row.height / 2;
    for (int32_t dy = -r; dy < r; ++dy) {
        for (int32_t dx = -r; dx < r; ++dx) {
            // The strict comparison leaves out texels exactly at distance r, such as dx = -r. With
            // r = 8 the widest line runs from -7 to 7, which is 15 texels and symmetric about the
            // centre.
            if (dx * dx + dy * dy < r * r) fill(cx + dx, cy + dy, 1, 1, colour);
        }
    }
}

// Draws a circle outline with a tinted inside. Both centre coordinates use half the width, so the
// entry is expected to be square.
void FillRing(const PageFill& fill, const UiSpriteEntry& row, uint32_t colour) {
    const int32_t r = row.width / 2;
    const int32_t cx = row.x + r, cy = row.y + r;
    for (int32_t dy = -r; dy < r; ++dy) {
        for (int32_t dx = -r; dx < r; ++dx) {
            const int32_t d = dx * dx + dy * dy;
            // Texels outside the circle are skipped, so the corners of the entry keep what the
            // page already had.
            if (d >= r * r) continue;
            // The ring, with a faint glass inside it.
            fill(cx + dx, cy + dy, 1, 1, d >= (r - 2) * (r - 2) ? colour : (colour & 0x00FFFFFF) | 0x30000000);
        }
    }
}

// The own arrow: a white wedge pointing up with a dark edge.
void FillArrow(const PageFill& fill, const UiSpriteEntry& row) {
    // Runs from the tip down, one line at a time, leaving the first and last line of the entry
    // free. The wedge grows by one texel on each side every second line, since half is y / 2.
    for (int32_t y = 1; y < row.height - 1; ++y) {
        const int32_t half = y / 2;
        const int32_t cx = row.x + row.width / 2;
        // The dark line is one texel longer at each end than the coloured one drawn over it, which
        // forms the edge. At y = 8 the dark span is 10 wide and the coloured one 8.
        fill(cx - half - 1, row.y + y, 2 * half + 2, 1, 0xFF202020);
        if (y < row.height - 2) fill(cx - half, row.y + y, 2 * half, 1, y > 10 ? 0xFFFFB040 : 0xFFFFFFFF);
    }
}

// The special maps' layer marks: the stage's monsters red, own pet green,
// other pets teal, flagged monsters violet, combat NPCs yellow; the story
// field's objects in a row of hues, its units white.
uint32_t LayerMarkColour(int32_t id) {
    // Each table is indexed by the id minus the first id of its range, so a table's length and the
    // bounds in its condition must be changed together. The ranges do not overlap, so the order of
    // the checks does not matter.
    constexpr uint32_t kStage[5] = {0xFFFF4030, 0xFF40FF60, 0xFF40C0C0, 0xFFC050FF, 0xFFFFE040};
    constexpr uint32_t kStory[9] = {0xFFFF8080, 0xFFFFC060, 0xFFE0E060, 0xFF80E080, 0xFF60D0D0,
                                    0xFF8090FF, 0xFFC080FF, 0xFFFF80C0, 0xFFC0A080};
    if (id >= 1324 && id <= 1328) return kStage[id - 1324];
    constexpr uint32_t kArch[7] = {0xFFFF5050, 0xFFFFB030, 0xFFC070FF, 0xFFA0FF50, 0xFFFF70E0, 0xFFB0B0B0, 0xFFFFFFA0};
    if (id >= 1329 && id <= 1335) return kArch[id - 1329];
    if (id >= 1336 && id <= 1344) return kStory[id - 1336];
    // The world map's monster points: field and dungeon, plain and boss.
    constexpr uint32_t kMonsterPoints[4] = {0xFFFF6040, 0xFFC07040, 0xFFFF40E0, 0xFFB040B0};
    // The order of the four colours follows the ids: 1312 takes the first and 1315 the last.
    if (id >= 1312 && id <= 1315) return kMonsterPoints[id - 1312];
    if (id >= 1345 && id <= 1347) return 0xFFFFFFFF;
    // The fallback blue. Of the ids PaintMapSprite sends here, 1309 is the one that no range above
    // covers.
    return 0xFF80C0FF;
}

// Indexed by id - 1298 in PaintMapSprite, whose range of eight ids, 1298 to 1305, matches the
// eight entries.
constexpr uint32_t kPartyColours[8] = {0xFF40A0FF, 0xFF40E0FF, 0xFF60FF60, 0xFFFFFF40,
                                       0xFFFF80FF, 0xFFFF8040, 0xFFB080FF, 0xFFFFFFFF};

}  // namespace

// A chain of id checks in which the first match paints and returns true; false means the id is
// unknown here and nothing was drawn. The order matters in places: the broad range 1307 to 1347
// also holds the gate 1308 and the gauge ids 1317 to 1323, which must be caught before it.
bool PaintMapSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // The eight ids share one drawing. The arrow always points up, whichever of them is asked for.
    if (id >= 1290 && id <= 1297) {
        FillArrow(fill, row);
        return true;
    }
    // The dark disc has to come first; the coloured one is one texel smaller in radius and leaves
    // its rim showing.
    if (id >= 1298 && id <= 1305) {
        FillDisc(fill, row, 0, 0xFF101010);
        FillDisc(fill, row, 1, kPartyColours[id - 1298]);
        return true;
    }
    // The gate id 1308 lies inside the range of dots further down, so this check must stay ahead
    // of it. The coloured square is one texel smaller on each side than the dark one, which leaves
    // a frame.
    if (id == 1306 || id == 1308) {  // gates: a framed square
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, 0xFF302010);
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, id == 1306 ? 0xFFFFD040 : 0xFFFF60C0);
        return true;
    }
    // These ids also fall into the range of dots below and would become discs if this block came
    // later.
    if (id >= 1317 && id <= 1323) {  // the recapture gauge: frames, fills, the bar under the frame
        if (id == 1317 || id == 1318) {
            // The whole rectangle is filled in the rim colour first and the inside then filled
            // over it, so a border of one texel remains. 1318 has the gold border, 1317 the grey
            // one.
            fill(row.x, row.y, row.width, row.height, id == 1318 ? 0xFFFFD040 : 0xFFC0C8D0);
            fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, 0x60203040);
        } else {
            // 1319 is red, 1320 green, and the remaining 1321 to 1323 share the dark grey.
            const uint32_t colour = id == 1319 ? 0xFFE04030 : id == 1320 ? 0xFF40E060 : 0xFF303030;
            fill(row.x, row.y, row.width, row.height, colour);
        }
        return true;
    }
    // Takes what the earlier checks have left of this range. Four ids have a colour of their own
    // here and the others get theirs from LayerMarkColour.
    if (id >= 1307 && id <= 1347) {  // NPCs, targets, searches and the other layers: dots by kind
        const uint32_t colour = id == 1307 ? 0xFFFF9020 : id == 1310 ? 0xFFFF3030 : id == 1311 ? 0xFFB040FF
                                : id == 1316 ? 0xFF40FF80 : LayerMarkColour(id);
        // The same outline as the party marks: a dark disc with a coloured one of a radius one
        // smaller on top.
        FillDisc(fill, row, 0, 0xFF101010);
        FillDisc(fill, row, 1, colour);
        return true;
    }
    if (id == 1460) {  // the knight-war leader and the abyss target: a red disc
        FillDisc(fill, row, 0, 0xFFE04040);
        return true;
    }
    if (id >= 1872 && id <= 1875) {  // the transport areas: framed squares of the four sides' colours
        constexpr uint32_t kSides[4] = {0xFFE04040, 0xFF4070E0, 0xFF40C060, 0xFFE0C040};
        // The dark square is inset by one and the coloured one by three, so the frame is two
        // texels wide. Id 1874 takes the third colour, green.
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, 0xFF101010);
        fill(row.x + 3, row.y + 3, row.width - 6, row.height - 6, kSides[id - 1872]);
        return true;
    }
    // Two rings that differ in colour only, white for 2491 and yellow for 2492; FillRing derives
    // the faint inside from the same colour.
    if (id == 2491 || id == 2492) {
        FillRing(fill, row, id == 2491 ? 0xFFFFFFFF : 0xFFFFE040);
        return true;
    }
    if (id == 2730) {  // the map icon: a folded map with a river and a path
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, 0xFF5A4020);
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFFE8D8A8);
        // The two folds stand at one third and two thirds of the width; on a 32 wide icon that is
        // at x + 10 and x + 21.
        fill(row.x + row.width / 3, row.y + 2, 1, row.height - 4, 0xFFC0B080);
        fill(row.x + 2 * row.width / 3, row.y + 2, 1, row.height - 4, 0xFFC0B080);
        // One short piece per line, moved right by a texel every third line, makes the river
        // slant. On a 32 high icon it starts at x + 6 and ends at x + 14.
        for (int32_t y = 3; y < row.height - 3; ++y) fill(row.x + 5 + y / 3, row.y + y, 2, 1, 0xFF3A6EB8);
        // The path is drawn after the river and so crosses over it.
        fill(row.x + 4, row.y + row.height / 2, row.width - 8, 1, 0xFFB06030);
        return true;
    }
    if (id >= 3327 && id <= 3333) {  // the flying-garden icon: an island under a sail
        // Two sets of three states, 3327 to 3329 and 3330 to 3332, with 3333 apart. Id 3331 has
        // offset 4, so state 1: the bright sky, with the sail of the second set.
        const int32_t state = (id - 3327) % 3;
        // 3333 has to be told apart by its id, because its remainder is 0 and it would otherwise
        // pass for a normal state.
        const bool none = id == 3333;
        const uint32_t sky = none || state == 2 ? 0xFF707070 : state == 1 ? 0xFF90D0FF : 0xFF6090D0;
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, 0xFF202830);
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, sky);
        // Stops after the grey ground, so 3333 shows an empty frame without island or sail. The
        // return value is still true, as the sprite has been painted.
        if (none) return true;
        const uint32_t sail = id < 3330 ? 0xFFFFFFFF : 0xFFFFE080;
        fill(row.x + 11, row.y + 4, 1, 11, 0xFF503020);
        // The sail widens downwards by a texel every second line, from 1 at the top to 4 at the
        // bottom, and starts right beside the mast.
        for (int32_t y = 0; y < 8; ++y) fill(row.x + 12, row.y + 5 + y, 1 + y / 2, 1, sail);
        fill(row.x + 5, row.y + 15, row.width - 10, 3, state == 2 ? 0xFF909090 : 0xFF50A040);
        fill(row.x + 7, row.y + 18, row.width - 14, 2, 0xFF806040);
        return true;
    }
    if (id == 2557) {  // the stamp card icon: a card with a red stamp
        fill(row.x + 2, row.y + 4, row.width - 4, row.height - 8, 0xFFF0E8D0);
        // FillDisc takes its place and size from an entry, so a temporary one describes a 16 x 16
        // square eight texels in from the corner. Its disc has radius 8 around x + 16, y + 16, the
        // middle of a 32 x 32 icon.
        FillDisc(fill, UiSpriteEntry{row.page, row.x + 8, row.y + 8, 16, 16, row.id}, 0, 0xFFC03028);
        return true;
    }
    // A plain dark panel with a light edge one texel wide on all four sides; it has no states and
    // no label.
    if (id == 2493) {
        fill(row.x, row.y, row.width, row.height, 0xFF202838);
        fill(row.x, row.y, row.width, 1, 0xFFA0B0D0);
        fill(row.x, row.y + row.height - 1, row.width, 1, 0xFFA0B0D0);
        fill(row.x, row.y, 1, row.height, 0xFFA0B0D0);
        fill(row.x + row.width - 1, row.y, 1, row.height, 0xFFA0B0D0);
        return true;
    }
    // 3205 to 3214 are the yellow pieces and 3215 to 3224 the grey ones.
    if (id >= 3203 && id <= 3224) {  // the route: start, end, then path pieces
        const uint32_t colour = id == 3203 ? 0xFF40FF80 : id == 3204 ? 0xFFFF4040 : id <= 3214 ? 0xFFFFE040 : 0xFF909090;
        // The larger inset makes the path pieces smaller than the two end marks: on a 20 wide
        // entry the radius is 3 against 7. Below a width of 16 a path piece would have no radius
        // left and vanish.
        FillDisc(fill, row, id <= 3204 ? 3 : 7, colour);
        return true;
    }
    // PaintGuideSprite draws the same ids 2494 to 2497 in its own colours, so a change here does
    // not reach the picture it gives them.
    if (id == 2494 || id == 2495) {  // the gauge's bar: green while running, gold when complete
        fill(row.x, row.y, row.width, row.height, id == 2494 ? 0xFF40B060 : 0xFFFFC830);
        // A lighter strip three texels high over the bar's upper edge; it must follow the body
        // fill.
        fill(row.x, row.y, row.width, 3, id == 2494 ? 0xFF80E0A0 : 0xFFFFF090);
        return true;
    }
    if (id == 2496 || id == 2497) {  // the gauge's frame: a rim open toward the other half
        fill(row.x, row.y, row.width, 2, 0xFFC8C8D8);
        fill(row.x, row.y + row.height - 2, row.width, 2, 0xFFC8C8D8);
        // The left half gets its side edge at the left and the right half at the right, two texels
        // wide like the lines at top and bottom, so the joined halves form one frame.
        fill(id == 2496 ? row.x : row.x + row.width - 2, row.y, 2, row.height, 0xFFC8C8D8);
        return true;
    }
    // Three column headers whose labels are picked by the offset from 2498, so 2499 reads LEVEL.
    if (id >= 2498 && id <= 2500) {
        static constexpr const char* kHeaders[3] = {"EVENT", "LEVEL", "STATE"};
        fill(row.x, row.y, row.width, row.height, 0xFF2A3450);
        fill(row.x, row.y + row.height - 1, row.width, 1, 0xFFA0B0D8);
        PaintSpriteLabel(fill, row, kHeaders[id - 2498], 0xFFF0F0F0);
        return true;
    }
    // One row stands for the consecutive ids of one button or tab. The grey picture is named by
    // its full id, not by its offset, so moving `first` means moving `disabled` as well.
    struct NaviButton {
        int32_t first, count;
        const char* label;
        uint32_t body;
        int32_t disabled;  // the id drawn grey, 0 none
    };
    // The rows are disjoint. Where a disabled id is given it is the last of its row: 2510 = 2507 +
    // 3, 2521 = 2517 + 4 and 3229 = 3225 + 4.
    static constexpr NaviButton kNaviButtons[] = {
        {2501, 3, "<", 0xFF3C4C78, 0},       {2504, 3, ">", 0xFF3C4C78, 0},
        {2507, 4, "PRESENT", 0xFF805020, 2510}, {2511, 3, "FOLLOW", 0xFF306A50, 0},
        {2514, 3, "END", 0xFF6A3030, 0},     {2517, 5, "HELP", 0xFF30506A, 2521},
        {2522, 1, "P", 0xFF306A50, 0},       {2523, 1, "M", 0xFF30506A, 0},
        {2524, 1, "N", 0xFF805020, 0},       {3320, 1, "N", 0xFF806010, 0},
        {3225, 5, "RUN", 0xFF306A50, 3229},  {3535, 3, "CARD 1", 0xFF2A3450, 0},
        {3538, 3, "CARD 2", 0xFF2A3450, 0},
    };
    for (const NaviButton& b : kNaviButtons) {
        if (id < b.first || id >= b.first + b.count) continue;
        // A row without a grey picture holds 0 here, and no id in the table is 0, so the
        // comparison then fails.
        const bool grey = id == b.disabled;
        const int32_t state = id - b.first;
        // Tabs: normal, selected, disabled; buttons: normal, hover, pressed.
        const bool lit = b.first >= 3535 ? state == 1 : state == 2;
        // Grey is tested before lit, so a disabled picture could never be brightened.
        fill(row.x, row.y, row.width, row.height, grey ? 0xFF383840 : lit ? (b.body | 0x00303030) : b.body);
        const uint32_t rim = grey ? 0xFF606068 : lit ? 0xFFFFE060 : 0xFFA0B0D8;
        fill(row.x, row.y, row.width, 1, rim);
        fill(row.x, row.y + row.height - 1, row.width, 1, rim);
        fill(row.x, row.y, 1, row.height, rim);
        fill(row.x + row.width - 1, row.y, 1, row.height, rim);
        PaintSpriteLabel(fill, row, b.label, grey ? 0xFF808080 : 0xFFF0F0F0);
        return true;
    }
    // Two arrows with three pictures each. The test id % 3 == 1 finds the middle picture, 2386 and
    // 2389, because 2385 is divisible by 3; with another first id it would light the wrong one.
    // The double arrows on either side, 2382 to 2384 and 2391 to 2393, are drawn by
    // PaintMonsterGuideSprite.
    if (id >= 2385 && id <= 2390) {
        fill(row.x, row.y, row.width, row.height, id % 3 == 1 ? 0xFF5068A0 : 0xFF3C4C78);
        PaintSpriteLabel(fill, row, id <= 2387 ? "<" : ">", 0xFFF0F0F0);
        return true;
    }
    // Three tabs of two pictures, normal and selected. Id 2967 has offset 3: odd, so selected, and
    // 3 / 2 = 1, so the label is II.
    if (id >= 2964 && id <= 2969) {
        const bool selected = (id - 2964) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF5068A0 : 0xFF2A3450);
        fill(row.x, row.y, row.width, 1, 0xFFA0B0D8);
        static constexpr const char* kLabels[3] = {"I", "II", "III"};
        PaintSpriteLabel(fill, row, kLabels[(id - 2964) / 2], 0xFFF0F0F0);
        return true;
    }
    return false;
}

// Returns the table as text with CR LF line ends: for each of two cards 110 stamps, 11 completed
// rows and one completed card, which makes 122 lines a card after the heading. The picture numbers
// match the "...stamp.tga" records that AddGuideSampleRecords writes.
std::string SampleStampTable() {
    // Each row's stamps show their row's picture (100 + row) and name a
    // sample item; rows complete with picture 200, cards with 300.
    std::string table = "# card,key,picture,second\r\n";
    // The three kinds of key share one column and must not meet: stamps use 0 to 109, completed
    // rows 1000 to 1010 and the completed card 3000. Both cards use the same keys and differ by
    // the first column.
    for (int card = 0; card < 2; ++card) {
        const std::string c = std::to_string(card);
        // Eleven rows, one more than the ten letters that GuideSampleTexts names.
        for (int row = 0; row <= 10; ++row) {
            // Row 3, stamp 4 of card 0 gives "0,34,103,5103": key 3 * 10 + 4, picture 100 + 3, and
            // 5103 + 7 % 7. The last number cycles through seven values, 5103 to 5109, and shifts
            // by one from row to row.
            for (int i = 0; i < 10; ++i) {
                table += c + "," + std::to_string(row * 10 + i) + "," + std::to_string(100 + row) + "," +
                         std::to_string(5103 + (row + i) % 7) + "\r\n";
            }
            table += c + "," + std::to_string(1000 + row) + ",200,0\r\n";
        }
        table += c + ",3000,300,0\r\n";
    }
    return table;
}

namespace {

// A hall of the ancient arch seen from above, one texel a cell: a tiled
// floor, walls two cells thick with a doorway in the middle of each side,
// and pillars in rows on the larger halls.
std::vector<uint8_t> ArchRoomPicture(uint16_t side, uint32_t floor, uint32_t wall) {
    // The texels are collected line by line from the top, four bytes each, which is the order the
    // push_back loop depends on.
    std::vector<uint8_t> texels;
    // The cast comes first so that the product is worked out in size_t; a side of 256 needs 262144
    // bytes.
    texels.reserve(size_t{side} * side * 4);
    // The doorway grows with the hall: 8 for a side of 64, 32 for a side of 256.
    const int32_t door = side / 8;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const bool edge = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
            // True on two whole bands across the middle of the picture, but it counts only
            // together with `edge`, where it opens the wall. With a side of 64 the opening covers
            // cells 29 to 35, since the distance from 32 must be below 4.
            const bool doorway = std::abs(x - side / 2) < door / 2 || std::abs(y - side / 2) < door / 2;
            // A block of 4 x 4 cells in the middle of each 32 x 32 square. A side of 256 gets 8 x
            // 8 of them; a side of 64 gets none because of the size test.
            const bool pillar = side > 64 && (x % 32 >= 14 && x % 32 < 18) && (y % 32 >= 14 && y % 32 < 18);
            // Tiles of 4 x 4 cells in two shades. The darker shade is a plain subtraction over the
            // whole number, so each colour channel of the floor must be at least 0x10 or it would
            // borrow from its neighbour.
            uint32_t argb = ((x / 4 + y / 4) % 2 == 0) ? floor : floor - 0x00101010;
            // The doorway cancels only the outer wall; a pillar is drawn in the wall colour in any
            // case.
            if ((edge && !doorway) || pillar) argb = wall;
            // Lowest byte first, so the stored order is blue, green, red, alpha.
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));
        }
    }
    // One part covers the whole picture. The texel buffer is given up here and not used again in
    // this function.
    return EncodeAtlas(2, side, side, {AtlasPart{0, 0, side, side, std::move(texels)}});
}

// Adds four small halls that differ in floor colour and one large hall with pillars. Each record
// is named by its map number, so the names follow the kSampleArch constants, and
// kSampleArchRoomMaps must hold at least four numbers.
void AddArchRoomPictures(ArchiveWriter& writer) {
    static constexpr uint32_t kFloors[4] = {0xFF7080A0, 0xFFB8A070, 0xFF70A070, 0xFFA07060};
    for (int i = 0; i < 4; ++i) {
        const std::vector<uint8_t> room = ArchRoomPicture(64, kFloors[i], 0xFF303038);
        writer.Add(std::to_string(kSampleArchRoomMaps[i]) + ".bmp", std::span<const uint8_t>(room));
    }
    // A side of 256 is what brings in the pillars, which ArchRoomPicture leaves out up to a side
    // of 64.
    const std::vector<uint8_t> hall = ArchRoomPicture(256, 0xFF9088A8, 0xFF282830);
    writer.Add(std::to_string(kSampleArchGreatHall) + ".bmp", std::span<const uint8_t>(hall));
}

}  // namespace

namespace {

// The keeper's portrait for the NPC talk: a figure in a green robe on the
// colour key (drawn transparent), 160 x 220.
std::vector<uint32_t> KeeperPortrait() {
    // The size is repeated as plain numbers in the EncodePng call of AddGuideSampleRecords and
    // must be changed there too.
    constexpr int32_t kW = 160, kH = 220;
    // The ground is pure magenta with full alpha. No colour of the figure may equal it, or that
    // part would vanish with the ground.
    std::vector<uint32_t> argb(static_cast<size_t>(kW * kH), 0xFFFF00FF);
    // Drops points outside the picture, so the shapes below need not check their own bounds.
    const auto put = [&](int32_t x, int32_t y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < kW && y < kH) argb[static_cast<size_t>(y * kW + x)] = c;
    };
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const int32_t hx = x - 80, hy = y - 60;
            // The head is a circle of radius 34 around (80, 60). Inside it, points within 30 of
            // (80, 40) take the skin colour and the others grey, so the face sits in the upper
            // part. At (80, 60) the distance is 20, so skin; at (80, 75) it is 35, so grey.
            if (hx * hx + hy * hy < 34 * 34) put(x, y, hx * hx + (hy + 20) * (hy + 20) < 30 * 30 ? 0xFFE8C8A0 : 0xFF8A8A8A);
            const int32_t half = 30 + (y - 96) / 2;  // the robe widens downwards
            // Points less than 6 from the middle line get the gold colour, a stripe 11 texels wide
            // down the green robe.
            if (y >= 96 && std::abs(x - 80) < half) put(x, y, std::abs(x - 80) < 6 ? 0xFFD8B040 : 0xFF2E6B3A);
        }
    }
    // Must follow the head, which would paint over the eyes. They stand 14 texels to either side
    // of the middle.
    for (int32_t e : {66, 94}) {  // the eyes
        // Four steps cover a 2 x 2 block: d % 2 gives the column and d / 2 the line.
        for (int32_t d = 0; d < 4; ++d) put(e + d % 2, 56 + d / 2, 0xFF302010);
    }
    return argb;
}

// A navigation icon of "map_info.csv" (its picture number as "%d.png" of the
// navigation archive): a disc of the given colour with a dark rim on a clear
// ground, 32 x 32.
std::vector<uint32_t> NaviIconPicture(uint32_t colour) {
    // The caller passes 32 x 32 to EncodePng as plain numbers, which must stay equal to this side.
    constexpr int32_t kSide = 32;
    // Alpha 0 keeps the ground outside the disc clear, unlike the portrait, which uses a colour
    // key.
    std::vector<uint32_t> argb(static_cast<size_t>(kSide * kSide), 0x00000000);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            // Coordinates are doubled and measured from the true centre, which lies between two
            // texels. They run over the odd numbers from -31 to 31, so the disc comes out
            // symmetric without fractions.
            const int32_t dx = 2 * x + 1 - kSide, dy = 2 * y + 1 - kSide, d = dx * dx + dy * dy;
            // In doubled units the radii 26 and 21 stand for 13 and 10.5 texels, which leaves a
            // dark rim of about 2.5 texels around the coloured disc.
            if (d < 26 * 26) argb[static_cast<size_t>(y * kSide + x)] = d < 21 * 21 ? colour : 0xFF302010;
        }
    }
    return argb;
}

// The talk window's picture frame: parchment with a dark wooden rim and a
// light name plate above it (the speaker's name reads on it), 400 x 384.
std::vector<uint32_t> TalkFramePicture() {
    // The same size as BASE_NPCGRP of UI_NPC_TALK in the layouts above, and as the numbers given
    // to both encoders in WriteTalkFrameSamples; the three have to agree.
    constexpr int32_t kW = 400, kH = 384;
    std::vector<uint32_t> argb(static_cast<size_t>(kW * kH));
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            // Squares of 8 x 8 in two close shades give the parchment its grain. The later tests
            // overwrite this colour, so their order counts.
            uint32_t c = (x / 8 + y / 8) % 2 == 0 ? 0xFFF0E2C0 : 0xFFEADAB6;
            if (y < 76) c = y >= 72 ? 0xFF4A2C14 : 0xFFD9BC86;              // the name plate, dark below
            // Tested last, so the rim of six texels also runs around the name plate.
            if (x < 6 || y < 6 || x >= kW - 6 || y >= kH - 6) c = 0xFF4A2C14;  // the rim
            argb[static_cast<size_t>(y * kW + x)] = c;
        }
    }
    return argb;
}

}  // namespace

// Writes the same frame twice under `root`, as PNG and as BMP, each in its own folder. It returns
// false at the first failure, and a file written before that stays on disk. `error` may be null;
// if given, it is set only on failure and names the path.
bool WriteTalkFrameSamples(const std::string& root, std::string* error) {
    const std::vector<uint32_t> frame = TalkFramePicture();
    // Both encodings are made while this list is built, before anything is written. The frame is
    // opaque throughout, so a format without alpha loses nothing.
    const struct {
        std::string path;
        std::vector<uint8_t> bytes;
    } files[] = {{root + "/data/sprite/interface/UI/npcgrp/winBG_TalkWnd.png", EncodePng(400, 384, frame)},
                 {root + "/data/sprite/interface/npcgrp/winBG_TalkWnd.bmp", EncodeBmp24(400, 384, frame)}};
    for (const auto& f : files) {
        // The part before the last slash is the folder. The paths in the list contain slashes even
        // when `root` is empty, so one is always found.
        const std::string folder = f.path.substr(0, f.path.rfind('/'));
        // The folder is made first, and the write is not tried if that fails. The bytes go into
        // the string by iterators, which keeps zero bytes that a C string would end at.
        if (!MakeDirectories(folder) ||
            !platform::WriteFileAtomically(f.path, std::string(f.bytes.begin(), f.bytes.end()))) {
            if (error) *error = "cannot write " + f.path;
            return false;
        }
    }
    return true;
}

// Adds the records that belong to one archive, chosen by its id; for another id nothing is added.
// The caller is expected to pass the id and the writer of the same archive.
void AddGuideSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kStampPictures = 5, kMapPictures = 3, kNpcPortraits = 16, kNaviPictures = 10;
    if (id == kNaviPictures) {  // the sample "map_info.csv" rows' pictures and the missing-picture stand-in
        // The file names hold the picture numbers, so a new number in the sample map table needs a
        // row here as well.
        const struct {
            const char* file;
            uint32_t colour;
        } navi[] = {{"10.png", 0xFF40A0E0}, {"1306.png", 0xFFFFD040}, {"1307.png", 0xFFFF9020},
                    {"10000014.png", 0xFF909090}};
        for (const auto& n : navi) {
            // Width and height must be those of NaviIconPicture, 32 x 32, since the vector itself
            // carries no size.
            const std::vector<uint8_t> png = EncodePng(32, 32, NaviIconPicture(n.colour));
            writer.Add(n.file, std::span<const uint8_t>(png));
        }
    }
    if (id == kNpcPortraits) {
        // 160 x 220 repeats the size set in KeeperPortrait.
        const std::vector<uint8_t> keeper = EncodePng(160, 220, KeeperPortrait());
        writer.Add("gatekeeper_face.png", std::span<const uint8_t>(keeper));
    }
    if (id == kMapPictures) AddArchRoomPictures(writer);
    // From here on the code serves the stamp archive alone. Records for other archives have to be
    // added above this return.
    if (id != kStampPictures) return;
    // One colour for each of the eleven rows, 0 to 10; the loop below indexes it without a check.
    static constexpr uint32_t kRowColours[11] = {0xFFE0B030, 0xFFC03028, 0xFF3070C0, 0xFF30A050, 0xFF9040B0,
                                                 0xFFD07020, 0xFF20A0A0, 0xFFB03070, 0xFF607020, 0xFF4050D0,
                                                 0xFF806050};
    // Makes "100stamp.tga" to "110stamp.tga", the pictures that SampleStampTable gives to the
    // stamps as 100 + row.
    for (int row = 0; row <= 10; ++row) {
        const std::vector<uint8_t> picture = SampleIconPicture(kRowColours[row]);
        writer.Add(std::to_string(100 + row) + "stamp.tga", std::span<const uint8_t>(picture));
    }
    // The pictures for a completed row and a completed card, numbers 200 and 300 in
    // SampleStampTable.
    const std::vector<uint8_t> row = SampleIconPicture(0xFFFFD040), card = SampleIconPicture(0xFFFF6040);
    writer.Add("200stamp.tga", std::span<const uint8_t>(row));
    // The daily card's ten stamps and the harvest campaign's.
    for (int i = 0; i < 10; ++i) {
        // i + 1 runs from 1 to 10, so the daily stamps skip the first colour and end with the last
        // one.
        const std::vector<uint8_t> daily = SampleIconPicture(kRowColours[(i + 1) % 11]);
        // Ten consecutive numbers, from "10055001stamp.tga" to "10055010stamp.tga".
        writer.Add(std::to_string(10055001 + i) + "stamp.tga", std::span<const uint8_t>(daily));
    }
    const std::vector<uint8_t> harvest = SampleIconPicture(0xFFD08020);
    writer.Add("harvest.tga", std::span<const uint8_t>(harvest));
    // The daily card's background (its layout's 270 x 140 less the caption)
    // and the harvest campaign's (300 x 160): a warm card with a border.
    const struct {
        const char* file;
        uint16_t width, height;
        uint32_t card, border;
    } cardBacks[] = {{"EverydayLoginbg.tga", 270, 124, 0xFFF1E6C8, 0xFF8A6A40},
                     {"harvest_bg.tga", 300, 144, 0xFFF2C894, 0xFFA05A20}};
    // The heights are the window heights less 16 for the caption: 140 - 16 = 124 and 160 - 16 =
    // 144. The first pair has to follow the BASE size of UI_EVERDAYLOGINWND.
    for (const auto& back : cardBacks) {
        std::vector<uint8_t> texels;
        texels.reserve(size_t{back.width} * back.height * 4);
        for (uint16_t y = 0; y < back.height; ++y) {
            for (uint16_t x = 0; x < back.width; ++x) {
                // The border is three texels wide on each side.
                const bool edge = x < 3 || y < 3 || x >= back.width - 3 || y >= back.height - 3;
                // Squares of 6 x 6 in two shades. The darker one subtracts 8 from each channel,
                // which needs card colours with channels of at least 8 to avoid a borrow.
                const uint32_t argb = edge ? back.border : ((x / 6 + y / 6) % 2 == 0 ? back.card : back.card - 0x00080808);
                // Blue, green, red, alpha, as in ArchRoomPicture.
                for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));
            }
        }
        const std::vector<uint8_t> atlas =
            EncodeAtlas(2, back.width, back.height, {AtlasPart{0, 0, back.width, back.height, texels}});
        writer.Add(back.file, std::span<const uint8_t>(atlas));
    }
    writer.Add("300stamp.tga", std::span<const uint8_t>(card));
    // The cards' backgrounds: parchment with the ten row plates and the special row's band.
    for (int c = 0; c < 2; ++c) {
        // 640 x 481 in two parts, as no texture part is over 512 texels wide.
        constexpr uint16_t kW = 640, kH = 481, kSplit = 512;
        // One buffer for each part of the picture: 512 columns go to the left one and the
        // remaining 128 to the right one.
        std::vector<uint8_t> left, right;
        left.reserve(size_t{kSplit} * kH * 4);
        right.reserve(size_t{kW - kSplit} * kH * 4);
        for (uint16_t y = 0; y < kH; ++y) {
            for (uint16_t x = 0; x < kW; ++x) {
                // Each line is walked from left to right across both parts, and the column decides
                // the buffer. Each buffer thus receives its own lines complete and in order, as
                // its part needs them.
                std::vector<uint8_t>& texels = x < kSplit ? left : right;
                // The ground colour tells the two cards apart; plates, band and border are the
                // same on both.
                uint32_t argb = c == 0 ? 0xFFEDE2C4 : 0xFFD8E4EC;
                // Two columns of plates, each 239 wide; from x = 478 on there are none.
                const int column = x < 239 ? 0 : x < 478 ? 1 : -1;
                // Lines are counted from the top of the first plate at y = 28, so the value is
                // negative above it.
                const int ry = y - 28;
                if (column >= 0 && ry >= 0 && ry < 5 * 79 && ry % 79 < 72 && (x % 239) > 4 && (x % 239) < 235) {
                    argb = 0xFFC8B890;  // a row's plate
                }
                if (y >= 424 && y < 472 && x >= 8 && x < 460) argb = 0xFFB8A070;  // the special row
                // The border of two texels comes last, so nothing else shows on the outermost
                // texels.
                if (x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2) argb = 0xFF705030;
                for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));
            }
        }
        // The second part starts at x = 512, where the first ends, and is 640 - 512 = 128 wide.
        // Moving kSplit moves both parts and both buffers with it.
        const std::vector<uint8_t> atlas =
            EncodeAtlas(2, kW, kH, {AtlasPart{0, 0, kSplit, kH, left}, AtlasPart{kSplit, 0, kW - kSplit, kH, right}});
        // The first card's background has no number in its name; the second one carries a 2.
        writer.Add(c == 0 ? "background.tga" : "background2.tga", std::span<const uint8_t>(atlas));
    }
}

}  // namespace tools
