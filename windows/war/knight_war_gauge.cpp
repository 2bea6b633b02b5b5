/*
 * Turns war points, bonus bits and world numbers into what the gauge windows draw, and holds the
 * one shared record. KnightWarShares turns points into shares of 10,000, and KnightWarGaugeBars
 * turns shares into pixel bars. The other functions build bonus texts and look worlds up in the
 * war group table.
 */
#include "windows/war/knight_war_gauge.h"

#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "windows/war/war_texts.h"

namespace {
constexpr size_t kBonusLines = 4;
constexpr size_t kBonusChars = 63;
}  // namespace

KnightWarGauge& GetKnightWarGauge() {
    static KnightWarGauge gauge;
    return gauge;
}

std::array<int32_t, 4> KnightWarShares(const std::vector<uint32_t>& points, int32_t group) {
    std::array<int32_t, 4> shares{};
    int64_t total = 0;
    for (size_t k = 0; k < points.size() && k < 4; ++k) total += points[k];
    if (total <= 0) return shares;
    const float inverse = 1.0f / static_cast<float>(total);
    int32_t sum = 0;
    for (size_t k = 0; k < points.size() && k < 4; ++k) {
        shares[k] = static_cast<int32_t>(static_cast<float>(points[k]) * inverse * static_cast<float>(kKnightWarShareWhole));
        sum += shares[k];
    }
    // Truncation can leave the sum short: points 1, 1, 1, 0 give 3333 three times, and the missing
    // 1 makes group 2's share 3334 when group is 2.
    if (sum >= 1 && sum < kKnightWarShareWhole && group >= 1 && group <= 4) {
        shares[static_cast<size_t>(group - 1)] += kKnightWarShareWhole - sum;
    }
    return shares;
}

// The signed cast keeps a sent -1 as -1, the mark for no next world; 7 gives 2.
int32_t KnightWarWorldNumber(uint32_t value) { return static_cast<int32_t>(value) % 5; }

std::array<KnightWarBar, 4> KnightWarGaugeBars(int32_t barWidth, int32_t minWidth, const std::array<int32_t, 4>& shares) {
    std::array<KnightWarBar, 4> bars{};
    const int32_t flexible = barWidth - 4 * minWidth;
    int64_t totalShare = 0;
    for (const int32_t s : shares) totalShare += s > 0 ? s : 0;
    int32_t left = 0;
    for (size_t k = 0; k < 4; ++k) {
        const int32_t share = shares[k] > 0 ? shares[k] : 0;
        // With 256 pixels and a minimum of 34, 120 are left to divide: shares 5000, 2500, 2500, 0
        // give widths 94, 64, 64, 34. Rounding down can leave the last bar a few pixels short of
        // the end.
        const int32_t extra = totalShare < 1 ? flexible / 4
                                             : static_cast<int32_t>(static_cast<int64_t>(share) * flexible / totalShare);
        bars[k] = KnightWarBar{left, minWidth + (extra > 0 ? extra : 0)};
        left += bars[k].width;
    }
    return bars;
}

std::vector<std::u16string> KnightWarBonusLines(int32_t bits, const char* prefix) {
    std::vector<std::u16string> lines;
    const auto mask = static_cast<uint32_t>(bits);
    for (int32_t k = 0; k < 32 && lines.size() < kBonusLines; ++k) {
        if ((mask & (1u << k)) == 0) continue;
        std::u16string line = LookupTextF("%s%d", prefix, k);
        if (line.size() > kBonusChars) line.resize(kBonusChars);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::u16string KnightWarWorldBonusText(const char* prefix, int32_t j, int32_t hundredths) {
    return FillRealArgument(LookupTextF("%s%d", prefix, j), static_cast<double>(hundredths) * 0.01, kBonusChars);
}

int32_t KnightWarWorldIndex(int32_t worldNumber) {
    // Numbers outside 1..4 skip the table lookup.
    if (worldNumber < 1 || worldNumber > 4) return -1;
    const KWarGroupRecord record = FindKWarGroupRecord(worldNumber);
    return record.groupId < 0 ? -1 : record.groupKind;
}
