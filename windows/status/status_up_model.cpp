/*
 * Works out what pending status increments cost, which further ones are allowed and how points are
 * allocated automatically. ComputeStatusUpSheet replays the pending increments from the server's
 * figures on each call, so raising, lowering and auto-assigning change only the pending counts and
 * keep no running total.
 */
#include "windows/status/status_up_model.h"

#include "data/daily_tables.h"

int32_t StatusStatCap(uint8_t highCapFlags, int32_t stat) { return ((highCapFlags >> stat) & 1) != 0 ? 120 : 100; }

StatusUpSheet ComputeStatusUpSheet(const StatusUpInput& input, const StatusStats& pending) {
    StatusUpSheet sheet;
    sheet.cost = input.serverCost;
    sheet.availablePoints = input.statusPoints;
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        for (int32_t j = 0; j < pending[i]; ++j) {
            sheet.availablePoints -= sheet.cost[i];
            // With base 10, server cost 2 and two pending, the first pays 2 and sets (10 + 0 + 1)
            // / 6 + 1 = 2, the second pays 2 and sets 12 / 6 + 1 = 3: 4 points are gone and the
            // next costs 3.
            sheet.cost[i] = (input.base[i] + j + 1) / 6 + 1;
        }
    }
    // This needs its own loop, since the points left are known only after every statistic's
    // pending increments are paid.
    for (int32_t i = 0; i < kStatusStatCount; ++i) {
        const bool atCap = input.base[i] + pending[i] > StatusStatCap(input.highCapFlags, i) - 1;
        sheet.canIncrease[i] = !atCap && sheet.availablePoints >= sheet.cost[i];
        sheet.canDecrease[i] = pending[i] > 0;
    }
    return sheet;
}

int32_t StatusLevelBonus(int32_t level) {
    int32_t bonus = 2;
    // Level 4 gives 2 + 3 + 3 + 4 = 12; level 1 or below gives 2.
    for (int32_t l = 2; l <= level; ++l) bonus += (l - 1) / 3 + 3;
    return bonus;
}

StatusRaise RaiseStatusStat(const StatusUpInput& input, StatusStats& pending, int32_t stat) {
    if (stat < 0 || stat >= kStatusStatCount) return StatusRaise::kRefused;
    const StatusUpSheet sheet = ComputeStatusUpSheet(input, pending);
    const int32_t cost = sheet.cost[stat];
    // Points are checked before the cap, so kAtCap is reported only when the increment could have
    // been paid for.
    if (cost < 1 || sheet.availablePoints < cost) return StatusRaise::kRefused;
    if (input.base[stat] + pending[stat] >= StatusStatCap(input.highCapFlags, stat)) return StatusRaise::kAtCap;
    ++pending[stat];
    return StatusRaise::kRaised;
}

bool LowerStatusStat(const StatusUpInput& input, StatusStats& pending, int32_t stat) {
    if (stat < 0 || stat >= kStatusStatCount) return false;
    const StatusUpSheet sheet = ComputeStatusUpSheet(input, pending);
    if (sheet.cost[stat] < 1 || pending[stat] <= 0) return false;
    --pending[stat];
    return true;
}

StatusStats StatusPreviewValues(const StatusUpInput& input, const StatusStats& pending) {
    StatusStats values{};
    for (int32_t i = 0; i < kStatusStatCount; ++i) values[i] = input.base[i] + pending[i];
    return values;
}

int32_t StatusAssignGroup(int32_t jobId) {
    if (jobId == 0) return 0;
    // Job 57 gives 57 / 10 + 1 = 6, while job 120 would give 13 and falls back to 0.
    const int32_t group = jobId / 10 + 1;
    return group >= 0 && group <= 12 ? group : 0;
}

StatusAutoAssignResult AutoAssignStatus(const StatusUpInput& input, StatusStats& pending, int32_t jobId,
                                        int32_t baseLevel, const CStatusAssignContainer& tables,
                                        const std::function<void(int32_t)>& onCap) {
    StatusAutoAssignResult result;
    // Earlier pending increments are dropped even when the group turns out to have no order.
    pending = {};
    const int32_t group = StatusAssignGroup(jobId);
    const std::vector<int32_t>* order = tables.FindPriority(group);
    if (order == nullptr || order->empty()) return result;
    for (int32_t level = baseLevel;; ++level) {
        const StatusAssignRecord* row = tables.FindLevel(group, level);
        if (row == nullptr) break;
        for (int32_t number : *order) {
            // The order holds 1-based statistic numbers: one below 1 ends the list, one above 6 is
            // skipped.
            if (number < 1) break;
            if (number > kStatusStatCount) continue;
            const int32_t stat = number - 1;
            while (input.base[stat] + pending[stat] < row->targets[stat]) {
                // The sheet is worked out anew for each increment because the last one changed
                // both the points and the cost.
                const StatusUpSheet sheet = ComputeStatusUpSheet(input, pending);
                // The first increment that cannot be paid ends the whole allocation; no cheaper
                // statistic is tried.
                if (sheet.availablePoints < sheet.cost[stat]) return result;
                if (sheet.cost[stat] < 1) break;
                if (input.base[stat] + pending[stat] >= StatusStatCap(input.highCapFlags, stat)) {
                    ++result.capped;
                    if (onCap) onCap(stat);
                    break;
                }
                ++pending[stat];
                ++result.spent;
            }
        }
    }
    return result;
}

bool StatusPreviewClock::Due(const StatusStats& values, uint32_t nowMs) {
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x158 is 600.
    if (nowMs - lastChange_ < kDelayMs) return false;
    // The clock restarts even if the values turn out unchanged, so the next comparison comes 600
    // ms later at the earliest.
    lastChange_ = nowMs;
    if (values == lastSent_) return false;
    lastSent_ = values;
    return true;
}
