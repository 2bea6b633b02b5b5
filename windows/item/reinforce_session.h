#pragma once
// The reinforcement session: the items the server offers (base items and the
// boost materials and supports), the price, bonus mode and rate, the request
// in flight and what the result window shows of it; and the rules the window
// follows (which rows each list gets, which supports go together, what a
// step adds, what a failure costs, the bonus experience). Plain data that
// the handlers fill and a test drives without a device. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct ItemBoostRecord;
struct ItemRecord;

// One line of a status table: the name and the value with their colours.
struct StatusRiseLine {
    std::u16string name;
    uint32_t nameColour = 0;
    std::u16string value;
    uint32_t valueColour = 0;
    friend bool operator==(const StatusRiseLine&, const StatusRiseLine&) = default;
};

namespace reinforce {

constexpr int32_t kMaxLevel = 30;
constexpr int32_t kFullRate = 10000;
constexpr int32_t kKindRateUp = 11, kKindNotReset = 12;
constexpr uint32_t kCaptionColour = 0xFF5A280F, kTextColour = 0xFF86411F, kRedColour = 0xFFFF0033;
constexpr uint32_t kGainColour = 0xFF539BFF, kSuccessColour = 0xFF0099FF;

// The reinforcement level of an owned item and whether it may be a base row
// (level below 30, neither 0x40 nor 0x80 in the low byte of its flags).
int32_t LevelOf(const ItemRecord& r);
bool IsBaseCandidate(const ItemRecord& r);
// The level a material raises a base of level L to.
int32_t TargetLevel(int32_t level, const ItemBoostRecord* material);
// A support's value at a level; 0 outside 0..29.
int32_t SupportValueAt(const ItemBoostRecord& support, int32_t level);
// Two supports conflict when they are of one kind, or when one is a rate-up
// support certain at the target level and the other a not-reset support.
// A missing record conflicts with nothing.
bool SupportsConflict(const ItemBoostRecord* a, const ItemBoostRecord* b, int32_t target);
// What a failure costs with supports A and B at the target: 0 the level
// falls back, 1 a rate-up, 2 kept, 3 certain (the kind only rises).
int32_t FailKind(const ItemBoostRecord* a, const ItemBoostRecord* b, int32_t target);
// The status gain of a material on a base of that type from level L to T,
// or -1 when the material does not apply.
int32_t StatusKind(const ItemBoostRecord& material, int32_t typeCode);
int32_t StatusGain(const ItemBoostRecord& material, int32_t typeCode, int32_t level, int32_t target);
// The status-rise lines of status kind S with the gain (text keys looked up
// in the text table).
std::vector<StatusRiseLine> StatusLines(int32_t statusKind, int32_t gain);

// The bonus experience a step gives: the base and job values and whether
// the base item's level lies outside the player's band.
struct BonusExp {
    int32_t first = 0, second = 0;
    bool warning = false;
};
// From the experience rows of the player's base and job levels (either may
// be absent), the base item's item level g and reinforcement level L, and
// r = session rate + active bonus rate - 100.
BonusExp ComputeBonusExp(int32_t baseLevel, int32_t jobLevel, int32_t itemLevel, int32_t level, int32_t rate);

}  // namespace reinforce

// The two support slots of the window: rows of the support list (-1 none).
struct ReinforceSupportSlots {
    int32_t a = -1, b = -1;
    // A row picked: the old A moves to B when it goes with the new row;
    // otherwise B stays only when it goes with the new row. ids are the
    // list's item ids by row.
    void Pick(int32_t row, const std::vector<int32_t>& ids, int32_t target);
    // Slot 2 cleared: B becomes A; slot 3 cleared: B goes.
    void ClearA();
    void ClearB() { b = -1; }
    // Whether a row of the list is dimmed: not A or B and in conflict with
    // either.
    bool Dimmed(int32_t row, const std::vector<int32_t>& ids, int32_t target) const;
};

class ReinforceSession {
public:
    static ReinforceSession& Instance();
    void Reset() { *this = ReinforceSession(); }

    // Message 5060: the offered serials sorted into base items and
    // materials; with no base item the window closes (or the server hears
    // the end), otherwise it opens or refreshes.
    void SetItemList(const std::vector<uint32_t>& serials, uint32_t price, uint8_t bonus, uint16_t rate);
    // Message 5062: the result and its value.
    void OnResult(int8_t result, uint16_t value);

    // The material and support ids offered for a base of that type and
    // level, each once, in ascending id.
    std::vector<int32_t> MaterialIdsFor(int32_t typeCode) const;
    std::vector<int32_t> SupportIdsFor(int32_t level) const;

    std::vector<uint32_t> baseSerials;
    std::vector<int32_t> materialIds;
    uint32_t price = 0;
    uint8_t bonus = 0;
    uint16_t rate = 100;

    struct Request {
        int32_t baseSerial = 0, baseItemId = 0, baseFusedId = 0;
        int32_t materialId = 0, rateUpId = 0, notResetId = 0;
        bool pendingReselect = false;
    } request;
    std::vector<StatusRiseLine> snapshot;
    int32_t levelBefore = 0, levelAfter = 0;
    int32_t failKind = 0;
};

// The rate of the own player's active bonus entry (100 without one).
int32_t ReinforceActiveBonusRate();
