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

inline constexpr uint32_t kRealmFrostShardId = 5701;
inline constexpr uint32_t kRealmEmberSealId = 5702;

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
        {101, "Ember Tale", 0, 1, {5711, 5712, 5713, 5714, 5715, 5716, 5717, 5718}, {0, 5721, kRealmEmberSealId, 5723, 5724},
         {3001, 3002}},
        {102, "Frost Tale", 0, 2, {kRealmFrostShardId, 5732, 5733, 5734, 5735, 5736, 5737, 5738}, {0, 5741, 5742, 5743, 5744},
         {3011, 0}},
        {103, "Gale Tale", 0, 3, {5751, 5752, 5753, 5754, 5755, 5756, 5757, 5758}, {0, 5761, 5762, 5763, 5764}, {3021, 3022}},
        {111, "Tide Tale", 1, 4, {5771, 5772, 5773, 5774, 5775, 5776, 5777, 5778}, {0, 5781, 5782, 5783, 5784}, {3031, 0}},
    };
    return entries;
}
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
