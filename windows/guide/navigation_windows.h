#pragma once
// The event navigation as its messages fill it (least versions of the
// navigation data and the navigation windows). Main thread only.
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

void ResetNavigationWindows();
