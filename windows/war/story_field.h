#pragma once
// The story field state the story field windows show (least versions of
// the state record and of the information, unit, unit move, unit setting,
// visitor list and story field windows): the phase values, the entry list,
// the summary values, the unit table with its timers, the visitors, and the
// story field index map. Drawing comes with the windows. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

struct StoryFieldEntry {
    uint32_t id = 0;
    int32_t kind = 0;  // 0 or 1 from the information list; the kind an entry message gives
    uint8_t byte = 0;
    uint32_t value = 0;
    std::array<uint32_t, 3> values{};
};

// A character's entry (7363).
struct StoryFieldCharaEntry {
    uint8_t a = 0, b = 0, d = 0, state = 0, f = 0, g = 0, h = 0;
};

struct StoryUnitMember {
    std::array<uint32_t, 3> values{};
};

struct StoryUnitSlot {
    std::array<StoryUnitMember, 3> members{};
    uint8_t byteA = 0;
    uint8_t byteB = 0;
    std::array<uint32_t, 3> slotValues{};  // 7364's three values
    std::array<uint8_t, 6> slotBytes{};
    std::array<uint8_t, 3> think{};         // 9155's values C, D, E
    bool HoldsUnit() const {
        for (const StoryUnitMember& m : members) {
            if (static_cast<int32_t>(m.values[0]) > 0) return true;
        }
        return false;
    }
};

struct StoryUnitTimer {
    int32_t value = 0;
    uint32_t start = 0;
    bool idle = false;
};

struct StoryUnitTable {
    std::array<StoryUnitSlot, 9> slots{};
    std::array<std::array<uint8_t, 3>, 3> bytesCDE{};
    std::array<StoryUnitTimer, 3> timers{};
    bool pending = false;
    int32_t updates = 0;
};

struct StoryVisitor {
    uint32_t charaId = 0;
    uint16_t value = 0;
    bool operator==(const StoryVisitor&) const = default;
};

class StoryFieldWindow : public WindowRecord {
public:
    void Reset() { *this = StoryFieldWindow{}; }
    bool pending = false;  // a request waits for its answer
    int32_t moveResets = 0;
    int32_t phaseRefreshes = 0;
    int32_t secondRefreshes = 0;
    std::u16string title;
};

struct StoryFieldState {
    uint32_t phase = 0;  // V
    uint32_t phaseStart = 0;
    uint32_t phase2 = 0;  // W
    uint32_t valueX = 0;
    std::vector<StoryFieldEntry> entries;
    uint32_t summary1 = 0;
    uint32_t summary2 = 0;
    int32_t pendingAnnouncement = -1;
    bool bgmSuppressed = false;
    bool bgmPlaying = false;
    int32_t bgmNumber = 0;
    StoryUnitTable units;
    std::map<uint32_t, StoryFieldCharaEntry> charaEntries;
    std::vector<uint32_t> closedInfoWindows;  // characters whose information windows closed
    std::map<int32_t, uint32_t> indexMap;     // the story field index map
    std::array<uint32_t, 3> roomState{};      // 7352: A, B, C
    std::array<uint32_t, 4> unitSettingRecord{};  // 9151's record for the unit setting window
    bool anotherTalkActive = false;
    std::vector<StoryVisitor> visitors;
    // The windows.
    StoryFieldWindow info;      // `CStoryFieldInfoWnd`
    StoryFieldWindow unit;      // `CStoryFieldUnitWnd`
    StoryFieldWindow unitMove;  // `CUnitMoveWnd`
    StoryFieldWindow unitSetting;
    StoryFieldWindow visitorList;
    StoryFieldWindow storyField;  // `CStoryFieldWnd`
};
StoryFieldState& GetStoryFieldState();
void ResetStoryFieldState();
// Applies a room state record {A, B, C}: kept, and the story field window
// opens with the title (or is activated) unless a room window exists.
void ApplyStoryFieldRoomState(uint32_t a, uint32_t b, uint32_t c, const std::u16string& title);
