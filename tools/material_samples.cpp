/*
 * Produces the sample items, rate tables, layouts and texts for the card slot, reinforcement,
 * assembly and card replacement windows. Items are tied to the rate tables by id: 7101 to 7103
 * appear in the slot rows, 7201 to 7204 in the boost rows and 7301 and 7302 in the assembly rows.
 * One layout function serves three windows that differ in their number of lists and icons, and the
 * replacement window and its side panel are written out separately. Every function builds its
 * result afresh, so they can be called in any order.
 */
#include "tools/material_samples.h"

#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// A material's item row: its name, kind USE and a picture of the sample tree.
std::string MaterialItem(int id, const std::string& name, int picture) {
    // Only the listed columns are given, each as a pair of column index and text. Cells are text,
    // so the numbers are converted first.
    return FullItemRow({{0, std::to_string(id)}, {2, std::to_string(picture)}, {3, name}, {5, "USE"}, {6, "50"}});
}

// The parts the three windows share; the assembly has two lists, the others three.
void AppendMaterialLayout(std::string& xml, const char* name, int lists, int icons, int extraHeight) {
    // A margin of 24, 150 for each list and 250 for the column of chosen items: three lists give
    // 724, two give 574.
    const int width = 24 + lists * 150 + 250;
    // The right-hand column starts where the lists end, at x 474 for three lists and 324 for two.
    // Every part that has to move with the number of lists is placed from this value or from
    // width.
    const int iconsX = 24 + lists * 150;
    // A list of 126 and its bar of 16 fill 142 of the 150 pixel step. Icon rows are 42 high, so
    // four of them put TAG_REIN and TAG_ASSEMBLE, which share one spot, at y 216. TAG_SUPPORT
    // stands over the last list. The BP parts begin at y 390, at the lower edge of the 392 high
    // BASE, and end at 444; an extraHeight of 56 makes room up to 448, while 0 leaves them outside
    // the window.
    AppendSampleWindows(
        xml, {{name,
               {{"BASE", {{"cx", width}, {"cy", 392}, {"addy", extraHeight}}},
                {"LIST", {{"px", 12}, {"py", 48}, {"cx", 126}, {"cy", 240}, {"addx", 150}}},
                {"SCBAR", {{"px", 138}, {"py", 48}, {"cx", 16}, {"cy", 240}}},
                {"TAG_ITEM", {{"px", 12}, {"py", 28}, {"cx", 126}, {"cy", 16}}},
                {"TAG_MAT", {{"px", 162}, {"py", 28}, {"cx", 126}, {"cy", 16}}},
                {"TAG_SUPPORT", {{"px", 12 + (lists - 1) * 150}, {"py", 28}, {"cx", 126}, {"cy", 16}}},
                {"TAG_SELECT", {{"px", iconsX}, {"py", 28}, {"cx", 220}, {"cy", 16}}},
                {"TAG_REIN", {{"px", iconsX}, {"py", 48 + icons * 42}, {"cx", 220}, {"cy", 16}}},
                {"TAG_ASSEMBLE", {{"px", iconsX}, {"py", 48 + icons * 42}, {"cx", 220}, {"cy", 16}}},
                {"SELECT_ICON", {{"px", iconsX + 4}, {"py", 48}, {"cx", 36}, {"cy", 36}, {"addy", 42}}},
                {"SELECT_STR", {{"px", iconsX + 46}, {"py", 48}, {"cx", 190}, {"cy", 36}}},
                {"STC_PARAM", {{"px", iconsX + 8}, {"py", 70 + icons * 42}, {"cx", 110}, {"cy", 14}, {"addx", 110},
                               {"addy", 15}}},
                {"STC_SUCCESS", {{"px", iconsX + 8}, {"py", 300}, {"cx", 220}, {"cy", 14}}},
                {"STC_FAIL", {{"px", iconsX + 8}, {"py", 318}, {"cx", 220}, {"cy", 14}}},
                {"STC_FAIL_COMMENT", {{"px", iconsX + 8}, {"py", 334}, {"cx", 228}, {"cy", 14}}},
                {"TAG_BP", {{"px", 12}, {"py", 392}, {"cx", width - 24}, {"cy", 16}}},
                {"STC_BPEXP", {{"px", 20}, {"py", 412}, {"cx", 200}, {"cy", 14}}},
                {"STC_BPNUM", {{"px", 220}, {"py", 412}, {"cx", 120}, {"cy", 14}}},
                {"STC_BPWARNING", {{"px", 20}, {"py", 428}, {"cx", width - 40}, {"cy", 14}}},
                {"TAG_WARNING_CANCEL", {{"px", 12}, {"py", 320}, {"cx", lists * 150}, {"cy", 16}}},
                {"TAG_WARNING", {{"px", 12}, {"py", 340}, {"cx", lists * 150}, {"cy", 16}}},
                {"BTN_OK", {{"px", width - 140}, {"py", 362}, {"cx", 56}, {"cy", 17}}},
                {"BTN_CANCEL", {{"px", width - 76}, {"py", 362}, {"cx", 56}, {"cy", 17}}},
                {"FRAME0", {{"px", iconsX}, {"py", 44}, {"cx", 240}, {"cy", icons * 42 + 2}}},
                {"FRAME1", {{"px", iconsX}, {"py", 66 + icons * 42}, {"cx", 240}, {"cy", 64}}},
                {"FRAME2", {{"px", iconsX}, {"py", 296}, {"cx", 240}, {"cy", 56}}},
                {"BPFRAME0", {{"px", 12}, {"py", 390}, {"cx", width - 24}, {"cy", 20}}},
                {"BPFRAME1", {{"px", 12}, {"py", 410}, {"cx", width - 24}, {"cy", 34}}},
                {"LINE0", {{"px", 12}, {"py", 314}, {"cx", lists * 150}, {"cy", 2}}}}}});
}

}  // namespace

// Each item listed here has exactly one row in the rate tables below, and a new one needs both.
// Several items share a picture, for example 5105 for the lucky stone, the luck charm and the card
// charm.
std::string MaterialSampleItemRows() {
    return MaterialItem(7101, "Slot stone", 5103) + MaterialItem(7102, "Lucky stone", 5105) +
           MaterialItem(7103, "Guard stone", 5107) + MaterialItem(7201, "Power crystal", 5108) +
           MaterialItem(7202, "Fire crystal", 5109) + MaterialItem(7203, "Luck charm", 5105) +
           MaterialItem(7204, "Keep charm", 5107) + MaterialItem(7301, "Card charm", 5105) +
           MaterialItem(7302, "Card guard", 5107);
}

// Columns: id, -, kind, grade min, grade max, rates by slot count 0..9.
std::string MaterialSampleSlotEnchantRows() {
    // Ten rates follow the five leading fields, one for each slot count. For 7101 they fall from
    // 9000 with no slot to 500 with nine. The other two kinds leave both grade limits at 0.
    return "7101,,SLOT_MATERIAL,0,10,9000,8000,7000,6000,5000,4000,3000,2000,1000,500\r\n"
           "7102,,SLOT_RATEUP,0,0,10000,10000,3000,3000,2000,2000,1000,1000,1000,1000\r\n"
           "7103,,SLOT_PREVENT,0,0,1,1,1,1,1,1,1,1,1,1\r\n";
}

// Columns: id, -, -, levels gained, kind, rates by level 0..29.
std::string MaterialSampleBoostRows() {
    // One list of thirty rates is built once and shared by all four rows, charms included.
    std::string rates;
    // Each rate brings its own leading comma, so the list can follow the kind directly. Levels 0
    // to 9 get 9000 and levels 10 to 29 get 4000.
    for (int level = 0; level < 30; ++level) rates += "," + std::to_string(level < 10 ? 9000 : 4000);
    // A row opens with five fields, so 7201 reads 7201,,,1,POWER,9000 and has 35 fields in all.
    // The crystals gain one level; the two charms gain none, as they only support an attempt.
    return "7201,,,1,POWER" + rates + "\r\n7202,,,1,ELEMENT_FIRE" + rates + "\r\n7203,,,0,RATEUP" + rates +
           "\r\n7204,,,0,NOTRESET" + rates + "\r\n";
}

// Columns: kind, id, -, rates by card rank 0..3.
std::string MaterialSampleAssemblyRows() {
    // The kind comes before the id here, the reverse of the other two tables.
    return "CARD_RATEUP,7301,,2000,2000,1000,1000\r\nCARD_PREVENT,7302,,1,1,1,1\r\n";
}

// Writes the three similar windows first, then the replacement window with its side panel. In the
// panel the SIMPLE_ and COMBI_ parts use the same area, for instance SIMPLE_TAG at y 10 and
// COMBI_NAME at y 14, so a part should be lined up with others of its own group.
void AppendMaterialSampleWindows(std::string& xml) {
    // Arguments are the number of lists, the number of icon rows and the extra height for the BP
    // parts.
    AppendMaterialLayout(xml, "UI_CUSTOMIZE", 3, 4, 56);
    // Five icon rows instead of four, and no extra height.
    AppendMaterialLayout(xml, "UI_DEMREINFORCE", 3, 5, 0);
    // Two lists make this window 150 narrower than the others, 574 instead of 724.
    AppendMaterialLayout(xml, "UI_ASSEMBLE", 2, 4, 56);
    // The card replacement window and the multi system panel beside it.
    AppendSampleWindows(
        xml, {{"UI_IRISREPLACE",
               {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 640}, {"cy", 450}}},
                {"ITEMICON", {{"px", 12}, {"py", 24}, {"cx", 32}, {"cy", 32}}},
                {"ITEMNAME", {{"px", 48}, {"py", 31}, {"cx", 180}, {"cy", 14}}},
                {"TYPENAME", {{"px", 232}, {"py", 31}, {"cx", 90}, {"cy", 14}}},
                {"SLOTNUM", {{"px", 330}, {"py", 42}, {"cx", 70}, {"cy", 14}}},
                {"ATKELEM", {{"px", 436}, {"py", 58}, {"cx", 24}, {"cy", 12}}},
                {"DFEELEM", {{"px", 436}, {"py", 109}, {"cx", 24}, {"cy", 12}}},
                {"ELEMPIC", {{"px", 440}, {"py", 40}, {"cx", 16}, {"cy", 16}}},
                {"SLOTLOCKBTN", {{"px", 450}, {"py", 136}, {"cx", 24}, {"cy", 24}}},
                {"SLOTCLEARBTN", {{"px", 480}, {"py", 136}, {"cx", 24}, {"cy", 24}}},
                {"BTN_SIMPLE", {{"px", 510}, {"py", 136}, {"cx", 24}, {"cy", 24}}},
                {"SMPCOMSETBTN", {{"px", 30}, {"py", 182}, {"cx", 48}, {"cy", 14}}},
                {"DECKSCRBTN_L", {{"px", 412}, {"py", 96}, {"cx", 16}, {"cy", 24}}},
                {"DECKSCRBTN_R", {{"px", 412}, {"py", 126}, {"cx", 16}, {"cy", 24}}},
                {"TABCARRY", {{"px", 22}, {"py", 210}, {"cx", 44}, {"cy", 14}}},
                {"TABTOTAL", {{"px", 436}, {"py", 20}, {"cx", 180}, {"cy", 14}}},
                {"ABVECNAME", {{"px", 440}, {"py", 172}, {"cx", 100}, {"cy", 10}}},
                {"ABVECNUM", {{"px", 545}, {"py", 172}, {"cx", 30}, {"cy", 10}}},
                {"ABVECLV", {{"px", 578}, {"py", 172}, {"cx", 28}, {"cy", 10}}},
                {"RELEASEAB", {{"px", 440}, {"py", 295}, {"cx", 110}, {"cy", 10}}},
                {"COBABFLAG", {{"px", 552}, {"py", 295}, {"cx", 20}, {"cy", 10}}},
                {"RELEASEABNUM", {{"px", 575}, {"py", 295}, {"cx", 30}, {"cy", 10}}},
                {"ABVECSCBAR", {{"px", 612}, {"py", 170}, {"cx", 16}, {"cy", 100}}},
                {"RELEASESCBAR", {{"px", 612}, {"py", 293}, {"cx", 16}, {"cy", 150}}},
                {"CARRYCARDSCBAR", {{"px", 398}, {"py", 229}, {"cx", 16}, {"cy", 198}}}}},
              {"UI_IRISMULTISYS_WND",
               // Beside the replacement window's right edge, a little over it on a 1024-wide screen.
               {{"BASE", {{"px", -20}, {"py", 40}, {"cx", 212}, {"cy", 340}}},
                {"SIMPLE_TAG", {{"px", 12}, {"py", 10}, {"cx", 188}, {"cy", 16}}},
                {"SIMPLE_CATE_TITTLE", {{"px", 16}, {"py", 34}, {"cx", 154}, {"cy", 16}, {"addy", 32}}},
                {"SIMPLE_CATE_DROP", {{"px", 176}, {"py", 32}, {"cx", 20}, {"cy", 20}}},
                {"SIMPLE_ABILITYTAG", {{"px", 12}, {"py", 108}, {"cx", 188}, {"cy", 16}}},
                {"SIMPLE_LISTBOX", {{"px", 14}, {"py", 128}, {"cx", 166}, {"cy", 140}}},
                {"SIMPLE_SCBAR", {{"px", 182}, {"py", 128}, {"cx", 16}, {"cy", 140}}},
                {"COMBI_CHANGEBTN", {{"px", 8}, {"py", 14}, {"cx", 16}, {"cy", 16}, {"addX", 180}}},
                {"COMBI_NAME", {{"px", 30}, {"py", 14}, {"cx", 150}, {"cy", 16}}},
                {"COMBI_TITTLETAG", {{"px", 12}, {"py", 262}, {"cx", 188}, {"cy", 14}}},
                {"COMBI_ABILITYNAME", {{"px", 16}, {"py", 286}, {"cx", 140}, {"cy", 12}}},
                {"COMBI_ABILITYNUM", {{"px", 160}, {"py", 286}, {"cx", 40}, {"cy", 12}}},
                {"BTN", {{"px", 24}, {"py", 310}, {"cx", 56}, {"cy", 17}, {"addX", 96}}}}}});
}

// Writes the texts in blocks: two card windows that share a set of keys, the reinforcement window,
// and then the replacement window with its panel. Keys are joined from a prefix and an ending or
// number, so searching the code for a complete key may find nothing.
std::string MaterialSampleTexts() {
    std::string text = "# Material windows.\r\n";
    // The value is a std::string because many rows are put together from pieces. Nothing is
    // escaped, so a value must not hold a double quote.
    auto row = [&text](const std::string& key, const std::string& value) {
        text += key + ",\"" + value + "\"\r\n";
    };
    // What differs between the two card windows: the start of each key, the title, and the verb
    // used inside sentences.
    struct Family {
        const char* prefix;
        const char* title;
        const char* verb;
    };
    // Each pass writes the full set of rows for one window. A row added here appears under both
    // prefixes.
    for (const Family& f : {Family{"GAME_IRIS_CARD_EXTENSION_", "Card slot extension", "extend"},
                            Family{"GAME_IRIS_CARD_ASSEMBLE_", "Iris card assembly", "assemble"}}) {
        // As a std::string the prefix can be joined with + and compared by content; comparing the
        // raw pointers would not compare the text.
        const std::string p = f.prefix;
        row(p + "TITLE2", f.title);
        row(p + "BASEITEM", p == "GAME_IRIS_CARD_ASSEMBLE_" ? "Cards" : "Items");
        row(p + "MAT", "Materials");
        row(p + "SUPPORT", "Supports");
        row(p + "SELECT", "Chosen");
        row(p + "AFTER", "After");
        row(p + "WARNING_CANCEL", "Double-click a choice to take it back.");
        row(p + "WARNING", "A fee is charged by the item's grade.");
        row(p + "WARNING2", "Fee: %d gold");
        row(p + "BP", "Experience");
        // The extension shows the numbers beside this label; the assembly fills them in.
        row(p + "BP_EXP", p == "GAME_IRIS_CARD_ASSEMBLE_" ? "Base / job experience: %d / %d" : "Base / job experience");
        row(p + "BP_WARNING", "The item's grade does not suit your level.");
        row(p + "SUCCESS", "Success: as the table gives");
        row(p + "FAIL", "On failure:");
        for (int i = 0; i < 4; ++i) {
            // The position is the number at the end of the key: 0 is lost materials, 1 a raised
            // chance, 2 a protected item, 3 certain success.
            const char* comments[4] = {"the materials are lost.", "the chance was raised.", "the item is protected.",
                                       "success is certain."};
            // Each outcome is written twice, once alone as the warning before the attempt and once
            // inside the sentence that reports the failure.
            row(p + "FAIL_" + std::to_string(i), comments[i]);
            row(p + "RESULT_FAIL_" + std::to_string(i), std::string("The attempt failed: ") + comments[i]);
        }
        row(p + "MSGBOX_NOSUPPORT", "Go on without a support item?");
        row(p + "CAST_MSG", std::string("Working to ") + f.verb + "...");
        // The text starts with a colon, so it reads as the second half of a line: ": extend
        // succeeded."
        row(p + "OK", std::string(": ") + f.verb + " succeeded.");
        row(p + "ERR0", std::string(": ") + f.verb + " failed.");
        // Codes 1 to 6 get a general text with the number in it. ERR0 is written above as the
        // plain failure, and ERR6_DLG below is a key of its own beside ERR6.
        for (int i = 1; i <= 6; ++i) row(p + "ERR" + std::to_string(i), "The request was refused (" + std::to_string(i) + ").");
        row(p + "ERR6_DLG", "The bonus rate changed. Confirm again.");
        row(p + "RESULT_OK", "Success!");
        row(p + "RESULT_NG", "Failure...");
    }
    // One text for each of the extension's four icon rows; 0 and 1 show the bare name, and 2 and 3
    // mark it as a support.
    row("GAME_IRIS_CARD_EXTENSION_SELECT_0", "%s");
    row("GAME_IRIS_CARD_EXTENSION_SELECT_1", "%s");
    row("GAME_IRIS_CARD_EXTENSION_SELECT_2", "Support: %s");
    row("GAME_IRIS_CARD_EXTENSION_SELECT_3", "Support: %s");
    // Two kinds of gap occur in these rows, {NUM} and the %s and %d forms. Both are written out
    // literally and cannot be exchanged for one another without changing the text's reader.
    row("GAME_IRIS_CARD_ASSEMBLE_SELECT_0", "%s x{NUM}");
    row("GAME_IRIS_CARD_ASSEMBLE_SELECT_1", "%s x%d");
    row("GAME_IRIS_CARD_ASSEMBLE_SELECT_2", "Support: %s");
    row("GAME_IRIS_CARD_ASSEMBLE_USE_NUM", "Uses %s x{NUM}");
    row("GAME_IRIS_CARD_ASSEMBLE_GET_NUM", "Gives %s x{NUM}");
    row("GAME_DEM_REINFORCE_TITLE2", "DEM reinforcement");
    row("GAME_REINFORCE_BASEITEM", "Items");
    row("GAME_REINFORCE_MATERIAL", "Crystals");
    row("GAME_REINFORCE_SUPPORT", "Charms");
    row("GAME_REINFORCE_SELECT", "Chosen");
    row("GAME_REINFORCE_AFTER", "After");
    row("GAME_REINFORCE_WARNING_CANCEL", "Double-click a choice to take it back.");
    row("GAME_REINFORCE_WARNING", "A fee is charged.");
    row("GAME_REINFORCE_WARNING_PRICE", "Fee: %d gold");
    row("GAME_REINFORCE_SUCCESS", "Success: as the table gives");
    row("GAME_REINFORCE_FAIL", "On failure:");
    for (int i = 0; i < 4; ++i) {
        // Same scheme as for the card windows, but 0 and 2 speak of the level instead of the
        // materials and the item.
        const char* comments[4] = {"the level falls back.", "the chance was raised.", "the level is kept.",
                                   "success is certain."};
        row("GAME_REINFORCE_FAIL_" + std::to_string(i), comments[i]);
        row("GAME_REINFORCE_RESULT_FAIL_" + std::to_string(i), std::string("The attempt failed: ") + comments[i]);
    }
    // Five texts, as many as the icon rows of UI_DEMREINFORCE: 0 and 1 are the bare name, 2 to 4
    // are charms.
    for (int i = 0; i < 5; ++i) row("GAME_REINFORCE_SELECT_" + std::to_string(i), i < 2 ? "%s" : "Charm: %s");
    row("GAME_DEM_REINFORCE_MSGBOX_NOSUPPORT", "Go on without a charm?");
    row("GAME_REINFORCE_CAST_MSG", "Reinforcing...");
    row("GAME_DEM_REINFORCE_OK", ": reinforcement succeeded.");
    row("GAME_DEM_REINFORCE_ERR0", ": reinforcement failed.");
    // Refusals run from 1 to 4 here, not to 6 as for the card windows.
    for (int i = 1; i <= 4; ++i) row("GAME_DEM_REINFORCE_ERR" + std::to_string(i), "The request was refused (" + std::to_string(i) + ").");
    row("GAME_REINFORCE_RESULT_OK", "Success!");
    row("GAME_REINFORCE_RESULT_NG", "Failure...");
    row("GAME_REINFORCE_COUNT", "Level");
    row("GAME_REINFORCE_COUNT_NUM", "%d -> %d");
    row("GAME_ITEM_STATUS_21", "Card slots");
    row("GAME_ITEM_STATUS_2", "HIT");
    // The card replacement window and the multi system panel.
    row("GAME_IRISCARDREPLACE_TITLE", "Iris card slots");
    row("GAME_IRIS_EQUIPTYPE_WEAPON", "Weapon");
    row("GAME_IRIS_EQUIPTYPE_ARMOR", "Armour");
    row("GAME_IRIS_EQUIPTYPE_ACS", "Accessory");
    row("GAME_IRIS_SLOTLOCK_INSERT_CAUTION", "The slots are locked: a card set now cannot be taken out. Set it?");
    row("GAME_CARDREPLACE_SLOT_LOCK", "Lock the card slots?");
    row("GAME_CARDREPLACE_SLOT_UNLOCK", "Unlock the card slots with a slot key?");
    row("GAME_IRIS_SLOTCLEAR_CAUTION", "Take every card out of its slot?");
    row("GAME_IRIS_CARD_REPLACE_OPEN", "Card slots");
    // The index is the error number in the key, so entries may be added at the end but not moved:
    // 0 is a missing item and 11 is locked slots.
    const char* errors[12] = {"The item cannot be found.", "You are busy.", "No free card slot.",
                              "The card cannot be set.", "The card does not fit this item.", "The slot is empty.",
                              "Your bag is full.", "The cards cannot change places.", "The card does not fit.",
                              "The item is in use.", "This item has no card slots.", "The slots are locked."};
    // The limit has to follow the size of the array.
    for (int i = 0; i < 12; ++i) row("GAME_CARDREPLACE_ERRLOG_" + std::to_string(i), errors[i]);
    row("GAME_CARDREPLACE_CLEAR_ERR_0", "The slots could not be cleared.");
    row("GAME_CARDREPLACE_CLEAR_ERR_1", "Your bag has no room for the cards.");
    row("GAME_IRIS_ABILITY_COMBINATION_EMBLEM", "*");
    // The minus sign becomes part of the key, giving ERR-4 to ERR-1, all with the same text.
    for (int i = -4; i <= -1; ++i) row("GAME_IRISCARD_COMBI_ERR" + std::to_string(i), "The combination could not be set.");
    row("GAME_IRISMULTISYSWND_SIMLPE_TAG", "Set by ability");
    row("GAME_IRISMULTISYSWND_SIMLPE_CATE_MEG", "Choose...");
    row("GAME_IRISMULTISYSWND_SIMLPE_ABILITYTAG", "Abilities of your cards");
    // Listed by attribute number, with 0 for no element, 1 for fire and 6 for dark.
    const char* elements[7] = {"None", "Fire", "Water", "Wind", "Earth", "Light", "Dark"};
    for (int i = 0; i < 7; ++i) row("GAME_IRISMULTISYSWND_SIMLPE_ATTRIBUTE" + std::to_string(i), elements[i]);
    row("GAME_IRISMULTISYSWND_SIMLPE_CONFIRM0", "None of your cards gives this.");
    row("GAME_IRISMULTISYSWND_COMBI_TAG", "Combination ability");
    row("GAME_IRISMULTISYSWND_COMBI_CONFIRM0", "This card is part of no combination that fits.");
    row("GAME_IRISMULTISYSWND_COMBI_MSG0", "Cards after this slot will be replaced. Go on?");
    return text;
}

}  // namespace tools
