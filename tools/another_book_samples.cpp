/*
 * Builds the sample data of the another-world book as CSV rows, interface texts, a window layout,
 * pictures and painted sprites. The page rows, the experience rows and the entry pictures are
 * generated from RealmBookEntries, so entry ids, skills and picture numbers agree between them.
 * The row and text builders return new strings, while the layout, archive and sprite functions
 * write into what the caller passes. These functions keep no state between calls and can run in
 * any order. The archive and sprite functions first look at the id they get and do nothing for one
 * that isn't theirs.
 */
#include "tools/another_book_samples.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "tools/texture_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

// Tied to makeItems, which has five slots and is indexed by level - 1: a sixth level would read
// past its end. The skill rows also derive their ten levels from it.
constexpr int32_t kSampleBookLevels = 5;
// The status values fill columns 35 to 53, so 54 is the smallest width that holds them.
constexpr size_t kSampleBookColumns = 54;
// Has to stay above 175, the highest column the item rows write.
constexpr size_t kSampleItemColumns = 180;

// Joins cells with commas and ends the row with CR LF. Cells are written as they are, without
// quotes or escapes, so a comma inside a cell would shift the columns after it. No cells at all
// give a bare line end.
std::string JoinSampleBookColumns(const std::vector<std::string>& cols) {
    std::string row;
    for (size_t i = 0; i < cols.size(); ++i) row += (i != 0 ? "," : "") + cols[i];
    return row + "\r\n";
}

}  // namespace

// Writes one row per entry and level, so the four entries at five levels give 20 rows. Name, tab,
// picture and piece items repeat on each level; the make item, the skill limits and the status
// values change with it.
std::string AnotherBookPageRows() {
    std::string rows;
    for (const RealmBookEntry& e : RealmBookEntries()) {
        for (int32_t level = 1; level <= kSampleBookLevels; ++level) {
            // Starting from "0" gives the columns not set below a number to parse: 13 to 20, 22,
            // 27 to 34, and the cells of a missing skill.
            std::vector<std::string> cols(kSampleBookColumns, "0");
            cols[0] = std::to_string(e.id);
            cols[1] = e.name;
            cols[2] = std::to_string(e.tab);
            cols[3] = std::to_string(level);
            // The same number names the picture file in AddAnotherBookSampleRecords: picture 1
            // belongs to 0001.png.
            cols[4] = std::to_string(e.picture);
            // The eight piece items take columns 5 to 12.
            for (size_t k = 0; k < 8; ++k) cols[5 + k] = std::to_string(e.pieceItems[k]);
            // Index 0 holds 0, so level 1 names no make item. Level 3 of Ember Tale reads index 2,
            // which is the ember seal.
            cols[21] = std::to_string(e.makeItems[static_cast<size_t>(level - 1)]);
            // Skills: id and the max level this row allows.
            for (size_t s = 0; s < 2; ++s) {
                // A skill id of 0 means the entry has no skill in that slot. Frost Tale has one
                // skill, so its columns 25 and 26 both stay "0" rather than showing a level limit
                // without a skill.
                if (e.skills[s] == 0) continue;
                cols[23 + 2 * s] = std::to_string(e.skills[s]);
                // Two skill levels per book level: level 5 allows skill level 10, which is also
                // the last level AnotherBookSkillExpRows writes.
                cols[24 + 2 * s] = std::to_string(level * 2);
            }
            // Status values: six basic, three secondary, ten further.
            for (size_t v = 0; v < 19; ++v)
                cols[35 + v] = std::to_string((v % 3 == 2 ? -1 : 1) * level * static_cast<int32_t>(v + 1));
            rows += JoinSampleBookColumns(cols);
        }
    }
    return rows;
}

// Each row holds entry id, skill id, level and the total experience from BookSkillTotal. Level 3
// of skill 3001 in Ember Tale gives 101,3001,3,900. The total counts from zero and isn't the step
// from the level before.
std::string AnotherBookSkillExpRows() {
    std::string rows;
    for (const RealmBookEntry& e : RealmBookEntries()) {
        for (uint16_t skill : e.skills) {
            // An empty skill slot would otherwise produce ten rows for skill 0.
            if (skill == 0) continue;
            // Runs to 10, the highest skill level a page row allows, so each limit in the page
            // table has its total here.
            for (int32_t level = 1; level <= 2 * kSampleBookLevels; ++level)
                rows += std::to_string(e.id) + "," + std::to_string(skill) + "," + std::to_string(level) + "," +
                        std::to_string(BookSkillTotal(level)) + "\r\n";
        }
    }
    return rows;
}

// Writes the item rows for two items the book table refers to: the frost shard is the first piece
// of Frost Tale, and the ember seal makes level 3 of Ember Tale.
std::string AnotherBookItemRows() {
    struct Item {
        uint32_t id;
        const char* name;
        const char* kind;
    } const items[] = {{kRealmFrostShardId, "Frost shard", "ANOTHER_PIECE"}, {kRealmEmberSealId, "Ember seal", "USE"}};
    std::string rows;
    for (const Item& item : items) {
        std::vector<std::string> cols(kSampleItemColumns, "0");
        cols[0] = std::to_string(item.id);
        // The id goes into column 2 as well as column 0.
        cols[2] = cols[0];
        cols[3] = item.name;
        // Cleared so the cell is empty text instead of the default "0"; column 175 gets the same
        // treatment.
        cols[4] = "";
        cols[5] = item.kind;
        cols[6] = "100";
        cols[175] = "";
        rows += JoinSampleBookColumns(cols);
    }
    return rows;
}

// Builds the key and text table for the book window and the experience distribution window.
// Placeholders such as %d and %s are stored as they stand; whoever formats a text has to pass
// values of the same number, order and type.
std::string AnotherBookTexts() {
    std::string text = "# Another-world book.\r\n";
    // The value is quoted so that it may contain commas, as the distribution help text does. A
    // double quote inside a value isn't escaped and would end the field early.
    auto row = [&text](const std::string& key, const std::string& value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_ANOTHERTALEWINDWND_TITLE", "Another World Book");
    row("GAME_ANOTHERTALEWINDWND_EQUIP", "Equipped");
    row("GAME_ANOTHERTALEWINDWND_EXP_TAG", "Experience");
    row("GAME_ANOTHERTALEWINDWND_COMP", "Level %d");
    row("GAME_ANOTHERTALEWINDWND_CHECK", "Show piece counts");
    row("GAME_ANOTHERTALEWINDWND_ROM_NUM", "*");
    row("GAME_ANOTHERTALEWINDWND_STATUS_TAG", "Status");
    row("GAME_ANOTHERTALEWINDWND_STATUS_EQUIP", "Entry");
    row("GAME_ANOTHERTALEWINDWND_STATUS_CHANGE", "Transform");
    // The position of a name becomes the number at the end of its key, so STATUS_0 is STR and
    // STATUS_20 is RES. Reordering the list relabels the values. With fewer than 21 names the
    // remaining pointers would be null, and building a string from one is undefined.
    static constexpr const char* kStatus[21] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK", "HP",  "MP",  "SP",  "ATK", "DEF",
                                                "MATK", "MDEF", "HIT", "FLEE", "CRI", "ASPD", "CSPD", "MOVE", "WGT", "RES"};
    for (int32_t k = 0; k < 21; ++k) row("GAME_ANOTHERTALEWINDWND_STATUS_" + std::to_string(k), kStatus[k]);
    row("GAME_ANOTHERTALEWINDWND_HELP_MAKE", "Make the next level");
    row("GAME_ANOTHERTALEWINDWND_HELP_IMG0", "Set a part with %s");
    row("GAME_ANOTHERTALEWINDWND_HELP_IMG1", " (%d parts set)");
    row("GAME_ANOTHERTALEWINDWND_HELP_SKILLLV", "The highest level this entry's level allows");
    row("GAME_ANOTHERTALEWINDWND_HELP_SKILLLV_MAX", "The skill is at its highest level");
    row("GAME_ANOTHERTALEWINDWND_HELP_STATUS_MINUS", "Fold the status");
    row("GAME_ANOTHERTALEWINDWND_HELP_STATUS_PLUS", "Show the status");
    row("GAME_ANOTHERTALEWINDWND_MSG_CHANGE", "Equip this entry?");
    row("GAME_ANOTHERTALEWINDWND_MSG_REMOVE", "Take off the equipped entry?");
    row("GAME_ANOTHERTALEWINDWND_MSG_PIECE", "Set a part with %s?");
    // Takes three item names where the plain prompt takes one.
    row("GAME_ANOTHERTALEWINDWND_MSG_PIECE_1", "Set a part with %s? (Cancel offers %s instead of %s)");
    row("GAME_ANOTHERTALEWINDWND_MSG_PIECE_2", "Set a part with %s?");
    row("GAME_ANOTHERTALEWINDWND_MSG_PIECE_3", "This piece cannot have more parts than the level allows.");
    row("GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_0", "This piece is complete.");
    row("GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_1", "You have no %s.");
    row("GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_2", "You have neither %s nor %s.");
    row("GAME_ANOTHERTALEWINDWND_MSG_MAKE_0", "Make this entry?");
    row("GAME_ANOTHERTALEWINDWND_MSG_MAKE_1", "Make the next level with %s?");
    row("GAME_ANOTHERTALEWINDWND_MSG_MAKE_1_1", "Make the next level with %s? (Cancel offers %s instead of %s)");
    row("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_0", "This entry is complete.");
    row("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_1", "Every piece needs more parts first.");
    row("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_2", "You have no %s.");
    row("GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_2_1", "You have neither %s nor %s.");
    row("GAME_ANOTHERTALEWINDWND_UPDATE_ERR1", "The book could not be opened.");
    row("GAME_ANOTHERTALEWINDWND_PIECE_ERR0", "A part was set.");
    row("GAME_ANOTHERTALEWINDWND_PIECE_ERR1", "The item is not in your bag.");
    row("GAME_ANOTHERTALEWINDWND_PIECE_ERR2", "The piece takes no more parts.");
    // The name comes first and the level second; swapping the fields would hand a number to %s.
    row("GAME_ANOTHERTALEWINDWND_MAKE_ERR0", "%s reached level %d.");
    // The hyphen belongs to the key: the suffix is the number -1, next to the 0 of the success
    // text.
    row("GAME_ANOTHERTALEWINDWND_MAKE_ERR-1", "The entry could not be made.");
    row("GAME_ANOTHERTALEWINDWND_CHANGE_ERR0", "The entry is equipped.");
    row("GAME_ANOTHERTALEWINDWND_CHANGE_ERR4", "The entry is not made yet.");
    row("GAME_ANOTHERTALEWINDWND_REMOVE_ERR0", "The entry was taken off.");
    row("GAME_ANOTHERDISTRIBUTEWND_TITLE", "Distribute Experience");
    row("GAME_ANOTHERDISTRIBUTEWND_EXP0_TAG", "Experience");
    row("GAME_ANOTHERDISTRIBUTEWND_EXP1_TAG", "Left after");
    row("GAME_ANOTHERDISTRIBUTEWND_SYMBOL_RIGHT", ">");
    row("GAME_ANOTHERDISTRIBUTEWND_DETAIL", "Type an amount for a skill or fill it to its next level, then distribute.");
    row("GAME_ANOTHERDISTRIBUTEWND_NEXTBTN", "Fill to the next level");
    row("GAME_ANOTHERDISTRIBUTEWND_SKILLMAX", "Highest level reached");
    row("GAME_ANOTHERDISTRIBUTEWND_NEXTLV_ERR", "%s more experience is needed for the next level.");
    row("GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR0", "The experience was distributed.");
    row("GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR1", "The experience could not be distributed.");
    return text;
}

// Appends both book windows to the caller's document. Some sizes depend on the pictures made
// below: ANOTHER_IMG_BG is 190 square like the frames and ANOTHER_IMG is 150 square like the entry
// pictures, set 20 pixels in on each side. The skill gauge likewise lies 2 pixels inside its
// background, 116 wide against 120.
void AppendAnotherBookSampleWindows(std::string& xml) {
    // Statics sit 3 left and 17 up of their parts, the other controls 14 up:
    // the parts below carry those offsets.
    AppendSampleWindows(
        xml,
        {{"UI_ANOTHERTALEWIND_WND",
          {{"BASE", {{"cx", 540}, {"cy", 604}, {"mincy", 432}}},
           {"BASE_MINI", {{"cx", 220}, {"cy", 72}}},
           {"LIST_TABCTRL", {{"px", 12}, {"py", 42}, {"cx", 190}, {"cy", 17}}},
           {"LIST_BG", {{"px", 10}, {"py", 46}, {"cx", 194}, {"cy", 144}}},
           {"LIST_SELECT", {{"px", 14}, {"py", 52}, {"cx", 186}, {"cy", 20}}},
           {"LIST_STATE", {{"px", 18}, {"py", 56}, {"cx", 12}, {"cy", 12}}},
           {"LIST_NAME", {{"px", 37}, {"py", 72}, {"cx", 110}, {"cy", 14}, {"addy", 22}}},
           {"LIST_NUM", {{"px", 153}, {"py", 72}, {"cx", 46}, {"cy", 14}}},
           {"LIST_BTN_PAGE", {{"px", 40}, {"py", 210}, {"cx", 16}, {"cy", 16}, {"addx", 120}}},
           {"LIST_EDIT_PAGENOW", {{"px", 78}, {"py", 210}, {"cx", 24}, {"cy", 16}}},
           {"LIST_STC_PAGEMAX", {{"px", 111}, {"py", 217}, {"cx", 40}, {"cy", 14}}},
           {"ANOTHER_IMG_BG", {{"px", 212}, {"py", 28}, {"cx", 190}, {"cy", 190}}},
           {"ANOTHER_IMG", {{"px", 232}, {"py", 48}, {"cx", 150}, {"cy", 150}}},
           {"SELECT_NAME", {{"px", 215}, {"py", 240}, {"cx", 190}, {"cy", 16}}},
           {"STC_INFO", {{"px", 215}, {"py", 258}, {"cx", 120}, {"cy", 16}}},
           {"STATUS_STC_INFO", {{"addx", 0}}},
           {"BTN_CHECK", {{"px", 214}, {"py", 276}, {"cx", 16}, {"cy", 16}}},
           {"STC_CHECK", {{"px", 237}, {"py", 280}, {"cx", 160}, {"cy", 14}}},
           {"EQUIP_TAG", {{"px", 415}, {"py", 46}, {"cx", 118}, {"cy", 16}}},
           {"EQUIP_NAME", {{"px", 415}, {"py", 64}, {"cx", 118}, {"cy", 16}}},
           {"EXP_TAG", {{"px", 415}, {"py", 88}, {"cx", 118}, {"cy", 14}}},
           {"EXP", {{"px", 415}, {"py", 104}, {"cx", 118}, {"cy", 14}}},
           {"BTN_MAKE", {{"px", 414}, {"py", 124}, {"cx", 56}, {"cy", 18}}},
           {"BTN_EXP", {{"px", 414}, {"py", 148}, {"cx", 56}, {"cy", 18}}},
           {"BTN_HELP", {{"px", 478}, {"py", 124}, {"cx", 18}, {"cy", 18}}},
           {"BTN_CHANGE_REMOVE", {{"px", 414}, {"py", 172}, {"cx", 56}, {"cy", 18}, {"addx", 60}}},
           {"SKILL_FRAME", {{"px", 10}, {"py", 300}, {"cx", 520}, {"cy", 100}}},
           {"SKILL_LIST_ICON", {{"px", 16}, {"py", 318}, {"cx", 20}, {"cy", 20}, {"addy", 23}}},
           {"SKILL_LIST_NAME", {{"px", 45}, {"py", 325}, {"cx", 170}, {"cy", 14}}},
           {"SKILL_LIST_LV", {{"px", 223}, {"py", 325}, {"cx", 50}, {"cy", 14}}},
           {"SKILL_LIST_SYMBOL", {{"px", 275}, {"py", 325}, {"cx", 10}, {"cy", 14}}},
           {"SKILL_LIST_MAXLV", {{"px", 287}, {"py", 325}, {"cx", 56}, {"cy", 14}}},
           {"SKILL_LIST_GAUGEBG", {{"px", 350}, {"py", 310}, {"cx", 120}, {"cy", 10}}},
           {"SKILL_LIST_GAUGE", {{"px", 352}, {"py", 312}, {"cx", 116}, {"cy", 6}}},
           {"SKILL_BAR", {{"px", 512}, {"py", 318}, {"cx", 16}, {"cy", 88}}},
           {"STATUS_STC_TAG", {{"px", 15}, {"py", 423}, {"cx", 100}, {"cy", 16}}},
           {"STATUS_BTN_DRAW", {{"px", 120}, {"py", 420}, {"cx", 16}, {"cy", 16}}},
           {"STATUS_STC_EQUIP_TAG", {{"px", 15}, {"py", 447}, {"cx", 120}, {"cy", 16}}},
           {"STATUS_STC_EQUIP_PARAM1", {{"px", 15}, {"py", 465}, {"cx", 40}, {"cy", 12}, {"addy", 14}, {"addx", 42}, {"num_cx", 30}}},
           {"STATUS_STC_EQUIP_PARAM2", {{"px", 15}, {"py", 553}, {"cx", 40}, {"cy", 12}, {"addy", 14}, {"addx", 42}, {"num_cx", 40}}},
           {"STATUS_STC_EQUIP_PARAM3", {{"px", 95}, {"py", 465}, {"cx", 40}, {"cy", 12}, {"addy", 13}, {"addx", 42}, {"num_cx", 34}}},
           {"STATUS_STC_CHANGE_TAG", {{"px", 195}, {"py", 447}, {"cx", 120}, {"cy", 16}}},
           {"STATUS_STC_CHANGE_PARAM1", {{"px", 195}, {"py", 465}, {"cx", 36}, {"cy", 12}, {"addy", 14}, {"addx", 38}, {"num_cx", 26},
                                         {"num_addx", 28}, {"symbol_cx", 12}, {"symbol_addx", 14}}},
           {"STATUS_STC_CHANGE_PARAM2", {{"px", 195}, {"py", 553}, {"cx", 36}, {"cy", 12}, {"addy", 14}, {"addx", 38}, {"num_cx", 36},
                                         {"num_addx", 38}, {"symbol_cx", 12}, {"symbol_addx", 14}}},
           {"STATUS_STC_CHANGE_PARAM3", {{"px", 365}, {"py", 465}, {"cx", 40}, {"cy", 12}, {"addy", 11}, {"addx", 42}, {"num_cx", 30},
                                         {"num_addx", 32}, {"symbol_cx", 12}, {"symbol_addx", 14}}},
           {"EQUIP_TAG_MINI", {{"px", 13}, {"py", 40}, {"cx", 70}, {"cy", 14}}},
           {"EQUIP_NAME_MINI", {{"px", 88}, {"py", 40}, {"cx", 124}, {"cy", 14}}},
           {"EXP_TAG_MINI", {{"px", 13}, {"py", 58}, {"cx", 70}, {"cy", 14}}},
           {"EXP_MINI", {{"px", 88}, {"py", 58}, {"cx", 124}, {"cy", 14}}}}},
         // The skill list's parts are used 14 pixels higher than given here.
         {"UI_ANOTHERDISTRIBUTE_WND",
          {{"BASE", {{"cx", 440}, {"cy", 420}}},
           {"EXP_TAG", {{"px", 16}, {"py", 26}, {"cx", 150}, {"cy", 14}, {"addy", 16}}},
           {"EXP", {{"px", 170}, {"py", 26}, {"cx", 150}, {"cy", 14}, {"addy", 16}}},
           {"LIST_STC_NAME", {{"px", 16}, {"py", 100}, {"cx", 170}, {"cy", 14}, {"addy", 44}}},
           {"LIST_EDIT_EXP", {{"px", 18}, {"py", 118}, {"cx", 120}, {"cy", 16}}},
           {"LIST_BTN_LV", {{"px", 148}, {"py", 118}, {"cx", 36}, {"cy", 16}}},
           {"LIST_ICON_SKILL", {{"px", 200}, {"py", 98}, {"cx", 24}, {"cy", 24}, {"addx", 122}}},
           {"LIST_STC_LV", {{"px", 230}, {"py", 102}, {"cx", 60}, {"cy", 14}}},
           {"LIST_IMG_GAUGE_BG", {{"px", 200}, {"py", 126}, {"cx", 100}, {"cy", 10}}},
           {"LIST_IMG_GAUGE", {{"px", 202}, {"py", 128}, {"cx", 96}, {"cy", 6}}},
           {"LIST_STC_SYMBOL", {{"px", 302}, {"py", 110}, {"cx", 16}, {"cy", 14}}},
           {"STC_DETAIL", {{"px", 16}, {"py", 356}, {"cx", 408}, {"cy", 28}}},
           {"BTN_RESET", {{"px", 250}, {"py", 392}, {"cx", 80}, {"cy", 18}}},
           {"BTN_DISTRIBUTE", {{"px", 344}, {"py", 392}, {"cx", 80}, {"cy", 18}}}}}});
}

namespace {

// A picture of size w x h filled with `fill`, framed `rim` wide in `edge`
// (a texture atlas: the client reads archive pictures so).
std::vector<uint8_t> AnotherBookPicture(uint32_t w, uint32_t h, uint32_t fill, uint32_t edge, uint32_t rim) {
    // Widening w before the multiplication keeps the pixel count from overflowing 32 bits.
    std::vector<uint32_t> argb(size_t{w} * h, fill);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // Adding rim to x, instead of subtracting it from w, avoids unsigned wraparound when
            // the rim is wider than the picture. With w = 190 and rim = 8, columns 0 to 7 and 182
            // to 189 are edge.
            if (x < rim || y < rim || x + rim >= w || y + rim >= h) argb[size_t{y} * w + x] = edge;
        }
    }
    // The atlas takes 16-bit sizes, so w and h must stay below 65536 to match the pixel buffer.
    return EncodeArgbAtlas(static_cast<uint16_t>(w), static_cast<uint16_t>(h), argb);
}

// An entry's picture: eight coloured pieces round a centre.
std::vector<uint8_t> AnotherBookEntryPicture(int32_t number) {
    constexpr uint32_t kSize = 150;
    static constexpr uint32_t kHues[4] = {0xFFD05030, 0xFF40A0D0, 0xFF60B060, 0xFF3070B0};
    // Pictures 1 to 4 each get their own hue and 5 starts over. The cast to unsigned keeps the
    // index in range even for number 0, which lands on the last hue.
    const uint32_t hue = kHues[static_cast<size_t>(number - 1) % 4];
    std::vector<uint32_t> argb(size_t{kSize} * kSize, 0xFF201810);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            // Numbers the 50-pixel cells 0 to 8, row by row. The pixel x = 70, y = 60 gives 1 * 3
            // + 1 = 4, the centre.
            const uint32_t cell = (y / 50) * 3 + x / 50;
            // Brightens each cell from 0 at its top left to 24 at its bottom right, so
            // neighbouring cells of the same hue still show an edge.
            const uint32_t shade = ((x % 50) + (y % 50)) / 4;
            const uint32_t base = cell == 4 ? 0xFFF0E0A0 : hue;
            // The clamp matters for the centre cell: its red of 240 plus 24 is 264, which without
            // the limit would wrap to 8 and leave dark spots.
            const uint32_t r = std::min<uint32_t>(((base >> 16) & 0xFF) + shade, 255);
            const uint32_t g = std::min<uint32_t>(((base >> 8) & 0xFF) + shade, 255);
            const uint32_t b = std::min<uint32_t>((base & 0xFF) + shade, 255);
            argb[size_t{y} * kSize + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return EncodeArgbAtlas(kSize, kSize, argb);
}

constexpr ArchiveId kAnotherBookPack = 14;

// States 2 and 3 share a body colour and differ by the rim, which turns bright yellow for state 3.
// State 4 has the grey body. The state must not be negative, since the remainder would then index
// before the table.
void AnotherBookButton(const PageFill& fill, const UiSpriteEntry& row, int32_t state, std::string_view label) {
    static constexpr uint32_t kBody[5] = {0xFF7A5A2A, 0xFF5A3A18, 0xFF9A7A3A, 0xFF9A7A3A, 0xFF606060};
    fill(row.x, row.y, row.width, row.height, kBody[state % 5]);
    PaintSpriteRim(fill, row, state == 3 ? 0xFFFFE060 : 0xFF2A1A08);
    PaintSpriteLabel(fill, row, label, 0xFFF8F0D8);
}

}  // namespace

// Can be called for each archive in turn: it adds records to the book's pack and leaves other
// writers untouched.
void AddAnotherBookSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id != kAnotherBookPack) return;
    auto add = [&writer](const std::string& name, const std::vector<uint8_t>& bytes) {
        writer.Add(name, std::span<const uint8_t>(bytes));
    };
    // Frames: transparent inside, a rim (gold once complete).
    add("frame_0.png", AnotherBookPicture(190, 190, 0x00000000, 0xFF8A6A3A, 8));
    add("frame_1.png", AnotherBookPicture(190, 190, 0x00000000, 0xFFE0B040, 8));
    // One colour for each of frame_deco_0 to frame_deco_4; the loop bound has to follow the table
    // size.
    static constexpr uint32_t kMarks[5] = {0xFF806040, 0xFF909050, 0xFF50A050, 0xFF4080C0, 0xFFE0C040};
    for (int32_t k = 0; k < 5; ++k)
        add("frame_deco_" + std::to_string(k) + ".png", AnotherBookPicture(12, 12, kMarks[k], 0xFF201008, 1));
    // Picture numbers must differ between entries, or the same file name would be added twice.
    for (const RealmBookEntry& e : RealmBookEntries()) {
        // Sixteen bytes hold the longest result: eleven characters for the lowest 32-bit number,
        // four for the extension and the terminator.
        char name[16];
        std::snprintf(name, sizeof name, "%04d.png", e.picture);
        add(name, AnotherBookEntryPicture(e.picture));
    }
}

// Maps a sprite id to its picture and returns true once it has painted it. False means the id
// belongs to something else and nothing was drawn. The id ranges don't overlap, so the order of
// the tests is free.
bool PaintAnotherBookSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 3746 && id <= 3755) {
        // Five ids per label, one for each state: 3754 is offset 8, so it is EXP in state 3.
        AnotherBookButton(fill, row, (id - 3746) % 5, id < 3751 ? "MAKE" : "EXP");
        return true;
    }
    if (id >= 3756 && id <= 3759) {
        // This button has four ids, so it has no grey state.
        AnotherBookButton(fill, row, (id - 3756) % 4, "?");
        return true;
    }
    if (id >= 3760 && id <= 3769) {
        AnotherBookButton(fill, row, (id - 3760) % 5, id < 3765 ? "EQUIP" : "TAKE OFF");
        return true;
    }
    if (id >= 3770 && id <= 3772) {
        static constexpr uint32_t kState[3] = {0xFF50B050, 0xFF707070, 0xFFE0B020};  // made, not made, equipped
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, kState[id - 3770]);
        PaintSpriteRim(fill, row, 0xFF201008);
        return true;
    }
    if (id >= 3785 && id <= 3799) {
        static constexpr const char* kDistributeLabels[3] = {"+LV", "RESET", "DISTRIBUTE"};
        // The offset splits into label and state: 3792 is offset 7, giving label 1, RESET, in
        // state 2.
        AnotherBookButton(fill, row, (id - 3785) % 5, kDistributeLabels[(id - 3785) / 5]);
        return true;
    }
    if (id >= 3773 && id <= 3784) {
        // Twelve ids make four tabs of three states. Id 3779 is offset 6, so tab 2 in state 0,
        // labelled TAB 3.
        const int32_t tab = (id - 3773) / 3;
        const int32_t state = (id - 3773) % 3;  // normal, selected, disabled
        static constexpr uint32_t kTabBody[3] = {0xFF6A4A2A, 0xFFB08A50, 0xFF505050};
        fill(row.x, row.y, row.width, row.height, kTabBody[state]);
        PaintSpriteRim(fill, row, 0xFF2A1A08);
        // Adding to '1' yields an int, so it is cast back to a character before it joins the
        // string. This gives one digit, enough for up to nine tabs.
        PaintSpriteLabel(fill, row, std::string("TAB ") + static_cast<char>('1' + tab), 0xFFF8F0D8);
        return true;
    }
    return false;
}

}  // namespace tools
