/*
 * Parses the status assignment, daily dungeon, everyday stamp and item choice tables and serves
 * their records. Status assignment is fed by two separate loads, one for targets per group and
 * level and one for the raising order per group, which do not depend on each other. Those two
 * write straight into the live maps, so a further load merges with what is there. The dungeon rows
 * are offered as a whole list, the others by key.
 */
#include "data/daily_tables.h"

#include <algorithm>
#include <utility>

#include "data/table_decl.h"

bool CStatusAssignContainer::LoadLevels(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"status_assign.csv"}, [&](const TableRow& r) {
        StatusAssignRecord s{r.Int(0), r.Int(1), {}};
        // A group without a map of its own is outside the format.
        if (s.group < 0 || s.group >= kGroupCount) return;
        ReadIntColumns(r, s.targets, 2);
        // A repeated group and level replaces the earlier record, so the last row wins.
        levels_[s.group].insert_or_assign(s.level, s);
    });
}

bool CStatusAssignContainer::LoadPriorities(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"status_assign_pri.csv"}, [&](const TableRow& r) {
        std::vector<std::pair<int32_t, int32_t>> kept;  // (status, priority)
        for (int32_t status = 1; status <= 6; ++status) {
            const int32_t priority = r.Int(status);
            // The column number is the status number, and a priority of 0 or less leaves that
            // status out of the order.
            if (priority > 0) kept.emplace_back(status, priority);
        }
        // Lower priorities come first, and the stable sort keeps ties in status order. Columns 1
        // to 6 holding 2, 0, 1, 2, 0, 3 give the order 3, 1, 4, 6.
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<int32_t> order;
        for (const auto& [status, priority] : kept) order.push_back(status);
        // A group whose priorities are all 0 or less still gets an entry, so FindPriority then
        // returns an empty list and not null.
        priorities_.insert_or_assign(r.Int(0), std::move(order));
    });
}

const StatusAssignRecord* CStatusAssignContainer::FindLevel(int32_t group, int32_t level) const {
    // As unsigned, a negative group becomes a huge number (-1 turns into 4294967295), so one
    // comparison guards both ends of the array.
    if (static_cast<uint32_t>(group) >= static_cast<uint32_t>(kGroupCount)) return nullptr;
    return FindIntKeyRecord(levels_[group], level);
}

const std::vector<int32_t>* CStatusAssignContainer::FindPriority(int32_t group) const {
    return FindIntKeyRecord(priorities_, group);
}

CStatusAssignContainer& CStatusAssignContainer::Instance() {
    static CStatusAssignContainer instance;
    return instance;
}

bool CDailyDgnContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"dailydungeon.csv"}, text, size, [](const TableRow& r) {
        DailyDungeonRecord d;
        d.id = r.Int(0);
        for (int32_t k = 0; k < 3; ++k) d.texts[k] = r.Text(1 + k);
        // Twelve values from every second column, 4 to 26, which leaves the description at column
        // 28.
        ReadIntColumns(r, d.values, 4, 2);
        d.description = r.TextWithBreaks(28);
        return std::optional(std::move(d));
    });
}

CDailyDgnContainer& CDailyDgnContainer::Instance() {
    static CDailyDgnContainer instance;
    return instance;
}

bool CEverydayStampContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &EverydayStampRecord::id, TableLayout{"everyday_stamp.csv"}, text, size,
                          [](const TableRow& r) {
                              EverydayStampRecord s;
                              s.id = r.Int(0);
                              s.name = r.Text(1);
                              s.value2 = r.Int(2);
                              s.value3 = r.Int(3);
                              s.label = r.Narrow(4);
                              // Groups of five columns up to the first whose two
                              // leading numbers are both 0 (at the row's end at
                              // the latest, since missing columns read as 0).
                              for (int32_t k = 5;; k += 5) {
                                  StampReward w{r.Int(k), r.Int(k + 1), r.Int(k + 2), r.Int(k + 3), {}};
                                  // The first group uses columns 5 to 9 and the second 10 to 14. A
                                  // group with only one of its leading numbers at 0 is kept, while
                                  // a 0, 0 pair hides the groups after it.
                                  if (w.a == 0 && w.b == 0) break;
                                  w.label = r.Narrow(k + 4);
                                  s.rewards.push_back(std::move(w));
                              }
                              return std::optional(std::move(s));
                          });
}

const EverydayStampRecord* CEverydayStampContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

CEverydayStampContainer& CEverydayStampContainer::Instance() {
    static CEverydayStampContainer instance;
    return instance;
}

bool CItemChoiceContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &ItemChoiceRecord::id, TableLayout{"item_choice_list.csv"}, text, size,
                          [](const TableRow& r) { return std::optional(ItemChoiceRecord{r.Int(0), r.Int(1), r.Int64(2)}); });
}

const ItemChoiceRecord* CItemChoiceContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

CItemChoiceContainer& CItemChoiceContainer::Instance() {
    static CItemChoiceContainer instance;
    return instance;
}
