#pragma once
// The player's mission as the server keeps it: one record that the mission
// messages fill and the mission windows show. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

inline constexpr uint8_t kMissionStateNone = 0;
inline constexpr uint8_t kMissionStateRunning = 1;
inline constexpr uint8_t kMissionStateSuccess = 2;
inline constexpr uint8_t kMissionStateFailed = 3;
inline constexpr uint8_t kMissionStatePreview = 4;

inline constexpr int32_t kMissionTargetVisit = 0;
inline constexpr int32_t kMissionTargetDefeat = 1;

struct MissionState {
    uint8_t state = kMissionStateNone;
    int32_t entryItem = 0;                // the item whose count the offers ask for
    std::vector<int32_t> offered;         // mission ids in offer order, appended
    int32_t missionId = -1;               // -1: none
    int32_t step = -1;
    std::array<int32_t, 3> progress{};    // one counter per step target
    int64_t timeValue = -1;               // seconds of the step's limit
    uint32_t receiptTime = 0;             // ms tick when the step arrived
    int32_t gauge = 0;                    // percent done before this step
};

MissionState& GetMissionState();
