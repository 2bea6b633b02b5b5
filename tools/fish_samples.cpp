/*
 * Builds the fishing windows' sample data in memory: quoted text lines, comma-separated table
 * rows, window rectangles and painted sprites. The text and row builders return finished strings
 * and keep no state, so they can be called in any order. What ties them together is the ids: the
 * item rows define the fish, the rod and the baits, and the book, bait and rod rows repeat those
 * numbers. The layout builder appends to the caller's document, and the painter tells by its
 * result whether a sprite row was one of its own.
 */
#include "tools/fish_samples.h"

#include <algorithm>

#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

std::string FishSampleTexts() {
    std::string text = "# Fishing windows.\r\n";
    // Keep double quotes out of the values: they are put between quotes unescaped.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_FCFISH_GUIDEBOOKWND_TITTLE", "Fish guide book");
    row("GAME_FCFISH_GUIDEBOOKWND_TEXTBTN0", "No.");
    row("GAME_FCFISH_GUIDEBOOKWND_TEXTBTN1", "Fish");
    row("GAME_FCFISH_GUIDEBOOKWND_TEXTBTN2", "Properties");
    row("GAME_FCFISH_GUIDEBOOKWND_REWARD_ERROR2", "This page's reward was already taken.");
    row("GAME_FCFISH_GUIDEBOOKWND_REWARD_ERROR3", "Catch every fish of the page first.");
    row("GAME_FCFISHING_BAITEQUIPWND_TITLE", "Bait");
    row("GAME_FCFISHING_BAITEQUIP_ERR_0", "That bait cannot be used with this rod.");
    row("GAME_FCFISHING_BAITEQUIP_ERR_1", "The bait cannot be changed while fishing.");
    row("GAME_FCFISHING_BAITEQUIP_ERR_2", "Hold a fishing rod to set a bait.");
    row("GAME_FISHRANKINGWND_TITTLE", "Fishing ranking");
    row("GAME_FISHRANKINGWND_TEXTBTN0", "No.");
    row("GAME_FISHRANKINGWND_TEXTBTN1", "Angler");
    row("GAME_FISHRANKINGWND_TEXTBTN2", "Score");
    return text;
}

std::string FishSampleItemRows() {
    const auto item = [](int32_t id, const char* name, const char* kind, const char* stack) {
        // The pairs are column number and text. The baits pass 99 for column 17, the fish and the
        // rod 1.
        return FullItemRow({{0, std::to_string(id)}, {2, "1"}, {3, name}, {5, kind}, {6, "1"}, {17, stack}});
    };
    return item(7740, "Carp", "FOOD", "1") + item(7741, "Rainbow trout", "FOOD", "1") + item(7742, "Catfish", "FOOD", "1") +
           item(7743, "Pike", "FOOD", "1") + item(7744, "River eel", "FOOD", "1") + item(7745, "Salmon", "FOOD", "1") +
           item(7746, "Sea bream", "FOOD", "1") + item(7747, "Mackerel", "FOOD", "1") + item(7748, "Flounder", "FOOD", "1") +
           item(kFishSampleRodId, "Bamboo fishing rod", "ETC_WEAPON", "1") +
           item(kFishSampleWormId, "Earthworm bait", "USE", "99") + item(kFishSampleShrimpId, "Shrimp bait", "USE", "99");
}

// Pages count from 0 within a category, and the rows of one page share a reward number: River 0
// has 11, River 1 has 12, Sea 0 has 13. In row 101 the flags read 1,0,1,0,0,0, so the first and
// third properties are set.
std::string FishSampleBookRows() {
    // id, fish, category, page, reward, six property flags, a further value
    return "101,7740,River,0,11,1,0,1,0,0,0,0\r\n102,7741,River,0,11,0,1,0,0,1,0,0\r\n"
           "103,7742,River,0,11,1,1,0,0,0,0,0\r\n104,7743,River,0,11,0,0,0,1,0,1,0\r\n"
           "105,7744,River,1,12,0,1,0,0,0,1,0\r\n106,7745,River,1,12,1,0,0,1,0,0,0\r\n"
           "107,7746,Sea,0,13,0,0,1,0,1,0,0\r\n108,7747,Sea,0,13,1,0,0,0,0,1,0\r\n"
           "109,7748,Sea,0,13,0,1,1,0,0,0,0\r\n";
}

// Repeats the values of kFishSampleWormId and kFishSampleShrimpId, so change them together.
std::string FishSampleBaitRows() { return "7751\r\n7752\r\n"; }

std::string FishSampleRodRows() { return "7750\r\n"; }

void AppendFishSampleWindows(std::string& xml) {
    AppendSampleWindows(
        xml, {// The fish guide book and the ranking place their controls themselves.
              {"UI_FISHGUIDEBOOK_WND", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 432}, {"cy", 398}}}}},
              {"UI_FISHRANKING_WND", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 548}, {"cy", 344}}}}},
              // The bait window: its icon in the middle, at the right edge of the screen.
              {"UI_BAITEQUIP_WND",
               {{"BASE", {{"px", 880}, {"py", 420}, {"cx", 120}, {"cy", 84}}},
                {"ICON_BAIT", {{"px", 42}, {"py", 34}, {"cx", 36}, {"cy", 36}}}}}});
}

bool PaintFishSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (row.id == 1158) {
        // The bait icon's well: a dark blue square with a lighter rim.
        fill(row.x, row.y, row.width, row.height, 0xFF6A88A8);
        // Painted over the first fill, which stays visible as a rim two pixels wide.
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFF1C2A3C);
        return true;
    }
    if (row.id < 2731 || row.id > 2737) return false;
    // A round mark: grey when unlit, else one colour per property.
    const uint32_t colours[7] = {0xFFB0A898, 0xFF3A8FD8, 0xFF4CB050, 0xFFE0A020, 0xFFD04848, 0xFF9860C8, 0xFF40B8B0};
    // The range check above keeps the index within 0 to 6; row 2735 takes colours[4].
    const uint32_t colour = colours[row.id - 2731];
    const int32_t w = row.width, h = row.height;
    // Three overlapping rectangles step the corners off. A 16 x 16 row gets 8 x 14, 14 x 8 and 12
    // x 12; sides of 8 or less would leave no width or height for the first two.
    fill(row.x + 4, row.y + 1, w - 8, h - 2, colour);
    fill(row.x + 1, row.y + 4, w - 2, h - 8, colour);
    fill(row.x + 2, row.y + 2, w - 4, h - 4, colour);
    if (row.id != 2731) fill(row.x + w / 2 - 2, row.y + h / 2 - 2, 4, 4, 0xFFFFFFFF);
    return true;
}

}  // namespace tools
