// The guidance points model: button states within the points and the 100
// limit, held buttons, previews after a change, OK, Cancel and the commit.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "windows/partner/partner_guidance.h"

namespace {

using Values = std::array<int32_t, kPartnerGuidanceRows>;
using Held = std::array<bool, kPartnerGuidanceRows>;
constexpr int32_t kSerial = 70;

// Replaces the shared send functions with recorders, so each test can look at what the model would
// have sent without sending it. Both recorders also check that the serial passed in comes through
// unchanged.
class PartnerGuidanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PartnerGuidanceSends& sends = GetPartnerGuidanceSends();
        sends.preview = [this](int32_t serial, const PartnerGuidanceBytes& values) {
            EXPECT_EQ(serial, kSerial);
            previews_.push_back(values);
            return 0;
        };
        sends.allot = [this](int32_t serial, int32_t transformed, const PartnerGuidanceBytes& added) {
            EXPECT_EQ(serial, kSerial);
            allots_.push_back({transformed, added});
            return 0;
        };
    }
    // The recorders capture this fixture, which gtest destroys after each test, so the shared
    // functions must be put back or they would keep a dangling pointer.
    void TearDown() override { GetPartnerGuidanceSends() = DefaultPartnerGuidanceSends(); }
    PartnerGuidance Loaded(int32_t points, const Values& values) {
        PartnerGuidance g;
        g.Refresh(points, values);
        g.TakeConfirmed();
        return g;
    }
    // Previews carry the full value of each row, such as 22 for 20 plus 2, whereas an allotment
    // carries just the points added, such as 2.
    std::vector<PartnerGuidanceBytes> previews_;
    std::vector<std::pair<int32_t, PartnerGuidanceBytes>> allots_;
};

TEST_F(PartnerGuidanceTest, ButtonsFollowThePointsAndTheLimit) {
    PartnerGuidance g = Loaded(3, {10, 99, 100, 0, 0, 0});
    // After the value, the third field is whether up is enabled. The second and fourth turn true
    // once the row has points added.
    EXPECT_EQ(g.Row(0), (PartnerGuidanceRow{10, false, true, false}));
    EXPECT_EQ(g.Row(2), (PartnerGuidanceRow{100, false, false, false})) << "at 100 up is disabled";
    EXPECT_TRUE(g.Up(1));
    EXPECT_EQ(g.Row(1), (PartnerGuidanceRow{100, true, false, true})) << "99 takes exactly one step";
    // Two points are still left here, so it is the limit of 100 that refuses this step. The two
    // steps on row 0 then spend the rest, and the refusal on row 3 comes from having no points.
    EXPECT_FALSE(g.Up(1));
    EXPECT_TRUE(g.Up(0));
    EXPECT_TRUE(g.Up(0));
    EXPECT_EQ(g.PointsLeft(), 0);
    EXPECT_EQ(g.Row(0), (PartnerGuidanceRow{12, true, false, true}));
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) EXPECT_FALSE(g.Row(i).upEnabled) << i;
    EXPECT_FALSE(g.Up(3)) << "a fourth step does nothing";
    EXPECT_FALSE(g.Down(3, kSerial, 0)) << "nothing added to row 3";

    const PartnerGuidance none = Loaded(0, {10, 0, 0, 0, 0, 0});
    EXPECT_EQ(none.Row(0), (PartnerGuidanceRow{10, false, false, false})) << "no points, no buttons";
}

TEST_F(PartnerGuidanceTest, ChangesArePreviewedAfterTheDelayAndATakenBackAllocationAtOnce) {
    PartnerGuidance g = Loaded(5, {10, 20, 0, 0, 0, 0});
    ASSERT_TRUE(g.Up(1));
    ASSERT_TRUE(g.Up(1));
    const Held none{};
    // An age of exactly 600 ms is not enough; the delay has to be exceeded, as at 601. Both steps
    // then go out together in one preview.
    g.Update(0.03f, none, none, kSerial, 600);
    EXPECT_TRUE(previews_.empty()) << "not yet 600 ms";
    g.Update(0.03f, none, none, kSerial, 601);
    EXPECT_EQ(previews_, (std::vector<PartnerGuidanceBytes>{{10, 22, 0, 0, 0, 0}}));
    EXPECT_FALSE(g.Edited());
    g.Update(0.03f, none, none, kSerial, 5000);
    EXPECT_EQ(previews_.size(), 1u) << "one preview per change";

    // One added point remains, so this change waits for the delay like any other. Down takes the
    // serial and the time because, unlike Up, it may have to send a preview itself.
    ASSERT_TRUE(g.Down(1, kSerial, 5100));
    EXPECT_EQ(previews_.size(), 1u);
    EXPECT_TRUE(g.Edited());
    ASSERT_TRUE(g.Down(1, kSerial, 5200));
    EXPECT_EQ(previews_.back(), (PartnerGuidanceBytes{10, 20, 0, 0, 0, 0})) << "back to nothing: previewed at once";
    EXPECT_FALSE(g.Edited());
}

TEST_F(PartnerGuidanceTest, AHeldButtonRepeatsAfterItsDelay) {
    PartnerGuidance g = Loaded(50, {0, 0, 0, 0, 0, 0});
    Held up{};
    up[2] = true;
    const Held none{};
    // The clock stands still, so the preview delay can't run out and the frame times alone drive
    // the held buttons.
    uint32_t now = 0;
    // 0.5 s held: nothing yet.
    for (int i = 0; i < 5; ++i) g.Update(0.1f, up, none, kSerial, now);
    EXPECT_EQ(g.Row(2).value, 0);
    g.Update(0.02f, up, none, kSerial, now);  // 0.52
    EXPECT_EQ(g.Row(2).value, 0);
    g.Update(0.01f, up, none, kSerial, now);  // 0.53: past 0.525
    EXPECT_EQ(g.Row(2).value, 1);
    g.Update(0.1f, up, none, kSerial, now);   // at most one step a frame
    EXPECT_EQ(g.Row(2).value, 2);
    g.Update(0.01f, none, none, kSerial, now);  // released: the held time starts over
    // Held time restarted from zero, so 0.3 s is short of 0.525. Had it carried on from before the
    // release, this frame would have made a step.
    g.Update(0.3f, up, none, kSerial, now);
    EXPECT_EQ(g.Row(2).value, 2);

    Held down{};
    down[2] = true;
    // One long frame passes the delay by itself, yet takes back a single point.
    g.Update(0.6f, none, down, kSerial, now);
    EXPECT_EQ(g.Row(2).value, 1);
}

TEST_F(PartnerGuidanceTest, OkSendsTheAllocationWhichOnlyTheAnswerCommits) {
    PartnerGuidance g = Loaded(4, {10, 20, 30, 40, 50, 60});
    EXPECT_FALSE(g.Send(kSerial, false)) << "nothing allocated";
    ASSERT_TRUE(g.Up(0));
    ASSERT_TRUE(g.Up(5));
    ASSERT_TRUE(g.Up(5));
    // The flag arrives in the allotment as 1. Sending leaves the three points pending, so the
    // model must not count them as confirmed yet.
    EXPECT_TRUE(g.Send(kSerial, true));
    EXPECT_EQ(allots_, (std::vector<std::pair<int32_t, PartnerGuidanceBytes>>{{1, {1, 0, 0, 0, 0, 2}}}));
    EXPECT_EQ(g.Allocated(), 3) << "pending until the answer";

    // A refresh keeps the pending allocation and previews it again.
    g.Refresh(4, {10, 20, 30, 40, 50, 60});
    EXPECT_TRUE(g.Edited());
    // The refresh brings the unchanged 60, and the two pending points are added on top of it.
    EXPECT_EQ(g.Row(5).value, 62);

    // Takes the points left and the new confirmed values: 4 - 3 = 1. Row 5 keeps its 62, but now
    // as a confirmed value with nothing to take back.
    g.Commit(1, {11, 20, 30, 40, 50, 62});
    EXPECT_EQ(g.Allocated(), 0);
    EXPECT_EQ(g.PointsLeft(), 1);
    EXPECT_EQ(g.Row(5), (PartnerGuidanceRow{62, false, true, false}));

    ASSERT_TRUE(g.Up(1));
    // Drops the added point, returning row 1 from 21 to 20, and clears the edited state so that no
    // preview stays due.
    g.Cancel();
    EXPECT_EQ(g.Allocated(), 0);
    EXPECT_EQ(g.Row(1).value, 20);
    EXPECT_FALSE(g.Edited());
}

}  // namespace
