/*
 * Supplies invented data for the arch, story field, daily dungeon, recapture and abyss windows:
 * layouts, interface texts, comma-separated table rows, sprite pixels and small pictures. The
 * functions build on constant data and keep nothing between calls, so they can run in any order.
 * The larger tables fill a vector of text cells by column number and hand it to WarSampleRow; the
 * short ones are literal rows. Sprites go through PaintWarSprite, which tests id ranges in turn
 * and returns false for an id it does not know. Ids tie the pieces together: story rows name the
 * pictures and faces that AddWarSampleRecords writes and the unit records 41 to 43 of the unit
 * setting samples, so these must change together.
 */
#include "tools/war_samples.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "tools/archive_writer.h"
#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// Attribute names are plain strings and their case differs between windows (addY in the
// information windows, addy in others), so an entry copied from one window to another may need its
// names adapted. Positions are literal pixels and nothing here derives one from another. In the
// room list, for example, fifteen rows from y 50 at 20 pixels each end at 350, which is why the
// page buttons can sit at 356; in the room, eight members from 322 at 18 each end at 466, exactly
// where the member frames (320 plus 146) end.
const std::initializer_list<SampleLayoutWindow> kWarWindows = {
    {"UI_AA_INFOWND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 300}, {"addY", 90}, {"minX", 260}, {"maxX", 420}, {"minY", 64}}},
      {"MINIMUM", {{"px", 0}, {"py", 0}, {"cx", 120}, {"cy", 22}}},
      {"TAB", {{"px", 8}, {"py", 48}, {"cx", 96}, {"cy", 18}}},
      {"BTN", {{"px", 190}, {"py", 48}, {"cx", 24}, {"cy", 14}, {"addX", 28}}},
      {"LIMIT", {{"px", 14}, {"py", 28}, {"cx", 90}, {"cy", 14}}},
      {"TIME", {{"px", 190}, {"py", 28}, {"cx", 100}, {"cy", 14}}},
      {"STATIC", {{"px", 16}, {"py", 72}, {"cx", -30}, {"cy", 14}, {"addY", 16}}},
      {"SCBAR", {{"px", -22}, {"py", 0}, {"cx", -8}, {"cy", 64}}}}},
    {"UI_AA_CAPTUREWND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 300}}},
      {"TITLE", {{"px", 20}, {"py", 34}, {"cx", 196}, {"cy", 14}}},
      {"DROPBTN", {{"px", 222}, {"py", 30}, {"cx", 20}, {"cy", 20}}},
      {"LISTBOX", {{"px", 18}, {"py", 62}, {"cx", 206}, {"cy", 128}}},
      {"SCBAR", {{"px", 226}, {"py", 62}, {"cx", 16}, {"cy", 128}}},
      {"DIFF", {{"px", 20}, {"py", 206}, {"cx", 70}, {"cy", 14}}},
      {"RANK", {{"px", 94}, {"py", 206}, {"cx", 150}, {"cy", 14}}},
      {"LIMIT", {{"px", 20}, {"py", 228}, {"cx", 70}, {"cy", 14}}},
      {"TIME", {{"px", 94}, {"py", 228}, {"cx", 40}, {"cy", 14}}},
      {"MINUTES", {{"px", 140}, {"py", 228}, {"cx", 40}, {"cy", 14}}},
      {"OKBTN", {{"px", 66}, {"py", 266}, {"cx", 56}, {"cy", 16}}},
      {"CANCELBTN", {{"px", 138}, {"py", 266}, {"cx", 56}, {"cy", 16}}}}},
    {"UI_AA_VISITORWND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 250}, {"addy", 30}}},
      {"STATIC", {{"px", 20}, {"py", 30}, {"cx", 220}, {"cy", 14}}},
      {"LISTBOX", {{"px", 18}, {"py", 50}, {"cx", 224}, {"cy", 128}, {"addy", 16}}},
      {"STC_WARNING", {{"px", 20}, {"py", 190}, {"cx", 224}, {"cy", 28}}},
      {"STC_WARNING2", {{"px", 20}, {"py", 218}, {"cx", 224}, {"cy", 28}}},
      {"OKBTN", {{"px", 66}, {"py", 222}, {"cx", 56}, {"cy", 16}}},
      {"CANCELBTN", {{"px", 138}, {"py", 222}, {"cx", 56}, {"cy", 16}}}}},
    // The story field room list: create and refresh buttons on top, four
    // column headers, fifteen rows 20 pixels apart, the page buttons below.
    {"UI_STORYFIELD_ROOMLIST_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 664}, {"cy", 404}}},
      {"BTN_UPDATE", {{"px", 574}, {"py", 5}, {"cx", 18}, {"cy", 18}}},
      {"BTN_CREATE", {{"px", 598}, {"py", 6}, {"cx", 56}, {"cy", 16}}},
      {"SORTBTN_LV", {{"px", 10}, {"py", 30}, {"cx", 150}, {"cy", 16}}},
      {"SORTBTN_ROOM", {{"px", 164}, {"py", 30}, {"cx", 140}, {"cy", 16}}},
      {"SORTBTN_NUM", {{"px", 308}, {"py", 30}, {"cx", 140}, {"cy", 16}}},
      {"SORTBTN_COMMENT", {{"px", 452}, {"py", 30}, {"cx", 140}, {"cy", 16}}},
      {"FRAME_LV", {{"px", 10}, {"py", 50}, {"cx", 150}, {"cy", 18}}},
      {"FRAME_ROOM", {{"px", 164}, {"py", 50}, {"cx", 140}, {"cy", 18}}},
      {"FRAME_NUM", {{"px", 308}, {"py", 50}, {"cx", 140}, {"cy", 18}}},
      {"FRAME_COMMENT", {{"px", 452}, {"py", 50}, {"cx", 140}, {"cy", 18}}},
      {"PICT_DIF", {{"px", 12}, {"py", 51}, {"cx", 40}, {"cy", 16}}},
      {"STC_LV", {{"px", 56}, {"py", 52}, {"cx", 102}, {"cy", 14}}},
      {"STC_ROOM", {{"px", 168}, {"py", 52}, {"cx", 116}, {"cy", 14}}},
      {"PICT_KEY", {{"px", 286}, {"py", 52}, {"cx", 14}, {"cy", 14}}},
      {"STC_NUM", {{"px", 312}, {"py", 52}, {"cx", 132}, {"cy", 14}}},
      {"STC_COMMENT", {{"px", 456}, {"py", 52}, {"cx", 132}, {"cy", 14}}},
      {"BTN_IN", {{"px", 598}, {"py", 51}, {"cx", 56}, {"cy", 16}, {"y_offset", 20}}},
      {"BTN_LEFT", {{"px", 284}, {"py", 356}, {"cx", 16}, {"cy", 16}}},
      {"STC_PAGE", {{"px", 304}, {"py", 356}, {"cx", 56}, {"cy", 16}}},
      {"BTN_RIGHT", {{"px", 364}, {"py", 356}, {"cx", 16}, {"cy", 16}}}}},
    // The story field room: the story (its name, place and time rows, the
    // difficulty tab, the map picture, the description, the cast faces and
    // the rewards), the buttons, then the member list (eight rows 18 apart).
    // The compact room folds the story away (addy); the folded member list
    // takes membery off the bottom.
    {"UI_STORYFIELD_ROOM_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 440}, {"cy", 474}, {"addy", 200}, {"membery", 176}}},
      {"FRAME0", {{"px", 8}, {"py", 26}, {"cx", 276}, {"cy", 60}, {"cy2", 22}}},
      {"FRAME1", {{"px", 8}, {"py", 88}, {"cx", 280}, {"cy", 64}}},
      {"FRAME2", {{"px", 8}, {"py", 156}, {"cx", 296}, {"cy", 40}}},
      {"FRAME3", {{"px", 8}, {"py", 200}, {"cx", 260}, {"cy", 40}}},
      {"TAG_IMG0", {{"px", 12}, {"py", 30}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG1", {{"px", 12}, {"py", 48}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG2", {{"px", 12}, {"py", 66}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG", {{"px", 74}, {"py", 4}, {"cx", 4}, {"cy", 6}}},
      {"TAG_STR0", {{"px", 20}, {"py", 34}, {"cx", 56}, {"cy", 14}}},
      {"TAG_STR1", {{"px", 20}, {"py", 52}, {"cx", 56}, {"cy", 14}}},
      {"TAG_STR2", {{"px", 20}, {"py", 70}, {"cx", 56}, {"cy", 14}}},
      {"STATIC0", {{"px", 86}, {"py", 34}, {"cx", 196}, {"cy", 14}}},
      {"STATIC1", {{"px", 86}, {"py", 52}, {"cx", 196}, {"cy", 14}}},
      {"STATIC2", {{"px", 86}, {"py", 70}, {"cx", 196}, {"cy", 14}}},
      {"TAB_DIF", {{"px", 290}, {"py", 28}, {"cx", 50}, {"cy", 17}}},
      {"IMG_STORY", {{"px", 292}, {"py", 50}, {"cx", 140}, {"cy", 96}}},
      {"STC_STORY", {{"px", 12}, {"py", 92}, {"cx", 256}, {"cy", 56}}},
      {"BAR_STORY", {{"px", 270}, {"py", 92}, {"cx", 16}, {"cy", 56}}},
      {"IMG_CHARA", {{"px", 12}, {"py", 160}, {"cx", 32}, {"cy", 32}, {"addx", 36}}},
      {"ITEM_ICON", {{"px", 12}, {"py", 204}, {"cx", 32}, {"cy", 32}, {"addx", 36}}},
      {"LINE0", {{"px", 8}, {"py", 244}, {"cx", 424}, {"cy", 2}}},
      {"BTN_OK", {{"px", 112}, {"py", 252}, {"cx", 56}, {"cy", 16}}},
      {"BTN_EDIT", {{"px", 192}, {"py", 252}, {"cx", 56}, {"cy", 16}}},
      {"BTN_CANCEL", {{"px", 272}, {"py", 252}, {"cx", 56}, {"cy", 16}}},
      {"BTN_OK2", {{"px", 112}, {"py", 54}, {"cx", 56}, {"cy", 16}}},
      {"BTN_EDIT2", {{"px", 192}, {"py", 54}, {"cx", 56}, {"cy", 16}}},
      {"BTN_CANCEL2", {{"px", 272}, {"py", 54}, {"cx", 56}, {"cy", 16}}},
      {"LINE1", {{"px", 8}, {"py", 274}, {"cx", 424}, {"cy", 2}}},
      {"TAG_MEMBER", {{"px", 12}, {"py", 280}, {"cx", 160}, {"cy", 16}}},
      {"BTN_EXP", {{"px", 408}, {"py", 280}, {"cx", 24}, {"cy", 16}}},
      {"SORTBTN_0", {{"px", 10}, {"py", 300}, {"cx", 150}, {"cy", 18}}},
      {"SORTBTN_1", {{"px", 162}, {"py", 300}, {"cx", 120}, {"cy", 18}}},
      {"SORTBTN_2", {{"px", 284}, {"py", 300}, {"cx", 90}, {"cy", 18}}},
      {"SORTBTN_3", {{"px", 376}, {"py", 300}, {"cx", 56}, {"cy", 18}}},
      {"STC_MEMBER_0", {{"px", 12}, {"py", 322}, {"cx", 146}, {"cy", 14}}},
      {"STC_MEMBER_1", {{"px", 164}, {"py", 322}, {"cx", 116}, {"cy", 14}}},
      {"STC_MEMBER_2", {{"px", 286}, {"py", 322}, {"cx", 86}, {"cy", 14}}},
      {"STC_MEMBER_3", {{"px", 378}, {"py", 322}, {"cx", 52}, {"cy", 14}}},
      {"MEMBER_UNIT", {{"px", 0}, {"py", 0}, {"cx", 0}, {"cy", 0}, {"addx", 0}, {"addy", 18}}},
      {"PIC_STATE", {{"px", 396}, {"py", 322}, {"cx", 16}, {"cy", 14}}},
      {"FRAME_MEMBER_0", {{"px", 10}, {"py", 320}, {"cx", 150}, {"cy", 146}}},
      {"FRAME_MEMBER_1", {{"px", 162}, {"py", 320}, {"cx", 120}, {"cy", 146}}},
      {"FRAME_MEMBER_2", {{"px", 284}, {"py", 320}, {"cx", 90}, {"cy", 146}}},
      {"FRAME_MEMBER_3", {{"px", 376}, {"py", 320}, {"cx", 56}, {"cy", 146}}}}},
    // The room form: the chapter's story list on the left, the chosen
    // story's difficulty, place, time, description, map picture, faces and
    // rewards on the right; title, comment, password and member limit below.
    {"UI_STORYFIELD_ROOMEDIT_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 600}, {"cy", 370}}},
      {"TAG_IMG2", {{"px", 12}, {"py", 28}, {"cx", 60}, {"cy", 14}}},
      {"LIST", {{"px", 16}, {"py", 50}, {"cx", 172}, {"cy", 140}, {"f_cx", 172}}},
      {"BAR_LIST", {{"px", 192}, {"py", 46}, {"cx", 16}, {"cy", 148}}},
      {"BTN_NORMAL", {{"px", 220}, {"py", 28}, {"cx", 50}, {"cy", 17}}},
      {"BTN_HARD", {{"px", 274}, {"py", 28}, {"cx", 50}, {"cy", 17}}},
      {"TAG_IMG0", {{"px", 220}, {"py", 52}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG1", {{"px", 220}, {"py", 70}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG3", {{"px", 220}, {"py", 88}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG", {{"px", 282}, {"py", 4}, {"cx", 4}, {"cy", 6}}},
      {"TAG_STR0", {{"px", 228}, {"py", 56}, {"cx", 56}, {"cy", 14}}},
      {"TAG_STR1", {{"px", 228}, {"py", 74}, {"cx", 56}, {"cy", 14}}},
      {"TAG_STR2", {{"px", 228}, {"py", 92}, {"cx", 56}, {"cy", 14}}},
      {"STATIC0", {{"px", 294}, {"py", 56}, {"cx", 146}, {"cy", 14}}},
      {"STATIC1", {{"px", 294}, {"py", 74}, {"cx", 146}, {"cy", 14}}},
      {"IMG_STORY", {{"px", 448}, {"py", 28}, {"cx", 140}, {"cy", 96}}},
      {"STC_STORY", {{"px", 222}, {"py", 106}, {"cx", 200}, {"cy", 56}}},
      {"BAR_STORY", {{"px", 424}, {"py", 106}, {"cx", 16}, {"cy", 56}}},
      {"IMG_CHARA", {{"px", 222}, {"py", 170}, {"cx", 32}, {"cy", 32}, {"addx", 36}}},
      {"ITEM_ICON", {{"px", 222}, {"py", 210}, {"cx", 32}, {"cy", 32}, {"addx", 36}}},
      {"FRAME0", {{"px", 216}, {"py", 48}, {"cx", 228}, {"cy", 56}}},
      {"FRAME1", {{"px", 216}, {"py", 166}, {"cx", 296}, {"cy", 40}}},
      {"FRAME2", {{"px", 216}, {"py", 206}, {"cx", 260}, {"cy", 40}}},
      {"FRAME3", {{"px", 444}, {"py", 24}, {"cx", 148}, {"cy", 104}}},
      {"LINE0", {{"px", 8}, {"py", 252}, {"cx", 584}, {"cy", 2}}},
      {"TAG_IMG4", {{"px", 12}, {"py", 262}, {"cx", 60}, {"cy", 14}}},
      {"STC_NAME", {{"px", 80}, {"py", 260}, {"cx", 250}, {"cy", 18}}},
      {"TAG_IMG7", {{"px", 12}, {"py", 286}, {"cx", 60}, {"cy", 14}}},
      {"STC_COMMENT", {{"px", 80}, {"py", 284}, {"cx", 500}, {"cy", 18}}},
      {"TAG_IMG5", {{"px", 12}, {"py", 310}, {"cx", 60}, {"cy", 14}}},
      {"CHK_PASS", {{"px", 80}, {"py", 310}, {"cx", 16}, {"cy", 16}}},
      {"STC_PASS", {{"px", 100}, {"py", 308}, {"cx", 120}, {"cy", 18}}},
      {"TAG_IMG6", {{"px", 240}, {"py", 310}, {"cx", 60}, {"cy", 14}}},
      {"STC_NUM", {{"px", 308}, {"py", 309}, {"cx", 40}, {"cy", 16}}},
      {"BTN_NUM", {{"px", 352}, {"py", 308}, {"cx", 18}, {"cy", 18}}},
      {"LINE1", {{"px", 8}, {"py", 334}, {"cx", 584}, {"cy", 2}}},
      {"LINE2", {{"px", 8}, {"py", 22}, {"cx", 584}, {"cy", 2}}},
      {"BTN_OK", {{"px", 228}, {"py", 344}, {"cx", 56}, {"cy", 16}}},
      {"BTN_CANCEL", {{"px", 316}, {"py", 344}, {"cx", 56}, {"cy", 16}}}}},
    // The story field information window: the time and the field points on
    // top, then the two sections (objectives, the field), each a header with
    // four rows of 16 pixels (90 apart); the rows' width follows the window
    // (STATIC's cx and SCBAR's px count from its right edge).
    {"UI_STORYFIELD_INFOWND",
     {{"BASE", {{"px", 720}, {"py", 110}, {"cx", 300}, {"cy", 244}, {"addY", 90}, {"minX", 240}, {"maxX", 420},
                {"minY", 154}, {"maxY", 160}, {"subY", 0}}},
      {"MINIMUM", {{"px", 0}, {"py", 0}, {"cx", 190}, {"cy", 22}}},
      {"LIMIT", {{"px", 14}, {"py", 28}, {"cx", 100}, {"cy", 14}}},
      {"TIME", {{"px", 190}, {"py", 28}, {"cx", 100}, {"cy", 14}}},
      {"FIELDPOINT", {{"px", 14}, {"py", 46}, {"cx", 100}, {"cy", 14}}},
      {"POINT", {{"px", 190}, {"py", 46}, {"cx", 100}, {"cy", 14}}},
      {"TAB", {{"px", 8}, {"py", 64}, {"cx", 96}, {"cy", 18}}},
      {"BTN", {{"px", 254}, {"py", 66}, {"cx", 14}, {"cy", 14}, {"addX", 18}}},
      {"STATIC", {{"px", 16}, {"py", 90}, {"cx", -40}, {"cy", 14}, {"addY", 16}}},
      {"SCBAR", {{"px", -24}, {"py", 0}, {"cx", 16}, {"cy", 66}}}}},
    // The story field window: the category and its fields on the left with
    // the rewards below them; the field's place, time, description,
    // conditions and cost on tags on the right, the story with its picture
    // and the cast faces below them; the three units along the bottom.
    {"UI_STORYFIELD_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 620}, {"cy", 460}}},
      {"STC_CATEGORY", {{"px", 16}, {"py", 30}, {"cx", 150}, {"cy", 16}}},
      {"BTN_CATEGORY", {{"px", 172}, {"py", 28}, {"cx", 20}, {"cy", 20}}},
      {"LIST", {{"px", 16}, {"py", 60}, {"cx", 160}, {"cy", 112}, {"f_cx", 160}}},
      {"BAR_LIST", {{"px", 182}, {"py", 56}, {"cx", 16}, {"cy", 120}}},
      {"ITEM_ICON", {{"px", 16}, {"py", 196}, {"cx", 32}, {"cy", 32}, {"addy", 36}}},
      {"STC_ITEM", {{"px", 58}, {"py", 208}, {"cx", 140}, {"cy", 14}}},
      {"TAG_IMG0", {{"px", 214}, {"py", 30}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG1", {{"px", 214}, {"py", 48}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG2", {{"px", 214}, {"py", 66}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG3", {{"px", 214}, {"py", 100}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG4", {{"px", 214}, {"py", 186}, {"cx", 60}, {"cy", 14}}},
      {"TAG_IMG", {{"px", 208}, {"py", 4}, {"cx", 4}, {"cy", 6}}},
      {"TAG_STR1", {{"px", 222}, {"py", 30}, {"cx", 56}, {"cy", 14}}},
      {"TAG_STR3", {{"px", 222}, {"py", 48}, {"cx", 56}, {"cy", 14}}},
      {"TAG_STR0", {{"px", 222}, {"py", 66}, {"cx", 56}, {"cy", 14}}},
      {"TAG_STR2", {{"px", 222}, {"py", 100}, {"cx", 56}, {"cy", 14}}},
      {"STATIC0", {{"px", 284}, {"py", 30}, {"cx", 320}, {"cy", 14}}},
      {"STATIC1", {{"px", 284}, {"py", 48}, {"cx", 320}, {"cy", 14}}},
      {"STATIC2", {{"px", 284}, {"py", 66}, {"cx", 320}, {"cy", 30}}},
      {"STATIC3", {{"px", 284}, {"py", 100}, {"cx", 320}, {"cy", 14}}},
      {"STATIC4", {{"px", 284}, {"py", 116}, {"cx", 320}, {"cy", 14}}},
      {"STATIC5", {{"px", 284}, {"py", 132}, {"cx", 320}, {"cy", 14}}},
      {"STATIC6", {{"px", 284}, {"py", 148}, {"cx", 320}, {"cy", 14}}},
      {"STATIC7", {{"px", 284}, {"py", 164}, {"cx", 320}, {"cy", 14}}},
      {"STATIC8", {{"px", 284}, {"py", 186}, {"cx", 320}, {"cy", 14}}},
      {"STATIC9", {{"px", 284}, {"py", 202}, {"cx", 320}, {"cy", 14}}},
      {"STC_STORY", {{"px", 214}, {"py", 226}, {"cx", 228}, {"cy", 96}}},
      {"BAR_STORY", {{"px", 444}, {"py", 226}, {"cx", 16}, {"cy", 96}}},
      {"IMG_STORY", {{"px", 468}, {"py", 226}, {"cx", 140}, {"cy", 96}}},
      {"IMG_CHARA", {{"px", 216}, {"py", 332}, {"cx", 32}, {"cy", 32}, {"addx", 36}}},
      {"IMG_UNIT", {{"px", 16}, {"py", 382}, {"cx", 32}, {"cy", 32}, {"addx", 34}, {"addx2", 12}}},
      {"IMG_LEADER", {{"px", 17}, {"py", 383}, {"cx", 10}, {"cy", 10}}},
      {"BTN_UNIT", {{"px", 372}, {"py", 390}, {"cx", 48}, {"cy", 16}}},
      {"FRAME0", {{"px", 208}, {"py", 24}, {"cx", 404}, {"cy", 196}}},
      {"FRAME1", {{"px", 10}, {"py", 188}, {"cx", 192}, {"cy", 116}}},
      {"FRAME2", {{"px", 210}, {"py", 326}, {"cx", 292}, {"cy", 44}}},
      {"FRAME3", {{"px", 10}, {"py", 376}, {"cx", 350}, {"cy", 44}}},
      {"FRAME4", {{"px", 464}, {"py", 222}, {"cx", 148}, {"cy", 104}}},
      {"LINE0", {{"px", 8}, {"py", 372}, {"cx", 604}, {"cy", 2}}},
      {"LINE1", {{"px", 8}, {"py", 426}, {"cx", 604}, {"cy", 2}}},
      {"BTN_OK", {{"px", 236}, {"py", 434}, {"cx", 56}, {"cy", 16}}},
      {"BTN_CANCEL", {{"px", 328}, {"py", 434}, {"cx", 56}, {"cy", 16}}}}},
    // The story field visitor list: the members who would enter.
    {"UI_STORYFIELDVISITOR_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 250}}},
      {"STATIC", {{"px", 20}, {"py", 30}, {"cx", 220}, {"cy", 14}}},
      {"LISTBOX", {{"px", 18}, {"py", 52}, {"cx", 224}, {"cy", 128}, {"addy", 16}}},
      {"OKBTN", {{"px", 66}, {"py", 214}, {"cx", 56}, {"cy", 16}}},
      {"CANCELBTN", {{"px", 138}, {"py", 214}, {"cx", 56}, {"cy", 16}}}}},
    // The story field unit window: per unit row (88 apart) the unit's name,
    // three member frames with gauges, the five order buttons below them and
    // the effect texts on the right; the compact style (rows 68 apart) keeps
    // the frames and puts the buttons beside them.
    {"UI_STORYFIELD_UNITWND",
     {{"BASE", {{"px", 720}, {"py", 440}, {"cx", 300}, {"cy", 114}, {"addx", 36}, {"addy", 88}, {"addy2", 68},
                {"cx2", 170}, {"cx3", 140}, {"cy2", 92}}},
      {"STC_UNIT", {{"px", 8}, {"py", 26}, {"cx", 110}, {"cy", 16}}},
      {"ICON", {{"px", 8}, {"py", 44}, {"cx", 32}, {"cy", 32}}},
      {"GAUGE", {{"px", 8}, {"py", 78}, {"cx", 32}, {"cy", 6}}},
      {"LEADER", {{"px", 9}, {"py", 45}, {"cx", 10}, {"cy", 10}}},
      {"ICON2", {{"px", 8}, {"py", 26}, {"cx", 32}, {"cy", 32}}},
      {"GAUGE2", {{"px", 8}, {"py", 60}, {"cx", 32}, {"cy", 6}}},
      {"LEADER2", {{"px", 9}, {"py", 27}, {"cx", 10}, {"cy", 10}}},
      {"STC0", {{"px", 134}, {"py", 32}, {"cx", 50}, {"cy", 14}}},
      {"STC1", {{"px", 134}, {"py", 48}, {"cx", 50}, {"cy", 14}}},
      {"STC2", {{"px", 188}, {"py", 32}, {"cx", 110}, {"cy", 14}}},
      {"STC3", {{"px", 188}, {"py", 48}, {"cx", 110}, {"cy", 14}}},
      {"STC4", {{"px", 188}, {"py", 62}, {"cx", 110}, {"cy", 14}}},
      {"STC5", {{"px", 188}, {"py", 76}, {"cx", 110}, {"cy", 14}}},
      {"STC6", {{"px", 188}, {"py", 92}, {"cx", 110}, {"cy", 14}}},
      {"BTN0", {{"px", 8}, {"py", 88}, {"cx", 24}, {"cy", 20}}},
      {"BTN1", {{"px", 34}, {"py", 88}, {"cx", 24}, {"cy", 20}}},
      {"BTN2", {{"px", 60}, {"py", 88}, {"cx", 24}, {"cy", 20}}},
      {"BTN3", {{"px", 86}, {"py", 88}, {"cx", 24}, {"cy", 20}}},
      {"BTN4", {{"px", 114}, {"py", 88}, {"cx", 48}, {"cy", 20}}},
      {"BTN0_1", {{"px", 116}, {"py", 26}, {"cx", 24}, {"cy", 20}}},
      {"BTN1_1", {{"px", 142}, {"py", 26}, {"cx", 24}, {"cy", 20}}},
      {"BTN2_1", {{"px", 116}, {"py", 48}, {"cx", 24}, {"cy", 20}}},
      {"BTN3_1", {{"px", 142}, {"py", 48}, {"cx", 24}, {"cy", 20}}},
      {"BTN4_1", {{"px", 116}, {"py", 70}, {"cx", 48}, {"cy", 18}}},
      {"LINE", {{"px", 4}, {"py", 22}, {"cx", 292}, {"cy", 2}}},
      {"SUB_BTNMENU_BASE", {{"px", 0}, {"py", 0}, {"cx", 84}, {"cy", 24}}},
      {"SUB_BTNMENU_BTN", {{"px", 2}, {"py", 2}, {"cx", 24}, {"cy", 20}, {"addx", 27}}}}},
    // The daily dungeon offer: the categories (one row per offered dungeon,
    // 18 apart), the time, the two reward rows with their icons, the notes,
    // the information and the start button.
    {"UI_DAILYDUNGEON_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 380}, {"addy", 18}, {"cy_min", 380}}},
      {"STC_CATEGORY", {{"px", 14}, {"py", 8}, {"cx", 120}, {"cy", 14}}},
      {"STC_LIST", {{"px", 18}, {"py", 28}, {"cx", 264}, {"cy", 14}}},
      {"STC_TIME", {{"px", 18}, {"py", 52}, {"cx", 264}, {"cy", 14}}},
      {"STC_REWARD_TAG", {{"px", 14}, {"py", 74}, {"cx", 120}, {"cy", 14}}},
      {"STC_REWARD", {{"px", 18}, {"py", 94}, {"cx", 120}, {"cy", 14}, {"addy", 88}}},
      {"STC_REWARD_INFO", {{"px", 140}, {"py", 94}, {"cx", 142}, {"cy", 14}}},
      {"STC_COMENT_0", {{"px", 18}, {"py", 108}, {"cx", 264}, {"cy", 14}}},
      {"STC_ITEM", {{"px", 18}, {"py", 128}, {"cx", 120}, {"cy", 14}, {"addy", 88}}},
      {"ICON_ITEM", {{"px", 18}, {"py", 146}, {"cx", 32}, {"cy", 32}}},
      {"STC_COMENT_1", {{"px", 140}, {"py", 182}, {"cx", 142}, {"cy", 14}}},
      {"STC_COMENT_2", {{"px", 18}, {"py", 268}, {"cx", 264}, {"cy", 14}}},
      {"STC_GETINFO_TAG", {{"px", 14}, {"py", 290}, {"cx", 120}, {"cy", 14}}},
      {"STC_GETINFO", {{"px", 18}, {"py", 308}, {"cx", 264}, {"cy", 14}}},
      {"BTN_START", {{"px", 122}, {"py", 336}, {"cx", 56}, {"cy", 16}}},
      {"STC_WARNING", {{"px", 14}, {"py", 356}, {"cx", 272}, {"cy", 20}}}}},
    {"UI_DAILYDUNGEONADMISSION_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 70}}},
      {"MSG", {{"px", 12}, {"py", 12}, {"cx", 236}, {"cy", 18}}},
      {"STR", {{"px", 12}, {"py", 40}, {"cx", 236}, {"cy", 16}}}}},
    {"UI_RECAPTUREGAUGE_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 377}, {"cy", 160}}},
      {"MAPNAME", {{"px", 12}, {"py", 34}, {"cx", 353}, {"cy", 14}}},
      {"GAUGE", {{"px", 20}, {"py", 56}, {"cx", 337}, {"cy", 20}}},
      {"LINE", {{"px", 8}, {"py", 92}, {"cx", 361}, {"cy", 2}}},
      {"SUB_MAPNAME", {{"px", 266}, {"py", 104}, {"cx", 100}, {"cy", 12}, {"addy", 17}}},
      {"SUB_GAUGE", {{"px", 14}, {"py", 102}, {"cx", 240}, {"cy", 10}, {"addy", 17}}},
      {"SUB_FRAME", {{"px", 8}, {"py", 96}, {"cx", 361}, {"cy", 56}}},
      {"SUB_LINE", {{"px", 10}, {"py", 115}, {"cx", 357}, {"cy", 2}, {"addy", 17}}}}},
    {"UI_RECAPTUREGAUGE_MINIWND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 186}, {"cy", 36}, {"maxy", 78}}},
      {"MAPNAME", {{"px", 79}, {"py", 21}, {"cx", 98}, {"cy", 12}, {"addy", 14}}},
      {"GAUGE", {{"px", 8}, {"py", 19}, {"cx", 62}, {"cy", 10}, {"addy", 14}}}}},
    {"UI_ABYSS_TEAM_LIST_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 656}, {"cy", 416}}},
      {"REGBTN", {{"px", 12}, {"py", 388}, {"cx", 56}, {"cy", 16}}},
      {"UPDATEBTN", {{"px", 584}, {"py", 388}, {"cx", 56}, {"cy", 16}}},
      {"LEFTBTN", {{"px", 254}, {"py", 388}, {"cx", 16}, {"cy", 16}}},
      {"RIGHTBTN", {{"px", 386}, {"py", 388}, {"cx", 16}, {"cy", 16}}},
      {"PAGESTC", {{"px", 276}, {"py", 388}, {"cx", 104}, {"cy", 16}}},
      {"IOBTN_BASE", {{"px", 602}, {"py", 51}, {"cx", 40}, {"cy", 16}, {"y_offset", 22}}},
      {"KEYBTN_BASE", {{"px", 10}, {"py", 51}, {"cx", 16}, {"cy", 16}, {"y_offset", 22}}},
      {"BTN_DETAIL", {{"px", 422}, {"py", 54}, {"cx", 10}, {"cy", 10}, {"y_offset", 22}}},
      {"SORTBTN_TEAM", {{"px", 30}, {"py", 28}, {"cx", 120}, {"cy", 18}}},
      {"SORTBTN_NAME", {{"px", 154}, {"py", 28}, {"cx", 126}, {"cy", 18}}},
      {"SORTBTN_FLOOR", {{"px", 284}, {"py", 28}, {"cx", 80}, {"cy", 18}}},
      {"SORTBTN_DETAIL", {{"px", 368}, {"py", 28}, {"cx", 68}, {"cy", 18}}},
      {"SORTBTN_COMMENT", {{"px", 440}, {"py", 28}, {"cx", 156}, {"cy", 18}}},
      {"STC_TEAM", {{"px", 30}, {"py", 50}, {"cx", 120}, {"cy", 18}}},
      {"STC_NAME", {{"px", 154}, {"py", 50}, {"cx", 126}, {"cy", 18}}},
      {"STC_FLOOR", {{"px", 284}, {"py", 50}, {"cx", 80}, {"cy", 18}}},
      {"STC_DETAIL", {{"px", 368}, {"py", 50}, {"cx", 68}, {"cy", 18}}},
      {"STC_COMMENT", {{"px", 440}, {"py", 50}, {"cx", 156}, {"cy", 18}}}}},
    {"UI_ABYSS_TEAM_SET_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 212}, {"addy", 150}}},
      {"OKBTN", {{"px", 84}, {"py", 184}, {"cx", 56}, {"cy", 16}}},
      {"CANCELBTN", {{"px", 160}, {"py", 184}, {"cx", 56}, {"cy", 16}}},
      {"TEAM_IMG", {{"px", 12}, {"py", 30}, {"cx", 72}, {"cy", 16}}},
      {"COMMENT_IMG", {{"px", 12}, {"py", 52}, {"cx", 72}, {"cy", 16}}},
      {"PASS_IMG", {{"px", 12}, {"py", 74}, {"cx", 72}, {"cy", 16}}},
      {"RESTART_IMG", {{"px", 12}, {"py", 96}, {"cx", 72}, {"cy", 16}}},
      {"CHATROOM_IMG", {{"px", 12}, {"py", 118}, {"cx", 72}, {"cy", 16}}},
      {"DETAIL_IMG", {{"px", 12}, {"py", 146}, {"cx", 72}, {"cy", 16}}},
      {"LV_IMG", {{"px", 12}, {"py", 176}, {"cx", 72}, {"cy", 16}}},
      {"TITLEEDT", {{"px", 92}, {"py", 30}, {"cx", 196}, {"cy", 14}}},
      {"MAINEDT", {{"px", 92}, {"py", 52}, {"cx", 196}, {"cy", 14}}},
      {"PSWCHK", {{"px", 90}, {"py", 75}, {"cx", 14}, {"cy", 14}}},
      {"PSWEDT", {{"px", 110}, {"py", 74}, {"cx", 100}, {"cy", 16}}},
      {"RESTARTCHK", {{"px", 90}, {"py", 97}, {"cx", 14}, {"cy", 14}}},
      {"RESTART_STC", {{"px", 110}, {"py", 96}, {"cx", 180}, {"cy", 16}}},
      {"CHATROOMCHK", {{"px", 90}, {"py", 119}, {"cx", 14}, {"cy", 14}}},
      {"CHATROOM_STC", {{"px", 110}, {"py", 118}, {"cx", 180}, {"cy", 16}}},
      {"DETAIL_BTN", {{"px", 92}, {"py", 149}, {"cx", 10}, {"cy", 10}}},
      {"LVEDT_L", {{"px", 92}, {"py", 176}, {"cx", 36}, {"cy", 16}}},
      {"LVBETWEEN_STC", {{"px", 132}, {"py", 176}, {"cx", 20}, {"cy", 16}}},
      {"LVEDT_H", {{"px", 156}, {"py", 176}, {"cx", 36}, {"cy", 16}}},
      {"TABCTRL", {{"px", 12}, {"py", 200}, {"cx", 276}, {"cy", 106}}},
      {"JOB_CHK", {{"px", 26}, {"py", 226}, {"cx", 14}, {"cy", 14}}},
      {"JOB_STC", {{"px", 46}, {"py", 225}, {"cx", 180}, {"cy", 16}, {"addy", 20}}},
      {"LINE0", {{"px", 0}, {"py", 170}, {"cx", 300}, {"cy", 2}}},
      {"LINE1", {{"px", 0}, {"py", 140}, {"cx", 300}, {"cy", 2}}},
      {"LINE2", {{"px", 0}, {"py", 318}, {"cx", 300}, {"cy", 2}}}}},
    {"UI_ABYSS_TEAM_DETAIL_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 220}, {"cy", 150}}},
      {"STC_LV", {{"px", 12}, {"py", 28}, {"cx", 196}, {"cy", 16}}},
      {"TABCTRL", {{"px", 10}, {"py", 50}, {"cx", 200}, {"cy", 92}}},
      {"JOB_STC", {{"px", 26}, {"py", 74}, {"cx", 176}, {"cy", 16}, {"addy", 16}}}}},
    {"UI_ABYSS_RANKING_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 410}, {"cy", 318}}},
      {"UPDATEBTN", {{"px", 342}, {"py", 294}, {"cx", 56}, {"cy", 16}}},
      {"LEFTBTN", {{"px", 130}, {"py", 294}, {"cx", 16}, {"cy", 16}}},
      {"RIGHTBTN", {{"px", 256}, {"py", 294}, {"cx", 16}, {"cy", 16}}},
      {"SORTBTN_RANK", {{"px", 12}, {"py", 28}, {"cx", 44}, {"cy", 18}}},
      {"SORTBTN_LEADER", {{"px", 60}, {"py", 28}, {"cx", 130}, {"cy", 18}}},
      {"SORTBTN_TEAM", {{"px", 194}, {"py", 28}, {"cx", 140}, {"cy", 18}}},
      {"SORTBTN_FLOOR", {{"px", 338}, {"py", 28}, {"cx", 60}, {"cy", 18}}},
      {"STC_RANK", {{"px", 12}, {"py", 50}, {"cx", 44}, {"cy", 18}}},
      {"STC_LEADER", {{"px", 60}, {"py", 50}, {"cx", 130}, {"cy", 18}}},
      {"STC_TEAM", {{"px", 194}, {"py", 50}, {"cx", 140}, {"cy", 18}}},
      {"STC_FLOOR", {{"px", 338}, {"py", 50}, {"cx", 60}, {"cy", 18}}},
      {"STC_PAGE", {{"px", 150}, {"py", 294}, {"cx", 102}, {"cy", 16}}},
      {"STC_MAX", {{"px", 12}, {"py", 272}, {"cx", 386}, {"cy", 16}}},
      {"LINE0", {{"px", 0}, {"py", 268}, {"cx", 410}, {"cy", 2}}}}},
    {"UI_ABYSS_MISSION_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 210}, {"cy", 78}}},
      {"STC_INFO", {{"px", 10}, {"py", 24}, {"cx", 190}, {"cy", 16}}},
      {"STC_TIME", {{"px", 10}, {"py", 54}, {"cx", 110}, {"cy", 16}}},
      {"STC_FLOOR", {{"px", 120}, {"py", 54}, {"cx", 80}, {"cy", 16}}},
      {"LINE", {{"px", 2}, {"py", 48}, {"cx", 206}, {"cy", 2}}}}},
};

// Joins the cells with commas and ends the row with CR LF. The comma is left out as long as the
// row is empty, so the first cell must hold text: {"7", "", "a"} gives 7,,a with its columns
// intact, and the callers here put an id in cell 0. Nothing is quoted or escaped, so a comma
// inside a cell would start a new column; keep commas out of names, hints and descriptions that
// pass through here.
std::string WarSampleRow(const std::vector<std::string>& cells) {
    std::string row;
    for (const std::string& c : cells) row += (row.empty() ? "" : ",") + c;
    return row + "\r\n";
}

// One row of the capture table. WarSampleCaptureTable writes the fields to cells 0 to 7 in the
// order they are declared, and the initialisers are positional too, so moving a field means
// changing both places.
struct ArchCapture {
    // The group number is unique only together with the side: group 0 is "Ancient arches" on side
    // 0 and "Other world" on side 1.
    int id, side, group;
    const char* groupName;
    const char* name;
    const char* difficulty;
    int minutes;
    // May be empty; the cell is then written as an empty column, which keeps the columns after it
    // in place.
    const char* help;
};

// One row of the gimmick table. Unlike ArchCapture, its fields are scattered: id and name go to
// cells 0 and 1, the marker to 24 and 25, the hint to 66 and 67 and the highlight to 68.
struct ArchGimmick {
    int id;
    const char* name;
    int markerX, markerY;  // the step-0 marker, -1 none
    // Written into two neighbouring columns with the same text, and without quotes, so it must not
    // contain a comma.
    const char* hint;
    // Ends up as the last cell of the row; gimmick 3 is the one sample that sets it to 1.
    int highlight;
};

// The recapture gauges (page 38): the large window's backdrop, the bars
// (partial orange, full gold) and their covers (a rim over a faint gloss),
// and the name plates.
bool PaintRecaptureSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // PaintWarSprite asks this painter last, so its false becomes the final answer that no war
    // sprite has this id.
    const int32_t id = row.id;
    // This range check is what lets the default case below stand for 3355 alone. Widening the
    // range without adding cases would paint the new ids as the plate's middle.
    if (id < 3350 || id > 3359) return false;
    switch (id) {
        case 3350:
            // Colours are written alpha first: 0xC0 makes the backdrop about three quarters
            // opaque, while the rim on top of it is fully opaque.
            fill(row.x, row.y, row.width, row.height, 0xC0201810);
            PaintSpriteRim(fill, row, 0xFF806040);
            break;
        case 3351:
        // Both bar ids share one picture: the whole row is filled, then its top third is filled
        // again in a lighter tone, so the order of the two fills matters. The division is
        // whole-number, so a row 10 pixels high gets a light band of 3.
        case 3357:
            fill(row.x, row.y, row.width, row.height, 0xFFE07018);
            fill(row.x, row.y, row.width, row.height / 3, 0xFFF0A050);
            break;
        case 3352:
        // Built the same way as the orange bar, with gold tones; keep the two alike so that a
        // partial and a full bar differ in colour and not in shape.
        case 3358:
            fill(row.x, row.y, row.width, row.height, 0xFFE8C030);
            fill(row.x, row.y, row.width, row.height / 3, 0xFFFFF080);
            break;
        case 3353:
        case 3359:  // a faint gloss inside the rim: the bar shows through
            fill(row.x, row.y, row.width, row.height, 0x20FFFFFF);
            PaintSpriteRim(fill, row, 0xFFE0D0A0);
            break;
        case 3354:
        // The ids on either side of the plate's middle are one solid colour, the same 0xFFA08050
        // as the middle's edge lines, so a plate put together from the three pieces shows one
        // continuous border colour.
        case 3356:
            fill(row.x, row.y, row.width, row.height, 0xFFA08050);
            break;
        default:  // 3355, the plate's middle
            // The plate's middle gets lines along its top and bottom edge but none at its sides,
            // where a full rim would show as a seam against the end pieces. The bottom line sits
            // at height - 1, the last row of pixels inside the sprite.
            fill(row.x, row.y, row.width, row.height, 0xF0E8E0D0);
            fill(row.x, row.y, row.width, 1, 0xFFA08050);
            fill(row.x, row.y + row.height - 1, row.width, 1, 0xFFA08050);
            break;
    }
    return true;
}

}  // namespace

// Returns the interface texts as lines of the form key,"text" with CR LF, the same form that
// UnitSettingSampleTexts produces. Placeholders such as %d and %s are passed on unfilled, so their
// kind and order belong to the key: a changed text has to keep them.
std::string WarSampleTexts() {
    // Texts may contain commas because they are put in quotes below, but a double quote inside one
    // would end it early, since nothing is escaped. GAME_STORYFIELD_ROOMNAME_HINT_MAX holds the
    // number of hints that follow it, 3 for HINT_0 to HINT_2, and must be raised when a hint is
    // added. GAME_UNITSETTING_NO_EFFECT stands here although the other GAME_UNITSETTING texts come
    // from UnitSettingSampleTexts; adding it there as well would define the key twice.
    static constexpr const char* kRows[][2] = {
        {"GAME_AARCHCAPTURE_TITLE", "Ancient arch"},
        {"GAME_AARCHCAPTURE_DIFF", "Difficulty"},
        {"GAME_AARCHVISITOR_TITLE", "Visitors"},
        {"GAME_AARCHVISITOR_STATIC", "These members enter with you:"},
        {"GAME_AARCHVISITOR_WARNING", "Grey: a condition is not met."},
        {"GAME_AARCHVISITOR_WARNING2", "The party stays together."},
        {"GAME_AARCHVISITOR_MSGBOX", "Some members do not meet the conditions. Enter anyway?"},
        {"GAME_AARCHVISITOR_ERR", "%s cannot be entered now."},
        {"GAME_AARCHVISITOR_ERR2", "That capture cannot be entered now."},
        {"GAME_AARCHVISITOR_ERR_HELP0", "A member's level is too low."},
        {"GAME_AARCHVISITOR_ERR_HELP1", "A member has entered today already."},
        {"GAME_AARCHVISITOR_ERR_HELP2", "A member lacks the capture's key."},
        {"GAME_AARCHINFO_ADD_MOB", "%d left"},
        {"GAME_AARCHINFO_ADD_TIME", "%d s"},
        {"GAME_AARCHINFO_BALOON_TIME", "%s (%d min)"},
        {"GAME_AARCH_ANNOUNCE_CLEAR_0", "The entrance is open."},
        {"GAME_AARCH_ANNOUNCE_CLEAR_1", "A new goal appeared."},
        {"GAME_AARCH_ANOTHER_ANNOUNCE_CLEAR_0", "The way ahead opened."},
        {"GAME_AARCH_ANOTHER_ANNOUNCE_CLEAR_1", "Something stirs ahead."},
        {"GAME_STORYFIELD_ROOMLIST_WND_TITLE", "Story field rooms"},
        {"GAME_STORYFIELDUNIT_TITLE", "Units %d/%d"},
        {"GAME_STORYFIELDINFO_REMAIN_TIME", "Time left"},
        {"GAME_STORYFIELDINFO_FIELDPOINT", "Field points"},
        {"GAME_STORYFIELDINFO_ADD_MOB", "%d left"},
        {"GAME_STORYFIELDINFO_ADD_TIME", "%d s"},
        {"GAME_STORYFIELDINFO_BALOON_TIME", "%s (%d min left)"},
        {"GAME_STORYFIELDUNIT_UNITNAME", "Unit %d"},
        {"GAME_STORYFIELDUNIT_TAG0", "Effect"},
        {"GAME_STORYFIELDUNIT_TAG1", "Bonus"},
        {"GAME_STORYFIELDUNIT_HELP_REACTION0", "Reaction: hold back"},
        {"GAME_STORYFIELDUNIT_HELP_REACTION1", "Reaction: answer attacks"},
        {"GAME_STORYFIELDUNIT_HELP_REACTION2", "Reaction: attack on sight"},
        {"GAME_STORYFIELDUNIT_HELP_BATTLE0", "Battle: defend"},
        {"GAME_STORYFIELDUNIT_HELP_BATTLE1", "Battle: balanced"},
        {"GAME_STORYFIELDUNIT_HELP_BATTLE2", "Battle: all out"},
        {"GAME_STORYFIELDUNIT_HELP_MOVE0", "Follow me"},
        {"GAME_STORYFIELDUNIT_HELP_MOVE1", "Go to a point on the map"},
        {"GAME_STORYFIELDUNIT_ERRMSG_DEAD", "That unit is down."},
        {"GAME_STORYFIELDUNIT_MOVESETWND", "Unit %d: where to?"},
        {"GAME_UNITSETTING_NO_EFFECT", "No effect"},
        {"GAME_STORYFIELD_ROOM_WND_TITLE", "Story field room"},
        {"GAME_STORYFIELDWND_TAG_STR0", "Story"},
        {"GAME_STORYFIELDWND_TAG_STR1", "Place"},
        {"GAME_STORYFIELDWND_TAG_STR3", "Time"},
        {"GAME_STORYFIELDWND_STC_TIME", "%d min"},
        {"GAME_STORYFIELDWND_TITLE", "Story fields"},
        {"GAME_STORYFIELDWND_TAG_STR2", "Terms"},
        {"GAME_STORYFIELDWND_STC_LV_MIN", "Level %d and above"},
        {"GAME_STORYFIELDWND_STC_LV_MAX", "Level %d and below"},
        {"GAME_STORYFIELDWND_STC_TRANS0", "Before the first rebirth"},
        {"GAME_STORYFIELDWND_STC_TRANS1", "After the first rebirth"},
        {"GAME_STORYFIELDWND_STC_DATE", "Open on days %d to %d"},
        {"GAME_STORYFIELDWND_STC_NETCAFE", "Net cafes only"},
        {"GAME_STORYFIELDWND_STC_NEEDPOINT", "Costs %d points"},
        {"GAME_STORYFIELDWND_STC_NOUSE", "Free to enter"},
        {"GAME_STORYFIELDWND_CHANGE_TITLE", "Change the story field"},
        {"GAME_STORYFIELDWND_CHANGE_WARNING", "Your units will be emptied. Go on?"},
        {"GAME_STORYFIELDWND_CLOSEBOX_TITLE", "Leave"},
        {"GAME_STORYFIELDWND_CLOSEBOX", "Leave without choosing a story field?"},
        {"GAME_STORYFIELDVISITOR_TITLE", "Who enters"},
        {"GAME_STORYFIELDVISITOR_STATIC", "These members enter with you:"},
        {"GAME_STORYFIELDVISITOR_MSGBOX", "Greyed members cannot enter. Enter anyway?"},
        {"GAME_STORYFIELDVISITOR_ERR_HELP0", "The level does not fit."},
        {"GAME_STORYFIELDVISITOR_ERR_HELP1", "Already entered today."},
        {"GAME_STORYFIELDVISITOR_ERR_HELP2", "A condition of the field is not met."},
        {"GAME_STORYFIELD_ROOM_MEMBER", "Members"},
        {"GAME_STORYFIELD_ROOM_CLOSEBOX_TITLE", "Leave the room"},
        {"GAME_STORYFIELD_ROOM_CLOSEBOX", "Leave this room?"},
        {"GAME_STORYFIELD_ROOMEDIT_WND_TITLE", "Open a story room"},
        {"GAME_STORYFIELD_ROOMEDIT_WND_EDIT", "Change the room"},
        {"GAME_STORYFIELD_ROOMEDIT_TAG0", "Place"},
        {"GAME_STORYFIELD_ROOMEDIT_TAG1", "Time"},
        {"GAME_STORYFIELD_ROOMEDIT_TAG2", "Story"},
        {"GAME_STORYFIELD_ROOMNAME_HINT_MAX", "3"},
        {"GAME_STORYFIELD_ROOMNAME_HINT_0", "Stories together"},
        {"GAME_STORYFIELD_ROOMNAME_HINT_1", "Anyone for a story?"},
        {"GAME_STORYFIELD_ROOMNAME_HINT_2", "Party no. %d"},
        {"GAME_STORYFIELD_ROOMEDIT_TITLE_ERR", "Give the room a title."},
        {"GAME_STORYFIELD_ROOMEDIT_LENGTH_ERR", "The title, comment or password is too long."},
        {"GAME_STORYFIELD_ROOMEDIT_ERR", "The room could not be opened."},
        {"GAME_STORYFIELD_ROOMEDIT_CREATE_ERR0", "Your room is open."},
        {"GAME_GROUP_ENTRY", "You joined the room."},
        {"GAME_GROUP_IN", "%s joined the room."},
        {"GAME_GROUP_OUT_REASON0", "You left the room."},
        {"GAME_GROUP_OUT_WHO_REASON0", "%s left the room."},
        {"GAME_GROUP_OUT_KICK", "%s was sent out of the room."},
        {"GAME_GROUP_START_ERROR-1", "Not every member is ready."},
        {"GAME_GROUP_DESTROY0", "The room was closed."},
        {"GAME_NGWORD_FIND", "That text holds a word that cannot be used."},
        {"GAME_DAILYDUNGEONWND_TITLE", "Daily dungeon"},
        {"GAME_DAILYDUNGEONWND_CATEGORY", "Today's dungeons"},
        {"GAME_DAILYDUNGEONWND_TIME", "Entry closes in %d h %d min"},
        {"GAME_DAILYDUNGEONWND_TIME_ONLY", "Entry closes in under a minute"},
        {"GAME_DAILYDUNGEONWND_REWARD_TAG", "Rewards"},
        {"GAME_DAILYDUNGEONWND_REWARD_0", "First clear:"},
        {"GAME_DAILYDUNGEONWND_REWARD_1", "Each clear:"},
        {"GAME_DAILYDUNGEONWND_REWARD_INFO_0", "Once a day per character."},
        {"GAME_DAILYDUNGEONWND_REWARD_INFO_1", "Bonus today!"},
        {"GAME_DAILYDUNGEONWND_REWARD_INFO_2", "Rewards go to the bag."},
        {"GAME_DAILYDUNGEONWND_ITEM_0", "Items:"},
        {"GAME_DAILYDUNGEONWND_ITEM_1", "Items:"},
        {"GAME_DAILYDUNGEONWND_GETINFO_TAG", "Information"},
        {"GAME_DAILYDUNGEONWND_GETINFO_0", "No bonus today."},
        {"GAME_DAILYDUNGEONWND_GETINFO_1", "Today's bonus is active."},
        {"GAME_DAILYDUNGEONWND_WARNING_0", "You enter alone; the party stays outside."},
        {"GAME_DAILYDUNGEONWND_WARNING_1", "DEM: you enter alone."},
        {"GAME_DAILYDUNGEONADMISSIONWND_MSG", "Entering the daily dungeon..."},
        {"GAME_DAILYDUNGEONADMISSIONWND_STR", "%d"},
        {"GAME_DAILYDUNGEONADMISSIONWND_LOG", "Entering the dungeon in %d."},
        {"GAME_OPEN_DAILYDUNGEON_GAMEHELP_JPN", "help/daily_dungeon.html"},
        {"GAME_RECAPTUREGAUGEWND_TITLE", "Recapture"},
        {"GAME_RECAPTUREGAUGEWND_TITLE_PARAM", "Recapture - %d min left"},
        {"GAME_RECAPTUREGAUGEWND_TITLE_PARAM_LAST", "Recapture - last minute"},
        {"GAME_RECAPTUREGAUGEMINIWND_TITLE_PARAM", "%d min left"},
        {"GAME_RECAPTUREGAUGEMINIWND_TITLE_PARAM_LAST", "Last minute"},
        {"GAME_CAPTURERECEPTIONWND_ERR-1", "The recapture war is not open now."},
        {"GAME_ABYSSTEAMLIST_TITLE", "Abyss teams"},
        {"GAME_ABYSSTEAMLIST_SORT_0", "Team"},
        {"GAME_ABYSSTEAMLIST_SORT_1", "Leader"},
        {"GAME_ABYSSTEAMLIST_SORT_2", "Floor"},
        {"GAME_ABYSSTEAMLIST_SORT_3", "Detail"},
        {"GAME_ABYSSTEAMLIST_SORT_4", "Comment"},
        {"GAME_ABYSSTEAMLIST_PAGE", "%d / %d"},
        {"GAME_ABYSSTEAMLIST_NAME", "%s (%d/%d)"},
        {"GAME_ABYSSTEAMLIST_FLOOR_NO", "Out (%d F)"},
        {"GAME_ABYSSTEAMLIST_FLOOR_RESTART", "From %d F"},
        {"GAME_ABYSSTEAMLIST_FLOOR_IN", "Inside %d F"},
        {"GAME_ABYSSTEAMLIST_DETAIL", "Details"},
        {"GAME_ABYSSTEAMLIST_LOGPOINT", "Restart from floor %d"},
        {"GAME_ABYSSTEAM_SET_TITLE", "Found a team"},
        {"GAME_ABYSSTEAM_SET_STC_TEAM", "Team"},
        {"GAME_ABYSSTEAM_SET_STC_COMMENT", "Comment"},
        {"GAME_ABYSSTEAM_SET_STC_PASS", "Password"},
        {"GAME_ABYSSTEAM_SET_STC_RESTART", "Restart"},
        {"GAME_ABYSSTEAM_SET_STC_CHAT", "Chat room"},
        {"GAME_ABYSSTEAM_SET_STC_DETAIL", "Conditions"},
        {"GAME_ABYSSTEAM_SET_STC_LV", "Level"},
        {"GAME_ABYSSTEAM_SET_CHATROOM", "Open a chat room too"},
        {"GAME_ABYSSTEAM_SET_LV_BETWEEN", "to"},
        {"GAME_ABYSSTEAM_SET_ERR0", "The team name or comment is too long."},
        {"GAME_ABYSSTEAM_SET_ERR1", "Give the team a name."},
        {"GAME_ABYSSTEAM_DETAIL_TITLE", "Team conditions"},
        {"GAME_ABYSSTEAM_DETAIL_LV", "Levels %d to %d"},
        {"GAME_ABYSSTEAM_REGIST_MSG_TITLE", "Join request"},
        {"GAME_ABYSSTEAM_REGIST_MSG", "%s (level %d, %s) asks to join your team."},
        {"GAME_ABYSSTEAM_REGIST_CANCEL", "You turned the request down."},
        {"GAME_ABYSSTEAM_REGIST", "You joined the team %s."},
        {"GAME_ABYSSTEAM_REQUEST", "Your request went to the team's leader."},
        {"GAME_ABYSSTEAM_LEAVE", "Leave the team?"},
        {"GAME_ABYSSTEAM_LEAVE_LEADER", "You lead this team: leaving breaks it up. Go on?"},
        {"GAME_ABYSSTEAM_LEAVE_MSG", "You left the team %s."},
        {"GAME_ABYSSTEAM_BREAK_MSG", "The team %s broke up."},
        {"GAME_ABYSSTEAM_SET_CREATE_ERROR0", "Your team was founded."},
        {"GAME_ABYSSRANKING_TITLE", "Abyss ranking"},
        {"GAME_ABYSSRANKING_SORT_0", "Rank"},
        {"GAME_ABYSSRANKING_SORT_1", "Leader"},
        {"GAME_ABYSSRANKING_SORT_2", "Team"},
        {"GAME_ABYSSRANKING_SORT_3", "Floor"},
        {"GAME_ABYSSRANKING_PAGE", "%d / %d"},
        {"GAME_ABYSSRANKING_MAX_FLOOR", "Deepest floor reached: %d"},
        {"GAME_ABYSSRANKING_MAX_FLOOR_NO", "No team has gone down yet."},
        {"GAME_ABYSSMISSION_TITLE", "Abyss mission"},
        {"GAME_ABYSSMISSION_FLOOR", "Floor %d"},
        {"GAME_ABYSSMISSION_INFO_0", "Defeat %s: %d left"},
        {"GAME_ABYSSMISSION_INFO_1", "Defeat %d more"},
        {"GAME_ABYSSMISSION_TIME", "%d h %d min"},
        {"GAME_JOB_GLADIATOR", "Gladiator"},
        {"GAME_JOB_GUARDIAN", "Guardian"},
        {"GAME_JOB_ERASER", "Eraser"},
        {"GAME_JOB_HAWKEYE", "Hawkeye"},
        {"GAME_JOB_FORCEMASTER", "Force master"},
        {"GAME_JOB_ASTRALIST", "Astralist"},
        {"GAME_JOB_CARDINAL", "Cardinal"},
        {"GAME_JOB_SOULTAKER", "Soul taker"},
        {"GAME_JOB_MAESTRO", "Maestro"},
        {"GAME_JOB_HARVEST", "Harvest"},
        {"GAME_JOB_STRIDER", "Strider"},
        {"GAME_JOB_ROYALDEALER", "Royal dealer"},
        {"GAME_JOB_DEM", "DEM"},
    };
    std::string text;
    // The key is turned into a std::string first because two plain character pointers cannot be
    // added. The last entry, for example, becomes GAME_JOB_DEM,"DEM" and a line end.
    for (const auto& row : kRows) text += std::string(row[0]) + ",\"" + row[1] + "\"\r\n";
    return text;
}

// Hands the whole layout table to the shared writer, as AppendUnitSettingSampleWindows does with
// its own table, so a new window needs nothing more than an entry in kWarWindows.
void AppendWarSampleWindows(std::string& xml) { AppendSampleWindows(xml, kWarWindows); }

namespace {

// The abyss and knight war pictures (page 39).
bool PaintAbyssWarSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // Paints the sprite if its id is known here and tells the caller so. PaintWarSprite calls this
    // first and returns at once on true; the ids tested here do not occur in its own tests, so the
    // order decides nothing about the result.
    const int32_t id = row.id;
    // Fifteen ids form three buttons of five states each. Id 3187, for example, belongs to the
    // block that starts at 3184, so it is state 3: the JOIN button, pressed.
    if (id >= 3179 && id <= 3193) {  // register, join and leave buttons: normal, hover, focus, pressed, disabled
        // The first id of the block is kept because it serves twice: subtracting it gives the
        // state, and it also selects the colour and the label.
        const int32_t first = id < 3184 ? 3179 : id < 3189 ? 3184 : 3189;
        const int32_t state = id - first;
        static constexpr std::string_view kLabels[3] = {"NEW", "JOIN", "LEAVE"};
        // The LEAVE button is red and the other two are green.
        const uint32_t base = first == 3189 ? 0xFF703028 : 0xFF305830;
        // Disabled and pressed use fixed colours for all three buttons; hover brightens the
        // button's own colour by 0x20 in red, green and blue, so 0xFF305830 becomes 0xFF507850.
        // The sum is taken on the whole number, so a base channel above 0xDF would carry into its
        // neighbour. Focus keeps the base colour and is told apart by its rim on the next lines.
        const uint32_t body = state == 4 ? 0xFF404040 : state == 3 ? 0xFF203020 : state == 1 ? base + 0x00202020 : base;
        fill(row.x, row.y, row.width, row.height, body);
        PaintSpriteRim(fill, row, state == 2 ? 0xFFFFE060 : state == 4 ? 0xFF707070 : 0xFFE0D0A0);
        // Maps the block start back to the label's position: 3179 gives 0, 3184 gives 1 and 3189
        // gives 2.
        PaintSpriteLabel(fill, row, kLabels[first == 3179 ? 0 : first == 3184 ? 1 : 2],
                         state == 4 ? 0xFF808080 : 0xFFFFFFFF);
        return true;
    }
    // Eight ids form four tabs, each a normal picture followed by its selected one. Id 3199 is
    // offset 5: the remainder 1 makes it selected and the quotient 2 picks the label "III".
    if (id >= 3194 && id <= 3201) {  // job tabs: normal, selected
        const bool selected = (id - 3194) % 2 == 1;
        static constexpr std::string_view kTabs[4] = {"I", "II", "III", "IV"};
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF806040 : 0xFF403020);
        PaintSpriteRim(fill, row, selected ? 0xFFFFE0A0 : 0xFFA08060);
        PaintSpriteLabel(fill, row, kTabs[(id - 3194) / 2], 0xFFFFFFFF);
        return true;
    }
    // The name comes from the full offset, but the four colours are used twice, so the rim has to
    // tell the two halves apart: dark for the directions, white for the worlds from id 693 on. Id
    // 694 is offset 5: label "CO", colour 5 % 4 = 1 (red) and a white rim.
    if (id >= 689 && id <= 696) {  // group emblems: four directions, four worlds
        static constexpr std::string_view kNames[8] = {"E", "W", "S", "N", "BR", "CO", "TO", "HA"};
        static constexpr uint32_t kColours[4] = {0xFF2050C0, 0xFFC03020, 0xFF208040, 0xFFC0A020};
        fill(row.x, row.y, row.width, row.height, kColours[(id - 689) % 4]);
        PaintSpriteRim(fill, row, id >= 693 ? 0xFFFFFFFF : 0xFF202020);
        PaintSpriteLabel(fill, row, kNames[id - 689], 0xFFFFFFFF);
        return true;
    }
    // All six marks look alike. The body is inset by 2 pixels on every side, which takes 4 off the
    // width and height, so a sprite has to be more than 4 pixels in both directions to show one;
    // the rim still follows the full sprite rectangle.
    if (id >= 697 && id <= 702) {  // place marks
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFFE0C060);
        PaintSpriteRim(fill, row, 0xFF604020);
        return true;
    }
    // Single pictures that share one plain style without a rim and differ by label. The chain of
    // labels names four ids and lets the last case stand for 650, so an id added to the condition
    // also needs its own label or it will read "DEF".
    if (id == 705 || id == 706 || id == 676 || id == 649 || id == 650) {
        const std::string_view label = id == 705 ? "PT" : id == 706 ? "OWN A" : id == 676 ? "OWN B" : id == 649 ? "ATK" : "DEF";
        fill(row.x, row.y, row.width, row.height, 0xFF503820);
        PaintSpriteLabel(fill, row, label, 0xFFFFE0B0);
        return true;
    }
    // False sends PaintWarSprite on to its own ranges.
    return false;
}

}  // namespace

// Paints one sprite through the fill callback and returns whether its id was recognised; on false
// nothing has been painted. Each block claims its own ids and returns, and the blocks do not
// overlap, nor do they touch the ids of PaintUnitSettingSprite (762, 763 and 3837 to 3839). A new
// range has to keep that, because the first match wins without any warning.
bool PaintWarSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (PaintAbyssWarSprite(row, fill)) return true;
    const int32_t id = row.id;
    // Forty-five ids in groups of five: eight buttons with five states each up to 3899, then five
    // separate boxes from 3900 to 3904.
    if (id >= 3860 && id <= 3904) {  // the unit window's buttons: normal, hover, focus, pressed, disabled
        static constexpr std::string_view kLabels[9] = {"R1", "R2", "R3", "B1", "B2", "B3", "FOL", "PT", ""};
        // The quotient is the button and the remainder its state. Id 3883 is offset 23: set 4, the
        // button "B2", in state 3, pressed.
        const int32_t set = (id - 3860) / 5, state = (id - 3860) % 5;
        // The last group has to be handled before the button code below, because its five ids are
        // different pictures and not five states of one button.
        if (id >= 3900) {
            // The three REVIVE boxes have the same label and colour, so on screen they cannot be
            // told apart.
            static constexpr std::string_view kBoxes[5] = {"READY", "DOWN", "REVIVE", "REVIVE", "REVIVE"};
            // Green for READY, red for DOWN, and amber for the three ids that remain.
            fill(row.x, row.y, row.width, row.height, id == 3901 ? 0xFF6A2A2A : id == 3900 ? 0xFF2A5A3A : 0xFFB08020);
            PaintSpriteRim(fill, row, 0xFF201008);
            PaintSpriteLabel(fill, row, kBoxes[id - 3900], 0xFFFFFFFF);
            return true;
        }
        // Sets 0 to 2 are blue, 3 to 5 red, and 6 and 7 green. The grouping of three, three and
        // two is the same as in the HELP_REACTION, HELP_BATTLE and HELP_MOVE texts of the unit
        // window.
        const uint32_t body = set < 3 ? 0xFF3A6A9A : set < 6 ? 0xFF9A3A3A : 0xFF3A8A4A;
        // Pressed darkens red, green and blue by 0x20 each, so 0xFF9A3A3A becomes 0xFF7A1A1A. Like
        // the brightening in PaintAbyssWarSprite this is one subtraction on the whole number; it
        // works because the smallest channel in use, 0x3A, is larger than 0x20. A darker base
        // colour would borrow from the channel above it.
        fill(row.x, row.y, row.width, row.height, state == 4 ? 0xFF606060 : state == 3 ? body - 0x202020 : body);
        // Hover and focus share the yellow rim and the unchanged body, so the two states look the
        // same on these buttons.
        PaintSpriteRim(fill, row, state == 1 || state == 2 ? 0xFFFFE060 : 0xFF201008);
        PaintSpriteLabel(fill, row, kLabels[set], 0xFFFFFFFF);
        return true;
    }
    // The fill is mostly transparent (alpha 0x60 of 0xFF, a little over a third), while the rim is
    // opaque and marks out the slot.
    if (id == 1087) {  // an empty member slot (page 5)
        fill(row.x, row.y, row.width, row.height, 0x60202020);
        PaintSpriteRim(fill, row, 0xFF807060);
        return true;
    }
    // The two labels follow the order of the sections in the story field information window: the
    // objectives first, the field second.
    if (id == 3841 || id == 3842) {  // the information window's section headers (page 5)
        fill(row.x, row.y, row.width, row.height, 0xF0503820);
        PaintSpriteRim(fill, row, 0xFFE0C080);
        PaintSpriteLabel(fill, row, id == 3841 ? "GOALS" : "FIELD", 0xFFFFF0D0);
        return true;
    }
    // Six ids are two toggles of three states, and both toggles look the same because only the
    // remainder is used: id 3847 is offset 4, state 1, an open toggle marked "-". A disabled
    // toggle keeps the "+" of a closed one, in grey.
    if (id >= 3843 && id <= 3848) {  // its toggles: closed, open, disabled
        const int32_t state = (id - 3843) % 3;
        fill(row.x, row.y, row.width, row.height, state == 1 ? 0xFF306030 : state == 2 ? 0xFF404040 : 0xFF605030);
        PaintSpriteRim(fill, row, state == 2 ? 0xFF707070 : 0xFFE0D0A0);
        PaintSpriteLabel(fill, row, state == 1 ? "-" : "+", state == 2 ? 0xFF808080 : 0xFFFFFFFF);
        return true;
    }
    // Hover (3850) and pressed (3852) have their own body colour; focus (3851) falls through to
    // the normal one.
    if (id >= 3849 && id <= 3852) {  // its marker buttons: normal, hover, focus, pressed
        fill(row.x, row.y, row.width, row.height, id == 3852 ? 0xFF204060 : id == 3850 ? 0xFF4080C0 : 0xFF305070);
        PaintSpriteRim(fill, row, 0xFFC0E0FF);
        // The pin is two small rectangles, a red head with a white point centred below it. The
        // offsets are fixed and do not scale with the sprite: head and point together reach 8
        // pixels across and 10 down, so a smaller sprite would be painted beyond its own edge.
        fill(row.x + 4, row.y + 2, 4, 5, 0xFFFF6040);
        fill(row.x + 5, row.y + 7, 2, 3, 0xFFFFFFFF);
        return true;
    }
    // A gold square without a label. Its id lies directly after the unit numbers 3837 to 3839,
    // which PaintUnitSettingSprite paints, so neither range can grow into the other.
    if (id == 3840) {  // leader mark
        fill(row.x, row.y, row.width, row.height, 0xFFE0B030);
        PaintSpriteRim(fill, row, 0xFF604010);
        return true;
    }
    // The inside is opaque, so a health bar has to be drawn over this frame and not under it.
    if (id == 3853) {  // gauge frame
        fill(row.x, row.y, row.width, row.height, 0xFF202020);
        PaintSpriteRim(fill, row, 0xFFA09070);
        return true;
    }
    // Green, yellow and red in the order of the ids. The bars have no rim, as the gauge frame 3853
    // brings its own.
    if (id >= 3854 && id <= 3856) {  // health bars
        static constexpr uint32_t kBars[3] = {0xFF40C040, 0xFFE0C030, 0xFFE04030};
        fill(row.x, row.y, row.width, row.height, kBars[id - 3854]);
        return true;
    }
    // These are laid over the member's picture, so their strength is in the alpha: 0x40, 0x80 and
    // 0xC0, which is about a quarter, a half and three quarters opaque. Opaque colours here would
    // hide the member.
    if (id >= 3857 && id <= 3859) {  // damage over a member: light, heavy, down
        static constexpr uint32_t kDamage[3] = {0x40FF4020, 0x80FF2010, 0xC0301010};
        fill(row.x, row.y, row.width, row.height, kDamage[id - 3857]);
        return true;
    }
    // The yellow fill has an alpha of 0x30, under a fifth, so what lies below stays visible; the
    // opaque rim carries the emphasis.
    if (id == 1085) {  // the emphasised member frame
        fill(row.x, row.y, row.width, row.height, 0x30FFE080);
        PaintSpriteRim(fill, row, 0xFFFFD040);
        return true;
    }
    // The seven ids share one blank plate. No label is painted, since a word in the picture would
    // show beneath the text that the window puts on it.
    if ((id >= 3825 && id <= 3829) || id == 3830 || id == 731) {  // the story room tags' plates (page 16): the texts go on them
        fill(row.x, row.y, row.width, row.height, 0xFFE8D8B0);
        PaintSpriteRim(fill, row, 0xFF9A7A4A);
        return true;
    }
    if (id == 3831) {  // the tags' bullet
        fill(row.x, row.y, row.width, row.height, 0xFFE0B040);
        return true;
    }
    // Two sets of three headers, 12 ids apart, with the same names: brown from 2558 and violet
    // from 2570. Id 2571 is offset 1 of the second set and so a violet "GOALS". The toggles of
    // each set fill the gap after its headers, so the ids of this block and the next interleave.
    if ((id >= 2558 && id <= 2560) || (id >= 2570 && id <= 2572)) {  // section headers
        static constexpr std::string_view kNames[3] = {"ENTRANCE", "GOALS", "SEALS"};
        const bool another = id >= 2570;
        fill(row.x, row.y, row.width, row.height, another ? 0xF0402850 : 0xF0503820);
        PaintSpriteRim(fill, row, another ? 0xFFC0A0F0 : 0xFFE0C080);
        PaintSpriteLabel(fill, row, kNames[(id - (another ? 2570 : 2558))], 0xFFFFF0D0);
        return true;
    }
    // Nine ids per set are three toggles of three states. Id 2578 counts from 2573: offset 5,
    // remainder 2, a disabled toggle. Testing for 2573 is enough to pick the set, because the
    // first set's toggles end at 2569.
    if ((id >= 2561 && id <= 2569) || (id >= 2573 && id <= 2581)) {  // toggles: normal, pressed, disabled
        const int32_t state = (id - (id >= 2573 ? 2573 : 2561)) % 3;
        const uint32_t body = state == 1 ? 0xFF306030 : state == 2 ? 0xFF404040 : 0xFF605030;
        fill(row.x, row.y, row.width, row.height, body);
        PaintSpriteRim(fill, row, state == 2 ? 0xFF707070 : 0xFFE0D0A0);
        PaintSpriteLabel(fill, row, state == 1 ? "-" : "+", state == 2 ? 0xFF808080 : 0xFFFFFFFF);
        return true;
    }
    // Hover is 2583 and pressed 2585; normal and focus share the remaining colour.
    if (id >= 2582 && id <= 2585) {  // locate: a pin on a disc
        fill(row.x, row.y, row.width, row.height, id == 2585 ? 0xFF204060 : id == 2583 ? 0xFF4080C0 : 0xFF305070);
        PaintSpriteRim(fill, row, 0xFFC0E0FF);
        // The same pin as on the marker buttons 3849 to 3852, moved one pixel right and one down.
        // It therefore needs a sprite of at least 9 by 11 pixels to stay inside its rectangle.
        fill(row.x + 5, row.y + 3, 4, 5, 0xFFFF6040);
        fill(row.x + 6, row.y + 8, 2, 3, 0xFFFFFFFF);
        return true;
    }
    // The recapture painter has the last word, so an id that reaches this point and lies outside
    // 3350 to 3359 is reported as unknown.
    return PaintRecaptureSprite(row, fill);
}

// Writes one row of 64 columns for each sample capture. Cells that are not named below keep the
// text "0", so a column gets a value here only by being assigned.
std::string WarSampleCaptureTable() {
    // The samples cover both sides, a second group on side 0, three difficulties, and one capture
    // with a help text. Names and help go out unquoted and so must stay free of commas.
    static constexpr ArchCapture kCaptures[] = {
        {1, 0, 0, "Ancient arches", "Sunken hall", "Easy", 30, ""},
        {2, 0, 0, "Ancient arches", "Ashen stair", "Normal", 40, "Bring the ashen key."},
        {3, 0, 0, "Ancient arches", "Sky vault", "Hard", 60, ""},
        {4, 0, 1, "Trials", "Trial of roots", "Normal", 20, ""},
        {5, 1, 0, "Other world", "Mirror hall", "Hard", 30, ""},
    };
    std::string text;
    for (const ArchCapture& c : kCaptures) {
        // The cells are created afresh for each capture, so what capture 1 sets below does not
        // carry over into the rows after it.
        std::vector<std::string> cells(64, "0");
        cells[0] = std::to_string(c.id);
        cells[1] = std::to_string(c.side);
        cells[2] = std::to_string(c.group);
        cells[3] = c.groupName;
        cells[4] = c.name;
        cells[5] = c.difficulty;
        cells[6] = std::to_string(c.minutes);
        cells[7] = c.help;
        // Capture 1 alone gets a cast; the other four keep "0" in these columns. A slot takes two
        // neighbouring cells, the id and then its icon kind.
        if (c.id == 1) {
            // The sunken hall's cast: two gate stones (combat NPC slots 0
            // and 1, icon kinds 0 and 1) and a field rabbit (monster slot
            // 0, icon kind 2), shown on the minimap by kind.
            cells[32] = "110002";
            cells[33] = "0";
            // The second stone is the same NPC as the first, entered again in its own slot; the
            // icon kind in cell 35 is what makes the two differ.
            cells[34] = "110002";
            cells[35] = "1";
            // Monster slots have their own columns, which begin at 52 and not directly after the
            // combat NPCs, so the rabbit must not be moved up to cell 36.
            cells[52] = "40001";
            cells[53] = "2";
        }
        text += WarSampleRow(cells);
    }
    return text;
}

// Writes one row of 69 columns for each goal. The filler is "-1" here, not "0" as in the capture
// table, so columns that need a zero have to be set to it one by one.
std::string WarSampleGimmickTable() {
    // Goals 1, 3 and 5 have a marker; the others have -1 for both coordinates. Goal 3 is also the
    // one that gets guard slots and a boss further down, chosen by its id, so renumbering it means
    // changing that test as well.
    static constexpr ArchGimmick kGimmicks[] = {
        {1, "Open the sealed gate", 120, 130, "The gate opens when both levers are pulled.", 0},
        {2, "Light the brazier", -1, -1, "The brazier warms the hall.", 0},
        {3, "Defeat the hall guards", 118, 126, "Guards patrol the hall's east wing.", 1},
        {4, "Break the crystal pillars", -1, -1, "Three pillars feed the barrier.", 0},
        {5, "Find the hidden lever", 124, 128, "Look behind the fallen statue.", 0},
        {6, "Rescue the lost scholar", -1, -1, "He was last seen near the stair.", 0},
        {7, "Calm the restless spirits of the old archive", -1, -1, "Ring the bell three times.", 0},
        {8, "The sealed door", -1, -1, "It opens once every goal is met.", 0},
    };
    std::string text;
    for (const ArchGimmick& g : kGimmicks) {
        std::vector<std::string> cells(69, "-1");
        cells[0] = std::to_string(g.id);
        cells[1] = g.name;
        // Cell 2 holds an NPC id: zero for most goals, replaced further down by the boss for goal
        // 3.
        cells[2] = "0";
        cells[23] = "-1";
        // A goal without a marker writes -1 twice, which equals the filler of the row.
        cells[24] = std::to_string(g.markerX);
        cells[25] = std::to_string(g.markerY);
        // These five columns must not keep the filler -1. Cells 32 and 33 are overwritten for goal
        // 3 below, while 34, 64 and 65 stay zero in all rows.
        cells[32] = cells[33] = cells[34] = cells[64] = cells[65] = "0";
        cells[66] = g.hint;
        cells[67] = g.hint;
        cells[68] = std::to_string(g.highlight);
        // This has to come after the general assignments, because it replaces the zeros they put
        // into cells 2, 32 and 33.
        if (g.id == 3) {
            // Slots are four columns wide from column 3: slot 0 fills cells 3, 4 and 5, slot 1
            // fills 7, 8 and 9. The fourth column of each, 6 and 10, is left at the filler -1,
            // which is the "for ever" of this step. The casts only turn the int arithmetic into
            // the vector's index type.
            for (int slot = 0; slot < 2; ++slot) {  // step 0's first two slots: cell, effect, for ever
                cells[static_cast<size_t>(3 + 4 * slot)] = std::to_string(kSampleArchGuardCells[slot][0]);
                cells[static_cast<size_t>(4 + 4 * slot)] = std::to_string(kSampleArchGuardCells[slot][1]);
                cells[static_cast<size_t>(5 + 4 * slot)] = std::to_string(kSampleArchGuardEffect);
            }
            // The boss takes three separate columns: its NPC id in cell 2, then its priority and
            // its music in 32 and 33.
            cells[2] = std::to_string(kSampleArchBossNpc);
            cells[32] = std::to_string(kSampleArchBossPriority);
            cells[33] = std::to_string(kSampleArchBossMusic);
        }
        text += WarSampleRow(cells);
    }
    return text;
}

// Two fixed rows of six columns that start with the same number and count 0 and 1 in the second
// column. The spoken line comes last and is not quoted, so a comma in it would make a seventh
// column.
std::string WarSampleCastTable() { return "1,0,1,10,1,The warden wakes.\r\n1,1,1,20,0,The warden falters.\r\n"; }

// Builds the story field captures as rows of 78 columns, longer than the 64 of
// WarSampleCaptureTable. The first columns run parallel to that table (id, two grouping numbers,
// group name, name, minutes in cell 6), but cell 5 holds the place here, and the difficulty moves
// to the last column.
std::string WarSampleStoryCaptures() {
    // Chapter 74 ("The old mill") of story group 2: the bandits at the mill
    // (story 741, normal 7401 and hard 7402) and the sunken road (story 742,
    // normal only).
    struct StoryCapture {
        // Ids are numbered through and do not tell story and difficulty: 7402 is the hard form of
        // story 741, but 7403 is already story 742.
        int id;
        const char* name;
        // Rows with the same story number are one story at different difficulties; it goes to cell
        // 76 and also decides below whether the row gets units.
        int story;
        // 0 for normal and 1 for hard; besides its own cell 77 it sets the level asked for in cell
        // 10.
        int difficulty;
        const char* place;
        int minutes;
        // The $R marks are passed on as they stand. The text is written unquoted, so it must do
        // without commas.
        const char* text;
        // Number of the map picture, which need not be the row's own id: both mill rows use 7401.
        // AddWarSampleRecords has to write a picture for each number used here.
        int mapPicture;
        const char* summary;  // the description line of the story field window
    };
    // When a row is added, its map picture must also be added to AddWarSampleRecords, unless it
    // borrows an existing one as 7402 does.
    static constexpr StoryCapture kStories[] = {
        {7401, "Bandits at the mill", 741, 0, "Old mill", 20,
         "Bandits took the old mill.$RDrive them out before the$Rmiller's grain is gone.$RThe captain waits at the wheel.",
         7401, "Rout the bandits and free the mill."},
        {7402, "Bandits at the mill", 741, 1, "Old mill", 15,
         "The bandits came back in force.$RHold the mill and rout$Rthe captain's guard.", 7401,
         "Hold the mill against the captain's guard."},
        {7403, "The sunken road", 742, 0, "Sunken road", 30, "Escort the carts along$Rthe flooded road.", 7403,
         "Bring the carts through the flood."},
    };
    // These numbers are the start of the file names 7411_01.png to 7413_01.png, which
    // AddWarSampleRecords writes; kCast below gives the names in the same order.
    static constexpr int kFaces[3] = {7411, 7412, 7413};
    static constexpr const char* kCast[3] = {"Miller Oda", "Captain Vey", "Bandit scout"};
    // All three stories offer the same rewards. The three numbers also appear in the rows of
    // WarSampleDailyDungeons.
    static constexpr int kRewards[3] = {5001, 5002, 5106};
    // The numbers repeat kUnitSampleUnitIds from the unit setting samples. Nothing checks that the
    // two lists agree, so a change there has to be made here by hand.
    static constexpr int kMillUnits[3] = {41, 42, 43};  // unit_base.csv rows of the unit setting samples
    std::string text;
    for (const StoryCapture& c : kStories) {
        std::vector<std::string> cells(78, "0");
        for (const int t : {3, 5, 7, 9, 75}) cells[static_cast<size_t>(t)] = "";
        // Clears the eight cast name columns, 26 to 40 in steps of two, so that the filler "0"
        // does not appear as a name. The three sample names then go into 26, 28 and 30, and the
        // other five stay empty.
        for (int k = 0; k < 8; ++k) cells[static_cast<size_t>(26 + 2 * k)] = "";
        cells[0] = std::to_string(c.id);
        // All three stories belong to story group 2 and chapter 74, so these cells and the chapter
        // name are constants and not fields of StoryCapture.
        cells[1] = "2";
        cells[2] = "74";
        cells[3] = "The old mill";
        cells[4] = c.name;
        cells[5] = c.place;
        cells[6] = std::to_string(c.minutes);
        cells[7] = c.summary;
        cells[9] = "Only those who met the miller may enter.";  // why a visitor is kept out
        // Faces and names alternate from column 25: face 7411 in cell 25, its name in 26, the next
        // face in 27. Rewards use every second column from 60, that is 60, 62 and 64, and the
        // columns between them keep "0".
        for (int k = 0; k < 3; ++k) {
            cells[static_cast<size_t>(25 + 2 * k)] = std::to_string(kFaces[k]);
            cells[static_cast<size_t>(26 + 2 * k)] = kCast[k];
            cells[static_cast<size_t>(60 + 2 * k)] = std::to_string(kRewards[k]);
        }
        // The filler "0" has to be replaced, since "-1" is the value that stands for no condition
        // here.
        cells[12] = cells[13] = cells[14] = "-1";  // no transfer or date condition
        // Applies to the normal and the hard row, as both are story 741. The units go into columns
        // 18, 20 and 22; story 742 keeps "0" there.
        if (c.story == 741) {
            // The mill's bandits are fought with three units of partners.
            for (int u = 0; u < 3; ++u) cells[static_cast<size_t>(18 + 2 * u)] = std::to_string(kMillUnits[u]);
        }
        cells[10] = c.difficulty == 1 ? "20" : "0";  // the hard bandits ask for level 20
        // Takes the picture number and not the row's id: row 7402 writes 7401 here.
        cells[74] = std::to_string(c.mapPicture);
        cells[75] = c.text;
        cells[76] = std::to_string(c.story);
        // Cell 77 is the last one in the 78-cell row; a further column needs a larger vector
        // first, because operator[] does not check its index.
        cells[77] = std::to_string(c.difficulty);
        text += WarSampleRow(cells);
    }
    return text;
}

namespace {

// A picture of a story: a sky over a field with a building (the map
// pictures), or a face on a coloured ground.
std::vector<uint8_t> StorySamplePicture(uint16_t width, uint16_t height, uint32_t sky, uint32_t ground, uint32_t figure) {
    // The picture starts as all sky, stored row by row from the top. The size is computed as
    // size_t because two large 16-bit sides would overflow when multiplied as int.
    std::vector<uint32_t> argb(size_t{width} * height, sky);
    // Paints a rectangle clipped to the picture, so callers may pass one that runs over an edge.
    // One that lies wholly outside, or has no size, paints nothing.
    const auto fill = [&](int x0, int y0, int w, int h, uint32_t colour) {
        for (int y = std::max(y0, 0); y < std::min(y0 + h, int{height}); ++y) {
            // The index is row times width plus column; the clipping on both loops is what keeps
            // it inside the vector.
            for (int x = std::max(x0, 0); x < std::min(x0 + w, int{width}); ++x) argb[size_t(y) * width + x] = colour;
        }
    };
    // The ground covers the lower two fifths. In a picture 96 high it starts at 96 * 3 / 5 = 57;
    // the height passed would reach down to 153 and is cut at 96 by the clipping.
    fill(0, height * 3 / 5, width, height, ground);
    // The figure is painted after the ground so that it stands on it. At 140 by 96 it covers 46 to
    // 91 across and 32 to 79 down, and so crosses the horizon at 57.
    fill(width / 3, height / 3, width / 3, height / 2, figure);
    // The dark opening is centred in the figure and reaches its foot. At 140 by 96 it starts at 62
    // across and 48 down and is 15 by 32, so both end at row 80; at 32 by 32 both end at row 26.
    fill(width * 4 / 9, height / 2, width / 9, height / 3, 0xFF2A1A10);
    // The dark lines along the top and bottom edge come last, so that neither sky nor ground
    // covers them.
    fill(0, 0, width, 1, 0xFF3A2A1A);
    fill(0, height - 1, width, 1, 0xFF3A2A1A);
    return EncodeArgbAtlas(width, height, argb);
}

}  // namespace

// Adds the pictures that belong to the archive named by id and does nothing for other ids, so a
// caller can offer it any archive in turn.
void AddWarSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kStoryMapArchive = 13, kStoryFaceArchive = 15;
    // Wraps the bytes in the read-only span the writer takes. The pictures passed in are
    // temporaries, so the span is valid only until the add statement ends.
    const auto add = [&writer](const char* name, const std::vector<uint8_t>& bytes) {
        writer.Add(name, std::span<const uint8_t>(bytes));
    };
    if (id == kStoryMapArchive) {
        // The size 140 by 96 equals IMG_STORY in the three story windows. The number in the name
        // is the picture number padded to seven digits. There is no file for 7402, because that
        // row points to 7401.
        add("0007401_sf.png", StorySamplePicture(140, 96, 0xFF7AA8D8, 0xFF5A8A3A, 0xFF9A7A4A));
        add("0007403_sf.png", StorySamplePicture(140, 96, 0xFF8A9AB0, 0xFF4A6A8A, 0xFF7A6A5A));
    } else if (id == kStoryFaceArchive) {
        // The size 32 by 32 equals IMG_CHARA in the same windows, and the leading number matches
        // kFaces in WarSampleStoryCaptures. A face differs from the next only in its three
        // colours.
        add("7411_01.png", StorySamplePicture(32, 32, 0xFFD0B080, 0xFF806040, 0xFFF0D0B0));
        add("7412_01.png", StorySamplePicture(32, 32, 0xFF904030, 0xFF402020, 0xFFE0B090));
        add("7413_01.png", StorySamplePicture(32, 32, 0xFF506040, 0xFF303020, 0xFFC0A080));
    }
}

// Both rows have 29 columns: the number, a name and two texts, then twelve pairs of an item number
// and an empty cell, and the description last. Unused pairs are written as 0 and an empty cell and
// must not be dropped, since they keep the description in its column. The texts are unquoted and
// so contain no commas.
std::string WarSampleDailyDungeons() {
    return "21,Mossy cellar,A bag of herbs,DEM oil,5001,,5002,,5005,,0,,0,,5103,,5104,,5105,,0,,0,,0,,0,,"
           "Damp stairs lead down$Rto the moss.\r\n"
           "22,Ember vault,Ember shards,DEM oil,5002,,0,,0,,0,,0,,5106,,5107,,0,,0,,0,,0,,0,,"
           "Hot stones and old locks.\r\n";
}

// Each row has eleven columns, beginning with the map number and its name. The fort and the hill
// repeat their own number in the sixth column, while the hall and the mill name a different one
// there. The comment between the literals does no harm to the text: comments are removed before
// neighbouring literals are joined.
std::string WarSampleMapNames() {
    return "80260000,Sunken hall,0,10010000,1,10011000,0,0,0,0,0\r\n"
           "22198001,Old fort,0,0,1,22198001,0,0,0,0,0\r\n"
           "22199000,Watch hill,0,0,1,22199000,0,0,0,0,0\r\n"
           // The realm's story field map, on the files of the sample map.
           "120740000,The old mill,0,10010000,1,10010000,0,0,0,0,0\r\n";
}

}  // namespace tools
