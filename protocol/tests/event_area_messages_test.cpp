// Event-area records through the game receive table: an area is added once
// per key with its effect started, the effects start again when they ended,
// and an area the server is done with may be reported again.
#include <gtest/gtest.h>

#include <vector>

#include "field/event_areas.h"
#include "field/field_map.h"
#include "protocol/tests/effect_messages_fixture.h"
#include "tools/field_samples.h"
#include "tools/realm/field_state_records.h"

namespace {

using realm::GameRecordWriter;

// This id has to be the one given to UseEffects, since the manager plays only effects that load.
constexpr int32_t kGlow = 1001;

std::vector<uint8_t> AreaRecord(uint16_t key, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint32_t effect) {
    return realm::EventAreaRecord(key, {x1, y1, x2, y2}, effect);
}

// Gives each test a loaded glow effect and a flat sample map, and takes both away again because
// the map and the effect manager are singletons.
class EventAreaMessagesTest : public protocol_test::EffectMessagesTest {
protected:
    void SetUp() override {
        EffectMessagesTest::SetUp();
        UseEffects({kGlow});
        CFieldMap& map = CFieldMap::Instance();
        // Ten by ten default cells. The navigation mesh is built from this grid, so the parse has
        // to succeed first.
        const std::vector<uint8_t> bytes =
            tools::BuildGroundGrid(10, 10, std::vector<tools::GroundCellDraft>(100));
        ASSERT_TRUE(map.GroundAttr().Parse(bytes.data(), bytes.size()));
        map.NaviMesh().BuildFromGround();
    }
    // The areas go while the effect manager still holds their effects; the base class stops those
    // afterwards.
    void TearDown() override {
        Events().ClearEventAreas();
        CFieldMap::Instance().NaviMesh().Clear();
        CFieldMap::Instance().GroundAttr().Reset();
        EffectMessagesTest::TearDown();
    }
    static CFieldEvents& Events() { return CFieldMap::Instance().Events(); }
};

TEST_F(EventAreaMessagesTest, AnAreaIsAddedOncePerKeyWithItsEffect) {
    EXPECT_EQ(Parse(AreaRecord(7, 2, 3, 4, 5, kGlow)), 0);
    ASSERT_EQ(Events().Areas().size(), 1u);
    const EventArea& area = Events().Areas()[0];
    EXPECT_EQ(area.key, 7);
    EXPECT_EQ(area.x1, 2);
    EXPECT_EQ(area.y2, 5);
    EXPECT_TRUE(Events().AreasActive());
    // The area remembers the instance id of its effect, which is how a later record can tell
    // whether that effect still runs.
    EXPECT_EQ(LiveEffects(kGlow), std::vector<int32_t>{area.instance});

    // The same key again changes nothing and starts no second effect.
    EXPECT_EQ(Parse(AreaRecord(7, 0, 0, 1, 1, kGlow)), 0);
    ASSERT_EQ(Events().Areas().size(), 1u);
    // The second record carried x1 = 0, so a 2 here shows that the first cells were kept.
    EXPECT_EQ(Events().Areas()[0].x1, 2);
    EXPECT_EQ(LiveEffects(kGlow).size(), 1u);
}

TEST_F(EventAreaMessagesTest, BrokenAreasAreDropped) {
    // Cells out of order, and a record cut short.
    EXPECT_EQ(Parse(AreaRecord(8, 5, 3, 4, 5, kGlow)), 0);
    EXPECT_EQ(Parse(AreaRecord(9, 1, 6, 4, 5, kGlow)), 0);
    EXPECT_EQ(Parse(GameRecordWriter(8850).U16(10).U8(1).U8(1).Record()), 0);
    EXPECT_TRUE(Events().Areas().empty());
    EXPECT_FALSE(Events().AreasActive());
}

TEST_F(EventAreaMessagesTest, EffectsStartAgainOnlyWhereTheyEnded) {
    // Equal corners are in order, so an area of a single cell is accepted.
    ASSERT_EQ(Parse(AreaRecord(1, 1, 1, 1, 1, kGlow)), 0);
    ASSERT_EQ(Parse(AreaRecord(2, 4, 4, 6, 6, kGlow)), 0);
    const int32_t first = Events().Areas()[0].instance;
    const int32_t second = Events().Areas()[1].instance;
    // Stopping and then sweeping removes the second effect, while the first keeps running and must
    // keep its instance.
    CEffectManager::Instance().StopEffect(second);
    CEffectManager::Instance().SweepDeadEffects();
    EXPECT_EQ(Parse(realm::EventAreaEffectsRecord()), 0);
    EXPECT_EQ(Events().Areas()[0].instance, first);
    EXPECT_NE(Events().Areas()[1].instance, second);
    EXPECT_EQ(LiveEffects(kGlow).size(), 2u);
}

// The state changes only when both the flag is -1 and the key is known: flag 0 with key 3 and flag
// -1 with key 4 each miss one half.
TEST_F(EventAreaMessagesTest, OnlyTheDoneFlagReleasesAnArea) {
    ASSERT_EQ(Parse(AreaRecord(3, 1, 1, 2, 2, kGlow)), 0);
    ASSERT_EQ(Events().AreaState(), 0);
    EXPECT_EQ(Parse(realm::EventAreaResultRecord(0, 3)), 0);
    EXPECT_EQ(Events().AreaState(), 0);
    EXPECT_EQ(Parse(realm::EventAreaResultRecord(-1, 4)), 0);
    EXPECT_EQ(Events().AreaState(), 0) << "no area of that key";
    EXPECT_EQ(Parse(realm::EventAreaResultRecord(-1, 3)), 0);
    EXPECT_EQ(Events().AreaState(), -1);
}

}  // namespace
