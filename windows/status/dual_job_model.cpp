/*
 * Works out the rules behind the dual job choice from the job and skill tables and a DualJobState,
 * without touching a control. BuildDualJobEntries makes the job list, BuildDualJobSkillLists then
 * fills the skill tabs for one selected job, and DualJobSkillRowLook turns such a row into texts
 * and colours. The remaining functions map a list row to a job, wrap the detail text and keep the
 * chosen skills. Results are plain copies, so a changed job level or mode shows up only after the
 * lists are built again.
 */
#include "windows/status/dual_job_model.h"

#include <algorithm>

#include "data/dual_job_tables.h"
#include "effect/skill_records.h"

namespace {

constexpr size_t kDualJobDetailCut = 32;

std::u16string DualJobDigits(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void DualJobState::Reset() {
    currentJob = -1;
    mode = -1;
    pairs.fill(DualJobPair{});
    // -1 marks an empty place in both id lists; readers treat any id of 0 or less as empty.
    chosenIds.fill(-1);
    serverSkills.fill(-1);
}

int32_t DualJobState::LearnedCount() const {
    return static_cast<int32_t>(std::count_if(pairs.begin(), pairs.end(), [](const DualJobPair& p) { return p.level > 0; }));
}

std::vector<DualJobEntry> BuildDualJobEntries() {
    std::vector<DualJobEntry> entries;
    for (const auto& [id, row] : CDualJobInfoContainer::Instance().CopyDualJobInfoMap()) {
        if (id <= 0) continue;
        DualJobEntry e;
        e.id = id;
        e.name = row.name;
        e.detail = row.text;
        for (int32_t job : {row.jobId, row.value3, row.value4, row.equipJobId}) e.tabCount += job > 0 ? 1 : 0;
        entries.push_back(std::move(e));
    }
    return entries;
}

int32_t DualJobSkillTab(int32_t jobId) {
    switch (((jobId % 10) + 10) % 10) {
        case 3: return 1;
        case 5: return 2;
        case 7: return 3;
        default: return 0;
    }
}

// Counts from the front and stops at the first level that is unset or too high: required levels 1,
// 10, 25 at job level 12 give 2. A levelCount of 255 counts as no levels.
int32_t DualJobReachedLevels(const DualSkillRecord& row, int32_t jobLevel) {
    int32_t n = 0;
    const int32_t count = std::min<int32_t>(row.levelCount == 255 ? 0 : row.levelCount, 10);
    while (n < count && row.levels[n] >= 1 && row.levels[n] <= jobLevel) ++n;
    return n;
}

void BuildDualJobSkillLists(std::vector<DualJobEntry>& entries, int32_t j, const DualJobState& state) {
    if (j < 0 || j >= static_cast<int32_t>(entries.size())) return;
    int32_t level = j < kDualJobPairs ? state.pairs[static_cast<size_t>(j)].level : 0;
    // In learn mode an unlearned job is listed as if it stood at level 1; in the change modes it
    // stays at 0, which leaves each of its rows at skill level 0.
    if (level == 0) level = state.mode == 0 ? 1 : 0;
    for (auto& tab : entries[static_cast<size_t>(j)].tabs) tab.clear();
    for (const auto& [group, rows] : CDualSkillInfoContainer::Instance().GetGroups(entries[static_cast<size_t>(j)].id)) {
        for (const DualSkillRecord& row : rows) {
            const int32_t n = DualJobReachedLevels(row, level);
            // The row's own id picks the place: dual job 3 fills entries[2], so the ids have to
            // run from 1 without gaps for row and entry to match.
            const int32_t target = row.dualJobId - 1;
            if (target < 0 || target >= static_cast<int32_t>(entries.size())) continue;
            // A skill not reached yet (n = 0) is looked up at level 1, so it still gets a row.
            if (FindSkillEffectRecord(static_cast<int16_t>(row.skillId), static_cast<uint8_t>(n > 0 ? n : 1)) == nullptr)
                continue;
            DualJobSkillRow out;
            out.skillId = row.skillId;
            out.level = static_cast<uint8_t>(n);
            out.maxLevel = static_cast<uint8_t>(row.levelCount == 255 ? 0 : row.levelCount);
            // With required levels 1, 10, 25 and n = 2 this is 25; with n = 3 nothing is left and
            // it is 0.
            out.nextJobLevel = n < 10 ? (n < out.maxLevel ? row.levels[n] : 0) : -1;
            entries[static_cast<size_t>(target)].tabs[static_cast<size_t>(DualJobSkillTab(group))].push_back(out);
        }
    }
}

int32_t DualJobSelectedIndex(const DualJobState& state, int32_t selectedRow, const std::vector<DualJobEntry>& entries) {
    if (state.mode == 0) return selectedRow;
    if (selectedRow >= 0) {
        int32_t seen = 0;
        for (int32_t k = 0; k < kDualJobPairs; ++k) {
            // seen grows on learned pairs only: with pairs 0 and 3 learned, list row 1 gives 3.
            if (state.pairs[static_cast<size_t>(k)].level > 0 && seen++ == selectedRow) return k;
        }
        return selectedRow;
    }
    for (const DualJobPair& p : state.pairs) {
        if (p.level <= 0) continue;
        for (size_t k = 0; k < entries.size(); ++k) {
            if (entries[k].id == p.jobId) return static_cast<int32_t>(k);
        }
        return -1;  // a learned job the table does not know: no job
    }
    return 0;
}

std::u16string WrapDualJobDetail(const std::u16string& text, int32_t lines) {
    if (lines <= 0) return u"";
    std::u16string wrapped = text;
    // A segment of 40 characters before its "$R" becomes lines of 32 and 8. The mark moves by the
    // two inserted characters, so the search goes on behind the old break.
    if (lines <= 3) {
        size_t start = 0;
        for (size_t mark = wrapped.find(u"$R", start); mark != std::u16string::npos; mark = wrapped.find(u"$R", start)) {
            if (mark - start > kDualJobDetailCut) {
                wrapped.insert(start + kDualJobDetailCut, u"$R");
                mark += 2;  // one break per segment
            }
            start = mark + 2;
        }
    }
    std::u16string out;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        if (wrapped[i] == u'$' && i + 1 < wrapped.size() && wrapped[i + 1] == u'R') {
            out += u'\n';
            ++i;
        } else {
            out += wrapped[i];
        }
    }
    return out;
}

DualJobRowLook DualJobSkillRowLook(const DualJobSkillRow& row, int32_t recordMaxLevel) {
    DualJobRowLook look;
    look.level = row.level < 1 ? u"-" : DualJobDigits(row.level);
    look.maxLevel = DualJobDigits(row.maxLevel);
    look.draggable = row.level != 0;
    if (row.nextJobLevel < 1) {
        look.nextKey = "GAME_DUALJOB_NEXT_NONE";
    } else if (row.level != 0) {
        look.nextKey = "GAME_DUALJOB_NEXT_LV";
        look.nextValue = row.nextJobLevel;
    } else {
        look.nextKey = "GAME_DUALJOB_NEXT_NOT";
        look.nextValue = row.nextJobLevel;
        look.colour = 57;
    }
    // Reads look.colour, so it has to follow the branches above.
    look.maxColour = row.maxLevel < recordMaxLevel ? 10 : look.colour;
    return look;
}

DualJobChoiceResult AddDualJobChoice(std::vector<DualJobChoice>& chosen, int32_t skillId, uint8_t level) {
    // Removal is tried before the size check, so a chosen skill can be taken out of a full list.
    if (RemoveDualJobChoice(chosen, skillId)) return DualJobChoiceResult::kRemoved;
    if (static_cast<int32_t>(chosen.size()) >= kDualJobChoices) return DualJobChoiceResult::kFull;
    chosen.push_back(DualJobChoice{skillId, level});
    return DualJobChoiceResult::kAdded;
}

bool RemoveDualJobChoice(std::vector<DualJobChoice>& chosen, int32_t skillId) {
    auto it = std::find_if(chosen.begin(), chosen.end(), [skillId](const DualJobChoice& c) { return c.skillId == skillId; });
    if (it == chosen.end()) return false;
    chosen.erase(it);
    return true;
}

std::vector<DualJobChoice> DualJobServerChoices(const DualJobState& state, int32_t jobLevel) {
    std::vector<DualJobChoice> out;
    for (int16_t id : state.serverSkills) {
        if (id <= 0) break;
        const DualSkillRecord row = CDualSkillInfoContainer::Instance().FindSkill(state.currentJob, id);
        int32_t level = 0;
        const int32_t count = std::min<int32_t>(row.levelCount == 255 ? 0 : row.levelCount, 10);
        for (int32_t k = 0; k < count; ++k) {
            // An unset level is skipped here, while DualJobReachedLevels stops at it: 1, 0, 10 at
            // job level 10 gives 2 here and 1 there.
            if (row.levels[k] <= 0) continue;
            if (row.levels[k] > jobLevel) break;
            ++level;
        }
        out.push_back(DualJobChoice{id, static_cast<uint8_t>(level)});
    }
    return out;
}
