/*
 * Builds the sample data behind the item improvement, item exchange and set expansion windows:
 * table rows, text rows, window layouts, icon pictures and painted captions. Item rows go through
 * FullItemRow, the exchange and set expansion tables through ImproveCsvRow. The parts meet by
 * number alone: an item row names its picture in column 2, and the picture must be stored under
 * that number. Names and colours sit in parallel arrays read with the same index, so a new kind or
 * piece needs an entry in both and a longer loop wherever they are read.
 */
#include "tools/improve_samples.h"

#include <span>
#include <utility>
#include <vector>

#include "tools/hud_samples.h"
#include "tools/hud_sprite_art.h"
#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// A piece of equipment: its name and kind, the sample sword's or vest's
// picture, and any further columns.
std::string ImprovePieceRow(int id, const std::string& name, const char* kind, int picture,
                            std::vector<std::pair<int, std::string>> more = {}) {
    std::vector<std::pair<int, std::string>> columns = {
        {0, std::to_string(id)}, {2, std::to_string(picture)}, {3, name}, {5, kind}, {6, "300"}};
    // The extra columns go last because FullItemRow assigns the pairs in order and the last value
    // for a column wins. A caller can thus replace a default such as the 300 in column 6 by
    // passing column 6 again.
    columns.insert(columns.end(), more.begin(), more.end());
    return FullItemRow(columns);
}

// The re-fortify window's status kinds 0..9: the icons' items (90000043..)
// with their names and pictures (6401..6410).
constexpr const char* kReFortifyKindNames[10] = {"HP",          "Strength",    "Magic",      "Critical",
                                                 "Water power", "Wind power",  "Earth power", "Light power",
                                                 "Dark power",  "Neutral power"};
// Colour k belongs to kind name k and picture 6401 + k: k = 3 gives Critical, picture 6404 and
// 0xFFF0D040. Reordering one array alone would put the wrong colour on a kind's icon.
constexpr uint32_t kReFortifyKindColours[10] = {0xFFE04848, 0xFFE09030, 0xFF6070E0, 0xFFF0D040, 0xFF3090E0,
                                                0xFF60C080, 0xFFA07040, 0xFFF0F0C0, 0xFF704090, 0xFFB0B0B0};

// The exchange window's pieces (items and pictures 6411..6417).
constexpr const char* kExchangePieceNames[7] = {"Old charm",   "Charm of ember", "Charm of tide", "Charm of gale",
                                                "Ruby shard", "Sapphire shard", "Topaz shard"};
// The same pairing for the exchange pieces: k = 4 is the Ruby shard, item and picture 6411 + 4 =
// 6415, colour 0xFFD02040.
constexpr uint32_t kExchangePieceColours[7] = {0xFF807060, 0xFFE05030, 0xFF3070E0, 0xFF60C0A0,
                                               0xFFD02040, 0xFF2040D0, 0xFFE0B020};

// A csv row of the given columns (the others empty).
std::string ImproveCsvRow(int width, const std::vector<std::pair<int, std::string>>& columns) {
    // The row starts as empty cells, so a column the caller leaves out becomes nothing between two
    // commas. Width 3 with column 0 = a and column 2 = b gives a,,b and the line end.
    std::vector<std::string> cols(static_cast<size_t>(width));
    // The column number is not checked against width, so it must lie in 0..width - 1. A column
    // listed twice keeps its later value.
    for (const auto& [c, v] : columns) cols[static_cast<size_t>(c)] = v;
    std::string row;
    // The comma goes before each cell but the first, so none trails at the end. Values are not
    // quoted: a comma inside one would shift the columns after it, and the texts passed here do
    // without.
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\r\n";
}

}  // namespace

// Column 5 repeats the id in both rows, so the two must be changed together when a row is copied
// for a new expansion.
std::string SetExpansionSampleRows() {
    return ImproveCsvRow(26, {{0, "2"}, {1, "Stall awning"}, {5, "2"}, {23, "Booth"}, {24, "1"},
                              {25, "A striped awning over the stall.$RBuyers linger in its shade."}}) +
           ImproveCsvRow(26, {{0, "3"}, {1, "Lantern hall"}, {5, "3"}, {23, "Booth"}, {24, "1"},
                              {25, "Lanterns hung along the castle's hall light the way for night buyers "
                                    "and travellers who come late to the flying market."}});
}

// In these rows the id is the expansion's id times ten plus column 2: 2 * 10 + 1 = 21 and 2 * 10 +
// 2 = 22 go with expansion 2, 3 * 10 + 1 = 31 with expansion 3.
std::string SetExpansionFuncSampleRows() {
    return ImproveCsvRow(33, {{0, "21"}, {1, "Awning"}, {2, "1"}, {3, "BOOTH"}, {32, "Stall prices shown to more buyers"}}) +
           ImproveCsvRow(33, {{0, "22"}, {1, "Shade"}, {2, "2"}, {3, "SHOP"}, {32, "Goods keep fresh twice as long"}}) +
           ImproveCsvRow(33, {{0, "31"}, {1, "Lanterns"}, {2, "1"}, {3, "NPC"}, {32, "A lamplighter walks the hall"}});
}

// Returns false for another id before anything is painted, so a caller can offer the same row to
// the next painter.
bool PaintSetExpansionSprite(const UiSpriteEntry& row, const PageFill& fill) {
    switch (row.id) {
        case 2642:
        case 2643:
        case 2644:
            // The body covers the whole box and so comes first; painted later it would hide the
            // rim and the caption.
            fill(row.x, row.y, row.width, row.height, 0xFF7A5A38);
            PaintSpriteRim(fill, row, 0xFF3A2818);
            // AFTER SETTING is the fallback of this choice and not tied to 2644, so a further case
            // added above would also read AFTER SETTING until it gets a test of its own.
            PaintSpriteLabel(fill, row, row.id == 2642 ? "NOW" : row.id == 2643 ? "CHOICE" : "AFTER SETTING",
                             0xFFF8F0E0);
            return true;
        default: return false;
    }
}

std::string ItemExchangeSampleRows() {
    // Exchange 2: the old charm (plain row) becomes one of three charms; the
    // three gems (group row) become one another.
    std::vector<std::pair<int, std::string>> plain = {{0, "2"}, {1, "0"}, {2, "6411"}, {3, "6412"}, {4, "6413"},
                                                      {5, "6414"}, {19, "2"}};
    // Both rows belong to exchange 2; column 1 tells them apart, 0 in the plain row and 1 in the
    // group row.
    std::vector<std::pair<int, std::string>> group = {{0, "2"}, {1, "1"}, {2, "6415"}, {3, "6416"}, {4, "6417"},
                                                      {19, "2"}};
    // ImproveCsvRow would leave unlisted columns empty, so the gaps are filled with zeros. The
    // plain row lists 0..5 and 19 and gets 6..18; the group row names one piece fewer, so its
    // zeros start at 5. Both then cover all 20 columns.
    for (int c = 6; c < 19; ++c) plain.emplace_back(c, "0");
    for (int c = 5; c < 19; ++c) group.emplace_back(c, "0");
    return ImproveCsvRow(20, plain) + ImproveCsvRow(20, group);
}

void AppendImproveSampleWindows(std::string& xml) {
    AppendSampleWindows(xml, {{"UI_ITEMEXCHG_WND",
                               {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 360}, {"cy", 400}}},
                                {"ICON_LIST", {{"px", 20}, {"py", 40}, {"cx", 36}, {"cy", 36}, {"addx", 180}, {"addy", 40}}},
                                {"ICON_RESULT", {{"px", 20}, {"py", 250}, {"cx", 36}, {"cy", 36}, {"addy", 44}}},
                                {"STC_TAG", {{"px", 10}, {"py", 20}, {"cx", 160}, {"cy", 16}, {"addx", 180}}},
                                {"STC_NAME", {{"px", 64}, {"py", 260}, {"cx", 280}, {"cy", 16}, {"addy", 44}}},
                                {"STC_TEXT", {{"px", 10}, {"py", 340}, {"cx", 340}, {"cy", 16}, {"addy", 16}}},
                                {"SCBAR", {{"px", 150}, {"py", 40}, {"cx", 16}, {"cy", 196}, {"addx", 180}}},
                                {"BTN", {{"px", 100}, {"py", 376}, {"cx", 56}, {"cy", 16}, {"addx", 104}}},
                                {"RC_LINE", {{"px", 174}, {"py", 38}, {"cx", 4}, {"cy", 200}, {"addx", 180}}}}}});
    // MAIN_SCROLL shares py 38 and cy 270 with LIST_BOX and starts 2 past its right edge (10 + 240
    // = 250, then 252), so the two have to be moved together. OLD_SCROLL and NEW_SCROLL differ in
    // py alone, 38 and 178.
    AppendSampleWindows(xml, {{"UI_SETEXPANSION_WND",
                               {{"BASE", {{"px", 170}, {"py", 200}, {"cx", 680}, {"cy", 320}}},
                                {"ENTERBTN", {{"px", 590}, {"py", 292}, {"cx", 56}, {"cy", 16}}},
                                {"EXPANSIONSTR", {{"px", 10}, {"py", 18}, {"cx", 240}, {"cy", 18}}},
                                {"LIST_BOX", {{"px", 10}, {"py", 38}, {"cx", 240}, {"cy", 270}}},
                                {"MAIN_SCROLL", {{"px", 252}, {"py", 38}, {"cx", 16}, {"cy", 270}}},
                                {"OLD_SCROLL", {{"px", 656}, {"py", 38}, {"cx", 16}, {"cy", 98}}},
                                {"NEW_SCROLL", {{"px", 656}, {"py", 178}, {"cx", 16}, {"cy", 98}}}}}});
    AppendSampleWindows(xml, {{"UI_REFORTIFY_WND", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 550}, {"cy", 400}}}}}});
    AppendSampleWindows(xml, {{"UI_FUSIONRELEASE_WND",
                               {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 280}, {"cy", 240}}},
                                {"STATIC", {{"px", 10}, {"py", 20}, {"cx", 250}, {"cy", 14}}}}}});
    // The three list windows differ in name alone, so a change here moves the buttons in all of
    // them. The buttons stand evenly: 54 free to the left of OK and 260 - (150 + 56) = 54 to the
    // right of Cancel.
    for (const char* name : {"UI_REINFORCE_LIST", "UI_REFORTIFY_LIST", "UI_FUSIONRELEASE_LIST_WND"}) {
        AppendSampleWindows(xml, {{name,
                                   {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 300}}},
                                    {"OKBTN", {{"px", 54}, {"py", 271}, {"cx", 56}, {"cy", 16}}},
                                    {"CANCELBTN", {{"px", 150}, {"py", 271}, {"cx", 56}, {"cy", 16}}}}}});
    }
}

std::string ImproveSampleTexts() {
    std::string text = "# Item improvement lists.\r\n";
    // The value is quoted, so it may hold a comma, as the text of GAME_ITEMEXCHANGE_KIND_2 does.
    // Nothing escapes a double quote, so a value must not contain one.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_POTENTIALFORCELIST_TITLE", "Potential force: choose an item");
    row("GAME_REFORTIFYLIST_TITLE", "Re-fortify: choose an item");
    row("GAME_FUSIONRELEASE_LIST_TITLE", "Fusion release: choose an item");
    row("GAME_FUSIONRELEASE_TITLE", "Fusion release");
    row("GAME_FUSIONRELEASE_BEFORE", "The item now");
    row("GAME_FUSIONRELEASE_AFTER", "After the release");
    row("GAME_FUSIONRELEASE_CALL", "The fused item comes free.");
    // Placeholders such as %s and %d are stored as they stand; filling them in is left to whoever
    // reads the text.
    row("GAME_FUSIONRELEASE_MSBGBOX", "Release the fused item?%s");
    row("GAME_FUSIONRELEASE_ERR0", "The fused item is free again.");
    row("GAME_FUSIONRELEASE_ERR1", "The fusion release failed.");
    row("GAME_FUSIONRELEASE_ERR2", "The item carries no fused item.");
    row("GAME_FUSIONRELEASE_ERR3", "Your bags are too full.");
    row("GAME_POTENTIALFORCE_TITLE", "Potential force");
    row("GAME_POTENTIALFORCE_MATERIAL", "Potentials");
    row("GAME_POTENTIALFORCE_AFTER", "What it may change");
    row("GAME_POTENTIALFORCE_BP", "Bonus experience");
    row("GAME_POTENTIALFORCE_BP_EXP", "Base / job experience");
    row("GAME_POTENTIALFORCE_BP_WARNING", "The item's level is far from yours: less experience.");
    row("GAME_POTENTIALFORCE_MSBGBOX", "Apply %s to the item?");
    // The leading space is part of the value, so the text can follow a name directly.
    row("GAME_POTENTIALFORCE_OK", " holds a new potential.");
    row("GAME_POTENTIALFORCE_ERR1", "The potential force failed.");
    row("GAME_POTENTIALFORCE_ERR2", "You lack the potential.");
    row("GAME_POTENTIALFORCE_ERR3", "The item cannot take a potential.");
    row("GAME_POTENTIALFORCE_ERR4", "You lack the gold.");
    row("GAME_POTENTIALFORCE_ERR5", "The potential force is not available now.");
    row("GAME_POTENTIALFORCE_ERR6", "The bonus rate has changed.");
    row("GAME_POTENTIALFORCE_ERR6_DLG", "The rate has changed. Check it and try again.");
    row("GAME_ITEMEXCHANGE_TITLE_2", "Charm exchange");
    row("GAME_ITEMEXCHANGE_BEFORE_2", "Your charms and gems");
    row("GAME_ITEMEXCHANGE_AFTER_2", "It becomes");
    row("GAME_ITEMEXCHANGE_KIND_2", "Pick a charm or gem, then what it becomes.");
    row("GAME_ITEMEXCHANGE_CONFIRM_2", "OK trades it at once.");
    row("GAME_SETEXPANSION_WND", "Set expansion");
    row("GAME_SETEXPANSION_EXPANSION_STR", "Expansions");
    row("GAME_SETEXPANSION_NO_EXPANSION", "No expansion");
    row("GAME_SETEXPANSION_NO_EXPANSION_INFO", "The object carries no expansion.");
    row("GAME_SETEXPANSION_LABEL_NAME", "Name");
    row("GAME_SETEXPANSION_LABEL_INFO", "About");
    row("GAME_SETEXPANSION_LABEL_ADDEFFECT", "Effects");
    row("GAME_SETEXPANSION_OK_CHECK", "Set this expansion? Fitting it takes %d minutes.");
    row("GAME_SETEXPANSION_NOTDATA", "No expansion can be set here.");
    row("GAME_REFORTIFY_TITLE", "Re-fortify");
    row("GAME_REFORTIFY_MATERIAL", "Status kinds to pick");
    row("GAME_REFORTIFY_AFTER", "Status, value and change");
    row("GAME_REFORTIFY_SATIC_1", "Picks made: %d");
    row("GAME_REFORTIFY_SATIC_2", "Picks: %d of %d");
    row("GAME_REFORTIFY_MSBGBOX", "Re-fortify the item with these picks?");
    row("GAME_REFORTIFY_OK", " has been re-fortified.");
    row("GAME_REFORTIFY_ERR", "The re-fortify failed.");
    // Continues the run that ItemSampleTexts begins with GAME_ITEM_RISE_STATUS_0 (STR). Only 1..5
    // are written here, which keeps key 0 from appearing twice when both texts go into one table.
    row("GAME_ITEM_RISE_STATUS_1", "DEX");
    row("GAME_ITEM_RISE_STATUS_2", "INT");
    row("GAME_ITEM_RISE_STATUS_3", "VIT");
    row("GAME_ITEM_RISE_STATUS_4", "AGI");
    row("GAME_ITEM_RISE_STATUS_5", "MND");
    return text;
}

// The status kinds' and exchange pieces' rows are already part of this result, so a table built
// from it must not add ReFortifyKindRows or ExchangePieceRows again. The six smith's pieces borrow
// pictures 5701 and 5702, which AddItemSampleRecords stores.
std::string ImproveSampleItemRows() {
    return ImprovePieceRow(6101, "Rune blade", "SWORD", 5701) +
           ImprovePieceRow(6102, "Warden's mail", "ARMOR_UPPER", 5702,
                           {{40, "30"}, {58, "12"}, {59, "4"}, {61, "2"}, {71, "5"}}) +
           ImprovePieceRow(6103, "Sealed saber", "SWORD", 5701) +
           ImprovePieceRow(6104, "Gilded vest", "ARMOR_UPPER", 5702) +
           ImprovePieceRow(6105, "Twin-forged blade", "SWORD", 5701) +
           ImprovePieceRow(6106, "Ember look cloak", "ARMOR_UPPER", 5702) + ReFortifyKindRows() +
           ExchangePieceRows();
}

std::string ExchangePieceRows() {
    std::string rows;
    for (int k = 0; k < 7; ++k) {
        rows += ImprovePieceRow(6411 + k, kExchangePieceNames[k], "USE", 6411 + k);
    }
    return rows;
}

// Calls FullItemRow directly and not ImprovePieceRow, so column 6 keeps its default 0 instead of
// 300.
std::string ReFortifyKindRows() {
    std::string rows;
    for (int k = 0; k < 10; ++k) {
        // Id and picture count up side by side: k = 9 gives item 90000052 with picture 6410, named
        // Neutral power.
        rows += FullItemRow({{0, std::to_string(90000043 + k)},
                             {2, std::to_string(6401 + k)},
                             {3, kReFortifyKindNames[k]},
                             {5, "NONE"}});
    }
    return rows;
}

void AddImproveSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kItemIcons = 2;
    // Only archive 2 takes these pictures. For another id the writer is left as it was, so a
    // caller can run this for each archive it builds.
    if (id != kItemIcons) return;
    for (int k = 0; k < 10; ++k) {
        const std::vector<uint8_t> picture = SampleIconPicture(kReFortifyKindColours[k]);
        // The record name is the picture number with p.TGA behind it, so k = 0 writes 6401p.TGA.
        // The span merely points into picture, which lives until the end of this turn of the loop.
        writer.Add(std::to_string(6401 + k) + "p.TGA", std::span<const uint8_t>(picture));
    }
    // These numbers follow straight on 6401..6410: an eleventh status kind would take 6411 and
    // collide with the old charm.
    for (int k = 0; k < 7; ++k) {
        const std::vector<uint8_t> picture = SampleIconPicture(kExchangePieceColours[k]);
        writer.Add(std::to_string(6411 + k) + "p.TGA", std::span<const uint8_t>(picture));
    }
}

}  // namespace tools
