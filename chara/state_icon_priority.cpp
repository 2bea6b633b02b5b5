/*
 * Answers a state's icon priority from the values set at run time, falling back to the state
 * table's ShowDefault. Each call looks for the table row first, so a state without one reads as 1
 * and can't be given a value.
 */
#include "chara/state_icon_priority.h"

#include <map>
#include <utility>

#include "data/chara_state_table.h"

namespace {

using StateKey = std::pair<int32_t, uint32_t>;

// Priorities set by the editor; a state that has none uses its default.
std::map<StateKey, int32_t>& CurrentPriorities() {
    static std::map<StateKey, int32_t> priorities;
    return priorities;
}

const CharaStateRow* FindStateRow(int32_t word, uint32_t mask) {
    for (const CharaStateRow& row : GetCharaStateTable()) {
        if (row.Group == word && row.Mask == mask) return &row;
    }
    return nullptr;
}

}  // namespace

int32_t GetStateDefaultPriority(int32_t word, uint32_t mask) {
    const CharaStateRow* row = FindStateRow(word, mask);
    return row != nullptr ? row->ShowDefault : 1;
}

int32_t GetStateIconPriority(int32_t word, uint32_t mask) {
    const CharaStateRow* row = FindStateRow(word, mask);
    if (row == nullptr) return 1;
    const auto it = CurrentPriorities().find({word, mask});
    // Being in the map decides, not the value: with a default of 3, a stored 0 is answered as 0.
    return it != CurrentPriorities().end() ? it->second : row->ShowDefault;
}

void SetStateIconPriority(int32_t word, uint32_t mask, int32_t priority) {
    if (FindStateRow(word, mask) == nullptr) return;
    CurrentPriorities()[{word, mask}] = priority;
}
