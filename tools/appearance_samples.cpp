/*
 * Makes sample data for the look shop, the iris card lottery and the look change windows: table
 * rows as comma-separated text, window layouts, painted sprites and archive pictures. No state is
 * kept between calls and no order is needed: text makers return strings or append to the caller's,
 * the painter draws through a callback, and the pictures go to an archive writer. What ties the
 * parts together is ids and names. Ticket 5641, for instance, is an item row, a ticket row and
 * part of two pack rows, and file name patterns in the texts must fit the names of the archive
 * pictures.
 */
#include "tools/appearance_samples.h"

#include <string_view>
#include <utility>
#include <vector>

#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

// Builds one item row of 180 columns by starting from "0" everywhere, then setting the fixed
// columns, and last the pairs in more, so a pair wins over any default. Column numbers in more
// count from 0 and must stay within 0 to 179, as the indexing does not check them. Texts are
// joined without quotes, so a comma in a name would shift every later column.
std::string LookGoodRow(const char* id, const char* name, const char* kind, std::vector<std::pair<int, std::string>> more) {
    std::vector<std::string> cols(180, "0");
    // Columns 4 and 175 are left empty and 32 and 33 hold a word, so these four must not keep the
    // numeric default.
    cols[4] = "";
    cols[32] = "NONE";
    cols[33] = "NONE";
    cols[175] = "";
    cols[0] = id;
    cols[2] = id;
    cols[3] = name;
    cols[5] = kind;
    // These columns are switched on for every sample item. This runs before more is applied, so a
    // single row can still set one of them back to "0".
    for (int c : {86, 87, 88, 89, 90, 91, 92, 102, 151}) cols[static_cast<size_t>(c)] = "1";
    for (const auto& [c, v] : more) cols[static_cast<size_t>(c)] = v;
    std::string row;
    // The comma goes before each column except the first, which gives 179 commas for 180 columns.
    // Empty columns still take their place, so the count never changes.
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\r\n";
}

// Draws a frame one pixel thick just inside the sprite's rectangle, as four strips. The far strips
// start at height - 1 and width - 1, so nothing is painted on a neighbour on the same page. It
// must come after the body fill, which would otherwise cover it.
void AppearanceRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb) {
    fill(row.x, row.y, row.width, 1, argb);
    fill(row.x, row.y + row.height - 1, row.width, 1, argb);
    fill(row.x, row.y, 1, row.height, argb);
    fill(row.x + row.width - 1, row.y, 1, row.height, argb);
}

// Collects the texts as lines of key and quoted value, with "#" lines as headings between the
// groups. The keys are plain strings, so a misspelt one is not caught when compiling.
std::string AppearanceSampleTexts() {
    std::string text = "# Look shop.\r\n";
    // Values are quoted because some hold commas, such as "Pick a face, a hair style or a dye you
    // keep". Nothing is escaped, so a double quote inside a value would end it early.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_FREESHOP_TITLE", "Look shop");
    row("GAME_FREESHOP_ALLPRICE", "All tried");
    row("GAME_FREESHOP_SEARCH", "Search");
    row("GAME_FREESHOP_CANT_EQUIP", "You cannot wear this.");
    row("GAME_FREESHOP_PRICE", "Price");
    row("GAME_FREESHOP_GOLD", "Gold");
    row("GAME_FREESHOP_ITEMNUM", "Items");
    row("GAME_FREESHOP_PRICE_EX", "Tokens");
    row("GAME_FREESHOP_HAVE_EX", "Held");
    row("GAME_FREESHOP_HAIR", "Hair styles and dyes");
    row("GAME_FREESHOP_EQUIP", "Clothes and gear");
    row("GAME_FREESHOP_FURNITURE", "Furniture");
    row("GAME_FREESHOP_PARTNER", "Partners");
    row("GAME_FREESHOP_HAIR_TAG0", "Style");
    row("GAME_FREESHOP_HAIR_TAG1", "Variant");
    row("GAME_FREESHOP_HAIR_TAG2", "Colour");
    row("GAME_FREESHOP_PRICE_EX_OVER", "You do not hold enough partner tokens.");
    row("GAME_FREESHOP_ALLBUY_CONFIRM", "Buy everything you are trying on?");
    row("GAME_SMSG_RECV_SHORTOFMONEY_TEXT", "You do not have enough gold.");
    for (int i = 0; i < 6; ++i) {
        static constexpr const char* kDemPlaces[6] = {"Head", "Body", "Legs", "Back", "Form", "Spare"};
        // The number in the key is the index into the table: i = 4 gives GAME_DEMEQUIP_PLACE_4
        // with "Form". The temporary string behind c_str() lives until the call ends, and row
        // copies it into text before that.
        row(("GAME_DEMEQUIP_PLACE_" + std::to_string(i)).c_str(), kDemPlaces[i]);
    }
    text += "# Iris card lottery.\r\n";
    row("GAME_IRISGACHA_TITLE", "Iris card lottery");
    row("GAME_IRISGACHA_TAB_TYPE", "Ticket");
    row("GAME_IRISGACHA_TAB_NUM", "Held");
    row("GAME_IRISGACHA_TAB_PACK", "Card pack");
    row("GAME_IRISGACHA_TAB_CARDLIST", "Cards of the %s");
    row("GAME_IRISGACHA_WARNING", "Festival tickets cannot be traded back.");
    // Two strings go in here, and the sentence reads ticket first and pack second, so a reworded
    // text has to keep that order.
    row("GAME_IRISGACHA_CONFIRM", "Use one %s on the %s?");
    row("GAME_IRISGACHA_VYRSHOP_INFO", "Tickets are sold in the cash shop. Go there now?");
    row("GAME_IRISGACHA_CHARGESHOPMSG", "The cash shop is opening.");
    row("GAME_IRISGACHA_ITEMSLOT_MAX_ERR_POP", "Your bag is full. Make room for the cards first.");
    row("GAME_IRISGACHA_RESULT_ERR-1", "The draw was refused.");
    row("GAME_IRISGACHA_RESULT_ERR-2", "The draw was refused: your bag is full.");
    row("GAME_IRISGACHA_RESULT_ERR-3", "The draw was refused: the pack is closed.");
    row("GAME_IRISGACHA_CARD_COMMENT", "Right-click for the card's details.");
    row("GAME_OPEN_IRISGACHA_URL_GAMEHELP_JPN", "https://help.tarrowmere.example/iris-lottery");
    row("GAME_OPEN_IRISGACHA_SEARCH_JPN", "https://help.tarrowmere.example/iris-cards");
    // These four patterns must match the names AddAppearanceSampleRecords gives its pictures. With
    // 5, the first becomes iris_back_5.png; with 1 and 3, the second becomes iris_frame_s_1_3.png.
    // A change on one side needs the same change on the other.
    row("GAME_IRIS_ACT_BACK_RARITY", "iris_back_%d.png");
    row("GAME_IRIS_ACT_CARDFRAME_FILENAME_S", "iris_frame_s_%d_%d.png");
    row("GAME_IRIS_ACT_CARDFRAME_RARITY", "iris_rare_frame_%d.png");
    row("GAME_IRIS_ACT_ICON_RARITY", "iris_rare_icon_%d.png");
    text += "# Look change.\r\n";
    row("GAME_LOOKCHANGEWND_TITLE", "Change your look");
    row("GAME_LOOKCHANGEWND_TEXT", "Pick a face, a hair style or a dye you keep, then press OK.");
    row("GAME_LOOKCHANGEWND_SELECT_TAG", "Chosen look");
    row("GAME_LOOKCHANGEWND_EXTEND_TAG", "Places used");
    row("GAME_LOOKCHANGEWND_INFOLIST_0", "Face");
    row("GAME_LOOKCHANGEWND_INFOLIST_1", "Hair");
    row("GAME_LOOKCHANGEWND_INFOLIST_2", "Dye");
    row("GAME_LOOKCHANGEWND_RESET", "Back to the first motion");
    row("GAME_LOOKCHANGEWND_CONFIRMMSG", "Change to this look?");
    row("GAME_LOOKCHANGEWND_ERR0", "Your look has changed.");
    row("GAME_LOOKCHANGEWND_ERR-1", "The look could not be changed.");
    row("GAME_LOOKCHANGEWND_HELPTIME_LIMIT", "This style's time is over.");
    row("GAME_LOCKCHANGEWND_NOWFACE", "Now: ");
    row("GAME_LOCKCHANGEWND_NOWHAIR", "Now: ");
    row("GAME_LOCKCHANGEWND_NOWHAIRCOLOR", "Now: ");
    row("GAME_LOOKCHGEXTENDMSG_ERR-3", "Every kind already has all its places.");
    // Three whole numbers in the order days, hours, minutes; the text has to keep the count and
    // the order of its places.
    row("GAME_LOOKCHANGEWND_HELPTIME", "%d days %d hours %d minutes left");
    row("GAME_LOOKCHGEXTENDWND_TITLE", "Add look places");
    row("GAME_LOOKCHGHAIREXTENDWND_TITLE", "Add hair places");
    row("GAME_LOOKCHGEXTENDWND_LIST_STR_0", "Face places");
    row("GAME_LOOKCHGEXTENDWND_LIST_STR_1", "Hair places");
    row("GAME_LOOKCHGEXTENDWND_LIST_STR_2", "Dye places");
    row("GAME_LOOKCHGEXTENDWND_LIST_STR_EX", "%d left");
    // In this text and the next two the string place comes before the number place. Turning the
    // sentence round would also swap the kinds of value expected.
    row("GAME_LOOKCHGEXTENDMSG_0", "Use a %s to add a face place? %d are free now.");
    row("GAME_LOOKCHGEXTENDMSG_1", "Use a %s to add a hair place? %d are free now.");
    row("GAME_LOOKCHGEXTENDMSG_2", "Use a %s to add a dye place? %d are free now.");
    row("GAME_LOOKCHGHAIREXTENDWND_0", "Kept");
    row("GAME_LOOKCHGHAIREXTENDWND_1", "Can keep");
    row("GAME_LOOKCHGHAIREXTENDWND_LIST_LAST", "A new place (%d free)");
    row("GAME_LOOKCHGHAIREXTENDMSG", "Use a hair place ticket for %s?");
    row("GAME_LOOKCHGEXTENDMSG_ERR-1", "The place could not be added.");
    row("GAME_LOOKCHGEXTENDMSG_ERR-4", "You hold no hair place ticket.");
    row("GAME_LOOKCHGEXTENDMSG_ERR-4_0", "You hold no %s. Visit the cash shop?");
    row("GAME_LOOKCHGEXTENDMSG_ERR-4_1", "The cash shop sells the %s.");
    row("GAME_LOOKCHGEXTENDMSG_FACE_ERR0", "A face place was added.");
    row("GAME_LOOKCHGEXTENDMSG_HAIR_ERR0", "A hair place was added.");
    row("GAME_LOOKCHGEXTENDMSG_HAIRCOLOR_ERR0", "A dye place was added.");
    row("GAME_OPEN_LOOKCHANGEHELPBTN_URL_GAMEHELP_JPN", "https://help.tarrowmere.example/look-change");
    static constexpr const char* kAttributes[7] = {"Fire", "Water", "Wind", "Earth", "Light", "Dark", "Neutral"};
    // The order of the names is the order of the seven attribute columns in
    // AppearanceSampleIrisCards: the Tide turtle has its 8 in the second column, which is Water
    // here.
    for (int k = 0; k < 7; ++k) row(("GAME_ITEM_ATTR_" + std::to_string(k)).c_str(), kAttributes[k]);
    return text;
}

// Adds the layouts of six windows to xml, each a list of named controls with position and size.
// Control names are plain strings, so they need the same spelling wherever they are looked up.
// Several look shop controls share a place, such as STC_PRICE and STC_PRICE_EX at 84, 356, and
// would cover each other if shown together.
void AppendAppearanceSampleWindows(std::string& xml) {
    // Card controls are 76 by 103, the size of the frame pictures made below. With addx and addy
    // as steps, the lottery frame holds six columns and three rows: the last column ends at 14 + 5
    // * 101 + 76 = 595 and the last row at 144 + 2 * 110 + 103 = 467, inside edges at 620 and 476.
    // Larger cards or steps need a larger frame too.
    AppendSampleWindows(
        xml,
        {
            {"UI_IRISGACHA_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 628}, {"cy", 516}}},
              {"STC_TYPELIST", {{"px", 10}, {"py", 8}, {"cx", 150}, {"cy", 16}}},
              {"STC_NUMLIST", {{"px", 164}, {"py", 8}, {"cx", 42}, {"cy", 16}}},
              {"LIST_TYPE", {{"px", 10}, {"py", 30}, {"cx", 150}, {"cy", 70}}},
              {"LIST_NUM", {{"px", 164}, {"py", 30}, {"cx", 24}, {"cy", 14}, {"addy", 14}}},
              {"BAR_TYPE", {{"px", 190}, {"py", 30}, {"cx", 16}, {"cy", 70}}},
              {"IMG_ARROW", {{"px", 212}, {"py", 57}, {"cx", 16}, {"cy", 16}}},
              {"STC_PACKLIST", {{"px", 232}, {"py", 8}, {"cx", 158}, {"cy", 16}}},
              {"LIST_PACK", {{"px", 232}, {"py", 30}, {"cx", 140}, {"cy", 70}}},
              {"BAR_PACK", {{"px", 374}, {"py", 30}, {"cx", 16}, {"cy", 70}}},
              {"STC_WARNING0", {{"px", 400}, {"py", 30}, {"cx", 218}, {"cy", 30}}},
              {"STC_WARNING1", {{"px", 400}, {"py", 64}, {"cx", 218}, {"cy", 30}}},
              {"LINE0", {{"px", 10}, {"py", 108}, {"cx", 608}, {"cy", 2}}},
              {"STC_CARDLIST", {{"px", 10}, {"py", 116}, {"cx", 300}, {"cy", 16}}},
              {"FRAME0", {{"px", 8}, {"py", 138}, {"cx", 612}, {"cy", 338}}},
              {"CARD", {{"px", 14}, {"py", 144}, {"cx", 76}, {"cy", 103}, {"addx", 101}, {"addy", 110}}},
              {"LINE1", {{"px", 10}, {"py", 482}, {"cx", 608}, {"cy", 2}}},
              {"BTN_SHOP", {{"px", 10}, {"py", 490}, {"cx", 56}, {"cy", 16}}},
              {"BTN_SEARCH", {{"px", 72}, {"py", 490}, {"cx", 56}, {"cy", 16}}},
              {"BTN_OK", {{"px", 250}, {"py", 490}, {"cx", 56}, {"cy", 16}}},
              {"BTN_CANCEL", {{"px", 320}, {"py", 490}, {"cx", 56}, {"cy", 16}}},
              {"BTN_HELP", {{"px", 562}, {"py", 490}, {"cx", 56}, {"cy", 16}}}}},
            {"UI_LOOKCHANGE_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 560}, {"cy", 377}}},
              {"RENDER", {{"px", 10}, {"py", 27}, {"cx", 200}, {"cy", 300}}},
              {"PIC_HELP", {{"px", -200}, {"py", 8}, {"cx", 96}, {"cy", 16}}},
              {"BTN_CAMZOOM", {{"px", -46}, {"py", -24}, {"cx", 20}, {"cy", 20}, {"addx", 22}}},
              {"BTN_MOTIONCHG", {{"px", 4}, {"py", -24}, {"cx", 20}, {"cy", 20}}},
              {"BTN_RESET", {{"px", 26}, {"py", -24}, {"cx", 20}, {"cy", 20}}},
              {"TAB", {{"px", 222}, {"py", 27}, {"cx", 120}, {"cy", 19}}},
              {"LIST_BG", {{"px", 222}, {"py", 47}, {"cx", 200}, {"cy", 134}}},
              {"LIST_HELP", {{"px", 230}, {"py", 52}, {"cx", 188}, {"cy", 14}}},
              {"SCBAR", {{"px", 424}, {"py", 47}, {"cx", 16}, {"cy", 134}}},
              {"STC_TEXT", {{"px", 446}, {"py", 47}, {"cx", 106}, {"cy", 100}}},
              {"STC_SELECT_TAG", {{"px", 222}, {"py", 184}, {"cx", 200}, {"cy", 14}}},
              {"SELECET_FRAME", {{"px", 222}, {"py", 200}, {"cx", 330}, {"cy", 56}}},
              {"STC_EXTEND_TAG", {{"px", 222}, {"py", 262}, {"cx", 200}, {"cy", 14}}},
              {"EXTEND_FRAME", {{"px", 222}, {"py", 278}, {"cx", 214}, {"cy", 56}}},
              {"BTN_HELP_EX", {{"px", 222}, {"py", 344}, {"cx", 56}, {"cy", 16}, {"addx", 64}}},
              {"BTN_OKCANCEL", {{"px", 430}, {"py", 344}, {"cx", 56}, {"cy", 16}, {"addx", 64}}}}},
            {"UI_LOOKCHGEXTEND_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 280}, {"cy", 120}}},
              {"LIST", {{"px", 10}, {"py", 8}, {"cx", 150}, {"cy", 48}}},
              {"STC", {{"px", 170}, {"py", 11}, {"cx", 100}, {"cy", 16}, {"addy", 16}}},
              {"BTN", {{"px", 72}, {"py", 70}, {"cx", 56}, {"cy", 16}, {"addx", 76}}}}},
            {"UI_LOOKCHGHAIREXTEND_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 330}, {"cy", 185}}},
              {"LIST_BG", {{"px", 8}, {"py", 8}, {"cx", 288}, {"cy", 122}}},
              {"STC_LIST", {{"px", 16}, {"py", 14}, {"cx", 190}, {"cy", 14}}},
              {"STC_EXTEND", {{"px", 210}, {"py", 14}, {"cx", 80}, {"cy", 14}}},
              {"BAR", {{"px", 298}, {"py", 8}, {"cx", 16}, {"cy", 122}}},
              {"BTN", {{"px", 92}, {"py", 138}, {"cx", 56}, {"cy", 16}, {"addx", 76}}}}},
            {"UI_IRISGACHA_RESULT_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 500}, {"cy", 270}}},
              {"FRAME0", {{"px", 8}, {"py", 6}, {"cx", 484}, {"cy", 228}}},
              {"CARD", {{"px", 14}, {"py", 12}, {"cx", 76}, {"cy", 103}, {"addx", 96}, {"addy", 112}}},
              {"BTN_OK", {{"px", 222}, {"py", 244}, {"cx", 56}, {"cy", 16}}}}},
            {"UI_FREESHOP_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 812}, {"cy", 430}}},
              {"TRYCHRTEX", {{"px", 440}, {"py", 28}, {"cx", 240}, {"cy", 320}}},
              {"MOTIONCHGBTN", {{"px", 444}, {"py", 326}, {"cx", 40}, {"cy", 18}}},
              {"CAMZOOMINBTN", {{"px", 636}, {"py", 326}, {"cx", 18}, {"cy", 18}}},
              {"CAMZOOMOUTBTN", {{"px", 658}, {"py", 326}, {"cx", 18}, {"cy", 18}}},
              {"COMMENT", {{"px", 440}, {"py", 354}, {"cx", 240}, {"cy", 40}}},
              {"TAB_TYPE", {{"px", 10}, {"py", 28}, {"cx", 200}, {"cy", 17}}},
              {"BTN_APPLY", {{"px", 356}, {"py", 400}, {"cx", 56}, {"cy", 16}}},
              {"BTN_APPLY2", {{"px", 290}, {"py", 400}, {"cx", 56}, {"cy", 16}}},
              {"BTN_ALLBUY", {{"px", 250}, {"py", 306}, {"cx", 64}, {"cy", 20}}},
              {"TAG_ALLBUY", {{"px", 10}, {"py", 284}, {"cx", 100}, {"cy", 16}}},
              {"STC_ALLBUY", {{"px", 110}, {"py", 284}, {"cx", 130}, {"cy", 16}}},
              {"BTN_RESET", {{"px", 490}, {"py", 326}, {"cx", 40}, {"cy", 18}}},
              {"BTN_RESET2", {{"px", 250}, {"py", 284}, {"cx", 40}, {"cy", 18}}},
              {"STC_CATEGORY", {{"px", 220}, {"py", 28}, {"cx", 210}, {"cy", 16}}},
              {"STC_GROUP", {{"px", 74}, {"py", 52}, {"cx", 170}, {"cy", 16}}},
              {"BTN_GROUP", {{"px", 248}, {"py", 52}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SEARCH", {{"px", 10}, {"py", 74}, {"cx", 60}, {"cy", 16}}},
              {"EDIT_SEARCH", {{"px", 74}, {"py", 74}, {"cx", 190}, {"cy", 16}}},
              {"STC_EQUIP", {{"px", 10}, {"py", 330}, {"cx", 300}, {"cy", 16}}},
              {"LIST0", {{"px", 10}, {"py", 96}, {"cx", 400}, {"cy", 182}, {"addy", 22}, {"addy2", 0}}},
              {"BAR0", {{"px", 412}, {"py", 96}, {"cx", 16}, {"cy", 182}}},
              {"NUMPIC", {{"px", 10}, {"py", 286}, {"cx", 16}, {"cy", 16}}},
              {"NUMEDIT", {{"px", 30}, {"py", 286}, {"cx", 32}, {"cy", 16}}},
              {"UPBTN", {{"px", 66}, {"py", 286}, {"cx", 14}, {"cy", 8}}},
              {"DOWNBTN", {{"px", 66}, {"py", 295}, {"cx", 14}, {"cy", 8}}},
              {"TAG_SELECT0", {{"px", 10}, {"py", 262}, {"cx", 70}, {"cy", 16}}},
              {"STC_SELECT0", {{"px", 104}, {"py", 262}, {"cx", 120}, {"cy", 16}}},
              {"BTN_SELECT0_L", {{"px", 84}, {"py", 262}, {"cx", 16}, {"cy", 16}}},
              {"BTN_SELECT0_R", {{"px", 228}, {"py", 262}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SELECT1", {{"px", 10}, {"py", 284}, {"cx", 70}, {"cy", 16}}},
              {"STC_SELECT1", {{"px", 104}, {"py", 284}, {"cx", 120}, {"cy", 16}}},
              {"BTN_SELECT1_L", {{"px", 84}, {"py", 284}, {"cx", 16}, {"cy", 16}}},
              {"BTN_SELECT1_R", {{"px", 228}, {"py", 284}, {"cx", 16}, {"cy", 16}}},
              {"TAG_SELECT2", {{"px", 10}, {"py", 306}, {"cx", 70}, {"cy", 16}}},
              {"STC_SELECT2", {{"px", 104}, {"py", 306}, {"cx", 120}, {"cy", 16}}},
              {"BTN_SELECT2_L", {{"px", 84}, {"py", 306}, {"cx", 16}, {"cy", 16}}},
              {"BTN_SELECT2_R", {{"px", 228}, {"py", 306}, {"cx", 16}, {"cy", 16}}},
              {"TAG_PRICE", {{"px", 10}, {"py", 356}, {"cx", 70}, {"cy", 16}}},
              {"STC_PRICE", {{"px", 84}, {"py", 356}, {"cx", 140}, {"cy", 16}}},
              {"STC_PRICE_EX", {{"px", 84}, {"py", 356}, {"cx", 100}, {"cy", 16}}},
              {"TAG_GOLD", {{"px", 10}, {"py", 378}, {"cx", 70}, {"cy", 16}}},
              {"STC_GOLD", {{"px", 84}, {"py", 378}, {"cx", 140}, {"cy", 16}}},
              {"STC_GOLD_EX", {{"px", 84}, {"py", 378}, {"cx", 100}, {"cy", 16}}},
              {"TAG_ITEMNUM", {{"px", 240}, {"py", 378}, {"cx", 60}, {"cy", 16}}},
              {"STC_ITEMNUM", {{"px", 304}, {"py", 378}, {"cx", 100}, {"cy", 16}}},
              {"TAG_PRICE2", {{"px", 240}, {"py", 356}, {"cx", 60}, {"cy", 16}}},
              {"STC_PRICE2", {{"px", 304}, {"py", 356}, {"cx", 100}, {"cy", 16}}},
              {"LINE0", {{"px", 432}, {"py", 28}, {"cx", 4}, {"cy", 390}}},
              {"LINE1", {{"px", 10}, {"py", 348}, {"cx", 420}, {"cy", 2}}}}},
        });
}

// Picks the drawing by sprite id and returns true once the sprite is painted. False means that the
// id belongs to none of the ranges and that nothing was drawn, so the caller can try another
// painter. The ranges do not overlap, so their order does not matter.
bool PaintAppearanceSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // Each tab owns two ids, normal then selected. For 4019 the offset is 3, so 3 / 2 = 1 picks
    // "GEAR" and the odd remainder means selected.
    if (id >= 4016 && id <= 4023) {  // the tabs: hair, equipment, furniture, partner (normal, selected)
        static constexpr std::string_view kTabs[4] = {"HAIR", "GEAR", "HOME", "PALS"};
        const bool selected = (id - 4016) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF8A6A3A : 0xFF4A321A);
        AppearanceRim(fill, row, 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, kTabs[(id - 4016) / 2], 0xFFFFF4E0);
        return true;
    }
    // Draws a labelled button whose state is the offset of the id from first: 2010 with first 2008
    // is state 2, pressed. The body is filled first, then rim and label on top. It always returns
    // true so that callers can return its result directly.
    const auto button = [&](int32_t first, std::string_view text) {
        const int32_t state = id - first;  // normal, hover, pressed, focus, disabled
        // The table has five entries, so the range check before each call must keep id - first
        // within 0 to 4. Focus has the same body as normal and differs only by its yellow rim.
        const uint32_t body[5] = {0xFF6A4A2A, 0xFF8A6A3A, 0xFF4A321A, 0xFF6A4A2A, 0xFF585048};
        fill(row.x, row.y, row.width, row.height, body[state]);
        AppearanceRim(fill, row, state == 3 ? 0xFFFFE060 : state == 4 ? 0xFF808078 : 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, text, state == 4 ? 0xFFA8A098 : 0xFFFFF4E0);
        return true;
    };
    if (id >= 2008 && id <= 2012) return button(2008, "BUY");
    // The card lottery's buttons (page 25).
    if (id >= 3386 && id <= 3390) return button(3386, "OK");
    if (id >= 3391 && id <= 3395) return button(3391, "CANCEL");
    // This button and the next three have four ids each, so the disabled state cannot come up for
    // them. Widening a range to 3400 or 3724 would claim an id that now falls through to false.
    if (id >= 3396 && id <= 3399) return button(3396, "HELP");
    if (id >= 3720 && id <= 3723) return button(3720, "SEARCH");
    if (id >= 3725 && id <= 3728) return button(3725, "SHOP");
    if (id >= 3401 && id <= 3404) return button(3401, "EXTEND");
    // Here the selected picture comes first, the reverse of the shop tabs above, so an even offset
    // means selected. For 3383 the offset is 3: 3 / 2 = 1 picks "HAIR", and the odd remainder
    // means normal.
    if (id >= 3380 && id <= 3385) {  // the look change tabs: selected, normal
        static constexpr std::string_view kLookTabs[3] = {"FACE", "HAIR", "DYE"};
        const bool selected = (id - 3380) % 2 == 0;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF8A6A3A : 0xFF4A321A);
        AppearanceRim(fill, row, 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, kLookTabs[(id - 3380) / 2], 0xFFFFF4E0);
        return true;
    }
    if (id == 3730) {  // the arrow from the tickets to the packs
        // Six strips, each two pixels wide and one pixel further right, lose one pixel at the top
        // and one at the bottom per step, which makes a tip pointing right. In a sprite 16 high
        // the strips shrink from 12 to 2; the last one is height - 14, so the sprite must be
        // higher than 14.
        for (int32_t i = 0; i < 6; ++i) fill(row.x + 3 + i, row.y + 2 + i, 2, row.height - 4 - 2 * i, 0xFFE8D0A0);
        return true;
    }
    if (id >= 4024 && id <= 4028) return button(4024, "BUY ALL");
    // These use the grey body and rim of a disabled button, but carry no label.
    if (id == 941 || id == 946) {  // the selectors' arrows, disabled
        fill(row.x, row.y, row.width, row.height, 0xFF585048);
        AppearanceRim(fill, row, 0xFF808078);
        return true;
    }
    // No range matched, and no pixel has been touched at this point.
    return false;
}

// Joins the item rows that the other sample tables refer to by id. The dyes differ from each other
// in column 20 and the partner alone sets column 168; everything else comes from the defaults of
// LookGoodRow. An id changed here must also change in the catalogue, hair, pack and ticket tables
// that use it.
std::string AppearanceSampleItemRows() {
    return LookGoodRow("5601", "Wind-swept crop", "USE") + LookGoodRow("5602", "Long braid", "USE") +
           LookGoodRow("5611", "Chestnut dye", "USE", {{20, "2"}}) + LookGoodRow("5612", "Ash dye", "USE", {{20, "5"}}) +
           LookGoodRow("5621", "Festival coat", "ARMOR_UPPER") + LookGoodRow("5622", "Festival slacks", "ARMOR_LOWER") +
           LookGoodRow("5623", "Sun hat", "HELM") + LookGoodRow("5624", "Summer dress", "ONEPIECE") +
           LookGoodRow("60001", "Oak table", "FURNITURE") + LookGoodRow("60002", "Wide bench", "FURNITURE") +
           LookGoodRow("5631", "Fox cub", "PARTNER", {{168, "1"}}) +
           LookGoodRow("5641", "Star lottery ticket", "USE") + LookGoodRow("5642", "Festival lottery ticket", "USE") +
           LookGoodRow("5643", "Spring fair ticket", "USE") +
           // The look place tickets: their ids are the client's own.
           LookGoodRow("16017200", "Face place ticket", "USE") + LookGoodRow("16004200", "Hair place ticket", "USE") +
           LookGoodRow("16004201", "Dye place ticket", "USE");
}

// Each row is an item id, a group and a price. For the items made above, the group follows the
// order of the shop tabs: 0 for hair and dyes, 1 for gear, 2 for furniture, 3 for partners. The
// first price, 5000000000, is above the 32-bit limit of 4294967295, so a reader needs a 64-bit
// type to keep it whole.
std::string AppearanceSampleCatalogue() {
    return "5001,1,5000000000\r\n5601,0,1200\r\n5602,0,1500\r\n5611,0,300\r\n5612,0,300\r\n5621,1,800\r\n"
           "5622,1,600\r\n5623,1,400\r\n5624,1,1500\r\n5631,3,3\r\n60001,2,2000\r\n60002,2,900\r\n";
}

// The eight cards share card list 2 and have positions 0 to 7 in it without gaps. Ability pairs
// are written only where a card has one: the Dawn lark stops after its attributes at 22 columns,
// while the Tide turtle goes on with 1,3 to 24. A reader therefore has to accept rows of different
// lengths.
std::string AppearanceSampleIrisCards() {
    // id, picture, frame type, name, kind, number, card list, position,
    // rarity, 0, 0, level, set places (3), attributes (7), abilities (3 pairs).
    return "9101,9101,0,Dawn lark,ACTIVE,LT01-0001,2,0,1,0,0,1,0,0,0,0,0,6,0,0,0,0\r\n"
           "9102,9102,1,Tide turtle,ACTIVE,LT01-0002,2,1,2,0,0,1,0,0,0,0,8,0,0,0,0,0,1,3\r\n"
           "9103,9103,2,Ember fox,ACTIVE,LT01-0003,2,2,3,0,0,1,0,0,0,12,0,0,0,0,0,0\r\n"
           "9104,9104,3,Crown of stars,SUPPORT,LT01-0004,2,3,4,0,0,1,0,0,0,0,0,0,0,20,0,0,1,8\r\n"
           "9105,9105,0,Moss golem,ACTIVE,LT01-0005,2,4,1,0,0,1,0,0,0,0,0,0,9,0,0,0\r\n"
           "9106,9106,1,Frost hare,ACTIVE,LT01-0006,2,5,2,0,0,1,0,0,0,0,4,0,0,0,0,0\r\n"
           "9107,9107,2,Storm hawk,ACTIVE,LT01-0007,2,6,3,0,0,1,0,0,0,0,0,10,0,0,0,0\r\n"
           "9108,9199,0,Lost relic,SUPPORT,LT01-0008,2,7,2,0,0,1,0,0,0,0,0,0,0,0,0,0\r\n";
}

// The last column is the id of a ticket. The third row repeats the 0,2 of the Creature pack with
// an empty name and an empty fourth column, and gives ticket 5642 instead of 5641. A reader thus
// meets blank fields and a repeated number pair.
std::string AppearanceSampleGachaPacks() {
    return "0,1,Star pack,1,5641\r\n0,2,Creature pack,2,5641\r\n0,2,,,5642\r\n1,1,Festival pack,2,5642\r\n";
}

// The ids are the three lottery ticket items. No pack row names 5643, which makes it the sample of
// a ticket without a pack. The descriptions are not quoted, so they must stay free of commas.
std::string AppearanceSampleGachaTickets() {
    return "5641,1,One card of the chosen pack.\r\n5642,2,Festival cards only.\r\n5643,0,A ticket of the spring fair.\r\n";
}

namespace {

// A picture as the archive's texture atlas holds it (one part, A8R8G8B8):
// a card face with a disc in the middle, or a hollow frame whose middle is
// transparent.
std::vector<uint8_t> IrisSamplePicture(uint32_t w, uint32_t h, uint32_t base, uint32_t mark, bool hollow) {
    std::vector<uint8_t> texels;
    // Widening w first makes the product a size_t, so it is not cut to 32 bits on 64-bit builds. A
    // card face needs 68 * 95 * 4 = 25840 bytes.
    texels.reserve(size_t{w} * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // The border is three pixels wide. Adding 3 to x and y instead of taking it from w and
            // h keeps the unsigned sums from wrapping below zero on a picture smaller than that.
            const bool edge = x < 3 || y < 3 || x + 3 >= w || y + 3 >= h;
            // The casts come before the subtraction because left of or above the middle the
            // distance is negative, which unsigned values cannot hold.
            const int32_t dx = static_cast<int32_t>(x) - static_cast<int32_t>(w / 2);
            const int32_t dy = static_cast<int32_t>(y) - static_cast<int32_t>(h / 2);
            // Compares squared distances, so no square root is needed. The limit is a tenth of the
            // squared width: for w = 68 it is 462, a disc with a radius of about 21 pixels.
            uint32_t argb = dx * dx + dy * dy < static_cast<int32_t>(w * w / 10) ? mark : base;
            // Overrides the disc, so mark has no effect on a hollow picture: only the border keeps
            // base, and the rest has zero alpha.
            if (hollow) argb = edge ? base : 0x00000000;
            // Comes after the disc so that the dark border stays whole where the disc reaches it,
            // as on the low 29 by 19 icon.
            if (!hollow && edge) argb = 0xFF202020;
            // Pushes the lowest byte first, so 0xFFE8C060 is stored as 60 C0 E8 FF. Rows run from
            // top to bottom with no padding between them.
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));  // B, G, R, A
        }
    }
    // The single part starts at 0, 0 and covers the whole picture. Sizes are narrowed to 16 bits,
    // so w and h must not exceed 65535.
    return EncodeAtlas(2, static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                       {AtlasPart{0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h), texels}});
}

}  // namespace

// Adds the card pictures to one archive only. For any other id it returns without touching the
// writer, so it can be called for each archive in turn.
void AddAppearanceSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kIrisPictures = 8;
    if (id != kIrisPictures) return;
    // The names end in .png and the parameter is called png, but the bytes are the atlas records
    // that IrisSamplePicture returns.
    const auto add = [&writer](const std::string& name, const std::vector<uint8_t>& png) {
        writer.Add(name, std::span<const uint8_t>(png));
    };
    static constexpr uint32_t kCardColours[8] = {0xFFE8C060, 0xFF3A7AC0, 0xFFD05A28, 0xFF8A50C8,
                                                  0xFF5A9040, 0xFFB0D8F0, 0xFF607890, 0xFF806040};
    for (int32_t i = 0; i < 7; ++i) {  // 9108's picture 9199 is missing: it shows the blank card
        // The number is the card's picture column, not its position: i = 2 gives 9103iris_s.png,
        // the picture of the Ember fox.
        add(std::to_string(9101 + i) + "iris_s.png", IrisSamplePicture(68, 95, kCardColours[i], 0xFFFFF4D0, false));
    }
    // No card row uses this picture number or the next three. They keep the 68 by 95 size of the
    // card faces, so they fit the same place.
    add("9001iris_s.png", IrisSamplePicture(68, 95, 0xFF203060, 0xFFFFE080, false));
    add("9002iris_s.png", IrisSamplePicture(68, 95, 0xFF402048, 0xFFFFB0E0, false));
    add("10000000iris_s.png", IrisSamplePicture(68, 95, 0xFFA0A0A0, 0xFFD0D0D0, false));
    add("70000000iris_s.png", IrisSamplePicture(68, 95, 0xFF4A321A, 0xFF8A6A3A, false));
    static constexpr uint32_t kRarityColours[4] = {0xFFB0B0B0, 0xFF60C0F0, 0xFFF0C040, 0xFFF060C0};
    // The fourth colour goes with number 5, so r = 3 makes iris_back_5.png and no name with a 4
    // comes out of this table.
    static constexpr int32_t kFileNumbers[4] = {1, 2, 3, 5};
    for (int32_t r = 0; r < 4; ++r) {
        const std::string n = std::to_string(kFileNumbers[r]);
        add("iris_back_" + n + ".png", IrisSamplePicture(68, 95, 0xFF2A1A10, kRarityColours[r], false));
        // The frame is 8 pixels larger than a card face in both directions. With its border of 3
        // it leaves an opening of 70 by 97, so a centred 68 by 95 face shows whole with one pixel
        // to spare on each side.
        add("iris_rare_frame_" + n + ".png", IrisSamplePicture(76, 103, kRarityColours[r], 0, true));
        add("iris_rare_icon_" + n + ".png", IrisSamplePicture(29, 19, kRarityColours[r], 0xFFFFFFFF, false));
        // Takes r itself and not the file number: the names end in 0 to 3, the same values as the
        // frame types in the card rows.
        add("iris_frame_s_1_" + std::to_string(r) + ".png", IrisSamplePicture(76, 103, 0xFF5A280F, 0, true));
    }
}

// One item can have several rows: 5601 has two variants that share 3 and 10 in the third and fifth
// columns, and a further style with 4 and 11. Looking up by id alone would therefore find only
// part of them. The two commas at the end keep two empty columns, so every row has nine.
std::string AppearanceSampleHairInfo() {
    return "5010,2,1,1,0,Short,Black,,\r\n5601,2,3,0,10,Crop,Tousled,,\r\n5601,2,3,1,10,Crop,Combed,,\r\n"
           "5601,2,4,0,11,Crop,Shaved side,,\r\n5602,2,5,0,12,Braid,Long,,\r\n";
}

}  // namespace tools
