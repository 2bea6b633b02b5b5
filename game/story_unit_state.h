#pragma once
// The story field the player is in, as the game server reports it: time and
// field points, the three units (formation, orders, positions, health), the
// gimmick rows of the information window, the casts, the walls and the
// field's music. The story field handlers write it; the unit and information
// windows and the item lists read it. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/story_field_world.h"

struct GimmickRecord;

// A gimmick of the information window's lists.
struct GimmickRow {
    int32_t gimmickId = 0;
    int8_t kind = 0;        // rows are ordered by it, higher first
    int32_t flags = 0;      // bit 0: shows a count, bit 1: shows a time
    int32_t countA = -1;
    int32_t countB = -1;    // the row shows countB - countA
    int32_t timeLeft = -1;  // seconds
    uint32_t timeStamp = 0; // tick at which timeLeft was set
};

// A story field NPC or monster (key: cast index + kind x 10).
struct CastEntry {
    int32_t id = 0;  // monster or combat NPC table id
    std::u16string name;
    int32_t markerState = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 255;  // 255: none yet
};

// The timed effect of a gimmick (the last point's effect started).
struct GimmickEffectRun {
    int32_t gimmickId = 0;
    int32_t instance = -1;              // the last one started
    std::vector<int32_t> instances;     // every point's effect, stopped together
    int32_t lifetime = -1;  // ms, -1 unlimited
    uint32_t start = 0;
};

struct FormationSlot {
    int32_t memberId = 0;  // serial of the owned item standing for the member; 0 or less = empty
    int32_t attributeA = 0;
    int32_t attributeB = 0;
};

struct UnitOrder {
    uint8_t reaction = 0;  // 0..2
    uint8_t battle = 0;    // 0..2
    uint8_t move = 0;      // 0 follow, 1 go to a set point
    uint8_t revivable = 0; // 1: down and may be revived now
    uint32_t countdownStart = 0;
    int16_t reviveCountdown = 0;  // -1 none (up), > 0 down and counting
    bool IsDown() const { return revivable != 0 || reviveCountdown > 0; }
};

struct UnitStatus {
    int32_t unitIndex = 0;
    int32_t present = 0;  // 0: not on the field
    int32_t x = 0;
    int32_t y = 0;
    std::array<int32_t, 3> memberValues{};
    std::array<uint8_t, 3> health{};  // percent per member slot
};

// Ten marker slots (five per kind) of a gimmick whose effects are shown.
using GimmickMarkerSlots = std::array<int32_t, 10>;

class StoryUnitState {
public:
    static constexpr int32_t kSlots = 9;
    static constexpr int32_t kUnits = 3;
    static constexpr int32_t kMapKindStoryField = 18;
    static constexpr int32_t kMapKindAnotherWorld = 11;
    static constexpr int32_t kGimmickMarkerEffect = 1804;
    static constexpr int32_t kWarningBgm = 1147;

    static StoryUnitState& Get();
    // Back to the state of start-up (tests and logout).
    void Reset();

    // ---- units ----
    // Whether the id is a member of the formation (on a story field, or a
    // capture of the another world) or of the another-world order list.
    static bool ContainsUnit(int32_t id);
    void SetFormation(const int32_t* ids, const uint8_t* attributesA, const uint8_t* attributesB, int32_t count);
    void SetUnitOrders(const uint8_t* reaction, const uint8_t* battle, const uint8_t* move, int32_t count);
    void SetUnitOrder(int32_t unit, uint8_t reaction, uint8_t battle, uint8_t move);
    void ClearUnitOrders();
    void ResetUnitOrders();
    void SetReviveCountdown(int32_t unit, int32_t seconds);
    int32_t GetReviveCountdown(int32_t unit);
    // Member values and present below 0 are not changed.
    void UpdateUnitStatus(int32_t unit, const std::array<int32_t, 3>& memberValues, int32_t present, int32_t x,
                          int32_t y, const std::array<uint8_t, 3>& health);
    const UnitStatus* FindUnitStatus(int32_t unit) const;
    int32_t GetUnitCount() const;
    // Whether one of the unit's three formation slots holds a member.
    bool UnitHasMembers(int32_t unit) const;

    // ---- gimmicks, casts, walls, music ----
    void UpdateGimmickRow(int32_t gimmickId, int32_t section, int8_t kind, int32_t flags, const int32_t* values,
                          int32_t valueCount);
    void ShowGimmickEffects(int32_t gimmickId, int32_t kind);
    // (-1, -1) when the gimmick has no marker d for the kind.
    std::array<int32_t, 2> GetGimmickMarkerPos(int32_t gimmickId, int32_t kind, int32_t marker,
                                               const GimmickRecord& record) const;
    const CastEntry* FindCastById(int32_t tableId) const;
    void ExpireGimmickEffects();
    // -1 stops every run; otherwise only the run with that instance.
    void StopGimmickEffects(int32_t instance);
    bool TickGimmickTimes();
    void UpdateCast(int32_t objectId, int32_t kind, int32_t index, int32_t variant, int32_t present, int32_t x,
                    int32_t y, int32_t value);
    void ShowCastTalk(int32_t objectId, int32_t kind, int32_t index, int32_t newValue, int32_t oldValue);
    void SelectGimmickBgm();
    void ShowWallEffects();
    void StopWallEffects();

    // The record.
    std::array<std::vector<GimmickRow>, 2> rows;
    std::vector<GimmickRow> hiddenRows;
    int32_t openSections = 0;
    int32_t remainTime = 0;
    int32_t fieldId = 0;
    int32_t fieldPoints = 0;
    std::array<int32_t, 2> rowCount{};
    std::array<int32_t, 2> scrollTop{};
    bool timeWarned = false;
    bool fieldEnded = false;
    int32_t pendingClearAnnounce = -1;
    bool fieldBgmSet = false;
    int32_t fieldBgm = 0;
    int32_t bgmToRestore = 0;
    int32_t gimmickBgmPriority = 0;
    int32_t gimmickBgmSpeaker = 0;
    int32_t reservedValue = 0;
    int32_t wallSetId = 0;
    std::vector<int32_t> wallEffects;
    std::array<FormationSlot, kSlots> formation{};
    std::array<UnitOrder, kUnits> orders{};
    std::map<int32_t, UnitStatus> units;
    std::map<int32_t, CastEntry> casts;
    std::map<int32_t, GimmickEffectRun> effectRuns;
    std::map<int32_t, GimmickMarkerSlots> gimmickMarkers;

private:
    // Music request with timeWarned and fieldBgmSet reading 0 meanwhile.
    void RequestBgmQuietly(int32_t number);
    void ApplyRowValues(GimmickRow& row, int32_t flags, const int32_t* values, int32_t count) const;
};
