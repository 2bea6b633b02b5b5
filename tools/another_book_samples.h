#pragma once
// The sample another-world book: its entries (shared with the local realm,
// which plays the book), the rows of "another_page.csv" and
// "another_skill_exptable.csv", and its items.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

inline constexpr uint32_t kRealmFrostShardId = 5901;
inline constexpr uint32_t kRealmEmberSealId = 5902;

// One entry of the realm's book table (the sample another_page.csv rows are
// written from these).
struct RealmBookEntry {
    uint16_t id = 0;
    const char* name = "";
    uint8_t tab = 0;
    int32_t picture = 0;
    std::array<uint32_t, 8> pieceItems{};
    std::array<uint32_t, 5> makeItems{};  // the item that makes level k + 1 (index 0 unused)
    std::array<uint16_t, 2> skills{};
};
inline const std::vector<RealmBookEntry>& RealmBookEntries() {
    static const std::vector<RealmBookEntry> entries = {
        {101, "Ember Tale", 0, 1, {5911, 5912, 5913, 5914, 5915, 5916, 5917, 5918}, {0, 5921, kRealmEmberSealId, 5923, 5924},
         {3001, 3002}},
        {102, "Frost Tale", 0, 2, {kRealmFrostShardId, 5932, 5933, 5934, 5935, 5936, 5937, 5938}, {0, 5941, 5942, 5943, 5944},
         {3011, 0}},
        {103, "Gale Tale", 0, 3, {5951, 5952, 5953, 5954, 5955, 5956, 5957, 5958}, {0, 5961, 5962, 5963, 5964}, {3021, 3022}},
        {111, "Tide Tale", 1, 4, {5971, 5972, 5973, 5974, 5975, 5976, 5977, 5978}, {0, 5981, 5982, 5983, 5984}, {3031, 0}},
    };
    return entries;
}
// The skills the book's entries carry, with their names (ten levels each in
// the sample skill table).
struct AnotherBookSkill {
    int16_t id;
    const char16_t* name;
};
inline constexpr AnotherBookSkill kAnotherBookSkills[] = {
    {3001, u"Ember Strike"}, {3002, u"Cinder Veil"}, {3011, u"Frost Lance"},
    {3021, u"Gale Step"},    {3022, u"Tailwind"},    {3031, u"Tide Call"},
};
inline constexpr int32_t kAnotherBookSkillLevels = 10;
// Experience a book skill needs for level L: 100 x L x L.
inline int64_t BookSkillTotal(int32_t level) { return 100LL * level * level; }

// The sample table rows: another_page.csv (levels 1..5 of every entry) and
// another_skill_exptable.csv; the item rows of the shard and the seal.
std::string AnotherBookPageRows();
std::string AnotherBookSkillExpRows();
std::string AnotherBookItemRows();
std::string AnotherBookTexts();
// The book window and its mini form in the layout document.
void AppendAnotherBookSampleWindows(std::string& xml);
// The book's pictures (frames, marks, entry pictures) in texture pack 14.
void AddAnotherBookSampleRecords(ArchiveId id, ArchiveWriter& writer);
// The book's buttons, state icons and tabs on sprite page 32.
bool PaintAnotherBookSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
