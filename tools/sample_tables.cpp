/*
 * Builds the game's sample tables as pairs of file name and CSV text, which the tree builder adds
 * to the table archive. Small helpers turn short descriptions into wide rows, putting values at
 * fixed column numbers and leaving the cells between them blank or zero; SampleGameTables joins
 * those rows with literal ones and with rows from the sample modules. The tables refer to one
 * another by item, monster, NPC and map number, so changing an id in one means following it
 * through the others. Nothing is kept between calls.
 */
#include "tools/status_samples.h"
#include "tools/knight_war_samples.h"
#include "tools/event_samples.h"
#include "tools/craft_samples.h"
#include "tools/repair_samples.h"
#include "tools/transform_samples.h"
#include "tools/appearance_samples.h"
#include "tools/mannequin_samples.h"
#include "tools/sample_tables.h"
#include "tools/shop_samples.h"
#include "tools/card_samples.h"
#include "tools/castle_shop_samples.h"
#include "tools/farm_samples.h"
#include "tools/fish_samples.h"
#include "tools/garden_samples.h"
#include "tools/improve_samples.h"
#include "tools/material_samples.h"
#include "tools/unit_setting_samples.h"
#include "tools/war_samples.h"
#include "tools/guide_samples.h"
#include "tools/another_book_samples.h"
#include "tools/another_world_samples.h"
#include "tools/partner_protect_samples.h"
#include "tools/partner_samples.h"
#include "tools/item_samples.h"
#include "tools/title_samples.h"

#include <string>
#include <vector>

namespace tools {

namespace {

// A grid line of a chip shape.
std::string GridLine(const char* cells) { return std::string(cells) + "\r\n"; }

// Writes the chip shapes as blocks of one "model,n" line and a grid of nine lines with nine cells.
// A reader that counts lines would lose its place if a block were shorter or longer, so the filler
// loops must bring each grid to nine. The numbers match column 7 of demic_chip.csv, where the five
// ordinary chips hold 1 and the engage chip holds 2.
std::string ChipModels() {
    std::string text = "# chip shapes: a head line and nine grid lines\r\nmodel,1\r\n";
    text += GridLine("0,0,0,0,0,0,0,0,0");
    // This line and the next draw a T of four cells: three side by side, with one below the
    // middle. The middle cell is 101 where the others are 1, and the engage chip's single cell
    // carries 101 as well, so both shapes have exactly one such cell.
    text += GridLine("0,1,101,1,0,0,0,0,0");
    text += GridLine("0,0,1,0,0,0,0,0,0");
    // Three lines are written above, so six blank ones complete the nine.
    for (int i = 0; i < 6; ++i) text += GridLine("0,0,0,0,0,0,0,0,0");
    // The engage chip's single cell.
    text += "model,2\r\n";
    // The shape sits in the top left corner, with no blank line or column before it, unlike model
    // 1. One drawn line and eight blank ones make the nine.
    text += GridLine("101,0,0,0,0,0,0,0,0");
    for (int i = 0; i < 8; ++i) text += GridLine("0,0,0,0,0,0,0,0,0");
    return text;
}

// A title open to every sex, race and job, with one condition of 5,000,000,000.

// One event guide step of category 1, group 1, on the sample map.
// An event guide step: progress id, category, event and step (from 1),
// difficulty (1..3), help ("0" none), weight, destination and target map,
// target NPC and cell, then the event name, target and step text.
struct SampleNaviStep {
    // Category, event and step together place a row in the guide: steps with the same first two
    // numbers belong to one event and count up from 1. The ids follow them by hand, as 7000 + 100
    // x (category - 1) + 10 x (event - 1) + step, so category 1, event 4, step 2 is 7032. No code
    // computes this, so a new row must be numbered to match.
    int id, category, event, step, difficulty;
    const char* help;
    // The weights of an event's steps add up to 100: the first event has 30 + 40 + 30, the far
    // isle 50 + 50, and an event of one step carries the full 100. Adding a step means sharing the
    // 100 out again. npc is 0 for a step that has no NPC to meet.
    int weight, destinationMap, targetMap, npc, x, y;
    // These three texts go into the row without quotes, so a comma in one of them would push the
    // cells after it one column to the right. The event's name is repeated in each of its steps
    // and should stay the same there.
    const char* name;
    const char* target;
    const char* text;
};

std::string NaviRows() {
    // The categories used here, 1 and 2, are the ones naviinfo_category.csv names; a step of a new
    // category needs a line there too.
    static constexpr SampleNaviStep kSteps[] = {
        {7001, 1, 1, 1, 1, "Ask around", 30, 10010000, 10010000, 10000001, 30, 11, "Getting started",
         "Talk to the gatekeeper", "The gatekeeper of the meadow$Rknows the way."},
        {7002, 1, 1, 2, 1, "0", 40, 10011000, 10011000, 0, 20, 20, "Getting started", "Cross to Harrow ford",
         "Walk through the east gate$Rto the ford."},
        {7003, 1, 1, 3, 2, "0", 30, 10010000, 10010000, 10000001, 30, 11, "Getting started",
         "Report to the gatekeeper", "Tell the gatekeeper$Rwhat you saw."},
        {7011, 1, 2, 1, 2, "0", 100, 10011000, 10011000, 0, 12, 40, "Ford crossing", "Find the stepping stones",
         "The stones lie upstream."},
        {7021, 1, 3, 1, 1, "0", 100, 10010000, 10010000, 0, 40, 20, "Meadow harvest", "Gather the meadow herbs",
         "Herbs grow by the path."},
        {7031, 1, 4, 1, 3, "0", 50, 11001000, 11001000, 0, 0, 0, "The far isle", "Sail to the far isle",
         "A boat leaves from the ford."},
        {7032, 1, 4, 2, 3, "0", 50, 11001000, 11001000, 0, 0, 0, "The far isle", "Climb the lookout",
         "The lookout stands on the hill."},
        {7101, 2, 1, 1, 2, "0", 100, 10011000, 10011000, 0, 30, 30, "Lost letters", "Find the lost letters",
         "The post rider dropped them."},
    };
    std::string rows;
    for (const SampleNaviStep& s : kSteps) {
        // The cells fill columns 0 to 12 in order: id, category, event, step, difficulty, help,
        // weight, a fixed 0, destination map, target map, NPC, x and y. The fixed 0 in column 7
        // has no field in the struct, which is why it sits inside a literal after the weight.
        std::string row = std::to_string(s.id) + "," + std::to_string(s.category) + "," + std::to_string(s.event) +
                          "," + std::to_string(s.step) + "," + std::to_string(s.difficulty) + "," + s.help + "," +
                          std::to_string(s.weight) + ",0," + std::to_string(s.destinationMap) + "," +
                          std::to_string(s.targetMap) + "," + std::to_string(s.npc) + "," + std::to_string(s.x) +
                          "," + std::to_string(s.y);
        // The row stands at column 12 when this begins, and each comma opens the next column. The
        // 123 commas for 13 to 135 therefore leave the row at the start of column 135, where the
        // event name goes; the target follows in 136 and the step text in 137. One pass more or
        // less would shift all three texts.
        for (int column = 13; column <= 135; ++column) row += ",";
        rows += row + s.name + "," + s.target + "," + s.text + "\r\n";
    }
    return rows;
}

// An item row: id, model, picture, name, kind and a price, worn (when it
// can be) by every race, sex and first job; the rest zero.
// Column 178 lets the recipe book find the item by its name (the cooking
// materials, apple and potion).
std::string ItemRow(const std::string& id, const std::string& name, const std::string& kind, bool searchable = false) {
    // FullItemRow takes pairs of column number and text. The id is written twice, as the key in
    // column 0 and as the picture in column 2, so item 5001 looks for picture 5001. Callers join
    // rows with a plain +, so a row has to bring its own line end. Column 178 is written as "0"
    // when not searchable; of the items made here just the healing potion (5001) and the apple
    // (100) pass true.
    return FullItemRow({{0, id}, {2, id}, {3, name}, {5, kind}, {6, "100"}, {86, "1"}, {87, "1"}, {88, "1"},
                        {89, "1"}, {90, "1"}, {91, "1"}, {102, "1"}, {151, "1"}, {178, searchable ? "1" : "0"}});
}

// A monster's guide values: level, element (columns 47..53), experience
// (108, 109), drops (113.. : five, two rare, the sixth) and the guide
// number (column 123; 0 keeps the monster out of the guide).
struct SampleMonster {
    // The monster rows fill this struct by position: {5, 0, 12, 4, {"100", "5001"}, 1} is level 5,
    // element 0, 12 experience, 4 job experience, two drops and guide number 1. Swapping two of
    // the int fields would still compile and quietly change the meaning of those lists. An empty
    // {} keeps the defaults, as the training target does: level 5, no experience, no drops and no
    // place in the guide.
    int level = 5;
    // An offset from column 47, so it has to stay within 0 to 6; a 7 would write into column 54,
    // past the element columns. The moss golem's 3 goes to column 50.
    int element = 0;
    int exp = 0, jobExp = 0;
    // The position in the list decides the kind of drop, so blanks are needed to reach a later
    // one. The cave bat's {"5001", "", "", "", "", "5002"} puts 5001 in column 113, the first
    // common drop, and 5002 in column 118, the first rare one.
    std::vector<std::string> drops;  // up to 8 cells from column 113
    // The monsters here that appear in the guide are numbered 1 to 5 without a gap or a repeat; a
    // new one should take the next number.
    int guideNumber = 0;
};

std::string MonsterRow(const std::string& id, const std::string& name, const std::string& type,
                       const SampleMonster& m) {
    // The vector is sized for columns 0 to 123, and the guide number uses the last. The cells are
    // written by index without a check, so a further column needs a larger size first. Cells left
    // alone stay empty text, not "0".
    std::vector<std::string> cells(124);
    cells[0] = id;
    cells[1] = name;
    // The id once more: 40001 here is the number that opens the rabbit's row in monsterpict.csv,
    // which leads to its model.
    cells[2] = id;
    cells[3] = type;
    cells[6] = "1.0";
    cells[8] = "0";
    cells[10] = std::to_string(m.level);
    // One element gets 100 and the other six cells stay blank, so a row made here cannot mix
    // elements.
    cells[47 + m.element] = "100";
    cells[108] = std::to_string(m.exp);
    cells[109] = std::to_string(m.jobExp);
    // The limit of 8 ends the drops at column 120. Entries after the eighth are dropped silently;
    // without the limit a tenth would land in column 122, the guide flag set just below.
    for (size_t i = 0; i < m.drops.size() && i < 8; ++i) cells[113 + i] = m.drops[i];
    // The flag and the number are both taken from guideNumber, so they cannot disagree: 4 gives
    // "1" and "4", while 0 or a negative number gives "0" and "0".
    cells[122] = m.guideNumber > 0 ? "1" : "0";
    cells[123] = std::to_string(m.guideNumber > 0 ? m.guideNumber : 0);
    std::string row;
    // The comma goes before each cell but the first, so 124 cells are parted by 123 commas and
    // blank cells at the end still hold their columns.
    for (size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
    return row + "\r\n";
}

// The further item files and the localized item and picture files, one
// row each, so that every optional file of the load order is present.
void AddNumberedFiles(std::vector<std::pair<std::string, std::string>>& tables) {
    // Starts at 3 because item.csv and item2.csv are in the main list. The loop makes item3.csv to
    // item9.csv with the items 5103 to 5109, of which itemDelivery.csv refers to 5103, 5105 and
    // 5107; another range would leave those rows without their items.
    for (int i = 3; i <= 9; ++i) {
        const std::string id = std::to_string(5100 + i);
        tables.emplace_back("item" + std::to_string(i) + ".csv", ItemRow(id, "Sample item " + id, "USE"));
    }
    // Makes item_001.csv to item_004.csv with the items 5201 to 5204; item_000.csv is in the main
    // list, where it starts with a UTF-8 mark.
    for (int i = 1; i <= 4; ++i) {
        const std::string id = std::to_string(5200 + i);
        // The fixed "00" gives a three-digit index for a single digit only; from 10 on the name
        // would have four digits.
        const std::string index = "00" + std::to_string(i);
        tables.emplace_back("item_" + index + ".csv", ItemRow(id, "Localized item " + id, "USE"));
    }
    for (int i = 0; i <= 4; ++i) {
        // itempict_002.csv is already in the main list, so a row for it here would put two records
        // of the same name into the table archive. The loop leaves itempict_000, 001, 003 and 004,
        // whose rows have the ids 5200, 5201, 5203 and 5204.
        if (i == 2) continue;  // written with a UTF-8 mark below
        const std::string id = std::to_string(5200 + i);
        tables.emplace_back("itempict_00" + std::to_string(i) + ".csv", id + ",item,item_model\r\n");
    }
    // Item 5022 is the one partner_equip.csv opens with, so that piece of gear has both its values
    // and a picture.
    tables.emplace_back("partner_itempict.csv", "5022,partner_gear,gear_model\r\n");
    tables.emplace_back("marionettepict.csv", "50001,puppet,puppet_model\r\n");
    // furniture.csv points at these numbers in its third column, and two pieces may share one: the
    // lantern stand 6703 and the garden lantern -100 both use picture 60003. Removing a row here
    // can therefore affect more than one piece. The farm's pictures follow in the same file, so
    // their ids must differ from these three.
    tables.emplace_back("furniturepict.csv", "60001,table,table_model\r\n60002,bench,bench_model\r\n60003,lantern,lantern_00\r\n" + FarmSamplePictures());
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SampleGameTables() {
    // Some texts begin with the UTF-8 mark EF BB BF, written as a literal of its own before the
    // row. A hex escape takes in as many hex digits as follow, so joining the mark to "5005" would
    // make the digits part of the escape. The literals and the module rows are joined as they
    // stand, so both must end in \r\n. The third row of talewind_reward_exp.csv holds 5000000000,
    // which does not fit in 32 bits, so a reader of that column needs a wider type.
    std::vector<std::pair<std::string, std::string>> tables = {
        // The guide's monsters: the field's rabbit and bat, and a few beyond the meadow.
        {"monster.csv", MonsterRow("40001", "Field rabbit", "ANIMAL", {5, 0, 12, 4, {"100", "5001"}, 1}) +
                            MonsterRow("40002", "Cave bat", "BIRD_BOSS", {5, 0, 40, 12, {"5001", "", "", "", "", "5002"}, 2}) +
                            MonsterRow("40003", "Training target", "MACHINE_NOINFO", {}) +
                            MonsterRow("40004", "Field mouse", "ANIMAL", {2, 3, 8, 2, {"100"}, 3}) +
                            MonsterRow("40005", "Moss golem", "ROCK_MATERIAL", {12, 3, 90, 30, {"5003"}, 4}) +
                            MonsterRow("40006", "Marsh wisp", "ELEMENT", {9, 1, 55, 18, {"5001", "100"}, 5})},
        // The rabbit also lives on the meadow and the ford, which the world map
        // places (the monster guide's habitat shows there).
        {"monstergroup.csv", "10001000,,,,,,40001\r\n10001000,,,,,,40002\r\n10010000,,,,,,40001\r\n"
                             "10011000,,,,,,40001\r\n"},
        {"npc.csv", "10000001,Gatekeeper,10001000,0,0,0,1.0,0,0,30001,111\r\n"},
        {"npc2.csv", "10000002,Merchant,10001000,0,0,0,1.0,0,0,30002,111\r\n10000003,Stylist,10001000,0,0,0,1.0,0,0,30002,111\r\n10000004,Smith,10001000,0,0,0,1.0,0,0,30002,111\r\n10000061,Mender,10001000,0,0,0,1.0,0,0,30002,111\r\n"},
        // The short sword's look: a weapon is drawn from its item's graphic
        // values, so its picture names no figure (a model name there would
        // replace the wearer's body) and no part.
        {"itempict.csv", "5002,sword\r\n"},
        {"itempict_002.csv", "\xEF\xBB\xBF" "5005,charm,charm_model\r\n"},
        {"monsterpict.csv", "40001,rabbit,rabbit_00,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,1\r\n"
                            "40002,cave bat,cavebat_00,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,1\r\n"
                            "40003,training target,trainpost_00,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,1\r\n"
                            "5002,later,ignored\r\n" +
                                PartnerProtectSamplePictures()},
        {"npcpict.csv", "30001,gatekeeper,gatekeeper_00\r\n30002,merchant,merchant_00\r\n"},
        {"furniture.csv", "60001,Oak table,60001,0,0,1.0,1\r\n60002,Wide bench,60002,0,0,0,0\r\n6703,Lantern stand,60003,0,0,1.0,0\r\n-100,Garden lantern,60003,0,0,1.0,0\r\n"},
        {"furniture_ride.csv", "60002,SIT_L,Left seat,SIT_R,Right seat\r\n"},
        {"fcastle_foundation.csv",
         "# number,map,name\r\n0,30000000,Small castle,,,,,,,,,,,1,1\r\n1,30000001,Cloud keep\r\n"
         "2,30000002,Windward hold\r\n3,30000003,Sunspire\r\n4,30000004,Mistgate\r\n5,30000005,Storm bastion\r\n"
         "6,30000006,Skyreach\r\n7,30000007,Harbor citadel\r\n8,30000008,Starfall tower\r\n"
         "9,30000009,Emberhold\r\n10,30000010,Lantern rock\r\n"},
        {"heaven_info.csv", "1,Sky harbour\r\n"},
        {"npcgrp.csv", "1,gatekeeper_face,,0,0\r\n10000001,gatekeeper_face,,0,0\r\n"},
        {"npc_face_pict.csv", "\xEF\xBB\xBF" "1,merchant_face\r\n"},
        {"item.csv", "# id,model,picture,name,,kind,price\r\n" + ItemRow("5001", "Healing potion", "POTION", true) +
                         ItemRow("5002", "Short sword", "SHORT_SWORD") + ItemRow("100", "Apple", "FOOD", true)},
        {"item2.csv", ItemRow("5003", "Leather helm", "HELM") + StatusSampleItemRows() + ItemSampleRows() + CardSampleItemRows() +
                          MaterialSampleItemRows() + CraftSampleItemRows() + RepairSampleItemRows() + TransformSampleItemRows() +
                          AppearanceSampleItemRows() + MannequinSampleItemRows() + PartnerSampleItemRows() + AnotherBookItemRows() + AnotherWorldItemRows() + ImproveSampleItemRows() +
                          EventSampleItemRows() + ChargeShopSampleItemRows() + GardenSampleItemRows() + FarmSampleItemRows() + FishSampleItemRows() +
                          UnitSettingSampleItemRows()},
        {"item_setlockflag.csv", "5001,0,1\r\n"},
        {"fcastle_seed.csv", "5004,0,11,12,13,0,0,300\r\n" + FarmSampleSeedRows()},
        {"item_000.csv", "\xEF\xBB\xBF" + ItemRow("5005", "Localized charm", "EFFECT")},
        {"item_rental.csv", "5002,1\r\n6705,1\r\n"},
        {"itemDelivery.csv", "5001,3\r\n5103,20\r\n5105,5\r\n5107,12\r\n5303,40\r\n"},
        {"item_synthe1.csv", "1,1,99,1,99,1,0,0,0,0,5001,2,0,0,0,0,0,0,5002:1,0,0\r\n" + CraftSampleRecipeRows()},
        {"item_synthe1_maxexptable.csv", "1,100,200\r\n"},
        {"itemboost_exptable.csv", CraftSampleBoostExpRows()},
        {"potential_boost_exptable.csv", "1,1,10,1,2,3,4,5,6\r\n"},
        {"slot_enchant_exptable.csv", "1,1,10,2,4,6\r\n"},
        {"card_assembly_exptable.csv", "1,10,20,30,40,1,2,3,4\r\n"},
        {"recipe_catalog_group.csv", "1,Weapons,0,1\r\n" + CraftSampleRecipeGroupRows()},
        {"item_recycle.csv", "5002,10,1\r\n" + RecycleSampleTableRows()},
        {"item_exchange.csv", "1,1,5001,5002,0,,,,,,,,,,,,,,,1\r\n" + ItemExchangeSampleRows()},
        {"naviinfo_category.csv", "1,First steps,navi_first\r\n2,Errands,navi_errands\r\n"},
        {"naviinfo.csv", NaviRows()},
        {"stamp.csv", SampleStampTable()},
        {"fcastle_expansion.csv",
         "1,Garden gate,,,,1,,,,,,,,,,,,,,,,,,Outside,0,A gate$Rfor the garden\r\n" + SetExpansionSampleRows() +
             CastleShopExpansionRows()},
        {"fcastle_expansion_func.csv", "1,Garden gate,1,BOOTH\r\n" + SetExpansionFuncSampleRows()},
        {"fcastle_seedbedinfo.csv", FarmSampleBedRows()},
        {"fcastle_cultivate.csv", FarmSampleCultivateRows()},
        {"fcastle_unitinfo.csv", "5001,2\r\n"},
        {"fcastle_farm_book.csv", FarmSampleBookRows() + "1,Vegetables,0,1,,,,,,,,,5004,10,25,40,1\r\n"},
        {"fishing_book.csv", FishSampleBookRows()},
        {"fishing_food.csv", "5001\r\n" + FishSampleBaitRows()},
        {"fishing_rod.csv", FishSampleRodRows()},
        {"hair_info.csv", AppearanceSampleHairInfo() + ShopSampleHairInfo() + MannequinSampleHairRows()},
        {"face_info.csv", "1,105,12,0,Calm face\r\n" + ShopSampleFaceInfo() + MannequinSampleFaceRows()},
        {"face_type.csv", "1,01,100\r\n"},
        {"soul_status_param.csv", HartTransSampleParams()},
        {"aa_gimmick.csv", WarSampleGimmickTable() +
                           // The realm's story field: its two gimmicks, no effects or markers.
                           "9001,Rout the bandits,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,30,28,-1,-1,-1,-1,-1,-1,0,0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,0,Rout every bandit before the time runs out.,Rout every bandit before the time runs out.,1\r\n"
                           "9002,Old mill,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,0,0,The mill wheel turns again once the bandits are gone.,The mill wheel turns again once the bandits are gone.,0\r\n"},
        {"motion_wait.csv", "1,1,1,0,0,Stand,0,0,/stand,/stand\r\n2,1,1,1,1,Lean,1,0,/lean,/lean\r\n"},
        {"emotion.csv", "1,101,Wave,0,/wave,/wave,0,\r\n2,102,Bow,1,/bow,/bow,1,\r\n3,103,Laugh,0,/laugh,/laugh,0,\r\n"
                        "4,104,Cheer,0,/cheer,/cheer,0,\r\n5,105,Sigh,0,/sigh,/sigh,0,\r\n6,106,Smile,2,/smile,/smile,1,\r\n"},
        {"motion.csv", "5001,1,201,Drink,0,/drink,/drink,0,\r\n0,2,202,Sit down,0,/sitdown,/sitdown,0,\r\n"
                       "0,3,203,Dance,0,/dance,/dance,1,\r\n"
                       // The festival dance book's motions (motion set 6780).
                       "6780,40,137,Festival greeting,0,/festgreet,/festgreet,1,\r\n"
                       "6780,41,113,Rest on the grass,1,/festrest,/festrest,1,\r\n"
                       "6780,42,135,Victory pose,0,/festvictory,/festvictory,1,\r\n" + MannequinSampleMotionRows()},
        {"weapon_visible.csv", "201,1,1,0\r\n"},
        {"map_info.csv", "1,Inn,Rest here,10\r\n10000001,Gatekeeper,Keeps the records of the meadow,1307\r\n"
                         "10000002,Merchant,,1307\r\n10010001,East gate,To Harrow ford,1306\r\n"},
        {"item_transform.csv", "TRANSFORM,1,5002\r\n1,ATK_MAX,5\r\n2,ATK_MAX,10,CRITICAL,1\r\n" + TransformSampleTableRows()},
        {"item_spec_open.csv", "5002\r\n"},
        {"partner_actcube.csv",
         "1,5020,0,Guard,0,0,1,0,0,0,0,0,0,0,0,0,0,0,Stands guard,0,0,1\r\n" + PartnerSampleActcubeRows()},
        {"partner_actcube_process.csv", "1,3\r\n2,1\r\n3,2\r\n"},
        {"partner_food.csv", "5021,1,2,1,4,5,6\r\n" + PartnerSampleFoodRows()},
        {"partner_info.csv", PartnerSampleInfoRows()},
        {"partner_equip.csv", "5022,,1,2,3,4,5,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,10,SLASH,1\r\n" + PartnerSampleEquipRows()},
        {"partner_type.csv", "1,Beast,1,0,1\r\n"},
        {"partner_equip_change.csv", "1,SWORD,1,2\r\n"},
        // Missions: list name, limit (min), apples to enter, client, report NPC, title, description.
        {"mission_info.csv", "1,The gatekeeper's round,30,5,0,10000001,10000002,The gatekeeper's round,"
                             "Carry the gatekeeper's word$Rto the merchant, then clear$Rthe meadow of its pests.\r\n"
                             "2,Night watch,45,30,0,10000001,10000001,Night watch,"
                             "Keep the bats from the$Rsquare until dawn.\r\n"},
        // Steps: title, weight, kind (0 visit, 1 defeat), place, then id and value pairs.
        {"mission_instructions.csv", "1,0,Visit the merchant,40,0,10001000,10000002,1\r\n"
                                     "1,1,Clear the meadow,60,1,10001000,40001,3,40002,1\r\n"
                                     "2,0,Drive off the bats,100,1,0,40002,2\r\n"},
        {"trap_info.csv", "1,10001000,3,4,1,0\r\n"},
        // The loading screen's one scene (GAME_LOADING_BG_NUM is 1, so the
        // scene is always 0): the gatekeeper's look at full size, standing at
        // the origin, right of the loading camera's look-at point, with one of
        // the idle motions.
        {"loading_model.csv", "0,30001,1,0,0,0,0\r\n"},
        {"union_world_kwarinfo.csv", "1,0,255,128,0,0\r\n2,1,0,128,255,0\r\n"},
        // The sample map's gate (10010001) leads to the ford's arrival node.
        {"worldmap_node.csv", "10000001,10001000,0,0,10000002\r\n10000002,10002000,10,0,0,10000001,0\r\n"
                              "10010001,10010000,0,0,0,10011001,1\r\n10011001,10011000,0,0,0,10010001,1\r\n"},
        // The continent's places: the meadow and the ford (areas 10 and 11).
        // The third continent's places: three areas the realm's recapture gauges name.
        {"worldmap_info.csv", "1,10,0,120,80,0\r\n2,10,0,160,80,0\r\n10,0,0,170,250,0\r\n11,0,0,330,170,0\r\n"
                              "21,2,0,110,150,0\r\n22,2,0,300,210,0\r\n23,2,0,190,340,0\r\n"},
        {"autorun_submap.csv", "10001100,10001000,1\r\n"},
        {"mapname_autorun.csv", "10001000,1,Starting town\r\n10010000,1,Rowan's meadow\r\n10011000,1,Harrow ford\r\n"},
        // Column 4: the map has a world map and a minimap; column 10: the
        // flying-garden icon works there.
        {"mapname.csv", "10001000,Starting town,0,0,1,10001000,0,0,0,0,0\r\n"
                        "10010000,Rowan's meadow,0,0,1,10010000,0,0,0,0,1\r\n"
                        "10011000,Harrow ford,0,0,1,10011000,0,0,0,0,0\r\n"
                        "12021000,Ashen march,0,0,1,12021000,0,0,0,0,0\r\n"
                        "12022000,Salt flats,0,0,1,12022000,0,0,0,0,0\r\n"
                        "12023000,Old quarry,0,0,1,12023000,0,0,0,0,0\r\n"
                        // The realm's abyss floor (kind 16) on the meadow's files and picture.
                        "100010000,Abyss floor 7,0,10010000,1,10010000,0,0,0,0,0\r\n" + WarSampleMapNames() +
                            PartnerProtectSampleMapNames()},
        {"everyday_stamp.csv", "1,Harvest festival,300,160,harvest_bg.tga,20,20,48,48,harvest.tga,"
                               "80,20,48,48,harvest.tga,140,20,48,48,harvest.tga,0,0,0,0,\r\n"},
        {"mapname_overlap.csv", "10002000,10002001,Harbour east,10002002,Harbour west\r\n"},
        {"light_dir.csv", "0,0.5,-1.0,0.5\r\n"},
        {"travelmemo_maplist.csv", "10001000,Plains,Town,0\r\n10002000,Plains,Coast,0\r\n"
                                   "10010000,Plains,Meadow,0\r\n10011000,Plains,Riverside,0\r\n"},
        {"iris_card.csv", CardSampleCardTable() + AppearanceSampleIrisCards()},
        {"iris_ability_vector_info.csv", CardSampleAbilityVectors()},
        {"iris_gacha_window.csv", AppearanceSampleGachaPacks()},
        {"iris_gacha_blank.csv", AppearanceSampleGachaTickets()},
        {"iris_simple_setting_info.csv",
         "1,Attack,Strong,STR_UP,ATK_FIX_UP\r\n2,Guard,Tough,VIT_UP\r\n3,Attack,Element,-1\r\n"},
        {"iris_combination.csv", "1,Stars,9001,9002,0,0,COMB_EXP_UP,Twin stars,5,1,1,1\r\n"
                                 "2,Ember wings,9003,9005,0,0,COMB_DAMAGE_DOWN,Blazing wings,7,1,1,1\r\n"
                                 "3,Dawn and ember,9001,9003,0,0,COMB_THROW_DAMAGE_UP,Dawn fire,3,1,1,1\r\n"},
        {"itemboost.csv", "# id,,,step,kind,rates\r\n5001,,,1,POWER,10000,9000,8000\r\n5002,,,1,RATEUP,500\r\n" +
                              CraftSampleBoostRows() + MaterialSampleBoostRows()},
        {"card_assembly.csv", "CARD_RATEUP,6001,,10,20,30,40\r\nCARD_PREVENT,6002,,1,1,1,1\r\n" + MaterialSampleAssemblyRows()},
        {"slot_enchant.csv", "7001,,SLOT_MATERIAL,3,4,1,2,3\r\n7002,,SLOT_RATEUP,0,0,50\r\n" + MaterialSampleSlotEnchantRows()},
        {"demic_chip.csv", "\xEF\xBB\xBF" "1,10,Small chip,10,0,0,0,1,5,0,1,0,0,0,1,2,3,4,5,6,7,0,0,A starter chip\r\n"
                           "2,20,Large chip,20,0,0,0,1,10,0,1,0,0,0,6,5,4,3,2,1,0,0,0,A heavy chip\r\n"
                           "3,6351,Red chip,10,0,0,0,1,1,0,1,0,0,0,3,0,0,0,0,0,0,0,0,Strength from the red ore\r\n"
                           "4,6352,Blue chip,11,0,0,0,1,1,0,1,0,0,0,0,3,0,0,0,0,0,0,0,Deftness from the blue ore\r\n"
                           "5,6353,Core chip,12,0,0,0,1,1,0,1,0,0,0,2,2,2,0,0,0,0,0,0,A whole core; it does not stack\r\n"
                           "10000,0,Engage chip,100,0,0,10000000,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,Doubles its neighbours\r\n"},
        {"demic_chip_model.csv", ChipModels()},
        {"demic_chip_layer.csv", "1,10,20,30\r\n2,5,5\r\n"},
        {"pet.csv", "# pets\r\n8001,,30001,,,,2,3,,,,,,,,,,15,,,,,4,SLASH\r\n8002,,30002,,,,0,4\r\n"},
        {"pet_robot_limit.csv", "8001,1,100,200,300\r\n"},
        {"exlooks.csv", "0,0,1,hair_01,hair_02\r\n1,2,300,face_01,face_02\r\n"},
        {"talewind_reward.csv", "TW section 0\r\n1,10,01\r\n2,20,02\r\nTW section 1\r\n3,30,03\r\n"},
        {"talewind_reward_exp.csv", "1,100\r\n2,250\r\n3,5000000000\r\n"},
        // The meadow's four transport areas, one in each corner (the realm's --map-war-marks).
        {"kwar_transport_area.csv", "10001000,1,1,3,3,5,5,7,7\r\n"
                                    "10010000,8,8,14,14,50,8,56,14,8,50,14,56,50,50,56,56\r\n"},
        // Dual jobs (the jobs of a line end in 1, 3, 5, 7) and the job
        // levels each skill level needs.
        {"dualjob_skill_learn.csv", "1,40,,11,1,3,5\r\n1,41,,11,2,6\r\n1,42,,13,4,8\r\n2,43,,21,1,2,3\r\n"
                                    "2,44,,23,5\r\n3,45,,31,1\r\n"},
        {"dualjob_info.csv", "1,Guardian,11,13,0,0,Stands before the party$Rwith a wall of shields.$RTakes the blows "
                             "meant for others.\r\n2,Hunter,21,23,0,0,Reads the tracks of every beast.\r\n"
                             "3,Sage,31,0,0,0,Knows the old words.\r\n"},
        {"aa_capture.csv", WarSampleCaptureTable() + AnotherWorldCaptureRows()},
        {"aa_castinfo.csv", WarSampleCastTable()},
        {"odwar_order_info.csv", KnightWarSampleOrderInfo()},
        {"odwar_order_param.csv", KnightWarSampleOrderParams()},
        {"another_page.csv", AnotherBookPageRows()},
        {"another_skill_exptable.csv", AnotherBookSkillExpRows()},
        {"another_skillinfo.csv", "1,10,First,20,Second\r\n"},
        {"another_transform_skill.csv", "1,1,0,7,0,1,2,3,4,5,6\r\n1,1,0,9,1,11,12,13,14,15,16\r\n"},
        {"another_aa_talk.csv", AnotherWorldTalkRows()},
        {"command.csv", "1,Sit,/sit,icon_sit\r\n2,Wave,/wave,icon_wave\r\n" + AnotherWorldCommandRows()},
        {"combat_npc.csv",
         "110001,Training dummy,40001,HUMAN_BOSS,1.5,1,0,0,0,0,0,0,0\r\n" + PartnerProtectSampleCombatNpcs()},
        {"status_assign.csv", "0,1,10,10,5,5,5,5\r\n0,2,12,12,6,6,6,6\r\n0,12,15,11,5,12,9,5\r\n0,13,17,12,5,13,10,5\r\n"},
        {"status_assign_pri.csv", "0,1,2,3,4,5,6\r\n"},
        {"partner_talk_custom_index.csv", "40,Weather\r\n10,Food\r\n30,Travel\r\n"},
        {"partner_talk_custom_info.csv", "7,1,0,1\r\n" + PartnerSampleTalkRows()},
        {"partner_protect_info.csv", PartnerProtectSampleStageRows()},
        {"partner_protect_reward.csv", "1,5001\r\n"},
        {"partner_protect_skill_learn.csv", "7,1,5,50,4,55,6\r\n7,1,2,20,0,22,0\r\n" + PartnerProtectSampleSkillRows()},
        {"partner_protect_announce.csv", PartnerProtectSampleAnnounceRows()},
        {"quest.csv", "1,First errand,2,100,-1,,,,,5001,1,1,0,0\r\n2,Second errand,1,200,600,,,,,,3,2,0,0\r\n"
                      // The realm's NPC offers these (level, quest points used).
                      "3,Rabbits in the garden,1,210,30,,,,,5001,2,3,1,0\r\n"
                      "4,Apples for the inn,2,110,-1,,,,,,,12,2,0\r\n"
                      "5,A letter to the merchant,4,310,60,,,,,,,1,1,0\r\n"},
        {"transport.csv", "300,1,2,3,4,5,,7,8,9,10,11,,13,14,,16,17,,5001,2\r\n"
                          "310,10000001,10000002,60,10,90,,0,0,0,0,0,,0,0,,0,0,,5001,1\r\n"},
        {"gather.csv", "100,1,2,3,,5,6,7,,9,10,,12,13,,15,16,,5001,1,5,,,,,,,1\r\n"
                       "110,80,20,150,,0,0,0,,4,250,,0,0,,0,0,,100,3,3,,,,,,,0\r\n"},
        {"subjugate.csv", "200,1,2,3,,5,6,7,,,10,11,,13,14,,16,17,,19,20,21,40001,3,3\r\n"
                          "210,120,40,300,,0,0,0,,,0,0,,0,0,,0,0,,10001000,0,0,40001,3,3,40002,1,2\r\n"},
        {"dailydungeon.csv", "1,Cave,Beginner,Easy,1,,2,,3,,4,,5,,6,,7,,8,,9,,10,,11,,12,,A quiet cave$Rwith bats\r\n" +
                                 WarSampleDailyDungeons()},
        // The old mill (field 1) has the training dummy as a boss in cast slot 1 (state -1:
        // the boss gauge follows it, no cast marker).
        {"storyfield_capture.csv", "1,2,1,Red camp,The old mill,,0,,0,,0,0,1,2,3,4,5,6,2,0,3,0,,,,,,,,,,,,,,,,,,,,,,,,,110001,-1,,,,,,,,,,,,,,,,,,,,,,,,,7,0\r\n"
                                   "2,2,1,Red camp,Point,,0,,0,,0,0,1,2,3,4,5,6,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,7,1\r\n" +
                                       WarSampleStoryCaptures()},
        {"storyfield_castinfo.csv", "1,0,1,10,1,Vanguard\r\n"},
        {"storyfield_talk.csv", "1,0,0,Captain,0,Advance,0,0\r\n"},
        {"storyfield_map_wall.csv", "1,100,50,20,80,1\r\n"},
        {"unit_base.csv", "1,1,2,3,4,5,6,7,8,9,10,11,12\r\n"
                          // The realm story field's units: player item members (kind 2).
                          "2,0,0,2,1,0,0,2,0,0,0,0,0\r\n3,0,0,2,0,0,0,0,0,0,0,0,0\r\n" +
                              UnitSettingSampleUnitRows()},
        {"unit_effect.csv", UnitSettingSampleEffects()},
        {"unit_effect_combination.csv", UnitSettingSampleConditionSets()},
        {"unit_effect_condition.csv", UnitSettingSampleRanges()},
        {"unit_effect_one.csv", UnitSettingSampleEffectLines()},
        {"sync_data.csv", "1,30,1,2,3\r\n"},
        {"bingo_info.csv", BingoSampleCards()},
        {"bingo_reward.csv", BingoSampleRewards()},
        {"title_info.csv", TitleSampleTitleRows()},
        {"title_if.csv", TitleSampleConditionRows()},
        {"title_connect.csv", TitleSampleConnectorRows()},
        {"item_choice_list.csv", AppearanceSampleCatalogue()},
    };
    // Adds the further item and picture files at the end of the list. Their names must differ from
    // those above, since neither this function nor the helper looks for a name already in use.
    AddNumberedFiles(tables);
    // The caller adds these after the text table, the option defaults, the banned words and the
    // window parameters, so a table here must not take one of those four names either.
    return tables;
}

}  // namespace tools
