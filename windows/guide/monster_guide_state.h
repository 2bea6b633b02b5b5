#pragma once
// The monster guide's data: the guide monsters, which of them the character
// has registered, the search conditions (applied, being edited, saved), the
// search over level, name, dropped item, race, element and place, its
// result list and the guide's open request. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct MonsterMasterRecord;

inline constexpr int32_t kMonsterGuideNumbers = 3200;
inline constexpr uint32_t kGuideFlagMaterial = 1u << 1;
inline constexpr uint32_t kGuideFlagBoss = 1u << 2;
inline constexpr uint32_t kGuideFlagInfo = 1u << 10;
inline constexpr uint32_t kGuideFlagSpBoss = 1u << 19;
inline constexpr int32_t kGuideRaceChoices = 15;
inline constexpr uint8_t kGuideItemStatusNone = 255;

struct MonsterGuideCriteria {
    int32_t levelLow = 0;
    int32_t levelHigh = 999;
    std::u16string name;
    std::u16string item;
    int32_t race = 0;
    uint8_t elements = 127;
    std::u16string area;
    std::u16string mapName;
    int32_t mapId = -1;

    void Reset() { *this = MonsterGuideCriteria{}; }
    friend bool operator==(const MonsterGuideCriteria&, const MonsterGuideCriteria&) = default;
};

// The open request's kinds.
inline constexpr uint8_t kGuideOpenNone = 255;
inline constexpr uint8_t kGuideOpenPlain = 0;
inline constexpr uint8_t kGuideOpenMonster = 1;
inline constexpr uint8_t kGuideOpenItem = 2;

class MonsterGuideState {
public:
    static MonsterGuideState& Instance();

    // Runs the search on the edit criteria; a search that finds nothing
    // tells why in a message box and brings the previous results back.
    void Search();
    MonsterGuideCriteria GetAppliedCriteria() const { return applied_; }
    MonsterGuideCriteria GetEditCriteria() const { return edit_; }
    MonsterGuideCriteria GetSavedCriteria() const { return saved_; }
    void SetEditCriteria(const MonsterGuideCriteria& c) { edit_ = c; }
    void SetSavedCriteria(const MonsterGuideCriteria& c) { saved_ = c; }
    // The applied criteria against the edit criteria (or the defaults).
    bool IsCriteriaChanged(bool againstEdit) const;
    // The applied and edit criteria to the defaults.
    void ResetCriteria();
    // Applies the open request (the name or item of its monster or item) and
    // searches; returns the tab the request selects (1 name, 2 item), or -1.
    int32_t ApplyOpenRequest();
    // The result list under a filter (0 all, 1 not material, 2 material);
    // an empty outcome falls back to all and the filter to 0.
    std::vector<int32_t> FilteredResults();

    const std::vector<int32_t>& Results() const { return results_; }
    uint8_t KindsPresent() const { return kindsPresent_; }
    uint8_t ItemStatus() const { return itemStatus_; }
    // The own character's removal: registrations and all criteria go.
    void ForgetCharacter();

    int32_t currentMonster = -1;
    uint8_t openKind = kGuideOpenNone;
    int32_t openId = -1;
    bool habitat = false;
    bool detailWindowOpen = false;
    uint8_t listFilter = 0;

private:
    // One pass of the search; false when it found nothing.
    bool RunSearch();
    std::vector<int32_t> Candidates(const MonsterGuideCriteria& c) const;
    bool Passes(const MonsterMasterRecord& m, const MonsterGuideCriteria& c);

    std::vector<int32_t> results_;
    MonsterGuideCriteria applied_;
    MonsterGuideCriteria edit_;
    MonsterGuideCriteria saved_;
    std::vector<int32_t> nameMatches_;
    std::vector<int32_t> itemMatches_;
    uint8_t itemStatus_ = kGuideItemStatusNone;
    uint8_t kindsPresent_ = 0;
};

// The guide monsters, ascending id (the monster table's guide entries).
const std::vector<int32_t>& MonsterGuideBaseList();
// Registration of a guide number (1..3200; others are ignored).
void RegisterMonsterGuideNumber(int64_t number);
// Known: guide kind 2, or a registered guide number.
bool IsMonsterGuideKnown(const MonsterMasterRecord& m);
// Whether a monster record passes a race choice (0..14).
bool MonsterGuideRaceMatches(const MonsterMasterRecord& m, int32_t choice);
// The race choice whose text names a monster's race (13 for the others).
int32_t MonsterGuideRaceChoiceOf(int32_t race);
