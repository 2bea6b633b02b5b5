#pragma once
// The job switch window as the job switch messages fill it (least version):
// the offered job with its values, the skills with their flags and the own
// player's class values when it opened. Main thread only.
#include <cstdint>
#include <vector>

class CJobSwitchWnd {
public:
    static CJobSwitchWnd& Instance();
    void Reset() { *this = CJobSwitchWnd{}; }

    bool open = false;
    int32_t job = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value5 = 0;
    std::vector<uint16_t> skills;
    std::vector<uint8_t> skillFlags;
    // The own player's job, level and job level when the data came.
    int32_t ownJob = 0;
    int32_t ownLevel = 0;
    int32_t ownJobLevel = 0;
};
