#include "tools/unit_setting_samples.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "tools/hud_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kUnitSampleIconArchive = 2;

// The formation on the left (three units 100 apart: number, three members,
// the effect texts), the candidates on the right (11 rows of 5) with their
// scroll bar, OK below.
const std::initializer_list<SampleLayoutWindow> kUnitSettingWindows = {
    {"UI_UNITSETTING_WND",
     {{"BASE", {{"px", 0}, {"py", 0}, {"cx", 520}, {"cy", 476}, {"addy", 100}}},
      {"UNITNO", {{"px", 10}, {"py", 24}, {"cx", 48}, {"cy", 14}}},
      {"UNITICON", {{"px", 10}, {"py", 42}, {"cx", 32}, {"cy", 32}}},
      {"UNITLEADER", {{"px", 11}, {"py", 43}, {"cx", 10}, {"cy", 10}}},
      {"STC0", {{"px", 124}, {"py", 24}, {"cx", 52}, {"cy", 14}}},
      {"STC1", {{"px", 124}, {"py", 96}, {"cx", 52}, {"cy", 14}}},
      {"STC2", {{"px", 178}, {"py", 24}, {"cx", 122}, {"cy", 14}}},
      {"STC3", {{"px", 178}, {"py", 42}, {"cx", 122}, {"cy", 14}}},
      {"STC4", {{"px", 178}, {"py", 58}, {"cx", 122}, {"cy", 14}}},
      {"STC5", {{"px", 178}, {"py", 74}, {"cx", 122}, {"cy", 14}}},
      {"STC6", {{"px", 178}, {"py", 96}, {"cx", 122}, {"cy", 14}}},
      {"TAG_PARTNER", {{"px", 314}, {"py", 22}, {"cx", 180}, {"cy", 16}}},
      {"ITEMICON", {{"px", 314}, {"py", 42}, {"cx", 32}, {"cy", 32}}},
      {"SCBAR", {{"px", 496}, {"py", 42}, {"cx", 16}, {"cy", 392}}},
      {"LINE0", {{"px", 306}, {"py", 22}, {"cx", 2}, {"cy", 414}}},
      {"LINE1", {{"px", 6}, {"py", 118}, {"cx", 296}, {"cy", 2}}},
      {"LINE2", {{"px", 6}, {"py", 218}, {"cx", 296}, {"cy", 2}}},
      {"LINE3", {{"px", 6}, {"py", 440}, {"cx", 508}, {"cy", 2}}},
      {"BTN_OK", {{"px", 232}, {"py", 450}, {"cx", 56}, {"cy", 16}}}}},
};

struct UnitSampleItem {
    uint32_t id;
    const char* partnerId;
    const char* name;
    uint32_t argb;
};
constexpr UnitSampleItem kUnitSampleItems[] = {
    {kUnitSampleItemIds[0], "1", "Ember fox cub", 0xFFD07030},
    {kUnitSampleItemIds[1], "1", "Ash fox", 0xFF906050},
    {kUnitSampleItemIds[2], "2", "Sable owlet", 0xFF505070},
    {kUnitSampleItemIds[3], "2", "Dusk owl", 0xFF303058},
};

}  // namespace

std::string UnitSettingSampleTexts() {
    std::string rows;
    const auto row = [&rows](std::string_view key, std::string_view text) {
        rows.append(key).append(",\"").append(text).append("\"\r\n");
    };
    row("GAME_UNITSETTING_TITLE", "Unit formation");
    row("GAME_UNITSETTING_TAG0", "Effect");
    row("GAME_UNITSETTING_TAG1", "Target");
    row("GAME_UNITSETTING_PARTNER", "Partners");
    row("GAME_UNITSETTING_APPLYBOX", "Use this formation?");
    row("GAME_UNITSETTING_CLOSEBOX", "Close and undo every change?");
    row("GAME_UNITSETTING_CHECK_ERR", "A member of unit %d cannot join.");
    row("GAME_UNITSETTING_PARTNER_INFO_ERR-1", "That partner cannot be placed.");
    row("GAME_UNITSETTING_NOT_CHANGE", "(fixed)");
    row("GAME_UNITSETTING_TARGET_UNIT", "Unit");
    row("GAME_UNITSETTING_TARGET_PLAYER", "Player");
    row("GAME_UNITSETTING_TARGET_PARTNER", "Partner");
    row("GAME_UNITSETTING_TARGET_SEPARATE", " / ");
    row("GAME_PVPRANKING_TITLE", "PVP ranking");
    row("GAME_PVPRANKING_OUTOFRANK", "-");
    row("GAME_PVPRANKING_PVPBONUS", "PVP bonus %d");
    return rows;
}

void AppendUnitSettingSampleWindows(std::string& xml) { AppendSampleWindows(xml, kUnitSettingWindows); }

bool PaintUnitSettingSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 3837 && id <= 3839) {  // unit numbers
        static constexpr std::string_view kNames[3] = {"UNIT 1", "UNIT 2", "UNIT 3"};
        fill(row.x, row.y, row.width, row.height, 0xFF5A3A1A);
        PaintSpriteRim(fill, row, 0xFFE0C080);
        PaintSpriteLabel(fill, row, kNames[id - 3837], 0xFFFFF0D0);
        return true;
    }
    if (id == 762 || id == 763) {  // the ranking's column captions: rank, score
        fill(row.x, row.y, row.width, row.height, 0xFF3A2A1A);
        PaintSpriteLabel(fill, row, id == 762 ? "RANK" : "SCORE", 0xFFFFF0D0);
        return true;
    }
    return false;
}

std::string UnitSettingSampleItemRows() {
    std::string rows;
    for (const UnitSampleItem& item : kUnitSampleItems) {
        const std::string id = std::to_string(item.id);
        rows += id + "," + item.partnerId + "," + id + "," + item.name + ",,PARTNER,100\r\n";
    }
    return rows;
}

// Unit id, then per member: combat NPC id, picture id, member kind (2: the
// player's partner), mark flag. The second unit keeps a fixed guard.
std::string UnitSettingSampleUnitRows() {
    return "41,0,0,2,1,0,0,2,0,0,0,2,0\r\n"
           "42,0,0,2,1,0,0,2,0,1,0,0,0\r\n"
           "43,0,0,2,1,0,0,2,0,0,0,2,0\r\n";
}

// Effect id, name, three condition sets, three lines: two animals hunt as a
// pack, an animal and a bird work the sky and the ground, two animals and a
// bird make a wild host.
std::string UnitSettingSampleEffects() {
    return "1,Pack hunt,1,1,0,1,2,0\r\n"
           "2,Sky and claw,1,2,0,3,0,0\r\n"
           "4,Wild host,1,1,2,1,2,3\r\n";
}

std::string UnitSettingSampleConditionSets() { return "1,ANIMAL\r\n2,BIRD\r\n3,HUMAN,1000000,999999\r\n"; }

// Ranges of the sums (ranks, first values, second values): the first values
// below 10, or 10 and more.
std::string UnitSettingSampleRanges() { return "1,-128,384,0,9,0,765\r\n2,-128,384,10,765,0,765\r\n"; }

// Lines of table keys 0 (the story fields) and 1 (the rift): name, base
// value, five (range, value) pairs, targets player, partner, unit.
std::string UnitSettingSampleEffectLines() {
    std::string rows;
    for (const char* key : {"0", "1"}) {
        rows += std::string(key) + ",1,0,Attack +,5,1,5,2,10,0,0,0,0,0,0,1,1,0\r\n";
        rows += std::string(key) + ",2,0,Defence +,3,2,8,0,0,0,0,0,0,0,0,0,0,1\r\n";
        rows += std::string(key) + ",3,0,Speed +,2,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n";
    }
    return rows;
}

void AddUnitSettingSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id != kUnitSampleIconArchive) return;
    for (const UnitSampleItem& item : kUnitSampleItems) {
        const std::vector<uint8_t> picture = SampleIconPicture(item.argb);
        writer.Add(std::to_string(item.id) + "p.TGA", std::span<const uint8_t>(picture));
    }
}

}  // namespace tools
