// Ground items, ground skill objects, the recycle event's NPC looks and the
// shop page's try-on links.
#include <gtest/gtest.h>

#include "data/monster_npc_tables.h"
#include "game/ground_items.h"
#include "game/ground_skill_objects.h"
#include "game/recycle_npc_figures.h"
#include "game/shop_links.h"
#include "game/tests/game_fixture.h"

namespace {

using namespace game_test;

// The item hooks are global and capture this fixture, so each test installs them afresh and
// removes them before the fixture is destroyed.
class GroundItemsTest : public LogFixture {
protected:
    void SetUp() override {
        LoadItems({{4001, "POTION", {}}, {4002, "HELM", {}}});
        // HELM has a balloon text and POTION has none, which the label test depends on for its
        // unjudged item.
        LoadTexts("GAME_ITEM_BALLOON_HELM,\"Helm\"\r\nGAME_POSSESS_ITEM,\"Possessed\"\r\n");
        GetGroundItemHooks() = GroundItemHooks{};
        GroundItemHooks& h = GetGroundItemHooks();
        h.tick = [this] { return now; };
        h.random = [this] { return randoms[(next++) % randoms.size()]; };
        // Only livePlayer answers as a live character; any other dropper id counts as gone.
        h.liveKindFlags = [this](int32_t id) { return id == livePlayer ? 0x2u : 0u; };
        h.gridSize = [] { return std::pair<int32_t, int32_t>{10, 10}; };
        h.groundHeight = [](float, float) { return 5.0f; };
        ClearGroundItems();
    }
    void TearDown() override {
        ClearGroundItems();
        GetGroundItemHooks() = GroundItemHooks{};
        GetTextTable().Clear();
    }
    uint32_t now = 10000;
    int32_t livePlayer = 7;
    // Read in a cycle, two numbers for each added item. It must not be empty, since the hook takes
    // the index modulo its size.
    std::vector<int32_t> randoms{0, 99, 50, 50};
    size_t next = 0;
};

// Covers the three ways a drop starts: hidden while a live dropper's motion runs (item 1), shown
// at once without a motion (item 2), and hidden until the next update when the dropper is gone
// (item 3).
TEST_F(GroundItemsTest, ADropWaitsForItsDroppersMotionOrTwoSeconds) {
    AddGroundItem(1, 4001, 2, 3, 1, livePlayer, 1, 1, u"", 0);
    AddGroundItem(2, 4001, 2, 3, 1, livePlayer, 0, 1, u"", 0);
    AddGroundItem(3, 4001, 2, 3, 1, 999, 0, 1, u"", 0);  // the dropper is gone
    EXPECT_EQ(FindGroundItem(1)->visible, 0);
    EXPECT_EQ(FindGroundItem(2)->visible, 1);
    EXPECT_EQ(FindGroundItem(3)->visible, 0);
    UpdateGroundItems();
    EXPECT_EQ(FindGroundItem(3)->visible, 1);
    // Exactly 2000 ms after the drop is still too early; the item shows at 2001, so the limit
    // itself is excluded.
    now += 2000;
    UpdateGroundItems();
    EXPECT_EQ(FindGroundItem(1)->visible, 0);
    now += 1;
    UpdateGroundItems();
    EXPECT_EQ(FindGroundItem(1)->visible, 1);
    AddGroundItem(4, 4001, 2, 3, 1, livePlayer, 1, 1, u"", 0);
    // Shows the drop without an update and without the wait.
    RevealDropsOf(livePlayer);
    EXPECT_EQ(FindGroundItem(4)->visible, 1);
}

TEST_F(GroundItemsTest, ItemsOnOneCellLandApartWithinFiftyUnits) {
    // The offset is the drawn number minus 50. Item 1 draws 0 and 99, giving -50 in x and +49 in
    // z; item 2 draws 50 and 50 and stays at the cell's centre.
    AddGroundItem(1, 4001, 2, 3, 1, 0, 0, 1, u"", 0);
    AddGroundItem(2, 4001, 2, 3, 1, 0, 0, 1, u"", 0);
    const GroundItem& a = *FindGroundItem(1);
    const GroundItem& b = *FindGroundItem(2);
    // Cell (2, 3) of a 10 x 10 grid: x = 250 - 500, z = 500 - 350.
    EXPECT_FLOAT_EQ(a.position[0], -250.0f - 50.0f);
    EXPECT_FLOAT_EQ(a.position[2], 150.0f + 49.0f);
    // 25 units above the hook's constant ground height of 5.
    EXPECT_FLOAT_EQ(a.position[1], 30.0f);
    EXPECT_FLOAT_EQ(b.position[0], -250.0f);
    EXPECT_NE(a.position, b.position);
}

// The eighth argument holds the flags, where bit 0 means judged. The unjudged helm shows its
// kind's text, while the possessed one shows its own item name although it is unjudged too.
TEST_F(GroundItemsTest, LabelsNameStacksUnjudgedItemsAndPossessors) {
    AddGroundItem(1, 4001, 0, 0, 1, 0, 0, 1, u"", 0);
    AddGroundItem(2, 4001, 0, 0, 2, 0, 0, 1, u"", 0);
    AddGroundItem(3, 4002, 0, 0, 1, 0, 0, 0, u"", 0);
    AddGroundItem(1000000005, 4002, 0, 0, 1, 0, 0, 0, u"Mira", 0);
    EXPECT_EQ(GroundItemLabel(*FindGroundItem(1)), u"Item4001");
    EXPECT_EQ(GroundItemLabel(*FindGroundItem(2)), u"Item4001 (2)");
    EXPECT_EQ(GroundItemLabel(*FindGroundItem(3)), u"Helm");
    EXPECT_EQ(GroundItemLabel(*FindGroundItem(1000000005)), u"Item4002\nPossessed\nMira");
    EXPECT_EQ(FindGroundItem(3)->badges[1].Layer(0).fileName, "");
    EXPECT_EQ(FindGroundItem(1)->badges[1].Layer(0).fileName, "10000004p.TGA");
}

TEST_F(GroundItemsTest, PickingFindsTheNearestVisibleSquare) {
    AddGroundItem(1, 4001, 5, 5, 1, 0, 0, 1, u"", 0);
    AddGroundItem(2, 4001, 5, 5, 1, 0, 0, 1, u"", 0);
    UpdateGroundItems();  // no live dropper: both show
    // Refers into item 1's stored record, so it must not be read after RemoveGroundItem(1) below.
    const auto& a = FindGroundItem(1)->position;
    const std::array<float, 3> right{1, 0, 0}, up{0, 1, 0};
    // A ray along +z through item 1's centre, from in front of both.
    const GroundItem* hit = PickGroundItem({a[0], a[1], a[2] - 500}, {0, 0, 1}, right, up);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->id, 1);
    // 500 units to the side, the ray misses both squares. The first ray passes item 2 as well,
    // which is nearer (z -50 against -1) but 50 units off in x.
    EXPECT_EQ(PickGroundItem({a[0] + 500, a[1], a[2] - 500}, {0, 0, 1}, right, up), nullptr);
    RemoveGroundItem(1);
    EXPECT_EQ(FindGroundItem(1), nullptr);
}

class GroundSkillObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGroundSkillHooks() = GroundSkillHooks{};
        GroundSkillHooks& h = GetGroundSkillHooks();
        // Skill 10 is the one skill that can be created; the tests use 11 for the refusal.
        h.hasEffectRecord = [](int16_t skill, int16_t) { return skill == 10; };
        h.gridSize = [] { return std::pair<int32_t, int32_t>{4, 4}; };
        h.playEffect = [this](int16_t, int16_t, const std::array<float, 3>&) { return nextEffect++; };
        h.effectExists = [](int32_t) { return true; };
        h.stopEffect = [this](int32_t e) { stopped.push_back(e); };
        // Cleared with the new hooks in place; stopped is emptied afterwards so that leftovers of
        // an earlier test cannot count as stops of this one.
        ClearGroundSkillObjects();
        stopped.clear();
    }
    void TearDown() override {
        // Objects go before the hooks, while stopEffect can still reach this fixture.
        ClearGroundSkillObjects();
        GetGroundSkillHooks() = GroundSkillHooks{};
    }
    int32_t nextEffect = 1;
    std::vector<int32_t> stopped;
};

// The refused skill 11 takes up no place, as 1024 objects still fit after it. Object 5000 is
// refused when the table is full and accepted once removing object 3 has freed a place and stopped
// its one effect.
TEST_F(GroundSkillObjectsTest, TheTableHoldsAThousandAndTwentyFour) {
    EXPECT_FALSE(CreateGroundSkillObject(1, 11, 0, 0, 0, 10, 0));  // no effect record
    for (int32_t i = 0; i < 1024; ++i) ASSERT_TRUE(CreateGroundSkillObject(i, 10, 0, 0, 0, 10, 0));
    EXPECT_FALSE(CreateGroundSkillObject(5000, 10, 0, 0, 0, 10, 0));
    RemoveGroundSkillObject(3);
    EXPECT_EQ(FindGroundSkillObject(3), nullptr);
    EXPECT_EQ(stopped.size(), 1u);
    EXPECT_TRUE(CreateGroundSkillObject(5000, 10, 0, 0, 0, 10, 0));
}

TEST_F(GroundSkillObjectsTest, AnOvershootingStepEndsAtTheTarget) {
    // On the 4 x 4 grid cell (1, 1) has its centre at x = 150 - 200 and z = 200 - 150. The speed
    // is 100 units a second.
    ASSERT_TRUE(CreateGroundSkillObject(1, 10, 0, 1, 1, 100, 2));
    const GroundSkillObject& s = *FindGroundSkillObject(1);
    EXPECT_FLOAT_EQ(s.position[0], -50.0f);
    EXPECT_FLOAT_EQ(s.position[2], 50.0f);
    MoveGroundSkillObject(1, -50.0f, 80.0f);
    UpdateGroundSkillObjects(0.1f);  // 10 units of 30
    EXPECT_FLOAT_EQ(s.position[2], 60.0f);
    EXPECT_EQ(s.moving, 1);
    UpdateGroundSkillObjects(1.0f);  // 100 units: past the target
    EXPECT_FLOAT_EQ(s.position[2], 80.0f);
    EXPECT_FLOAT_EQ(s.position[0], -50.0f);
    EXPECT_EQ(s.moving, 0);
}

// The first NPC's picture 11003342 becomes 11003343 during the event and returns after it. The
// second NPC has picture 555 and must not be reported in either pass.
TEST(RecycleNpcFigures, OnlyTheTablePictureChangesWithTheEvent) {
    const std::string npcs = "10000001,Old,1,0,0,0,1.0,0,0,11003342,0\r\n10000002,Other,1,0,0,0,1.0,0,0,555,0\r\n";
    CNPCContainer::Instance().Load(npcs.data(), npcs.size());
    std::vector<std::pair<int32_t, int32_t>> changes;
    SetNpcFigureChanger([&](int32_t npc, int32_t picture) { changes.emplace_back(npc, picture); });
    SetRecycleEventActive(true);
    ApplyRecycleNpcFigures();
    SetRecycleEventActive(false);
    ApplyRecycleNpcFigures();
    // The changer captures the local vector by reference, so it has to go before the test returns.
    SetNpcFigureChanger(nullptr);
    const std::vector<std::pair<int32_t, int32_t>> expected{{10000001, 11003343}, {10000001, 11003342}};
    EXPECT_EQ(changes, expected);
}

// A '#' alone decides that the navigation is cancelled and a try-on is made; text that is no
// number, an empty tail or a number too large for the id gives 0.
TEST(ShopLinks, TheNumberAfterTheLastHashIsTriedOn) {
    struct Case {
        const char16_t* address;
        int32_t tried;  // -1: no try-on
        int16_t cancel;
    };
    const Case cases[] = {
        {u"https://shop/item#1234", 1234, -1},
        {u"https://shop/a#9#77", 77, -1},
        {u"https://shop/item#abc", 0, -1},
        {u"https://shop/item#", 0, -1},
        {u"https://shop/item", -1, 0},
        {u"https://shop/item#99999999999", 0, -1},
    };
    for (const Case& c : cases) {
        int32_t tried = -1;
        SetShopItemTryOn([&](int32_t id) { tried = id; });
        // Starts at 0, so the case without a '#' shows that the flag is not raised, not that it is
        // written.
        int16_t cancel = 0;
        ShopBrowserBeforeNavigate(c.address, &cancel);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(cancel, c.cancel);
    }
    SetShopItemTryOn(nullptr);
}

}  // namespace
