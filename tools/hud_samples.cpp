/*
 * Builds the sample heads-up data in memory and hands it to an archive writer. AddSampleHudRecords
 * looks at the archive id and adds either the two window tables, the item icons, or the skill and
 * emotion icons; with another id it leaves the writer untouched. Icons go through AddIcon, which
 * has SampleIconPicture draw and encode a framed square in one colour. The text rows from
 * SampleHudTexts are returned to the caller and are not added to an archive here.
 */
#include "tools/hud_samples.h"

#include <span>
#include <string>
#include <utility>

#include "tools/sample_help.h"
#include "tools/texture_samples.h"

namespace tools {

namespace {

constexpr ArchiveId kHudTableArchive = 1;
constexpr ArchiveId kItemIconArchive = 2;
constexpr ArchiveId kSkillIconArchive = 4;
constexpr uint16_t kIconSize = 32;

// The encoded picture lives only until this function returns, and the writer is given a view of
// it, so Add has to take what it needs during the call.
void AddIcon(ArchiveWriter& writer, const std::string& name, uint32_t argb) {
    const std::vector<uint8_t> picture = SampleIconPicture(argb);
    writer.Add(name, std::span<const uint8_t>(picture));
}

}  // namespace

std::vector<uint8_t> SampleIconPicture(uint32_t fillArgb) {
    std::vector<uint8_t> texels;
    // One icon takes 32 * 32 * 4 = 4096 bytes.
    texels.reserve(size_t{kIconSize} * kIconSize * 4);
    for (uint16_t y = 0; y < kIconSize; ++y) {
        for (uint16_t x = 0; x < kIconSize; ++x) {
            // The frame is two pixels thick on each side: columns and rows 0, 1, 30 and 31 belong
            // to it, which leaves 28 x 28 pixels for the fill colour.
            const bool edge = x < 2 || y < 2 || x >= kIconSize - 2 || y >= kIconSize - 2;
            const uint32_t argb = edge ? 0xFFE8D8B0 : fillArgb;
            // Lowest byte first, whatever the machine's byte order: the frame colour 0xFFE8D8B0 is
            // stored as B0 D8 E8 FF.
            for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(argb >> shift));  // B, G, R, A
        }
    }
    // The atlas has a single part that covers the whole picture.
    return EncodeAtlas(2, kIconSize, kIconSize, {AtlasPart{0, 0, kIconSize, kIconSize, texels}});
}

// Action numbers count from 1, while the GAME_SHORTCUTMENU_POPUPMENU_ keys in SampleHudTexts count
// from 0. The 10 in row 2 is thus the tenth action, whose text has suffix 9, "Cash shop". Keep the
// two lists in step when inserting an action.
std::string SampleShortcutMenu() {
    return "# Shortcut menu: a row number (a key starting with S defines a sub-menu),\r\n"
           "# then its entries; an action is numbered from 1, S<n> names sub-menu n.\r\n"
           "1,1,2,3,4\r\n"
           "2,10\r\n"
           "3,6,23,S1\r\n"
           "4,25,24,26,30\r\n"
           "5,11,12,S2\r\n"
           "S1,7,8,16,17\r\n"
           "S2,46,47,48,9,41\r\n";
}

std::string SampleDefaultOpenWindows() {
    return "# Windows opened at game entry unless their saved \"visible\" setting says otherwise.\r\n"
           "[DEFAULTWND]\r\n"
           "MiniMap = 1\r\n"
           "EquipWin = 0\r\n"
           "ItemWin = 1\r\n"
           "SkillWin = 0\r\n"
           "QuestWin = 0\r\n"
           "MissionWin = 0\r\n"
           "StatusWin = 0\r\n"
           "JobChatLogWin = 0\r\n";
}

std::string SampleHudTexts() {
    // The position in this list is the key's number, so entries can't be reordered or dropped;
    // number 13 stays as an empty text to hold its place. A list shorter than 48 would still
    // compile, but leave null pointers that row cannot turn into strings.
    constexpr const char* kActions[48] = {
        "Status",          "Skills",         "Inventory",        "Equipment",          "Friends",
        "Quests",          "Mail",           "Recruitment",      "Navigation",         "Cash shop",
        "Macros",          "System",         "Help",             "",                   "Monster guide",
        "Daily rewards",   "Stall",          "Friend tab 2",     "Friend tab 1",       "Friend tab 3",
        "Bond",            "Friend tab 5",   "Missions",         "Auto-run",           "Minimap",
        "World map",       "Character menu", "Release",          "Linked character",   "Possession catalogue",
        "Heart transfer",  "Web page",       "Recycling",        "Military gauge",     "Character actions",
        "Quit",            "DEM form",       "Partner",          "Simple AI",          "Custom AI",
        "Stamp collection", "Friend tab 6",  "Privileges",       "Point shop",         "Another world",
        "Status icons",    "Daily dungeon",  "Titles"};
    constexpr const char* kTools[15] = {"Status",  "Skills",   "Inventory", "Equipment", "Friends",
                                        "Quests",  "Mail",     "Recruitment", "Navigation", "Cash shop",
                                        "Macros",  "System",   "Help",      "AI settings", "Monster guide"};
    std::string text = "# Heads-up windows.\r\n";
    // The value is put between quotes without escaping, so a double quote inside it would break
    // the row.
    auto row = [&text](const std::string& key, const std::string& value) {
        text += key + ",\"" + value + "\"\r\n";
    };
    for (int i = 0; i < 48; ++i) row("GAME_SHORTCUTMENU_POPUPMENU_" + std::to_string(i), kActions[i]);
    row("GAME_SHORTCUTMENU_SUBMENU_0", "More windows");
    row("GAME_SHORTCUTMENU_SUBMENU_1", "Character");
    // Each tool gets the same words twice, once as its balloon and once as its menu entry.
    for (int i = 0; i < 15; ++i) {
        row("GAME_SHORTCUTTOOL_BALLOON_" + std::to_string(i), kTools[i]);
        row("GAME_SHORTCUTTOOL_POPUPMENU_" + std::to_string(i), kTools[i]);
    }
    row("GAME_SHORTCUTTOOL_RESTRICT", "0");
    row("GAME_SHORTCUTTOOL_ERR_13", "Equip a partner first.");
    row("GAME_EMOTION_TOOLTIP", "%s (%s)");
    row("GAME_SKILL_USE_ERR_NOTSTATE", "You cannot use that skill now.");
    row("GAME_HELP_TITLE", "Help");
    // The port and path come from shared constants, so this row follows when they change.
    row("GAME_HELP_URL", "http://127.0.0.1:" + std::to_string(kSampleHelpPort) + kSampleHelpPath);
    row("GAME_HELP_WIDTH", "800");
    row("GAME_HELP_HEIGHT", "600");
    // The logout countdown's chat lines.
    row("GAME_LOG_REMAINS_LOGOUT", "Logging out in ");
    // The space at the start matters, as does the one ending the text before: set round the number
    // 5 they read "Logging out in 5 s".
    row("GAME_LOG_SEC", " s");
    row("GAME_LOG_CANCELED_LOGOUT", "The logout was cancelled.");
    return text;
}

void AddSampleHudRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kHudTableArchive) {
        writer.Add("shortcut_menu.csv", SampleShortcutMenu());
        writer.Add("defaultopenwnd.csv", SampleDefaultOpenWindows());
    } else if (id == kItemIconArchive) {
        // Fills that start with 0x80 are half transparent, while the frame SampleIconPicture draws
        // round them stays opaque.
        const std::pair<const char*, uint32_t> items[] = {
            {"10000000p.tga", 0xFF808080}, {"5001p.TGA", 0xFFD03030}, {"5002p.TGA", 0xFF9090A0},
            {"5003p.TGA", 0xFF8A5A30},     {"10000001p.TGA", 0x80FFFF00}, {"10000004p.TGA", 0x8000FFFF},
            {"10000005p.TGA", 0x80FF00FF}, {"10000006p.TGA", 0x8000FF00}, {"10000007p.TGA", 0x80FF8000},
            {"10000008p.TGA", 0x800080FF}, {"icon_sit.TGA", 0xFF40A040},  {"icon_wave.TGA", 0xFF4080C0},
            {"100p.TGA", 0xFFE03020},  // the realm's apple on the ground
        };
        for (const auto& [name, argb] : items) AddIcon(writer, name, argb);
    } else if (id == kSkillIconArchive) {
        const std::pair<const char*, uint32_t> skills[] = {
            {"SI_0001.TGA", 0xFF3060D0}, {"SI_0002.TGA", 0xFFD0A030}, {"SI_0003.TGA", 0xFF30B0B0},
            {"SI_0100.TGA", 0xFF606060}, {"EM_1.TGA", 0xFFF0C040},    {"EM_2.TGA", 0xFFE07070},
        };
        for (const auto& [name, argb] : skills) AddIcon(writer, name, argb);
    }
}

}  // namespace tools
