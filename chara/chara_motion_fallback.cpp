// The substitute motion names the load parser tries when a character's
// motion has no file of its own, and the two tables they draw on.
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "chara/chara_load_parser.h"
#include "core/archive/data_archive.h"
#include "core/thread/lock_manager.h"

namespace {

// Fixed file name and archive number from which LoadDemActTable reads its rows.
constexpr const char* kDemActFile = "dem_act_tbl.csv";
constexpr int32_t kCharaMotionFallbackTableArchive = 1;

// The rows of a csv text: lines split at CR or LF, empty lines and lines
// starting with '#' dropped, each split at ','.
std::vector<std::vector<std::string>> CsvRows(const char* text, size_t size) {
    std::vector<std::vector<std::string>> rows;
    const std::string_view all(text, text != nullptr ? size : 0);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        // Every comma splits, quoted or not, so "a,,b" gives three columns with an empty middle
        // one. A field is stored before the loop can stop, so each row has at least one column and
        // callers may read row[0] unchecked.
        std::vector<std::string> columns;
        size_t from = 0;
        for (;;) {
            const size_t comma = line.find(',', from);
            columns.emplace_back(line.substr(from, comma == std::string_view::npos ? line.npos : comma - from));
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        rows.push_back(std::move(columns));
    }
    return rows;
}

// The integer of the leading digits of the first two characters.
int32_t BodyCode(const std::string& name) {
    // Base 10 keeps "08" from being read as octal. "07_1" gives 7, and a name without leading
    // digits gives 0, which callers then treat as an even code.
    const std::string code = name.substr(0, 2);
    return static_cast<int32_t>(std::strtol(code.c_str(), nullptr, 10));
}

// Text with count characters at pos replaced (nothing when pos lies beyond it).
std::string ReplacedAt(std::string text, size_t pos, size_t count, const std::string& with) {
    // std::string::replace throws when pos is past the end, and this test also catches npos. A pos
    // equal to the size appends, and an overlong count is cut to the text that is there.
    if (pos > text.size()) return text;
    return text.replace(pos, count, with);
}

// The position after the last '_', or npos without one.
size_t AfterLastUnderscore(const std::string& name) {
    const size_t at = name.rfind('_');
    return at == std::string::npos ? at : at + 1;
}

std::vector<DemActRecord>& DemActTable() {
    static std::vector<DemActRecord> table;
    return table;
}

// Numbers are rewritten in plain decimal so that keys compare as text: "0111" becomes "111". A
// missing or non-numeric column becomes "0".
std::string ColumnAsDecimal(const std::vector<std::string>& row, size_t column) {
    const long value = column < row.size() ? std::strtol(row[column].c_str(), nullptr, 10) : 0;
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace

// Adds to the entries already held, and a later row with the same fragment replaces the earlier
// one. A row with one column stores an empty replacement, which ends a chain that reaches it.
void CCharaLoadParser::LoadSubActionTable(const char* text, size_t size) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const std::vector<std::string>& row : CsvRows(text, size)) {
        if (row[0].empty()) continue;
        subActions_[row[0]] = row.size() > 1 ? row[1] : std::string();
    }
}

// The text is copied out under the lock, so a later load cannot change what the caller holds. On a
// miss the output is left as it was.
bool CCharaLoadParser::FindSubAction(const std::string& fragment, std::string* replacement) const {
    std::lock_guard<std::mutex> guard(mutex_);
    const auto it = subActions_.find(fragment);
    if (it == subActions_.end()) return false;
    *replacement = it->second;
    return true;
}

// Each replacement goes into the unchanged base, not into the previous candidate. With "111"
// leading to "121" and that to "131", base "00_1_111" tries "00_1_121" and then "00_1_131".
bool CCharaLoadParser::FollowSubActionChain(const std::string& key, const std::string& base, size_t pos,
                                            size_t count, dxModel* model, float blendMs) {
    // A chain that comes back to a fragment it has passed ends there.
    std::set<std::string> seen{key};
    std::string replacement;
    std::string fragment = key;
    while (FindSubAction(fragment, &replacement) && !replacement.empty()) {
        if (TryMotion(ReplacedAt(base, pos, count, replacement), model, blendMs)) return true;
        if (!seen.insert(replacement).second) break;
        fragment = replacement;
    }
    return false;
}

bool CCharaLoadParser::LoadBodyMotionWithFallback(const std::string& name, dxModel* model, float blendMs,
                                                  int32_t race, int32_t form, int32_t sex, bool demSecondColumn) {
    const size_t first = name.find('_');
    const size_t p = first == std::string::npos ? 0 : first;
    const bool swapAllowed = !(sex == 1 && form == 1 && race == 3);
    const bool demForm = race == 3 && form == 1;
    if (TryMotion(name, model, blendMs)) return true;
    if (p > 2) {
        const size_t pos = AfterLastUnderscore(name);
        const std::string suffix = name.substr(pos);
        return FollowSubActionChain(suffix, name, pos, suffix.size(), model, blendMs);
    }
    const bool odd = BodyCode(name) % 2 != 0;
    const std::string rest = name.size() > 2 ? name.substr(2) : std::string();
    // An odd code falls back to "01" and an even one to "00", so "03_1_111" becomes "01_1_111".
    // With sex 1, form 1 and race 3 an odd code goes to "00" as well.
    const std::string t = (odd && swapAllowed ? "01" : "00") + rest;
    if (TryMotion(t, model, blendMs)) return true;
    if (odd && swapAllowed) {
        if (demForm && name.size() >= 3) {
            // This branch keeps the name's own code and swaps its last three characters. The
            // branch below takes up to four characters after the last '_' and also forces the
            // prefix to "00".
            const std::string* alt = DemActLookup(name.substr(name.size() - 3), demSecondColumn);
            if (alt != nullptr && TryMotion(ReplacedAt(name, name.size() - 3, 3, *alt), model, blendMs)) return true;
        }
    } else if (demForm) {
        const size_t at = AfterLastUnderscore(name);
        if (at != std::string::npos) {
            const std::string* alt = DemActLookup(name.substr(at, 4), demSecondColumn);
            if (alt != nullptr && TryMotion(ReplacedAt(ReplacedAt(name, at, 4, *alt), 0, 2, "00"), model, blendMs))
                return true;
        }
    }
    const size_t at = AfterLastUnderscore(t);
    if (at == std::string::npos) return false;
    // The key is three characters long, but four are replaced unless the "01" prefix was used.
    // With "111" leading to "121", "01_1_1110" tries "01_1_1210" while "00_1_1110" tries
    // "00_1_121".
    return FollowSubActionChain(t.substr(at, 3), t, at, odd && swapAllowed ? 3 : 4, model, blendMs);
}

bool CCharaLoadParser::LoadPartMotionWithFallback(const std::string& name, dxModel* model, float blendMs) {
    const size_t first = name.find('_');
    if (TryMotion(name, model, blendMs)) return true;
    if (first != std::string::npos && first > 2) {
        const size_t at = AfterLastUnderscore(name);
        return FollowSubActionChain(name.substr(at, 3), name, at, 3, model, blendMs);
    }
    const std::string code = name.substr(0, 2);
    const bool odd = BodyCode(name) % 2 != 0;
    const std::string swap = odd ? "01" : "00";
    const size_t i = first == std::string::npos ? 0 : AfterLastUnderscore(name);
    const std::string t = ReplacedAt(name, 0, 2, swap);
    if (TryMotion(t, model, blendMs)) return true;
    // This makes a difference for odd codes from 7 up: "07_1_222" has tried "01_1_222" and now
    // tries "00_1_222". For even codes t already begins with "00".
    if (BodyCode(name) >= 6 && TryMotion(ReplacedAt(t, 0, 2, "00"), model, blendMs)) return true;
    // Each candidate under the name's own code, then under the swap prefix.
    const auto tryBoth = [&](const std::string& action) {
        // For "07_1_222" and action "111" this tries "07_1_111" and then "01_1_111".
        const std::string u = ReplacedAt(ReplacedAt(t, i, 4, action), 0, 2, code);
        return TryMotion(u, model, blendMs) || TryMotion(ReplacedAt(u, 0, 2, swap), model, blendMs);
    };
    const std::string key = i <= t.size() ? t.substr(i, 4) : std::string();
    std::string replacement;
    // A key without an entry goes straight to action "111", while one with an entry follows its
    // chain, trying two prefixes for each replacement where FollowSubActionChain tries one name.
    if (!FindSubAction(key, &replacement)) {
        if (tryBoth("111")) return true;
    } else {
        std::set<std::string> seen{key};
        std::string fragment = key;
        while (FindSubAction(fragment, &replacement) && !replacement.empty()) {
            if (tryBoth(replacement)) return true;
            if (!seen.insert(replacement).second) break;
            fragment = replacement;
        }
    }
    if (odd && TryMotion(ReplacedAt(ReplacedAt(t, 0, 2, "00"), i, 4, "111"), model, blendMs)) return true;
    return false;
}

bool LoadDemActTableFromText(const char* text, size_t size) {
    const std::vector<std::vector<std::string>> rows = CsvRows(text, size);
    // Tested before clearing, so a text without usable rows leaves the current table in place.
    if (rows.empty()) return false;
    std::vector<DemActRecord>& table = DemActTable();
    table.clear();
    for (const std::vector<std::string>& row : rows)
        table.push_back(DemActRecord{ColumnAsDecimal(row, 0), ColumnAsDecimal(row, 1), ColumnAsDecimal(row, 2)});
    return true;
}

bool LoadDemActTable() {
    LockKeeper_LoadAndContainer lock;
    uint32_t size = 0;
    const ArchiveBlock block = LoadArchiveFile(kCharaMotionFallbackTableArchive, kDemActFile, &size);
    // A missing file counts as success and leaves the table as it is. False comes back only for a
    // file that was read but holds no rows.
    if (!block) return true;
    return LoadDemActTableFromText(reinterpret_cast<const char*>(block.get()), size);
}

void ClearDemActTable() { DemActTable().clear(); }

// The first record with the key wins. The pointer leads into the table itself, so it must not be
// kept across a reload or ClearDemActTable.
const std::string* DemActLookup(const std::string& key, bool secondColumn) {
    for (const DemActRecord& record : DemActTable())
        if (record.key == key) return secondColumn ? &record.second : &record.first;
    return nullptr;
}
