#pragma once
// The job switch offer as the server sends it (700): the new job and its
// level, the skills that may stay as reserve skills and how many are to be
// chosen, with the own player's job and levels when the offer came. The
// selection rules live here, free of the windows.
#include <cstdint>
#include <vector>

struct ReserveSkill {
    uint16_t skillId = 0;
    int8_t level = 0;
    int32_t selected = 0;  // 0 or 1
};

// The own player's values the offer keeps (all 0 without an own player).
struct JobSwitchOwnValues {
    bool present = false;
    int32_t jobId = 0;
    int32_t baseLevel = 0;
    int32_t jobLevel = 0;
};

struct JobSwitchState {
    std::vector<ReserveSkill> skills;
    int32_t currentJobId = 0;
    int32_t currentBaseLevel = 0;
    int32_t currentJobLevel = 0;
    int32_t newJobId = 0;
    int32_t newBaseLevel = 0;
    int32_t newJobLevel = 0;
    int32_t requiredCount = 0;
    int32_t extra = 0;

    // Fills the state from the offer: the i-th id pairs with the i-th level
    // (a missing level reads 0); the count is the number of ids.
    void Start(uint16_t newJob, uint8_t newLevel, uint8_t extraValue, uint16_t required, const uint16_t* ids,
               const uint8_t* levels, int32_t idCount, int32_t levelCount, const JobSwitchOwnValues& own);
    int32_t SelectedCount() const;
    // A selected entry is unselected; an unselected one is selected only
    // while fewer than the required count are. False for no such entry or
    // a refused selection.
    bool Toggle(int32_t index);
    // The selected skills' ids in list order, at most max.
    std::vector<uint16_t> SelectedIds(int32_t max) const;
};

// The one offer of the running game.
JobSwitchState& GetJobSwitchState();
