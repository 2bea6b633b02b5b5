/*
 * Makes the sample data behind the shop, stall, try-on, binder and gift windows: item rows, icons,
 * hair and face rows, texts, layouts, two background pictures and painted sprites. One constant
 * table of goods feeds both item rows and icons, while the hair and face rows repeat its ids as
 * literals. Layouts come from nested tables and from a part list varied for the cash and point
 * shops. A sprite is painted by trying its id against tables and ranges until one claims it, and
 * the result says whether anything was drawn. The functions share constants only, so they need no
 * order among themselves.
 */
#include "tools/shop_samples.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <filesystem>

#include "platform/os/file_system.h"
#include "tools/hud_samples.h"
#include "tools/texture_samples.h"
#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// A labelled plate of the shop's label column.
struct ShopLabel {
    // Compared for equality with the sprite row's id, so a plate stands for one sprite; the first
    // match ends the search.
    int32_t id;
    // Views a string literal, which lives for the whole run, so the table can be constexpr and
    // owns no memory.
    std::string_view text;
};
// Searched before the frame, button and arrow ranges of PaintShopSprite, so an id added here hides
// whatever a later branch would paint for it. The same word may stand under several ids, as TOTAL
// does, since each sprite has its own row.
constexpr ShopLabel kShopLabels[] = {
    {586, "TOTAL"}, {587, "TOTAL"}, {588, "GOLD"},  {609, "BANK"},  {615, "TOTAL"}, {616, "CP"},
    {619, "TOTAL"}, {620, "COINS"}, {623, "TOTAL"}, {624, "ABYSS"}, {634, "WEIGHT"}, {635, "VOLUME"},
    {636, "ALL VOL"},
};

// Buttons in five states from their first id: normal, hover, pressed, focus, disabled.
struct ShopButton {
    // The button owns this id and the four after it: 887 covers 887 to 891, and SELL begins at
    // 892. Ranges must not overlap, or the earlier row of the table would take the shared ids.
    int32_t firstId;
    std::string_view text;
};
// The order of the rows carries no meaning while their ranges stay apart. A new row also has to
// keep clear of the single ids in the switch of PaintShopSprite, because this table is searched
// first; 2065, for instance, starts just after the mark 2064.
constexpr ShopButton kShopButtons[] = {{887, "BUY"},   {892, "SELL"},  {2179, "BUY"},  {1030, "TRY"},    {1035, "VIEW"},
                                       {2013, "GIFT"}, {2084, "HELP"}, {2089, "OK"},   {2094, "CANCEL"}, {2065, "TRY"},
                                       {2070, "VIEW"}, {3629, "BUY"},  {3634, "BUY"},  {3644, "CLOSE"},  {3693, "TRY"},
                                       {3698, "VIEW"}};

// The cash and point shops' figure plates.
constexpr ShopLabel kCatalogueLabels[] = {
    {2033, "WEIGHT"}, {2034, "VOLUME"}, {2035, "ALL VOL"}, {2036, "CASH"},    {2037, "TOTAL"},  {2038, "REMAIN"},
    {2039, "BONUS"},  {3659, "WEIGHT"}, {3660, "VOLUME"},  {3661, "ALL VOL"}, {3662, "POINTS"}, {3663, "TOTAL"},
    {3664, "REMAIN"}, {3689, "BANK"},   {3690, "REMAIN"},  {2056, "NO REFUNDS FOR CASH"}, {3682, "NO REFUNDS"},
};

// The shops' sample goods: id, name, kind, weight and volume in tenths, stacks.
struct CatalogueSampleItem {
    // Used three times over: as columns 0 and 2 of the item row and as the stem of the icon's
    // record name. It therefore has to be unique in the table.
    int32_t id;
    const char* name;
    const char* kind;
    // Written to the row as whole numbers without conversion, so the coat's 30 and 20 stand for
    // 3.0 and 2.0.
    int32_t weight, volume;
    // Becomes the text 1 or 0 in column 17 of the item row.
    bool stacks;
    // Alpha in the top byte, then red, green and blue. It colours the icon only and does not reach
    // the item row.
    uint32_t argb;
};
// Each row here yields one item row and one icon. The ids 6750 to 6752 are repeated as literals in
// ShopSampleHairInfo and 6753 in ShopSampleFaceInfo, so renumbering a ticket means changing it
// there too, or its hair or face rows lose their item.
constexpr CatalogueSampleItem kCatalogueItems[] = {
    {6701, "Star candy", "FOOD", 1, 1, true, 0xFFF0A0C0},      {6702, "Festival coat", "COAT", 30, 20, false, 0xFFC03030},
    {6703, "Lantern stand", "FURNITURE", 80, 60, false, 0xFFE0C060}, {6704, "Wave", "EXEMOTION", 0, 0, false, 0xFF60C0E0},
    {6705, "Rental wings", "BACKPACK", 10, 10, false, 0xFFE0E0F0}, {6706, "Travel pass", "USE", 1, 1, false, 0xFF70B070},
    {6711, "Point tonic", "POTION", 2, 1, true, 0xFF50A0F0},     {6712, "Gold ring", "ACCESORY_FINGER", 2, 1, false, 0xFFF0D040},
    {6713, "Clover charm", "EFFECT", 1, 1, true, 0xFF40C060},
    // The hair try-on's tickets and the stylist's book (hair table keys).
    {6750, "Wave ticket", "USE", 1, 1, false, 0xFFB07040},     {6751, "Braid ticket", "USE", 1, 1, false, 0xFF8050A0},
    {6752, "Stylist's book", "USE", 2, 2, false, 0xFF6080C0},
    // The face change view's face ticket and emotion lesson.
    {6753, "Face ticket", "FACECHANGE", 1, 1, false, 0xFFE0A080}, {6754, "Wink lesson", "EXEMOTION", 0, 0, false, 0xFF80C0E0},
};

// Draws a frame one pixel thick just inside the sprite's rectangle, so nothing spills onto a
// neighbour on the page. Call it after the body has been filled, since a later full fill would
// cover it.
void ShopRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t argb) {
    fill(row.x, row.y, row.width, 1, argb);
    // The last row is y + height - 1: a sprite at y 20 that is 16 high ends at 35, not 36. The
    // right edge below follows the same rule.
    fill(row.x, row.y + row.height - 1, row.width, 1, argb);
    fill(row.x, row.y, 1, row.height, argb);
    fill(row.x + row.width - 1, row.y, 1, row.height, argb);
}

// An arrow of the up (961..965) or down (966..970) buttons.
void ShopArrow(const PageFill& fill, const UiSpriteEntry& row, bool up, uint32_t argb) {
    // Builds a triangle from four strips, each a pixel further left and two wider than the one
    // before: widths 1, 3, 5 and 7, all centred on x + 7. The widest covers x + 4 to x + 10, which
    // suits the 14 by 8 buttons of the layouts.
    for (int32_t i = 0; i < 4; ++i) {
        // Both directions use rows y + 2 to y + 5. The tip, i = 0, is at the top for up and at the
        // bottom for down.
        const int32_t y = up ? row.y + 2 + i : row.y + 5 - i;
        fill(row.x + 7 - i, y, 1 + 2 * i, 1, argb);
    }
}

// The layout of the cash shop (or, with its changes, the point shop).
struct CatalogueShopPart {
    // Becomes the element's tag in the window XML, so it has to be a valid XML name.
    std::string name;
    // Written in the order held here, each pair as one CODE element. A vector rather than a map
    // keeps that order.
    std::vector<std::pair<std::string, int>> keys;
};

// Builds the list afresh on each call, so what is added for one shop cannot turn up in the other.
// The common parts come first, then those of the chosen shop.
std::vector<CatalogueShopPart> CatalogueShopParts(bool pointShop) {
    std::vector<CatalogueShopPart> parts = {
        {"BASE", {{"cx", 600}, {"cy", 432}}},
        {"ETCDATA", {{"listoffset_y", 88}}},
        {"CARTICONS", {{"px", 14}, {"py", 34}, {"cx", 38}, {"cy", 38}}},
        {"PAYIMG", {{"px", 14}, {"py", 124}, {"cx", 48}, {"cy", 16}}},
        {"PAYSTC", {{"px", 70}, {"py", 124}, {"cx", 118}, {"cy", 16}}},
        {"CAPIMG", {{"px", 14}, {"py", 146}, {"cx", 48}, {"cy", 16}}},
        {"CAPSTC", {{"px", 70}, {"py", 146}, {"cx", 118}, {"cy", 16}}},
        {"TOTALCAPIMG", {{"px", 14}, {"py", 168}, {"cx", 48}, {"cy", 16}}},
        {"TOTALCAPSTC", {{"px", 70}, {"py", 168}, {"cx", 118}, {"cy", 16}}},
        {"VCASHIMG", {{"px", 14}, {"py", 202}, {"cx", 48}, {"cy", 16}}},
        {"VCASHSTC", {{"px", 70}, {"py", 202}, {"cx", 118}, {"cy", 16}}},
        {"BUYPOINTIMG", {{"px", 14}, {"py", 224}, {"cx", 48}, {"cy", 16}}},
        {"BUYPOINTSTC", {{"px", 70}, {"py", 224}, {"cx", 118}, {"cy", 16}}},
        {"REMAINPOINTIMG", {{"px", 14}, {"py", 246}, {"cx", 48}, {"cy", 16}}},
        {"REMAINPOINTSTC", {{"px", 70}, {"py", 246}, {"cx", 118}, {"cy", 16}}},
        {"CAUTIONIMG", {{"px", 10}, {"py", 300}, {"cx", 200}, {"cy", 24}}},
        {"CATEGORYNAME", {{"px", 254}, {"py", 8}, {"cx", 264}, {"cy", 18}}},
        {"LEFTBTN", {{"px", 232}, {"py", 10}, {"cx", 18}, {"cy", 14}}},
        {"RIGHTBTN", {{"px", 522}, {"py", 10}, {"cx", 18}, {"cy", 14}}},
        {"CATEGORYMENUBTN", {{"px", 546}, {"py", 8}, {"cx", 18}, {"cy", 18}}},
        {"LISTSCBAR", {{"px", 576}, {"py", 34}, {"cx", 16}, {"cy", 350}}},
        {"LINEUPICON", {{"px", 230}, {"py", 38}, {"cx", 36}, {"cy", 36}}},
        {"ITEMNAME", {{"px", 274}, {"py", 36}, {"cx", 228}, {"cy", 16}}},
        {"CANEQUIPIMG", {{"px", 508}, {"py", 38}, {"cx", 12}, {"cy", 12}}},
        {"TRYBTN", {{"px", 526}, {"py", 36}, {"cx", 40}, {"cy", 16}}},
        {"SUMMARY", {{"px", 274}, {"py", 58}, {"cx", 292}, {"cy", 28}}},
        {"NEEDPOINTIMG", {{"px", 274}, {"py", 96}, {"cx", 16}, {"cy", 16}}},
        {"ITEMPRICE", {{"px", 294}, {"py", 96}, {"cx", 110}, {"cy", 16}}},
        {"NUMIMG", {{"px", 440}, {"py", 96}, {"cx", 16}, {"cy", 16}}},
        {"NUMEDIT", {{"px", 462}, {"py", 96}, {"cx", 32}, {"cy", 16}}},
        {"UPBTN", {{"px", 500}, {"py", 95}, {"cx", 14}, {"cy", 8}}},
        {"DOWNBTN", {{"px", 500}, {"py", 104}, {"cx", 14}, {"cy", 8}}},
        {"EXCAPTION", {{"px", 0}, {"py", 0}, {"cx", 220}, {"cy", 26}}},
    };
    // The cash shop uses the line at 268, the next step of 22 after 246, for SPPOINT, where the
    // point shop puts its bank line. It returns early, so none of the parts whose names end in 2
    // reach it.
    if (!pointShop) {
        parts.push_back({"SPPOINTIMG", {{"px", 14}, {"py", 268}, {"cx", 48}, {"cy", 16}}});
        parts.push_back({"SPPOINTSTC", {{"px", 70}, {"py", 268}, {"cx", 118}, {"cy", 16}}});
        // The three buttons are 56 wide and start 64 apart, at 14, 78 and 142, which leaves 8
        // between them and ends the row at 198. The help button sits above the last one at the
        // same x.
        parts.push_back({"BUYBTN", {{"px", 14}, {"py", 404}, {"cx", 56}, {"cy", 16}}});
        parts.push_back({"GIFTBTN", {{"px", 78}, {"py", 404}, {"cx", 56}, {"cy", 16}}});
        parts.push_back({"CANCELBTN", {{"px", 142}, {"py", 404}, {"cx", 56}, {"cy", 16}}});
        parts.push_back({"OPENHELPPAGEBTN", {{"px", 142}, {"py", 380}, {"cx", 56}, {"cy", 16}}});
        return parts;
    }
    // Gold: the bank line under the remainder, the price a little to the right.
    for (const char* name : {"VCASH", "BUYPOINT", "REMAINPOINT"}) {
        // The loop runs over a copy because push_back may move the vector's storage and would
        // leave a loop over parts itself with dangling iterators. The copy lives until the inner
        // loop ends and is made anew for each of the three names.
        for (const CatalogueShopPart& p : std::vector<CatalogueShopPart>(parts)) {
            // Names are compared whole, so a part already ending in 2 is not doubled again. VCASH
            // gives VCASHIMG2 and VCASHSTC2, and the three names together add six parts, each with
            // the position of its source.
            if (p.name == std::string(name) + "IMG" || p.name == std::string(name) + "STC") parts.push_back({p.name + "2", p.keys});
        }
    }
    parts.push_back({"BANKIMG", {{"px", 14}, {"py", 268}, {"cx", 48}, {"cy", 16}}});
    parts.push_back({"BANKSTC", {{"px", 70}, {"py", 268}, {"cx", 118}, {"cy", 16}}});
    parts.push_back({"BANKIMG2", {{"px", 14}, {"py", 268}, {"cx", 48}, {"cy", 16}}});
    // Only 96 wide where BANKSTC has 118: it ends at 166 and leaves 6 before the check box at 172.
    // At the full width it would run to 188 and lie under the box.
    parts.push_back({"BANKSTC2", {{"px", 70}, {"py", 268}, {"cx", 96}, {"cy", 16}}});
    parts.push_back({"BANKCHK", {{"px", 172}, {"py", 268}, {"cx", 16}, {"cy", 16}}});
    // Starts where ITEMPRICE does but is 20 wider, ending at 424, still 16 short of NUMIMG at 440.
    parts.push_back({"ITEMPRICE2", {{"px", 294}, {"py", 96}, {"cx", 130}, {"cy", 16}}});
    parts.push_back({"NEEDPOINTIMG2", {{"px", 274}, {"py", 96}, {"cx", 16}, {"cy", 16}}});
    // The two buttons fill 40 to 96 and 124 to 180, so the pair stands in the middle of the 220
    // wide cart column with 40 free on either side.
    parts.push_back({"BUYBTN2", {{"px", 40}, {"py", 404}, {"cx", 56}, {"cy", 16}}});
    parts.push_back({"CANCELBTN2", {{"px", 124}, {"py", 404}, {"cx", 56}, {"cy", 16}}});
    return parts;
}

// Appends one window to xml: the opening tag, a line for each part and the closing tag, with CRLF
// line ends. Names and keys are written without escaping, so they must hold no characters that are
// special in XML.
void AppendCatalogueShopWindow(std::string& xml, const char* name, bool pointShop) {
    xml += std::string("  <") + name + ">\r\n";
    for (const CatalogueShopPart& part : CatalogueShopParts(pointShop)) {
        xml += "   <" + part.name + ">";
        // BASE of either shop gives two CODE elements on one line, cx with 600 and cy with 432.
        for (const auto& [key, value] : part.keys) xml += "<CODE KEY=\"" + key + "\">" + std::to_string(value) + "</CODE>";
        xml += "</" + part.name + ">\r\n";
    }
    xml += std::string("  </") + name + ">\r\n";
}

}  // namespace

// Joins one row for each good in table order. Columns are addressed by number, and those not named
// here are left to FullItemRow.
std::string ChargeShopSampleItemRows() {
    std::string rows;
    for (const CatalogueSampleItem& item : kCatalogueItems) {
        // Star candy gives 6701 in columns 0 and 2, FOOD in 5, 1 and 1 in 7 and 8, and 1 in 17.
        // Column 6 holds 100 for every good.
        rows += FullItemRow({{0, std::to_string(item.id)}, {2, std::to_string(item.id)}, {3, item.name}, {5, item.kind},
                             {6, "100"}, {7, std::to_string(item.weight)}, {8, std::to_string(item.volume)},
                             {17, item.stacks ? "1" : "0"}});
    }
    return rows;
}

// A shop's background: a parchment panel with a darker band behind the
// catalogue rows, its top strip under the caption.
std::vector<uint32_t> ShopBackground(uint32_t w, uint32_t h, uint32_t band) {
    // Pixels lie row by row, w to a row, and start as plain parchment, so the loop has to change
    // only the caption, the band and the border. Widening w to size_t first keeps the product from
    // overflowing 32 bits.
    std::vector<uint32_t> px(size_t{w} * h, 0xFFE8DCC0);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // A reference into the vector, so the assignments below change the picture itself.
            uint32_t& p = px[size_t{y} * w + x];
            // Must be tested first: rows 0 to 16 also meet the border's y < 19 and would otherwise
            // be painted brown.
            if (y < 17) p = 0xFFFF00FF;  // the caption stays the frame's
            else if (x >= 222 && x < w - 4 && y >= 46 && y < h - 40) p = band;
            else if (x < 2 || y < 19 || x >= w - 2 || y >= h - 2) p = 0xFF7A5A38;
        }
    }
    return px;
}

// Writes both pictures below root and stops at the first one that fails, leaving an earlier one on
// disk. The message is set only on failure, and error may be null when the caller needs no more
// than the result.
bool WriteShopSampleFiles(const std::string& root, std::string* error) {
    const std::string folder = root + "/data/sprite/interface/UI/";
    std::error_code ec;
    // A folder that exists already is no error. The error_code overload keeps a failure from
    // throwing, and ec is not examined: the file writes below decide the result.
    std::filesystem::create_directories(folder, ec);
    // The cash shop's (world00) and the gold point shop's (world05) backgrounds.
    for (const auto& [name, band] : {std::pair{"world00.png", 0xFFD8C8A8u}, std::pair{"world05.png", 0xFFD8CC98u}}) {
        // The height 449 is the 17 caption rows plus the 432 of BASE in CatalogueShopParts, and
        // the width is its 600. Both calls need the same size, since the encoder is given a bare
        // run of pixels; change all of these together.
        const std::vector<uint8_t> png = EncodePng(600, 449, ShopBackground(600, 449, band));
        // The string is built from a pair of iterators, which sets its length explicitly, so the
        // zero bytes of a PNG do not cut it short.
        if (!platform::WriteFileAtomically(folder + name, std::string(png.begin(), png.end()))) {
            if (error != nullptr) *error = "cannot write " + folder + name;
            return false;
        }
    }
    return true;
}

// Adds one picture for each good to the item icon archive and does nothing for other ids, so a
// caller may pass it whichever archive it is filling.
void AddShopSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kItemIcons = 2;
    if (id != kItemIcons) return;
    for (const CatalogueSampleItem& item : kCatalogueItems) {
        // The span given to Add views this vector, which lives until the end of the loop's turn
        // and so outlasts the call.
        const std::vector<uint8_t> picture = SampleIconPicture(item.argb);
        // The record name is the id followed by p.TGA, so Star candy's is 6701p.TGA.
        writer.Add(std::to_string(item.id) + "p.TGA", std::span<const uint8_t>(picture));
    }
}

// Nine fields to a row, without quotes, so a comma inside a message or talk text would shift the
// fields after it. Several rows share a key to offer choices for one ticket: 6750 has group 0 with
// style 6 and group 1 with style 7, each in second parts 0 and 1. Adjacent literals are joined, so
// the first row runs over two of them and its CRLF stands only at the end of the second.
std::string ShopSampleHairInfo() {
    // key, sex (2 any), style, second part, group, style, variant, message, talk
    return "6750,2,6,0,0,Wave,Soft,Soft waves that fall to the shoulders.$RThe ticket is used up by the change.$R"
           "Waves suit a wanderer.$RThey keep their shape in the rain.$RCome back any time.,Your new waves suit you well.\r\n"
           "6750,2,6,1,0,Wave,Tied,Waves tied back with a ribbon.,A ribbon to go with the waves.\r\n"
           "6750,2,7,0,1,Bob,Short,A bob cut above the chin.,A neat bob for the road.\r\n"
           "6750,2,7,1,1,Bob,Layered,A layered bob.,Layers that catch the wind.\r\n"
           "6751,2,8,0,0,Braid,Single,One long braid.,The braid is done.\r\n"
           "6751,2,8,1,0,Braid,Double,Two braids.,Two braids as you wished.\r\n"
           "6752,2,0,0,0,Natural,Loose,The hair as it grows.,The stylist combs it loose.\r\n"
           "6752,2,0,1,0,Natural,Parted,Parted at the side.,A clean parting.\r\n"
           "6752,2,0,2,0,Natural,Swept,Swept back.,Swept back from the face.\r\n";
}

// All four rows belong to the face ticket 6753. The face number runs on from 110 to 113 while each
// model takes two rows, variants 0 and 1: face 112 is model 12, variant 0.
std::string ShopSampleFaceInfo() {
    // item, face, model, variant, name
    return "6753,110,11,0,Bright eyes\r\n6753,111,11,1,Bright eyes (soft)\r\n6753,112,12,0,Calm look\r\n"
           "6753,113,12,1,Calm look (sleepy)\r\n";
}

// Gathers the texts as lines of key, comma and quoted value, after a heading line that starts with
// a hash sign. The rows come out in the order of the calls.
std::string ShopSampleTexts() {
    std::string text = "# Shop windows.\r\n";
    // Captures text by reference, so each call appends to the string that is returned. The quotes
    // let a value hold commas, as the drag hints do. Nothing is escaped, so a value must not
    // contain a double quote.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_SHOP_TITLE", "Shop");
    row("GAME_SHOP_TITLE_CP", "CP shop");
    row("GAME_SHOP_TITLE_VYRIN", "Coin shop");
    row("GAME_SHOP_TITLE_ABYSS", "Abyss shop");
    // The leading space is part of the value, here and in the next two rows, and keeps the unit
    // apart from a figure written before it.
    row("GAME_BBS_GOLD", " G");
    row("GAME_BBS_POINT", " P");
    row("GAME_BBS_VYRIN", " C");
    row("GAME_SHOP_BUY_HELP_1", "Drag to the cart, or double-click");
    row("GAME_SHOP_BUY_HELP_2", "Drag out of the cart to put back");
    row("GAME_SHOP_SELL_HELP_1", "Drag to the cart, or double-click");
    row("GAME_SHOP_SELL_HELP_2", "Drag out of the cart to keep");
    row("GAME_SHOP_BOOTH_NUM", "Stock");
    // Keep the single %d if the wording changes: it holds the place of the minutes, and a
    // formatting call has to match it in number and type.
    row("GAME_SHOP_BOOTH_STOCKTIME", "New stock in %d minutes");
    row("GAME_SHOP_BOOTH_NEW_STOCK", "New goods have arrived.");
    row("GAME_SHOP_BOOTH_EXIT_1", "The booth has closed.");
    row("GAME_SHOP_BOOTH_EXIT_2", "The booth's keeper has left.");
    row("GAME_SHOP_BOOTH_EXIT_3", "The booth was taken down.");
    row("GAME_SHOP_CANT_TRADE_ONCE", "The cart holds ten kinds of goods at most.");
    row("GAME_SHOP_SHORT_MONEY", "You do not have enough gold.");
    row("GAME_SHOP_SHORT_CP", "You do not have enough CP.");
    row("GAME_SHOP_SHORT_VYRIN", "You do not have enough coins.");
    row("GAME_SHOP_SHORT_ABYSS", "You do not have enough abyss points.");
    row("GAME_SHOP_FAILED_SELL", "That item is no longer yours to sell.");
    // Stalls.
    row("GAME_GOLEM_SALEPRICE_TITLE", "Open a stall");
    row("GAME_STALL_SELLTITLE", "Stall");
    row("GAME_GOLEM_TRY_PRICE", "For trying on");
    row("GAME_GOLEM_TRY_ITEM", "Show");  // the golem samples' texts: one meaning whichever loads first
    row("GAME_GOLEMSHOP_NUM_KIND_SELL", "Kinds");
    row("GAME_GOLEMSHOP_SELL_TOTAL_PRICE", "Total");
    row("GAME_GOLEMSHOP_MAX_SET_PRICE", "Highest");
    row("GAME_GOLEMSHOP_MIN_SET_PRICE", "Lowest");
    row("GAME_GOLEMSHOP_TOO_BIG_FOR_SALE_PRICE", "The stall's total is too large.");
    row("GAME_COMMENT_INPUT_COLUMN", "Write a comment");
    // The %s stands for the partner offered; the next text takes no argument, so the two are not
    // interchangeable for a formatting call.
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX0", "Offer your partner %s?");
    row("GAME_PARTNER_DROP_CONFIRMMSGBOX1", "The partner leaves you when it is sold. Offer it?");
    row("GAME_SMSG_STALL_VEN_OPEN_ERR1", "You cannot open a stall here.");
    row("GAME_SMSG_STALL_VEN_OPEN_ERR2", "You cannot open a stall now.");
    row("GAME_SMSG_STALL_VEN_OPEN_ERR3", "Your stall is already open.");
    row("GAME_SMSG_STALL_VEN_ERR1", "The stall could not be opened.");
    row("GAME_SMSG_STALL_VEN_ERR2", "An item of the stall is no longer yours.");
    row("GAME_SMSG_STALL_VEN_ERR3", "The stall holds too many items.");
    row("GAME_SMSG_STALL_VEN_DEAL_ERR1", "The purchase could not be made.");
    row("GAME_SMSG_STALL_VEN_DEAL_ERR2", "The stall no longer has those goods.");
    row("GAME_SMSG_STALL_VEN_DEAL_ERR3", "You do not have enough gold.");
    row("GAME_SMSG_STALL_ACS_ERR1", "That stall is closed.");
    // The cash shop, its gifts and the point shop.
    row("GAME_CHGSHOP_STR_A_PIECE", " pc.");
    row("GAME_CHGSHOP_STR_CONFIRM", "Buy these items with cash?");
    row("GAME_CHGSHOP_STR_CAUTION", "Cash purchases cannot be refunded.");
    row("GAME_CHGSHOP_NOTENOUGH_POINT", "You do not have enough cash.");
    row("GAME_CHGSHOP_WARNING_RENTALITEM_STR", "The cart holds a rental item; it lasts a limited time. Go on?");
    row("GAME_CHGSHOP_WARNING_RENTALITEM_STR2", "Rental items cannot be given as gifts.");
    // The four URL keys give one and the same address, so a new address has to be entered in all
    // of them.
    row("GAME_CHGSHOP_OPENHELPPAGEBTN_URL_HALVEX_JPN", "https://tarrowmere.example/help/cash-shop");
    row("GAME_CHGSHOP_OPENHELPPAGEBTN_URL_WARRENDY_JPN", "https://tarrowmere.example/help/cash-shop");
    row("GAME_CHGSHOP_OPENHELPPAGEBTN_URL_KESTRIL_JPN", "https://tarrowmere.example/help/cash-shop");
    row("GAME_CHGSHOP_OPENHELPPAGEBTN_URL", "https://tarrowmere.example/help/cash-shop");
    // This value and the next are figures rather than wording. They pass through the same helper
    // and so are quoted like the rest.
    row("LOCAL_SYSTEM_CHARGESHOPCONFIRMWND", "0");
    row("LOCAL_SYSTEM_POINTSHOPCONFIRMWND", "0");
    row("GAME_GIFTSYSTEM_WND", "Send a gift");
    row("GAME_GIFTSYSTEM_TEXT_0", "To");
    row("GAME_GIFTSYSTEM_TEXT_1", "Message");
    row("GAME_GIFTSYSTEM_TEXT_2", "Send these items as a gift?");
    row("GAME_GIFTSYSTEM_TEXT_3", "A gift cannot be taken back.");
    // From here to TEXT_9 the texts are pieces of sentences. The spaces at their edges make the
    // gaps to the names and amounts set beside them, as on both sides of pays, and must survive
    // any rewording.
    row("GAME_GIFTSYSTEM_TEXT_4", " sends");
    row("GAME_GIFTSYSTEM_TEXT_5", " receives");
    row("GAME_GIFTSYSTEM_TEXT_6", "the items:");
    row("GAME_GIFTSYSTEM_TEXT_7", " pays ");
    row("GAME_GIFTSYSTEM_TEXT_8", " cash.");
    row("GAME_GIFTSYSTEM_TEXT_9", " is told by letter.");
    row("GAME_GIFT_SYSTEM_NOFRIEND", "You have no friends to send a gift to.");
    row("GAME_GIFT_SYSTEM_NONAME", "Choose the friend who receives the gift.");
    row("GAME_GIFT_STR_TOO_LONG", "The name or the message is too long.");
    row("GAME_SMSG_GIFT_SYSTEM_RESULT0", "The gift was sent.");
    row("GAME_SMSG_GIFT_SYSTEM_RESULT1", "The gift could not be sent.");
    row("GAME_SMSG_GIFT_SYSTEM_MESSAGE0", "Your gift is on its way.");
    row("GAME_SMSG_GIFT_SYSTEM_MESSAGE1", "The gift could not be sent: not enough cash.");
    row("GAME_POINTSHOP_STR_A_PIECE", " pc.");
    row("GAME_POINTSHOP_STR_CONFIRM", "Buy these items with points?");
    row("GAME_POINTSHOP_STR_CONFIRM_GOLD", "Buy these items with gold?");
    row("GAME_POINTSHOP_STR_CAUTION", "Purchases cannot be refunded.");
    row("GAME_POINTSHOP_NOTENOUGH_POINT", "You do not have enough points.");
    row("GAME_POINTSHOP_NOTENOUGH_GOLD", "You do not have enough gold.");
    row("GAME_POINTSHOP_WARNING_RENTALITEM_STR", "The cart holds a rental item; it lasts a limited time. Go on?");
    // The hyphen and number belong to the key, so these keys must keep that exact form. Number -3
    // has a second text with _1 added, which names the bank as a further cause.
    row("GAME_POINTSHOP_BUY_ERROR-1", "The purchase failed.");
    row("GAME_POINTSHOP_BUY_ERROR-2", "You do not have enough points.");
    row("GAME_POINTSHOP_BUY_ERROR-3", "Your bag is full.");
    row("GAME_POINTSHOP_BUY_ERROR-3_1", "Your bag is full, or the bank cannot pay.");
    // The hair try-on window.
    row("GAME_HAIRTRYON_TITLE0", "Change your hair");
    row("GAME_HAIRTRYON_TITLE1", "Hairdresser");
    row("GAME_HAIRTRYON_TITLE2", "Hair catalogue");
    row("GAME_HAIRTRYON_TITLE3", "Hair preview");
    row("GAME_HAIRTRYON_TAG0", "Item");
    row("GAME_HAIRTRYON_TAG1", "Style");
    row("GAME_HAIRTRYON_TAG2", "Variant");
    row("GAME_HAIRTRYON_SAME_HAIR", "That is the hair you have now.");
    // Holds three %s, the item before the style and the variant, while the next text has only two
    // because no item is used up there. Changing their number or order would break the match with
    // the arguments.
    row("GAME_HAIRTRYON_CONFIRM_0", "Use %s for the style %s (%s)?");
    row("GAME_HAIRTRYON_CONFIRM_1", "Change to the style %s (%s)?");
    row("GAME_HAIRTRYON_ERROR-1", "The hair could not be changed.");
    // The face change view.
    row("GAME_FACECHANGEVIEW_TAIL", "Face");
    row("GAME_FACECHANGEVIEW_EXPRESS", "Emotion");
    row("GAME_FACECHANGEVIEW_EYE", "Eyes");
    row("GAME_FACECHANGEVIEW_LEARN", "You know this emotion already.");
    row("GAME_FACECHANGEVIEW_USE_ERR_0", "The face ticket cannot be used now.");
    row("GAME_FACECHANGEVIEW_ERROR_STRING", "You know that emotion already.");
    row("GAME_FACECHANGEVIEW_ERROR2_STRING", "That is the face you have now.");
    row("GAME_FACECHANGEVIEW_CAUTION_STRING", "Learn this emotion? The lesson is used up.");
    // The eye texts are numbered from 0, and Clear and Soft come in the order in which the face
    // rows list variant 0, plain, and variant 1, soft.
    row("GAME_CHARABASE_EYE_0", "Clear");
    row("GAME_CHARABASE_EYE_1", "Soft");
    row("GAME_CHARABASE_EYE_2", "Narrow");
    // The face and hair binders.
    row("GAME_FACEBINDER_TITLE", "Face binder");
    row("GAME_HAIRBINDER_TITLE", "Hair binder");
    row("GAME_FACEBINDER_CHK", "Keep the face you wear now in this page of the binder?");
    row("GAME_HAIRBINDER_CHK", "Keep the hair you wear now in this page of the binder?");
    // The runs of three and four spaces are part of the value and leave room for figures before h
    // and m. Trimming them would move the letters.
    row("GAME_HAIRBINDER_TIME", "   h    m");
    return text;
}

// Appends to xml without clearing it, so windows already there stay in front. Most layouts go to
// AppendSampleWindows as one nested table: window name, then parts, then pairs of key and number.
// The two catalogue shops follow through AppendCatalogueShopWindow, because their part lists are
// computed.
void AppendShopSampleWindows(std::string& xml) {
    // Where a part has both px and fromright, the two can agree only at one width: NUMFRAME of the
    // buying window has 446 and 114, which meet at 560, while at the greatest width, 720, the
    // right-hand distance gives 606. In the binder window the four slots repeat every 158, at 10,
    // 168, 326 and 484, so the last preview ends at 634 inside the 642 of BASE; move a slot's
    // parts together. ACTION and CHANGE of a slot share one rectangle, so showing both at once
    // would stack them.
    AppendSampleWindows(
        xml,
        {
            {"UI_SHOP_BUY",
             {{"BASE", {{"px", 80}, {"py", 110}, {"cx", 560}, {"cy", 419}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 259}, {"cy_max", 419}, {"listofs_y", 40}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"LEFTICON", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"TEXTEXT", {{"px", 10}, {"py", 110}}},
              {"VLINE", {{"px", 200}, {"py", 4}}},
              {"HLINE", {{"px", 4}, {"py", 104}, {"cx", 192}}},
              {"MONEYFRAME", {{"px", 68}, {"py", 108}, {"cx", 126}, {"cy", 18}}},
              {"PAYFRAME", {{"px", 68}, {"py", 168}, {"cx", 126}, {"cy", 18}}},
              {"MONEYSTR", {{"px", 70}, {"py", 110}, {"cx", 120}, {"cy", 16}}},
              {"PAYSTR", {{"px", 70}, {"py", 170}, {"cx", 120}, {"cy", 16}}},
              {"CHKBOX", {{"px", 10}, {"py", 234}, {"cx", 16}, {"cy", 16}}},
              {"BUYBTN", {{"px", 30}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 114}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"R_SCROLLBAR", {{"px", 536}, {"py", 4}, {"cx", 16}, {"fromright", 22}, {"frombottom", 4}}},
              {"R_ICON", {{"px", 208}, {"py", 4}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 250}, {"py", 5}, {"cx", 170}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 250}, {"py", 23}, {"cx", 16}, {"cy", 16}}},
              {"PRICECPPIC", {{"px", 250}, {"py", 23}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 268}, {"py", 22}, {"cx", 112}, {"cy", 18}}},
              {"PRICE", {{"px", 270}, {"py", 23}, {"cx", 110}, {"cy", 16}}},
              {"CANEQUIPPIC", {{"px", 236}, {"py", 4}, {"cx", 12}, {"cy", 12}}},
              {"TRYBTN", {{"px", 384}, {"py", 23}, {"cx", 40}, {"cy", 16}}},
              {"NUMPIC", {{"px", 428}, {"py", 23}, {"cx", 16}, {"cy", 16}, {"fromright", 132}}},
              {"NUMFRAME", {{"px", 446}, {"py", 22}, {"cx", 38}, {"cy", 18}, {"fromright", 114}}},
              {"NUMEDIT", {{"px", 448}, {"py", 23}, {"cx", 32}, {"cy", 16}, {"fromright", 111}}},
              {"BUYNUM", {{"px", 448}, {"py", 23}, {"cx", 30}, {"cy", 16}, {"fromright", 112}}},
              {"UPBTN", {{"px", 490}, {"py", 22}, {"cx", 14}, {"cy", 8}, {"fromright", 70}}},
              {"DOWNBTN", {{"px", 490}, {"py", 31}, {"cx", 14}, {"cy", 8}, {"fromright", 70}}}}},
            {"UI_SHOP_SELL",
             {{"BASE", {{"px", 80}, {"py", 110}, {"cx", 560}, {"cy", 419}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 259}, {"cy_max", 419}, {"listofs_y", 40}, {"basefromright", 200}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"R_ICON", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"TEXTEXT", {{"fromcenter_x", 10}, {"py", 110}}},
              {"HLINE", {{"py", 104}}},
              {"MONEYFRAME", {{"px", 68}, {"py", 108}, {"cx", 126}, {"cy", 18}}},
              {"PAYFRAME", {{"px", 68}, {"py", 168}, {"cx", 126}, {"cy", 18}}},
              {"MONEYSTR", {{"px", 70}, {"py", 110}, {"cx", 120}, {"cy", 16}}},
              {"PAYSTR", {{"px", 70}, {"py", 170}, {"cx", 148}, {"cy", 16}}},
              {"CHKBOX", {{"px", 10}, {"py", 234}, {"cx", 16}, {"cy", 16}}},
              {"SELLBTN", {{"px", 30}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 114}, {"py", 380}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"L_SCROLLBAR", {{"py", 4}, {"cx", 16}, {"fromcenter_x", 22}, {"frombottom", 4}}},
              {"L_ICON", {{"px", 8}, {"py", 4}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 50}, {"py", 5}, {"cy", 16}, {"fromcenter_x", 96}}},
              {"PRICEPIC", {{"px", 50}, {"py", 23}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 68}, {"py", 22}, {"cx", 112}, {"cy", 18}}},
              {"PRICESTR", {{"px", 70}, {"py", 23}, {"cx", 105}, {"cy", 16}}},
              {"NUMPIC", {{"py", 23}, {"cx", 16}, {"cy", 16}, {"fromcenter_x", 172}}},
              {"NUMFRAME", {{"py", 22}, {"cx", 38}, {"cy", 18}, {"fromcenter_x", 154}}},
              {"NUMEDIT", {{"py", 23}, {"cx", 32}, {"cy", 16}, {"fromcenter_x", 151}}},
              {"NUMSTR", {{"py", 23}, {"cx", 30}, {"cy", 16}, {"fromcenter_x", 152}}},
              {"UPBTN", {{"py", 22}, {"cx", 14}, {"cy", 8}, {"fromcenter_x", 110}}},
              {"DOWNBTN", {{"py", 31}, {"cx", 14}, {"cy", 8}, {"fromcenter_x", 110}}}}},
            // The stall windows: the grid and figures left of the divider
            // (228), rows of 46 on the right.
            {"UI_STALL_SET",
             {{"BASE", {{"px", 90}, {"py", 100}, {"cx", 560}, {"cy", 420}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 250}, {"cy_max", 500}, {"vline_x", 228}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"L_ICONS", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"L_SC", {{"px", 200}, {"py", 28}, {"cx", 16}, {"cy", 72}}},
              {"HLINE", {{"py", 108}}},
              {"L_TEXTS", {{"px", 10}, {"py", 116}, {"cx", 206}, {"cy", 16}}},
              {"SELLKINDNUM", {{"px", 120}, {"py", 114}, {"cx", 100}, {"cy", 18}}},
              {"TOTALSELLPRICE", {{"px", 70}, {"py", 134}, {"cx", 150}, {"cy", 18}}},
              {"HILOW", {{"px", 96}, {"py", 155}, {"cx", 122}, {"cy", 16}}},
              {"COMMENT", {{"px", 12}, {"py", 204}, {"cx", 204}, {"cy", 60}}},
              {"OKBTN", {{"px", 30}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"R_SC", {{"py", 4}, {"cx", 16}, {"fromright", 20}, {"frombottom", 4}}},
              {"R_ICONS", {{"px", 236}, {"py", 5}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 50}, {"py", 6}, {"cx", 160}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 278}, {"py", 26}, {"cx", 16}, {"cy", 16}}},
              // The count left of the sample mark and its label (the golem
              // set-up's "CHK_TRY" and "STC_TRY", 76 from the right).
              {"PRICEEDIT", {{"px", 298}, {"py", 25}, {"cx", 114}, {"cy", 18}}},
              {"NUMPIC", {{"py", 26}, {"cx", 16}, {"cy", 16}, {"fromright", 140}}},
              {"SELLNUM", {{"py", 25}, {"cx", 40}, {"cy", 18}, {"fromright", 120}}},
              {"SELLNUMSTR", {{"py", 26}, {"cx", 34}, {"cy", 16}, {"fromright", 118}}}}},
            {"UI_STALL_SELL",
             {{"BASE", {{"px", 90}, {"py", 100}, {"cx", 560}, {"cy", 420}, {"cx_min", 560}, {"cx_max", 720},
                        {"cy_min", 250}, {"cy_max", 500}, {"vline_x", 228}, {"listofs_y", 46}, {"listofs_y2", 46}}},
              {"TABCTRL", {{"px", 8}, {"py", 4}, {"cx", 64}, {"cy", 20}}},
              {"L_ICONS", {{"px", 10}, {"py", 28}, {"cx", 180}, {"cy", 72}}},
              {"L_SC", {{"px", 200}, {"py", 28}, {"cx", 16}, {"cy", 72}}},
              {"HLINE", {{"py", 108}}},
              {"L_TEXTS", {{"px", 8}, {"py", 116}, {"cx", 56}, {"cy", 16}}},
              {"L_FRAMES", {{"px", 76}, {"py", 115}, {"cx", 140}, {"cy", 18}}},
              {"BUYPRICESTR", {{"px", 70}, {"py", 116}, {"cx", 140}, {"cy", 16}}},
              {"PAYCAPSTR", {{"px", 70}, {"py", 156}, {"cx", 140}, {"cy", 16}}},
              {"COMMENTFRAME", {{"px", 10}, {"py", 222}, {"cx", 208}, {"cy", 44}}},
              {"COMMENTSTR", {{"px", 16}, {"py", 226}, {"cx", 196}, {"cy", 36}}},
              {"OKBTN", {{"px", 30}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"CANCELBTN", {{"px", 130}, {"cx", 56}, {"cy", 16}, {"frombottom", 26}}},
              {"R_SC", {{"py", 4}, {"cx", 16}, {"fromright", 20}, {"frombottom", 4}}},
              {"R_ICONS", {{"px", 236}, {"py", 5}, {"cx", 36}, {"cy", 36}}},
              {"ITEMNAME", {{"px", 50}, {"py", 6}, {"cx", 180}, {"cy", 16}}},
              {"CANEQUIPIMG", {{"px", 36}, {"py", 4}, {"cx", 12}, {"cy", 12}}},
              {"TRYBTN", {{"px", 248}, {"py", 5}, {"cx", 40}, {"cy", 16}}},
              {"PRICEPIC", {{"px", 278}, {"py", 26}, {"cx", 16}, {"cy", 16}}},
              {"PRICEFRAME", {{"px", 296}, {"py", 25}, {"cy", 18}, {"fromright", 130}}},
              {"PRICESTR", {{"py", 26}, {"cy", 16}, {"fromright", 134}}},
              {"NUMPIC", {{"py", 26}, {"cx", 16}, {"cy", 16}, {"fromright", 124}}},
              {"NUMFRAME", {{"py", 25}, {"cx", 40}, {"cy", 18}, {"fromright", 104}}},
              {"NUMSTR", {{"py", 26}, {"cx", 34}, {"cy", 16}, {"fromright", 102}}}}},
            // Both try-on windows (54): the preview above the separator, the
            // zoom buttons over its top right corner, reset and motion below.
            {"UI_TEST2",
             {{"BASE", {{"cx", 300}, {"cy", 400}}},
              {"TRYCHRTEX", {{"px", 10}, {"py", 8}, {"cx", 280}, {"cy", 300}}},
              {"CAMZOOMINBTN", {{"px", 244}, {"py", 12}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 266}, {"py", 12}, {"cx", 20}, {"cy", 20}}},
              {"COMMENT", {{"px", 12}, {"py", 314}, {"cx", 96}, {"cy", 16}}},
              {"EQRESETBTN", {{"px", 244}, {"py", 312}, {"cx", 20}, {"cy", 20}}},
              {"MOTIONCHGBTN", {{"px", 268}, {"py", 312}, {"cx", 20}, {"cy", 20}}},
              {"HLINE", {{"px", 10}, {"py", 338}, {"cx", 280}, {"cy", 2}}},
              {"OKBTN", {{"px", 122}, {"py", 350}, {"cx", 56}, {"cy", 16}}}}},
            // The hair try-on window (58): the preview, the three rows, the
            // message panel (mode 0), the candidate list on the left (addx).
            {"UI_HAIRTRYON",
             {{"BASE", {{"cx", 300}, {"cy", 470}, {"addx", 160}, {"addy", 40}}},
              {"TRYCHRTEX", {{"px", 10}, {"py", 8}, {"cx", 280}, {"cy", 280}}},
              {"HLINE", {{"px", 10}, {"py", 314}, {"cx", 280}, {"cy", 2}}},
              {"CAMZOOMINBTN", {{"px", 244}, {"py", 12}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 266}, {"py", 12}, {"cx", 20}, {"cy", 20}}},
              {"COMMENT", {{"px", 12}, {"py", 294}, {"cx", 96}, {"cy", 16}}},
              {"EQRESETBTN", {{"px", 244}, {"py", 292}, {"cx", 20}, {"cy", 20}}},
              {"MOTIONCHGBTN", {{"px", 268}, {"py", 292}, {"cx", 20}, {"cy", 20}}},
              {"STC_TAG", {{"px", 12}, {"py", 322}, {"cx", 60}, {"cy", 16}}},
              {"BTN_L", {{"px", 76}, {"py", 322}, {"cx", 16}, {"cy", 16}, {"addy", 22}}},
              {"STC_NAME", {{"px", 96}, {"py", 322}, {"cx", 170}, {"cy", 16}}},
              {"BTN_R", {{"px", 270}, {"py", 322}, {"cx", 16}, {"cy", 16}}},
              {"STC_MESSAGE", {{"px", 12}, {"py", 390}, {"cx", 256}, {"cy", 48}}},
              {"SCR_BAR", {{"px", 272}, {"py", 390}, {"cx", 16}, {"cy", 48}}},
              {"STC_SAME", {{"px", 10}, {"py", 424}, {"cx", 280}, {"cy", 16}}},
              {"OKBTN", {{"px", 60}, {"py", 446}, {"cx", 56}, {"cy", 20}}},
              {"CANCELBTN", {{"px", 184}, {"py", 446}, {"cx", 56}, {"cy", 16}}},
              {"OKBTN2", {{"px", 60}, {"py", 446}, {"cx", 56}, {"cy", 20}}},
              {"CANCELBTN2", {{"px", 122}, {"py", 446}, {"cx", 56}, {"cy", 16}}},
              {"CANCELBTN3", {{"px", 184}, {"py", 446}, {"cx", 56}, {"cy", 16}}},
              {"ITEM_LIST", {{"px", 8}, {"py", 8}, {"cx", 134}, {"cy", 454}}},
              {"SCR_BAR2", {{"px", 142}, {"py", 8}, {"cx", 16}, {"cy", 454}}}}},
            // The face change view (108): the preview, the two choice rows.
            {"UI_FACECHANGEVIEWWND",
             {{"BASE", {{"cx", 300}, {"cy", 520}}},
              {"TRYCHRTEX", {{"px", 10}, {"py", 8}, {"cx", 280}, {"cy", 330}}},
              {"CAMZOOMINBTN", {{"px", 244}, {"py", 12}, {"cx", 20}, {"cy", 20}}},
              {"CAMZOOMOUTBTN", {{"px", 266}, {"py", 12}, {"cx", 20}, {"cy", 20}}},
              {"COMMENT", {{"px", 12}, {"py", 344}, {"cx", 96}, {"cy", 16}}},
              {"HLINE", {{"px", 10}, {"py", 366}, {"cx", 280}, {"cy", 2}}},
              {"PRIVILEGE1", {{"px", 12}, {"py", 378}, {"cx", 60}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_1_L", {{"px", 76}, {"py", 378}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGETEXT1", {{"px", 96}, {"py", 378}, {"cx", 170}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_1_R", {{"px", 270}, {"py", 378}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGE2", {{"px", 12}, {"py", 402}, {"cx", 60}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_2_L", {{"px", 76}, {"py", 402}, {"cx", 16}, {"cy", 16}}},
              {"PRIVILEGETEXT2", {{"px", 96}, {"py", 402}, {"cx", 170}, {"cy", 16}}},
              {"PRIVILEGECHG_BTN_2_R", {{"px", 270}, {"py", 402}, {"cx", 16}, {"cy", 16}}},
              {"STC_LEARN", {{"px", 10}, {"py", 430}, {"cx", 280}, {"cy", 16}}},
              {"OK_BTN", {{"px", 60}, {"py", 495}, {"cx", 56}, {"cy", 16}}},
              {"CANCEL_BTN", {{"px", 184}, {"py", 495}, {"cx", 56}, {"cy", 16}}}}},
            // The face and hair binders (93): four slot previews side by
            // side, the hair slot's time panel over the foot of its preview,
            // the turn buttons either side of the slot's button.
            {"UI_HBSYSTEM",
             {{"BASE", {{"cx", 642}, {"cy", 266}}},
              {"HBSYSTEX_1", {{"px", 10}, {"py", 8}, {"cx", 150}, {"cy", 220}}},
              {"RELEASE_1", {{"px", 10}, {"py", 204}, {"cx", 150}, {"cy", 22}}},
              {"LEFT_1", {{"px", 12}, {"py", 234}, {"cx", 40}, {"cy", 24}}},
              {"ACTION_1", {{"px", 57}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"CHANGE_1", {{"px", 57}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"RIGHT_1", {{"px", 118}, {"py", 234}, {"cx", 40}, {"cy", 24}}},
              {"HBSYSTEX_2", {{"px", 168}, {"py", 8}, {"cx", 150}, {"cy", 220}}},
              {"RELEASE_2", {{"px", 168}, {"py", 204}, {"cx", 150}, {"cy", 22}}},
              {"LEFT_2", {{"px", 170}, {"py", 234}, {"cx", 40}, {"cy", 24}}},
              {"ACTION_2", {{"px", 215}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"CHANGE_2", {{"px", 215}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"RIGHT_2", {{"px", 276}, {"py", 234}, {"cx", 40}, {"cy", 24}}},
              {"HBSYSTEX_3", {{"px", 326}, {"py", 8}, {"cx", 150}, {"cy", 220}}},
              {"RELEASE_3", {{"px", 326}, {"py", 204}, {"cx", 150}, {"cy", 22}}},
              {"LEFT_3", {{"px", 328}, {"py", 234}, {"cx", 40}, {"cy", 24}}},
              {"ACTION_3", {{"px", 373}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"CHANGE_3", {{"px", 373}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"RIGHT_3", {{"px", 434}, {"py", 234}, {"cx", 40}, {"cy", 24}}},
              {"HBSYSTEX_4", {{"px", 484}, {"py", 8}, {"cx", 150}, {"cy", 220}}},
              {"RELEASE_4", {{"px", 484}, {"py", 204}, {"cx", 150}, {"cy", 22}}},
              {"LEFT_4", {{"px", 486}, {"py", 234}, {"cx", 40}, {"cy", 24}}},
              {"ACTION_4", {{"px", 531}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"CHANGE_4", {{"px", 531}, {"py", 236}, {"cx", 56}, {"cy", 20}}},
              {"RIGHT_4", {{"px", 592}, {"py", 234}, {"cx", 40}, {"cy", 24}}}}},
            // The gift window (56) and its friend picker (57).
            {"UI_TEST3",
             {{"BASE", {{"cx", 300}, {"cy", 196}}},
              {"STR_TRANSMIT", {{"px", 12}, {"py", 12}, {"cx", 70}, {"cy", 16}}},
              {"STR_NAME", {{"px", 84}, {"py", 12}, {"cx", 170}, {"cy", 16}}},
              {"FRIENDMENUBTN", {{"px", 274}, {"py", 11}, {"cx", 18}, {"cy", 18}}},
              {"STR_MESSAGE", {{"px", 12}, {"py", 38}, {"cx", 120}, {"cy", 16}}},
              {"MESSAGE_FRAME", {{"px", 12}, {"py", 58}, {"cx", 276}, {"cy", 82}}},
              {"MESSAGE_EDIT", {{"px", 16}, {"py", 62}, {"cx", 268}, {"cy", 74}}},
              {"OKBTN", {{"px", 62}, {"py", 152}, {"cx", 56}, {"cy", 16}}},
              {"CANCELBTN", {{"px", 182}, {"py", 152}, {"cx", 56}, {"cy", 16}}}}},
            {"UI_TEST4",
             {{"BASE", {{"cx", 190}}},
              {"NAME_LIST", {{"px", 2}, {"py", 2}, {"cx", 168}}},
              {"LIST_SCROLLBAR", {{"px", 172}, {"py", 2}, {"cx", 16}, {"cy", 280}}}}},
        });
    // The cash shop (window 53) and the point shop: the cart and figures on
    // the left, four catalogue rows of 88 on the right.
    AppendCatalogueShopWindow(xml, "UI_TEST1", false);
    // The flag selects the gold and bank parts, so this window has BUYBTN2 and CANCELBTN2 but
    // neither the gift nor the help button of the cash shop.
    AppendCatalogueShopWindow(xml, "UI_POINTSHOP", true);
}

// The binders' slot buttons (normal, hover, pressed) and turn buttons
// (normal, hover, focus, pressed, disabled), the hair slot's time panel.
bool PaintBinderSprite(const UiSpriteEntry& row, const PageFill& fill) {
    struct BinderButton {
        // The count does two jobs: it sets how many ids the button owns, and it tells which order
        // of states applies, as the two kinds place pressed differently.
        int32_t firstId, count;
        std::string_view text;
    };
    // The ranges do not overlap, so at most one row can match an id. KEEP and WEAR each appear
    // twice because two sets of sprites use the same word.
    constexpr BinderButton kBinderButtons[] = {{2400, 3, "KEEP"}, {2403, 3, "RENEW"}, {2406, 3, "WEAR"},
                                               {2746, 3, "KEEP"}, {2752, 3, "WEAR"},  {2755, 5, "<"},
                                               {2760, 5, ">"}};
    for (const BinderButton& b : kBinderButtons) {
        // The upper bound is exclusive: KEEP takes 2400 to 2402, and 2403 already belongs to
        // RENEW.
        if (row.id < b.firstId || row.id >= b.firstId + b.count) continue;
        const int32_t state = row.id - b.firstId;
        // State 4 can occur only with five states, so a button of three is never drawn as
        // disabled.
        const bool disabled = b.count == 5 && state == 4;
        // Pressed is state 3 of five but state 2 of three. So 2758, which is 2755 + 3, gets the
        // dark body and so does 2402, while 2757, state 2 of five, is focus and keeps the normal
        // body.
        const uint32_t body = disabled ? 0xFF585048 : state == 1 ? 0xFF8A6A3A : state == (b.count == 5 ? 3 : 2) ? 0xFF4A321A : 0xFF6A4A2A;
        // Body, rim and label go on in this order, because the body covers the whole rectangle and
        // would hide the other two.
        fill(row.x, row.y, row.width, row.height, body);
        ShopRim(fill, row, disabled ? 0xFF808078 : 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, b.text, disabled ? 0xFFA8A098 : 0xFFFFF4E0, b.count == 5 ? 2 : 1);
        return true;
    }
    // The one binder sprite that is not a button is the time panel. For other ids false lets
    // PaintShopSprite go on with its own tests.
    if (row.id != 2419) return false;
    // The alpha of E0, 224 of 255, leaves the panel slightly see-through, as it lies over the foot
    // of the hair preview.
    fill(row.x, row.y, row.width, row.height, 0xE0302018);
    ShopRim(fill, row, 0xFFC8A070);
    // A label is placed by the rectangle it is given, so a narrower copy of the row is made for
    // each word: LEFT gets x + 2 to x + 57 and D gets x + 79 to x + 86. Page and id are carried
    // over unchanged, and the space between stays free of text.
    PaintSpriteLabel(fill, UiSpriteEntry{row.page, row.x + 2, row.y, 56, row.height, row.id}, "LEFT", 0xFFF0E8D8);
    PaintSpriteLabel(fill, UiSpriteEntry{row.page, row.x + 79, row.y, 8, row.height, row.id}, "D", 0xFFF0E8D8);
    return true;
}

// Tries the groups of ids in turn and returns true as soon as one has painted. No fill is made
// before an id has matched, so a result of false means that the page is as it was.
bool PaintShopSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // The binder's ids lie apart from those tested below, so coming first takes nothing from the
    // other branches.
    if (PaintBinderSprite(row, fill)) return true;
    for (const ShopLabel& label : kShopLabels) {
        if (id != label.id) continue;
        // The plate is slightly see-through, with alpha E0, and has no rim, unlike the buttons,
        // which are opaque and framed.
        fill(row.x, row.y, row.width, row.height, 0xE0584430);
        PaintSpriteLabel(fill, row, label.text, 0xFFF0E8D8);
        return true;
    }
    // Four sets of nine ids, each set a frame cut into three rows of three pieces. The first two
    // ranges are the light frames of the two shop families, the last two the dark ones.
    if ((id >= 1957 && id <= 1965) || (id >= 3578 && id <= 3586) || (id >= 1975 && id <= 1983) ||
        (id >= 3596 && id <= 3604)) {
        // The shops' frames: light parchment behind names and descriptions,
        // dark wells behind prices, counts and figures.
        const bool light = id <= 1965 || (id >= 3578 && id <= 3586);
        fill(row.x, row.y, row.width, row.height, light ? 0xFFF8F0DC : 0xFF3A2A1C);
        // Subtracts the first id of the matching set, which gives 0 to 8, counted from the top
        // left along the rows. For 3598 the base is 3596 and the piece is 2, the top right corner.
        const int32_t piece = (id - (id >= 3578 ? (id >= 3596 ? 3596 : 3578) : (id >= 1975 ? 1975 : 1957)));
        const uint32_t rim = light ? 0xFFA08060 : 0xFF8C7A4A;
        // Dividing by 3 gives the piece's row and the remainder its column, and only outer sides
        // get a rim. Piece 2 is drawn with a top and a right edge and piece 4, the middle, with
        // none, so the nine join into one frame without inner lines.
        if (piece / 3 == 0) fill(row.x, row.y, row.width, 1, rim);
        if (piece / 3 == 2) fill(row.x, row.y + row.height - 1, row.width, 1, rim);
        if (piece % 3 == 0) fill(row.x, row.y, 1, row.height, rim);
        if (piece % 3 == 2) fill(row.x + row.width - 1, row.y, 1, row.height, rim);
        return true;
    }
    // Painted like the plates of the first table. The frame ranges end at 1983 and at 3604 and
    // hold none of these ids, so the place of this search after them makes no difference.
    for (const ShopLabel& label : kCatalogueLabels) {
        if (id != label.id) continue;
        fill(row.x, row.y, row.width, row.height, 0xE0584430);
        PaintSpriteLabel(fill, row, label.text, 0xFFF0E8D8);
        return true;
    }
    for (const ShopButton& button : kShopButtons) {
        // Five ids to a button, the upper bound exclusive; this keeps state between 0 and 4 for
        // the array below.
        if (id < button.firstId || id >= button.firstId + 5) continue;
        const int32_t state = id - button.firstId;  // normal, hover, pressed, focus, disabled
        // Indexed by state without a further check, so its length has to stay equal to the five
        // ids accepted above. Normal and focus, entries 0 and 3, have the same body.
        const uint32_t body[5] = {0xFF6A4A2A, 0xFF8A6A3A, 0xFF4A321A, 0xFF6A4A2A, 0xFF585048};
        fill(row.x, row.y, row.width, row.height, body[state]);
        // The bright yellow rim is the only thing that sets focus apart from normal. Disabled
        // turns both the rim and the label grey.
        ShopRim(fill, row, state == 3 ? 0xFFFFE060 : state == 4 ? 0xFF808078 : 0xFFE8D0A0);
        PaintSpriteLabel(fill, row, button.text, state == 4 ? 0xFFA8A098 : 0xFFFFF4E0);
        return true;
    }
    if ((id >= 961 && id <= 970) || (id >= 3614 && id <= 3623)) {  // up and down: normal, pressed, hover, focus, disabled
        // Each set has ten ids, five states of up followed by five of down, so one first id is
        // enough to find both direction and state.
        const int32_t first = id >= 3614 ? 3614 : 961;
        // Here state 1 is pressed and 2 is hover, the reverse of the shop buttons. For 968 the
        // offset is 7: 7 % 5 = 2 means hover, and since 7 is not below 5 the arrow points down.
        const int32_t state = (id - first) % 5;
        // Focus and disabled share the normal body; a disabled button shows only by its duller
        // arrow.
        fill(row.x, row.y, row.width, row.height, state == 1 ? 0xFF4A321A : state == 2 ? 0xFF8A6A3A : 0xFF6A4A2A);
        ShopArrow(fill, row, id - first < 5, state == 4 ? 0xFF908878 : 0xFFFFF0D0);
        return true;
    }
    // What remains are small marks known by single ids. Where a case does not fill the whole
    // rectangle first, the pixels around the mark keep what the page held before.
    switch (id) {
        case 2058:  // the cash and point marks of the rows
        case 2060:
        case 2061:
        case 2062:
        case 3684:
        case 3686:
        case 3687:
        case 3688:
            // Both families share the shape and differ in colour: ids below 3000, 2058 to 2062
            // here, come out green and those from 3684 blue. The mark covers x + 3 to x + 12 and y
            // + 2 to y + 13, within the 16 by 16 of the layouts.
            fill(row.x + 3, row.y + 2, 10, 12, id < 3000 ? 0xFF40D0A0 : 0xFF60B0E0);
            fill(row.x + 6, row.y + 5, 4, 6, 0xFF205040);
            return true;
        case 2057:  // the count marks
        case 3683:
            // Two slabs lying on each other: the lower takes rows y + 9 to y + 12 and the upper y
            // + 5 to y + 8, so no gap shows between them.
            fill(row.x + 2, row.y + 9, 12, 4, 0xFFB08050);
            fill(row.x + 4, row.y + 5, 10, 4, 0xFFC89060);
            return true;
        case 2063:  // may be worn: green; may not: red
        case 2064:
        case 3691:
        case 3692:
            // Leaves two pixels free on each side, so the 12 by 12 rectangle of the layouts gives
            // a square of 8. The sprite has to be more than 4 wide and high for anything to be
            // drawn.
            fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, id == 2063 || id == 3691 ? 0xFF40C040 : 0xFFD04040);
            return true;
        case 610:  // the gold coin
        case 617:  // CP, coin and abyss marks
        case 621:
        // The braces give colour a scope of its own. Without them the later case labels would jump
        // past its initialisation, which C++ does not allow.
        case 625: {
            const uint32_t colour = id == 610 ? 0xFFE8C040 : id == 617 ? 0xFF60B0E0 : id == 621 ? 0xFFD070D0 : 0xFF8060C0;
            fill(row.x + 3, row.y + 2, 10, 12, colour);
            // A wider, lower block laid over the tall one: together they span 12 by 12 from x + 2,
            // y + 2 with the corners left out, which makes the mark look round.
            fill(row.x + 2, row.y + 4, 12, 8, colour);
            fill(row.x + 6, row.y + 5, 4, 6, 0xFF806020);
            return true;
        }
        case 611:  // the count mark: a small stack
            // Three slabs, 12, 10 and 8 wide, each starting two pixels further right, so their
            // right edges all end at x + 13. The third slab tells this mark from the two-slab ones
            // of 2057 and 3683.
            fill(row.x + 2, row.y + 9, 12, 4, 0xFFB08050);
            fill(row.x + 4, row.y + 5, 10, 4, 0xFFC89060);
            fill(row.x + 6, row.y + 1, 8, 4, 0xFFE0A870);
            return true;
        case 974:  // the bank box, ticked
            fill(row.x, row.y, row.width, row.height, 0xFF101018);
            ShopRim(fill, row, 0xFFE0D0A0);
            // Drawn last, over the dark well, and set in by 4 on each side: a 16 by 16 box gets an
            // 8 by 8 tick that leaves the rim clear.
            fill(row.x + 4, row.y + 4, row.width - 8, row.height - 8, 0xFF60D060);
            return true;
        case 1080:  // may be worn now: a green dot; 1081 not: a red one
        case 1081:
            // The same inset square and colours as for 2063 and 2064, so the two kinds of shop
            // give the same sign for the same answer.
            fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, id == 1080 ? 0xFF40C040 : 0xFFD04040);
            return true;
        case 1083:  // the icon background of a row that takes nothing more: a dimmed well
            // Alpha C0, 192 of 255, lets some of what lies beneath show through, and the opaque
            // rim then marks the edge of the well.
            fill(row.x, row.y, row.width, row.height, 0xC0303030);
            ShopRim(fill, row, 0xFF606060);
            return true;
        // An id that no group claims is reported as not painted, so the caller can still offer the
        // row to another painter.
        default: return false;
    }
}

}  // namespace tools
