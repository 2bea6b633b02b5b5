/*
 * Produces the crafting sample data as text: item, recipe, boost and experience rows, a table of
 * quoted texts and the window layouts. Item and recipe rows start as a vector of "0" strings that
 * is filled by column number and joined by JoinCraftRow; the boost, experience and group rows are
 * put together directly. Nothing but equal ids ties the tables together: the recipes refer to
 * items 5401 to 5403, the boost rows to 5711 to 5723, and kCraftSampleSkill stands in the recipes
 * and in their group. An id changed in one table has to change in the others.
 */
#include "tools/craft_samples.h"

#include <utility>
#include <vector>

#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// The columns every sample crafting item fills: 0 id, 2 picture, 3 name,
// 5 kind, 6 price; the rest 0 but for the empty column 4 and the target
// and area columns 32 and 33.
std::vector<std::string> CraftItemColumns(const char* id, const char* name, const char* kind, const char* price) {
    // Column numbers count from 0, so 179 is the last. Later assignments, here and in the callers,
    // replace a value in place and never add one, which keeps the row at 180 fields.
    std::vector<std::string> cols(180, "0");
    // An empty string still takes up a field: the joined row has two commas in a row here, and the
    // columns after it keep their numbers.
    cols[4] = "";
    cols[32] = "NONE";
    cols[33] = "NONE";
    cols[0] = id;
    // The picture column repeats the id, so item 5401 has 5401 in columns 0 and 2.
    cols[2] = id;
    cols[3] = name;
    cols[5] = kind;
    cols[6] = price;
    return cols;
}

// Fields are joined as they are, without quotes or escapes. A comma inside a name or description
// would push every later column one place to the right, so the texts passed in must have none.
std::string JoinCraftRow(const std::vector<std::string>& cols) {
    std::string row;
    // The comma goes in front of each field but the first, so there is none at the end of the row.
    // The parentheses are needed because + binds tighter than the conditional operator.
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\r\n";
}

// Makes the row of a plain item: a product, a stone or a charm. The price is fixed at 60, and an
// item is left out of the name search unless the caller asks for it.
std::string CraftItemRow(const char* id, const char* name, const char* kind, const char* description,
                         bool searchable = false) {
    // Besides the common columns: 15 learnable recipe, 17 stackable, 175
    // description, 178 found by name in the recipe book.
    std::vector<std::string> cols = CraftItemColumns(id, name, kind, "60");
    cols[15] = "1";
    cols[17] = "1";
    cols[175] = description;
    cols[178] = searchable ? "1" : "0";
    return JoinCraftRow(cols);
}

// A piece of equipment for the fusion windows: every race and sex, the
// novice job, an equip level and the four directions of the condition mask
// when asked (columns 86..89, 90..91, 92, 102, 152..155).
std::string FusionItemRow(const char* id, const char* name, const char* kind, int level, bool allDirections) {
    std::vector<std::string> cols = CraftItemColumns(id, name, kind, "200");
    // The race and sex columns lie side by side, so one loop fills all six of them.
    for (int c = 86; c <= 91; ++c) cols[static_cast<size_t>(c)] = "1";
    // The level is the only number that differs between the pieces in this row; the feathered cap,
    // for example, gets 10 here and the iron helm 1.
    cols[92] = std::to_string(level);
    cols[102] = "1";
    // Without all directions the four columns are "0", as for the three head pieces 5501 to 5503.
    for (int c = 152; c <= 155; ++c) cols[static_cast<size_t>(c)] = allDirections ? "1" : "0";
    cols[175] = "A piece from the smith's forge.";
    return JoinCraftRow(cols);
}

// Lays one recipe out over fixed slots: four materials of two columns from 10, the product at 18,
// three results of the first group from 21 and four of the second from 30. Slots that a recipe
// doesn't use keep "0". Entries beyond the slots are dropped without a message, so a fifth
// material would simply be missing from the row.
std::string CraftRecipeRow(const CraftRecipe& r) {
    // The last column written is 41, the weight of a fourth result in the second group: 30 + 3 * 3
    // + 2. Another slot would need a wider row.
    std::vector<std::string> cols(42, "0");
    cols[0] = std::to_string(r.id);
    // Columns 1 to 4 are the same for each recipe and don't come from CraftRecipe.
    cols[1] = "1";
    cols[2] = "40";
    cols[3] = "1";
    cols[4] = "30";
    cols[5] = std::to_string(kCraftSampleSkill);
    cols[6] = std::to_string(r.skillLevel);
    cols[8] = std::to_string(r.fee);
    // A recipe without a tool has 0 here; the candle-lit pie has 5303.
    cols[9] = std::to_string(r.tool);
    // Item and count alternate. Recipe 11 with {100, 3} and {5001, 1} gives column 10 = 100, 11 =
    // 3, 12 = 5001 and 13 = 1, while 14 to 17 stay "0". The limit of 4 keeps a longer list from
    // running into the product at 18.
    for (size_t k = 0; k < r.materials.size() && k < 4; ++k) {
        cols[10 + 2 * k] = std::to_string(r.materials[k].first);
        cols[11 + 2 * k] = std::to_string(r.materials[k].second);
    }
    // A result spans three columns: the item, one that stays "0", and the weight. This is why the
    // groups below advance by 3 and the materials above by 2.
    auto result = [&cols](size_t at, std::pair<int, int> item) {
        cols[at] = std::to_string(item.first);
        cols[at + 2] = std::to_string(item.second);
    };
    // For recipe 11 this puts 5401 in column 18 and the weight 8 in column 20.
    result(18, r.product);
    // The slots start at 21, 24 and 27. Recipe 13 fills the first with item 5402 in column 21 and
    // weight 1 in column 23; a fourth entry would land on column 30, where the second group
    // begins.
    for (size_t k = 0; k < r.firstGroup.size() && k < 3; ++k) result(21 + 3 * k, r.firstGroup[k]);
    // The slots start at 30, 33, 36 and 39. The burnt crust of recipe 11 goes to column 30 with
    // its weight 2 in column 32.
    for (size_t k = 0; k < r.secondGroup.size() && k < 4; ++k) result(30 + 3 * k, r.secondGroup[k]);
    return JoinCraftRow(cols);
}

}  // namespace

// Hands the layouts of the six crafting windows to AppendSampleWindows as nested lists: window,
// then element, then named numbers. The caller's xml is the target, so the windows join whatever
// list the caller is putting together.
void AppendCraftSampleWindows(std::string& xml) {
    // Some elements share a place on purpose of the layout: in UI_RECIPE_LIST the craft name and
    // the search label both sit at 14, 48, and the craft list and the search field both at 100,
    // 48. Steps have to agree with their neighbours too: the UI_REINFORCE list starts at 10 with
    // addx 180, which gives 10, 190 and 370, the px of its three headings. In UI_RECIPE three
    // icons at addy 40 would span 2 * 40 + 36 = 116, the height of the scroll bar beside them.
    AppendSampleWindows(
        xml,
        {
            {"UI_SYNTHESIS",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 640}, {"cy", 370}}},
              {"BASE2", {{"px", 0}, {"py", 0}, {"cx", 560}, {"cy", 370}}}}},
            {"UI_RECIPE",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 340}, {"cy", 470}, {"skill_y", 64}}},
              {"MAINITEMSTR", {{"px", 10}, {"py", 24}, {"cx", 150}, {"cy", 16}}},
              {"ORIGINITEMICON", {{"px", 14}, {"py", 42}, {"cx", 36}, {"cy", 36}}},
              {"MAIN_PER_TAG", {{"px", 226}, {"py", 44}, {"cx", 50}, {"cy", 16}}},
              {"MAIN_PER", {{"px", 272}, {"py", 44}, {"cx", 56}, {"cy", 16}}},
              {"LEARN", {{"px", 226}, {"py", 62}, {"cx", 104}, {"cy", 16}}},
              {"EVENT_ITEM", {{"px", 226}, {"py", 62}, {"cx", 104}, {"cy", 16}}},
              {"HLINE1", {{"py", 84}}},
              {"OTHERSTR", {{"px", 10}, {"py", 90}, {"cx", 150}, {"cy", 16}}},
              {"OTHERICON", {{"px", 14}, {"py", 108}, {"cx", 36}, {"cy", 36}, {"addy", 40}}},
              {"OTHER_PER_TAG", {{"px", 226}, {"py", 90}, {"cx", 50}, {"cy", 16}}},
              {"OTHER_PER", {{"px", 262}, {"py", 118}, {"cx", 56}, {"cy", 16}}},
              {"SCBAR", {{"px", 318}, {"py", 108}, {"cx", 16}, {"cy", 116}}},
              {"HLINE2", {{"py", 230}}},
              {"USEITEMSTR", {{"px", 10}, {"py", 236}, {"cx", 150}, {"cy", 16}}},
              {"USEITEMICON", {{"px", 14}, {"py", 254}, {"cx", 36}, {"cy", 36}}},
              {"HLINE3", {{"py", 296}}},
              {"USESKILLSTR", {{"px", 10}, {"py", 302}, {"cx", 150}, {"cy", 16}}},
              {"SKILLICON", {{"px", 14}, {"py", 320}, {"cx", 36}, {"cy", 36}}},
              {"NEEDSKILLICON", {{"px", 176}, {"py", 320}, {"cx", 36}, {"cy", 36}}},
              {"HLINE4", {{"py", 360}}},
              {"MATITEMSTR", {{"px", 10}, {"py", 366}, {"cx", 150}, {"cy", 16}}},
              {"MAT1ICON", {{"px", 14}, {"py", 384}, {"cx", 36}, {"cy", 36}}},
              {"MAT2ICON", {{"px", 176}, {"py", 384}, {"cx", 36}, {"cy", 36}}},
              {"MAT3ICON", {{"px", 14}, {"py", 422}, {"cx", 36}, {"cy", 36}}},
              {"MAT4ICON", {{"px", 176}, {"py", 422}, {"cx", 36}, {"cy", 36}}},
              {"CHGBTN", {{"px", 120}, {"py", 24}, {"cx", 100}, {"cy", 18}}}}},
            {"UI_RECIPE_LIST",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 320}, {"cy", 470}}},
              {"BTN_CHK", {{"px", 14}, {"py", 26}, {"cx", 16}, {"cy", 16}, {"addX", 120}}},
              {"STC_MODE", {{"px", 34}, {"py", 26}, {"cx", 80}, {"cy", 16}}},
              {"STC_SKILLNAME", {{"px", 14}, {"py", 48}, {"cx", 80}, {"cy", 16}}},
              {"SKILL_LIST", {{"px", 100}, {"py", 48}, {"cx", 170}, {"cy", 16}}},
              {"DROP_BTN", {{"px", 274}, {"py", 47}, {"cx", 18}, {"cy", 18}}},
              {"STC_SKILLLV", {{"px", 14}, {"py", 68}, {"cx", 80}, {"cy", 16}}},
              {"LV_NUM", {{"px", 100}, {"py", 66}, {"cx", 90}, {"cy", 18}}},
              {"STC_SEARCH", {{"px", 14}, {"py", 48}, {"cx", 80}, {"cy", 16}}},
              {"SEARCH_EDIT", {{"px", 100}, {"py", 48}, {"cx", 170}, {"cy", 16}}},
              {"SEARCH_MODE", {{"px", 100}, {"py", 68}, {"cx", 170}, {"cy", 16}}},
              {"SEARCH_DROP_BTN", {{"px", 274}, {"py", 67}, {"cx", 18}, {"cy", 18}}},
              {"STC_SHOWMODE", {{"px", 10}, {"py", 90}, {"cx", 300}, {"cy", 16}}},
              {"LIST", {{"px", 10}, {"py", 110}, {"cx", 282}, {"cy", 280}}},
              {"SCBAR", {{"px", 294}, {"py", 110}, {"cx", 16}, {"cy", 280}}},
              {"STC_EMPTY", {{"px", 10}, {"py", 200}, {"cx", 300}, {"cy", 20}}},
              {"PAGE_NUM", {{"px", 100}, {"py", 396}, {"cx", 120}, {"cy", 18}}},
              {"STARNUM", {{"px", 10}, {"py", 432}, {"cx", 300}, {"cy", 18}}}}},
            {"UI_CHANGE_BEW", {{"BASE", {{"px", 290}, {"py", 250}, {"cx", 445}, {"cy", 256}}}}},
            {"UI_REINFORCE",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 550}, {"cy", 440}, {"addy", 60}}},
              {"TAG_ITEM", {{"px", 10}, {"py", 22}, {"cx", 150}, {"cy", 16}}},
              {"TAG_MAT", {{"px", 190}, {"py", 22}, {"cx", 150}, {"cy", 16}}},
              {"TAG_SUPPORT", {{"px", 370}, {"py", 22}, {"cx", 150}, {"cy", 16}}},
              {"LIST", {{"px", 10}, {"py", 40}, {"cx", 150}, {"cy", 160}, {"addx", 180}}},
              {"SCBAR", {{"px", 162}, {"py", 40}, {"cx", 16}, {"cy", 160}}},
              {"TAG_SELECT", {{"px", 10}, {"py", 210}, {"cx", 250}, {"cy", 16}}},
              {"SELECT_ICON", {{"px", 14}, {"py", 228}, {"cx", 36}, {"cy", 36}, {"addy", 40}}},
              {"SELECT_STR", {{"px", 56}, {"py", 238}, {"cx", 204}, {"cy", 16}}},
              {"TAG_REIN", {{"px", 270}, {"py", 210}, {"cx", 270}, {"cy", 16}}},
              {"STC_PARAM", {{"px", 280}, {"py", 232}, {"cx", 120}, {"cy", 16}, {"addx", 130}, {"addy", 16}}},
              {"STC_SUCCESS", {{"px", 280}, {"py", 324}, {"cx", 260}, {"cy", 16}}},
              {"STC_FAIL", {{"px", 280}, {"py", 344}, {"cx", 70}, {"cy", 16}}},
              {"STC_FAIL_COMMENT", {{"px", 352}, {"py", 344}, {"cx", 188}, {"cy", 16}}},
              {"TAG_BP", {{"px", 10}, {"py", 394}, {"cx", 530}, {"cy", 16}}},
              {"STC_BPEXP", {{"px", 20}, {"py", 412}, {"cx", 200}, {"cy", 16}}},
              {"STC_BPNUM", {{"px", 230}, {"py", 412}, {"cx", 150}, {"cy", 16}}},
              {"STC_BPWARNING", {{"px", 10}, {"py", 430}, {"cx", 530}, {"cy", 16}}},
              {"TAG_WARNING_CANCEL", {{"px", 10}, {"py", 374}, {"cx", 530}, {"cy", 16}}},
              {"TAG_WARNING", {{"px", 10}, {"py", 394}, {"cx", 530}, {"cy", 16}}},
              {"BTN_OK", {{"px", 190}, {"py", 414}, {"cx", 56}, {"cy", 16}}},
              {"BTN_CANCEL", {{"px", 304}, {"py", 414}, {"cx", 56}, {"cy", 16}}},
              {"FRAME0", {{"px", 6}, {"py", 206}, {"cx", 258}, {"cy", 164}}},
              {"FRAME1", {{"px", 266}, {"py", 206}, {"cx", 278}, {"cy", 164}}},
              {"BPFRAME0", {{"px", 6}, {"py", 390}, {"cx", 538}, {"cy", 60}}},
              {"LINE0", {{"px", 276}, {"py", 316}, {"cx", 260}, {"cy", 2}}}}},
            {"UI_SERACHLIST_WND",
             {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 230}, {"cy", 190}}},
              {"LISTBOX", {{"px", 10}, {"py", 26}, {"cx", 190}, {"cy", 140}}},
              {"SCBAR", {{"px", 202}, {"py", 26}, {"cx", 16}, {"cy", 140}}},
              {"OKBTN", {{"px", 30}, {"py", 178}, {"cx", 56}, {"cy", 16}}},
              {"CANCELBTN", {{"px", 120}, {"py", 178}, {"cx", 56}, {"cy", 16}}}}},
        });
}

// Returns a comment line followed by one key and quoted value per line. Values with %d or %s are
// format strings, so the number, order and type of their placeholders belong to the key and must
// survive a change of wording.
std::string CraftSampleTexts() {
    std::string text = "# Crafting windows.\r\n";
    // The quotes let a value hold commas, as in "The item cannot be repaired once fused. Fuse it?"
    // or the longer warnings, without splitting it. Quotes inside a value aren't escaped, so a
    // value must have none.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_SYNTHE_TITLE", "Synthesis");
    row("GAME_SYNTHE_FULL_ITEM", "Your bags are too full to synthesise.");
    row("GAME_SYNTHE_HAVENT_ITEM", "You hold nothing you could synthesise.");
    row("GAME_SYNTHE_COUNT", "%d");
    row("GAME_SYNTHE_NEED_MONEY", "%d G");
    row("GAME_SYNTHE_TOTAL_PRICE", "Total");
    row("GAME_SYNTHE_BASE_LV", "Lv %d-%d");
    row("GAME_SYNTHE_JOB_LV", "Job %d-%d");
    row("GAME_SYNTHE_EXP_WARNING", "Some chosen recipes give no experience at your level.");
    row("GAME_SYNTHE_EXP_TITLE", "Recipes give experience within their level ranges.");
    row("GAME_SYNTHE_EXP_TITLE2", "Outside them the synthesis gives none.");
    row("GAME_RECIPE_TITLE", "Recipe");
    row("GAME_RECIPE_MAIN", "Product");
    row("GAME_RECIPE_NEED_ITEM", "Tool");
    row("GAME_RECIPE_NEED_SKILL", "Skills");
    row("GAME_RECIPE_MAT_ITEM", "Materials");
    row("GAME_RECIPE_STARLEARN", "* Learned");
    row("GAME_RECIPE_OTHER", "Other results");
    row("GAME_RECIPE_EVENT_ITEM", "Event item");
    row("GAME_RECIPE_PER_TAG", "Rate");
    row("GAME_RECIPE_CANT_NPC", "Not made by the synthesis of an NPC.");
    row("GAME_RECIPE_LIST_TITLE", "Recipe book");
    row("GAME_RECIPE_LIST_MODE0", "Browse");
    row("GAME_RECIPE_LIST_MODE1", "Search");
    row("GAME_RECIPE_SKILLNAME", "Craft");
    row("GAME_RECIPE_SKILLLV", "Level");
    row("GAME_RECIPE_SEARCH", "Name");
    row("GAME_RECIPE_SEARCH_TYPE0", "As product");
    row("GAME_RECIPE_SEARCH_TYPE1", "As material");
    row("GAME_RECIPE_SHOWMODE0", "Recipes of the craft");
    row("GAME_RECIPE_SHOWMODE1", "Recipes found");
    row("GAME_RECIPE_SEARCH_NOTITEM_ERR", "Nothing found any more.");
    row("GAME_RECIPE_SEARCH_ERR", "No recipe item has that name.");
    row("GAME_RECIPE_SEARCH_WND", "Matching items");
    row("GAME_RECIPE_STAR", "*");
    // Takes two numbers, whereas the next key takes one; the two texts can't stand in for each
    // other.
    row("GAME_RECIPE_STARCOUNT", "Learned %d of %d");
    row("GAME_RECIPE_STARCOUNT2", "Learned %d");
    row("GAME_ARMOR_FUSION_TITLE", "Armor fusion");
    row("GAME_ARMOR_FUSION_LOOK_AT", "Look");
    row("GAME_ARMOR_FUSION_ABILITY", "Item");
    row("GAME_ARMOR_FUSION_TEXT1", "gives its look to");
    row("GAME_ARMOR_FUSION_TEXT2", "Choose the item");
    row("GAME_ARMOR_FUSION_TEXT3", "Ready to fuse");
    row("GAME_ARMOR_FUSION_TEXT4", "The result");
    row("GAME_ARMOR_FUSION_TEXT5", "Its equipment requirements change.");
    row("GAME_ARMOR_FUSION_TROUBLE_WARNING", "The item cannot be repaired once fused. Fuse it?");
    row("GAME_ARMOR_FUSION_REINFORCE_WARNING", "The look item's reinforcement and cards are lost. Fuse it?");
    row("GAME_ARMOR_FUSION_REINFORCE_WARNING2", "The look item is a partner's item. Fuse it?");
    // Code 0 is the success text and takes a name. It is written by hand here and left out of the
    // loop at the end, which covers the failure codes.
    row("GAME_ARMOR_FUSION_ERR_0", "%s now wears its new look.");
    row("GAME_OPEN_FUSION_URL_GAMEHELP_JPN", "https://help.tarrowmere.example/fusion");
    row("GAME_DEM_ARMOR_FUSION_TITLE", "DEM part fusion");
    row("GAME_DEM_ARMOR_FUSION_LOOK_AT", "Part");
    row("GAME_DEM_ARMOR_FUSION_ABILITY", "Item");
    row("GAME_DEM_ARMOR_FUSION_TEXT1", "is fused onto");
    row("GAME_DEM_ARMOR_FUSION_TEXT2", "Choose the item");
    row("GAME_DEM_ARMOR_FUSION_TEXT3", "Ready to fuse");
    row("GAME_DEM_ARMOR_FUSION_ERR_0", "%s carries its new part.");
    row("GAME_REINFORCE_TITLE", "Reinforce");
    row("GAME_REINFORCE_BASEITEM", "Item");
    row("GAME_REINFORCE_MATERIAL", "Material");
    row("GAME_REINFORCE_SUPPORT", "Support");
    row("GAME_REINFORCE_SELECT", "Chosen");
    row("GAME_REINFORCE_AFTER", "After reinforcing");
    row("GAME_REINFORCE_WARNING_CANCEL", "Cancel clears the choice.");
    row("GAME_REINFORCE_WARNING", "Reinforcing uses the material and the supports.");
    row("GAME_REINFORCE_WARNING_PRICE", "Reinforcing costs %d G.");
    row("GAME_REINFORCE_SELECT_0", "Item: %s");
    row("GAME_REINFORCE_SELECT_1", "Material: %s");
    row("GAME_REINFORCE_SELECT_2", "Support: %s");
    row("GAME_REINFORCE_SELECT_3", "Support: %s");
    row("GAME_REINFORCE_COUNT", "Reinforcement");
    row("GAME_REINFORCE_COUNT_NUM", "+%d -> +%d");
    row("GAME_REINFORCE_SUCCESS", "On success: the gains above.");
    row("GAME_REINFORCE_FAIL", "On failure:");
    row("GAME_REINFORCE_FAIL_0", "the level falls to +0.");
    row("GAME_REINFORCE_FAIL_1", "it falls to +0 (better odds).");
    row("GAME_REINFORCE_FAIL_2", "the level is kept.");
    row("GAME_REINFORCE_FAIL_3", "it cannot fail.");
    row("GAME_REINFORCE_BP", "Bonus experience");
    row("GAME_REINFORCE_BP_EXP", "Base / job experience");
    row("GAME_REINFORCE_BP_WARNING", "The item's level is far from yours: less experience.");
    row("GAME_REINFORCE_MSGBOX_NOSUPPORT", "No support is chosen. Reinforce anyway?");
    row("GAME_REINFORCE_CAST_MSG", "Reinforcing...");
    // The leading space belongs to the text: it reads as the end of a sentence and needs a name in
    // front of it.
    row("GAME_REINFORCE_OK", " is reinforced.");
    row("GAME_REINFORCE_ERR0", " could not be reinforced.");
    row("GAME_REINFORCE_ERR1", "The reinforcement was refused.");
    row("GAME_REINFORCE_ERR2", "You lack the material.");
    row("GAME_REINFORCE_ERR3", "You lack the gold.");
    row("GAME_REINFORCE_ERR4", "The item cannot be reinforced further.");
    row("GAME_REINFORCE_ERR5", "The reinforcement rate has changed.");
    row("GAME_REINFORCE_ERR5_DLG", "The rate has changed. Check it and try again.");
    row("GAME_REINFORCE_RESULT_OK", "Reinforced!");
    row("GAME_REINFORCE_RESULT_NG", "Failed...");
    row("GAME_REINFORCE_RESULT_FAIL_0", "The reinforcement fell back.");
    row("GAME_REINFORCE_RESULT_FAIL_1", "The reinforcement fell back.");
    row("GAME_REINFORCE_RESULT_FAIL_2", "The charm kept the reinforcement.");
    row("GAME_REINFORCE_RESULT_FAIL_3", "The reinforcement is kept.");
    row("GAME_ITEM_STATUS_2", "Magic attack");
    row("GAME_ITEM_STATUS_3", "Magic");
    row("GAME_ITEM_STATUS_4", "Guard");
    row("GAME_ITEM_STATUS_6", "Magic guard");
    row("GAME_ITEM_STATUS_14", "Critical");
    row("GAME_ITEM_STATUS_15", "Critical guard");
    // Both fusion windows get the same failure texts, which show the bare code. The list jumps
    // from 9 to 30, and with two families of ten codes the loop adds 20 rows.
    for (const char* family : {"GAME_ARMOR_FUSION_ERR_", "GAME_DEM_ARMOR_FUSION_ERR_"}) {
        for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 30}) {
            const std::string value = "The fusion failed (" + std::to_string(code) + ").";
            // Adding a std::string to the key prefix makes a temporary string, which lives until
            // the call has returned, so its c_str() stays valid while row copies it.
            row((family + std::to_string(code)).c_str(), value.c_str());
        }
    }
    return text;
}

// Covers more than the recipe products: the fusion pieces 5501 to 5507, the reinforcement pieces
// 5701 and 5702, and the stones and charms whose effects are in CraftSampleBoostRows. The recipe
// materials 100 and 5001 and the tool 5303 have no row here.
std::string CraftSampleItemRows() {
    // The cooking products are found by name in the recipe book.
    return CraftItemRow("5401", "Apple pie", "FOOD", "Warm from the oven.", true) +
           CraftItemRow("5402", "Strong potion", "POTION", "Heals more than a plain potion.", true) +
           CraftItemRow("5403", "Burnt crust", "FOOD", "What is left when the oven wins.") +
           FusionItemRow("5501", "Iron helm", "HELM", 1, false) +
           FusionItemRow("5502", "Feathered cap", "ACCESORY_HEAD", 10, false) +
           FusionItemRow("5503", "Knight's visor", "FULLFACE", 5, false) +
           FusionItemRow("5504", "Blow part", "PARTS_BLOW", 1, true) +
           FusionItemRow("5505", "Blow set part", "SETPARTS_BLOW", 1, true) +
           FusionItemRow("5506", "War axe", "AXE", 1, true) +
           FusionItemRow("5507", "Iron suit", "ONEPIECE", 1, true) + FusionItemRow("5701", "Training sword", "SWORD", 1, true) +
           FusionItemRow("5702", "Padded vest", "ARMOR_UPPER", 1, true) +
           CraftItemRow("5711", "Power stone", "USE", "Raises the attack of a weapon when reinforcing.") +
           CraftItemRow("5712", "Vital stone", "USE", "Raises the HP of armor when reinforcing.") +
           CraftItemRow("5713", "Fire stone", "USE", "Fire for DEM parts; weapons do not take it.") +
           CraftItemRow("5721", "Luck charm", "USE", "Better odds for a reinforcement.") +
           CraftItemRow("5722", "Keeping charm", "USE", "A failed reinforcement keeps its level.") +
           CraftItemRow("5723", "Sure charm", "USE", "A reinforcement that cannot fail.");
}

std::string CraftSampleRecipeRows() {
    std::string rows;
    // The rows follow the order of the shared list in the header, so a recipe added there shows up
    // here without further work, as long as its items exist.
    for (const CraftRecipe& r : CraftSampleRecipes()) rows += CraftRecipeRow(r);
    return rows;
}

// Stones have a step of 1 or 2 and the value 0; charms have the step 0 and carry their effect in
// the value. The ids must match those in CraftSampleItemRows.
std::string CraftSampleBoostRows() {
    std::string rows;
    // A row has 35 fields: the id, two empty ones, the step, the kind and then the same value 30
    // times. The luck charm starts "5721,,,0,RATEUP,2000,2000".
    auto boost = [&rows](const char* id, int step, const char* kind, int value) {
        rows += std::string(id) + ",,," + std::to_string(step) + "," + kind;
        for (int k = 0; k < 30; ++k) rows += "," + std::to_string(value);
        rows += "\r\n";
    };
    boost("5711", 1, "POWER", 0);
    boost("5712", 2, "HP", 0);
    boost("5713", 1, "ELEMENT_FIRE", 0);
    boost("5721", 0, "RATEUP", 2000);
    boost("5722", 0, "NOTRESET", 1);
    // The sure charm has the same kind as the luck charm and differs only in its larger value,
    // 10000 against 2000.
    boost("5723", 0, "RATEUP", 10000);
    return rows;
}

std::string CraftSampleBoostExpRows() {
    // Items of level 1..20 suit every player level; per reinforcement level
    // k the base values (2 + k, 5 + 2k, 1 + k) and the job values (1 + k,
    // 3 + k, 1).
    std::string rows;
    // The 99 rows differ only in their first field. Each has 183 fields: 3 in front, then 30 base
    // triples from column 3 and 30 job triples from column 93.
    for (int level = 1; level <= 99; ++level) {
        rows += std::to_string(level) + ",1,20";
        // The base triple is 2, 5, 1 for k = 0 and 31, 63, 30 for k = 29.
        for (int k = 0; k < 30; ++k) rows += "," + std::to_string(2 + k) + "," + std::to_string(5 + 2 * k) + "," + std::to_string(1 + k);
        // The job triple is 1, 3, 1 for k = 0 and 30, 32, 1 for k = 29. This has to be a second
        // loop, because all base triples come before the first job triple.
        for (int k = 0; k < 30; ++k) rows += "," + std::to_string(1 + k) + "," + std::to_string(3 + k) + ",1";
        rows += "\r\n";
    }
    return rows;
}

// The skill number is the one CraftRecipeRow puts in column 5, which is what links this group to
// its recipes.
std::string CraftSampleRecipeGroupRows() { return "0,Cooking," + std::to_string(kCraftSampleSkill) + ",1\r\n"; }

}  // namespace tools
