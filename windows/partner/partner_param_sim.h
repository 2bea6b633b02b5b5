#pragma once
// The partner catalogue's parameter simulation: the six status values the
// player allots from a pool of 320 (each 0..100), and the parameters a
// partner would have at a level, reliance and form with those values, from
// the tables of data/partner_tables.h. Main thread only.
#include <array>
#include <cstdint>
#include <string>

class CPartnerParamContainer;

inline constexpr int32_t kPartnerSimPool = 320;
inline constexpr int32_t kPartnerSimStatusMax = 100;

// The allotment: pool + the six values stays 320.
class PartnerStatusAllotment {
public:
    // One step (+1 or -1) of value i, cut to what the pool and the value allow.
    void Change(int32_t index, int32_t delta);
    bool UpEnabled(int32_t index) const;
    bool DownEnabled(int32_t index) const;
    // One frame of the twelve held status buttons (only enabled ones count):
    // one timer serves them all; past 0.5 s each held button steps once every
    // 0.005 s of further holding, status 0..5 in turn, up before down; no
    // button held resets the timer. True when a value changed.
    bool Repeat(float frameSeconds, const std::array<bool, 6>& upHeld, const std::array<bool, 6>& downHeld);
    // Back to the start: the whole pool, every value 0.
    void Reset();
    int32_t Pool() const { return pool_; }
    const std::array<int32_t, 6>& Values() const { return values_; }

private:
    int32_t pool_ = kPartnerSimPool;
    std::array<int32_t, 6> values_{};
    float repeatTimer_ = 0.0f;
};

// The level an edit's text gives: its decimal number clamped to 1..110.
int32_t PartnerSimLevel(const std::u16string& text);

struct PartnerSimInput {
    int32_t partnerId = 0;
    int8_t partnerType = 0;
    int32_t level = 1;
    int32_t reliance = 0;
    bool transformed = false;
    std::array<int32_t, 6> status{};
};

struct PartnerSimResult {
    bool computed = false;  // false when the partner has no level rows
    std::array<int32_t, 17> params{};  // shown at "GAME_PARTNERDETAILWND_PARAM%d"
    int32_t magicHit = 0, magicEvasion = 0, critical = 0, criticalEvasion = 0;
    int32_t hpRecovery = 0, mpRecovery = 0, spRecovery = 0;
};

// The base information of a partner row as the catalogue shows it: range,
// attack count, attack multiplier and move speed, the name and kind texts
// of its partner type and its attack type. A type without kind bits shows
// "-" as its kind, and the simulated parameters 1 and 2 are "-" too.
struct PartnerSimBaseInfo {
    std::array<std::u16string, 7> values;  // in the order of the labels
    bool noKind = false;
};
struct PartnerTableRow;
PartnerSimBaseInfo PartnerBaseInfoOf(const PartnerTableRow& row);

PartnerSimResult SimulatePartnerParams(const PartnerSimInput& in, const CPartnerParamContainer& tables);
