// The realm's ember rain: the placed effect, its area result on the
// character and its leave, on time and again after the period.
#include <gtest/gtest.h>

#include <vector>

#include "tools/realm/area_skill_keeper.h"
#include "tools/realm/tests/record_id.h"

namespace {

using realm::AreaSkillKeeper;

std::vector<uint16_t> IdsAt(AreaSkillKeeper& keeper, uint32_t ms) {
    std::vector<uint16_t> ids;
    for (const std::vector<uint8_t>& record : keeper.Tick(ms, 7001, 30, 31)) ids.push_back(realm_test::IdOf(record));
    return ids;
}

TEST(AreaSkillKeeperTest, EmbersFallHitAndLeaveInTurnAndAgainAfterThePeriod) {
    AreaSkillKeeper keeper;
    const uint32_t start = 0xFFFFF000u;  // the millisecond clock wraps on the way
    EXPECT_TRUE(IdsAt(keeper, start).empty()) << "the first tick starts the clock";
    EXPECT_TRUE(IdsAt(keeper, start + realm::kRealmAreaFirstMs - 1).empty());
    const uint32_t placed = start + realm::kRealmAreaFirstMs;
    const struct {
        uint32_t at;
        std::vector<uint16_t> ids;
    } steps[] = {{placed, {5025}},
                 {placed + realm::kRealmAreaHitMs - 1, {}},
                 {placed + realm::kRealmAreaHitMs, {5040}},
                 {placed + realm::kRealmAreaLeaveMs, {5030}},
                 {placed + realm::kRealmAreaPeriodMs - 1, {}},
                 {placed + realm::kRealmAreaPeriodMs, {5025}}};
    for (const auto& step : steps) EXPECT_EQ(IdsAt(keeper, step.at), step.ids) << step.at - placed;
    EXPECT_EQ(keeper.Falls(), 1);
}

}  // namespace
