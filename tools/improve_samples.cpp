#include "tools/improve_samples.h"

#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// A piece of equipment: its name and kind, the sample sword's or vest's picture.
std::string ImprovePieceRow(int id, const std::string& name, const char* kind, int picture) {
    return FullItemRow({{0, std::to_string(id)}, {2, std::to_string(picture)}, {3, name}, {5, kind}, {6, "300"}});
}

}  // namespace

void AppendImproveSampleWindows(std::string& xml) {
    AppendSampleWindows(xml, {{"UI_FUSIONRELEASE_WND",
                               {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 280}, {"cy", 240}}},
                                {"STATIC", {{"px", 10}, {"py", 20}, {"cx", 250}, {"cy", 14}}}}}});
    for (const char* name : {"UI_REINFORCE_LIST", "UI_REFORTIFY_LIST", "UI_FUSIONRELEASE_LIST_WND"}) {
        AppendSampleWindows(xml, {{name,
                                   {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 260}, {"cy", 300}}},
                                    {"OKBTN", {{"px", 54}, {"py", 271}, {"cx", 56}, {"cy", 16}}},
                                    {"CANCELBTN", {{"px", 150}, {"py", 271}, {"cx", 56}, {"cy", 16}}}}}});
    }
}

std::string ImproveSampleTexts() {
    std::string text = "# Item improvement lists.\r\n";
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_POTENTIALFORCELIST_TITLE", "Potential force: choose an item");
    row("GAME_REFORTIFYLIST_TITLE", "Re-fortify: choose an item");
    row("GAME_FUSIONRELEASE_LIST_TITLE", "Fusion release: choose an item");
    row("GAME_FUSIONRELEASE_TITLE", "Fusion release");
    row("GAME_FUSIONRELEASE_BEFORE", "The item now");
    row("GAME_FUSIONRELEASE_AFTER", "After the release");
    row("GAME_FUSIONRELEASE_CALL", "The fused item comes free.");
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
    row("GAME_POTENTIALFORCE_OK", " holds a new potential.");
    row("GAME_POTENTIALFORCE_ERR1", "The potential force failed.");
    row("GAME_POTENTIALFORCE_ERR2", "You lack the potential.");
    row("GAME_POTENTIALFORCE_ERR3", "The item cannot take a potential.");
    row("GAME_POTENTIALFORCE_ERR4", "You lack the gold.");
    row("GAME_POTENTIALFORCE_ERR5", "The potential force is not available now.");
    row("GAME_POTENTIALFORCE_ERR6", "The bonus rate has changed.");
    row("GAME_POTENTIALFORCE_ERR6_DLG", "The rate has changed. Check it and try again.");
    row("GAME_ITEM_RISE_STATUS_1", "DEX");
    row("GAME_ITEM_RISE_STATUS_2", "INT");
    row("GAME_ITEM_RISE_STATUS_3", "VIT");
    row("GAME_ITEM_RISE_STATUS_4", "AGI");
    row("GAME_ITEM_RISE_STATUS_5", "MND");
    return text;
}

std::string ImproveSampleItemRows() {
    return ImprovePieceRow(6101, "Rune blade", "SWORD", 5701) +
           ImprovePieceRow(6102, "Warden's mail", "ARMOR_UPPER", 5702) +
           ImprovePieceRow(6103, "Sealed saber", "SWORD", 5701) +
           ImprovePieceRow(6104, "Gilded vest", "ARMOR_UPPER", 5702) +
           ImprovePieceRow(6105, "Twin-forged blade", "SWORD", 5701) +
           ImprovePieceRow(6106, "Ember look cloak", "ARMOR_UPPER", 5702);
}

}  // namespace tools
