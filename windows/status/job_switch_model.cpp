/*
 * Holds the job switch offer and the rules for marking skills, apart from any window. Start
 * replaces the whole offer, Toggle changes one mark, and SelectedCount and SelectedIds derive
 * their results from the marks, so no separate count can fall out of step.
 */
#include "windows/status/job_switch_model.h"

#include <algorithm>

void JobSwitchState::Start(uint16_t newJob, uint8_t newLevel, uint8_t extraValue, uint16_t required,
                           const uint16_t* ids, const uint8_t* levels, int32_t idCount, int32_t levelCount,
                           const JobSwitchOwnValues& own) {
    *this = JobSwitchState{};
    // A null id list gives an offer without skills.
    for (int32_t i = 0; ids != nullptr && i < idCount; ++i) {
        const int8_t level = levels != nullptr && i < levelCount ? static_cast<int8_t>(levels[i]) : 0;
        skills.push_back(ReserveSkill{ids[i], level, 0});
    }
    requiredCount = required;
    newJobId = newJob;
    newJobLevel = static_cast<int8_t>(newLevel);
    extra = static_cast<int8_t>(extraValue);
    if (own.present) {
        currentJobId = own.jobId;
        currentJobLevel = own.jobLevel;
        currentBaseLevel = static_cast<int16_t>(own.baseLevel);
        // The offer brings no base level for the new job, so the player's own is shown for both.
        newBaseLevel = currentBaseLevel;
    }
}

int32_t JobSwitchState::SelectedCount() const {
    return static_cast<int32_t>(
        std::count_if(skills.begin(), skills.end(), [](const ReserveSkill& s) { return s.selected != 0; }));
}

bool JobSwitchState::Toggle(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(skills.size())) return false;
    ReserveSkill& s = skills[static_cast<size_t>(index)];
    if (s.selected != 0) {
        s.selected = 0;
        return true;
    }
    // Checked only when marking, so unmarking works even at the limit; with 0 required nothing can
    // be marked.
    if (SelectedCount() >= requiredCount) return false;
    s.selected = 1;
    return true;
}

std::vector<uint16_t> JobSwitchState::SelectedIds(int32_t max) const {
    std::vector<uint16_t> ids;
    for (const ReserveSkill& s : skills) {
        if (s.selected != 0 && static_cast<int32_t>(ids.size()) < max) ids.push_back(s.skillId);
    }
    return ids;
}

JobSwitchState& GetJobSwitchState() {
    static JobSwitchState state;
    return state;
}
