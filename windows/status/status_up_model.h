#pragma once
// The rules of the status-up window, free of controls: what the pending
// increments cost and leave, which buttons may be pressed, the level bonus,
// when a preview goes out and the automatic allocation over the assignment
// tables. The statistics are always in the order STR, DEX, INT, VIT, AGI, MAG.
#include <array>
#include <cstdint>
#include <functional>

class CStatusAssignContainer;

constexpr int32_t kStatusStatCount = 6;
using StatusStats = std::array<int32_t, kStatusStatCount>;

// The own player's values the points are worked out from.
struct StatusUpInput {
    StatusStats base{};        // base values
    StatusStats serverCost{};  // the server's cost of the next increment
    int32_t statusPoints = 0;  // unspent status points
    uint8_t highCapFlags = 0;  // bit i: statistic i may reach 120
};

struct StatusUpSheet {
    StatusStats cost{};  // the cost of the next increment after the pending ones
    int32_t availablePoints = 0;
    std::array<bool, kStatusStatCount> canIncrease{};
    std::array<bool, kStatusStatCount> canDecrease{};
};

// 100, or 120 with the statistic's flag.
int32_t StatusStatCap(uint8_t highCapFlags, int32_t stat);
// The points and costs after the pending increments, and the buttons.
StatusUpSheet ComputeStatusUpSheet(const StatusUpInput& input, const StatusStats& pending);
// The points the levels up to this one gave: 2 at level 1, then
// (L - 1) / 3 + 3 for each level L from 2.
int32_t StatusLevelBonus(int32_t level);

enum class StatusRaise { kRaised, kAtCap, kRefused };
// One more pending increment of the statistic when the points allow it and
// it is below its cap.
StatusRaise RaiseStatusStat(const StatusUpInput& input, StatusStats& pending, int32_t stat);
// One fewer, when there is one; false otherwise.
bool LowerStatusStat(const StatusUpInput& input, StatusStats& pending, int32_t stat);

// The values a preview asks about: base + pending.
StatusStats StatusPreviewValues(const StatusUpInput& input, const StatusStats& pending);

// The job's assignment group: job / 10 + 1, 0 for job 0 or outside 0..12.
int32_t StatusAssignGroup(int32_t jobId);

struct StatusAutoAssignResult {
    int32_t spent = 0;   // increments added
    int32_t capped = 0;  // statistics stopped at their cap
};
// The automatic allocation from empty pending points: from the base level
// upward while the group has a row for the level, the statistics in the
// group's order are raised towards the row's targets while the points
// last. onCap is told of each statistic stopped at its cap.
StatusAutoAssignResult AutoAssignStatus(const StatusUpInput& input, StatusStats& pending, int32_t jobId,
                                        int32_t baseLevel, const CStatusAssignContainer& tables,
                                        const std::function<void(int32_t)>& onCap = {});

// The preview clock: a preview goes out 600 ms after the last change, and
// only when the asked values differ from the last ones sent.
class StatusPreviewClock {
public:
    static constexpr uint32_t kDelayMs = 600;
    void Reset(const StatusStats& sent, uint32_t nowMs) {
        lastSent_ = sent;
        lastChange_ = nowMs;
    }
    void Changed(uint32_t nowMs) { lastChange_ = nowMs; }
    // True (and the values kept as sent) when a preview is due now.
    bool Due(const StatusStats& values, uint32_t nowMs);
    const StatusStats& LastSent() const { return lastSent_; }

private:
    StatusStats lastSent_{};
    uint32_t lastChange_ = 0;
};
