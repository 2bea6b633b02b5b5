// Right-click menus: the entries each target kind gets and the second-level
// menus.
#include <gtest/gtest.h>

#include "game/right_menu_texts.h"
#include "game/right_menus.h"
#include "game/tests/game_fixture.h"

namespace {

// Opens right-click menus on made-up targets and compares the command numbers they list, in order.
// The menu code asks the world about itself and the target through the global MenuQueries; the
// fixture fills these with answers that depend on the target's id, and single tests replace some
// of them to change the outcome. RightClickMenu and ShowSubMenu leave their result in the shared
// right menu state, which this helper reduces to its commands.
std::vector<int32_t> Commands() {
    std::vector<int32_t> out;
    for (const RightMenuItem& item : GetRightMenuState().items) out.push_back(item.command);
    return out;
}

class RightMenusTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        GetMenuQueries() = MenuQueries{};
        MenuQueries& q = GetMenuQueries();
        q.ownExists = [] { return true; };
        // 404 is the one target that does not exist. By its number it would get flag 0x2 below, so
        // its empty menu comes from this answer alone.
        q.targetExists = [](int32_t id) { return id != 404; };
        // The first matching range decides, so the order of the checks counts: 5 gives 0x2, 15000
        // gives 0x4, 40000 gives 0x40, and a large id such as 10000001 falls through to 0x8.
        q.kindFlags = [](int32_t id) -> uint32_t {
            if (id == 1) return 0x1;
            if (id < 10000) return 0x2;
            if (id < 20000) return 0x4;
            if (id < 30000) return 0x10;
            if (id < 50000) return 0x40;
            if (id < 70000) return 0x100;
            return 0x8;
        };
        // Reads the member at each call, so a test can change it after SetUp.
        q.ownOutOfBody = [this] { return outOfBody; };
        // Ids 40000, 40001 and 40002 stand for kinds 0, 1 and 2.
        q.golemKind = [](int32_t id) { return id - 40000; };
        q.furnitureLive = [](int32_t) { return true; };
        q.seatState = [this](int32_t) { return seat; };
        q.show = [this](const RightMenuState&) { ++shown; };
    }
    void TearDown() override {
        GetMenuQueries() = MenuQueries{};
        ClearRightMenu();
        GetTextTable().Clear();
    }
    bool outOfBody = false;
    int32_t seat = -1;
    int shown = 0;
};

TEST_F(RightMenusTest, OwnPlayerMenu) {
    EXPECT_TRUE(RightClickMenu(1));
    EXPECT_EQ(Commands(), (std::vector<int32_t>{102, 158, 130, 162, 174, 166, 167, 173, 175, 189, 190}));
    // With these five answers changed, 102, 158 and 162 leave the menu and seven other commands
    // come in. The commands found in both menus keep their relative order.
    GetMenuQueries().ownFormState = [] { return 3; };
    GetMenuQueries().ownPossessionLock = [] { return true; };
    GetMenuQueries().partyRole = [] { return 2; };
    GetMenuQueries().ownJobId = [] { return 113; };
    GetMenuQueries().petPlaceKind = [] { return 88; };
    RightClickMenu(1);
    EXPECT_EQ(Commands(),
              (std::vector<int32_t>{171, 105, 160, 161, 130, 164, 174, 166, 167, 173, 175, 189, 190, 100, 182}));
}

TEST_F(RightMenusTest, OutOfTheBodyOnlyTheOwnMenuOpens) {
    outOfBody = true;
    EXPECT_TRUE(RightClickMenu(1));
    const std::vector<int32_t> own = Commands();
    EXPECT_NE(std::find(own.begin(), own.end(), 168), own.end());
    EXPECT_FALSE(RightClickMenu(5));
    EXPECT_FALSE(RightClickMenu(15000));
    // The two refused clicks did not reach the show hook; only the own menu did.
    EXPECT_EQ(shown, 1);
}

TEST_F(RightMenusTest, KindsOfTargets) {
    struct Case {
        int32_t id;
        std::vector<int32_t> commands;
    };
    const Case cases[] = {
        {5, {100, 108, 101, 126, 129, 170, 186}},
        {15000, {100, 189}},
        {25000, {100}},
        {40000, {144}},
        {40001, {144}},
        {40002, {}},  // a golem of another kind opens nothing
        {10000001, {143}},
        {404, {}},
    };
    // Refused targets come after ones that opened a menu, so the empty lists also show that old
    // items do not stay behind.
    for (const Case& c : cases) {
        EXPECT_EQ(RightClickMenu(c.id), !c.commands.empty()) << c.id;
        EXPECT_EQ(Commands(), c.commands) << c.id;
    }
}

TEST_F(RightMenusTest, FurnitureSeatsOfferRideOrGetOff) {
    seat = 1;
    RightClickMenu(60000);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{157, 146, 149}));
    seat = 2;  // sitting elsewhere: no seat entry
    RightClickMenu(60000);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{146, 149}));
    // The seat answer is still 2. These two queries alone replace 149 with 147 and 145.
    GetMenuQueries().alwaysPassable = [](int32_t) { return true; };
    GetMenuQueries().gardenSetting = [] { return true; };
    RightClickMenu(60000);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{146, 147, 145}));
}

TEST_F(RightMenusTest, SubMenus) {
    game_test::LoadTexts("GAME_RMENU_OPTION_0,\"Zero\"\r\nGAME_RMENU_OPTION_19,\"Nineteen\"\r\n"
                         "GAME_RMENU_POSSESS_ERR_NOEQUIP,\"no equipment\"\r\n");
    // Has to follow the loading, since it takes the menu texts from the table.
    ResolveRightMenuTexts();
    GetMenuQueries().playerOptionFlags = [] { return 0x1u; };  // option 0 on, the rest off
    EXPECT_TRUE(ShowSubMenu(1, 6));
    ASSERT_EQ(GetRightMenuState().items.size(), 10u);
    EXPECT_EQ(GetRightMenuState().items[0].text, u"Zero");
    EXPECT_EQ(GetRightMenuState().items[0].command, 131);
    EXPECT_EQ(GetRightMenuState().items[1].text, u"");  // no text: an empty row
    EXPECT_EQ(GetRightMenuState().items[9].command, 195);
    // Row 0 has its flag set and shows text 0; row 9 has its flag clear and shows text 19, not
    // text 9.
    EXPECT_EQ(GetRightMenuState().items[9].text, u"Nineteen");
    EXPECT_EQ(GetRightMenuState().menuKind, 1);
    EXPECT_FALSE(ShowSubMenu(5, 2));
    EXPECT_EQ(LastChatLine(), u"no equipment");
    // Places 1 and 3 are filled and give 110 and 112, which is 109 plus the place's index. Before
    // this query was set, the same call opened nothing and wrote the chat line.
    GetMenuQueries().targetPlacesFilled = [](int32_t) { return std::array<bool, 4>{false, true, false, true}; };
    ShowSubMenu(5, 2);
    EXPECT_EQ(Commands(), (std::vector<int32_t>{110, 112}));
    EXPECT_FALSE(ShowSubMenu(5, 7));
}

}  // namespace
