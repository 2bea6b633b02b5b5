/*
 * Supplies the knight war windows' sample data: layouts, war orders with their parameter table,
 * text rows, and sprites painted by rectangle fills. An order refers to parameter rows by id, so
 * KnightWarSampleOrderInfo and KnightWarSampleOrderParams have to change together.
 * PaintKnightWarSprite is the way in for painting: it handles the result window's pictures itself
 * and passes other ids on to PaintKnightWarGaugeSprite, whose false means that nothing was
 * painted. The four armies and the four worlds keep one order throughout, in the colours, the
 * painted names and the numbered text keys.
 */
#include "tools/knight_war_samples.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// The result window: the result text, the result picture, then three rows
// (icon, plus sign, framed amount) 24 pixels apart.
const std::initializer_list<SampleLayoutWindow> kWarResultWindows = {
    {"UI_OFDEWARRESULT_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 180}}},
      {"RESULTSTR", {{"px", 12}, {"py", 10}, {"cx", 236}, {"cy", 16}}},
      {"BTLRESULT", {{"px", 50}, {"py", 32}, {"cx", 160}, {"cy", 48}}},
      {"PICCP", {{"px", 20}, {"py", 98}, {"cx", 24}, {"cy", 16}}},
      {"PICEXP", {{"px", 20}, {"py", 122}, {"cx", 24}, {"cy", 16}}},
      {"PICJOBEXP", {{"px", 20}, {"py", 146}, {"cx", 24}, {"cy", 16}}},
      {"PLUS", {{"px", 52}, {"py", 101}, {"cx", 8}, {"cy", 10}, {"yoffset", 24}}},
      {"CPFRAME", {{"px", 66}, {"py", 96}, {"cx", 170}, {"cy", 20}, {"yoffset", 24}}}}},
    {"UI_RECOVERRESULT_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 96}}},
      {"RECOVERSTR", {{"px", 12}, {"py", 10}, {"cx", 236}, {"cy", 16}}},
      {"BTLRESULT", {{"px", 50}, {"py", 34}, {"cx", 160}, {"cy", 48}}}}},
    // The military gauge: the bar, the points and the first bonus set in
    // the base (252 high); the second set and the group mark fold open
    // below it, the world bonuses below those.
    {"UI_MILITARYGAGE_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 252}, {"max_Y", 126}, {"army_Y", 100}, {"none_Y", 84},
                {"wbonus_Y", 128}, {"world_Y", 128}}},
      {"ICON", {{"px", 8}, {"py", 28}, {"cx", 16}, {"cy", 16}}},
      {"IMG_GAUGE_BG_L", {{"px", 26}, {"py", 28}, {"cx", 8}, {"cy", 16}}},
      {"IMG_GAUGE_BG_C", {{"px", 34}, {"py", 28}, {"cx", 240}, {"cy", 16}}},
      {"IMG_GAUGE_BG_R", {{"px", 274}, {"py", 28}, {"cx", 8}, {"cy", 16}}},
      {"IMG_GAUGE", {{"px", 26}, {"py", 28}, {"cx", 256}, {"cy", 16}}},
      {"STC_POINT_TAG", {{"px", 8}, {"py", 60}, {"cx", 80}, {"cy", 14}}},
      {"STC_POINT_TEXT", {{"px", 92}, {"py", 60}, {"cx", 200}, {"cy", 14}}},
      {"STC_BONUS_TAG", {{"px", 8}, {"py", 96}, {"cx", 200}, {"cy", 14}, {"addy", 168}}},
      {"STC_ARMYBONUS_TAG", {{"px", 16}, {"py", 118}, {"cx", 130}, {"cy", 14}, {"addy", 20}}},
      {"STC_ARMYBONUS_TEXT", {{"px", 24}, {"py", 138}, {"cx", 130}, {"cy", 14}}},
      {"STC_EXERCISESBONUS_TAG", {{"px", 156}, {"py", 118}, {"cx", 130}, {"cy", 14}, {"addy", 20}}},
      {"STC_EXERCISESBONUS_TEXT", {{"px", 164}, {"py", 138}, {"cx", 130}, {"cy", 14}}},
      {"STC_EXCELLENT_TAG", {{"px", 216}, {"py", 264}, {"cx", 76}, {"cy", 14}}},
      {"IMG_EXCELLENT", {{"px", 232}, {"py", 282}, {"cx", 48}, {"cy", 48}}},
      {"BTN_WINCHANGE", {{"px", 280}, {"py", 98}, {"cx", 10}, {"cy", 10}}},
      {"BTN_WINCHANGE2", {{"px", 280}, {"py", 236}, {"cx", 10}, {"cy", 10}}},
      {"STC_WORLD_TAG", {{"px", 8}, {"py", 258}, {"cx", 200}, {"cy", 14}}},
      {"STC_WORLD", {{"px", 70}, {"py", 276}, {"cx", 70}, {"cy", 14}, {"addy", 56}}},
      {"IMG_WORLD", {{"px", 16}, {"py", 276}, {"cx", 48}, {"cy", 48}}},
      {"STC_NEXTWORLD", {{"px", 70}, {"py", 348}, {"cx", 120}, {"cy", 14}}},
      {"STC_WORLDBONUS_TAG", {{"px", 146}, {"py", 276}, {"cx", 146}, {"cy", 14}, {"addy", 56}}},
      {"STC_WORLDBONUS_TEXT", {{"px", 154}, {"py", 294}, {"cx", 138}, {"cy", 14}, {"addy", 16}}}}},
    // The world gauge: the bar by world, then the two worlds (pictures,
    // names) with the bonuses, a line between them.
    {"UI_WORLDGAGE_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 300}, {"cy", 120}, {"maxY", 244}}},
      {"ICON", {{"px", 8}, {"py", 28}, {"cx", 16}, {"cy", 16}}},
      {"IMG_GAUGE_BG_L", {{"px", 26}, {"py", 28}, {"cx", 8}, {"cy", 16}}},
      {"IMG_GAUGE_BG_C", {{"px", 34}, {"py", 28}, {"cx", 240}, {"cy", 16}}},
      {"IMG_GAUGE_BG_R", {{"px", 274}, {"py", 28}, {"cx", 8}, {"cy", 16}}},
      {"IMG_GAUGE", {{"px", 26}, {"py", 28}, {"cx", 256}, {"cy", 16}}},
      {"STC_WORLD", {{"px", 72}, {"py", 64}, {"cx", 100}, {"cy", 14}, {"addy", 126}}},
      {"IMG_WORLD_0", {{"px", 16}, {"py", 64}, {"cx", 48}, {"cy", 48}}},
      {"IMG_WORLD_1", {{"px", 16}, {"py", 190}, {"cx", 48}, {"cy", 48}}},
      {"STC_WORLDBONUS_TAG", {{"px", 180}, {"py", 64}, {"cx", 114}, {"cy", 14}}},
      {"STC_WORLDBONUS_TEXT", {{"px", 184}, {"py", 84}, {"cx", 110}, {"cy", 14}, {"addy", 16}}}}},
    // The war order windows: the list with its scroll bar on top, the
    // filter and sort buttons below it (big form), then the detail of the
    // selected order; the big form's comment folds open below.
    {"UI_WARORDER_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 240}, {"cy", 290}, {"addy", 64}, {"miny", 220}, {"maxy", 480}}},
      {"SCBER_TITLE", {{"px", 214}, {"py", 26}, {"cx", 16}, {"cy", 150}}},
      {"POINT_TITLE_BG", {{"px", 0}, {"py", 0}, {"cx", 8}, {"cy", 204}}},
      {"RECT_TITLE_TEXT", {{"px", 26}, {"py", 30}, {"cx", 142}, {"cy", 12}, {"addy", 14}}},
      {"RECT_TITLE_ICON", {{"px", 10}, {"py", 30}, {"cx", 12}, {"cy", 12}}},
      {"RECT_TITLE_RESULT", {{"px", 168}, {"py", 30}, {"cx", 42}, {"cy", 12}}},
      {"RECT_TITLE_HELP", {{"px", 8}, {"py", 29}, {"cx", 204}, {"cy", 14}, {"addy", 14}}},
      {"STC_TITLE_FILTERTAG", {{"px", 12}, {"py", 184}, {"cx", 80}, {"cy", 14}}},
      {"CHKBTN_TITLE_FILTER", {{"px", 96}, {"py", 182}, {"cx", 16}, {"cy", 16}}},
      {"BTN_TITLE_SORT", {{"px", 160}, {"py", 182}, {"cx", 30}, {"cy", 16}, {"addx", 34}}},
      {"STC_DETAIL_TAG", {{"px", 12}, {"py", 208}, {"cx", 200}, {"cy", 14}}},
      {"BTN_COMMENT", {{"px", 220}, {"py", 208}, {"cx", 10}, {"cy", 10}}},
      {"RECT_DETAIL_FRAME", {{"px", 8}, {"py", 222}, {"cx", 224}, {"cy", 60}}},
      {"STC_DETAIL_TEXT", {{"px", 14}, {"py", 230}, {"cx", 214}, {"cy", 14}, {"addy", 18}}},
      {"BTN_DETAIL_ICON", {{"px", 212}, {"py", 226}, {"cx", 14}, {"cy", 14}, {"addy", 18}}},
      {"STC_COMMENT", {{"px", 14}, {"py", 296}, {"cx", 214}, {"cy", 56}}},
      {"RC_COMMENT", {{"px", 8}, {"py", 290}, {"cx", 224}, {"cy", 60}}}}},
    {"UI_WARORDER_MINIWND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 240}, {"cy", 252}}},
      {"SCBER_TITLE", {{"px", 214}, {"py", 26}, {"cx", 16}, {"cy", 156}}},
      {"POINT_TITLE_BG", {{"px", 0}, {"py", 0}, {"cx", 8}, {"cy", 204}}},
      {"STC_TITLE_TEXT", {{"px", 30}, {"py", 34}, {"cx", 140}, {"cy", 12}, {"addy", 14}}},
      {"STC_TITLE_RESULT", {{"px", 172}, {"py", 34}, {"cx", 40}, {"cy", 12}}},
      {"RECT_TITLE_ICON", {{"px", 10}, {"py", 30}, {"cx", 12}, {"cy", 12}}},
      {"STC_DETAIL_TAG", {{"px", 12}, {"py", 190}, {"cx", 200}, {"cy", 14}}},
      {"RECT_DETAIL_FRAME", {{"px", 8}, {"py", 200}, {"cx", 224}, {"cy", 48}}},
      {"STC_DETAIL_TEXT", {{"px", 14}, {"py", 208}, {"cx", 214}, {"cy", 12}, {"addy", 13}}},
      {"BTN_DETAIL_ICON", {{"px", 212}, {"py", 202}, {"cx", 14}, {"cy", 14}, {"addy", 13}}}}},
    {"UI_CAPTURERECEPTION_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 84}}},
      {"STR", {{"px", 12}, {"py", 12}, {"cx", 236}, {"cy", 32}}},
      {"BTN", {{"px", 62}, {"py", 56}, {"cx", 56}, {"cy", 16}, {"addx", 80}}}}},
};

}  // namespace

namespace {

// One of the three target slots of an order. A slot that is not used holds -1 in its numbers and
// an empty text, as the last two of order 2 do.
struct SampleOrderTarget {
    // 0 or 1 in a used slot, -1 in an empty one. Order 1 has both kinds: reaching the gate and
    // defeating the guards are in group 0, the ten minutes in group 1.
    int group;
    // Id of a row of KnightWarSampleOrderParams, which holds the figures behind the text: 102
    // carries the 5 of "Defeat five gate guards", 103 the 10 of "Ten minutes pass".
    int paramId;
    const char* text;
    // 0 for the targets that have a minimap point and -1 for those without, so it should be set
    // together with pointX and pointY.
    int marker;
    // In the samples the point is the middle of an area in the parameter rows: 12, 22 for the area
    // 10, 20 to 14, 24 of row 101, and 30, 8 for the area 26, 4 to 34, 12 of row 104.
    int pointX, pointY;  // the first minimap point; -1 none
};

// One war order before it is spread over the 80 cells of its table row. The text members must stay
// free of commas, since JoinCells does not quote them.
struct SampleOrder {
    int id;
    const char* name;
    const char* comment;
    // Id of the parameter row with the approach area, 0 when the order has none: order 2 uses row
    // 104, order 1 uses no row.
    int approach;
    // Id of the parameter row with the opening announcement and its music, 0 for none. Order 1
    // uses row 110; order 2 starts without one.
    int startParam;
    int mode;
    // The table row has room for exactly three targets, so unused slots are written out too and
    // not left away.
    SampleOrderTarget targets[3];
    // Ids of the parameter rows announced at the end: 111 for success and 112 for failure. Order 2
    // has 0 for failure, so no row belongs to it.
    int successParam, failureParam;
    int colour;
};

// Joins the cells with commas and adds the line end. An empty list gives the line end alone.
// Nothing is quoted, so a comma inside a cell would move the cells after it one column on.
std::string JoinCells(const std::vector<std::string>& cells) {
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) row += (i > 0 ? "," : "") + cells[i];
    return row + "\r\n";
}

}  // namespace

// Writes one row of 80 cells for each order. Cells 17 to 58 hold the three targets in blocks of
// 14, with the order's own values before and after them.
std::string KnightWarSampleOrderInfo() {
    static constexpr SampleOrder kOrders[] = {
        {1, "Take the east gate", "Break through the east gate.$RThe guards fall back once five are down.", 0, 110, 0,
         {{0, 101, "Reach the east gate", 0, 12, 22}, {0, 102, "Defeat five gate guards", -1, -1, -1},
          {1, 103, "Ten minutes pass", -1, -1, -1}},
         111, 112, -1},
        {2, "Guard the bridge", "Hold the old bridge until the bell.", 104, 0, 1,
         {{0, 103, "Hold the bridge", 0, 30, 8}, {-1, -1, "", -1, -1, -1}, {-1, -1, "", -1, -1, -1}}, 111, 0, 0},
    };
    std::string text;
    for (const SampleOrder& o : kOrders) {
        // A fresh set of cells for each order, so nothing of the order before is carried over.
        // Cells not assigned below, such as 4, 5 and 60 to 68, go out as 0.
        std::vector<std::string> cells(80, "0");
        cells[0] = std::to_string(o.id);
        cells[1] = o.name;
        cells[2] = o.comment;
        cells[3] = std::to_string(o.approach);
        cells[6] = std::to_string(o.startParam);
        cells[16] = std::to_string(o.mode);
        for (int k = 0; k < 3; ++k) {
            const SampleOrderTarget& t = o.targets[k];
            // Each target takes 14 cells: four values and five point pairs, 4 + 5 * 2 = 14. The
            // blocks start at 17, 31 and 45, and the last one ends at 58, right before the success
            // cell 59. A change to the block size would therefore run into the cells behind it.
            const int m = 17 + 14 * k;
            cells[static_cast<size_t>(m)] = std::to_string(t.group);
            cells[static_cast<size_t>(m + 1)] = std::to_string(t.paramId);
            // An unused slot writes its empty text here and so replaces the default 0, which would
            // otherwise stand as the target's text.
            cells[static_cast<size_t>(m + 2)] = t.text;
            cells[static_cast<size_t>(m + 3)] = std::to_string(t.marker);
            // The row has room for five points but a target supplies only the first. The other
            // four are set to -1 because the default 0 could be taken for a coordinate. In the
            // first block the pairs are cells 21 and 22, then 23 and 24, up to 29 and 30.
            for (int p = 0; p < 5; ++p) {
                cells[static_cast<size_t>(m + 4 + 2 * p)] = std::to_string(p == 0 ? t.pointX : -1);
                cells[static_cast<size_t>(m + 5 + 2 * p)] = std::to_string(p == 0 ? t.pointY : -1);
            }
        }
        // Success, failure and colour stand ten cells apart, at 59, 69 and 79; the cells between
        // them stay 0. Cell 79 is the last of the 80.
        cells[59] = std::to_string(o.successParam);
        cells[69] = std::to_string(o.failureParam);
        cells[79] = std::to_string(o.colour);
        text += JoinCells(cells);
    }
    return text;
}

// The rows that the orders point to, 15 cells each. 101 to 104 are conditions, each with one kind
// of figure set: a target area, 5 enemies, 10 minutes, an approach area. 110 to 112 are
// announcements, with 0 instead of -1 in the flag and a text behind it. The text is not quoted, so
// it must stay free of commas or the music and priority cells would shift.
std::string KnightWarSampleOrderParams() {
    // id; approach area; enemies; target area; minutes; announcement flag,
    // text; music, priority.
    return "101,0,0,0,0,0,10,20,14,24,0,-1,,0,0\r\n"
           "102,0,0,0,0,5,0,0,0,0,0,-1,,0,0\r\n"
           "103,0,0,0,0,0,0,0,0,0,10,-1,,0,0\r\n"
           "104,26,4,34,12,0,0,0,0,0,0,-1,,0,0\r\n"
           "110,0,0,0,0,0,0,0,0,0,0,0,Order: take the east gate!,1150,5\r\n"
           "111,0,0,0,0,0,0,0,0,0,0,0,The order is fulfilled!,0,0\r\n"
           "112,0,0,0,0,0,0,0,0,0,0,0,The order has failed.,0,0\r\n";
}

// Both gauge windows build the bar from three background pieces, 26 to 34, 34 to 274 and 274 to
// 282, and lay IMG_GAUGE over the same stretch: 8 + 240 + 8 = 256, from 26. A change of one width
// has to be carried into the other three elements and into both windows. In the result window the
// icons stand at 98, 122 and 146, the same step of 24 as the yoffset of PLUS and CPFRAME.
void AppendKnightWarSampleWindows(std::string& xml) { AppendSampleWindows(xml, kWarResultWindows); }

namespace {

// The four groups' colours (east, west, south, north) and the four worlds'.
constexpr uint32_t kGroupColours[4] = {0xFFC03030, 0xFF3060C0, 0xFF30A040, 0xFFC0A020};
// Ordered as the painted names BRIMSA, CORVALE, TOLMUND and HASKEL. The bars and the worlds' marks
// both index this array, so a colour changed here changes both.
constexpr uint32_t kWorldColours[4] = {0xFFB05020, 0xFF2090A0, 0xFF8040B0, 0xFF707070};

// Tests the id against one range after another. The ranges do not overlap, so their order does not
// matter; together they cover 2979 to 3008 and 3334 to 3349. The small pictures use fixed pixel
// offsets, so their boxes must be large enough to hold them.
bool PaintKnightWarGaugeSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // The pole is 2 by 12 from 3, 2 and the flag 8 by 6 beside it, so the drawing reaches 13 to
    // the right and 14 down. That fits the 16 by 16 of the ICON elements; in a smaller box it
    // would run over the edge.
    if (id == 2979) {  // the gauge icon: a banner
        fill(row.x, row.y, row.width, row.height, 0xFF402818);
        fill(row.x + 3, row.y + 2, 2, 12, 0xFFE0C080);
        fill(row.x + 5, row.y + 2, 8, 6, 0xFFC03030);
        return true;
    }
    // The three ids are the left, middle and right pieces of one frame. Each has the top and
    // bottom edge, but only 2980 has a left edge and only 2982 a right one, so that side by side
    // they show a single rim without lines at the joints.
    if (id >= 2980 && id <= 2982) {  // the gauge's rim over a faint shade
        fill(row.x, row.y, row.width, row.height, 0x20000000);
        fill(row.x, row.y, row.width, 2, 0xFFE0C080);
        fill(row.x, row.y + row.height - 2, row.width, 2, 0xFFE0C080);
        if (id == 2980) fill(row.x, row.y, 2, row.height, 0xFFE0C080);
        if (id == 2982) fill(row.x + row.width - 2, row.y, 2, row.height, 0xFFE0C080);
        return true;
    }
    // The two runs lie on either side of the army names 2987 to 2990, so each has its own base:
    // 2985 - 2983 = 2 is the south's green, 2992 - 2991 = 1 is Corvale's colour. The outer test
    // keeps both indexes within 0..3.
    if ((id >= 2983 && id <= 2986) || (id >= 2991 && id <= 2994)) {  // bars
        const bool world = id >= 2991;
        const uint32_t colour = world ? kWorldColours[id - 2991] : kGroupColours[id - 2983];
        fill(row.x, row.y, row.width, row.height, colour);
        // A lighter strip over the top two rows; it has to follow the body, which would cover it.
        fill(row.x, row.y, row.width, 2, 0x60FFFFFF);
        return true;
    }
    // Works like the bars, with the runs 2987 to 2990 for the armies and 2995 to 2998 for the
    // worlds: 2996 - 2995 = 1 gives CORVALE. The shade behind the name is largely transparent, its
    // alpha being 0x30 out of 0xFF.
    if ((id >= 2987 && id <= 2990) || (id >= 2995 && id <= 2998)) {  // the bars' names
        static constexpr std::string_view kGroups[4] = {"EAST", "WEST", "SOUTH", "NORTH"};
        static constexpr std::string_view kWorlds[4] = {"BRIMSA", "CORVALE", "TOLMUND", "HASKEL"};
        const bool world = id >= 2995;
        fill(row.x, row.y, row.width, row.height, 0x30000000);
        PaintSpriteLabel(fill, row, world ? kWorlds[id - 2995] : kGroups[id - 2987], 0xFFFFFFFF);
        return true;
    }
    if (id == 3334) {  // the row clock
        // The face leaves one pixel free on each side, which the rim then takes. The two hands are
        // drawn last and meet at 5, 6; they need a box at least 10 wide and 8 high to stay inside
        // the rim.
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, 0xFFF0E0A0);
        PaintSpriteRim(fill, row, 0xFF604020);
        fill(row.x + 5, row.y + 3, 2, 4, 0xFF402010);
        fill(row.x + 5, row.y + 6, 4, 1, 0xFF402010);
        return true;
    }
    if (id >= 3335 && id <= 3344) {  // the sort buttons: "No." and "ST" in five states
        // Five states for each of two buttons, so the remainder by 5 gives the state and the half
        // gives the button. Id 3342 is 7 past the start: 7 % 5 = 2, and as it is not below 3340 it
        // reads ST.
        const int32_t state = (id - 3335) % 5;
        // States 0 and 3 share the default body and are told apart by the yellow rim of state 3
        // below. State 4 is grey, in the body here and in the label.
        const uint32_t body = state == 1 ? 0xFF305080 : state == 4 ? 0xFF404040 : state == 2 ? 0xFF4070A0 : 0xFF3A4A68;
        fill(row.x, row.y, row.width, row.height, body);
        PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : 0xFFA0B0D0);
        PaintSpriteLabel(fill, row, id < 3340 ? "NO" : "ST", state == 4 ? 0xFF808080 : 0xFFFFFFFF);
        return true;
    }
    if (id >= 3345 && id <= 3349) {  // the marker button: a pin
        // The states are numbered as for the sort buttons, but state 2 has no colour of its own
        // here, so 3345 and 3347 come out alike.
        const int32_t state = id - 3345;
        fill(row.x, row.y, row.width, row.height, state == 4 ? 0xFF404040 : state == 1 ? 0xFF20406A : 0xFF305080);
        PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : 0xFFC0E0FF);
        // The pin's head, 4 by 5, with its point directly below: the head ends at row 3 + 5 = 8,
        // where the point begins.
        fill(row.x + 5, row.y + 3, 4, 5, 0xFFFF6040);
        fill(row.x + 6, row.y + 8, 2, 3, 0xFFFFFFFF);
        return true;
    }
    // Ten marks in one run: 0 for none, 1 to 4 the armies, 5 to 8 the worlds, 9 the question mark.
    // Id 3005 has index 6, which gives CO on kWorldColours[6 - 5], Corvale's colour.
    if (id >= 2999 && id <= 3008) {  // the marks and the worlds' pictures
        static constexpr std::string_view kMarks[10] = {"NONE", "E", "W", "S", "N", "BR", "CO", "TO", "HA", "?"};
        const auto at = static_cast<size_t>(id - 2999);
        // Indexes 0 and 9 belong to neither an army nor a world and keep this grey; the two tests
        // below replace it for the rest.
        uint32_t body = 0xFF303030;
        if (at >= 1 && at <= 4) body = kGroupColours[at - 1];
        if (at >= 5 && at <= 8) body = kWorldColours[at - 5];
        fill(row.x, row.y, row.width, row.height, body);
        PaintSpriteRim(fill, row, 0xFFE0C080);
        // NONE has four letters and is drawn at scale 1; the other marks have one or two and are
        // drawn at scale 2.
        PaintSpriteLabel(fill, row, kMarks[at], 0xFFFFFFFF, at == 0 ? 1 : 2);
        return true;
    }
    return false;
}

}  // namespace

// Returns true when the id was painted here or by the gauge helper. False means that the page was
// not touched, so the caller can try another painter.
bool PaintKnightWarSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id == 2175 || id == 642 || id == 643) {  // the amounts' icons
        static constexpr std::string_view kIconLabels[3] = {"CP", "EXP", "JOB"};
        // The three ids are not in one run, so 2175 gets index 0 by hand and 642 and 643 are moved
        // up to 1 and 2. The subtraction is reached only for those two ids.
        const size_t at = id == 2175 ? 0 : static_cast<size_t>(id - 642 + 1);
        fill(row.x, row.y, row.width, row.height, 0xFF30405A);
        PaintSpriteRim(fill, row, 0xFFC0D0F0);
        PaintSpriteLabel(fill, row, kIconLabels[at], 0xFFFFF0A0);
        return true;
    }
    if (id >= 2186 && id <= 2192) {  // the result pictures
        static constexpr std::string_view kResults[7] = {"RECOVERED", "DEFENDED", "BREACHED", "VICTORY",
                                                         "DEFEAT",    "DRAW",     "TRIUMPH"};
        // The bodies pair with kResults by index: 2189 - 2186 = 3 gives VICTORY on 0xF0505018.
        // Their alpha is 0xF0, so the pictures are not fully opaque.
        static constexpr uint32_t kBodies[7] = {0xF0204838, 0xF0203858, 0xF0502020, 0xF0505018,
                                                0xF0402020, 0xF0383838, 0xF0604010};
        const auto at = static_cast<size_t>(id - 2186);
        fill(row.x, row.y, row.width, row.height, kBodies[at]);
        PaintSpriteRim(fill, row, 0xFFE0C080);
        // Two thin lines inside the rim, each with three pixels between it and the edge. In a box
        // 48 high they lie on rows 3 and 48 - 4 = 44, which leaves rows 45 to 47 below. The width
        // is cut by 6 to leave the same three pixels at both ends.
        fill(row.x + 3, row.y + 3, row.width - 6, 1, 0xFFE0C080);
        fill(row.x + 3, row.y + row.height - 4, row.width - 6, 1, 0xFFE0C080);
        PaintSpriteLabel(fill, row, kResults[at], 0xFFFFFFFF, 2);
        return true;
    }
    // Ids outside the result window's pictures go on to the gauge and order sprites, and that
    // answer is returned as it is.
    return PaintKnightWarGaugeSprite(row, fill);
}

// The numbered keys follow the order used by the painters: directions 0 to 3 are east, west, south
// and north, world names 0 to 3 are Brimsa, Corvale, Tolmund and Haskel. The world names are
// written under two sets of keys, one for each gauge window, so a renamed world has to be changed
// in both and in the painted names.
std::string KnightWarSampleTexts() {
    // Values with %s, %d or %.2f are patterns still to be filled in, while others, such as "Attack
    // +5%", hold a bare percent sign and are plain text. Spaces at either end, as in " - in
    // battle" and "Order ", are part of the value and keep it apart from what is joined to it.
    static constexpr const char* kRows[][2] = {
        {"GAME_SMSG_KNIGHTWAR_NOWJOIN", " - in battle"},
        {"GAME_SMSG_KNIGHTWAR_EAST_GRP", "East army"},
        {"GAME_SMSG_KNIGHTWAR_WEST_GRP", "West army"},
        {"GAME_SMSG_KNIGHTWAR_SOUTH_GRP", "South army"},
        {"GAME_SMSG_KNIGHTWAR_NORTH_GRP", "North army"},
        {"GAME_SMSG_KNIGHTWAR_BRIMSA_GRP", "Brimsa army"},
        {"GAME_SMSG_KNIGHTWAR_CORVALE_GRP", "Corvale army"},
        {"GAME_SMSG_KNIGHTWAR_TOLMUND_GRP", "Tolmund army"},
        {"GAME_SMSG_KNIGHTWAR_HASKEL_GRP", "Haskel army"},
        {"GAME_MILITARYGAGEWND_DIRECTION_0", "the east"},
        {"GAME_MILITARYGAGEWND_DIRECTION_1", "the west"},
        {"GAME_MILITARYGAGEWND_DIRECTION_2", "the south"},
        {"GAME_MILITARYGAGEWND_DIRECTION_3", "the north"},
        {"GAME_MILITARYGAGEWND_WORLDNAME_0", "Brimsa"},
        {"GAME_MILITARYGAGEWND_WORLDNAME_1", "Corvale"},
        {"GAME_MILITARYGAGEWND_WORLDNAME_2", "Tolmund"},
        {"GAME_MILITARYGAGEWND_WORLDNAME_3", "Haskel"},
        {"GAME_SMSG_KNIGHTWAR_FAVOR_TAG", "Rules"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_MERIT0", "Double points for %s"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_MERIT1", "Supplies for %s"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_MERIT2", "Swift march for %s"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_MERIT3", "Banner guard for %s"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_DEMERIT0", "Fog: no map marks"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_DEMERIT1", "Mud: slower steps"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_DEMERIT2", "Storm: no healing"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_DEMERIT3", "Curfew: no items"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_TIME_TAG", "Ends in"},
        {"GAME_SMSG_KNIGHTWAR_FREERULE_TIME_TEXT", "%d min"},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT", "A favour rule begins."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_START", "The battle opens with a favour rule."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_BLOCK", "Favour for %s begins."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_BLOCK_START", "The battle opens with favour for %s."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_END", "The favour rule ended."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_MERIT_BLOCK_END", "Favour for %s ended."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_DEMERIT", "A hardship rule begins."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_DEMERIT_START", "The battle opens with a hardship rule."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_DEMERIT_END", "A hardship rule ended."},
        {"GAME_SMSG_KNIGHTWAR_ANNOUNCE_NOLEADER", "An army lost its leader."},
        {"GAME_SMSG_KNIGHTWAR_HANDI_TAG", "Handicap"},
        {"GAME_SMSG_KNIGHTWAR_HANDI_0", "Rules battle x%.2f"},
        {"GAME_SMSG_KNIGHTWAR_HANDI_1", "Points x%.2f"},
        {"GAME_SMSG_KNIGHTWAR_HANDI_2", "Damage x%.2f"},
        {"GAME_SMSG_KNIGHTWAR_HANDI_3", "Defence x%.2f"},
        {"GAME_SMSG_KNIGHTWAR_ITEM_TAG", "Supply crates"},
        {"GAME_SMSG_KNIGHTWAR_MINUTE", "min"},
        {"GAME_SMSG_KNIGHTWAR_REGSTATE", "Knight war entries"},
        {"GAME_SMSG_KNIGHTWAR_MAP", "Map"},
        {"GAME_SMSG_KNIGHTWAR_RULE", "Rule"},
        {"GAME_SMSG_KNIGHT_RULE_PACKTRAIN", "Escort the pack train"},
        {"GAME_SMSG_KNIGHT_RULE_LEADER", "Defeat the leaders"},
        {"GAME_SMSG_KNIGHT_RULE_FREE", "Free rules"},
        {"GAME_SMSG_KNIGHTWAR_RESULT", "Knight war result"},
        {"GAME_SMSG_KNIGHTWAR_PRIZENAMEINFO", "Standing"},
        {"GAME_SMSG_KNIGHTWAR_INFOCAPTION0", "Battle"},
        {"GAME_SMSG_KNIGHTWAR_INFOCAPTION1", "Rules"},
        {"GAME_SMSG_KNIGHTWAR_INFOCAPTION2", "Bonus"},
        {"GAME_SMSG_KNIGHTWAR_INFOCAPTION3", "Total"},
        {"GAME_SMSG_KNIGHTWAR_INFOCAPTION4", "Rank points"},
        {"GAME_SMSG_KNIGHTWAR_PRIZENAME1", "Most foes defeated"},
        {"GAME_SMSG_KNIGHTWAR_PRIZENAME2", "Most points won"},
        {"GAME_SMSG_KNIGHTWAR_PRIZENAME3", "Best healer"},
        {"GAME_SMSG_KNIGHTWAR_PRIZENAME4", "Best supplier"},
        {"GAME_SMSG_KNIGHTWAR_PRIZENAME5", "Banner bearers"},
        {"GAME_SMSG_KNIGHTWAR_PRIZENAME6", "Steadfast"},
        {"GAME_SMSG_KNIGHTWAR_PRIZECAPTION1", "Foes"},
        {"GAME_SMSG_KNIGHTWAR_PRIZECAPTION2", "Points"},
        {"GAME_SMSG_KNIGHTWAR_PRIZECAPTION3", "Healed"},
        {"GAME_SMSG_KNIGHTWAR_PRIZECAPTION4", "Crates"},
        {"GAME_SMSG_KNIGHTWAR_PRIZECAPTION5", "Banners"},
        {"GAME_SMSG_KNIGHTWAR_PRIZECAPTION6", "Minutes"},
        {"GAME_MILITARYGAGEWND_TITLE", "Army standing"},
        {"GAME_MILITARYGAGEWND_POINT_TAG", "Your points"},
        {"GAME_MILITARYGAGEWND_POINT_TEXT", "%d / %d"},
        {"GAME_MILITARYGAGEWND_BONUSTAG_0", "Army bonuses"},
        {"GAME_MILITARYGAGEWND_BONUSTAG_1", "Leading army's bonuses"},
        {"GAME_MILITARYGAGEWND_ARMYBONUSTAG", "Army"},
        {"GAME_MILITARYGAGEWND_EXERCISESBONUSTAG", "Exercises"},
        {"GAME_MILITARYGAGEWND_ARMYBONUS_0", "Attack +5%"},
        {"GAME_MILITARYGAGEWND_ARMYBONUS_1", "Defence +5%"},
        {"GAME_MILITARYGAGEWND_ARMYBONUS_2", "Speed +5%"},
        {"GAME_MILITARYGAGEWND_ARMYBONUS_3", "Healing +10%"},
        {"GAME_MILITARYGAGEWND_ARMYBONUS_4", "Experience +10%"},
        {"GAME_MILITARYGAGEWND_EXERCISESBONUS_0", "Drill points x2"},
        {"GAME_MILITARYGAGEWND_EXERCISESBONUS_1", "Free repairs"},
        {"GAME_MILITARYGAGEWND_EXERCISESBONUS_2", "Supply +1"},
        {"GAME_MILITARYGAGEWND_EXERCISESBONUS_3", "Rations +1"},
        {"GAME_MILITARYGAGEWND_EXCELLENTTAG", "Your army"},
        {"GAME_MILITARYGAGEWND_HELP_BONUS", "The leading army's bonuses"},
        {"GAME_MILITARYGAGEWND_WORLDTAG_0", "This world"},
        {"GAME_MILITARYGAGEWND_WORLDTAG_1", "Next world"},
        {"GAME_MILITARYGAGEWND_WORLDBONUS_NEXT_NONE", "No next world"},
        {"GAME_MILITARYGAGEWND_WORLDBONUSTAG_0", "This world's bonus"},
        {"GAME_MILITARYGAGEWND_WORLDBONUSTAG_1", "Next world's bonus"},
        {"GAME_MILITARYGAGEWND_WORLDBONUS_0", "Experience x%.2f"},
        {"GAME_MILITARYGAGEWND_WORLDBONUS_1", "Drops x%.2f"},
        {"GAME_WORLDGAGEWND_TITLE", "World standing"},
        {"GAME_WORLDGAGEWND_WORLDTAG_0", "Your world"},
        {"GAME_WORLDGAGEWND_WORLDTAG_1", "Rival world"},
        {"GAME_WORLDGAGEWND_WORLDBONUS_TITLE", "World bonuses"},
        {"GAME_WORLDGAGEWND_WORLDBONUS_0", "Experience x%.2f"},
        {"GAME_WORLDGAGEWND_WORLDBONUS_1", "Drops x%.2f"},
        {"GAME_WORLDGAGEWND_WORLDNAME_0", "Brimsa"},
        {"GAME_WORLDGAGEWND_WORLDNAME_1", "Corvale"},
        {"GAME_WORLDGAGEWND_WORLDNAME_2", "Tolmund"},
        {"GAME_WORLDGAGEWND_WORLDNAME_3", "Haskel"},
        {"GAME_WARORDERWND_TITLE", "War orders"},
        {"GAME_WARORDERWND_FILTERTAG", "Show all"},
        {"GAME_WARORDERWND_DETAIL_TAG", "Order "},
        {"GAME_WARORDERWND_DETAIL0", "Goal"},
        {"GAME_WARORDERWND_DETAIL1", "Fails if"},
        {"GAME_WARORDERWND_DETAIL_MINI_TAG0", "1"},
        {"GAME_WARORDERWND_DETAIL_MINI_TAG1", "2"},
        {"GAME_WARORDERWND_DETAIL_MINI_TAG2", "3"},
        {"GAME_WARORDERWND_DETAIL_RESULT", "Done"},
        {"GAME_WARORDERWND_DETAIL_ENEMY", "%d left"},
        {"GAME_WARORDERWND_DETAIL_MINI_PARAM0", "%d left"},
        {"GAME_WARORDERWND_DETAIL_TIME", "%d min"},
        {"GAME_WARORDERWND_DETAIL_MINI_PARAM1", "%d min"},
        {"GAME_WARORDERWND_DETAIL_MINI_PARAM1_LAST", "< 1 min"},
        {"GAME_WARORDERWND_LIST_RESULT0", "Success"},
        {"GAME_WARORDERWND_LIST_RESULT1", "Failed"},
        {"GAME_MINIMAP_OPENERROR", "Show the minimap first."},
        {"GAME_SMSG_OFFWAR_RESULT", "Offence result"},
        {"GAME_SMSG_DEFWAR_RESULT", "Defence result"},
        {"GAME_SMSG_OFFWAR_RESULTSTR", "The offence is over. Your gains:"},
        {"GAME_SMSG_DEFWAR_RESULTSTR", "The defence is over. Your gains:"},
        {"GAME_SMSG_OADWAR_RECOVER", "Recovery"},
        {"GAME_SMSG_OADWAR_RECOVERSTR", "The fort was taken back."},
        {"GAME_CAPTURERECEPTIONWND_STR", "A capture follows. Will you take part?"},
    };
    std::string text;
    // The key is made a std::string first, because two C strings cannot be added. The value is
    // quoted and may hold commas, but a double quote inside it would not be escaped.
    for (const auto& row : kRows) text += std::string(row[0]) + ",\"" + row[1] + "\"\r\n";
    return text;
}

}  // namespace tools
