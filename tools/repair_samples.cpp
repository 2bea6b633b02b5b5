/*
 * Supplies the repair windows' sample content in pieces that callers merge into larger ones:
 * window layouts added to a shared XML text, lines of the text table, rows of the item table and
 * icon pictures for one archive. The rows and the icons meet through the item ids 6151 to 6156,
 * which open the rows and begin the icon names. No state is kept between calls.
 */
#include "tools/repair_samples.h"

#include <span>
#include <utility>
#include <vector>

#include "tools/hud_samples.h"
#include "tools/item_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// A piece the mender works on: id, name, kind, base maximum durability
// (column 21; 0 for the pets, which only the pet repair mends).
std::string MenderItemRow(const char* id, const char* name, const char* kind, const char* maxDurability,
                          const char* description) {
    // Column 2 names the picture and repeats the id, so row 6151 goes with the icon 6151p.TGA
    // added below. A new piece needs both its row here and an icon of that name.
    return FullItemRow({{0, id}, {2, id}, {3, name}, {5, kind}, {6, "300"}, {7, "10"}, {8, "10"}, {21, maxDurability},
                        {86, "1"}, {87, "1"}, {90, "1"}, {91, "1"}, {175, description}});
}

}  // namespace

void AppendRepairSampleWindows(std::string& xml) {
    AppendSampleWindows(xml, {
                                 {"UI_REPAIR", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 220}, {"cy", 340}}}}},
                                 {"UI_PET_REPAIR", {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 345}, {"cy", 326}}}}},
                             });
}

std::string RepairSampleTexts() {
    std::string text = "# Repair windows.\r\n";
    // The value is put between double quotes without escaping, so a text must not hold a double
    // quote itself.
    auto row = [&text](const char* key, const char* value) { text += std::string(key) + ",\"" + value + "\"\r\n"; };
    row("GAME_REPAIR_TITLE", "Repair");
    row("GAME_MAX_REPAIR_TITLE", "Restore durability");
    row("GAME_RESET_POTENTIAL_TITLE", "Reset potential");
    row("GAME_REPAIR_HAVENT_ITEM", "You carry nothing that needs a repair.");
    row("GAME_RESET_POTENTIAL_EMPTY", "You carry nothing whose potential could be reset.");
    // The %s here and the %d in the fee, days and durability lines are filled in when the text is
    // shown, so an edited text must keep the same marks in the same order.
    row("GAME_RESET_POTENTIAL_CONFIRM", "Reset the potential of %s?");
    row("GAME_REPAIR_TITLE_PET_0", "Mend a pet");
    row("GAME_REPAIR_TITLE_PET_1", "Mend pets");
    row("GAME_REPAIR_NOT_TRANCE_0", "This pet is resting and cannot be mended now.");
    row("GAME_REPAIR_NOT_TRANCE_1", "This pet is out with you; put it away first.");
    row("GAME_REPAIR_NOT_TRANCE_2", "This pet needs no mending.");
    row("GAME_REPAIR_PARAM_0", "Fee: %d G$r");
    row("GAME_REPAIR_PARAM_1", "Days in care: %d$r");
    row("GAME_REPAIR_PARAM_2", "Durability restored: %d$r");
    row("GAME_REPAIR_TRANCE", "Leave the pet with the mender?");
    return text;
}

std::string RepairSampleItemRows() {
    return MenderItemRow("6151", "Worn longsword", "SWORD", "40", "A longsword with a chipped edge.") +
           MenderItemRow("6152", "Cracked buckler", "SHIELD", "30", "A small shield, split along the rim.") +
           MenderItemRow("6153", "Hunter's bow", "BOW", "35", "Its string has been replaced often.") +
           MenderItemRow("6154", "Fox companion", "PET", "0", "A red fox that follows its keeper.") +
           MenderItemRow("6155", "Owl companion", "PET", "0", "A grey owl, awake at night.") +
           MenderItemRow("6156", "Slime companion", "PET", "0", "A cheerful green slime.");
}

void AddRepairSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    constexpr ArchiveId kItemIcons = 2;
    // The tree builder calls this for each archive id in turn; returning here keeps the icons out
    // of the other archives.
    if (id != kItemIcons) return;
    const std::pair<const char*, uint32_t> icons[] = {
        {"6151p.TGA", 0xFFA8B0C0}, {"6152p.TGA", 0xFF9A6A3A}, {"6153p.TGA", 0xFF70A040},
        {"6154p.TGA", 0xFFE07020}, {"6155p.TGA", 0xFFA0A0A0}, {"6156p.TGA", 0xFF40D060}};
    for (const auto& [name, colour] : icons) {
        const std::vector<uint8_t> picture = SampleIconPicture(colour);
        writer.Add(name, std::span<const uint8_t>(picture));
    }
}

}  // namespace tools
