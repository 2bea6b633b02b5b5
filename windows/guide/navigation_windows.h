#pragma once
// The event navigation and the missions as their messages fill them (least
// versions of the navigation data, the navigation windows, the mission data
// and the mission list window). Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

// An event's progress: steps 0-31 and 32-49 as bits, the value of each
// word's steps, the cleared mark and the new mark.
struct EventProgressEntry {
    std::array<uint32_t, 4> words{};
    bool cleared = false;
    bool fresh = false;
};

class EventNavigation {
public:
    static EventNavigation& Instance();
    void Reset() { *this = EventNavigation{}; }
    // The navigation target goes; the NPC marks follow it.
    void ClearTarget() {
        ++targetClears;
        ++npcMarkUpdates;
    }
    std::map<uint32_t, EventProgressEntry> progress;
    uint32_t currentEvent = 0;
    uint32_t keptEventId = 0;
    int32_t targetClears = 0;
    int32_t targetUpdates = 0;
    int32_t npcMarkUpdates = 0;
};

struct NavigationWindow {
    bool open = false;
    int32_t redraws = 0;
};

// The event navigation list: its page (0 first), difficulties and events.
struct EventNaviWindow : NavigationWindow {
    int32_t page = 0;
    std::vector<uint8_t> difficulties;
    std::vector<uint32_t> eventIds;
};

// The navigation window with its selected event.
struct NavigationDataWindow : NavigationWindow {
    uint32_t selectedEvent = 0;
};

EventNaviWindow& GetEventNaviWnd();
NavigationDataWindow& GetNavigationWnd();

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
