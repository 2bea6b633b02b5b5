#pragma once
// The realm's character's statistics and the status points it has to spend:
// sent with the entry (the stat block 530 with the points, the status values
// 535, the carry load and limits 560); a preview request (600) is answered with the values the asked
// statistics would give (601); an allocation (520) spends the points when
// they suffice (each increment costs base / 6 + 1) and is answered with the
// new stat block and values, or refused by sending the old ones again.
#include <array>
#include <cstdint>
#include <vector>

namespace realm {

class OwnStatusPoints {
public:
    static constexpr int kStats = 6;
    using Stats = std::array<int32_t, kStats>;

    OwnStatusPoints();
    std::vector<std::vector<uint8_t>> EntryRecords() const;
    // 601 for the asked values (six statistics; fewer keep the current ones).
    std::vector<uint8_t> PreviewAnswer(const std::vector<uint16_t>& asked);
    // The answer to an allocation of increments per statistic.
    std::vector<std::vector<uint8_t>> Assign(const std::vector<uint16_t>& increments);

    const Stats& Base() const { return base_; }
    int32_t Points() const { return points_; }
    int32_t Previews() const { return previews_; }
    int32_t Assignments() const { return assignments_; }
    int32_t Refusals() const { return refusals_; }
    // The derived values (the 19 status values, run speed first) of a set of
    // statistics at the character's level.
    static std::vector<uint16_t> DerivedValues(const Stats& stats);
    static std::array<uint32_t, 3> Maxima(const Stats& stats);
    static int32_t Cost(int32_t value) { return value / 6 + 1; }

private:
    Stats base_{};
    Stats bonus_{};
    int32_t points_ = 0;
    int32_t previews_ = 0;
    int32_t assignments_ = 0;
    int32_t refusals_ = 0;
};

}  // namespace realm
