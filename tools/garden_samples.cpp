/*
 * Builds sample texts, item rows, icons, window layouts and sprites for the flying garden and
 * castle windows. Item rows and icons come from the same constant table, so an item and its
 * picture always share an id. Texts, layouts and sprites also take in the castle shop's share, so
 * a caller asks here once for both. Painting has a single entry point that picks a painter by
 * sprite id range, and the painter works out turn, tab or state from the id. No state is kept
 * between calls: results are returned or go into the caller's string, writer or fill callback.
 */
#include "tools/garden_samples.h"

#include <span>
#include <vector>

#include "tools/castle_shop_samples.h"
#include "tools/hud_samples.h"
#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// One entry of the sample table below. The id serves as row key, as picture number and as the stem
// of the icon's file name, so two entries must not share one. The colour is written as alpha, red,
// green, blue, and each entry has full alpha 0xFF.
struct GardenSampleItem {
    int32_t id;
    const char* name;
    const char* kind;
    uint32_t iconColour;  // the picture "<id>p.TGA" of the item icons
};

// The making window's pictures, then garden parts (kinds 25..34) and the
// two castle parts (kinds 38 and 39); each item is its own picture.
constexpr GardenSampleItem kGardenSampleItems[] = {
    {10027300, "Garden deed", "USE", 0xFFE8D8A0},          {10028900, "Sky chart", "USE", 0xFF6090D0},
    {10027900, "Stump seedling", "USE", 0xFF70A040},       {10027600, "Cloud anchor", "USE", 0xFFB0B8C8},
    {10028000, "Sail cloth", "USE", 0xFFF0ECE0},           {10028100, "Finished sail", "USE", 0xFFD8D0B8},
    {10028200, "Garden charter", "USE", 0xFFC09040},       {6501, "Meadow floor", "FG_GARDEN_FLOOR", 0xFF58A848},
    {6502, "Old stump", "FG_STUMP_BASE", 0xFF7A5A38},      {6503, "Stump sail", "FG_STUMP_SAIL", 0xFFE0E0D0},
    {6504, "Cottage", "FG_GARDEN_MODELHOUSE", 0xFFD0A070}, {6505, "Red roof", "FG_HOUSE_ROOF", 0xFFC03828},
    {6506, "Stone wall", "FG_HOUSE_WALL", 0xFF989088},     {6507, "Oak floor", "FG_ROOM_FLOOR", 0xFFA87840},
    {6508, "Papered wall", "FG_ROOM_WALL", 0xFFE8D0C0},    {6509, "Flying sail", "FG_FLYING_SAIL", 0xFF80C0E8},
    {6511, "Marble hall floor", "FF_ROOM_FLOOR", 0xFFE0E0E8}, {6512, "Tapestry wall", "FF_ROOM_WALL", 0xFF8A3060},
};

}  // namespace

// Turns each table entry into one item row by handing FullItemRow the few columns that matter here
// as pairs of column number and text. Rows come out in table order.
std::string GardenSampleItemRows() {
    std::string rows;
    for (const GardenSampleItem& item : kGardenSampleItems) {
        const std::string id = std::to_string(item.id);
        // Columns 0 and 2 both get the id: the item is its own picture, which is why
        // AddGardenSampleItemIcons can name the files from the same id. Column 6 is "1" for every
        // item.
        rows += FullItemRow({{0, id}, {2, id}, {3, item.name}, {5, item.kind}, {6, "1"}});
    }
    return rows;
}

// Adds one picture per table entry to the caller's archive, in table order. It must walk the same
// table as GardenSampleItemRows, or a row would point to a picture that was not added.
void AddGardenSampleItemIcons(ArchiveWriter& writer) {
    for (const GardenSampleItem& item : kGardenSampleItems) {
        // The picture needs a named variable because the span passed to Add owns no bytes. The
        // vector is destroyed at the end of each pass, and the span is valid only until then.
        const std::vector<uint8_t> picture = SampleIconPicture(item.iconColour);
        // Item 6501 becomes "6501p.TGA"; the id is written without padding.
        writer.Add(std::to_string(item.id) + "p.TGA", std::span<const uint8_t>(picture));
    }
}

// Collects the rows in one string behind a "#" heading line, then adds the castle shop's rows. The
// keys are what other code looks up, so a value may be reworded freely, but a key may not.
std::string GardenSampleTexts() {
    std::string text = "# Flying garden, castle and farm windows.\r\n";
    // Appends KEY,"value" and a CR LF to the captured text, so "Stored" ends up between double
    // quotes. The value goes in unescaped, so it must hold no double quote itself. Wrapping key in
    // std::string is needed because two plain char pointers cannot be joined with +.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_FLYGARDEN_WAREHOUSE_WND", "Garden warehouse");
    row("GAME_FLYGARDEN_WH_TEXT", "Stored");
    row("GAME_FLYGARDEN_WH_OVER", "The garden warehouse is full.");
    row("GAME_FURNITURELIST_TITLE", "Furniture");
    row("GAME_FURNITURELIST_NONE", "No furniture is placed here.");
    // The placeholders are part of the contract with whoever formats the text: a new wording must
    // keep their number, order and type. Here that is one integer.
    row("GAME_FURNITURELIST_NUM", "%d pieces");
    row("GAME_FURNITURELIST_HIDE_MSG", "Some of the castle's furniture is put away.");
    row("GAME_FURNITURESETWND", "Furniture placement");
    row("GAME_FURNITURESETWND_DECIDE", "Click the ground to put it down.");
    row("GAME_FURNITURESETWND_HELP1", "The piece follows the mouse.");
    row("GAME_FURNITURESETWND_HELP2", "Type turns and height below.");
    row("GAME_FURNITURESETWND_HELP3", "Cancel gives the piece back.");
    row("GAME_FURNITURESETWND_HELP4", "The step snaps its position.");
    row("GAME_FURNITURESETWND_ROTX", "Turn X");
    row("GAME_FURNITURESETWND_ROTY", "Turn Y");
    row("GAME_FURNITURESETWND_ROTZ", "Turn Z");
    row("GAME_FURNITURESETWND_HEIGHT", "Height");
    row("GAME_FURNITURESETWND_POSSNAP", "Position step");
    // Takes three integers, one for each part of the position.
    row("GAME_FURNITURESETWND_NOWPOS", "Now at %d, %d, %d");
    row("GAME_FCASTLE_INFO_TITLE", "Flying castle");
    row("GAME_FCASTLE_INFO_CASTLE_TAG0", "Castle");
    row("GAME_FCASTLE_INFO_CASTLE_TAG1", "Level");
    row("GAME_FCASTLE_INFO_MSG_TAG0", "Right");
    row("GAME_FCASTLE_INFO_MSG_TAG1", "State");
    // The digit at the end of the RIGHT and STATE keys tells the variants apart, so the order of
    // meanings matters: swapping two texts would show the wrong right or state. RIGHT has the
    // variants 0 and 1, STATE has 0 to 3.
    row("GAME_FCASTLE_INFO_MSG_RIGHT0", "No right to the castle");
    row("GAME_FCASTLE_INFO_MSG_RIGHT1", "The ring keeps the castle");
    row("GAME_FCASTLE_INFO_MSG_STATE0", "No castle");
    row("GAME_FCASTLE_INFO_MSG_STATE1", "Building the base");
    row("GAME_FCASTLE_INFO_MSG_STATE2", "Flying");
    row("GAME_FCASTLE_INFO_MSG_STATE3", "Landed for repairs");
    row("GAME_FCASTLE_INFO_BASE_POINT_TAG0", "Base points");
    row("GAME_FCASTLE_INFO_BASE_POINT_TAG1", "Upkeep points");
    row("GAME_FCASTLE_INFO_BASE_TIME_TAG0", "Founded");
    row("GAME_FCASTLE_INFO_BASE_TIME_TAG1", "Base ready");
    row("GAME_FCASTLE_INFO_BASE_TIME_TAG2", "Next landing");
    // Takes five integers: year, month, day, hour and minute. Two-digit padding turns 2024, 3, 7,
    // 9, 5 into "2024-03-07 09:05". The next row is the text without any placeholder, for a time
    // that is not set.
    row("GAME_FCASTLE_INFO_BASE_TIME", "%d-%02d-%02d %02d:%02d");
    row("GAME_FCASTLE_INFO_BASE_NO_TIME", "---");
    row("GAME_FCASTLE_INFO_EXPAN_POINT_TAG", "Expansion points");
    row("GAME_FCASTLE_INFO_EXPAN_SECT_TAG0", "FT");
    row("GAME_FCASTLE_INFO_EXPAN_SECT_TAG1", "SU");
    row("GAME_FCASTLE_INFO_EXPAN_SECT_TAG2", "BP");
    row("GAME_FCASTLE_INFO_EXPAN_SECT_TAG3", "DEM");
    row("GAME_FCASTLE_INFO_CASTLE_HAVE", "Held");
    row("GAME_FCASTLE_INFO_CASTLE_NOHAVE", "Not held");
    row("GAME_FCASTLE_INFO_HELP_TAB0", "The castle's base");
    row("GAME_FCASTLE_INFO_HELP_TAB1", "The castle's expansion");
    row("GAME_FCASTLE_INFO_HELP_TAB2", "The castle foundations");
    row("GAME_FLYGARDEN_MAKE_WND", "Making a flying garden");
    row("GAME_FLYGARDEN_EQUIP_WND", "Garden");
    row("GAME_FLYGARDEN_PERMISSION_WND", "Garden permissions");
    row("GAME_FLYGARDEN_ALL_0", "Ring members");
    row("GAME_FLYGARDEN_ALL_1", "Party members");
    row("GAME_FLYGARDEN_ALL_2", "Everyone");
    row("GAME_FCASTLEEQUIP_TITLE", "Castle");
    row("GAME_FCASTLE_VIEW_OPE_TITLE", "Castle view");
    row("GAME_FCASTLE_VIEW_OPE_FONT", "Camera flights");
    row("GAME_FCASTLE_VIEW_ERROR_EVENT", "The castle view cannot open now.");
    row("GAME_CASTLELIST_TITLE", "Flying castles");
    // Takes two integers, written on either side of the slash.
    row("GAME_CASTLELIST_PAGE", "%d / %d");
    row("GAME_CASTLELIST_CASTLE_TXT", "Your castle:");
    row("GAME_CASTLELIST_NEED_ACCESS", "Only the owning ring may enter.");
    row("GAME_CASTLELIST_NOTACCESS_ERR", "This castle admits only its own ring.");
    row("GAME_CASTLELIST_ADMISSION_ERR_0", "The castle cannot be entered now.");
    row("GAME_CASTLELIST_ADMISSION_ERR_1", "Entering the castle failed.");
    row("GAME_CASTLELIST_SORTBTN_CASTLENAME", "Castle");
    row("GAME_CASTLELIST_SORTBTN_CASTLELV", "Lv");
    row("GAME_CASTLELIST_SORTBTN_RINGNAME", "Ring");
    row("GAME_CASTLELIST_SORTBTN_COMMENT", "Comment");
    // The castle shop's rows follow directly, so the last row above must end with its line break;
    // the row helper sees to that.
    return text + CastleShopSampleTexts();
}

// Appends to the caller's document and leaves what is already in it alone. Calling it twice on one
// string would add each layout twice.
void AppendGardenSampleWindows(std::string& xml) {
    // The castle shop's layouts go in first, ahead of the garden windows.
    AppendCastleShopSampleWindows(xml);
    // Each window is a name with a list of elements, and each element a name with its number
    // pairs. Many numbers depend on each other. In UI_FURNITURESET the buttons of both layouts
    // start 24 above the bottom: 156 - 132 and 284 - 260, so a new height moves its buttons too.
    // In UI_CASTLE_LIST_WND fifteen rows from 52 in steps of 22 end at 52 + 15 * 22 = 382, just
    // above the own castle's line at 392. The row step is spelled addy, addY or y_offset depending
    // on the window; keep each spelling.
    AppendSampleWindows(
        xml, {{"UI_FURNITURELIST_WND",
               {{"BASE", {{"px", 640}, {"py", 120}, {"cx", 260}, {"cy", 300}}},
                {"ICON", {{"px", 12}, {"py", 26}, {"cx", 36}, {"cy", 36}}},
                {"RECT", {{"px", 8}, {"py", 24}, {"cx", 224}, {"cy", 40}}},
                {"STC_NAME", {{"px", 54}, {"py", 36}, {"cx", 176}, {"cy", 16}, {"addy", 40}}},
                {"STC_NAME2", {{"px", 54}, {"py", 27}, {"cx", 176}, {"cy", 16}}},
                {"STC_OWNER", {{"px", 54}, {"py", 45}, {"cx", 176}, {"cy", 16}}},
                {"STC_NONE", {{"px", 8}, {"py", 130}, {"cx", 224}, {"cy", 16}}},
                {"SCR_BAR", {{"px", 238}, {"py", 24}, {"cx", 16}, {"cy", 240}}},
                {"LINE", {{"px", 8}, {"py", 268}, {"cx", 244}, {"cy", 2}}},
                {"STC_NUM", {{"px", 12}, {"py", 276}, {"cx", 160}, {"cy", 16}}}}},
              // The furniture set window: the simple layout is 156 high, the
              // extended one 284; the buttons' rows share their x places.
              {"UI_FURNITURESET",
               {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 250}, {"cy", 156}}},
                {"BASE2", {{"px", 0}, {"py", 0}, {"cx", 250}, {"cy", 284}}},
                {"POSSTR", {{"px", 10}, {"py", 26}, {"cx", 200}, {"cy", 12}}},
                {"HELPSTR1", {{"px", 10}, {"py", 42}, {"cx", 230}, {"cy", 12}}},
                {"HELPSTR2", {{"px", 10}, {"py", 56}, {"cx", 230}, {"cy", 12}}},
                {"HELPSTR3", {{"px", 10}, {"py", 70}, {"cx", 230}, {"cy", 12}}},
                {"HELPSTR4", {{"px", 10}, {"py", 84}, {"cx", 230}, {"cy", 12}}},
                {"HLINE1", {{"px", 0}, {"py", 98}, {"cx", 250}, {"cy", 2}}},
                {"ROTXSTR", {{"px", 10}, {"py", 107}, {"cx", 60}, {"cy", 12}}},
                {"ROTYSTR", {{"px", 10}, {"py", 129}, {"cx", 60}, {"cy", 12}}},
                {"ROTZSTR", {{"px", 10}, {"py", 151}, {"cx", 60}, {"cy", 12}}},
                {"ROTXBTN", {{"px", 80}, {"py", 102}, {"cx", 105}, {"cy", 22}}},
                {"ROTYBTN", {{"px", 80}, {"py", 124}, {"cx", 105}, {"cy", 22}}},
                {"ROTZBTN", {{"px", 80}, {"py", 146}, {"cx", 105}, {"cy", 22}}},
                {"DIR2STR", {{"px", 10}, {"py", 174}, {"cx", 230}, {"cy", 12}}},
                {"DIRED", {{"px", 10}, {"py", 190}, {"cx", 50}, {"cy", 16}}},
                {"SNAPSTR", {{"px", 10}, {"py", 215}, {"cx", 110}, {"cy", 12}}},
                {"SNAPED", {{"px", 130}, {"py", 212}, {"cx", 50}, {"cy", 16}}},
                {"NOWPOSSTR", {{"px", 10}, {"py", 236}, {"cx", 230}, {"cy", 12}}},
                {"HLINE2", {{"px", 0}, {"py", 252}, {"cx", 250}, {"cy", 2}}},
                {"OKBTN", {{"px", 20}, {"py", 132}, {"cx", 56}, {"cy", 16}}},
                {"OKBTN2", {{"px", 20}, {"py", 260}, {"cx", 56}, {"cy", 16}}},
                {"CANCELBTN", {{"px", 96}, {"py", 132}, {"cx", 56}, {"cy", 16}}},
                {"CANCELBTN2", {{"px", 96}, {"py", 260}, {"cx", 56}, {"cy", 16}}},
                {"RESETBTN", {{"px", 172}, {"py", 132}, {"cx", 56}, {"cy", 16}}},
                {"RESETBTN2", {{"px", 172}, {"py", 260}, {"cx", 56}, {"cy", 16}}},
                {"EXPBTN", {{"px", 232}, {"py", 26}, {"cx", 10}, {"cy", 10}}}}},
              // The castle information: the castle's rows above the tabs, the
              // three tabs' rows below them (base, expansion, foundations).
              {"UI_FCASTLEINFO_WND",
               {{"BASE", {{"px", 200}, {"py", 120}, {"cx", 300}, {"cy", 300}}},
                {"STC_CASTLE_TAG", {{"px", 14}, {"py", 30}, {"cx", 70}, {"cy", 16}}},
                {"STC_CASTLE_ADDPOS", {{"px", 0}, {"py", 0}, {"cx", 0}, {"cy", 0}, {"addY", 18}}},
                {"STC_CASTLE_NAME", {{"px", 86}, {"py", 26}, {"cx", 200}, {"cy", 16}}},
                {"STC_CASTLE_LV", {{"px", 86}, {"py", 44}, {"cx", 24}, {"cy", 16}}},
                {"IMG_CASTLE_LVGAUGE", {{"px", 114}, {"py", 46}, {"cx", 170}, {"cy", 12}}},
                {"IMG_GAUGE", {{"px", 2}, {"py", 2}, {"cx", 106}, {"cy", 8}}},
                {"IMG_GAUGEBG_0", {{"px", 0}, {"py", 0}, {"cx", 8}, {"cy", 12}}},
                {"IMG_GAUGEBG_1", {{"px", 8}, {"py", 0}, {"cx", 94}, {"cy", 12}}},
                {"IMG_GAUGEBG_2", {{"px", 102}, {"py", 0}, {"cx", 8}, {"cy", 12}}},
                {"IMG_GAUGERATE_NUM", {{"px", 114}, {"py", 0}, {"cx", 12}, {"cy", 12}, {"addX", 16}}},
                {"IMG_GAUGERATE_SIGN", {{"px", 126}, {"py", 0}, {"cx", 6}, {"cy", 12}, {"addX", 14}}},
                {"STC_MSG_TAG", {{"px", 14}, {"py", 70}, {"cx", 70}, {"cy", 16}}},
                {"STC_MSG_ADDPOS", {{"px", 0}, {"py", 0}, {"cx", 0}, {"cy", 0}, {"addY", 18}}},
                {"STC_MSG", {{"px", 90}, {"py", 70}, {"cx", 200}, {"cy", 16}}},
                {"TAB", {{"px", 8}, {"py", 104}, {"cx", 284}, {"cy", 188}, {"imag_cx", 60}, {"imag_cy", 19}}},
                {"STC_BASE_POINT_TAG", {{"px", 18}, {"py", 136}, {"cx", 120}, {"cy", 16}}},
                {"STC_BASE_ADDPOS", {{"px", 0}, {"py", 0}, {"cx", 0}, {"cy", 0}, {"addY", 20}}},
                {"STC_BASE_POINT", {{"px", 150}, {"py", 136}, {"cx", 120}, {"cy", 16}}},
                {"STC_BASE_TIME_TAG", {{"px", 18}, {"py", 186}, {"cx", 110}, {"cy", 16}}},
                {"STC_BASE_TIME", {{"px", 130}, {"py", 186}, {"cx", 150}, {"cy", 16}}},
                {"STC_EXPAN_POINT_TAG", {{"px", 18}, {"py", 136}, {"cx", 120}, {"cy", 16}}},
                {"STC_EXPAN_POINT", {{"px", 150}, {"py", 136}, {"cx", 120}, {"cy", 16}}},
                {"STC_EXPAN_SECT_TAG", {{"px", 18}, {"py", 166}, {"cx", 36}, {"cy", 16}}},
                {"STC_EXPAN_ADDPOS", {{"px", 0}, {"py", 0}, {"cx", 0}, {"cy", 0}, {"addY", 24}}},
                {"IMG_EXPAN_SECT_LVTAG", {{"px", 52}, {"py", 162}, {"cx", 60}, {"cy", 12}}},
                {"IMG_EXPAN_SECT_LV", {{"px", 100}, {"py", 162}, {"cx", 20}, {"cy", 16}}},
                {"IMG_EXPAN_SECT_GAUGE", {{"px", 126}, {"py", 164}, {"cx", 150}, {"cy", 12}}},
                {"STC_CASTLE_BASE_NAME", {{"px", 18}, {"py", 136}, {"cx", 150}, {"cy", 16}}},
                {"STC_CASTLE_BASE_ICON", {{"px", 174}, {"py", 135}, {"cx", 14}, {"cy", 16}}},
                {"STC_CASTLE_BASE_HAVE", {{"px", 196}, {"py", 136}, {"cx", 70}, {"cy", 16}}},
                {"SCR_BAR", {{"px", 274}, {"py", 128}, {"cx", 16}, {"cy", 150}}}}},
              // The flying garden's making window: six condition rows.
              {"UI_FLOATING_GARDEN", {{"BASE", {{"px", 520}, {"py", 300}, {"cx", 210}, {"cy", 360}}}}},
              // The castle view: the trigger 86 pixels from the right edge,
              // the operation window's compass, its mode and flight buttons.
              {"UI_FC_VIEWTRIGGAR_WND", {{"BASE", {{"px", 86}, {"py", 20}, {"cx", 64}, {"cy", 64}}}}},
              {"UI_FC_VIEWOPE_WND",
               {{"BASE", {{"px", 250}, {"py", 20}, {"cx", 230}, {"cy", 172}}},
                {"BTN_CLOSE", {{"px", 200}, {"py", 26}, {"cx", 20}, {"cy", 20}}},
                {"BTN_NORTH", {{"px", 60}, {"py", 28}, {"cx", 32}, {"cy", 32}}},
                {"BTN_WEST", {{"px", 24}, {"py", 62}, {"cx", 32}, {"cy", 32}}},
                {"BTN_EAST", {{"px", 96}, {"py", 62}, {"cx", 32}, {"cy", 32}}},
                {"BTN_SOUTH", {{"px", 60}, {"py", 96}, {"cx", 32}, {"cy", 32}}},
                {"BTN_TOP", {{"px", 150}, {"py", 40}, {"cx", 32}, {"cy", 32}}},
                {"BTN_UNDER", {{"px", 150}, {"py", 86}, {"cx", 32}, {"cy", 32}}},
                {"BTN_MDCHANGE", {{"px", 10}, {"py", 140}, {"cx", 48}, {"cy", 20}}},
                {"STC_FONT", {{"px", 68}, {"py", 146}, {"cx", 90}, {"cy", 14}}},
                {"BTN_CWBACK", {{"px", 160}, {"py", 138}, {"cx", 24}, {"cy", 24}}},
                {"BTN_CWNEXT", {{"px", 190}, {"py", 138}, {"cx", 24}, {"cy", 24}}}}},
              // The castle list: fifteen rows of 22 pixels under the column
              // heads, the own castle and the page buttons below them.
              {"UI_CASTLE_LIST_WND",
               {{"BASE", {{"px", 190}, {"py", 320}, {"cx", 640}, {"cy", 432}}},
                {"SORTBTN_NAME", {{"px", 10}, {"py", 28}, {"cx", 150}, {"cy", 18}}},
                {"SORTBTN_LV", {{"px", 166}, {"py", 28}, {"cx", 30}, {"cy", 18}}},
                {"SORTBTN_HOLDRING", {{"px", 202}, {"py", 28}, {"cx", 140}, {"cy", 18}}},
                {"SORTBTN_COMMENT", {{"px", 348}, {"py", 28}, {"cx", 275}, {"cy", 18}}},
                {"NAME_BASE", {{"px", 10}, {"py", 52}, {"cx", 150}, {"cy", 18}}},
                {"LV_BASE", {{"px", 166}, {"py", 52}, {"cx", 30}, {"cy", 18}}},
                {"HOLDRING_BASE", {{"px", 202}, {"py", 52}, {"cx", 140}, {"cy", 18}}},
                {"COMMENT_BASE", {{"px", 348}, {"py", 52}, {"cx", 200}, {"cy", 18}}},
                {"ADMISSIONBTN", {{"px", 560}, {"py", 53}, {"cx", 56}, {"cy", 16}, {"y_offset", 22}}},
                {"KEYBTN_BASE", {{"px", 142}, {"py", 53}, {"cx", 16}, {"cy", 16}, {"y_offset", 22}}},
                {"CASTLESTC", {{"px", 10}, {"py", 392}, {"cx", 90}, {"cy", 16}}},
                {"CASTLENAME", {{"px", 100}, {"py", 392}, {"cx", 180}, {"cy", 16}}},
                {"MYADMISSIONBTN", {{"px", 286}, {"py", 392}, {"cx", 56}, {"cy", 16}}},
                {"LEFTBTN", {{"px", 420}, {"py", 392}, {"cx", 16}, {"cy", 16}}},
                {"PAGESTC", {{"px", 442}, {"py", 392}, {"cx", 60}, {"cy", 16}}},
                {"RIGHTBTN", {{"px", 508}, {"py", 392}, {"cx", 16}, {"cy", 16}}},
                {"UPDATEBTN", {{"px", 560}, {"py", 392}, {"cx", 56}, {"cy", 16}}}}}});
}

namespace {

// The furniture set window's turn buttons (1937..1956): for each of the turns
// 0, 90, 180 and 270 degrees a dial whose needle points that way, in the
// states normal, hover, focus, pressed and switched off.
void PaintFurnitureTurnButton(const UiSpriteEntry& row, const PageFill& fill) {
    // Five ids in a row belong to one turn, so the quotient is the turn and the remainder the
    // state. Id 1949 is 12 past the start: 12 / 5 = 2 (180 degrees) and 12 % 5 = 2 (focus). The
    // caller must keep the id within 1937..1956, since an offset below zero would index before the
    // colour arrays.
    const int32_t column = (row.id - 1937) / 5;
    const int32_t state = (row.id - 1937) % 5;
    // Both arrays are indexed by state, in the order normal, hover, focus, pressed, off. Hover and
    // focus share a face colour, so the rim alone tells them apart.
    const uint32_t rim[5] = {0xFF6A4A2A, 0xFF8A6A3A, 0xFFC09040, 0xFF4A3020, 0xFF707070};
    const uint32_t face[5] = {0xFFEAD8B0, 0xFFF8EAC8, 0xFFF8EAC8, 0xFFC8B490, 0xFFB0B0B0};
    const uint32_t needle = state == 4 ? 0xFF808080 : 0xFF7A2A10;
    fill(row.x, row.y, row.width, row.height, rim[state]);
    // Painted after the full-size rim and inset by 2, so a border 2 pixels wide stays visible. The
    // order of the two fills matters.
    fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, face[state]);
    const int32_t cx = row.x + row.width / 2, cy = row.y + row.height / 2;
    // The hub of the dial, 4 by 4 around the centre. The needle starts at the centre and so joins
    // it.
    fill(cx - 2, cy - 2, 4, 4, needle);
    // Each needle is 3 pixels thick and runs from the centre to 4 pixels short of one edge: up,
    // right, down, and left as the default. On a sprite 22 wide the centre is at 11, so the right
    // needle is 22 - 4 - 11 = 7 long, and the left one 11 - 4 = 7.
    switch (column) {
        case 0: fill(cx - 1, row.y + 4, 3, cy - row.y - 4, needle); break;
        case 1: fill(cx, cy - 1, row.x + row.width - 4 - cx, 3, needle); break;
        case 2: fill(cx - 1, cy, 3, row.y + row.height - 4 - cy, needle); break;
        default: fill(row.x + 4, cy - 1, cx - row.x - 4, 3, needle); break;
    }
}

// The castle information's tabs (2628..2633: selected and normal of the
// base, expansion and foundation tabs) and its holding marks (2634 held,
// 2635 not held).
void PaintCastleInfoSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // The holding marks must be dealt with first and return: id 2634 would otherwise give tab
    // (2634 - 2628) / 2 = 3, one past the end of the three colours below.
    if (row.id >= 2634) {
        const bool held = row.id == 2634;
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, held ? 0xFF3A8A3A : 0xFF808080);
        fill(row.x + 5, row.y + 5, row.width - 10, row.height - 10, held ? 0xFFB8F0A0 : 0xFFC8C8C8);
        return;
    }
    // Ids come in pairs per tab, the selected picture first. Id 2631 is 3 past the start: 3 / 2 =
    // 1 is the expansion tab, and the odd remainder makes it the normal picture.
    const int32_t tab = (row.id - 2628) / 2;
    const bool selected = (row.id - 2628) % 2 == 0;
    const uint32_t colours[3] = {0xFF8A5A2A, 0xFF2A6A8A, 0xFF5A7A2A};
    fill(row.x, row.y, row.width, row.height, selected ? colours[tab] : 0xFF6A6A6A);
    // The height shrinks by 1, not 2, so the face reaches the bottom row of the sprite. The rim
    // shows at the top, left and right, and the tab is open below.
    fill(row.x + 1, row.y + 1, row.width - 2, row.height - 1, selected ? 0xFFF4E4C4 : 0xFFC8C0B0);
    // A mark per tab: a tower, a plus, a row of squares.
    const uint32_t mark = selected ? colours[tab] : 0xFF707070;
    const int32_t cx = row.x + row.width / 2, cy = row.y + row.height / 2;
    if (tab == 0) {
        fill(cx - 4, cy - 6, 8, 12, mark);
    } else if (tab == 1) {
        // The plus is two bars, 12 by 3 and 3 by 12, crossing at the centre.
        fill(cx - 6, cy - 1, 12, 3, mark);
        fill(cx - 1, cy - 6, 3, 12, mark);
    } else {
        // Squares of 6 pixels at a step of 8 start at cx - 11, cx - 3 and cx + 5, which leaves
        // gaps of 2 and keeps the row centred.
        for (int32_t i = -1; i <= 1; ++i) fill(cx + i * 8 - 3, cy - 3, 6, 6, mark);
    }
}

// The castle list's admission buttons (2636 normal, 2637 pressed, 2638
// focus, 2639 hover, 2640 switched off): a gate with an open door.
void PaintCastleAdmissionButton(const UiSpriteEntry& row, const PageFill& fill) {
    // The state order differs from the turn buttons: here pressed is 1, focus 2 and hover 3. The
    // colour arrays below follow this order and cannot be shared with the other painter. Ids must
    // lie within 2636..2640.
    const int32_t state = row.id - 2636;
    const uint32_t rim[5] = {0xFF3A5A8A, 0xFF2A3A5A, 0xFF6A8ABA, 0xFF5A7AAA, 0xFF707070};
    const uint32_t face[5] = {0xFFC8D8F0, 0xFFA8B8D0, 0xFFE0ECFF, 0xFFD8E8FF, 0xFFB8B8B8};
    fill(row.x, row.y, row.width, row.height, rim[state]);
    fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, face[state]);
    const uint32_t gate = state == 4 ? 0xFF808080 : 0xFF5A3A1A;
    const int32_t cx = row.x + row.width / 2;
    // The gate is built in layers, so the order counts: a solid block 20 wide, an opening 14 wide
    // painted back in the face colour, then a strip 5 wide in the gate colour as the open door.
    // All three end 2 pixels above the bottom edge.
    fill(cx - 10, row.y + 3, 20, row.height - 5, gate);
    fill(cx - 7, row.y + 5, 14, row.height - 7, face[state]);
    fill(cx - 7, row.y + 5, 5, row.height - 7, gate);
    // Three battlements start at cx - 12, cx - 2 and cx + 8. The outer two stand out 2 pixels
    // beyond the gate, and all overlap its top row so that no gap shows.
    for (int32_t i = 0; i < 3; ++i) fill(cx - 12 + i * 10, row.y + 1, 4, 3, gate);
}

// The garden equipment's slot backgrounds (1922..1935: a faint part outline
// on a dark tile) and the permission window's choice buttons (1006..1008
// "no", 1009..1011 "yes": normal, pressed, hover).
void PaintGardenSlotSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // Two unrelated id ranges share this painter. The caller admits 1006..1011 and 1922..1935
    // only, so one comparison is enough to separate the slots from the choice buttons.
    if (row.id >= 1922) {
        fill(row.x, row.y, row.width, row.height, 0xFF3A3228);
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFF54483A);
        // The fourteen slots cycle through four outline widths. Each step moves the left side in
        // by 2 and takes 4 off the width, so the outline stays centred. On a tile 36 wide the
        // widths are 20, 16, 12 and 8. The tile must be wider than 28 and higher than 20 for every
        // outline to have a positive size.
        const int32_t k = (row.id - 1922) % 4;
        fill(row.x + 8 + k * 2, row.y + 10, row.width - 16 - k * 4, row.height - 20, 0xFF6E604E);
        return;
    }
    const bool yes = row.id >= 1009;
    // Both choices have three states in the same order, so one remainder serves both: id 1010
    // gives 4 % 3 = 1, the pressed "yes".
    const int32_t state = (row.id - 1006) % 3;
    const uint32_t face[3] = {yes ? 0xFF9AC89AU : 0xFFC89A9AU, yes ? 0xFF4A9A4AU : 0xFF9A4A4AU,
                              yes ? 0xFFB8E8B8U : 0xFFE8B8B8U};
    fill(row.x, row.y, row.width, row.height, 0xFF403020);
    fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, face[state]);
    const int32_t cx = row.x + row.width / 2, cy = row.y + row.height / 2;
    if (yes) {
        // The tick is made of three blocks from left to right: a short start at mid-height, a low
        // point, and a taller block that rises to 4 above the centre.
        fill(cx - 5, cy, 3, 3, 0xFF204020);
        fill(cx - 2, cy + 2, 3, 2, 0xFF204020);
        fill(cx + 1, cy - 4, 3, 6, 0xFF204020);
    } else {
        fill(cx - 5, cy - 1, 10, 3, 0xFF402020);
    }
}

// The castle view's pictures: the trigger (2588, 2589 pressed), the close
// button (2590..2592), the six view buttons (2593..2616, four states each:
// normal, pressed, hover, off) with an arrow or a mark, the mode button
// (2617..2619) and the flight buttons (2620..2627).
void PaintCastleViewSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const uint32_t ink = 0xFF2A2A4A;
    const int32_t cx = row.x + row.width / 2, cy = row.y + row.height / 2;
    // From here on the groups are told apart by rising upper limits alone, so the tests must stay
    // in ascending order and the caller must keep the id within 2588..2627.
    if (row.id <= 2589) {  // a castle on a round badge
        fill(row.x + 4, row.y + 4, row.width - 8, row.height - 8, row.id == 2588 ? 0xFF3A6AAA : 0xFF2A4A7A);
        fill(row.x + 8, row.y + 8, row.width - 16, row.height - 16, 0xFFD8E4F4);
        fill(cx - 14, cy - 4, 28, 18, 0xFF8A7A6A);
        // Three towers, 8 wide at a step of 12, start at cx - 16, cx - 4 and cx + 8. They reach 2
        // pixels down into the wall painted above, so tower and wall join without a gap.
        for (int32_t i = 0; i < 3; ++i) fill(cx - 16 + i * 12, cy - 14, 8, 12, 0xFF8A7A6A);
        fill(cx - 4, cy + 4, 8, 10, 0xFF4A3A2A);
        return;
    }
    // Finds the state by counting from the start of the id's own group. The close and mode buttons
    // have three pictures each and so never reach state 3; the view and flight buttons have four,
    // the last being switched off. The result stays within 0..3, the size of the face array.
    int32_t state = 0;
    if (row.id <= 2592) {
        state = row.id - 2590;
    } else if (row.id <= 2616) {
        // Id 2606 is 13 past the start: 13 % 4 = 1 is pressed, and the same offset divided by 4
        // below gives view 3, south.
        state = (row.id - 2593) % 4;
    } else if (row.id <= 2619) {
        state = row.id - 2617;
    } else {
        state = (row.id - 2620) % 4;
    }
    const uint32_t face[4] = {0xFFE4DCC8, 0xFFB8AC94, 0xFFF4ECD8, 0xFFA0A0A0};
    fill(row.x, row.y, row.width, row.height, 0xFF5A4A32);
    fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, face[state]);
    // State 3 greys the mark as well as the face, so a button that is off differs in both.
    const uint32_t mark = state == 3 ? 0xFF707070 : ink;
    if (row.id <= 2592) {  // a cross
        // Small 3 by 3 blocks step along both diagonals. With i from -5 to 5 they cover cx - 6 to
        // cx + 6, a cross 13 pixels wide.
        for (int32_t i = -5; i <= 5; ++i) {
            fill(cx + i - 1, cy + i - 1, 3, 3, mark);
            fill(cx + i - 1, cy - i - 1, 3, 3, mark);
        }
    } else if (row.id <= 2616) {
        // The order is that of the ids, not of the compass round: west is 1, east 2 and south 3.
        const int32_t view = (row.id - 2593) / 4;  // north, west, east, south, top, under
        // The four direction bars are 5 thick, run from 5 pixels inside their edge and pass just
        // over the centre. On a button 32 high the north bar covers rows 5 to 18 and the south bar
        // rows 14 to 26.
        if (view == 0) fill(cx - 2, row.y + 5, 5, cy - row.y - 2, mark);
        if (view == 3) fill(cx - 2, cy - 2, 5, row.y + row.height - 3 - cy, mark);
        if (view == 1) fill(row.x + 5, cy - 2, cx - row.x - 2, 5, mark);
        if (view == 2) fill(cx - 2, cy - 2, row.x + row.width - 3 - cx, 5, mark);
        if (view >= 4) {
            // Top and under share a square in the middle and differ by the line's place. It keeps
            // 6 pixels from the upper or the lower edge: height - 9 plus its own 3 rows ends at
            // height - 6.
            fill(cx - 9, view == 4 ? row.y + 6 : row.y + row.height - 9, 18, 3, mark);
            fill(cx - 4, cy - 4, 8, 8, mark);
        }
    } else if (row.id <= 2619) {  // a film strip
        fill(row.x + 6, cy - 4, row.width - 12, 8, mark);
        // The holes are painted in the face colour of the current state, so they look cut through
        // the strip. On a button 48 wide they start at 8, 14, 20, 26, 32 and 38: six holes, the
        // last ending just inside the strip.
        for (int32_t x = row.x + 8; x < row.x + row.width - 8; x += 6) fill(x, cy - 2, 3, 4, face[state]);
    } else {  // forward or back
        // The first four ids of the group, 2620..2623, point forward and the next four back.
        const bool next = row.id <= 2623;
        for (int32_t i = 0; i < 6; ++i) {
            // Six columns shrink from 12 pixels high to 2 and form a triangle. Going forward they
            // run from cx - 3 to the right, so the tip points right; going back they run from cx +
            // 3 to the left. Each column is 2 wide and overlaps the next by one, which leaves no
            // gaps.
            const int32_t x = next ? cx - 3 + i : cx + 3 - i;
            fill(x, cy - 6 + i, 2, 12 - 2 * i, mark);
        }
    }
}

}  // namespace

// Finds the painter for a sprite row and reports whether the row was taken, so a caller can try
// another family after false. The range tests are also the painters' only guard, because they
// index arrays by id without checking. A new id needs both its range here and room in the
// painter's arrays.
bool PaintGardenSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // The castle shop gets the first look at each row. An id it accepts never reaches the tests
    // below, so the garden ids must stay apart from the shop's.
    if (PaintCastleShopSprite(row, fill)) return true;
    // Twenty ids: four turns of five states.
    if (row.id >= 1937 && row.id <= 1956) {
        PaintFurnitureTurnButton(row, fill);
        return true;
    }
    if (row.id >= 2628 && row.id <= 2635) {
        PaintCastleInfoSprite(row, fill);
        return true;
    }
    // Id 1936 lies between the slots and the turn buttons and belongs to neither, so the two
    // ranges must not be joined.
    if ((row.id >= 1922 && row.id <= 1935) || (row.id >= 1006 && row.id <= 1011)) {
        PaintGardenSlotSprite(row, fill);
        return true;
    }
    // Forty ids: 2 for the trigger, 3 to close, 6 * 4 views, 3 for the mode and 2 * 4 flights.
    if (row.id >= 2588 && row.id <= 2627) {
        PaintCastleViewSprite(row, fill);
        return true;
    }
    if (row.id >= 2636 && row.id <= 2640) {
        PaintCastleAdmissionButton(row, fill);
        return true;
    }
    // The last single id is tested the other way round: whatever is not 3202 leaves here with
    // false, before this function has painted anything.
    if (row.id != 3202) return false;
    // The furniture list's icon: a chair on a framed tile.
    fill(row.x, row.y, row.width, row.height, 0xFF5A3A22);
    fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFFE8D0A0);
    // The back is 20 high and runs on below the seat, so it is also the rear leg. It ends on row
    // 26 together with the front leg, which hangs from the far end of the seat.
    fill(row.x + 9, row.y + 6, 4, 20, 0xFF7A4A22);
    fill(row.x + 9, row.y + 16, 14, 4, 0xFF7A4A22);
    fill(row.x + 19, row.y + 16, 4, 10, 0xFF7A4A22);
    return true;
}

}  // namespace tools
