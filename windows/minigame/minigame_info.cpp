/*
 * Holds the selectable options of both game types in one static table and turns them into popup
 * menus. The table starts from built-in values; the csv pass then overwrites game counts and fills
 * in stakes, while names, room sizes and rules stay built in. Stake lookups go from a number of
 * games to the slot that reads as that number. The menus keep their own copies of the texts, so a
 * later table change shows in them only after BuildMinigameOptionMenus runs again.
 */
#include "windows/minigame/minigame_info.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/archive/data_archive.h"
#include "core/csv/csv_parser.h"
#include "core/thread/lock_manager.h"
#include "ui/framework/menu_texts.h"

namespace minigame_info {
namespace {

constexpr ArchiveId kInfoArchive = 1;
constexpr const char* kInfoFile = "minigame_info.csv";
constexpr int32_t kCsvColumns = 4;
constexpr size_t kValueChars = 9;

// Stakes are left empty here, so until a csv row sets them the stake text is empty and
// MinigameStakeFor gives 0.
MinigameInfo InfoBuiltIn(int32_t type) {
    MinigameInfo info;
    info.ruleImages = {2218, 2219, 2221, 2222, 2220};
    if (type == 0) {
        info.nameKey = "GAME_MINIGAMEREC_TYPE_0";
        info.gameCounts = {u"1", u"3", u"5", u"10", u""};
        info.playerCounts = {u"2", u"3", u"4", u"5", u"6"};
        info.ruleKeys = {"GAME_MINIGAMERECSET_RULE_0", "GAME_MINIGAMERECSET_RULE_1", "GAME_MINIGAMERECSET_RULE_2",
                         "GAME_MINIGAMERECSET_RULE_3", "GAME_MINIGAMERECSET_RULE_4"};
        info.gameCountCount = 4;
        info.playerCountCount = 5;
    } else {
        info.nameKey = "GAME_MINIGAMEREC_TYPE_1";
        info.gameCounts = {u"1", u"2", u"3", u"4", u""};
        info.playerCounts = {u"4", u"8", u"", u"", u""};
        info.ruleKeys.fill("GAME_RMENU_NPC_ACCESS");
        info.gameCountCount = 4;
        info.playerCountCount = 2;
    }
    return info;
}

std::array<MinigameInfo, kMinigameInfoTypes>& InfoTable() {
    static std::array<MinigameInfo, kMinigameInfoTypes> table = {InfoBuiltIn(0), InfoBuiltIn(1)};
    return table;
}

// "%d" of a number as wide text, at most nine characters.
std::u16string InfoNumber(int32_t value) {
    // Sixteen characters hold the longest 32-bit value, "-2147483648", with its ending null.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    std::u16string wide(text, text + std::char_traits<char>::length(text));
    // Longer numbers lose their last digits: 1234567890 becomes "123456789".
    if (wide.size() > kValueChars) wide.resize(kValueChars);
    return wide;
}

// The items hold bare pointers into the strings of texts, so both vectors of a menu must be
// rebuilt or cleared together. Index 0 is the game counts, index 1 the room sizes.
struct OptionMenus {
    std::vector<std::u16string> texts[2];
    std::vector<PopupMenuItem> items[2];
};

OptionMenus& InfoMenus() {
    static OptionMenus menus;
    return menus;
}

void InfoBuildMenu(int32_t which, const std::array<std::u16string, MinigameInfo::kSlots>& values, int32_t count,
               int32_t firstCommand) {
    OptionMenus& m = InfoMenus();
    const auto slot = static_cast<size_t>(which);
    m.texts[slot].clear();
    m.items[slot].clear();
    const int32_t n = std::clamp(count, 0, MinigameInfo::kSlots);
    // The strings are all stored before a pointer to one is taken. A growing vector moves its
    // strings, which can leave an earlier c_str() pointing at freed memory, so the two loops must
    // not be merged.
    for (int32_t k = 0; k < n; ++k) m.texts[slot].push_back(values[static_cast<size_t>(k)]);
    for (int32_t k = 0; k < n; ++k) {
        m.items[slot].push_back(PopupMenuItem{m.texts[slot][static_cast<size_t>(k)].c_str(), kMenuItemColour,
                                              firstCommand + k});
    }
    m.items[slot].push_back(PopupMenuItem{});
}

const PopupMenuItem* InfoMenuItems(int32_t which) {
    // Stands in for a menu that is not built or has been freed, so callers still get a list that
    // ends at once.
    static const PopupMenuItem kEmpty{};
    const std::vector<PopupMenuItem>& items = InfoMenus().items[static_cast<size_t>(which)];
    return items.empty() ? &kEmpty : items.data();
}

}  // namespace
}  // namespace minigame_info

using namespace minigame_info;

const MinigameInfo& GetMinigameInfo(int32_t type) {
    return InfoTable()[type == 1 ? 1 : 0];
}

int32_t MinigameNumberOf(const std::u16string& text) {
    std::string narrow;
    // Characters outside ASCII become '?', which ends the number: a text of full-width digits
    // reads as 0.
    for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return std::atoi(narrow.c_str());
}

// The records are assigned in place: references from GetMinigameInfo stay valid, but character
// pointers taken from their strings do not.
void ResetMinigameInfo() { InfoTable() = {InfoBuiltIn(0), InfoBuiltIn(1)}; }

void ApplyMinigameInfoCsv(std::string_view text) {
    CCSVParser csv;
    if (!csv.LoadText(text.data(), text.size())) return;
    csv.ReserveColumns(kCsvColumns);
    int32_t r = 0;
    for (int32_t row = 0; row < csv.RowCount() && r < MinigameInfo::kSlots; ++row) {
        if (!csv.SplitRow(row, false, ',')) continue;
        const char* first = csv.GetColumn(0);
        if (first == nullptr || first[0] == '\0' || first[0] == '#') continue;
        const int32_t type = std::atoi(first);
        // The slot is used up before the type is checked, and both types share the counter. Rows
        // of type 0, 0, 1 fill slots 0 and 1 of type 0 and slot 2 of type 1; a row of type 7 would
        // still take a slot.
        const auto slot = static_cast<size_t>(r++);
        if (type != 0 && type != 1) continue;
        MinigameInfo& info = InfoTable()[static_cast<size_t>(type)];
        // gameCountCount is not changed here, so the number of menu entries stays at the built-in
        // one.
        info.gameCounts[slot] = InfoNumber(csv.GetInt(1));
        info.stakes[slot] = InfoNumber(csv.GetInt(2));
    }
}

void LoadMinigameInfo() {
    LockKeeper_LoadAndContainer lock;
    uint32_t size = 0;
    const ArchiveBlock block = LoadArchiveFile(kInfoArchive, kInfoFile, &size);
    if (!block) return;
    ApplyMinigameInfoCsv(std::string_view(reinterpret_cast<const char*>(block.get()), size));
}

int32_t MinigameStakeFor(int32_t type, int32_t gameCount) { return MinigameNumberOf(MinigameStakeTextFor(type, gameCount)); }

std::u16string MinigameStakeTextFor(int32_t type, int32_t gameCount) {
    const MinigameInfo& info = GetMinigameInfo(type);
    for (size_t k = 0; k < info.gameCounts.size(); ++k) {
        // Empty slots are skipped because an empty text reads as 0 and would match a gameCount of
        // 0.
        if (!info.gameCounts[k].empty() && MinigameNumberOf(info.gameCounts[k]) == gameCount) return info.stakes[k];
    }
    return {};
}

void BuildMinigameOptionMenus(int32_t type) {
    // The rebuild clears the vectors whose addresses were handed out as menu items, so an open
    // popup must be closed first.
    if (IsPopupMenuOpen()) ClosePopupMenus();
    const MinigameInfo& info = GetMinigameInfo(type);
    InfoBuildMenu(0, info.gameCounts, info.gameCountCount, kMinigameGameCountFirstCommand);
    InfoBuildMenu(1, info.playerCounts, info.playerCountCount, kMinigamePlayerCountFirstCommand);
}

const PopupMenuItem* MinigameGameCountMenu() { return InfoMenuItems(0); }
const PopupMenuItem* MinigamePlayerCountMenu() { return InfoMenuItems(1); }

// Item pointers obtained earlier are dead after this; the two menu getters return the empty item
// until the next build.
void FreeMinigameOptionMenus() {
    for (int32_t which = 0; which < 2; ++which) {
        InfoMenus().texts[static_cast<size_t>(which)].clear();
        InfoMenus().items[static_cast<size_t>(which)].clear();
    }
}
