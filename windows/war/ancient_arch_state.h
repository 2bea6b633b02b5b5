#pragma once
// The running ancient arch: `CAncientArchInfoMng` keeps the gimmicks the
// server streams (three section lists and a hidden list), the stage map
// table, the countdowns, the music flags and the capture's cast; the
// capture choice `AArchCaptureSelection` is shared by the capture window,
// the another-world capture window and the visitor list. The arch handlers
// fill both; the arch windows show them. The gimmicks' effects, markers and
// music go through the story field's world (the same ground, minimap and
// music services). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The environment side of a stage that the arch handlers keep (stage
// counter, the environment values per stage, the another-world order list).
struct ArchState {
    static constexpr int32_t kStages = 24;
    int32_t stageCounter = -1;
    std::array<int32_t, kStages> environments{};  // stage numbers 1..24 at 0..23
    std::array<uint32_t, 6> stageWords{};
    uint32_t orderListValue = 0;  // the another-world order list's value (8102)

    // The environment entry of a stage number 1..24, null for others.
    int32_t* Environment(int32_t stageNumber) {
        return stageNumber >= 1 && stageNumber <= kStages ? &environments[static_cast<size_t>(stageNumber - 1)]
                                                          : nullptr;
    }
    void ResetEnvironments() { environments.fill(-1); }
};
ArchState& GetArchState();

struct GimmickEntry {
    int32_t gimmickId = 0;
    int8_t step = 0;
    int32_t flags = 0;  // bit 0 a kill count, bit 1 a time limit
    int32_t current = -1, target = -1;
    int32_t seconds = -1;
    uint32_t tick = 0;
};

struct ArchCastEntry {
    int32_t definitionId = -1;
    std::u16string name;
    int32_t iconKind = -1;
    int32_t cellX = -1, cellY = -1;
    uint8_t level = 255;
};

// One running gimmick effect, kept under its handle.
struct GimmickEffect {
    int32_t gimmickId = 0;
    int32_t handle = -1;
    int32_t lifetime = -1;  // ms; -1 plays until the map changes
    uint32_t start = 0;
};
// The effect handles a gimmick started: 0-4 for step 0, 5-9 for step 1
// (-1 = none).
using GimmickEffectSlots = std::array<int32_t, 10>;

struct ArchCell {
    int32_t x = -1, y = -1;
    bool Valid() const { return x >= 0 && y >= 0; }
};

class CAncientArchInfoMng {
public:
    static constexpr int32_t kSections = 3;
    static constexpr int32_t kStageMaps = 25;
    static constexpr int32_t kVisibleRows = 4;
    static constexpr int32_t kFlagKills = 0x1;
    static constexpr int32_t kFlagTime = 0x2;
    static constexpr uint8_t kNoLevel = 255;
    static constexpr int32_t kLowTimeMusic = 1147;
    static constexpr int32_t kMarkerEffect = 1804;
    static constexpr int32_t kStartEffect = 1805;
    static constexpr int32_t kMapKind = 11;

    static CAncientArchInfoMng& Instance();
    // Everything back to its start-up state, its effects stopped.
    void Reset();
    // Empties the three section lists and the hidden list; the music numbers
    // and the boss priority go to 0.
    void ClearLists();
    // Sections 1 and 2 and the hidden list emptied, their counts 0 (a stage).
    void ClearStageSections();
    // Adds or updates a gimmick of section 0..2 (values: up to three numbers
    // read by the flags). Without a gimmick row, or for another section,
    // nothing changes and false is returned.
    bool SetGimmick(int32_t gimmickId, int32_t section, int32_t step, int32_t flags, const std::vector<int32_t>& values,
                    uint32_t nowMs);
    // Counts down the time entries of sections 0 and 1; true when one changed.
    bool CountDown(uint32_t nowMs);
    // Starts the effects of a gimmick's step on the ground (a slot that holds
    // a running effect stops the walk) and shows its minimap markers.
    void SpawnGimmickEffects(int32_t gimmickId, int32_t step);
    // Stops one effect and forgets its gimmick's slots (so they may start
    // again); -1 stops every effect.
    void RemoveEffect(int32_t handle);
    // Stops the effects whose lifetime ran out (per frame).
    void ExpireEffects();
    // Hands the music to the strongest gimmick whose boss is near, and back
    // when the boss is gone or far (per frame).
    void UpdateBossBgm();
    // The map's own music waits while the arch plays its own (low time,
    // opening, stage or boss music).
    bool HoldsMapMusic() const { return warning || startPhase || stageMusic || bossId != 0; }
    const std::map<int32_t, GimmickEffect>& Effects() const { return effects_; }
    const std::map<int32_t, GimmickEffectSlots>& EffectSlots() const { return effectSlots_; }
    // The cast member of message 8115; false when the capture or slot is unknown.
    bool UpdateCast(int32_t charaId, int32_t kind, int32_t slot, int32_t state, int32_t present, int32_t cellX,
                    int32_t cellY, uint8_t level);
    ArchCastEntry FindCast(int32_t castKey) const;
    ArchCell GetMarkerPos(int32_t gimmickId, int32_t step, int32_t index) const;
    // The stage map entry of a stage number 1..25; false for others.
    bool SetStageMap(int32_t stageNumber, int32_t mapId);
    void ResetStageMaps() { stageMaps_.fill(-1); }
    void ResetScroll() { scroll.fill(0); }
    void ResetCounts() { counts.fill(0); }
        const std::vector<GimmickEntry>& Section(int32_t s) const { return sections_[static_cast<size_t>(s)]; }
    const std::vector<GimmickEntry>& Hidden() const { return hidden_; }
    const std::map<int32_t, ArchCastEntry>& Casts() const { return casts_; }
    void ClearCasts() { casts_.clear(); }
    int32_t StageMap(int32_t index) const {
        return index >= 0 && index < kStageMaps ? stageMaps_[static_cast<size_t>(index)] : -1;
    }
    // Open-section mask from the counts (bit s = section s has entries).
    int32_t EntriesMask() const;

    int32_t openMask = 0;
    int32_t secondsLeft = 0;
    int32_t stageIndex = -1;
    int32_t captureId = 0;
    std::array<int32_t, kSections> counts{};
    std::array<int32_t, kSections> scroll{};
    bool warning = false;
    bool startPhase = false;
    int32_t pendingAnnounce = -1;
    bool stageMusic = false;
    int32_t stageMusicNumber = 0;
    int32_t savedMusic = 0;
    int32_t bossPriority = 0;
    int32_t bossId = 0;
    int32_t another = 0;
    // A capture of the another world runs: its units are the story field
    // units of the capture's record.
    bool AnotherCaptureRuns() const { return captureId > 0 && another != 0; }

    // What the state asks of the windows and the world (set by the arch
    // windows at start-up; tests replace them).
    struct Hooks {
        // A visible or hidden gimmick arrived for section s.
        std::function<void(int32_t section)> gimmickAdded;
        // The member's character information window, for a crossed line.
        std::function<void(int32_t charaId, int32_t definitionId, int32_t kind, int32_t level)> openCharaInfo;
    };
    static Hooks& GetHooks();

private:
    void AnnounceCastLine(int32_t charaId, int32_t kind, int32_t slot, uint8_t value, uint8_t previous) const;
    // The first gimmick of the lists whose boss music outranks best, as the
    // search of UpdateBossBgm takes it.
    struct BossMusicChoice {
        int32_t priority = 0, music = 0, charaId = 0;
    };
    BossMusicChoice FindBossMusic() const;

    std::array<std::vector<GimmickEntry>, kSections> sections_;
    std::vector<GimmickEntry> hidden_;
    std::array<int32_t, kStageMaps> stageMaps_ = MinusOnes();
    std::map<int32_t, ArchCastEntry> casts_;
    std::map<int32_t, GimmickEffect> effects_;
    std::map<int32_t, GimmickEffectSlots> effectSlots_;

    static std::array<int32_t, kStageMaps> MinusOnes() {
        std::array<int32_t, kStageMaps> a{};
        a.fill(-1);
        return a;
    }
};

// The arch's start effect on the own player; its handle, or -1 without a
// player or effect.
int32_t PlayAncientArchStartEffect();

// The row text of a gimmick entry (its name, then the kill and time
// additions), and its colour in section s.
std::u16string ArchGimmickRowText(const GimmickEntry& entry);
uint32_t ArchGimmickRowColour(const GimmickEntry& entry, int32_t section, bool another);
// A row text fitted to a width: cut to limit - 1 characters and the leader
// text when longer than (width / 10 - 1) characters.
std::u16string FitArchRowText(const std::u16string& text, int32_t width);
// "%d:%02d" of the remaining minutes and seconds (days left out).
std::u16string ArchRemainingText(int32_t seconds);

// The capture choice: the captures the server allows (8101), the group shown
// and the capture the player confirmed.
struct AArchCaptureSelection {
    std::map<int32_t, int32_t> available;  // index -> capture id
    int32_t selectedGroup = 0;
    int32_t PendingCaptureId = -1;
    int32_t selectedRow = -1;

    void SetAvailableCaptures(const std::vector<int32_t>& ids);
    bool IsCaptureOpen(int32_t captureId) const;
    void ClearSelection() {
        selectedGroup = 0;
        available.clear();
    }
};
AArchCaptureSelection& GetAArchCaptureSelection();

// A visitor row: the member's name, id and condition word (0 = clear).
struct ArchVisitorRow {
    std::u16string name;
    int32_t charaId = 0;
    uint16_t conditions = 0;
};
// The condition texts of a word, in bit order (bit 2 the capture's own help
// text, or the common one).
std::vector<std::u16string> ArchVisitorConditionTexts(uint16_t conditions, int32_t captureId);
