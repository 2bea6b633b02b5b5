// Environment-effect files and the placed effects started and stopped by
// their distance to the camera's target.
#include "field/env_effect.h"

#include <gtest/gtest.h>

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "tools/field_env_samples.h"

namespace {

using tools::EefBuilder;

// Checks how placed effects are read from a file and then run, and how environment values are
// chosen. Parse fills a map of entries keyed by name, BuildPlacedList turns it into the list of
// placed effects, and Update starts or stops those by the distance of the main camera's target.
// The camera, the render range and the effect manager are shared by the whole process, so the
// fixture sets them up and cleans up after itself. Environment values are separate from the placed
// effects and need no file.
bool Parse(CBaseEnvEffectManager& m, const std::vector<uint8_t>& bytes) { return m.Parse(bytes.data(), bytes.size()); }

TEST(EnvEffectFileTest, EntriesAreKeptByNameAndVersionOneIsNeverAlwaysOn) {
    EefBuilder v2;
    v2.entries = {{.effectId = 5, .name = "spray", .column = 3, .row = 4, .x = -7, .y = 20, .z = 9, .alwaysOn = 1},
                  {.effectId = 6, .name = "mist"},
                  {.effectId = 8, .name = "spray"}};
    CBaseEnvEffectManager m;
    ASSERT_TRUE(Parse(m, v2.Build()));
    ASSERT_EQ(m.Entries().size(), 2u);
    EXPECT_EQ(m.Entries().begin()->first, "mist");  // byte-wise name order
    EXPECT_EQ(m.Entries().at("spray").effectId, 8);  // the later one wins
    // The later entry replaces the earlier one as a whole: the first "spray" had alwaysOn 1, and
    // nothing of it is merged in.
    EXPECT_EQ(m.Entries().at("spray").alwaysOn, 0);

    EefBuilder v1 = v2;
    v1.version = 1;
    // Leaves just the first "spray", whose draft still asks for alwaysOn 1, so the 0 expected
    // below comes from the version.
    v1.entries.resize(1);
    const std::vector<uint8_t> bytes = v1.Build();
    EXPECT_EQ(bytes.size(), 8u + 26u);
    ASSERT_TRUE(Parse(m, bytes));
    const EnvEffectPlacement& p = m.Entries().at("spray");
    EXPECT_EQ(p.alwaysOn, 0);
    EXPECT_EQ(p.column, 3);
    EXPECT_EQ(p.row, 4);
    EXPECT_EQ(p.offsetX, -7);
    EXPECT_EQ(p.offsetZ, 9);
}

TEST(EnvEffectFileTest, DamagedFilesLeaveNoMoreThanTheirWholeEntries) {
    EefBuilder good;
    good.entries = {{.effectId = 1, .name = "a"}, {.effectId = 2, .name = "b"}};
    EefBuilder badVersion = good;
    badVersion.version = 3;
    EefBuilder overCount = good;
    // Overrides the count written to the file, while the data still holds two entries.
    overCount.count = 1000000;
    std::vector<uint8_t> cut = good.Build();
    // One missing byte makes the second entry incomplete, so the first is the only one that can be
    // kept.
    cut.pop_back();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t kept;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"version 3", badVersion.Build(), 0},
        {"count past the data", overCount.Build(), 2},
        {"last entry cut", cut, 1},
    };
    for (const Case& c : cases) {
        CBaseEnvEffectManager m;
        // Filling the manager first shows that a failed Parse also drops the old entries: the
        // empty file leaves 0, not 2.
        ASSERT_TRUE(Parse(m, good.Build()));
        EXPECT_FALSE(Parse(m, c.bytes)) << c.what;
        EXPECT_EQ(m.Entries().size(), c.kept) << c.what;
    }
}

class EnvEffectTest : public ::testing::Test {
protected:
    EnvEffectTest() {
        CEffectManager::Instance();  // its first use starts the manager, which empties the pack index
        effect_test::AddTestEffectImages({31, 32});
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.SetTarget(0, 0, 0);
    }
    // The placed effects are stopped while their test images still exist, and the range is put
    // back for the tests that follow.
    ~EnvEffectTest() override {
        manager_.ClearPlaced();
        effect_test::ClearTestEffectImages();
        SetRenderRange(2, 120);
    }
    CEnvEffectManager manager_;
};

TEST_F(EnvEffectTest, NearEffectsFollowTheRangeAndAlwaysOnOnesStay) {
    EefBuilder b;
    b.entries = {{.effectId = 31, .name = "near"}, {.effectId = 32, .name = "torch", .alwaysOn = 1}};
    ASSERT_TRUE(Parse(manager_, b.Build()));
    // The list follows the name order of the entries, so "near" is at 0 and "torch" at 1. Nothing
    // runs until Update, and an instance of -1 means not running.
    manager_.BuildPlacedList();
    SetRenderRange(2, 120);
    const auto& placed = manager_.Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].record.name, "near");
    EXPECT_EQ(placed[0].instance, -1);

    // The grid is empty: both sit at (0, 0); the range is 120 cells of 100.
    GetMainCamera().SetTarget(11999.0f, 0, 0);
    // The target is 11999 away and the range is 120 * 100 = 12000, so the near effect is just
    // inside.
    manager_.Update();
    ASSERT_NE(placed[0].instance, -1);
    EXPECT_EQ(GetRunningEffectNumber(placed[0].instance), 31);
    const int32_t torch = placed[1].instance;
    EXPECT_EQ(GetRunningEffectNumber(torch), 32);
    EXPECT_EQ(CEffectManager::Instance().GetOwner(torch), -1);

    // Exactly 12000 already counts as out of range, and the distance along z counts as it does
    // along x.
    GetMainCamera().SetTarget(0, 0, 12000.0f);
    // The number is kept because Update sets the field back to -1, and the effect itself must be
    // seen to have ended too.
    const int32_t near = placed[0].instance;
    manager_.Update();
    EXPECT_EQ(placed[0].instance, -1);
    EXPECT_EQ(GetRunningEffectNumber(near), -1);
    EXPECT_EQ(placed[1].instance, torch);  // never stopped by distance, never started twice
    manager_.Update();
    EXPECT_EQ(placed[1].instance, torch);

    // Clearing the list also stops the effects still running, even the one that distance leaves
    // alone.
    manager_.ClearPlaced();
    EXPECT_TRUE(manager_.Placed().empty());
    EXPECT_EQ(GetRunningEffectNumber(torch), -1);
}

// Two things are tracked: a value for each pair of group and slot, and the single value applied
// last, whichever slot it went to. The argument of CurrentEnvironmentValue is returned only while
// no value is in force.
TEST(EnvValueTest, SlotsHoldTheirValuesAndTheLastAppliedIsInForce) {
    CEnvEffectManager m;
    EXPECT_EQ(m.CurrentEnvironmentValue(20030000u), 20030000u) << "none applied: the map's own";
    EXPECT_FALSE(m.SlotValue(0, 0));

    m.ApplyEnvironmentValue(80260000u, 1, 1);
    m.ApplyEnvironmentValue(80012000u, 0, 2);
    m.ApplyEnvironmentValue(80013000u, 1, 1);  // a slot takes its latest value
    EXPECT_EQ(m.SlotValue(1, 1), 80013000u);
    EXPECT_EQ(m.SlotValue(0, 2), 80012000u);
    EXPECT_FALSE(m.SlotValue(2, 1)) << "groups are apart";
    EXPECT_EQ(m.CurrentEnvironmentValue(20030000u), 80013000u);

    m.ResetEnvironmentValues();
    EXPECT_FALSE(m.SlotValue(1, 1));
    EXPECT_FALSE(m.SlotValue(0, 2));
    EXPECT_EQ(m.CurrentEnvironmentValue(20030000u), 80013000u) << "a reset keeps the value in force";

    // Fills a slot again, so that the clear has both a slot and a value in force to remove.
    m.ApplyEnvironmentValue(80014000u, 0, 0);
    m.ClearEnvironmentValues();
    EXPECT_FALSE(m.SlotValue(0, 0));
    EXPECT_EQ(m.CurrentEnvironmentValue(30001000u), 30001000u) << "a map change returns to the map's own";
}

TEST(EnvValueTest, MapKindOfAValueReadsItAsAMapId) {
    // The neighbours 119999999 and 120000000 show the kind changing at a multiple of ten million,
    // while 30195000 and 30280000 show that one such block can hold several kinds. The last three
    // values lie at and above the int32_t limit of 2147483647 and give 0.
    const struct {
        uint32_t value;
        int32_t kind;
    } cases[] = {
        {80260000u, 11},  {110500000u, 17}, {119999999u, 17}, {120000000u, 18}, {20030000u, 2},
        {30195000u, 5},   {30280000u, 2},   {70001000u, 9},   {92000000u, 14},  {100000000u, 16},
        {0u, 0},          {2147483647u, 0}, {2147483648u, 0}, {4294967295u, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CEnvEffectManager::MapKindOfValue(c.value), c.kind) << c.value;
    }
}

}  // namespace
