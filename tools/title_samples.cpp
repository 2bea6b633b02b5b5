/*
 * Supplies sample data for the title windows: their layouts, their texts, rows for titles,
 * conditions and connectors, and the painted sprites. The row functions return finished text with
 * CRLF line ends, while the layouts go into the caller's xml string and the sprites through the
 * caller's fill. The pieces share numbers rather than variables: condition ids in the title rows
 * refer to the condition rows, and rarities 0 to 5 are used by the titles, the texts and the
 * sprites alike. A change to one of these numberings has to be carried through the others by hand.
 */
#include "tools/title_samples.h"

#include <string>
#include <vector>

#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// Paints a button in one of four states, which callers work out from the sprite id's place in its
// group of four. The face covers the whole sprite, so it must be filled before the rim and the
// label or it would hide them.
void TitleSpriteButton(const PageFill& fill, const UiSpriteEntry& row, int32_t state, uint32_t body, std::string_view label) {
    const uint32_t face = state == 1 ? (body & 0xFF7F7F7F) | 0xFF000000 : body;
    fill(row.x, row.y, row.width, row.height, face);
    // States 2 and 3 share the bright yellow rim; states 0 and 1 get the pale one.
    PaintSpriteRim(fill, row, state == 2 || state == 3 ? 0xFFFFE060 : 0xFFC8C0A0);
    PaintSpriteLabel(fill, row, label, 0xFFF8F4E0);
}

// A title row: every sex, race and job admitted unless the masks say
// otherwise; parameters 0..2 and the conditions as given.
struct SampleTitle {
    // id and kind become columns 0 and 1. In the sample list kind 1 appears on the two titles of
    // the Battle category and kind 0 on the others.
    int id, kind;
    const char* category;
    // Runs from 0 to 5, the range that the rarity texts and the rarity sprites cover.
    int rarity;
    const char* name;
    // Values by position from parameter 0 on. A short list is fine, since the columns after its
    // end keep their 0, but a zero is needed to skip a parameter: {0, 4} sets just the second one.
    std::vector<int> params;
    // Pairs of a condition id, matching the first column in TitleSampleConditionRows, and the
    // amount to reach. The amount is long long because one sample goes beyond 32 bits.
    std::vector<std::pair<int, long long>> conditions;
};

// Builds one comma-separated row by filling 123 numbered columns and then joining them. Columns
// not set here stay "0". Fields are not quoted, so a category or name with a comma in it would
// shift every column after it. For the title Wanderer, parameters {0, 2, 0, 1} fill columns 63 to
// 66, column 86 becomes 1, and its condition {2, 10} fills columns 87 and 88.
std::string SampleTitleRow(const SampleTitle& t) {
    std::vector<std::string> c(123, "0");
    c[0] = std::to_string(t.id);
    c[1] = std::to_string(t.kind);
    c[2] = t.category;
    c[3] = std::to_string(t.rarity);
    c[4] = t.name;
    // These two are empty rather than 0, so the row shows three commas in a row after the name.
    c[5] = c[6] = "";
    // The 56 mask columns for sex, race and job; 1 admits.
    for (int k = 7; k <= 62; ++k) c[static_cast<size_t>(k)] = "1";
    // Columns 63 to 85 leave room for 23 parameters, as many as TitleSampleTexts names. The length
    // is not checked, and a longer list would run into the condition count in column 86.
    for (size_t p = 0; p < t.params.size(); ++p) c[63 + p] = std::to_string(t.params[p]);
    // The count comes before the pairs and is taken from the list itself, so the two agree. A
    // title without conditions gets 0 here.
    c[86] = std::to_string(t.conditions.size());
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        // Pair k takes columns 87 + 2k and 88 + 2k. The last pair that fits is k = 17, in columns
        // 121 and 122, so a title can have at most 18 conditions; a longer list would write past
        // the end of c.
        c[87 + 2 * k] = std::to_string(t.conditions[k].first);
        c[88 + 2 * k] = std::to_string(t.conditions[k].second);
    }
    std::string row;
    // The comma goes before each column but the first, so the row does not end in one.
    for (size_t k = 0; k < c.size(); ++k) row += (k ? "," : "") + c[k];
    return row + "\r\n";
}

}  // namespace

// Adds the layouts of four windows: the title book, the notice banner, the search window and the
// sort window. Each control has a name and a list of attributes, with px and py for its place and
// cx and cy for its size; some also carry addy. Controls of different modes may share a place on
// purpose, such as TAG_CATEGORY and TAG_PARAM, or the page buttons whose names differ just by a
// final 2. An overlap is therefore not a reason to move one of them.
void AppendTitleSampleWindows(std::string& xml) {
    // In the book the left column spans x 10 to 180, the centre 190 to 350 and the right 360 to
    // 550, with upright lines at 184 and 354 in the gaps. Moving a column means moving its list,
    // headings, page buttons, preview and lines together, within the 560 x 506 of BASE. The lists
    // are 306 high, 17 times the addy of 18 on PIC_FAV_L. In the search window an addy of 26 puts
    // three rows at 30, 56 and 82, and the last ends at 98, inside the height of 120; BASE2, 64
    // high, has room for one.
    AppendSampleWindows(
        xml,
        {
            // The title book: the left list (battle list in battle mode),
            // the connectors and the right parts side by side; in battle
            // mode the detail panel takes the centre and right columns.
            {"UI_CHARATITLE_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 560}, {"cy", 506}}},
              {"TAB_MODE", {{"px", 10}, {"py", 28}, {"cx", 128}, {"cy", 17}}},
              {"TAB_TYPE", {{"px", 150}, {"py", 28}, {"cx", 224}, {"cy", 17}}},
              {"TAB_PARAM", {{"px", 190}, {"py", 104}, {"cx", 80}, {"cy", 17}}},
              {"TAG_RARE_NUM", {{"px", 380}, {"py", 26}, {"cx", 170}, {"cy", 14}}},
              {"PICT_RARE0", {{"px", 380}, {"py", 42}, {"cx", 28}, {"cy", 14}}},
              {"PICT_RARE1", {{"px", 408}, {"py", 42}, {"cx", 28}, {"cy", 14}}},
              {"PICT_RARE2", {{"px", 436}, {"py", 42}, {"cx", 28}, {"cy", 14}}},
              {"PICT_RARE3", {{"px", 464}, {"py", 42}, {"cx", 28}, {"cy", 14}}},
              {"PICT_RARE4", {{"px", 492}, {"py", 42}, {"cx", 28}, {"cy", 14}}},
              {"PICT_RARE5", {{"px", 520}, {"py", 42}, {"cx", 28}, {"cy", 14}}},
              {"STC_RARE0", {{"px", 384}, {"py", 58}, {"cx", 24}, {"cy", 14}}},
              {"STC_RARE1", {{"px", 412}, {"py", 58}, {"cx", 24}, {"cy", 14}}},
              {"STC_RARE2", {{"px", 440}, {"py", 58}, {"cx", 24}, {"cy", 14}}},
              {"STC_RARE3", {{"px", 468}, {"py", 58}, {"cx", 24}, {"cy", 14}}},
              {"STC_RARE4", {{"px", 496}, {"py", 58}, {"cx", 24}, {"cy", 14}}},
              {"STC_RARE5", {{"px", 524}, {"py", 58}, {"cx", 24}, {"cy", 14}}},
              {"TAG_TITLE", {{"px", 10}, {"py", 54}, {"cx", 100}, {"cy", 16}}},
              {"STC_TITLE", {{"px", 110}, {"py", 54}, {"cx", 260}, {"cy", 16}}},
              {"BTN_SEARCH", {{"px", 10}, {"py", 480}, {"cx", 24}, {"cy", 18}}},
              {"BTN_SORT", {{"px", 40}, {"py", 480}, {"cx", 24}, {"cy", 18}}},
              {"BTN_SET", {{"px", 484}, {"py", 480}, {"cx", 64}, {"cy", 18}}},
              {"TITLE_BTN_BATTLE", {{"px", 460}, {"py", 481}, {"cx", 16}, {"cy", 16}}},
              {"SB_FAV_L", {{"px", 10}, {"py", 80}, {"cx", 18}, {"cy", 16}}},
              {"SB_RARE_L", {{"px", 28}, {"py", 80}, {"cx", 32}, {"cy", 16}}},
              {"SB_NAME_L", {{"px", 60}, {"py", 80}, {"cx", 120}, {"cy", 16}}},
              {"SB_FAV_C", {{"px", 190}, {"py", 80}, {"cx", 18}, {"cy", 16}}},
              {"SB_NAME_C", {{"px", 208}, {"py", 80}, {"cx", 142}, {"cy", 16}}},
              {"SB_FAV_R", {{"px", 360}, {"py", 80}, {"cx", 18}, {"cy", 16}}},
              {"SB_RARE_R", {{"px", 378}, {"py", 80}, {"cx", 32}, {"cy", 16}}},
              {"SB_NAME_R", {{"px", 410}, {"py", 80}, {"cx", 140}, {"cy", 16}}},
              {"LIST_NAME_L", {{"px", 10}, {"py", 100}, {"cx", 170}, {"cy", 306}}},
              {"LIST_NAME_C", {{"px", 190}, {"py", 100}, {"cx", 160}, {"cy", 306}}},
              {"LIST_NAME_R", {{"px", 360}, {"py", 100}, {"cx", 190}, {"cy", 306}}},
              {"PIC_FAV_L", {{"px", 12}, {"py", 102}, {"cx", 14}, {"cy", 14}, {"addy", 18}}},
              {"PIC_FAV_C", {{"px", 192}, {"py", 102}, {"cx", 14}, {"cy", 14}}},
              {"PIC_FAV_R", {{"px", 362}, {"py", 102}, {"cx", 14}, {"cy", 14}}},
              {"PIC_RARE_L", {{"px", 30}, {"py", 102}, {"cx", 28}, {"cy", 14}}},
              {"PIC_RARE_R", {{"px", 380}, {"py", 102}, {"cx", 28}, {"cy", 14}}},
              {"PIC_NEW_L", {{"px", 160}, {"py", 102}, {"cx", 18}, {"cy", 14}}},
              {"BTN_PAGE_L_LL", {{"px", 10}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_L_L", {{"px", 28}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"EDIT_PAGENOW_L", {{"px", 52}, {"py", 412}, {"cx", 28}, {"cy", 16}}},
              {"EDIT_PAGEMAX_L", {{"px", 86}, {"py", 412}, {"cx", 40}, {"cy", 16}}},
              {"BTN_PAGE_L_R", {{"px", 128}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_L_RR", {{"px", 146}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_L_LL2", {{"px", 10}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_L_L2", {{"px", 28}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"EDIT_PAGENOW_L2", {{"px", 52}, {"py", 412}, {"cx", 28}, {"cy", 16}}},
              {"EDIT_PAGEMAX_L2", {{"px", 86}, {"py", 412}, {"cx", 40}, {"cy", 16}}},
              {"BTN_PAGE_L_R2", {{"px", 128}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_L_RR2", {{"px", 146}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_C_LL", {{"px", 190}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_C_L", {{"px", 208}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"EDIT_PAGENOW_C", {{"px", 232}, {"py", 412}, {"cx", 28}, {"cy", 16}}},
              {"EDIT_PAGEMAX_C", {{"px", 266}, {"py", 412}, {"cx", 40}, {"cy", 16}}},
              {"BTN_PAGE_C_R", {{"px", 308}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_C_RR", {{"px", 326}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_R_LL", {{"px", 360}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_R_L", {{"px", 378}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"EDIT_PAGENOW_R", {{"px", 402}, {"py", 412}, {"cx", 28}, {"cy", 16}}},
              {"EDIT_PAGEMAX_R", {{"px", 436}, {"py", 412}, {"cx", 40}, {"cy", 16}}},
              {"BTN_PAGE_R_R", {{"px", 478}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"BTN_PAGE_R_RR", {{"px", 496}, {"py", 412}, {"cx", 16}, {"cy", 16}}},
              {"TITLE_L", {{"px", 10}, {"py", 436}, {"cx", 150}, {"cy", 16}}},
              {"TITLE_BTN_L", {{"px", 164}, {"py", 436}, {"cx", 16}, {"cy", 16}}},
              {"TITLE_C", {{"px", 190}, {"py", 436}, {"cx", 140}, {"cy", 16}}},
              {"TITLE_BTN_C", {{"px", 334}, {"py", 436}, {"cx", 16}, {"cy", 16}}},
              {"TITLE_R", {{"px", 360}, {"py", 436}, {"cx", 170}, {"cy", 16}}},
              {"TITLE_BTN_R", {{"px", 534}, {"py", 436}, {"cx", 16}, {"cy", 16}}},
              {"CHK_FAV_LEFT", {{"px", 10}, {"py", 458}, {"cx", 14}, {"cy", 14}}},
              {"STC_FAV_LEFT", {{"px", 28}, {"py", 458}, {"cx", 100}, {"cy", 14}}},
              {"CHK_FAV_CENTER", {{"px", 190}, {"py", 458}, {"cx", 14}, {"cy", 14}}},
              {"STC_FAV_CENTER", {{"px", 208}, {"py", 458}, {"cx", 100}, {"cy", 14}}},
              {"CHK_FAV_RIGHT", {{"px", 360}, {"py", 458}, {"cx", 14}, {"cy", 14}}},
              {"STC_FAV_RIGHT", {{"px", 378}, {"py", 458}, {"cx", 100}, {"cy", 14}}},
              {"CHK_FAV", {{"px", 534}, {"py", 82}, {"cx", 14}, {"cy", 14}}},
              {"STC_FAV", {{"px", 470}, {"py", 82}, {"cx", 62}, {"cy", 14}}},
              {"TAG_NUM", {{"px", 190}, {"py", 436}, {"cx", 80}, {"cy", 16}}},
              {"STC_NUM", {{"px", 270}, {"py", 436}, {"cx", 80}, {"cy", 16}}},
              {"TAG_BATTLE_TITLE", {{"px", 190}, {"py", 82}, {"cx", 70}, {"cy", 16}}},
              {"STC_BATTLE_TITLE", {{"px", 260}, {"py", 82}, {"cx", 206}, {"cy", 16}}},
              {"TAG_CATEGORY", {{"px", 190}, {"py", 128}, {"cx", 70}, {"cy", 16}}},
              {"STC_CATEGORY", {{"px", 260}, {"py", 128}, {"cx", 200}, {"cy", 16}}},
              {"TAG_RARITY", {{"px", 190}, {"py", 148}, {"cx", 70}, {"cy", 16}}},
              {"PIC_RARITY", {{"px", 260}, {"py", 149}, {"cx", 28}, {"cy", 14}}},
              {"TAG_INFO", {{"px", 190}, {"py", 170}, {"cx", 70}, {"cy", 16}}},
              {"STC_INFO", {{"px", 192}, {"py", 190}, {"cx", 336}, {"cy", 214}}},
              {"RECT_INFO", {{"px", 188}, {"py", 186}, {"cx", 344}, {"cy", 222}}},
              {"RECT_INFO2", {{"px", 188}, {"py", 186}, {"cx", 362}, {"cy", 222}}},
              {"BAR0", {{"px", 534}, {"py", 190}, {"cx", 14}, {"cy", 214}}},
              {"BAR1", {{"px", 534}, {"py", 148}, {"cx", 14}, {"cy", 266}}},
              {"TAG_PARAM", {{"px", 190}, {"py", 128}, {"cx", 160}, {"cy", 16}}},
              {"TAG_DIF", {{"px", 440}, {"py", 128}, {"cx", 80}, {"cy", 16}}},
              {"STC_PARAM", {{"px", 190}, {"py", 148}, {"cx", 160}, {"cy", 14}, {"addy", 14}}},
              {"STC_PARAM2", {{"px", 360}, {"py", 148}, {"cx", 60}, {"cy", 14}}},
              {"STC_PARAM3", {{"px", 440}, {"py", 148}, {"cx", 60}, {"cy", 14}}},
              {"STC_PARAM_NONE", {{"px", 190}, {"py", 148}, {"cx", 300}, {"cy", 14}}},
              // Bands between the areas: across under the tabs, above the
              // previews and above the buttons (the fourth under the battle
              // title); upright between the tabs and between the lists.
              {"LINE_H0", {{"px", 10}, {"py", 75}, {"cx", 540}, {"cy", 2}}},
              {"LINE_H1", {{"px", 10}, {"py", 431}, {"cx", 540}, {"cy", 2}}},
              {"LINE_H2", {{"px", 10}, {"py", 476}, {"cx", 540}, {"cy", 2}}},
              {"LINE_H3", {{"px", 190}, {"py", 123}, {"cx", 360}, {"cy", 2}}},
              {"LINE_V0", {{"px", 184}, {"py", 78}, {"cx", 2}, {"cy", 350}}},
              {"LINE_V1", {{"px", 143}, {"py", 28}, {"cx", 2}, {"cy", 17}}},
              {"LINE_V2", {{"px", 376}, {"py", 26}, {"cx", 2}, {"cy", 46}}},
              {"LINE_V3", {{"px", 354}, {"py", 78}, {"cx", 2}, {"cy", 350}}},
              {"LINE_V4", {{"px", 184}, {"py", 434}, {"cx", 2}, {"cy", 40}}},
              {"LINE_V5", {{"px", 354}, {"py", 434}, {"cx", 2}, {"cy", 40}}},
              {"LINE_V6", {{"px", 479}, {"py", 478}, {"cx", 2}, {"cy", 22}}}}},
            // The notice banner: its icon and text; the width follows the text.
            {"UI_CHARATITLENOTIFY_WND",
             {{"BASE", {{"px", 400}, {"py", 120}, {"cx", 300}, {"cy", 44}}},
              {"ICON", {{"px", 12}, {"py", 15}, {"cx", 28}, {"cy", 14}}},
              {"STC", {{"px", 45}, {"py", 15}, {"cx", 240}, {"cy", 16}}}}},
            {"UI_CHARATITLESEARCH_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 360}, {"cy", 120}}},
              {"BASE2", {{"px", 0}, {"py", 0}, {"cx", 360}, {"cy", 64}}},
              {"TAG_TITLE", {{"px", 10}, {"py", 30}, {"cx", 80}, {"cy", 16}, {"addy", 26}}},
              {"EDIT_TITLE", {{"px", 92}, {"py", 30}, {"cx", 180}, {"cy", 16}}},
              {"BTN_SEARCH", {{"px", 280}, {"py", 29}, {"cx", 24}, {"cy", 18}}},
              {"BTN_RESET", {{"px", 310}, {"py", 29}, {"cx", 24}, {"cy", 18}}}}},
            {"UI_CHARATITLESORT_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 240}, {"cy", 250}}},
              {"LIST", {{"px", 10}, {"py", 28}, {"cx", 200}, {"cy", 180}}},
              {"BAR", {{"px", 212}, {"py", 28}, {"cx", 16}, {"cy", 180}}},
              {"BTN_SORT", {{"px", 88}, {"py", 220}, {"cx", 24}, {"cy", 18}}}}},
        });
}

// Builds the text table as lines of a key and a quoted value, after a heading line that starts
// with #. Numbered keys are put together in loops, so their ranges follow from the loop bounds and
// not from a list in one place.
std::string TitleSampleTexts() {
    std::string text = "# Title windows.\r\n";
    // The quotes let a value contain commas, but nothing is escaped, so a value must not contain a
    // double quote. The lambda appends to text by reference, and lines come out in call order.
    auto row = [&text](const std::string& key, const std::string& value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_CHARATITLE_TITLE", "Titles");
    row("GAME_CHARATITLE_RARITY_NUM", "Titles held by rarity");
    row("GAME_CHARATITLE_TITLE_VIEWTITLE", "Shown title");
    row("GAME_CHARATITLE_TITLE_BATTLETITLE", "Battle title");
    row("GAME_CHARATITLE_SORT_NAME", "Title");
    row("GAME_CHARATITLE_CENTER_NAME", "Connector");
    row("GAME_CHARATITLE_FAVORITE", "Favourite");
    row("GAME_CHARATITLE_NUM", "Held");
    row("GAME_CHARATITLE_TITLE_NAME", "Title");
    row("GAME_CHARATITLE_CATEGORY", "Category");
    row("GAME_CHARATITLE_RARITY", "Rarity");
    row("GAME_CHARATITLE_INFO", "How to earn");
    row("GAME_CHARATITLE_PARAM", "Bonus");
    row("GAME_CHARATITLE_PARAM_DIF", "Change");
    row("GAME_CHARATITLE_PARAM_NONE", "This title gives no bonus.");
    // The trailing space is part of the value, so that a title name can follow it directly.
    row("GAME_CHARATITLE_NOT", "(not held) ");
    row("GAME_CHARATITLE_STARTUP", "Every traveller holds this title.");
    row("GAME_CHARATITLE_HATENA", "???");
    // %s marks the place of the title's name. The log line below has one too, while the text for
    // many titles names none and has no placeholder.
    row("GAME_CHARATITLE_NOTIFY", "New title: %s");
    row("GAME_CHARATITLE_NOTIFY_LOG", "You have earned the title %s.");
    row("GAME_CHARATITLE_NOTIFY_MANY", "You have earned new titles.");
    // Used twice: for the parameter names here and for the sort orders further down. The 23 is
    // repeated in both loops. With fewer names than that the array would end in null pointers,
    // from which no string can be built.
    static constexpr const char* kParams[23] = {"STR", "DEX", "INT", "VIT", "AGI", "MAG", "Max HP", "Max MP",
                                                "Max SP", "Attack", "Magic attack", "Defence", "Magic defence",
                                                "Hit", "Magic hit", "Evasion", "Magic evasion", "Critical",
                                                "Critical evasion", "Healing", "Move speed", "Cast speed", "Weight"};
    for (int p = 0; p < 23; ++p) row("GAME_CHARATITLE_PARAM_" + std::to_string(p), kParams[p]);
    // Gives keys RARE_0 to RARE_5 with the plain texts "Rarity 0" to "Rarity 5".
    for (int r = 0; r < 6; ++r) row("GAME_CHARATITLE_RARE_" + std::to_string(r), "Rarity " + std::to_string(r));
    // The book's tooltips.
    row("GAME_CHARATITLE_TOOL_1_1", "Battle titles: one to wear in battle");
    row("GAME_CHARATITLE_TOOL_1_2", "Composed titles: three parts to show");
    row("GAME_CHARATITLE_TOOL_1_3", "How many titles of each rarity you hold");
    // The first number of a tooltip key is its group: 1 for the tabs and rarity counts, 2 for
    // battle titles and 3 for composed titles. The second numbers are not continuous, as there is
    // no 2_10, 3_2 or 3_13, so a key cannot be worked out by counting lines.
    row("GAME_CHARATITLE_TOOL_2_1", "The title you wear");
    row("GAME_CHARATITLE_TOOL_2_2", "Take the battle title off");
    row("GAME_CHARATITLE_TOOL_2_3", "Show the titles of this kind");
    row("GAME_CHARATITLE_TOOL_2_4", "Search the titles");
    row("GAME_CHARATITLE_TOOL_2_5", "Sort the titles");
    row("GAME_CHARATITLE_TOOL_2_6", "The chosen title");
    row("GAME_CHARATITLE_TOOL_2_7", "Keep it among your favourites");
    row("GAME_CHARATITLE_TOOL_2_8", "Sort by rarity");
    row("GAME_CHARATITLE_TOOL_2_9", "Sort by name");
    row("GAME_CHARATITLE_TOOL_2_11", "How to earn it");
    row("GAME_CHARATITLE_TOOL_2_12", "What it raises");
    row("GAME_CHARATITLE_TOOL_2_13", "Wear this title in battle");
    row("GAME_CHARATITLE_TOOL_3_1", "The title you show");
    row("GAME_CHARATITLE_TOOL_3_3", "Search the parts");
    row("GAME_CHARATITLE_TOOL_3_4", "The left part");
    row("GAME_CHARATITLE_TOOL_3_5", "Clear the left part");
    row("GAME_CHARATITLE_TOOL_3_6", "The connector");
    row("GAME_CHARATITLE_TOOL_3_7", "Clear the connector");
    row("GAME_CHARATITLE_TOOL_3_8", "The right part");
    row("GAME_CHARATITLE_TOOL_3_9", "Clear the right part");
    row("GAME_CHARATITLE_TOOL_3_10", "Keep it among your favourites");
    row("GAME_CHARATITLE_TOOL_3_11", "Sort by rarity");
    row("GAME_CHARATITLE_TOOL_3_12", "Sort by name");
    row("GAME_CHARATITLE_TOOL_3_14", "Sort the connectors by name");
    row("GAME_CHARATITLE_TOOL_3_15", "Show this title");
    row("GAME_CHARATITLESEARCH_TITLE", "Search titles");
    row("GAME_CHARATITLESORT_TITLE", "Sort titles");
    static constexpr const char* kTags[3] = {"Left part", "Connector", "Right part"};
    // TAG0 to TAG2 follow the order in which a composed title is read: left part, connector, right
    // part. A battle title is a single name and has its own tag below.
    for (int r = 0; r < 3; ++r) row("GAME_CHARATITLESEARCH_TAG" + std::to_string(r), kTags[r]);
    row("GAME_CHARATITLESEARCH_BATTLE_TAG", "Title");
    // The first four sort orders, LIST0 to LIST3. The loop after them starts at 4, so adding an
    // order here means raising that offset as well, or two rows would share a key.
    static constexpr const char* kOrders[4] = {"By rarity", "By category", "By name", "Not held first"};
    for (int i = 0; i < 4; ++i) row("GAME_CHARATITLESORT_LIST" + std::to_string(i), kOrders[i]);
    for (int p = 0; p < 23; ++p) {
        // Continues the numbering with one order for each parameter: LIST4 is "By STR" and LIST26
        // is "By Weight". The first operand has to be a std::string, because two character
        // pointers cannot be added.
        row("GAME_CHARATITLESORT_LIST" + std::to_string(4 + p), std::string("By ") + kParams[p]);
    }
    return text;
}

// Returns the sample titles one row each, without a heading row. Between them they cover each
// rarity from 0 to 5, both kinds, empty and filled parameter lists, and none, one or two
// conditions. Rune Seeker has two: {4, 5} asks for five rune stones and {2, 3} for three fields.
// Dragon Bane's amount of 5000000000 does not fit in 32 bits. Traveller has neither parameters nor
// conditions, so its count in column 86 is 0.
std::string TitleSampleTitleRows() {
    const SampleTitle titles[] = {
        {1, 0, "Beginnings", 0, "Newcomer", {}, {{1, 1}}},
        {2, 0, "Journeys", 1, "Wanderer", {0, 2, 0, 1}, {{2, 10}}},
        {3, 1, "Battle", 3, "Brave", {5, 0, 0, 3}, {{3, 50}}},
        {4, 0, "Lore", 4, "Rune Seeker", {0, 0, 6}, {{4, 5}, {2, 3}}},
        {5, 0, "Journeys", 2, "Sharp Eye", {0, 4}, {{2, 25}}},
        {6, 1, "Battle", 5, "Dragon Bane", {9, 0, 0, 0, 4}, {{3, 5000000000LL}}},
        {200001, 0, "Beginnings", 0, "Traveller", {}, {}},
    };
    std::string rows;
    for (const SampleTitle& t : titles) rows += SampleTitleRow(t);
    return rows;
}

// The first column is the id that the condition pairs of the titles refer to; they use 1 to 4, so
// removing a row here would leave titles pointing at nothing. [INFO] and [MAX] are placeholders
// and must stay as written. The sentences are not quoted and so must not contain commas.
std::string TitleSampleConditionRows() {
    return "1,Enter the world [INFO] of [MAX] times,0,0\r\n"
           "2,Walk [INFO] of [MAX] fields,0,0\r\n"
           "3,Defeat [INFO] of [MAX] monsters,0,0\r\n"
           "4,Read [INFO] of [MAX] rune stones,0,0\r\n";
}

// Each row has an id, the connector with a space on both sides, and the same words without the
// spaces. The spaces belong to the second field; trimming it would make it equal to the third and
// would run the words together when it is set between two title parts.
std::string TitleSampleConnectorRows() { return "1, of the ,of the\r\n2, and ,and\r\n3, the ,the\r\n"; }

// Chooses a look by sprite id and paints it through fill at the place that row gives on its page.
// Returns true once a sprite is painted. The id ranges do not overlap, so the order of the tests
// does not matter, but within a range the order of ids carries meaning: state and label are worked
// out from the distance to the first id.
bool PaintTitleSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    // Six tabs with two ids each, the plain look first and the selected one second. Id 3968 is
    // offset 5: odd, so selected, and 5 / 2 = 2 gives the label ALL. BATTLE stands twice in the
    // list because two different tabs carry it.
    if (id >= 3963 && id <= 3974) {
        static constexpr const char* kTabs[6] = {"BATTLE", "COMPOSE", "ALL", "NORMAL", "BATTLE", "FAVOURITE"};
        const bool selected = (id - 3963) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF5A4A28 : 0xFF2A2A34);
        PaintSpriteRim(fill, row, selected ? 0xFFFFE060 : 0xFF707088);
        PaintSpriteLabel(fill, row, kTabs[(id - 3963) / 2], selected ? 0xFFFFF0C0 : 0xFFB0B0C0);
        return true;
    }
    // Six rarities with two ids each: the even offset has the rarity's own colour and the odd one
    // is grey. Id 3982 is offset 7, which gives rarity 3 in grey.
    if (id >= 3975 && id <= 3986) {
        static constexpr uint32_t kRarity[6] = {0xFF8C8C8C, 0xFF4CA04C, 0xFF3C78D0, 0xFF9A4CD0, 0xFFE0A030, 0xFFE04040};
        const bool missing = (id - 3975) % 2 == 1;
        const int32_t rarity = (id - 3975) / 2;
        fill(row.x, row.y, row.width, row.height, missing ? 0xFF404048 : kRarity[rarity]);
        PaintSpriteRim(fill, row, 0xFF202020);
        // One star more than the rarity number, cut off at five. Rarities 4 and 5 therefore both
        // show five stars, and the colour is what sets them apart.
        PaintSpriteLabel(fill, row, std::string(static_cast<size_t>(rarity + 1), '*').substr(0, 5), 0xFFF8F4E0);
        return true;
    }
    if (id == 3987 || id == 3988) {
        // Leaves a margin of 2 on each side, so the sprite has to be larger than 4 in both
        // directions. The first id is filled in gold and the second in grey.
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, id == 3987 ? 0xFFF0C030 : 0xFF505058);
        PaintSpriteRim(fill, row, 0xFF806020);
        return true;
    }
    // One group of four ids, whose offsets 0 to 3 are the button states.
    if (id >= 3991 && id <= 3994) {
        TitleSpriteButton(fill, row, (id - 3991) % 4, 0xFF4A5A30, "SORT");
        return true;
    }
    if (id >= 3996 && id <= 4003) {
        // Two groups of four with the same label: 3996 to 3999 are blue and 4000 to 4003
        // red-brown. The remainder restarts the state in the second group, so id 4001 is offset 5
        // and state 1.
        TitleSpriteButton(fill, row, (id - 3996) % 4, id < 4000 ? 0xFF2C5A90 : 0xFF7A3A2C, "SET");
        return true;
    }
    // A single sprite without states, and the one look here that has no rim.
    if (id == 4004) {
        fill(row.x, row.y, row.width, row.height, 0xFFD03030);
        PaintSpriteLabel(fill, row, "NEW", 0xFFFFFFFF);
        return true;
    }
    if (id >= 1074 && id <= 1077) {
        // The group starts at 1074 and is just four ids long, so the offset is the state without a
        // remainder.
        TitleSpriteButton(fill, row, id - 1074, 0xFF603030, "X");
        return true;
    }
    if (id >= 1223 && id <= 1228) {
        // These come in groups of three, not four, and the middle id of each is the selected look.
        // Id 1227 is offset 4, remainder 1, so it is BONUS selected; the first and third id of a
        // group are painted alike.
        const bool selected = (id - 1223) % 3 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF5A4A28 : 0xFF2A2A34);
        PaintSpriteRim(fill, row, selected ? 0xFFFFE060 : 0xFF707088);
        PaintSpriteLabel(fill, row, id < 1226 ? "INFO" : "BONUS", 0xFFF8F4E0);
        return true;
    }
    // No range matched and nothing has been painted. Ids that lie between the ranges, such as
    // 3989, 3990 and 3995, end up here too, and the caller can tell from the result that the
    // sprite is still blank.
    return false;
}

}  // namespace tools
