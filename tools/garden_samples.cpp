#include "tools/garden_samples.h"

#include "tools/ui_resource_samples.h"

namespace tools {

std::string GardenSampleTexts() {
    std::string text = "# Flying garden, castle and farm windows.\r\n";
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_FLYGARDEN_WAREHOUSE_WND", "Garden warehouse");
    row("GAME_FLYGARDEN_WH_TEXT", "Stored");
    row("GAME_FLYGARDEN_WH_OVER", "The garden warehouse is full.");
    return text;
}

void AppendGardenSampleWindows(std::string& xml) { (void)xml; }

}  // namespace tools
