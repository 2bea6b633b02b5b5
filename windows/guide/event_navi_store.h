#pragma once
// The event guide's store: per category (32) the events (18 each) the
// player can follow, each with up to 50 steps, as "naviinfo_category.csv"
// and "naviinfo.csv" describe them, and what the server says the player
// has reached (available, started, cleared, present waiting, the state of
// each step). The event navigation window and the navigation panel both
// read it. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kNaviCategoryCount = 32;
inline constexpr int32_t kNaviEventCount = 18;
inline constexpr int32_t kNaviStepCount = 50;

// A step's state.
inline constexpr uint8_t kNaviStepClosed = 0;
inline constexpr uint8_t kNaviStepOpen = 1;
inline constexpr uint8_t kNaviStepDone = 2;

struct NaviStep {
    std::u16string target;  // the target text
    std::u16string text;    // "$R" marks a line break
    std::u16string help;
    int32_t progressId = 0;
    int32_t difficulty = 0;  // 0 low, 1 middle, 2 high
    int32_t weight = 0;      // percentage points
};

struct NaviEvent {
    std::u16string name;
    int32_t stepCount = 0;
    bool present = false;
    bool cleared = false;
    bool started = false;
    bool available = false;
    int32_t currentStep = 0;
    std::vector<NaviStep> steps;  // stepCount of them
    std::array<uint8_t, kNaviStepCount> stepState{};
};

struct NaviCategory {
    std::u16string name;
    bool valid = false;
    std::string picturePath;  // client code page
    std::array<NaviEvent, kNaviEventCount> events;
};

// The four step masks of 7853, 7856 and 7858: open steps 1..32, open steps
// 33..50, done steps 1..32, done steps 33..50.
using NaviStepMasks = std::array<uint32_t, 4>;

class EventNaviStore {
public:
    static EventNaviStore& Instance();
    // Everything back to the start (tests, logout).
    void Reset();

    // Fills the categories, events and steps from the two tables; runs once
    // (again after Reset).
    void BuildFromTables();
    void EnsureBuilt() {
        if (!built_) BuildFromTables();
    }
    // The names of the valid categories in index order.
    void BuildCategoryList();
    // Flags, current steps, started marks and step states of every event.
    void ClearProgress();
    // Message 7853: one flag byte per event ordinal of the category (bit 0
    // available, 1 cleared, 2 present waiting) and four masks per ordinal.
    // An ordinal the table does not know ends it; missing masks read as 0.
    void ApplyCategoryProgress(int32_t categoryNumber, const uint8_t* flags, int32_t flagCount,
                               const uint32_t* masks, int32_t maskCount);
    // The step states of one event from its masks; with the first-step rule
    // an open step among 33..50 also marks the first step done.
    static void ApplyStepMasks(NaviEvent& event, const NaviStepMasks& masks, bool firstStepRule);
    // A category by list position: false for a position without a name.
    bool SelectCategory(int32_t position);

    NaviEvent* Event(int32_t category, int32_t event);
    const NaviEvent* Event(int32_t category, int32_t event) const;
    // The event a step's progress id belongs to (its indexes when found).
    NaviEvent* FindEventOfStep(int32_t progressId, int32_t* category = nullptr, int32_t* event = nullptr);
    // The event shown in a row of the window's list, or null.
    NaviEvent* EventOfRow(int32_t row);
    // The sum of the weights of the event's done steps.
    static int32_t Progress(const NaviEvent& event);

    std::array<NaviCategory, kNaviCategoryCount> categories;
    std::vector<std::u16string> names;
    std::vector<int32_t> positionToCategory;
    int32_t position = 0;
    int32_t receivedCategory = 0;  // index of the category last received
    int32_t windowCategory = 0;    // index of the category the window shows
    int32_t selectedRow = -1;
    std::array<int32_t, kNaviEventCount> rowToEvent{};
    int32_t rowCount = 0;
    bool naviActive = false;
    int32_t navigatedId = 0;
    int32_t presentRequestedId = 0;
    int32_t clearedId = 0;

private:
    bool built_ = false;
};
