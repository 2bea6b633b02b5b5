/*
 * Builds the tree of categories, events and steps from two tables and lays the server's flags and
 * step masks over it. BuildFromTables has to come before BuildCategoryList, which lists the
 * categories it marked valid, and ApplyCategoryProgress makes sure of the build itself. The window
 * writes the row map and row count into the store, and EventOfRow uses them to get from a list row
 * back to an event.
 */
#include "windows/guide/event_navi_store.h"

#include <algorithm>

#include "core/fs/code_page.h"
#include "data/guide_farm_tables.h"
#include "platform/text/code_page.h"

namespace {

constexpr uint8_t kNaviFlagAvailable = 0x1;
constexpr uint8_t kNaviFlagCleared = 0x2;
constexpr uint8_t kNaviFlagPresent = 0x4;
constexpr int32_t kNaviFirstWordSteps = 32;

NaviStep StepFromRow(const EventStepRecord& row) {
    NaviStep s;
    s.progressId = row.id;
    s.difficulty = std::clamp(row.difficulty, 0, 2);
    s.help = row.helpText;
    s.weight = row.weight;
    s.target = row.targetText;
    s.text = row.stepText;
    return s;
}

// The state of step k from the open and done bits of its word.
void TakeStepBit(NaviEvent& event, int32_t k, bool open, bool done) {
    // A done bit counts only together with the open bit: done without open leaves the step closed.
    // The started mark is raised here and lowered again by ClearProgress.
    uint8_t& state = event.stepState[static_cast<size_t>(k)];
    state = kNaviStepClosed;
    if (!open) return;
    state = kNaviStepOpen;
    event.started = true;
    if (!done) return;
    state = kNaviStepDone;
    // Counts done steps and stops at the last index, so it stays usable as an index into the
    // steps: with 3 steps all done it goes 1, 2 and stays at 2.
    if (event.currentStep + 1 < event.stepCount) ++event.currentStep;
}

}  // namespace

EventNaviStore& EventNaviStore::Instance() {
    static EventNaviStore store;
    return store;
}

void EventNaviStore::Reset() { *this = EventNaviStore{}; }

void EventNaviStore::BuildFromTables() {
    built_ = true;
    const CEventCategoryContainer& categoryTable = CEventCategoryContainer::Instance();
    const CEventProgressContainer& steps = CEventProgressContainer::Instance();
    for (int32_t c = 0; c < kNaviCategoryCount; ++c) {
        NaviCategory& category = categories[static_cast<size_t>(c)];
        // Starting from an empty category matters because the steps are appended below; a second
        // build would otherwise double them.
        category = NaviCategory{};
        const EventCategoryRecord* row = categoryTable.Find(c);
        if (row != nullptr) {
            const std::u16string path = u"data/sprite/interface/navi/" + row->pictureName + u".bmp";
            category.picturePath = platform::WideToMultiByte(GetClientCodePage(), path).text;
        }
        for (int32_t e = 0; e < kNaviEventCount; ++e) {
            NaviEvent& event = category.events[static_cast<size_t>(e)];
            for (int32_t j = 0; j < kNaviStepCount; ++j) {
                const EventStepRecord* step = steps.FindStep(c, e, j);
                // The first gap ends the event: steps 0, 1 and 3 in the table give a stepCount of
                // 2. This keeps stepCount equal to the size of the steps vector.
                if (step == nullptr) break;
                event.stepCount = j + 1;
                event.steps.push_back(StepFromRow(*step));
                if (row != nullptr) category.name = row->name;
                event.name = step->eventName;
                // A category without a single step stays invalid and nameless, and
                // BuildCategoryList leaves it out.
                category.valid = true;
            }
        }
    }
}

// List positions differ from category indexes once a category is skipped: with 0, 2 and 5 valid,
// position 1 stands for category 2.
void EventNaviStore::BuildCategoryList() {
    names.clear();
    positionToCategory.clear();
    for (int32_t c = 0; c < kNaviCategoryCount; ++c) {
        const NaviCategory& category = categories[static_cast<size_t>(c)];
        if (!category.valid) continue;
        names.push_back(category.name);
        positionToCategory.push_back(c);
    }
}

void EventNaviStore::ClearProgress() {
    for (NaviCategory& category : categories) {
        for (NaviEvent& event : category.events) {
            event.present = event.cleared = event.started = event.available = false;
            event.currentStep = 0;
            event.stepState.fill(kNaviStepClosed);
        }
    }
}

void EventNaviStore::ApplyStepMasks(NaviEvent& event, const NaviStepMasks& masks, bool firstStepRule) {
    event.currentStep = 0;
    for (int32_t k = 0; k < kNaviStepCount; ++k) {
        const bool low = k < kNaviFirstWordSteps;
        // Step 31 is bit 31 of the first word, step 32 bit 0 of the second and step 49 its bit 17.
        // The subtraction also keeps the shift below 32.
        const uint32_t bit = 1u << (low ? k : k - kNaviFirstWordSteps);
        const bool open = (masks[low ? 0 : 1] & bit) != 0;
        const bool done = (masks[low ? 2 : 3] & bit) != 0;
        TakeStepBit(event, k, open, done);
        // Step 0 was taken in the first pass, so nothing later in the loop overwrites this. The
        // current step is not moved by it.
        if (!low && open && firstStepRule) event.stepState[0] = kNaviStepDone;
    }
}

void EventNaviStore::ApplyCategoryProgress(int32_t categoryNumber, const uint8_t* flags, int32_t flagCount,
                                           const uint32_t* masks, int32_t maskCount) {
    EnsureBuilt();
    const int32_t c = categoryNumber - 1;
    // Kept before the range check, so a number out of range is remembered too; the window then
    // finds no list position for it.
    receivedCategory = c;
    if (c < 0 || c >= kNaviCategoryCount) return;
    const CEventProgressContainer& table = CEventProgressContainer::Instance();
    for (int32_t i = 0; i < flagCount; ++i) {
        const EventStepRecord* row = table.FindByGroupOrdinal(c, i);
        if (row == nullptr || row->group < 0 || row->group >= kNaviEventCount) return;
        NaviEvent& event = categories[static_cast<size_t>(c)].events[static_cast<size_t>(row->group)];
        event.available = (flags[i] & kNaviFlagAvailable) != 0;
        event.cleared = (flags[i] & kNaviFlagCleared) != 0;
        event.present = (flags[i] & kNaviFlagPresent) != 0;
        NaviStepMasks m{};
        for (int32_t w = 0; w < 4; ++w) {
            // Four words in a row belong to one ordinal: ordinal 2 reads words 8 to 11, and with a
            // maskCount of 10 its two done words become 0.
            const int32_t at = i * 4 + w;
            m[static_cast<size_t>(w)] = at < maskCount ? masks[at] : 0;
        }
        ApplyStepMasks(event, m, true);
    }
}

// On false the old position and category stay as they were.
bool EventNaviStore::SelectCategory(int32_t p) {
    if (p < 0 || p >= static_cast<int32_t>(names.size())) return false;
    position = p;
    windowCategory = positionToCategory[static_cast<size_t>(p)];
    return true;
}

NaviEvent* EventNaviStore::Event(int32_t category, int32_t event) {
    if (category < 0 || category >= kNaviCategoryCount || event < 0 || event >= kNaviEventCount) return nullptr;
    return &categories[static_cast<size_t>(category)].events[static_cast<size_t>(event)];
}

const NaviEvent* EventNaviStore::Event(int32_t category, int32_t event) const {
    return const_cast<EventNaviStore*>(this)->Event(category, event);
}

// The two indexes are written only on success; on null the caller's variables keep their values.
NaviEvent* EventNaviStore::FindEventOfStep(int32_t progressId, int32_t* category, int32_t* event) {
    const EventStepRecord* row = CEventProgressContainer::Instance().Find(progressId);
    if (row == nullptr) return nullptr;
    NaviEvent* found = Event(row->category, row->group);
    if (found != nullptr) {
        if (category != nullptr) *category = row->category;
        if (event != nullptr) *event = row->group;
    }
    return found;
}

// The row map fits the category it was filled for, so windowCategory and the list must change
// together. A selectedRow of -1 gives null.
NaviEvent* EventNaviStore::EventOfRow(int32_t row) {
    if (row < 0 || row >= rowCount) return nullptr;
    return Event(windowCategory, rowToEvent[static_cast<size_t>(row)]);
}

// Weights 20, 30 and 50 with the first two steps done give 50. The loop ends at stepCount because
// the steps vector has no entries beyond it.
int32_t EventNaviStore::Progress(const NaviEvent& event) {
    int32_t sum = 0;
    for (int32_t k = 0; k < event.stepCount; ++k) {
        if (event.stepState[static_cast<size_t>(k)] == kNaviStepDone) sum += event.steps[static_cast<size_t>(k)].weight;
    }
    return sum;
}
