#pragma once
// The missions as their messages fill them (least versions of the mission
// data and the mission list window). Main thread only.
#include <array>
#include <cstdint>
#include <vector>

struct NavigationWindow {
    bool open = false;
    int32_t redraws = 0;
};

struct MissionData {
    uint32_t value = 0;
    std::vector<uint32_t> offered;
    uint32_t missionId = 0;
    uint16_t step = 0;
    uint8_t state = 0;
    std::array<uint16_t, 3> progress{};
    uint32_t time = 0;
    uint32_t receivedAt = 0;
    // The sum of the values of the steps before the current one.
    int32_t earlierStepsValue = 0;
    int32_t redraws = 0;
};
MissionData& GetMissionData();
NavigationWindow& GetMissionListWnd();

void ResetNavigationWindows();
