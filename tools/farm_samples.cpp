/*
 * Builds the farm's sample data as CSV rows, window layouts, sprite fills and one small model. The
 * functions keep no state and may be called in any order; what ties them together is shared keys.
 * The seed and crop ids of the item rows come back in the seed rows and the guide book rows. The
 * bed picture number leads from the bed rows to the picture row, and that row's body name leads to
 * the model files written for the archives. A change to one of these keys has to be made in each
 * place that uses it.
 */
#include "tools/farm_samples.h"

#include <algorithm>

#include "tools/field_chara_samples.h"
#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

// Returns one CSV text: a comment line, then a key and a quoted text per line, each line closed by
// CR LF.
std::string FarmSampleTexts() {
    std::string text = "# Farm and fishing windows.\r\n";
    // The value goes between double quotes as it is, so it may hold commas, as "The farm is busy;
    // try again." could, but a double quote inside it would end the field early. The key is
    // written without quotes and must hold no comma.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_FCFARM_CROPINFOWND_TITTLE", "Crop information");
    row("GAME_FCFARM_CROPINFOWND_INFOTAG0", "Seed");
    row("GAME_FCFARM_CROPINFOWND_INFOTAG1", "Owner");
    row("GAME_FCFARM_CROPINFOWND_INFOTAG2", "Time");
    row("GAME_FCFARM_CROPINFOWND_GAUGE0", "Water");
    row("GAME_FCFARM_CROPINFOWND_GAUGE1", "Soil");
    row("GAME_FCFARM_CROPINFOWND_GROW", "Growth");
    row("GAME_FCFARM_CROPINFOWND_COMMAND0", "Care");
    row("GAME_FCFARM_CROPINFOWND_COMMAND1", "Farmasist");
    row("GAME_FCFARM_CROPINFOWND_CROP", "Harvest");
    row("GAME_FCFARM_CROPINFOWND_INFOSTC0", "Ripe in %d d %d h %d min");
    row("GAME_FCFARM_CROPINFOWND_INFOSTC1", "Ripe for %d d %d h %d min");
    row("GAME_FCFARM_CROPINFOWND_CONFIRM", "Harvest this bed now?");
    row("GAME_FCFARM_CROPINFOWND_NPC_ERROR0", "Farm groups are tended in your own ring's castle only.");
    row("GAME_FCFARM_CROPINFOWND_NPC_ERROR1", "Nothing of yours grows in this farm group.");
    row("GAME_FCFARM_CROPINFOWND_COMPELCLOSE", "The bed has changed; its window was closed.");
    row("GAME_FCFARM_CROPINFOWND_ERROR_2", "That care cannot be given now.");
    row("GAME_FCFARM_CROPINFOWND_ERROR_5", "The bed was already tended today.");
    row("GAME_FCFARM_CROPINFOWND_ERROR_6", "The crop is ripe; harvest it first.");
    row("GAME_FCFARM_COMMON_ERROR_3", "You are not in your ring's castle.");
    row("GAME_FCFARM_COMMON_ERROR_4", "The farm is busy; try again.");
    row("GAME_FCFARM_CROPLISTWND_TITTLE", "Harvest");
    row("GAME_FCFARM_CROPLISTWND_STR", "%s x %d");
    row("GAME_FCFARM_CROPLISTWND_GET_ANNOUNCE", "You harvested %s x %d.");
    row("GAME_FCFARM_CROPLISTWND_LOST_ANNOUNCE", "The %s withered.");
    row("GAME_FCFARM_CROPLISTWND_FONT", "The crops went to your harvest box.");
    row("GAME_FCFARM_CROPLISTWND_ERROR_2", "This bed cannot be harvested.");
    row("GAME_FCFARM_CROPLISTWND_ERROR_5", "The crop is not ripe yet.");
    row("GAME_FCFARM_CROPLISTWND_ERROR_6_0", "The harvest box is full.");
    row("GAME_FCFARM_CROPLISTWND_ERROR_6_1", "Take crops out of the harvest box first.");
    row("GAME_FCFARM_SOWSEEDWND_TITTLE", "Sow a seed");
    row("GAME_FCFARM_SOWSEEDWND_SET_ERROR", "That item cannot be set here.");
    row("GAME_FCFARM_SOWSEEDWND_ERROR", "The seed could not be sown.");
    row("GAME_FCFARM_SOWSEEDWND_COMPELCLOSE", "The bed has changed; sowing was closed.");
    row("GAME_FCFARM_GUIDEBOOKWND_TITTLE", "Farm guide book");
    row("GAME_FCFARM_GUIDEBOOKWND_RANKNUM", "%d to the next rank");
    row("GAME_FCFARM_GUIDEBOOKWND_UNKNOWN", "Identify the crop first.");
    row("GAME_FCFARM_GUIDEBOOKWND_DROP_ERROR", "That crop is not on this page.");
    row("GAME_FCFARM_GUIDEBOOKWND_CONFIRM", "Register %s x %d in the guide book?");
    row("GAME_FCFARM_GUIDEBOOKWND_CONFIRM_OVER", "Only what is missing is taken: register %s x %d?");
    row("GAME_FCFARM_GUIDEBOOKWND_ERRORMSGBOX", "The book needs no more of that crop.");
    row("GAME_FCFARM_GUIDEBOOKWND_ANOTHERWARNING", "This page is in its second round. Register anyway?");
    row("GAME_FCFARM_GUIDEBOOKWND_ERROR", "The crops could not be registered.");
    row("GAME_FCFARM_GUIDEBOOKWND_REWARDERROR", "The page's reward could not be given.");
    return text;
}

std::string FarmSampleItemRows() {
    // Fills the columns in which the sample items differ or must not be left at the default of
    // FullItemRow; the number in each pair is the column's index. Column 0 is the id and column 3
    // the name shown.
    const auto item = [](int32_t id, const char* name, const char* kind, const char* stack) {
        return FullItemRow({{0, std::to_string(id)}, {2, "1"}, {3, name}, {5, kind}, {6, "1"}, {17, stack}});
    };
    // The crop ids 6842 to 6844 are the ones FarmSampleBookRows asks for, so a crop renumbered
    // here must be renumbered there.
    return item(6840, "Turnip seed", "USE", "1") + item(6841, "Melon seed", "USE", "1") +
           item(6842, "Turnip", "FOOD", "1") + item(6843, "Melon", "FOOD", "1") +
           item(6844, "Golden turnip", "FOOD", "1");
}

// The first fields are the ids of the two seeds in FarmSampleItemRows. The two rows differ only in
// the last field, 3600 against 7200.
std::string FarmSampleSeedRows() { return "6840,0,11,12,13,0,0,3600\r\n6841,0,11,12,13,0,0,7200\r\n"; }

std::string FarmSampleBedRows() {
    std::string rows;
    // World places about the map's middle: two rows of five beds on cells
    // 10..14, one cell north (row 11) and two south (row 14) of the entry
    // cell (12, 12) of the sample castle map.
    for (int32_t i = 0; i < 10; ++i) {
        // The remainder of i picks the bed's place in its row and the quotient picks the row. Bed
        // 7 has 7 % 5 = 2 and 7 / 5 = 1, which gives x = -150 + 200 = 50 and the second coordinate
        // 50 - 300 = -250. The second coordinate falls as the cell row number rises.
        rows += std::to_string(i) + ",1,0," + std::to_string(kFarmSampleBedPicture) + "," +
                std::to_string(-150 + 100 * (i % 5)) + "," + std::to_string(50 - 300 * (i / 5)) + "\r\n";
    }
    // Bed 10 stands alone in group 1, 200 units beyond the second row of group 0 and in line with
    // its middle bed.
    return rows + "10,2,1," + std::to_string(kFarmSampleBedPicture) + ",50,-450\r\n";
}

namespace {

// The empty bed: a low frame of earth, a cell wide less a path around it.
const FieldCharaModel kFarmBedBody{"farmbed_00", "FNT_FARMBED.MRB", 0.45f, 0.30f, 0.16f};

// The collision box has the same 80 by 12 by 80 extent as the one visible box, so the two must be
// changed together. With beds 100 units apart this leaves a path 20 units wide between neighbours.
MrbBuilder FarmBedFigure() {
    return StillBoxFigure({{{-40, 0, -40}, {40, 12, 40}}}, StandingBox(80, 12, 80));
}

}  // namespace

// The first field is the number the bed rows carry, and the last is the body name under which
// AddFarmSampleRecords files the model.
std::string FarmSamplePictures() {
    return std::to_string(kFarmSampleBedPicture) + ",farm bed," + kFarmBedBody.body + "\r\n";
}

// Has to be called for each of the description, geometry and motion archives, since each call adds
// only the part that belongs to the given id. Other ids add nothing.
void AddFarmSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    AddStillFigureRecords(id, writer, kFarmBedBody, FarmBedFigure());
}

// The ids jump from 3 to 6. The last column is 1 for Blessing alone, while Manure is open to the
// owner and nobody else.
std::string FarmSampleCultivateRows() {
    // id, label, owner, ring member, visitor, group, farmasist
    return "0,Water,1,1,1,1,0\r\n1,Weed,1,1,0,1,0\r\n2,Manure,1,0,0,0,0\r\n3,Scarecrow,1,1,0,1,0\r\n"
           "6,Blessing,1,1,1,1,1\r\n";
}

// Each crop takes five fields, so a crop's place in the row follows from counting. On the first
// page 6842 needs 10, 15 and 20 for its ranks and 5 in the second round. The second page has two
// ranks but still fills the rank 3 field, which keeps the second round's count in fifth place.
std::string FarmSampleBookRows() {
    // id, category, page, ranks, (unused x8), then per crop: item, and the
    // counts of ranks 1, 2 and 3 and of the second round.
    return "20,Field crops,0,3,,,,,,,,,6842,10,15,20,5,6843,4,8,12,3,6844,1,3,5,1\r\n"
           "21,Field crops,1,2,,,,,,,,,6843,20,30,40,10\r\n";
}

void AppendFarmSampleWindows(std::string& xml) {
    // The addX and addY values are steps between repeated controls. The information rows start at
    // 30 and step by 20, giving 30, 50 and 70, which ends just above the growth line at 94. The
    // three gauge background pieces touch: 76 + 8 = 84 and 84 + 192 = 276. Four buttons per column
    // end at 174 + 3 * 22 + 18 = 258, inside the frame that ends at 264.
    AppendSampleWindows(
        xml, {// The crop information: three information rows, the growth gauges, two
              // command columns in their frames and the harvest button below.
              {"UI_CROPINFO_WND",
               {{"BASE", {{"px", 360}, {"py", 200}, {"cx", 300}, {"cy", 300}}},
                {"STC_TAG", {{"px", 14}, {"py", 30}, {"cx", 60}, {"cy", 16}, {"addY", 20}}},
                {"STC_INFO", {{"px", 76}, {"py", 30}, {"cx", 214}, {"cy", 16}, {"addY", 20}}},
                {"STC_GROW", {{"px", 14}, {"py", 94}, {"cx", 120}, {"cy", 16}}},
                {"STC_GAUGE", {{"px", 14}, {"py", 112}, {"cx", 60}, {"cy", 16}, {"addY", 18}}},
                {"IMG_GAUGEBG_0", {{"px", 76}, {"py", 110}, {"cx", 8}, {"cy", 12}}},
                {"IMG_GAUGEBG_1", {{"px", 84}, {"py", 110}, {"cx", 192}, {"cy", 12}}},
                {"IMG_GAUGEBG_2", {{"px", 276}, {"py", 110}, {"cx", 8}, {"cy", 12}}},
                {"IMG_GAUGE", {{"px", 0}, {"py", 0}, {"cx", 0}, {"cy", 0}, {"addY", 18}}},
                {"STC_COMMAND", {{"px", 14}, {"py", 154}, {"cx", 130}, {"cy", 16}, {"addX", 142}}},
                {"IMG_FRAME", {{"px", 8}, {"py", 168}, {"cx", 136}, {"cy", 96}, {"addX", 142}}},
                {"BTN_COMMAND", {{"px", 16}, {"py", 174}, {"cx", 120}, {"cy", 18}, {"addX", 142}, {"addY", 22}}},
                {"BTN_CROP", {{"px", 100}, {"py", 272}, {"cx", 100}, {"cy", 18}}}}},
              // The crop list: a row per gained crop, the closing line, OK.
              {"UI_CROPLIST_WND",
               {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 240}, {"cy", 82}}},
                {"STC", {{"px", 16}, {"py", 32}, {"cx", 216}, {"cy", 16}, {"addY", 18}}},
                {"BTN", {{"px", 92}, {"py", 28}, {"cx", 56}, {"cy", 20}}}}},
              // The farm guide book places its controls itself.
              {"UI_FARMGUIDEBOOK_WND", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 480}, {"cy", 268}}}}},
              // The sow seed window: the seed's icon over OK and Cancel.
              {"UI_SOWSEED_WND",
               {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 180}, {"cy", 108}}},
                {"ICON_SEED", {{"px", 72}, {"py", 30}, {"cx", 36}, {"cy", 36}}},
                {"BTN_OK", {{"px", 22}, {"py", 80}, {"cx", 56}, {"cy", 16}}},
                {"BTN_CANCEL", {{"px", 102}, {"py", 80}, {"cx", 56}, {"cy", 16}}}}}});
}

bool PaintFarmSprite(const UiSpriteEntry& row, const PageFill& fill) {
    // A false return tells the caller that nothing was painted and the row belongs to someone
    // else.
    if (row.id < 2738 || row.id > 2745) return false;
    // A five-pointed star drawn as a cross of bars with a centre: grey when
    // unlit, gold, silver-blue and red for the ranks.
    const bool page = row.id >= 2742;
    // The eight ids are two runs of four states, 2738 to 2741 and 2742 to 2745. Id 2744 gives
    // state 2, the silver-blue star.
    const int32_t state = row.id - (page ? 2742 : 2738);
    const uint32_t colours[4] = {0xFF8A8070, 0xFFE8B830, 0xFF78B8E8, 0xFFE85848};
    const uint32_t rim = state == 0 ? 0xFF5A5448 : 0xFF6A4A10;
    const int32_t w = row.width, h = row.height, cx = row.x + w / 2, cy = row.y + h / 2;
    // The bar never gets thinner than 2 pixels, however narrow the sprite. A width of 20 gives an
    // arm of 9 and a bar of 4.
    const int32_t arm = w / 2 - 1, bar = std::max(2, w / 5);
    // The rim bars are painted first and one pixel wider on each side, so the coloured bars laid
    // over them leave a thin outline.
    fill(cx - bar / 2 - 1, row.y, bar + 2, h, rim);
    fill(row.x, cy - bar / 2 - 1, w, bar + 2, rim);
    fill(cx - bar / 2, row.y + 1, bar, h - 2, colours[state]);
    fill(row.x + 1, cy - bar / 2, w - 2, bar, colours[state]);
    // Small squares step diagonally inward from both upper corners. At width 20 the left run goes
    // from x 2 to 9 and the right run from 16 to 9, so they meet in the middle.
    for (int32_t i = 0; i < arm - 1; ++i) {
        fill(row.x + 2 + i, row.y + 2 + i, 2, 2, colours[state]);
        fill(row.x + w - 4 - i, row.y + 2 + i, 2, 2, colours[state]);
    }
    fill(cx - arm / 2, cy - arm / 2, arm, arm, colours[state]);
    return true;
}

}  // namespace tools
