#pragma once
// The knight war gauges' record (`KnightWarGauge`): the four groups' shares
// of the points, the player's group, its army and exercise bonuses and the
// world bonuses, filled by the handlers of 7041 (military view) and 7042
// (world view) and drawn by the gauge windows (knight_war_gauge_wnd.h); and
// the rules the windows draw by. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct KnightWarGauge {
    std::array<int32_t, 4> shares{};  // of 10,000
    int32_t armyBits = 0, armyBits2 = 0, exerciseBits = 0, exerciseBits2 = 0;
    int32_t pointB = 0, pointA = 0;
    int32_t group = 0;  // 1 east .. 4 north, 0 none
    int32_t world1 = 0, world2 = 0;  // 1..4, 0 none; world 1 may be -1 (no next world)
    std::array<int32_t, 4> worldBonuses{};
};
KnightWarGauge& GetKnightWarGauge();

inline constexpr int32_t kKnightWarShareWhole = 10000;
// Each point's share of their sum; a rest of 1..9999 goes to the player's
// group (1..4; with none it stays out).
std::array<int32_t, 4> KnightWarShares(const std::vector<uint32_t>& points, int32_t group);
// A world number taken from a message value (its remainder by 5).
int32_t KnightWarWorldNumber(uint32_t value);

// One bar of the gauge: from left, width pixels.
struct KnightWarBar {
    int32_t left = 0;
    int32_t width = 0;
};
// The four bars in a gauge of barWidth pixels: each at least minWidth, the
// rest divided by share (equally when the shares sum below 1).
std::array<KnightWarBar, 4> KnightWarGaugeBars(int32_t barWidth, int32_t minWidth, const std::array<int32_t, 4>& shares);
// The texts of the set bits, lowest first, at most four:
// key "<prefix>%d" with the bit's number.
std::vector<std::u16string> KnightWarBonusLines(int32_t bits, const char* prefix);
// A world bonus in hundredths as its text (key "<prefix>%d" with j).
std::u16string KnightWarWorldBonusText(const char* prefix, int32_t j, int32_t hundredths);
// The world record's index (its second field) of world number n (1..4); -1 none.
int32_t KnightWarWorldIndex(int32_t worldNumber);
