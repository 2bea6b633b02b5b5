#include "core/ui/ui_sprite_table.h"

#include <iterator>
#include <vector>

namespace {

// A run of same-sized pictures laid out left to right, perRow to a row.
struct Run {
    int32_t firstId, count, page, x, y, width, height, perRow;
};

// The pictures of the interface toolkit: frame sets, captions, the grip,
// scroll bars, slider and tab page, caption icons (four states each), and the
// desktop's own pictures and shortcut buttons.
constexpr Run kRuns[] = {
    // The normal caption strip reaches 7 pixels below the window's top, so the
    // title, centred 8 pixels below the caption's middle, stands on it.
    {9, 1, 7, 0, 100, 8, 24, 1},       // caption, normal frame: left cap
    {10, 1, 7, 8, 100, 32, 24, 1},     //   middle
    {11, 4, 7, 40, 100, 8, 24, 4},     //   right pieces (14 is the right cap)
    {15, 1, 7, 80, 100, 16, 16, 1},    // resize grip
    {16, 1, 7, 0, 128, 8, 12, 1},      // caption, slim frame
    {17, 1, 7, 8, 128, 32, 12, 1},
    {18, 4, 7, 40, 128, 8, 12, 4},
    {97, 16, 9, 0, 0, 16, 16, 8},      // scroll bars: large images, then small
    {129, 60, 10, 0, 0, 24, 24, 10},   // caption icons 129..188
    {217, 1, 10, 0, 224, 96, 20, 1},   // desktop: lamp strip (lamps and caption icons)
    {218, 9, 10, 96, 224, 4, 4, 9},    //   screen border, nine 4-pixel pieces
    {227, 5, 10, 0, 248, 24, 24, 5},   //   desktop buttons 227..231
    {2483, 8, 10, 0, 192, 24, 24, 8},  // help icons
    {205, 4, 10, 0, 144, 24, 24, 4},   // the friend window's caption mail button
    {201, 4, 10, 96, 144, 24, 24, 4},  // the large minimap's world-map icon
    {94, 3, 9, 0, 32, 16, 16, 3},      // slider: track, left end, thumb
    {1078, 1, 9, 48, 32, 64, 20, 1},   // tab control page
    {3825, 2, 16, 0, 0, 60, 14, 2},    // story field room tags: place, time
    {3830, 1, 16, 120, 0, 60, 14, 1},  //   story
    {3831, 1, 16, 180, 0, 4, 6, 1},    //   the tags' bullet
    {731, 1, 16, 0, 14, 60, 14, 1},    //   description
    {3841, 2, 5, 0, 0, 96, 18, 2},     // story field information window: section headers
    {3843, 6, 5, 0, 18, 14, 14, 6},    //   section toggles (closed, open, disabled each)
    {3849, 4, 5, 0, 32, 12, 12, 4},    //   marker buttons
    {3827, 3, 5, 0, 48, 60, 14, 3},    // story field window: tags
    {1087, 1, 5, 0, 64, 32, 32, 1},    //   empty member slot
    {3840, 1, 16, 190, 0, 10, 10, 1},  // story field unit window: leader mark
    {3853, 1, 16, 0, 30, 32, 6, 1},    //   health gauge frame
    {3854, 3, 16, 32, 30, 30, 4, 3},   //   health bars: high, middle, low
    {3857, 3, 16, 0, 40, 32, 32, 3},   //   damage pictures: light, heavy, down
    {1085, 1, 16, 96, 40, 32, 32, 1},  //   emphasised member frame
    {3837, 3, 6, 0, 0, 48, 14, 3},     // unit setting window: unit numbers 1..3
    {762, 2, 6, 0, 16, 32, 10, 2},     // PVP ranking: rank and score column captions
    {3860, 40, 16, 0, 80, 24, 20, 10}, //   reaction and battle modes, follow, point (five states each)
    {3900, 5, 16, 0, 160, 48, 20, 5},  //   status box, countdown box, revive button
    {2126, 15, 10, 0, 272, 48, 24, 5}, // desktop shortcut buttons: cash shop, lottery, browser
    {232, 2, 11, 0, 0, 64, 20, 2},     // login dialog: password and id labels
    {235, 10, 11, 0, 20, 96, 28, 5},   //   login and exit buttons (normal, hover, pressed, disabled, focus)
    {249, 10, 11, 0, 76, 130, 22, 5},  //   guest-id and web site buttons
    {971, 3, 11, 0, 120, 16, 16, 3},   //   save-id check box
    {2193, 5, 11, 48, 120, 24, 24, 5}, //   software keyboard button
    {538, 4, 19, 0, 0, 48, 12, 4},     // character selection: line labels (name, race, sex, job)
    {543, 2, 19, 192, 0, 48, 12, 2},   //   face, hair colour
    {560, 2, 19, 0, 12, 48, 12, 2},    //   levels, map
    {555, 1, 19, 96, 12, 36, 12, 1},   //   pair job level
    {655, 1, 19, 132, 12, 39, 12, 1},  //   pair job
    {674, 1, 19, 171, 12, 96, 12, 1},  //   slot value
    {857, 4, 19, 0, 24, 56, 16, 4},    //   deletion window OK
    {862, 5, 19, 0, 40, 56, 16, 5},    //   back / cancel
    {897, 15, 19, 0, 56, 56, 16, 5},   //   enter, delete, create
    {937, 4, 19, 0, 104, 16, 16, 4},   //   next slot
    {942, 4, 19, 64, 104, 16, 16, 4},  //   previous slot
    {867, 5, 19, 300, 24, 56, 16, 5},  //   next page (NPC talk, guest id, adventure book)
    {872, 4, 19, 300, 40, 56, 16, 4},  //   previous page
    {1278, 12, 19, 300, 56, 50, 19, 6}, // system options tabs (normal, selected, disabled each)
    {882, 5, 19, 300, 96, 56, 16, 5},  //   its apply button
    {1897, 6, 19, 300, 0, 61, 18, 6},  //   its quality presets (normal, pressed each)
    {264, 24, 19, 0, 128, 200, 19, 4}, // quit window: leave, return, leave keeping the shop, the single
                                       //   sign-on leave buttons and the channel leave (four states each)
    {2535, 15, 19, 0, 260, 56, 16, 5}, // NPC talk in the picture frame: close, next, back (five states each)
    {912, 5, 19, 300, 260, 56, 16, 5}, // trade window: the trade button (normal, hover, pressed, focus, disabled)
// The card game's pictures, on a page of their own (63): the room list's
// closed-room button, the five rule pictures, the suit-lock sign, the rank
// pictures (2224 + rank icon, 2229 out of cards), the seat icon, OK and
// CANCEL of a game and of the result board (five states each).
    {2213, 5, 63, 0, 0, 48, 18, 5},
    {2218, 5, 63, 0, 20, 16, 16, 5},
    {2223, 1, 63, 80, 20, 40, 20, 1},
    {2230, 1, 63, 130, 20, 16, 16, 1},
    {2224, 6, 63, 0, 44, 62, 16, 6},
    {2231, 10, 63, 0, 64, 42, 18, 10},
    {2241, 5, 63, 0, 84, 32, 18, 5},
    {2246, 5, 63, 0, 104, 96, 18, 5},
// The minigame room list's column headers (page 33): rules, title, owner.
    {756, 3, 33, 0, 0, 48, 14, 3},
// The event windows (page 33): theater list header captions (key, title,
// item), bingo cells (normal, selected), the bingo card's background and HUD
// icon, the status transfer icon, its six job tabs (two states each) and the
// friend and ring marks.
    {759, 3, 33, 144, 0, 48, 14, 3},
    {3917, 2, 33, 0, 16, 64, 64, 2},
    {3919, 1, 33, 128, 16, 64, 64, 1},
    {3920, 1, 33, 192, 16, 32, 32, 1},
    {3021, 1, 33, 224, 16, 32, 32, 1},
    {3022, 12, 33, 0, 80, 45, 17, 6},
    {3034, 2, 33, 0, 114, 16, 16, 2},
// The farm guide book (page 15): the crops' rank stars (unlit, then lit for
// ranks 1..3) and the page stars (unlit, then lit 1..3).
    {2738, 4, 15, 0, 0, 14, 14, 4},
    {2742, 4, 15, 0, 16, 24, 24, 4},
// The fish guide book's property marks (page 3): unlit, then marks 0..5; the
// bait window's icon background.
    {2731, 7, 3, 0, 0, 16, 16, 7},
    {1158, 1, 3, 0, 16, 36, 36, 1},
};

// The heads-up windows' pictures, on pages of their own (40 to 43): the main
// window's gauges, labels and digit sets, the shortcut bar's slots, page
// lamps, separators and small buttons, the tool bar's panels and function
// buttons, and the shortcut menu's bar, row buttons, labels and entry icons.
constexpr Run kHudRuns[] = {
    {518, 5, 40, 0, 0, 8, 11, 5},      // gauge fills: HP, MP, SP, experience, EP
    {523, 15, 40, 0, 16, 8, 15, 15},   // gauge frames: left, middle, right per gauge
    {2678, 1, 40, 0, 32, 17, 10, 1},   // labels: level
    {2679, 1, 40, 20, 32, 20, 10, 1},  //   job level
    {2680, 1, 40, 44, 32, 17, 10, 1},  //   cost limit
    {2681, 1, 40, 64, 32, 22, 10, 1},  //   experience
    {2682, 1, 40, 88, 32, 16, 10, 1},  //   HP
    {2683, 1, 40, 108, 32, 18, 10, 1}, //   MP
    {2684, 2, 40, 128, 32, 15, 10, 2}, //   SP, EP
    {769, 70, 40, 0, 48, 6, 9, 14},    // digit sets 0..4: digits, then four signs
    {839, 2, 40, 88, 112, 8, 11, 2},   // special glyphs 0 and 1: plus and minus
    {841, 5, 40, 0, 124, 3, 3, 5},     // group separators of sets 0..4
    {846, 11, 40, 0, 112, 8, 11, 11},  // plain digits and their sign
    {627, 1, 40, 104, 112, 8, 11, 1},
    {2661, 13, 40, 0, 136, 5, 7, 13},  // small digits and signs
    {1248, 3, 41, 0, 0, 36, 36, 3},    // shortcut bar: backgrounds, slot
    {1251, 4, 41, 108, 0, 8, 10, 4},   //   page lamps
    {1255, 12, 41, 0, 36, 16, 7, 6},   //   key labels F1..F12
    {1267, 1, 41, 96, 36, 2, 8, 1},    //   separators
    {1268, 1, 41, 100, 36, 8, 2, 1},
    {1269, 4, 41, 108, 12, 10, 10, 4}, //   page buttons
    {979, 8, 41, 0, 52, 10, 10, 8},    //   fold buttons
    {113, 7, 41, 0, 64, 14, 10, 7},    //   macro arrows
    {2696, 1, 42, 0, 0, 56, 39, 1},    // tool bar: header and cell, normal side
    {2697, 1, 42, 56, 0, 56, 47, 1},
    {2698, 1, 42, 112, 0, 56, 39, 1},  //   opposite side
    {2699, 1, 42, 168, 0, 56, 47, 1},
    {2649, 9, 42, 0, 48, 20, 20, 9},   //   fold, side and folded buttons
    {2700, 30, 42, 0, 68, 44, 44, 10}, //   function buttons, normal and pressed
    {125, 1, 43, 0, 0, 10, 10, 1},     // shortcut menu: sub-menu arrow
    {3235, 3, 43, 0, 10, 100, 63, 3}, //   toggle button
    {3238, 3, 43, 300, 10, 28, 28, 3}, //   bar ends and middle
    {3241, 14, 43, 0, 76, 50, 50, 7},  //   row buttons (normal, hover)
    {3255, 3, 43, 0, 176, 63, 15, 3},  //   row labels (the fourth one is two lines high)
    {3258, 1, 43, 189, 176, 63, 30, 1},
    {3259, 3, 43, 252, 176, 63, 15, 3},
    {3262, 51, 43, 0, 208, 30, 30, 17},//   entry icons: actions, then sub-menus
    {3313, 1, 43, 440, 10, 24, 24, 1}, //   mark
};

// The field's overhead gauges and the character creation's first page, on
// page 44: the bar fills (HP, MP, SP, then the action gauge and the fourth
// value), the bar frame and its overlay; the sex buttons (male, female:
// normal, hover, pressed), the three sample buttons (four states each) and
// the page buttons (to the samples, back; five states each).
constexpr Run kFieldRuns[] = {
    {494, 3, 44, 0, 0, 8, 4, 3},        // overhead fills: HP, MP, SP
    {498, 2, 44, 24, 0, 8, 4, 2},       //   action gauge, fourth value
    {1753, 2, 44, 0, 8, 48, 8, 2},      //   bar frame, overlay
    {3138, 6, 44, 0, 16, 52, 52, 3},    // creation: male and female buttons
    {3405, 12, 44, 156, 16, 40, 40, 4}, //   sample buttons
    {917, 10, 44, 0, 136, 56, 16, 5},   //   page buttons (below the samples)
};

// The character windows' pictures, on a page of their own (47): the
// equipment window's place backgrounds (normal, spare, possessed, linked),
// its buttons, the preview's buttons and comment, and the element marks.
constexpr Run kStatusRuns[] = {
    {1114, 44, 47, 0, 0, 36, 36, 11},     // place backgrounds 1114..1157
    {1160, 8, 47, 0, 144, 40, 20, 8},     // emotion and sign buttons
    {3376, 4, 47, 0, 164, 40, 20, 4},     // look change button
    {3742, 4, 47, 160, 164, 40, 20, 4},   // another-world book button
    {3931, 4, 47, 320, 164, 40, 20, 4},   // transmigration button
    {3935, 20, 14, 0, 0, 64, 20, 5},      // mannequin buttons: place, open, dress, options
    {3955, 2, 14, 0, 80, 40, 17, 2},      // mannequin tabs: body (normal, selected)
    {3957, 6, 14, 0, 100, 62, 17, 2},     //   privileges, pose, emotion
    {1040, 10, 47, 0, 184, 20, 20, 10},   // preview reset and motion buttons
    {2115, 10, 47, 200, 184, 20, 20, 10}, // preview zoom buttons
    {2125, 1, 47, 0, 204, 96, 16, 1},     // preview comment
    {2256, 7, 47, 96, 204, 16, 16, 7},    // element marks
    {3315, 1, 47, 208, 204, 16, 16, 1},   // equipment caption icon
    {2550, 6, 47, 0, 772, 34, 15, 6},     // DEM ride indicators: held 2550..2552, free 2553..2555
    {1468, 186, 47, 0, 224, 24, 24, 20},  // state pictures 1468..1653
    {1654, 21, 47, 0, 464, 20, 10, 21},   // raised and lowered value marks
    {1348, 1, 47, 0, 476, 24, 24, 1},     // state picture
    {1079, 1, 47, 24, 476, 4, 34, 1},     // battle status strip: bar
    {1082, 1, 47, 32, 476, 32, 32, 1},    // bonus state strip: icon background
    {500, 3, 47, 64, 476, 102, 6, 1},     // information plates: gauge wells HP, MP, SP
    {506, 1, 47, 64, 494, 102, 6, 1},     //   gauge frame
    {1722, 1, 47, 166, 476, 14, 12, 1},   //   party leader mark
    {2970, 1, 47, 180, 476, 12, 12, 1},   //   not collected mark
    {4005, 1, 47, 0, 512, 220, 20, 1},    // boss gauge: background
    {4006, 10, 47, 220, 512, 20, 14, 10}, //   segments
    {1903, 10, 47, 0, 532, 72, 17, 10},   // emotion palette: tabs (selected, normal per kind)
    {193, 8, 47, 0, 549, 24, 24, 8},      //   style icon (tab style, compact style)
    {3036, 6, 47, 192, 549, 80, 16, 6},   // dual job window: view tabs
    {3042, 8, 47, 0, 573, 63, 17, 8},     //   skill tabs of the first job of a line
    {3066, 8, 47, 0, 590, 63, 17, 8},     //   second
    {3090, 8, 47, 0, 607, 63, 17, 8},     //   third
    {3114, 8, 47, 0, 624, 63, 17, 8},     //   fourth
    {1434, 12, 47, 0, 641, 8, 16, 12},    //   column header frames (from 1446 the friend page's pictures)
    {2686, 1, 47, 0, 657, 140, 110, 1},   // element summary: background
    {2687, 2, 47, 140, 657, 20, 20, 2},   //   weapon and armour marks
    {2689, 7, 47, 180, 657, 40, 40, 7},   //   element pictures
    {213, 3, 47, 460, 697, 24, 24, 3},    //   detail button
    {2658, 1, 47, 532, 697, 24, 24, 1},   //   change button, minimal form
    {2660, 1, 47, 556, 697, 24, 24, 1},   //   change button, expanded form
};

// The possession, transmigration and motion preview windows' buttons (page
// 54): the catalogue's first and last page, the status update, the motion
// preview's learn button and the transmigration item and raise buttons.
constexpr Run kTransRuns[] = {
    {3173, 6, 54, 0, 0, 20, 16, 6},    // first page (3173..3175), last page (3176..3178)
    {3168, 4, 54, 120, 0, 56, 20, 4},  // status update button
    {2110, 5, 54, 0, 20, 56, 20, 5},   // motion preview: learn (OK) button
    {3921, 10, 54, 0, 40, 56, 20, 5},  // transmigration: item button, raise button
};

// The social windows' pictures (pages 46 and 45): the chat line's frame,
// mode, emotion and job-channel buttons, the chat log's filter buttons, the
// whisper window's name-list button, the room and recruitment windows'
// buttons and labels, and the macro window's tabs.
constexpr Run kSocialRuns[] = {
    {402, 5, 46, 0, 0, 8, 20, 5},      // chat line frame: left cap, tile, joint, middle, right cap
    {439, 1, 46, 40, 0, 4, 20, 1},     //   right edge
    {407, 32, 46, 0, 20, 18, 18, 16},  //   mode buttons (normal, hover, pressed, selected per mode)
    {1913, 4, 46, 0, 56, 18, 18, 4},   //   emotion button
    {2003, 4, 46, 72, 56, 18, 18, 4},  //   job-channel button
    {947, 4, 46, 144, 56, 20, 20, 4},  // whisper window: recent names button
    {1702, 12, 46, 0, 80, 45, 17, 6},  // job chat log filter buttons (on, off per channel)
    {1720, 2, 46, 0, 114, 45, 17, 2},  //   the knight war channel's (on, off)
    {1675, 27, 45, 0, 0, 45, 17, 9},   // chat log filter buttons (off, on, spare per filter)
    {1070, 4, 45, 0, 60, 48, 18, 4},   // chat room windows: leave button
    {2208, 4, 45, 0, 80, 48, 18, 4},   //   start button
    {956, 4, 45, 0, 100, 18, 18, 4},   // recruitment board: type button
    {987, 4, 45, 72, 100, 18, 18, 4},  //   update button
    {440, 4, 45, 144, 100, 18, 18, 4}, //   request button (mentors)
    {1060, 10, 45, 0, 120, 40, 18, 10},//   enter and leave buttons (enter 1060.., leave 1065..)
    {1055, 4, 45, 0, 140, 40, 18, 4},  //   post button
    {629, 1, 45, 160, 140, 64, 16, 1}, // posting window: title and text labels
    {632, 1, 45, 224, 140, 64, 16, 1},
    {657, 2, 45, 288, 140, 64, 16, 2}, //   room name and password labels
    {661, 3, 45, 0, 160, 64, 16, 3},   //   room text, new room name and new room text labels
    {960, 1, 45, 192, 160, 18, 18, 1}, //   type button, disabled
    {861, 1, 45, 210, 160, 56, 16, 1}, //   OK, disabled
    {1350, 6, 45, 0, 180, 50, 19, 6},  // macro window: Ctrl and Alt tabs (normal, selected, disabled)
};

// The friend window family's pictures, on a page of their own (50): the
// list tabs, the ring information, register and flying-castle buttons, the
// sort buttons' pieces and column icons, the ring rows' marks and rights, the
// layout button, the ring information labels and frame, the rights toggle,
// and the partner-protect grade icons.
constexpr Run kFriendRuns[] = {
    {1356, 21, 50, 0, 0, 50, 19, 7},     // tabs: normal, selected, disabled per tab
    {1377, 4, 50, 0, 60, 24, 18, 4},     // ring information button
    {1381, 20, 50, 100, 60, 40, 18, 10}, // register buttons per tab, then the block-list one
    {1419, 15, 50, 0, 100, 8, 18, 12},   // sort button pieces (list; from 1434 the character page's header frames)
    {1446, 5, 50, 100, 100, 24, 18, 5},  // flying-castle information button
    {1451, 6, 50, 224, 100, 12, 12, 6},  // ring rows: sex and job-type marks
    {1461, 5, 50, 100, 120, 16, 14, 5},  // ring rights marks
    {735, 8, 50, 0, 180, 32, 10, 8},     // column icons
    {645, 1, 50, 0, 140, 20, 18, 1},     // comment layout button
    {647, 1, 50, 20, 140, 16, 16, 1},
    {651, 4, 50, 40, 140, 48, 14, 4},    // ring information labels and number frame
    // the rights toggle when set (974) is the shop page's ticked box
    {1416, 3, 50, 0, 160, 16, 14, 3},    // partner-protect second grade icons
    {2809, 10, 50, 48, 160, 16, 14, 10}, //   grade icons
};

// The quest windows' pictures, on a page of their own (48): the giver and
// limit marks, the kind and state plates, the world map, auto-run and reward
// buttons, the kind filter buttons, the monster guide buttons of the goal
// text and the quest caption icon (the list's separator, 1079, is the
// status page's strip bar); the mission window's caption icon, gauge and the
// mission list's detail button.
constexpr Run kGuideRuns[] = {
    {664, 2, 48, 0, 0, 16, 16, 2},      // giver and time limit marks
    {666, 8, 48, 32, 0, 48, 16, 8},     // kind plates 666..670, state plates 671..673
    {1016, 5, 48, 0, 16, 24, 16, 5},    // world map button
    {3230, 5, 48, 120, 16, 24, 16, 5},  // auto-run button
    {1104, 10, 48, 240, 16, 24, 16, 10},// reward button: collapsed, expanded
    {1856, 12, 48, 0, 32, 48, 18, 8},   // kind filters: subjugation, gathering, transport
    {2975, 4, 48, 64, 68, 12, 12, 4},   // monster guide buttons
    {3318, 1, 48, 112, 68, 16, 16, 1},  // quest caption icon
    {3319, 1, 48, 128, 68, 16, 16, 1},  // mission caption icon
    // the mission gauge (2494..2497) is the event navigation's, on page 55
    {1021, 5, 48, 0, 120, 56, 16, 5},   // mission list: detail button
};

// The golem windows' pictures, on a page of their own (59): the bag tab of the
// golem shops' single tab strip, the golem search's column labels and its hit
// buttons, the warehouse's fill-count label.
constexpr Run kGolemRuns[] = {
    {1193, 1, 59, 0, 0, 64, 20, 1},     // bag tab
    {748, 1, 59, 64, 0, 48, 14, 1},     // golem search column labels: comment
    {751, 2, 59, 112, 0, 48, 14, 2},    //   name, category
    {2161, 10, 59, 0, 24, 16, 16, 10},  // golem search: previous hit, next hit (five states each)
    {641, 1, 59, 208, 0, 56, 16, 1},    // golem warehouse and harvest box: the fill count's label
};

// The monster guide's pictures, on a page of their own (52): the search
// tabs, the list's row marks, the detail search, own level, element, map,
// search, habitat and notes buttons, the result filters, the outer paging
// buttons (the inner ones are the auto-run list's) and the caption icon.
// page 20: the 3D preview panels (camera buttons) and the item detail's
// card panel.
constexpr Run kPreviewPanelRuns[] = {
    {2927, 28, 20, 0, 0, 21, 22, 8},     // camera buttons: move left, right, up, down, zoom in, out (normal, hover, focus, pressed)
    {2267, 1, 20, 0, 96, 128, 12, 1},    // card area picture
    {2268, 3, 20, 0, 108, 260, 6, 1},    // card panel frame: top, bottom, side
    {2271, 2, 20, 0, 128, 52, 52, 2},    // card slots: empty, closed
    {2273, 2, 20, 104, 128, 52, 52, 2},  // card slot light and shade
    {2283, 10, 20, 0, 180, 16, 16, 10},  // slot badges 1..10
    // The iris card replacement window (page 27).
    {2293, 9, 27, 0, 0, 24, 24, 9},      // slot lock button (5), unlock button (4)
    {2303, 10, 27, 0, 24, 24, 24, 10},   // multi system button (5), slot clear button (5)
    {2313, 1, 27, 0, 48, 48, 14, 1},     // combination set button
    {2314, 3, 27, 48, 48, 28, 28, 3},    // combination marks 1..3
    {2317, 9, 27, 0, 76, 16, 24, 9},     // slot page buttons: left (2317-2321), right (2322-2325)
    {2326, 2, 27, 184, 76, 16, 16, 2},   // item details: card slots button (normal, pressed)
    {2328, 1, 27, 144, 76, 40, 14, 1},   // carried cards tab
    {2339, 9, 27, 0, 100, 26, 14, 9},    // totals tabs: three states each
    {2348, 10, 27, 0, 114, 16, 10, 10},  // slot number labels 1..10
    {2358, 2, 27, 0, 124, 72, 99, 2},    // slot frames: open, closed
    {2361, 3, 27, 144, 124, 80, 12, 1},  // lock overlay: left, middle, right
    {2364, 1, 27, 144, 160, 100, 12, 1}, // lock overlay: bar
    {2365, 1, 27, 144, 172, 64, 10, 1},  // slot count plate
    {2917, 10, 20, 0, 200, 56, 16, 5},   // the guide's detail search: load and save the conditions
};

constexpr Run kMonsterGuideRuns[] = {
    {2841, 12, 52, 0, 0, 80, 16, 6},     // tabs 0..5: normal, selected
    {2853, 5, 52, 0, 32, 12, 12, 5},     // row marks: known normal, material, always known; unknown, unknown material
    {2858, 5, 52, 64, 32, 64, 16, 5},    // detail search button
    {2863, 4, 52, 0, 48, 40, 18, 4},     // own level button
    {2867, 21, 52, 0, 66, 24, 16, 21},   // element buttons (normal, pressed, hover per element)
    {2888, 5, 52, 0, 82, 40, 16, 5},     // current map button
    {2893, 15, 52, 0, 98, 56, 16, 5},    // search this tab, reset, search all
    {2908, 5, 52, 0, 146, 80, 18, 5},    // habitat button
    {2913, 4, 52, 0, 164, 56, 16, 4},    // notes button
    {2955, 9, 52, 0, 180, 60, 18, 3},    // result filters: all, others, materials
    {2382, 3, 52, 0, 234, 16, 16, 3},    // five pages back
    {2391, 3, 52, 48, 234, 16, 16, 3},   // five pages on
    {3326, 1, 52, 96, 234, 16, 16, 1},   // caption icon
};

// The map windows' pictures, on a page of their own (55): the minimap's own
// arrow, party, gate, NPC, search and goal marks, the layer marks of the
// other map kinds, the knight-war areas, the selection highlight, the map
// information icons' frame, the world map's continent tabs, the event
// navigation's gauge, headers and buttons, the navigation panel's buttons
// and marker icons and the stamp book's tabs.
constexpr Run kMapRuns[] = {
    {1290, 8, 55, 0, 0, 16, 16, 8},     // own arrow (the first drawn) and its turns
    {1298, 19, 55, 0, 16, 10, 10, 19},  // party slots 0..7, gate, NPC, special gate, target, searches, world marks, goal
    {1317, 7, 55, 192, 16, 10, 10, 7},  // world map recapture gauge: frames, fills, bar caps and middle
    {1324, 24, 55, 0, 32, 10, 10, 24},  // partner-protect, ancient-arch and story-field marks
    {1460, 1, 55, 240, 32, 10, 10, 1},  // knight-war leader and abyss target
    {1872, 4, 55, 0, 48, 16, 16, 4},    // knight-war transport areas
    {2491, 2, 55, 64, 48, 16, 16, 2},   // selected mark: steady and blinking parts
    {2493, 1, 55, 96, 48, 32, 32, 1},   // map information icon frame
    {2557, 1, 55, 128, 48, 32, 32, 1},  // the daily stamp card's icon
    {2730, 1, 55, 160, 48, 24, 24, 1},  // the map icon (opens and closes the minimap)
    {3327, 7, 55, 184, 48, 24, 24, 7},  // the flying-garden icon: items A and B (usable, hover, not here), no item
    {2964, 6, 55, 0, 80, 80, 16, 6},    // world map continent tabs (normal, selected)
    {2385, 6, 55, 0, 96, 16, 16, 6},    // auto-run list page buttons (left, right)
    {3203, 22, 55, 0, 112, 22, 22, 22}, // auto-run route: start, end, remaining and travelled pieces
    {2494, 2, 55, 0, 134, 256, 17, 1},  // event navigation gauge: bar, complete bar
    {2496, 1, 55, 256, 134, 130, 20, 1},//   gauge frame, left and right halves
    {2497, 1, 55, 256, 154, 129, 20, 1},
    {2498, 1, 55, 0, 174, 240, 19, 1},  //   column headers: event, difficulty, state
    {2499, 1, 55, 240, 174, 108, 19, 1},
    {2500, 1, 55, 348, 174, 101, 19, 1},
    {2501, 6, 55, 0, 194, 20, 20, 6},   //   previous and next category buttons
    {2507, 7, 55, 0, 214, 72, 20, 7},   //   present (its disabled look) and follow buttons
    {2514, 3, 55, 0, 234, 76, 20, 3},   // navigation panel: end, help (2521 without help)
    {2517, 5, 55, 228, 234, 48, 20, 5},
    {2522, 3, 55, 0, 254, 24, 24, 3},   //   marker icons: target cell, destination map, target NPC
    {3320, 1, 55, 72, 254, 16, 16, 1},  // event navigation caption icon
    {3225, 5, 55, 88, 254, 48, 20, 5},  // navigation panel: auto-run button
    {3535, 6, 55, 0, 278, 84, 23, 6},   // monster stamp card tabs
};

// The NPC shop windows' pictures, on a page of their own (51): the label
// column (totals, money, bank, loads), the price and count marks, the buy,
// sell and try-on buttons in five states, the up and down arrows, the bank
// box ticked, the equip marks and the icon background of a spent row.
constexpr Run kShopRuns[] = {
    {586, 3, 51, 0, 0, 56, 16, 3},      // labels: total (buy), total (sell), gold
    {609, 1, 51, 168, 0, 56, 16, 1},    //   bank
    {610, 2, 51, 224, 0, 16, 16, 2},    // gold price mark, count mark
    {615, 2, 51, 0, 16, 56, 16, 2},     // CP labels
    {617, 1, 51, 112, 16, 16, 16, 1},   //   CP price mark
    {619, 2, 51, 128, 16, 56, 16, 2},   // coin labels
    {621, 1, 51, 240, 16, 16, 16, 1},   //   coin price mark
    {623, 2, 51, 0, 32, 56, 16, 2},     // abyss labels
    {625, 1, 51, 112, 32, 16, 16, 1},   //   abyss price mark
    {634, 3, 51, 128, 32, 56, 16, 3},   // load labels
    {887, 5, 51, 0, 48, 56, 16, 5},     // buy button
    {892, 5, 51, 0, 64, 56, 16, 5},     // sell button
    {2179, 5, 51, 0, 80, 56, 16, 5},    // buy button of the point shops
    {961, 10, 51, 0, 96, 14, 8, 10},    // up and down buttons
    {1030, 10, 51, 0, 104, 40, 16, 5},  // try-on buttons: equipment, other looks
    {974, 1, 51, 280, 48, 16, 16, 1},   // bank box, ticked
    {1080, 2, 51, 200, 104, 12, 12, 2}, // equip marks: wearable now, not
    {1083, 1, 51, 224, 104, 36, 36, 1}, // icon background of a row that takes nothing more
};

// The cash shop's and the point shop's pictures, on a page of their own
// (57): scroll bars, the category menu's disabled state, the cart skin,
// the gift, help, OK and cancel buttons, the figure labels, the caution
// plate, the count and price marks, the can-equip marks and the try buttons.
constexpr Run kCatalogueShopRuns[] = {
    {1985, 8, 57, 0, 48, 16, 16, 8},     // list scroll bar (cash shop)
    {3606, 8, 57, 128, 48, 16, 16, 8},   // list scroll bar (point shop)
    {2007, 1, 57, 256, 48, 18, 18, 1},   // friend menu button, disabled
    {3605, 1, 57, 280, 48, 36, 36, 1},   // point shop cart skin
    {2013, 5, 57, 0, 84, 56, 16, 5},     // gift
    {2084, 5, 57, 280, 84, 56, 16, 5},   // help page
    {2089, 10, 57, 0, 100, 56, 16, 10},  // gift window OK 2089.., cancel 2094..
    {2033, 7, 57, 0, 116, 48, 16, 7},    // weight, volume, all volume, cash, total, remainder, special
    {2044, 12, 57, 0, 132, 48, 16, 12},  //   the last four for the partner portals 1..3
    {2056, 1, 57, 0, 148, 200, 24, 1},   // caution plate
    {2057, 6, 57, 200, 148, 16, 16, 6},  // count mark, price marks 2058..2062
    {2063, 2, 57, 296, 148, 12, 12, 2},  // can equip, cannot
    {2065, 10, 57, 0, 172, 40, 16, 10},  // try on 2065.., preview 2070..
    {3614, 10, 57, 0, 188, 14, 8, 10},   // point shop count up 3614.., down 3619..
    {3624, 5, 57, 140, 188, 18, 18, 5},  //   category menu
    {3629, 10, 57, 0, 206, 56, 16, 10},  //   buy with points 3629.., with gold 3634..
    {3644, 5, 57, 0, 222, 56, 16, 5},    //   cancel
    {3659, 6, 57, 280, 222, 48, 16, 6},  //   weight, volume, all volume, points, total, remainder
    {3682, 1, 57, 0, 238, 200, 24, 1},   //   caution plate in points
    {3683, 6, 57, 200, 238, 16, 16, 6},  //   count mark, point marks 3684..3688
    {3689, 2, 57, 296, 238, 48, 16, 2},  //   bank, remainder in gold
    {3691, 2, 57, 392, 238, 12, 12, 2},  //   can equip, cannot
    {3693, 10, 57, 0, 262, 40, 16, 10},  //   try on 3693.., preview 3698..
};

// The look shop's pictures, on a page of their own (56): the selectors'
// disabled arrows, the buy button, the four tabs (normal, selected) and the
// buy-all button.
constexpr Run kAppearanceRuns[] = {
    {941, 1, 56, 0, 0, 16, 16, 1},      // left arrow, disabled (937..940 are page 19's)
    {946, 1, 56, 16, 0, 16, 16, 1},     // right arrow, disabled
    {2008, 5, 56, 0, 16, 56, 16, 5},    // buy button (normal, hover, pressed, focus, disabled)
    {4016, 8, 56, 0, 32, 50, 17, 8},    // tabs 4016 + 2 x tab (normal, selected)
    {4024, 5, 56, 0, 49, 64, 20, 5},    // buy-all button
};

// The card lottery's and the look change window's pictures, on a page of
// their own (25): OK, cancel, help, card search and shop buttons (normal,
// pressed, hover, focus and disabled where they have one), the arrow from
// the tickets to the packs, the look change tabs and its extend button.
constexpr Run kIrisGachaRuns[] = {
    {3386, 5, 25, 0, 0, 56, 16, 5},   // OK
    {3391, 5, 25, 0, 16, 56, 16, 5},  // cancel
    {3396, 4, 25, 0, 32, 56, 16, 4},  // help
    {3720, 4, 25, 0, 48, 56, 16, 4},  // card search
    {3725, 4, 25, 0, 64, 56, 16, 4},  // cash shop
    {3730, 1, 25, 0, 80, 16, 16, 1},  // arrow
    {3380, 6, 25, 0, 96, 40, 19, 6},  // look change tabs: face, hair, colour (selected, normal)
    {3401, 4, 25, 0, 115, 56, 16, 4}, // look change: extend
};

// The partner-protect windows' pictures, on a page of their own (26): the
// menu's view, start, ready, leave and edit buttons, its tabs, the camera
// strip's buttons, the target gauge, the room list's create, search and join
// buttons, the result's OK and pictures, the difficulty pictures and tabs,
// and the label pictures of the room forms.
constexpr Run kPartnerProtectRuns[] = {
    {3417, 34, 26, 0, 0, 56, 16, 8},     // menu buttons 3417..3450
    {3451, 6, 26, 0, 80, 84, 17, 6},     // menu tabs (selected, normal)
    {3457, 8, 26, 0, 97, 97, 20, 4},     // camera buttons (chosen, plain)
    {3465, 1, 26, 0, 137, 8, 12, 1},     // gauge: left cap
    {3466, 1, 26, 8, 137, 32, 12, 1},    //   middle
    {3467, 1, 26, 40, 137, 8, 12, 1},    //   right cap
    {3468, 4, 26, 48, 137, 32, 8, 4},    //   fill by damage phase
    {3472, 1, 26, 176, 137, 128, 12, 1}, //   scale
    {3473, 45, 26, 0, 149, 56, 16, 8},   // list, search and result buttons 3473..3517
    {3518, 2, 26, 0, 245, 120, 40, 2},   // result: failed, cleared
    {3520, 3, 26, 240, 245, 40, 16, 3},  // difficulty pictures
    {3523, 8, 26, 0, 301, 50, 17, 8},    // difficulty tabs (selected, normal): any, 0, 1, 2
    {728, 3, 26, 0, 318, 60, 14, 3},     // labels: name, stage, information
    {732, 1, 26, 180, 318, 60, 14, 1},   //   stage information tag
    {734, 1, 26, 240, 318, 60, 14, 1},   //   password
    {644, 1, 26, 300, 318, 60, 14, 1},   //   comment
    {707, 1, 26, 360, 318, 60, 14, 1},   //   members
    {764, 1, 26, 420, 318, 32, 10, 1},   //   column icons: partner, state
    {768, 1, 26, 452, 318, 32, 10, 1},
};

// The skill windows' pictures, on a page of their own (49): the caption's
// layout buttons (grid, list) and caption icon, the tab page buttons, the
// level increase button, the point gauge's pips and labels, the learn and
// level-up buttons, the nine table tabs (normal, selected) and the skill
// information window's label pictures.
constexpr Run kSkillRuns[] = {
    {189, 4, 49, 0, 0, 16, 16, 4},      // layout caption button: grid 189..192 (the list's 193.. are page 47's style icons)
    {3317, 1, 49, 128, 0, 16, 16, 1},   // skill caption icon
    {1244, 4, 49, 144, 0, 16, 15, 4},   // tab page buttons (left, right)
    {951, 5, 49, 208, 0, 14, 14, 5},    // level increase button
    {1723, 2, 49, 280, 0, 12, 12, 2},   // point pips: lit, dark
    {710, 8, 49, 0, 16, 48, 12, 8},     // information labels 710..717
    {718, 3, 49, 0, 28, 60, 12, 3},     // gauge labels, the rows' level label
    {1725, 10, 49, 0, 40, 78, 17, 5},   // level-up 1725.., learn 1730.. buttons
    {1735, 18, 49, 0, 74, 63, 17, 6},   // table tabs 1735 + 2 x table (normal, selected)
};

// The title windows' pictures, on a page of their own (62): the mode, type
// and detail tabs, the six rarities (owned, then missing), the favourite
// marks, the sort, set and clear buttons and the new mark.
constexpr Run kTitleRuns[] = {
    {3963, 4, 62, 0, 0, 64, 17, 4},      // mode tabs: battle, composing (normal, selected)
    {3967, 4, 62, 256, 0, 40, 17, 4},    // type tabs 0 and 1
    {3971, 4, 62, 0, 17, 72, 17, 4},     // type tabs 2 and 3
    {3975, 12, 62, 0, 34, 28, 14, 12},   // rarity 0..5: owned, missing
    {3987, 2, 62, 336, 34, 14, 14, 2},   // favourite mark: on, off
    {3991, 4, 62, 0, 48, 24, 18, 4},     // sort button
    {3996, 8, 62, 96, 48, 64, 18, 4},    // set button: composing 3996.., battle 4000..
    {4004, 1, 62, 352, 48, 18, 14, 1},   // new mark
    {1074, 4, 62, 0, 84, 16, 16, 4},     // clear buttons
    {1223, 6, 62, 64, 84, 40, 17, 6},    // detail tabs: information, parameters
};

// The partner windows' pictures, on a page of their own (23): the partner
// status window's rank pictures 0..10, the rank bar and its nine stars, the
// bond certificate's close button (normal, pressed, hover, focus, disabled),
// the talk editor's buttons and preview buttons, and the AI custom setting
// window's set tabs, revert, defaults and save buttons, rule switches and
// target warning mark, and the action cube information window's skill tab.
constexpr Run kPartnerRuns[] = {
    {2819, 11, 23, 0, 0, 34, 34, 11},   // rank pictures
    {2830, 1, 23, 0, 36, 203, 25, 1},   // rank bar
    {2831, 9, 23, 208, 36, 18, 14, 9},  // rank stars
    {1050, 5, 23, 0, 64, 28, 43, 5},    // certificate close button
    {3360, 16, 23, 0, 108, 56, 18, 4},  // talk editor: close, reset, save, test (normal, pressed, hover, focus)
    {2765, 6, 23, 0, 184, 97, 20, 3},   // AI setting: set tabs 1 and 2 (disabled, normal, selected)
    {2771, 8, 23, 0, 224, 90, 20, 4},   // AI setting: revert, defaults (normal, pressed, hover, focus)
    {2779, 4, 23, 0, 264, 127, 37, 4},  // AI setting: save (normal, pressed, hover, focus)
    {2783, 4, 23, 0, 304, 55, 43, 4},   // AI setting: rule switch (off, on, off hover, off focus)
    {2787, 1, 23, 224, 304, 30, 30, 1}, // AI setting: target warning mark
    {1229, 3, 23, 256, 304, 40, 17, 3}, // action cube information: skill tab (normal, selected, disabled)
    {2788, 21, 23, 0, 348, 38, 38, 7},  // simple AI types 0..4 (normal, pressed, hover, focus; type 4 also disabled)
    {3325, 1, 23, 272, 348, 16, 16, 1}, // simple AI caption icon
    // the talk preview's camera buttons (2927..2954) are the item detail's, on page 20
};

// The another-world book's pictures, on a page of their own (32): the make
// and experience buttons (normal, pressed, hover, focus, disabled), the help
// button, the equip and take-off buttons, the list's state icons (made, not
// made, equipped) and the four tabs (normal, selected, disabled); the
// experience distribution's next-level, reset and distribute buttons.
constexpr Run kAnotherBookRuns[] = {
    {3746, 10, 32, 0, 0, 56, 18, 5},    // make, experience
    {3756, 4, 32, 0, 40, 18, 18, 4},    // help
    {3760, 10, 32, 0, 60, 56, 18, 5},   // equip, take off
    {3770, 3, 32, 0, 100, 12, 12, 3},   // state icons
    {3819, 4, 18, 0, 0, 24, 24, 4},     // another-world talk: voice hover marks and icons
    {3805, 5, 18, 96, 0, 18, 18, 5},    // another-world capture: section marks, their underline
    {3810, 5, 18, 0, 24, 48, 16, 5},    //   replay button
    {3400, 1, 18, 0, 40, 56, 16, 1},    // help button, disabled
    {3832, 5, 18, 0, 136, 48, 16, 5},   // another-world group: unit button
    {3910, 5, 18, 0, 152, 48, 16, 5},   //   capture view button
    {3915, 2, 18, 0, 168, 16, 16, 2},   //   ready marks
    {3773, 12, 32, 0, 120, 46, 17, 3},  // tabs
    {3785, 5, 32, 0, 200, 36, 16, 5},   // distribution: next level
    {3790, 10, 32, 0, 220, 80, 18, 5},  // distribution: reset, distribute
};

// The flying garden, castle and farm windows' pictures, on a page of their
// own (28): the furniture list's icon; on page 37 the furniture set window's
// turn buttons (0, 90, 180 and 270 degrees, five states each), the castle
// information's tabs and holding marks, the castle list's admission buttons,
// the part slots and the permission choices, the castle view's buttons.
constexpr Run kGardenRuns[] = {
    {3202, 1, 28, 0, 0, 32, 32, 1},    // furniture list icon
    {1937, 20, 37, 0, 0, 21, 22, 5},   // furniture turn buttons
    {2628, 6, 37, 0, 88, 60, 19, 6},   // castle information tabs (selected, normal)
    {2634, 2, 37, 0, 108, 14, 14, 2},  // castle foundation held, not held
    {2636, 5, 37, 0, 124, 56, 16, 5},  // castle list admission buttons
    {1922, 14, 37, 0, 140, 36, 36, 7}, // garden and castle part slots
    {1006, 6, 37, 0, 212, 40, 17, 6},  // garden permission choices
    {2588, 2, 37, 0, 232, 64, 64, 2},  // castle view trigger
    {2590, 3, 37, 128, 232, 20, 20, 3},  // castle view close button
    {2593, 24, 37, 0, 296, 32, 32, 8},   // castle view directions (four states each)
    {2617, 3, 37, 192, 232, 48, 20, 3},  // castle view mode button
    {2620, 8, 37, 0, 392, 24, 24, 8},    // castle view next and back flights
};

// The crafting windows' pictures, on a page of their own (53): the
// synthesis window's column heads (count, tool, materials), the recipe
// button and the recipe book's mode check box. The gold mark (610) and the
// rows' more and less buttons (961..970) are the shop page's pictures.
// The item detail window's transform button (normal, pressed, hover, focus,
// disabled) and recipe button (normal, hover, focus, pressed), and the
// recycle window's gauge icon.
constexpr Run kItemServiceRuns[] = {
    {2525, 5, 35, 0, 0, 56, 16, 5},
    {2530, 5, 13, 0, 0, 56, 16, 5},  // item details: possess button (normal, hover, focus, pressed, disabled)
    {2840, 1, 35, 0, 16, 16, 16, 1},
    {1868, 4, 35, 0, 32, 40, 17, 4},  // the item detail window's recipe button
};

constexpr Run kCraftRuns[] = {
    {637, 3, 53, 0, 0, 64, 14, 3},      // column heads: count, tool, materials
    {1273, 5, 53, 0, 32, 53, 35, 5},    // recipe button (normal, pressed, hover, focus, disabled)
    {975, 2, 53, 0, 68, 16, 16, 2},     // recipe book mode check box: clear, checked
};

// The fusion and improvement windows' pictures, on a page of their own (22):
// the chosen slot's skin. The plain slot skin (1082) and the separator
// (1079) are the status strips' pictures; the help button (3396..3399) is
// the look shop page's.
constexpr Run kFusionRuns[] = {
    {1084, 1, 22, 0, 0, 32, 32, 1},      // chosen slot skin
};

// The set expansion window's pictures, on a page of their own (34): the
// labels over the castle's current expansion, over the choice and beside it
// (its list header is a sort button piece, 1431).
constexpr Run kSetExpansionRuns[] = {
    {2642, 2, 34, 0, 20, 50, 19, 2},    // "now" and "choice" labels
    {2644, 1, 34, 100, 20, 113, 19, 1}, // the choice's effect label
};

// The castle expansion shop's label over the description (page 4).
constexpr Run kExpansionShopRuns[] = {
    {2641, 1, 4, 0, 0, 50, 19, 1},
};

// The DEM chip panel's pictures, on a page of their own (58): the enter,
// change, reset and estimate buttons with their lit and dimmed looks, the
// category arrows, the two extra page buttons with their selected looks, the
// chip gauge (background, fill, full), the type-30 frame and the empty row.
constexpr Run kDemicRuns[] = {
    {2438, 16, 58, 0, 0, 80, 20, 4},     // enter 2438.., change 2442.., reset 2446.., estimate 2450..
    {2464, 6, 58, 0, 80, 16, 16, 6},     // category up and down
    {2470, 8, 58, 0, 96, 40, 20, 8},     // extra page buttons 1 and 2
    {2478, 3, 58, 0, 116, 100, 8, 3},    // chip gauge: background, fill, full
    {2481, 1, 58, 0, 124, 108, 25, 1},   // type-30 frame
    {2482, 1, 58, 0, 150, 249, 58, 1},   // empty chip row
    // The chip warehouse's sort buttons; the chip shop's basket skin, row
    // arrows, close button, type arrows and its empty row's two halves.
    {996, 10, 58, 0, 210, 56, 16, 5},    // name sort 996.., item id sort 1001..
    {1993, 10, 58, 0, 244, 14, 8, 10},   // basket count up 1993.., down 1998..
    {2018, 5, 58, 0, 254, 56, 18, 5},    // close
    {2023, 8, 58, 0, 274, 18, 14, 8},    // previous type 2023.., next type 2028..
    {1984, 1, 58, 150, 274, 36, 36, 1},  // basket skin
    {2436, 1, 58, 0, 312, 256, 85, 1},   // empty exhibit row
    {2437, 1, 58, 260, 312, 58, 85, 1},  //   and its count column
};

// The face and hair binders' pictures, on page 2: the hair slot's keep,
// renew and wear buttons, its time panel, the face slot's keep and wear
// buttons and its turn buttons (the hair binder turns with the DEM preview's,
// 2409..2418).
constexpr Run kBinderRuns[] = {
    {2400, 9, 2, 0, 180, 56, 20, 3},     // hair: keep 2400.., renew 2403.., wear 2406..
    {2419, 1, 2, 0, 240, 150, 22, 1},    //   time panel
    {2746, 3, 2, 0, 270, 56, 20, 3},     // face: keep
    {2752, 3, 2, 0, 290, 56, 20, 3},     //   wear
    {2755, 10, 2, 0, 310, 40, 24, 5},    //   turn left 2755.., turn right 2760..
};

// The DEM part switch and cost windows' pictures, on a page of their own
// (29): the preview's turn buttons, the remove button, the two halves of an
// empty part row, the cost raise button and the cost bar's pieces.
constexpr Run kDemCustomRuns[] = {
    {2409, 10, 29, 0, 0, 40, 24, 10},    // turn left 2409.., turn right 2414..
    {2420, 5, 29, 0, 24, 64, 18, 5},     // remove
    {2425, 1, 29, 0, 42, 36, 44, 1},     // empty row: icon half
    {2426, 1, 29, 40, 42, 250, 44, 1},   //   and name half
    {2427, 5, 29, 0, 86, 130, 33, 3},    // raise the cost
    {2432, 3, 29, 0, 152, 255, 23, 1},   // cost bar fill, spare, full bar
    {2435, 1, 29, 260, 152, 44, 23, 1},  //   full bar's end
};

// The Iris card windows' pictures, on a page of their own (24): the card
// holder's picture and list view buttons, its three tabs (normal and
// selected), the result window's OK button and the card details' four tabs.
// The holder's page buttons (2382..2393) are the auto-run and recipe pages'.
constexpr Run kIrisCardRuns[] = {
    {2366, 4, 24, 0, 0, 70, 20, 4},      // picture view: normal, hover, pressed, focus
    {2371, 4, 24, 0, 20, 70, 20, 4},     // list view: normal, hover, pressed, focus
    {2376, 6, 24, 0, 40, 94, 18, 6},     // holder tabs: all cards, second album, collection
    {2395, 5, 24, 0, 60, 48, 16, 5},     // result OK: normal, hover, focus, pressed, disabled
    {2275, 8, 24, 0, 80, 40, 17, 8},     // details tabs: item, card, story, abilities
};

// The mail, gift and bulletin board windows' pictures, on a page of their
// own (61): the
// list's column headings and tabs, its write, spare and delete buttons, the
// send, reply and forward buttons, the name labels, the new-mail icon and
// caption icon, and the gift window's receive buttons and gift icon. The
// subject and body labels (629, 632) are the posting window's, the check
// boxes (971, 972) the login dialog's.
constexpr Run kMailRuns[] = {
    {743, 5, 61, 0, 0, 64, 14, 5},      // column headings: from, subject, date, to, message
    {628, 1, 61, 320, 0, 36, 12, 1},    // name labels: from
    {631, 1, 61, 356, 0, 36, 12, 1},    //   to
    {1755, 6, 61, 0, 16, 78, 17, 6},    // tabs: received, sent, gifts (normal, selected)
    {1761, 15, 61, 0, 36, 78, 17, 5},   // write, spare and delete buttons (five states each)
    {1776, 10, 61, 0, 90, 78, 17, 5},   // send and reply buttons
    {1787, 4, 61, 0, 130, 78, 17, 4},   // forward button
    {1786, 1, 61, 400, 90, 32, 22, 1},  // new-mail icon
    {3321, 1, 61, 440, 90, 24, 24, 1},  // caption icon
    {2099, 10, 61, 0, 150, 78, 17, 5},  // gift receive buttons
    {2109, 1, 61, 400, 120, 32, 22, 1}, // gift icon
    // The bulletin board's close, write and page buttons (the reload button
    // is the recruitment board's update button, 987..990; 1856 is the quest
    // page's kind filter).
    {877, 5, 61, 0, 190, 56, 16, 5},    // close button
    {932, 5, 61, 0, 210, 66, 17, 5},    // write button
    {1826, 30, 61, 0, 230, 18, 18, 15}, // page buttons 1..10: disabled, normal, pressed per page
    {753, 3, 61, 0, 280, 64, 14, 3},    // recruitment board's chat room headings: room, members, about
};

// The posting windows' pictures, on a page of their own (21): the authorise,
// picture, post and code buttons, the warning's OK, the picture frame and the
// posting icon. The notices' OK (857..861), the cancel (862..865), the size
// buttons (979..986) and the line (1078) are other pages' pictures.
constexpr Run kPostRuns[] = {
    {3144, 3, 21, 0, 0, 56, 16, 3},    // authorise: authorised, pressed, not authorised
    {3147, 4, 21, 0, 20, 56, 18, 4},   // picture button
    {3151, 5, 21, 0, 40, 56, 18, 5},   // post button
    {3156, 5, 21, 0, 60, 56, 18, 5},   // code button
    {3161, 5, 21, 0, 80, 56, 16, 5},   // the warning's OK
    {3166, 1, 21, 0, 100, 64, 64, 1},  // picture frame
    {3167, 1, 21, 64, 100, 32, 32, 1}, // posting icon
};

// The ancient arch information window's pictures, on a page of their own
// (31): the section headers (normal world, then the another world), the
// section toggle buttons (normal, pressed, disabled per section, both worlds)
// and the locate button (normal, hover, focus, pressed).
constexpr Run kArchRuns[] = {
    {2558, 3, 31, 0, 24, 96, 18, 3},   // section headers (below the page's stored picture 4034)
    {2570, 3, 31, 0, 44, 96, 18, 3},   // section headers, another world
    {2561, 9, 31, 0, 64, 24, 14, 9},   // toggle buttons
    {2573, 9, 31, 0, 80, 24, 14, 9},   // toggle buttons, another world
    {2582, 4, 31, 0, 96, 14, 14, 4},   // locate button
};

// The story field and war windows' pictures, on a page of their own (38):
// the recapture gauges' backdrop, main bar (partial, full) and cover, the
// name plate (left cap, middle, right cap) and the small bar (partial, full)
// and cover.
constexpr Run kStoryRuns[] = {
    {3350, 1, 38, 0, 0, 64, 32, 1},   // gauge backdrop
    {3351, 3, 38, 0, 32, 64, 16, 3},  // main bar partial, full, cover
    {3354, 1, 38, 0, 48, 2, 14, 1},   // name plate: left cap
    {3355, 1, 38, 2, 48, 32, 14, 1},  //   middle
    {3356, 1, 38, 34, 48, 2, 14, 1},  //   right cap
    {3357, 3, 38, 0, 64, 64, 10, 3},  // small bar partial, full, cover
};

// The abyss and knight war windows' pictures, on a page of their own (39):
// the team list's register, join and leave buttons (normal, hover, focus,
// pressed, disabled), the job tabs (normal and selected per tab), the group
// emblems by direction and by world, the place marks, the knight war labels
// and the castle war's two sides.
constexpr Run kAbyssWarRuns[] = {
    {3179, 5, 39, 0, 0, 56, 16, 5},     // register button
    {3184, 5, 39, 0, 16, 40, 16, 5},    // join button
    {3189, 5, 39, 0, 32, 40, 16, 5},    // leave button
    {3194, 8, 39, 0, 48, 45, 17, 8},    // job tabs
    {689, 4, 39, 0, 72, 28, 14, 4},     // group emblems: east, west, south, north
    {693, 4, 39, 112, 72, 28, 14, 4},   // group emblems: the four worlds
    {697, 6, 39, 0, 88, 14, 14, 6},     // place marks
    {705, 1, 39, 84, 88, 20, 14, 1},    // points mark
    {706, 1, 39, 104, 88, 60, 14, 1},   // own total A label
    {676, 1, 39, 164, 88, 60, 14, 1},   // own total B label
    {649, 2, 39, 0, 104, 44, 14, 2},    // castle war sides
};

// The war result and knight war gauge windows' pictures, on a page of their
// own (17): the CP, experience and job experience icons, the recovery
// picture and the result pictures by grade (defence 0 and 1, offence 0 to
// 3), then the gauges' pictures.
constexpr Run kWarResultRuns[] = {
    {2175, 1, 17, 0, 0, 24, 16, 1},    // CP icon
    {642, 2, 17, 24, 0, 24, 16, 2},    // experience and job experience icons
    {2186, 7, 17, 0, 16, 160, 48, 3},  // recovery, defence 0 and 1, offence 0 to 3
    // The knight war gauges: icon, background (left, centre, right), the
    // groups' bars and their icons, the worlds' bars and icons, the "none"
    // picture with the four group marks, and the worlds' pictures.
    {2979, 1, 17, 0, 176, 16, 16, 1},
    {2980, 3, 17, 16, 176, 16, 16, 3},
    {2983, 4, 17, 0, 192, 32, 16, 4},
    {2987, 4, 17, 128, 192, 23, 11, 4},
    {2991, 4, 17, 0, 208, 32, 16, 4},
    {2995, 4, 17, 128, 208, 43, 12, 4},
    {2999, 5, 17, 0, 224, 48, 48, 5},
    {3004, 5, 17, 0, 272, 48, 48, 5},
    // The war order windows: the row clock, the two sort buttons (normal,
    // pressed, hover, focus, disabled each) and the marker button.
    {3334, 1, 17, 300, 176, 12, 12, 1},
    {3335, 10, 17, 0, 336, 30, 16, 10},
    {3345, 5, 17, 300, 192, 14, 14, 5},
};

// The status sheet's and the job switch's pictures, on a page of their own
// (64): the sheet's dual-job and automatic buttons (normal, hover, focus,
// pressed), its OK and cancel buttons, the statistic labels, the dual-job
// label and caption icon, and the job level label.
constexpr Run kStatusUpRuns[] = {
    {1088, 8, 64, 0, 0, 94, 22, 4},     // dual-job and automatic buttons
    {1096, 8, 64, 0, 44, 74, 22, 8},    // OK and cancel buttons
    {564, 6, 64, 0, 66, 48, 12, 6},     // statistic labels STR .. MAG
    {542, 1, 64, 288, 66, 48, 12, 1},   // dual-job label
    {554, 1, 64, 336, 66, 36, 12, 1},   // job level label
    {3316, 1, 64, 372, 66, 24, 24, 1},  // caption icon
};

// Frame sets are 3 x 3 grids: 12-pixel corners, 24-pixel edges and centre.
struct FrameGrid {
    int32_t firstId, page, x, y;
};
constexpr FrameGrid kFrames[] = {
    {22, 8, 0, 0}, {31, 8, 48, 0}, {40, 8, 96, 0}, {49, 8, 144, 0}, {58, 8, 192, 0}, {67, 8, 240, 0},
    // The cash and point shops' frames behind names and behind figures.
    {1957, 57, 0, 0}, {1975, 57, 48, 0}, {3578, 57, 96, 0}, {3596, 57, 144, 0},
};

void AddFrame(std::vector<UiSpriteEntry>& rows, const FrameGrid& grid, bool skipStored) {
    constexpr int32_t kOffset[3] = {0, 12, 36};
    constexpr int32_t kSize[3] = {12, 24, 12};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
            const int32_t id = grid.firstId + row * 3 + col;
            if (skipStored && (id == 0 || id == 1 || id == 3)) continue;
            rows.push_back({grid.page, grid.x + kOffset[col], grid.y + kOffset[row], kSize[col], kSize[row], id});
        }
    }
}

std::vector<UiSpriteEntry> BuildRows() {
    // page, x, y, width, height, id. Ids are unique and lie in 0-4034.
    std::vector<UiSpriteEntry> rows = {
        {31, 0, 0, 23, 23, 4034},
        {7, 0, 36, 12, 12, 0},
        {2, 156, 153, 78, 17, 4033},
        {7, 0, 48, 12, 24, 3},
        {7, 12, 36, 24, 12, 1},
    };
    AddFrame(rows, FrameGrid{0, 7, 0, 36}, true);  // the default window frame around the stored pieces
    for (const FrameGrid& grid : kFrames) AddFrame(rows, grid, false);
    std::vector<Run> runs(std::begin(kRuns), std::end(kRuns));
    runs.insert(runs.end(), std::begin(kHudRuns), std::end(kHudRuns));
    runs.insert(runs.end(), std::begin(kFieldRuns), std::end(kFieldRuns));
    runs.insert(runs.end(), std::begin(kStatusRuns), std::end(kStatusRuns));
    runs.insert(runs.end(), std::begin(kTransRuns), std::end(kTransRuns));
    runs.insert(runs.end(), std::begin(kSocialRuns), std::end(kSocialRuns));
    runs.insert(runs.end(), std::begin(kPostRuns), std::end(kPostRuns));
    runs.insert(runs.end(), std::begin(kArchRuns), std::end(kArchRuns));
    runs.insert(runs.end(), std::begin(kStoryRuns), std::end(kStoryRuns));
    runs.insert(runs.end(), std::begin(kAbyssWarRuns), std::end(kAbyssWarRuns));
    runs.insert(runs.end(), std::begin(kWarResultRuns), std::end(kWarResultRuns));
    runs.insert(runs.end(), std::begin(kFriendRuns), std::end(kFriendRuns));
    runs.insert(runs.end(), std::begin(kGuideRuns), std::end(kGuideRuns));
    runs.insert(runs.end(), std::begin(kMapRuns), std::end(kMapRuns));
    runs.insert(runs.end(), std::begin(kShopRuns), std::end(kShopRuns));
    runs.insert(runs.end(), std::begin(kAppearanceRuns), std::end(kAppearanceRuns));
    runs.insert(runs.end(), std::begin(kCatalogueShopRuns), std::end(kCatalogueShopRuns));
    runs.insert(runs.end(), std::begin(kIrisGachaRuns), std::end(kIrisGachaRuns));
    runs.insert(runs.end(), std::begin(kPartnerProtectRuns), std::end(kPartnerProtectRuns));
    runs.insert(runs.end(), std::begin(kSkillRuns), std::end(kSkillRuns));
    runs.insert(runs.end(), std::begin(kTitleRuns), std::end(kTitleRuns));
    runs.insert(runs.end(), std::begin(kPartnerRuns), std::end(kPartnerRuns));
    runs.insert(runs.end(), std::begin(kAnotherBookRuns), std::end(kAnotherBookRuns));
    runs.insert(runs.end(), std::begin(kCraftRuns), std::end(kCraftRuns));
    runs.insert(runs.end(), std::begin(kItemServiceRuns), std::end(kItemServiceRuns));
    runs.insert(runs.end(), std::begin(kFusionRuns), std::end(kFusionRuns));
    runs.insert(runs.end(), std::begin(kSetExpansionRuns), std::end(kSetExpansionRuns));
    runs.insert(runs.end(), std::begin(kExpansionShopRuns), std::end(kExpansionShopRuns));
    runs.insert(runs.end(), std::begin(kMonsterGuideRuns), std::end(kMonsterGuideRuns));
    runs.insert(runs.end(), std::begin(kPreviewPanelRuns), std::end(kPreviewPanelRuns));
    runs.insert(runs.end(), std::begin(kGolemRuns), std::end(kGolemRuns));
    runs.insert(runs.end(), std::begin(kDemicRuns), std::end(kDemicRuns));
    runs.insert(runs.end(), std::begin(kDemCustomRuns), std::end(kDemCustomRuns));
    runs.insert(runs.end(), std::begin(kBinderRuns), std::end(kBinderRuns));
    runs.insert(runs.end(), std::begin(kIrisCardRuns), std::end(kIrisCardRuns));
    runs.insert(runs.end(), std::begin(kMailRuns), std::end(kMailRuns));
    runs.insert(runs.end(), std::begin(kStatusUpRuns), std::end(kStatusUpRuns));
    runs.insert(runs.end(), std::begin(kGardenRuns), std::end(kGardenRuns));
    for (const Run& run : runs) {
        for (int32_t i = 0; i < run.count; ++i) {
            rows.push_back({run.page, run.x + (i % run.perRow) * run.width, run.y + (i / run.perRow) * run.height,
                            run.width, run.height, run.firstId + i});
        }
    }
    return rows;
}

std::vector<UiSpriteEntry>& Rows() {
    static std::vector<UiSpriteEntry> rows = BuildRows();
    return rows;
}

}  // namespace

std::span<UiSpriteEntry> UiSpriteTableRows() { return Rows(); }
