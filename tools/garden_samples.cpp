#include "tools/garden_samples.h"

#include "tools/ui_resource_samples.h"

namespace tools {

std::string GardenSampleTexts() {
    std::string text = "# Flying garden, castle and farm windows.\r\n";
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_FLYGARDEN_WAREHOUSE_WND", "Garden warehouse");
    row("GAME_FLYGARDEN_WH_TEXT", "Stored");
    row("GAME_FLYGARDEN_WH_OVER", "The garden warehouse is full.");
    row("GAME_FURNITURELIST_TITLE", "Furniture");
    row("GAME_FURNITURELIST_NONE", "No furniture is placed here.");
    row("GAME_FURNITURELIST_NUM", "%d pieces");
    row("GAME_FURNITURELIST_HIDE_MSG", "Some of the castle's furniture is put away.");
    return text;
}

void AppendGardenSampleWindows(std::string& xml) {
    AppendSampleWindows(
        xml, {{"UI_FURNITURELIST_WND",
               {{"BASE", {{"px", 640}, {"py", 120}, {"cx", 260}, {"cy", 300}}},
                {"ICON", {{"px", 12}, {"py", 26}, {"cx", 36}, {"cy", 36}}},
                {"RECT", {{"px", 8}, {"py", 24}, {"cx", 224}, {"cy", 40}}},
                {"STC_NAME", {{"px", 54}, {"py", 36}, {"cx", 176}, {"cy", 16}, {"addy", 40}}},
                {"STC_NAME2", {{"px", 54}, {"py", 27}, {"cx", 176}, {"cy", 16}}},
                {"STC_OWNER", {{"px", 54}, {"py", 45}, {"cx", 176}, {"cy", 16}}},
                {"STC_NONE", {{"px", 8}, {"py", 130}, {"cx", 224}, {"cy", 16}}},
                {"SCR_BAR", {{"px", 238}, {"py", 24}, {"cx", 16}, {"cy", 240}}},
                {"LINE", {{"px", 8}, {"py", 268}, {"cx", 244}, {"cy", 2}}},
                {"STC_NUM", {{"px", 12}, {"py", 276}, {"cx", 160}, {"cy", 16}}}}}});
}

bool PaintGardenSprite(const UiSpriteEntry& row, const PageFill& fill) {
    if (row.id != 3202) return false;
    // The furniture list's icon: a chair on a framed tile.
    fill(row.x, row.y, row.width, row.height, 0xFF5A3A22);
    fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFFE8D0A0);
    fill(row.x + 9, row.y + 6, 4, 20, 0xFF7A4A22);
    fill(row.x + 9, row.y + 16, 14, 4, 0xFF7A4A22);
    fill(row.x + 19, row.y + 16, 4, 10, 0xFF7A4A22);
    return true;
}

}  // namespace tools
