/*
 * Builds the sample data for item transform and recycling as pieces that callers join into larger
 * documents, an archive and a sprite page. The functions share no state; the item ids tie them
 * together, since the items from TransformSampleItemRows are named again in the transform table,
 * the recycle table and the icon file names. SampleWindowParamDocument calls the window function
 * while its XML is still open, and PaintPicture offers PaintTransformSprite the sprites that no
 * earlier painter took. An id added, dropped or renumbered in one function has to be followed
 * through the others.
 */
#include "tools/transform_samples.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tools/hud_samples.h"
#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// Column 167 marks an item that may be transformed; columns 14 and 17 set
// the not-recyclable and stacking bits of the flag word; column 179 is the
// recycle value.
std::string TransformItemRow(const char* id, const char* name, const char* kind, bool transformable,
                             const char* description, bool stacks = false, const char* recycleValue = "0") {
    // The pairs are (column, text), so the row is sparse and any column not listed is left to
    // FullItemRow. That includes column 14, which no caller can set from here. The id goes into
    // both column 0 and column 2, and the two flags become "1" or "0" because the table is text.
    return FullItemRow({{0, id}, {2, id}, {3, name}, {5, kind}, {6, "300"}, {7, "10"}, {8, "10"}, {17, stacks ? "1" : "0"},
                        {86, "1"}, {87, "1"}, {90, "1"}, {91, "1"}, {167, transformable ? "1" : "0"},
                        {175, description}, {179, recycleValue}});
}

}  // namespace

// Adds three windows to a document that the caller has already opened and will close; it writes no
// header or footer of its own.
void AppendTransformSampleWindows(std::string& xml) {
    // Several boxes depend on each other, so move them together. FRAME_AFTER at 104,112 leaves a 6
    // pixel margin around the 36 pixel ICON_AFTER at 110,118. The gauge pieces abut: 32 + 8 = 40
    // starts IMG_GAUGE, and 40 + 200 = 240 starts the right end. In the delivery window the scroll
    // bars are whole numbers of 36 pixel icons high (252 = 7 x 36, 324 = 9 x 36), and five icons
    // from 224 reach 404, where SCR_BOX begins.
    AppendSampleWindows(xml, {
        {"UI_ITEMTRANSWND",
         {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 256}, {"cy", 204}}},
          {"FONT", {{"px", 18}, {"py", 28}, {"cx", 220}, {"cy", 14}}},
          {"ICON_BEFORE", {{"px", 20}, {"py", 48}, {"cx", 36}, {"cy", 36}, {"addx", 8}}},
          {"FRAME_BEFORE", {{"px", 14}, {"py", 42}, {"cx", 228}, {"cy", 48}}},
          {"ICON_AFTER", {{"px", 110}, {"py", 118}, {"cx", 36}, {"cy", 36}}},
          {"FRAME_AFTER", {{"px", 104}, {"py", 112}, {"cx", 48}, {"cy", 48}}},
          {"OKBTN", {{"px", 44}, {"py", 176}, {"cx", 56}, {"cy", 16}}},
          {"CANCELBTN", {{"px", 156}, {"py", 176}, {"cx", 56}, {"cy", 16}}}}},
        {"UI_RECYCLE_WND",
         {{"BASE", {{"px", 30}, {"py", 290}, {"cx", 260}, {"cy", 150}, {"winaddY", 18}}},
          {"STC_GAUGE_TAG", {{"px", 12}, {"py", 24}, {"cx", 200}, {"cy", 14}}},
          {"ICON_GAUGE", {{"px", 12}, {"py", 42}, {"cx", 16}, {"cy", 16}}},
          {"IMG_GAUGE_BG_L", {{"px", 32}, {"py", 40}, {"cx", 8}, {"cy", 20}}},
          {"IMG_GAUGE", {{"px", 40}, {"py", 42}, {"cx", 200}, {"cy", 16}}},
          {"IMG_GAUGE_BG_R", {{"px", 240}, {"py", 40}, {"cx", 8}, {"cy", 20}}},
          {"STC_ENDTIME_TAG", {{"px", 12}, {"py", 64}, {"cx", 90}, {"cy", 14}}},
          {"STC_ENDTIME", {{"px", 104}, {"py", 64}, {"cx", 144}, {"cy", 14}}},
          {"STC_ADVANTAGE_TAG", {{"px", 12}, {"py", 84}, {"cx", 90}, {"cy", 14}, {"addY", 18}}},
          {"STC_ADVANTAGE", {{"px", 104}, {"py", 84}, {"cx", 144}, {"cy", 14}}},
          {"STC_PONIT_TAG", {{"px", 12}, {"py", -30}, {"cx", 90}, {"cy", 14}}},
          {"STC_PONIT", {{"px", 104}, {"py", -30}, {"cx", 144}, {"cy", 14}}}}},
        {"UI_RECYCLEDELIVERY_WND",
         {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 424}, {"cy", 384}}},
          {"TAB", {{"px", 8}, {"py", 20}, {"cx", 200}, {"cy", 20}}},
          {"ICON_HAVE", {{"px", 12}, {"py", 46}, {"cx", 36}, {"cy", 36}}},
          {"SCR_HAVE", {{"px", 194}, {"py", 46}, {"cx", 16}, {"cy", 252}}},
          {"ICON_BOX", {{"px", 224}, {"py", 22}, {"cx", 36}, {"cy", 36}}},
          {"SCR_BOX", {{"px", 404}, {"py", 22}, {"cx", 16}, {"cy", 324}}},
          {"STC_ITEMNUM_TAG", {{"px", 12}, {"py", 338}, {"cx", 100}, {"cy", 14}}},
          {"STC_ITEMNUM", {{"px", 112}, {"py", 338}, {"cx", 90}, {"cy", 14}}},
          {"OKBTN", {{"px", 80}, {"py", 360}, {"cx", 56}, {"cy", 16}}}}},
    });
}

// Collects key and text rows in one string, each ended by a carriage return and line feed, after a
// leading line that starts with a hash sign.
std::string TransformSampleTexts() {
    std::string text = "# Item transform and recycle windows.\r\n";
    // Puts the value in double quotes but escapes nothing, so a text that itself holds a double
    // quote would end its field early. The lambda appends to the local string by reference, which
    // keeps the rows in call order.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_ITEMTRANS_SELSECT", "Transform");
    // The three choices differ only in the number at the end of the key, so that number and its
    // text must stay paired.
    row("GAME_TRANSLIST_SELECT_0", "Transform it alone");
    row("GAME_TRANSLIST_SELECT_1", "Transform it with other items");
    row("GAME_TRANSLIST_SELECT_2", "Do not transform");
    row("GAME_TRANSLIST_TITTLE", "Transform: choose the result");
    row("GAME_ITEMTRANS_TITTLE", "Item transform");
    row("GAME_ITEMTRANS_FAONT_MATERIAL", "Place the items the transform takes.");
    row("GAME_ITEMTRANS_ERROR", "The transform failed.");
    row("GAME_ITEMTRANS_ERROR_EVENT", "You cannot transform items now.");
    row("GAME_ITEMTRANS_ERROR_FLAG", "This item cannot be transformed.");
    row("GAME_ITEMTRANS_ERROR_NOTLIST", "There is nothing this item can be transformed into.");
    row("GAME_ITEMTRANS_ERROR_MATERIAL", "That item cannot be used for the transform.");
    row("GAME_ITEMTRANS_ERROR_NOTBODY", "Only items in your bag can be transformed.");
    row("GAME_ITEMTRANS_ERROR_ITEMOVER", "You carry too many items to transform.");
    row("GAME_ITEMTRANS_ERROR_DORMANCY", "A resting partner cannot be transformed.");
    row("GAME_ITEMTRANS_ERROR_TROUBLE", "A damaged item cannot be transformed.");
    row("GAME_RECYCLEWND_TITTLE", "Recycling");
    row("GAME_RECYCLEWND_GAUGE_TAG", "Town recycling gauge");
    row("GAME_RECYCLEWND_ENDTIME_TAG", "Campaign ends");
    // A printf pattern for four integers, the last two padded to two digits: 3, 9, 7 and 5 give
    // "3/9 07:05". Changing the number or order of the placeholders changes what the code that
    // fills it has to pass.
    row("GAME_RECYCLEWND_ENDTIME", "%d/%d %02d:%02d");
    row("GAME_RECYCLEWND_ADVAN_TAG", "Advantage");
    // The bound must equal the number of texts in kAdvantages. Raising it without adding a text
    // would read past the end of the array.
    for (int n = 0; n < 10; ++n) {
        static const char* const kAdvantages[] = {"More experience",   "More job experience", "Cheaper repairs",
                                                  "Better drops",      "Faster travel",       "Cheaper shops",
                                                  "More recycle points", "Longer buffs",      "Lucky synthesis",
                                                  "Free warehouse"};
        // Joins the number to the key, so n = 9 gives GAME_RECYCLEWND_ADVAN9 with "Free
        // warehouse". The joined string is a temporary, but it lives until the call to row has
        // finished, which is long enough for c_str().
        row(("GAME_RECYCLEWND_ADVAN" + std::to_string(n)).c_str(), kAdvantages[n]);
    }
    row("GAME_RECYCLEWND_POINT_TAG", "Your points");
    row("GAME_RECYCLEWND_POINT", "%d pt");
    row("GAME_RECYCLEWND_HELP", "Hand in items for recycle points; a full gauge starts a campaign.");
    row("GAME_RECYCLEWND_HELPTOOL", "Recycling help");
    row("GAME_RECYCLEWND_START_ANNOUNCE", "The recycling campaign has begun!");
    row("GAME_RECYCLEWND_END_ANNOUNCE", "The recycling campaign has ended.");
    row("GAME_RECYCLEDELIVERYWND_TITTLE", "Recycle delivery");
    row("GAME_RECYCLEDELIVERYWND_ITEMNUM_TAG", "Items to hand in");
    row("GAME_RECYCLEDELIVERYWND_ITEMNUM", "%d / %d");
    row("GAME_RECYCLEDELIVERYWND_CONFIRM", "Hand these items in for recycling?");
    // Takes one integer, unlike the plain confirmation above it, which has no placeholder.
    row("GAME_RECYCLEDELIVERYWND_CONFIRM_POINT", "%d points would be lost above the limit. Hand them in anyway?");
    row("GAME_RECYCLEDELIVERYWND_ERRMSG", "The recycle delivery was refused.");
    row("GAME_RECYCLEDELIVERYWND_RESULT_POINT", "Your recycle points have reached the limit.");
    row("GAME_RECYCLEDELIVERY_WORLDPOINT_LOG", "The town has gathered %d recycle points.");
    return text;
}

// Joins one row for each piece. The blades, lances and staffs are marked transformable, while the
// charm and the shard are not, although the transform table lists them as ingredients. The last
// three rows are the recyclable pieces: they carry "5" in column 179, which is separate from the
// points in RecycleSampleTableRows. The pot leaves stacking off, so the recyclables include both a
// stacking and a non-stacking item.
std::string TransformSampleItemRows() {
    return TransformItemRow("6451", "Ember blade", "SWORD", true, "A blade that glows when heated.") +
           TransformItemRow("6452", "Moon charm", "USE", false, "A pale charm for transforms.") +
           TransformItemRow("6453", "Star shard", "USE", false, "A shard that fell with the stars.", true) +
           TransformItemRow("6454", "Flame blade", "SWORD", true, "The ember blade, burning.") +
           TransformItemRow("6455", "Starfire blade", "SWORD", true, "A blade forged with starlight.") +
           TransformItemRow("6456", "Iron lance", "SPEAR", true, "A plain lance of black iron.") +
           TransformItemRow("6457", "Frost lance", "SPEAR", true, "The lance, rimed with frost.") +
           TransformItemRow("6458", "Storm lance", "SPEAR", true, "The lance, crackling.") +
           TransformItemRow("6459", "Ash staff", "STAFF", true, "A staff of pale ash wood.") +
           TransformItemRow("6460", "Moon staff", "STAFF", true, "The ash staff, moonlit.") +
           TransformItemRow("6471", "Bent nail", "USE", false, "Good for recycling.", true, "5") +
           TransformItemRow("6472", "Cracked pot", "USE", false, "Good for recycling.", false, "5") +
           TransformItemRow("6473", "Old boot", "USE", false, "Good for recycling.", true, "5");
}

// Each TRANSFORM line gives a number and the resulting item, and the lines below it, up to the
// next TRANSFORM, are its ingredients. For example, 6402 yields 6455 from 6451, 6452 and 6453,
// while 6401 yields 6454 from 6451 alone. The order of lines therefore matters: an ingredient
// moved across a TRANSFORM line joins a different transform. Results and ingredients all have rows
// in TransformSampleItemRows.
std::string TransformSampleTableRows() {
    return "TRANSFORM,6401,6454\r\n6451,ATK_MAX,5\r\n"
           "TRANSFORM,6402,6455\r\n6451,ATK_MAX,10\r\n6452,ATK_MAX,0\r\n6453,ATK_MAX,0\r\n"
           "TRANSFORM,6403,6457\r\n6456,ATK_MAX,5\r\n"
           "TRANSFORM,6404,6458\r\n6456,ATK_MAX,7\r\n"
           "TRANSFORM,6405,6460\r\n6459,ATK_MAX,4\r\n6452,ATK_MAX,0\r\n";
}

// The ids are the three items given a recycle value in TransformSampleItemRows; the second field
// holds the points, so the pot at 150 is worth far more than the nail at 20.
std::string RecycleSampleTableRows() { return "6471,20,1\r\n6472,150,1\r\n6473,40,1\r\n"; }

// Returns true once it has painted the sprite, which stops PaintPicture from trying other
// painters. False means nothing was drawn and the search goes on. Coordinates are those of the
// whole page, taken from the row.
bool PaintTransformSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (row.id >= 2525 && row.id <= 2529) {
        // Normal, pressed, hover, focus, disabled.
        static constexpr uint32_t kBody[] = {0xFF7A4A8A, 0xFF4A2A5A, 0xFF9A6AAA, 0xFF8A5A9A, 0xFF606060};
        // The range test above keeps the index within 0 to 4; id 2527, for instance, takes entry
        // 2, the hover colour. A wider range would need more colours.
        fill(row.x, row.y, row.width, row.height, kBody[row.id - 2525]);
        PaintSpriteRim(fill, row, 0xFFE0C8F0);
        PaintSpriteLabel(fill, row, "TRANS", row.id == 2529 ? 0xFFA0A0A0 : 0xFFFFFFFF);
        return true;
    }
    // Only the last id, 1871, gets a darker body; the other three look the same.
    if (row.id >= 1868 && row.id <= 1871) {
        fill(row.x, row.y, row.width, row.height, row.id == 1871 ? 0xFF3A5A2A : 0xFF5A8A3A);
        PaintSpriteRim(fill, row, 0xFFD0F0C0);
        PaintSpriteLabel(fill, row, "RCP", 0xFFFFFFFF);
        return true;
    }
    if (row.id == 2840) {
        // A green recycling mark.
        fill(row.x, row.y, row.width, row.height, 0xFF206030);
        // Each fill is inset 3 pixels further than the one before and covers its middle, which
        // leaves a light ring. On a 16 x 16 sprite the squares are 16, 10 and 4 pixels wide. At 12
        // pixels or less the innermost has no area, and the page's Fill then draws nothing.
        fill(row.x + 3, row.y + 3, row.width - 6, row.height - 6, 0xFF60D070);
        fill(row.x + 6, row.y + 6, row.width - 12, row.height - 12, 0xFF206030);
        return true;
    }
    return false;
}

// Adds one icon for each sample item, and does nothing for an archive other than the item icons,
// so a caller may offer it any archive id.
void AddTransformSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kItemIcons = 2;
    if (id != kItemIcons) return;
    // Each file name is the item id followed by "p.TGA". The list has to match the ids in
    // TransformSampleItemRows, as nothing here derives one from the other.
    const std::pair<const char*, uint32_t> icons[] = {
        {"6451p.TGA", 0xFFD06030}, {"6452p.TGA", 0xFFE0E0F0}, {"6453p.TGA", 0xFFF0E060}, {"6454p.TGA", 0xFFF04020},
        {"6455p.TGA", 0xFFFFC040}, {"6456p.TGA", 0xFF505860}, {"6457p.TGA", 0xFF80C0F0}, {"6458p.TGA", 0xFF8060E0},
        {"6459p.TGA", 0xFFC0B090}, {"6460p.TGA", 0xFFB0C0FF}, {"6471p.TGA", 0xFF909090}, {"6472p.TGA", 0xFFA06040},
        {"6473p.TGA", 0xFF604020}};
    for (const auto& [name, colour] : icons) {
        // The picture is kept in a named vector because the span passed to Add only points at its
        // bytes and needs them alive during the call.
        const std::vector<uint8_t> picture = SampleIconPicture(colour);
        writer.Add(name, std::span<const uint8_t>(picture));
    }
}

}  // namespace tools
