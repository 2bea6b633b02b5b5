/*
 * Reads small CSV tables from the archive and answers lookups on them. The text takes one of two
 * ways: ReadCsvGrid splits the action grids and the motion list by hand, while the other lists go
 * through CCSVParser into vectors of plain entries. LoadCharaMngTables fetches each file and hands
 * its text to the matching loader, which replaces what the table held. The queries are linear
 * searches over these vectors and change nothing, so before loading they find no entries.
 */
#include "chara/chara_mng_tables.h"

#include <algorithm>
#include <cstdlib>

#include "core/archive/data_archive.h"
#include "core/csv/csv_parser.h"
#include "core/thread/lock_manager.h"

namespace {

constexpr int32_t kCharaMngTablesTableArchive = 1;
constexpr int32_t kParserColumns = 16;

// Leading digits (after an optional sign) as a number; 0 without digits.
int32_t LeadingInt(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

// Runs of separators give no empty tokens, so "a||b" yields two. Characters past the cell limit
// are cut off before splitting, which can shorten the last token.
std::vector<std::string> SplitTokens(const std::string& cell) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : cell.substr(0, CharaActionGrid::kCellChars)) {
        if (c == '|' || c == ' ') {
            // The string has been moved from, so the clear below is what makes it a known empty
            // one again.
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

// The rows of a CCSVParser table, each split into at most 16 columns; the
// parse stops at the first row that cannot be split (the rest stay zero).
template <typename Entry, typename Fill>
std::vector<Entry> ReadParserRows(const char* text, size_t size, int32_t columns, Fill fill) {
    std::vector<Entry> entries;
    if (text == nullptr || size == 0) return entries;
    CCSVParser parser;
    if (!parser.LoadText(text, size)) return entries;
    parser.ReserveColumns(columns);
    // The entries exist before any row is split, so a row that is never reached keeps the default
    // values of its type.
    entries.resize(static_cast<size_t>(parser.RowCount()));
    for (int32_t row = 0; row < parser.RowCount(); ++row) {
        if (!parser.SplitRow(row, true, ',')) break;
        fill(parser, entries[static_cast<size_t>(row)]);
    }
    return entries;
}

// The archive file as text, or empty when it is missing.
std::string ReadTableFile(const char* name) {
    uint32_t size = 0;
    const ArchiveBlock block = LoadArchiveFile(kCharaMngTablesTableArchive, name, &size);
    if (!block) return std::string();
    // The bytes are copied with their exact size, so the text doesn't depend on the block after
    // the return.
    return std::string(reinterpret_cast<const char*>(block.get()), size);
}

}  // namespace

std::vector<std::vector<std::string>> ReadCsvGrid(const char* text, size_t size) {
    std::vector<std::vector<std::string>> rows;
    if (text == nullptr) return rows;
    std::string line;
    // Ends the current line. A CR LF pair calls this twice, and the second call sees an empty line
    // and adds nothing. A kept line starts with one field, so it has at least one even without a
    // comma, and a comma at its end adds an empty one.
    const auto finish = [&rows, &line] {
        if (!line.empty() && line[0] != '#') {
            std::vector<std::string> fields(1);
            for (char c : line) {
                if (c == ',')
                    fields.emplace_back();
                else
                    fields.back() += c;
            }
            rows.push_back(std::move(fields));
        }
        line.clear();
    };
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        // Blanks are dropped before the line is looked at, so an indented "#" line still counts as
        // a comment.
        if (c == ' ' || c == '\t') continue;
        if (c == '\r' || c == '\n')
            finish();
        else
            line += c;
    }
    // Takes in a last line that has no line end.
    finish();
    return rows;
}

// ---- the action grid ----

void CharaActionGrid::Load(const char* text, size_t size) {
    // Cleared first, so text without usable rows leaves the grid unloaded instead of keeping old
    // content.
    Clear();
    const auto rows = ReadCsvGrid(text, size);
    if (rows.empty() || rows.front().empty()) return;
    // The first row fixes the width. Fields beyond it in longer rows are dropped, and shorter rows
    // are filled up with empty cells. With 5 columns, row 2 and column 3 land at index 2 * 5 + 3 =
    // 13.
    columns_ = static_cast<int32_t>(rows.front().size());
    rows_ = static_cast<int32_t>(rows.size());
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), {});
    for (int32_t i = 0; i < rows_; ++i) {
        const auto& fields = rows[static_cast<size_t>(i)];
        const int32_t count = std::min(columns_, static_cast<int32_t>(fields.size()));
        for (int32_t j = 0; j < count; ++j)
            cells_[static_cast<size_t>(i) * static_cast<size_t>(columns_) + static_cast<size_t>(j)] =
                SplitTokens(fields[static_cast<size_t>(j)]);
    }
}

void CharaActionGrid::Clear() {
    columns_ = 0;
    rows_ = 0;
    cells_.clear();
}

// The returned pointer leads into the grid and holds only until the next Load or Clear.
const std::string* CharaActionGrid::Entry(int32_t rowKey, int32_t column, int32_t choice) const {
    if (!IsLoaded() || column < 0 || column >= columns_) return nullptr;
    for (int32_t row = 0; row < rows_; ++row) {
        const auto& key = Cell(row, 0);
        // A key cell without leading digits reads as 0, so it answers to row key 0. The header row
        // takes part in the search too.
        if (key.empty() || key.front().empty() || LeadingInt(key.front()) != rowKey) continue;
        const auto& tokens = Cell(row, column);
        // The first row with the key decides; later rows with the same key aren't tried when its
        // cell is empty.
        if (tokens.empty()) return nullptr;
        const auto n = static_cast<int32_t>(tokens.size());
        // Any negative choice picks at random. With three tokens, choice 5 gives index 2.
        const int32_t index = choice < 0 ? std::rand() % n : choice % n;
        return &tokens[static_cast<size_t>(index)];
    }
    return nullptr;
}

// The result can go straight into Entry: -1 fails its column check, and the 0 of an unloaded grid
// fails its load check.
int32_t CharaActionGrid::FindColumn(int32_t key) const {
    if (!IsLoaded()) return 0;
    for (int32_t column = 0; column < columns_; ++column) {
        const auto& tokens = Cell(0, column);
        if (!tokens.empty() && LeadingInt(tokens.front()) == key) return column;
    }
    return -1;
}

// ---- the manager's tables ----

void CharaMngTables::LoadActionTables(const char* action, size_t actionSize, const char* riding, size_t ridingSize) {
    action_.Load(action, actionSize);
    riding_.Load(riding, ridingSize);
}

void CharaMngTables::FreeActionTables() {
    action_.Clear();
    riding_.Clear();
}

void CharaMngTables::LoadMotionInfo(const char* text, size_t size) {
    motionInfo_.clear();
    const auto rows = ReadCsvGrid(text, size);
    for (size_t n = 0; n < rows.size(); ++n) {
        const auto& fields = rows[n];
        const int32_t priority = fields.size() > 1 ? LeadingInt(fields[1]) : 0;
        // A motion's number is its place among the kept lines, counted from 1, not its first
        // field. The third such line with 5 in its second field becomes motion 3 with priority 5,
        // so adding or removing a line renumbers those after it.
        motionInfo_.emplace_back(static_cast<int32_t>(n + 1), priority);
    }
}

void CharaMngTables::LoadHatHair(const char* text, size_t size) {
    hatHair_ = ReadParserRows<int32_t>(text, size, 1, [](const CCSVParser& p, int32_t& out) { out = p.GetInt(0); });
}

void CharaMngTables::LoadMarkMonsterInfo(const char* text, size_t size) {
    markMonsters_ = ReadParserRows<MarkMonsterEntry>(text, size, kParserColumns,
                                                     [](const CCSVParser& p, MarkMonsterEntry& out) {
                                                         // The columns go into the members in the order they
                                                         // are declared, so the two orders must match.
                                                         out = {p.GetInt(0), p.GetInt(1), p.GetInt(2)};
                                                     });
}

void CharaMngTables::LoadSmarkMonsterInfo(const char* text, size_t size) {
    smarkMonsters_ = ReadParserRows<SmarkMonsterEntry>(
        text, size, kParserColumns, [](const CCSVParser& p, SmarkMonsterEntry& out) { out = {p.GetInt(0), p.GetInt(1)}; });
}

void CharaMngTables::LoadSmarkCombatNpc(const char* text, size_t size) {
    smarkCombatNpcs_ = ReadParserRows<SmarkCombatNpcEntry>(text, size, kParserColumns,
                                                           [](const CCSVParser& p, SmarkCombatNpcEntry& out) {
                                                               out = {p.GetInt(0), p.GetInt(1), p.GetInt(2)};
                                                           });
}

int32_t CharaMngTables::PriorityOf(int32_t motion) const {
    for (const auto& [id, priority] : motionInfo_)
        if (id == motion) return priority;
    return 0;
}

// Equal priorities pass, and so do two motions that are both without a row, as 0 >= 0.
bool CharaMngTables::IsMotionPriorityAtLeast(int32_t a, int32_t b) const { return PriorityOf(a) >= PriorityOf(b); }

bool CharaMngTables::IsHatHair(int32_t number) const {
    return std::find(hatHair_.begin(), hatHair_.end(), number) != hatHair_.end();
}

bool CharaMngTables::IsSmarkCombatNpc(int32_t id) const {
    return std::any_of(smarkCombatNpcs_.begin(), smarkCombatNpcs_.end(),
                       [id](const SmarkCombatNpcEntry& e) { return e.combatNpcId == id; });
}

// The 0 wildcard works on the entry's side only. Entry {50, 0, 7} accepts monster 50 with any
// itemA as long as itemB is 7, but an itemB of 0 from the caller doesn't fit it.
bool CharaMngTables::MatchesMarkMonster(int32_t monsterId, int32_t itemA, int32_t itemB) const {
    return std::any_of(markMonsters_.begin(), markMonsters_.end(), [&](const MarkMonsterEntry& e) {
        return e.monsterId == monsterId && (e.itemA == 0 || e.itemA == itemA) && (e.itemB == 0 || e.itemB == itemB);
    });
}

// The table doesn't say whether value is a skill id or an item value; the caller picks which one
// to compare.
bool CharaMngTables::MatchesSmarkMonster(int32_t monsterId, int32_t value) const {
    return std::any_of(smarkMonsters_.begin(), smarkMonsters_.end(),
                       [&](const SmarkMonsterEntry& e) { return e.monsterId == monsterId && e.value == value; });
}

bool CharaMngTables::MatchesSmarkCombatNpc(int32_t id, int32_t stateValue, int32_t skillId) const {
    return std::any_of(smarkCombatNpcs_.begin(), smarkCombatNpcs_.end(), [&](const SmarkCombatNpcEntry& e) {
        return e.combatNpcId == id && e.stateValue == stateValue && e.skillId == skillId;
    });
}

void LoadCharaMngTables(CharaMngTables& tables) {
    // Held to the end of the function, so all the tables are read and replaced under the same
    // locks.
    LockKeeper_LoadAndContainer locks;
    const std::string action = ReadTableFile("chr_act_tbl.csv");
    const std::string riding = ReadTableFile("riding_act_tbl.csv");
    tables.LoadActionTables(action.data(), action.size(), riding.data(), riding.size());
    const std::string motions = ReadTableFile("motion_info.csv");
    tables.LoadMotionInfo(motions.data(), motions.size());
    const std::string hats = ReadTableFile("hathair.csv");
    tables.LoadHatHair(hats.data(), hats.size());
    const std::string marks = ReadTableFile("markmonsterinfo.csv");
    tables.LoadMarkMonsterInfo(marks.data(), marks.size());
    const std::string smarks = ReadTableFile("smarkmonsterinfo.csv");
    tables.LoadSmarkMonsterInfo(smarks.data(), smarks.size());
    const std::string npcs = ReadTableFile("smark_combat_npc.csv");
    tables.LoadSmarkCombatNpc(npcs.data(), npcs.size());
}
