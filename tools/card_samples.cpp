#include "tools/card_samples.h"

namespace tools {

std::string CardSampleTexts() {
    std::string text = "# Iris card and DEM windows.\r\n";
    auto row = [&text](const std::string& key, const std::string& value) {
        text += key + ",\"" + value + "\"\r\n";
    };
    row("GAME_DEMIC_TITLE", "Chip panel");
    row("GAME_DEMIC_TEST_TITLE", "Chip estimate");
    const char* categories[11] = {"Power chips", "Guard chips", "Speed chips", "Aim chips",   "Mind chips", "Luck chips",
                                  "Blade skills", "Shot skills", "Arcane skills", "Aid skills", "Cores"};
    for (int i = 0; i < 11; ++i) row("GAME_DEMIC_CHIP_LIST_" + std::to_string(i), categories[i]);
    const char* statuses[6] = {"STR", "DEX", "INT", "VIT", "AGI", "MAG"};
    for (int i = 0; i < 6; ++i) row("GAME_DEMIC_CHIP_STATUS_" + std::to_string(i), statuses[i]);
    for (int i = 0; i < 15; ++i) row("GAME_DEMIC_CHIP_CATEGORY_" + std::to_string(i), "Value " + std::to_string(i + 1));
    row("GAME_DEMIC_PANEL_CHANGE_ERROR", "Start editing this page?");
    row("GAME_DEMIC_PANEL_VCASH_ERROR", "This page has lapsed. Edit it anew?");
    row("GAME_DEMIC_PANEL_LOCK_ERROR", "Save this page?");
    row("GAME_DEMIC_PANEL_INIT_ERROR", "Take every chip off this page?");
    row("GAME_DEMIC_LOCK_PAGEM_MOVE", "Save this page before leaving it?");
    row("GAME_DEMIC_ENGAGE_EP_ERROR", "Lay an engage chip here?");
    row("GAME_DEMIC_ENGAGE_REMOVE_ERROR", "Move the engage chips?");
    row("GAME_DEMIC_PANEL_IN_ERROR_0", "No more chips of this kind fit.");
    row("GAME_DEMIC_PANEL_IN_ERROR_2", "A core chip is already laid.");
    row("GAME_DEMIC_PANEL_IN_ERROR_3", "Your level is too low for this chip.");
    row("GAME_DEMIC_PANEL_IN_ERROR_4", "No more skills fit on the panel.");
    for (int i = 0; i < 3; ++i) row("GAME_DEMIC_RESET_ERROR_" + std::to_string(i), "The page cannot be edited now.");
    for (int i = 0; i < 9; ++i) row("GAME_DEMIC_LOCK_ERROR_" + std::to_string(i), "The page could not be saved.");
    for (int i = 1; i <= 2; ++i) row("GAME_DEMIC_ENGAGE_ERROR_" + std::to_string(i), "The engage chip cannot move.");
    return text;
}

}  // namespace tools
