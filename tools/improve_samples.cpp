#include "tools/improve_samples.h"

#include <span>
#include <utility>
#include <vector>

#include "tools/hud_samples.h"
#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// A piece of equipment: its name and kind, the sample sword's or vest's
// picture, and any further columns.
std::string ImprovePieceRow(int id, const std::string& name, const char* kind, int picture,
                            std::vector<std::pair<int, std::string>> more = {}) {
    std::vector<std::pair<int, std::string>> columns = {
        {0, std::to_string(id)}, {2, std::to_string(picture)}, {3, name}, {5, kind}, {6, "300"}};
    columns.insert(columns.end(), more.begin(), more.end());
    return FullItemRow(columns);
}

// The re-fortify window's status kinds 0..9: the icons' items (90000043..)
// with their names and pictures (6401..6410).
constexpr const char* kReFortifyKindNames[10] = {"HP",          "Strength",    "Magic",      "Critical",
                                                 "Water power", "Wind power",  "Earth power", "Light power",
                                                 "Dark power",  "Neutral power"};
constexpr uint32_t kReFortifyKindColours[10] = {0xFFE04848, 0xFFE09030, 0xFF6070E0, 0xFFF0D040, 0xFF3090E0,
                                                0xFF60C080, 0xFFA07040, 0xFFF0F0C0, 0xFF704090, 0xFFB0B0B0};

}  // namespace

void AppendImproveSampleWindows(std::string& xml) {
    AppendSampleWindows(xml, {{"UI_REFORTIFY_WND", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 550}, {"cy", 400}}}}}});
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
    row("GAME_REFORTIFY_TITLE", "Re-fortify");
    row("GAME_REFORTIFY_MATERIAL", "Status kinds to pick");
    row("GAME_REFORTIFY_AFTER", "Status, value and change");
    row("GAME_REFORTIFY_SATIC_1", "Picks made: %d");
    row("GAME_REFORTIFY_SATIC_2", "Picks: %d of %d");
    row("GAME_REFORTIFY_MSBGBOX", "Re-fortify the item with these picks?");
    row("GAME_REFORTIFY_OK", " has been re-fortified.");
    row("GAME_REFORTIFY_ERR", "The re-fortify failed.");
    row("GAME_ITEM_RISE_STATUS_1", "DEX");
    row("GAME_ITEM_RISE_STATUS_2", "INT");
    row("GAME_ITEM_RISE_STATUS_3", "VIT");
    row("GAME_ITEM_RISE_STATUS_4", "AGI");
    row("GAME_ITEM_RISE_STATUS_5", "MND");
    return text;
}

std::string ImproveSampleItemRows() {
    return ImprovePieceRow(6101, "Rune blade", "SWORD", 5701) +
           ImprovePieceRow(6102, "Warden's mail", "ARMOR_UPPER", 5702,
                           {{40, "30"}, {58, "12"}, {59, "4"}, {61, "2"}, {71, "5"}}) +
           ImprovePieceRow(6103, "Sealed saber", "SWORD", 5701) +
           ImprovePieceRow(6104, "Gilded vest", "ARMOR_UPPER", 5702) +
           ImprovePieceRow(6105, "Twin-forged blade", "SWORD", 5701) +
           ImprovePieceRow(6106, "Ember look cloak", "ARMOR_UPPER", 5702) + ReFortifyKindRows();
}

std::string ReFortifyKindRows() {
    std::string rows;
    for (int k = 0; k < 10; ++k) {
        rows += FullItemRow({{0, std::to_string(90000043 + k)},
                             {2, std::to_string(6401 + k)},
                             {3, kReFortifyKindNames[k]},
                             {5, "NONE"}});
    }
    return rows;
}

void AddImproveSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kItemIcons = 2;
    if (id != kItemIcons) return;
    for (int k = 0; k < 10; ++k) {
        const std::vector<uint8_t> picture = SampleIconPicture(kReFortifyKindColours[k]);
        writer.Add(std::to_string(6401 + k) + "p.TGA", std::span<const uint8_t>(picture));
    }
}

}  // namespace tools
