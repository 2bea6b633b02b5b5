/*
 * Turns the shortcut menu's comma-separated text into ordered rows and numbered sub-menus, then
 * tracks which actions are marked and steps the blink of their mark. A load has a fixed order:
 * split the rows, drop bad sub-menu references, record where each action first occurs, then set
 * the mark of the entry-mode action. SetMark keeps the mark map, the action mask and the row mask
 * in step, and the drawing code reads the masks and the blink opacity. Callers share one instance,
 * and nothing here locks it.
 */
#include "ui/framework/shortcut_menu_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/csv/csv_parser.h"
#include "platform/os/clock.h"
#include "services/game_entry_state.h"

namespace {

// Decimal like atoi, saturating at the 32-bit limits.
int32_t ParseNumber(const char* text) {
    errno = 0;
    // Text that does not start with a number gives 0, which OneBased turns into -1, an id that
    // matches no action from 0 to 47.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// "S<n>" (at least two characters) names sub-menu n - 1.
bool IsSubMenuField(const char* field) { return field[0] == 'S' && field[1] != '\0'; }

// The number minus one, without overflowing at the lower limit.
int32_t OneBased(int32_t number) {
    return number == std::numeric_limits<int32_t>::min() ? number : number - 1;
}

}  // namespace

ShortcutMenuData& ShortcutMenuData::Instance() {
    static ShortcutMenuData data;
    return data;
}

void ShortcutMenuData::Reset() {
    rows_.clear();
    subMenus_.clear();
    locations_.clear();
    marks_.clear();
    rowMask = 0;
    actionMask = 0;
    blinkOpacity = 1.0f;
    blinkFalling = true;
    blinkClock = 0;
}

bool ShortcutMenuData::Load(const char* text, size_t length) {
    CCSVParser csv;
    if (!text || !csv.LoadText(text, length)) return false;
    csv.ReserveColumns(kMaxColumns);
    rows_.clear();
    subMenus_.clear();
    locations_.clear();
    for (int32_t r = 0; r < csv.RowCount(); ++r) {
        if (!csv.SplitRow(r, false, ',')) return false;
        const char* key = csv.GetColumn(0);
        if (!key) continue;
        std::vector<ShortcutMenuEntry> entries;
        for (int32_t c = 1; c < csv.ColumnCount(); ++c) {
            const char* field = csv.GetColumn(c);
            // The first empty field ends the row: "1,5,S2,,7" yields action 4 and sub-menu 1, and
            // the 7 is not read.
            if (!field || field[0] == '\0') break;
            if (IsSubMenuField(field)) {
                entries.push_back({1, OneBased(ParseNumber(field + 1))});
            } else {
                entries.push_back({0, OneBased(ParseNumber(field))});
            }
        }
        // Sub-menus are stored under their number, a later duplicate replacing the earlier one.
        // Any other key just makes a top-level row, whose index is its position in the text and
        // not the number in the key.
        if (IsSubMenuField(key)) {
            subMenus_[OneBased(ParseNumber(key + 1))] = std::move(entries);
        } else {
            rows_.push_back(std::move(entries));
        }
    }
    // References are dropped first so that IndexAction sees the final lists, and locations_ needs
    // one list per row before IndexAction writes to locations_[r].
    DropBadReferences();
    locations_.resize(rows_.size());
    for (int32_t a = 0; a < kActionCount; ++a) IndexAction(a);
    RefreshEntryMark();
    return true;
}

// Depth-first walk along sub-menu references. The seen list ends the walk in a loop that does not
// contain the target, which would otherwise recurse forever.
bool ShortcutMenuData::Reaches(int32_t from, int32_t target, std::vector<int32_t>& seen) const {
    if (from == target) return true;
    if (std::find(seen.begin(), seen.end(), from) != seen.end()) return false;
    seen.push_back(from);
    const std::vector<ShortcutMenuEntry>* entries = SubMenu(from);
    if (!entries) return false;
    return std::any_of(entries->begin(), entries->end(), [&](const ShortcutMenuEntry& e) {
        return e.isSub && Reaches(e.id, target, seen);
    });
}

// A reference to a missing sub-menu, or one that leads back to the sub-menu
// holding it, would open nothing or open popups without end.
void ShortcutMenuData::DropBadReferences() {
    auto refuse = [](const char* why, int32_t id) {
        std::fprintf(stderr, "shortcut_menu.csv: sub-menu reference S%lld %s; dropped\n",
                     static_cast<long long>(id) + 1, why);
        return true;
    };
    for (auto& [index, entries] : subMenus_) {
        // Reaches returns as soon as it meets the holder, so it does not read the list that
        // erase_if is shifting. A loop loses one link, not all: if S1 lists S2 and S2 lists S1, S1
        // loses its reference first, and S2 then keeps its own because S1 no longer leads back.
        std::erase_if(entries, [&, holder = index](const ShortcutMenuEntry& e) {
            if (!e.isSub) return false;
            if (!SubMenu(e.id)) return refuse("names no sub-menu", e.id);
            std::vector<int32_t> seen;
            return Reaches(e.id, holder, seen) && refuse("loops back to its own sub-menu", e.id);
        });
    }
    for (auto& entries : rows_) {
        std::erase_if(entries, [&](const ShortcutMenuEntry& e) {
            return e.isSub && !SubMenu(e.id) && refuse("names no sub-menu", e.id);
        });
    }
}

const std::vector<ShortcutMenuEntry>* ShortcutMenuData::SubMenu(int32_t index) const {
    auto it = subMenus_.find(index);
    return it == subMenus_.end() ? nullptr : &it->second;
}

// Records the first occurrence and stops, so an action listed in two rows marks just the earlier
// one. It looks in the row and one sub-menu level below it; -2 means not found, -1 means directly
// in the row.
void ShortcutMenuData::IndexAction(int32_t action) {
    for (size_t r = 0; r < rows_.size(); ++r) {
        for (const ShortcutMenuEntry& e : rows_[r]) {
            int32_t subMenu = -2;
            if (!e.isSub && e.id == action) {
                subMenu = -1;
            } else if (const std::vector<ShortcutMenuEntry>* sub = e.isSub ? SubMenu(e.id) : nullptr) {
                const bool inside = std::any_of(sub->begin(), sub->end(), [&](const ShortcutMenuEntry& s) {
                    return !s.isSub && s.id == action;
                });
                if (inside) subMenu = e.id;
            }
            if (subMenu == -2) continue;
            locations_[r].push_back({action, static_cast<int32_t>(r), subMenu});
            marks_[action] = -1;
            return;
        }
    }
}

const ShortcutMenuLocation* ShortcutMenuData::FindLocation(int32_t action) const {
    for (const auto& row : locations_) {
        for (const ShortcutMenuLocation& l : row) {
            if (l.action == action) return &l;
        }
    }
    return nullptr;
}

int32_t ShortcutMenuData::GetMark(int32_t action) const {
    auto it = marks_.find(action);
    return it == marks_.end() ? -1 : it->second;
}

// The mark is stored even for an action that the table does not contain; such an action has no
// location and leaves the row mask alone.
void ShortcutMenuData::SetMark(int32_t action, int32_t state) {
    marks_[action] = state;
    if (action >= 0 && action < 64) {
        const uint64_t bit = uint64_t{1} << action;
        actionMask = state >= 0 ? actionMask | bit : actionMask & ~bit;
    }
    const ShortcutMenuLocation* location = FindLocation(action);
    if (!location || location->row < 0) return;
    // Another marked action in the row already holds the row's bit, so the bit changes only with
    // the first mark set or the last one cleared.
    for (const ShortcutMenuLocation& other : locations_[static_cast<size_t>(location->row)]) {
        if (other.action != action && GetMark(other.action) != -1) return;
    }
    if (location->row >= 32) return;
    const uint32_t bit = uint32_t{1} << location->row;
    rowMask = state >= 0 ? rowMask | bit : rowMask & ~bit;
}

void ShortcutMenuData::StartBlinkIfMarked() {
    // A clock of 0 means the blink has not started, so a start time of 0 is raised to 1.
    if (actionMask != 0 && blinkClock == 0) blinkClock = std::max<uint32_t>(platform::TimeGetTime(), 1);
}

void ShortcutMenuData::RefreshEntryMark() {
    const GameEntryState& entry = GetGameEntryState();
    SetMark(kEntryModeAction, entry.entryModeFlag == 0 && entry.entryModeValue == 0 ? 0 : -1);
    StartBlinkIfMarked();
}

void ShortcutMenuData::UpdateBlink(uint32_t now) {
    // At most one step per call, however late it comes. A fade between 1.0 and 0.1 takes about
    // nine steps, or 450 ms each way.
    if (rowMask == 0 || actionMask == 0 || blinkClock + kBlinkStepMs > now) return;
    blinkClock = now;
    if (blinkFalling) {
        blinkOpacity -= 0.1f;
        if (blinkOpacity <= 0.1f) {
            blinkOpacity = 0.1f;
            blinkFalling = false;
        }
    } else {
        blinkOpacity += 0.1f;
        if (blinkOpacity >= 1.0f) {
            blinkOpacity = 1.0f;
            blinkFalling = true;
        }
    }
}

bool ShortcutMenuData::IsSubMenuMarked(int32_t subMenu) const {
    const std::vector<ShortcutMenuEntry>* entries = SubMenu(subMenu);
    if (!entries) return false;
    return std::any_of(entries->begin(), entries->end(), [&](const ShortcutMenuEntry& e) {
        // Looks at the sub-menu's own actions and not at nested sub-menus. The range test keeps
        // the shift below the mask's 64 bits.
        return !e.isSub && e.id >= 0 && e.id < 64 && (actionMask >> e.id & 1) != 0;
    });
}

bool ShortcutMenuData::IsEntryMarked(const ShortcutMenuEntry& entry) const {
    return entry.isSub ? IsSubMenuMarked(entry.id) : GetMark(entry.id) >= 0;
}
