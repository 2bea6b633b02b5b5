/*
 * Builds the sample data of the skill windows in four separate steps: the window layout, the text
 * rows, a few icon records and the painted sprites. The steps share no changing state; each one
 * returns its text or works on the document, archive writer or fill callback it is given. Sprite
 * painting starts from the row's id, which selects the picture and its state, and the small
 * helpers then build the picture from filled rectangles, with later fills lying over earlier ones.
 */
#include "tools/skill_samples.h"

#include <span>
#include <string_view>
#include <utility>

#include "tools/hud_samples.h"
#include "tools/ui_resource_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kSkillSampleIconArchive = 4;

// The strips lie inside the box, hence the - 1: a box at y 10 with height 18 gets its bottom strip
// at y 27. Call it after the face is filled, or the face covers the rim.
void SkillSpriteRim(const PageFill& fill, const UiSpriteEntry& row, uint32_t rim) {
    fill(row.x, row.y, row.width, 1, rim);
    fill(row.x, row.y + row.height - 1, row.width, 1, rim);
    fill(row.x, row.y, 1, row.height, rim);
    fill(row.x + row.width - 1, row.y, 1, row.height, rim);
}

// A button face in one of five states: normal, pressed, hover, focus, disabled.
void SkillSpriteButton(const PageFill& fill, const UiSpriteEntry& row, int32_t state, uint32_t body,
                       std::string_view label) {
    const bool disabled = state == 4;
    // The pressed face clears the top bit of each colour channel and keeps the alpha opaque:
    // 0xFF2C5A90 becomes 0xFF2C5A10. Channels below 0x80 keep their value.
    const uint32_t face = disabled ? 0xFF3A3A40 : state == 1 ? (body & 0xFF7F7F7F) | 0xFF000000 : body;
    fill(row.x, row.y, row.width, row.height, face);
    // Hover and focus share the yellow rim, so these two states look the same.
    SkillSpriteRim(fill, row, state == 2 || state == 3 ? 0xFFFFE060 : disabled ? 0xFF606068 : 0xFFC8C0A0);
    PaintSpriteLabel(fill, row, label, disabled ? 0xFF808088 : 0xFFF8F4E0);
}

// An arrow of the width's half pointing up (dir 0), down (1), left (2) or right (3).
void SkillSpriteArrow(const PageFill& fill, const UiSpriteEntry& row, int32_t dir, uint32_t argb) {
    // The number of strips comes from the shorter side, so the arrow fits a box that is not
    // square. An 18 x 18 box gives n = 8 and strips of 1, 3, 5 up to 15 pixels; a side of 3 or
    // less gives no strip at all.
    const int32_t n = std::min(row.width, row.height) / 2 - 1;
    const int32_t cx = row.x + row.width / 2, cy = row.y + row.height / 2;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t len = 2 * i + 1;
        // Strip 0 is the tip. Starting n / 2 away from the centre and growing back across it keeps
        // the arrow in the middle; any dir other than 0 to 2 points right.
        switch (dir) {
            case 0: fill(cx - i, cy - n / 2 + i, len, 1, argb); break;
            case 1: fill(cx - i, cy + n / 2 - i, len, 1, argb); break;
            case 2: fill(cx - n / 2 + i, cy - i, 1, len, argb); break;
            default: fill(cx + n / 2 - i, cy - i, 1, len, argb); break;
        }
    }
}

}  // namespace

void AppendSkillSampleWindows(std::string& xml) {
    // Both layouts start at (10, 248) and differ only in size, 200 x 190 against 340 x 298.
    AppendSampleWindows(
        xml, {
                 // The grid layout (BASE1: 4 x 4 icons) and the list layout
                 // (BASE2: six rows under the tabs and the point gauge); the
                 // window's top lies 520 pixels above the desktop's bottom.
                 {"UI_SKILL",
                  {{"BASE1", {{"px", 10}, {"py", 248}, {"cx", 200}, {"cy", 190}}},
                   {"BASE2", {{"px", 10}, {"py", 248}, {"cx", 340}, {"cy", 298}}},
                   {"ETC", {{"px", 0}, {"py", 0}, {"cx", 0}, {"cy", 0}, {"winbottomfromscrbottom", 520}}}}},
             });
}

std::string SkillSampleTexts() {
    std::string text = "# Skill windows.\r\n";
    // Writes key,"value" and a CRLF. Nothing is escaped, so a double quote inside a value would
    // end the field early.
    auto row = [&text](const std::string& key, const std::string& value) { text += key + ",\"" + value + "\"\r\n"; };
    row("GAME_SKILL_TITLE", "Skills");
    row("GAME_SKILL_TOTALSKILL", "Skills");
    row("GAME_SKILL_TOTALEXPOINT", "Extra");
    // The %d and %s marks go into the table unfilled; their number, type and order are part of the
    // text's contract with whoever formats it.
    row("GAME_SKILL_SKILLNUM", "%d / %d");
    row("GAME_SKILL_EXPOINTNUM", "%d / %d");
    row("GAME_SKILL_LV_UP", "Raise %s to its next level?");
    row("GAME_SKILL_LEARN", "Learn %s?");
    row("GAME_SKILL_LEARNED", "You have learned %s.");
    row("GAME_SKILL_INFO_TITLE", "Skill information");
    row("GAME_SKILL_INFO_PASSIVE", "Passive skill");
    row("GAME_SKILL_INFO_ANOTHER", "Comes with");
    row("GAME_SKILL_INFO_W_SEP", " ");
    row("GAME_SKILL_INFO_W_NONE", "Any weapon");
    row("GAME_SKILL_INFO_W_SHORTWEAPON", "Short weapons");
    static constexpr std::pair<const char*, const char*> kWeapons[] = {
        {"SWORD", "Sword"},       {"SSWORD", "Short sword"}, {"MACE", "Mace"},     {"AXE", "Axe"},
        {"SPEAR", "Spear"},       {"THROW", "Throwing"},     {"BOW", "Bow"},       {"SHIELD", "Shield"},
        {"GUN", "Gun"},           {"BAG", "Bag"},            {"CLAW", "Claw"},     {"RAPIER", "Rapier"},
        {"KNUCKLE", "Knuckle"},   {"INSTRUMENT", "Instrument"}, {"ROPE", "Rope"}, {"CARD", "Card"},
        {"EMPTY", "Bare hands"},  {"BOOK", "Book"},          {"STAFF", "Staff"},   {"BLOW", "Blow"},
        {"SLASH", "Slash"},       {"STAB", "Stab"},          {"LONGRANGE", "Long range"},
        {"TWOHANDSWORD", "Two-handed sword"}, {"TWOHANDMACE", "Two-handed mace"},
        {"TWOHANDAXE", "Two-handed axe"},     {"TWOHANDSPEAR", "Two-handed spear"},
    };
    // The table holds only the key endings, so SWORD becomes GAME_SKILL_INFO_W_SWORD. The prefix
    // has to be a std::string, as two character pointers cannot be added.
    for (const auto& [key, name] : kWeapons) row(std::string("GAME_SKILL_INFO_W_") + key, name);
    row("GAME_SKILL_INFO_NOT_TRANCER", "Not while tranced");
    row("GAME_SKILL_INFO_NOT_USE_HOST", "Not as a host");
    row("GAME_SKILL_INFO_KWARCOND", "War");
    row("GAME_SKILL_INFO_KWARTRANSCOND", "War form");
    row("GAME_SKILL_INFO_KWARCOND_1", "Attackers only");
    row("GAME_SKILL_INFO_KWARCOND_2", "Defenders only");
    static constexpr const char* kAreas[3] = {"", " (3 x 3 cells)", " (5 x 5 cells)"};
    // Twelve areas with four target kinds give 48 rows. The suffix repeats every three areas: area
    // 7 has 7 % 3 = 1 and reads "One target (3 x 3 cells)".
    for (int area = 0; area < 12; ++area) {
        const std::string suffix = kAreas[area % 3];
        row("GAME_SKILL_TGT_SELF_" + std::to_string(area), "Yourself" + suffix);
        row("GAME_SKILL_TGT_ONE_" + std::to_string(area), "One target" + suffix);
        row("GAME_SKILL_TGT_HYBRID_" + std::to_string(area), "Yourself or one target" + suffix);
        row("GAME_SKILL_TGT_COORD_" + std::to_string(area), "A place on the ground" + suffix);
    }
    return text;
}

void AddSkillSampleRecords(ArchiveId id, ArchiveWriter& writer) {
    // For other archives the writer is left untouched, so a caller may pass any id.
    if (id != kSkillSampleIconArchive) return;
    const std::pair<const char*, uint32_t> icons[] = {
        {"SI_0010.TGA", 0xFFB04080}, {"SI_0020.TGA", 0xFF40A060}, {"SI_0030.TGA", 0xFF50C050},
    };
    for (const auto& [name, argb] : icons) {
        // The span does not own the bytes, so the picture is kept in a named local that lives
        // through the Add call.
        const std::vector<uint8_t> picture = SampleIconPicture(argb);
        writer.Add(name, std::span<const uint8_t>(picture));
    }
}

// The id ranges below do not overlap, so the order of the tests does not matter. Each branch
// paints the whole picture and returns; a new range must stay clear of the others.
bool PaintSkillSprite(const UiSpriteEntry& row, const PageFill& fill) {
    const int32_t id = row.id;
    if (id >= 189 && id <= 196) {
        // The caption's layout button: four squares (grid) or three lines (list).
        const int32_t state = (id - 189) % 4;
        // The body leaves out the outermost pixels because the rim painted next covers them.
        fill(row.x + 1, row.y + 1, row.width - 2, row.height - 2, state == 2 ? 0xFF404A70 : 0xFF2A3050);
        SkillSpriteRim(fill, row, state == 1 ? 0xFFFFE060 : 0xFFA0A8C8);
        const uint32_t mark = 0xFFF0F0F0;
        if (id < 193) {
            // k % 2 picks the column and k / 2 the row, so square 3 starts at offset (9, 9). Both
            // marks span the columns 4 to 11, which keeps them aligned when the layout changes.
            for (int32_t k = 0; k < 4; ++k) fill(row.x + 4 + (k % 2) * 5, row.y + 4 + (k / 2) * 5, 3, 3, mark);
        } else {
            for (int32_t k = 0; k < 3; ++k) fill(row.x + 4, row.y + 4 + k * 3, 8, 1, mark);
        }
        return true;
    }
    if (id == 3317) {
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, 0xFF3060D0);  // the caption's book mark
        // The light stripe is fixed at columns 7 and 8, the middle of a box 16 pixels wide; only
        // its height follows the row.
        fill(row.x + 7, row.y + 3, 2, row.height - 6, 0xFFF0E8C8);
        return true;
    }
    if (id >= 1244 && id <= 1247) {
        fill(row.x, row.y, row.width, row.height, id % 2 == 0 ? 0xFF2C3658 : 0xFF1A2038);
        SkillSpriteRim(fill, row, 0xFF8C9CC8);
        // The first pair of ids points left and the second right; within a pair the even id has
        // the lighter face.
        SkillSpriteArrow(fill, row, id <= 1245 ? 2 : 3, 0xFFF0F0F0);
        return true;
    }
    if (id >= 951 && id <= 955) {
        const int32_t state = id - 951;
        fill(row.x, row.y, row.width, row.height, state == 4 ? 0xFF303038 : 0xFF2C4A30);
        SkillSpriteRim(fill, row, state == 1 || state == 0 ? 0xFF8CC890 : 0xFFFFE060);
        SkillSpriteArrow(fill, row, 0, state == 4 ? 0xFF707078 : 0xFFF0F0F0);
        return true;
    }
    if (id == 1723 || id == 1724) {
        // The fill is inset by two and the rim is one pixel wide, so a ring of one pixel between
        // them stays unpainted.
        fill(row.x + 2, row.y + 2, row.width - 4, row.height - 4, id == 1723 ? 0xFFF0C030 : 0xFF303030);
        SkillSpriteRim(fill, row, 0xFF806020);
        return true;
    }
    if (id == 719) {
        // The well behind the points number.
        fill(row.x, row.y, row.width, row.height, 0xFFF4ECD8);
        SkillSpriteRim(fill, row, 0xFF806040);
        return true;
    }
    if (id == 720) {
        // "LV" on the left, a well for the learned level on the right.
        UiSpriteEntry label = row;
        // Only the copy is narrowed, so the label is centred on its own half while row keeps the
        // full width. The well takes the rest, including an odd pixel: width 41 splits into 20 and
        // 21.
        label.width = row.width / 2;
        fill(row.x, row.y, label.width, row.height, 0xC0584430);
        PaintSpriteLabel(fill, label, "LV", 0xFFF8E8C0);
        fill(row.x + label.width, row.y, row.width - label.width, row.height, 0xFFF4ECD8);
        return true;
    }
    if (id >= 710 && id <= 718) {
        static constexpr const char* kLabels[9] = {"MP", "SP", "EP", "TARGET", "RANGE", "WEAPON", "BASE LV", "JOB LV",
                                                   "SKILL PT"};
        fill(row.x, row.y, row.width, row.height, 0xC0584430);
        // The table needs one label for each id of the range; 717 reads entry 7, "JOB LV".
        PaintSpriteLabel(fill, row, kLabels[id - 710], 0xFFF8E8C0);
        return true;
    }
    if (id >= 1725 && id <= 1734) {
        const bool levelUp = id <= 1729;
        // Each label has five pictures in the state order of SkillSpriteButton: 1731 gives 6 % 5 =
        // 1, the pressed "LEARN".
        SkillSpriteButton(fill, row, (id - 1725) % 5, levelUp ? 0xFF2C5A90 : 0xFF2C7A40, levelUp ? "LEVEL UP" : "LEARN");
        return true;
    }
    if (id >= 1735 && id <= 1752) {
        static constexpr const char* kTables[9] = {"BASIC", "EXPERT", "TECHNIC", "SPECIAL", "JOINT",
                                                   "COMMON", "MASTER", "DUAL", "BOOK"};
        // Each tab has two pictures, plain and then selected. Id 1740 is offset 5: 5 / 2 = 2 gives
        // "TECHNIC" and the odd offset makes it selected.
        const bool selected = (id - 1735) % 2 == 1;
        fill(row.x, row.y, row.width, row.height, selected ? 0xFF5A4A28 : 0xFF2A2A34);
        SkillSpriteRim(fill, row, selected ? 0xFFFFE060 : 0xFF707088);
        PaintSpriteLabel(fill, row, kTables[(id - 1735) / 2], selected ? 0xFFFFF0C0 : 0xFFB0B0C0);
        return true;
    }
    // Nothing has been painted when this is reached.
    return false;
}

}  // namespace tools
