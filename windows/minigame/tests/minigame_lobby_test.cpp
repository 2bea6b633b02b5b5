// The minigame lobby's rules as tables: the information csv, the room list's
// paging and join buttons, choosing a room, the rule window's OK and what the
// set-up window's OK sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/minigame/minigame_info.h"
#include "windows/minigame/minigame_rec_set_wnd.h"
#include "windows/minigame/minigame_rooms.h"

namespace {

// Runs the lobby's rules without a server or windows. The list, the settings and the chosen room
// are shared state that outlives a test, so SetUp resets them, and the services are replaced by
// fakes that record what would be sent.
class MinigameLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMinigameInfo();
        GetMinigameRoomList() = MinigameRoomList{};
        GetMinigameRoomSettings() = MinigameRoomSettings{};
        MinigameSelectedRoomId() = 0;
        // Saved before the fakes go in. The lambdas capture this fixture, so TearDown must put the
        // old services back before the fixture is destroyed, or later calls would reach a dead
        // object.
        saved_ = GetMinigameLobbyServices();
        MinigameLobbyServices& s = GetMinigameLobbyServices();
        // The attempt is recorded even when the result says it failed. sendResult_ is read at each
        // call, so a test can switch from success to failure midway.
        s.requestList = [this](uint8_t type, uint32_t page) {
            requests_.push_back({type, page});
            return sendResult_;
        };
        s.join = [this](uint32_t room, uint8_t type, const std::u16string& password) {
            joins_.push_back({room, type, password});
            return sendResult_;
        };
        s.currentRoom = [this] { return currentRoom_; };
        s.tableOpen = [this] { return tableOpen_; };
    }
    void TearDown() override {
        GetMinigameLobbyServices() = saved_;
        ResetMinigameInfo();
    }

    // The defaulted comparison lets a test compare the whole recorded list at once, which checks
    // order and number as well as content.
    struct Request {
        uint8_t type;
        uint32_t page;
        bool operator==(const Request&) const = default;
    };
    struct Join {
        uint32_t room;
        uint8_t type;
        std::u16string password;
        bool operator==(const Join&) const = default;
    };
    std::vector<Request> requests_;
    std::vector<Join> joins_;
    // What the fake sends return: 0 counts as sent, and the tests use negative values for a
    // failure.
    int32_t sendResult_ = 0;
    int32_t currentRoom_ = 0;
    bool tableOpen_ = false;
    MinigameLobbyServices saved_;
};

// By default an open room without a password, with 3 games and no rules; a test names just what
// differs.
MinigameRoom Room(uint16_t id, uint8_t password = 0, uint8_t closed = 0, int32_t games = 3, uint32_t rules = 0) {
    MinigameRoom r;
    r.roomId = id;
    r.hasPassword = password;
    r.closed = closed;
    r.gameCount = games;
    r.ruleFlags = rules;
    r.maxPlayers = 4;
    return r;
}

TEST_F(MinigameLobbyTest, TheCsvFillsSlotsByTheirRowAmongAllDataRows) {
    // The comment line and the blank line take no row number, so the 3-game line is the second
    // data row and fills slot 1.
    ApplyMinigameInfoCsv("# type,games,stake,reserved\r\n0,1,100\r\n\r\n0,3,300\r\n");
    const MinigameInfo& t0 = GetMinigameInfo(0);
    EXPECT_EQ(t0.gameCounts[0], u"1");
    EXPECT_EQ(t0.stakes[0], u"100");
    EXPECT_EQ(t0.gameCounts[1], u"3");
    EXPECT_EQ(t0.stakes[1], u"300");
    EXPECT_EQ(t0.gameCounts[2], u"5") << "slots past the file keep their built-in values";
    EXPECT_EQ(t0.gameCounts[3], u"10");
    EXPECT_TRUE(t0.stakes[2].empty());

    ResetMinigameInfo();
    // A row of type 1 takes slot 1 of type 1, not its first; a bad type and
    // the sixth row are ignored, yet count.
    ApplyMinigameInfoCsv("0,1,10\n1,2,20\n7,9,90\n0,5,50\n0,10,100\n0,99,990\n");
    EXPECT_EQ(GetMinigameInfo(1).gameCounts[1], u"2");
    EXPECT_EQ(GetMinigameInfo(1).stakes[1], u"20");
    EXPECT_TRUE(GetMinigameInfo(1).stakes[0].empty());
    // Counting all rows from 0, the bad type is row 2 and the 5-game line is row 3, so it replaces
    // the built-in 10 in that slot. The 10-game line is row 4 and takes the last slot.
    EXPECT_EQ(GetMinigameInfo(0).gameCounts[3], u"5");
    EXPECT_EQ(GetMinigameInfo(0).gameCounts[4], u"10");
    EXPECT_EQ(GetMinigameInfo(0).stakes[4], u"100");
    // The stake is looked up by the number of games, not by slot: 10 games are found in slot 4 and
    // give 100. A number that no slot holds gives 0.
    EXPECT_EQ(MinigameStakeFor(0, 10), 100);
    EXPECT_EQ(MinigameStakeFor(0, 99), 0) << "the sixth row was ignored";
    EXPECT_EQ(MinigameStakeFor(0, 4), 0);
}

TEST_F(MinigameLobbyTest, OptionMenusListTheTypesValuesWithTheirCommands) {
    BuildMinigameOptionMenus(1);
    const PopupMenuItem* sizes = MinigamePlayerCountMenu();
    ASSERT_NE(sizes[0].text, nullptr);
    EXPECT_EQ(std::u16string(sizes[0].text), u"4");
    // A command is the menu's first command plus the row's position, so the chosen row can be
    // worked back from the command.
    EXPECT_EQ(sizes[1].command, kMinigamePlayerCountFirstCommand + 1);
    EXPECT_EQ(sizes[2].text, nullptr) << "two sizes and the empty end";
    const PopupMenuItem* games = MinigameGameCountMenu();
    EXPECT_EQ(std::u16string(games[3].text), u"4");
    EXPECT_EQ(games[3].command, kMinigameGameCountFirstCommand + 3);
    // An entry without text ends the menu, so a reader needs no separate count.
    EXPECT_EQ(games[4].text, nullptr);
    FreeMinigameOptionMenus();
    // After freeing, the menu still reads as an empty list, with the end mark in its first entry.
    EXPECT_EQ(MinigameGameCountMenu()[0].text, nullptr);
}

TEST_F(MinigameLobbyTest, PagingWrapsAsACountForwardAndAsTheLastIndexBackward) {
    struct Case {
        int32_t page, count, step, expected;
    };
    // Forward, page 2 of 3 steps to 3, which reaches the count and becomes 0. Backward from 0 the
    // result is the count itself, 3, not 2. With a count of 0 the step stays at 0.
    for (const Case& c : std::vector<Case>{{2, 3, 1, 0}, {0, 3, 1, 1}, {0, 3, -1, 3}, {2, 3, -1, 1}, {0, 0, 1, 0}}) {
        EXPECT_EQ(MinigameStepPage(c.page, c.count, c.step), c.expected) << c.page << " " << c.count << " " << c.step;
    }
    GetMinigameRoomList().pageCount = 3;
    // Page 9 is cut to 3, the page count itself and the same highest page that stepping backward
    // yields.
    EXPECT_TRUE(RequestRoomListPage(9));
    EXPECT_FALSE(RequestRoomListPage(1)) << "no second request while one is pending";
    // The answer's header clears the pending mark; until it comes, further requests are refused
    // and not sent.
    OnRoomListHeader(0, 0, 3);
    EXPECT_EQ(GetMinigameRoomList().requestPending, 0);
    EXPECT_TRUE(RequestRoomListPage(-4));
    EXPECT_EQ(requests_, (std::vector<Request>{{0, 3}, {0, 0}})) << "pages clamped to 0..page count";
    OnRoomListHeader(0, 0, 3);
    sendResult_ = -1;
    EXPECT_FALSE(RequestRoomListPage(1));
    EXPECT_EQ(GetMinigameRoomList().requestPending, 0) << "a failed send leaves nothing pending";
}

TEST_F(MinigameLobbyTest, JoinButtonsFollowTheRoomThePlayerIsIn) {
    struct Case {
        MinigameRoom room;
        int32_t current;
        int32_t firstImage;
        bool enabled;
    };
    // A closed room wins over the player's own place: even the room the player is in shows the
    // closed picture and a disabled button. The second value is the current room, with 0 for none.
    const std::vector<Case> cases = {
        {Room(4), 0, 1060, true},               // in no room: join
        {Room(4), 4, 1065, true},               // the own room: leave
        {Room(4), 7, 1060, false},              // in another room
        {Room(4, 0, 1), 0, 2213, false},        // closed
        {Room(4, 0, 1), 4, 2213, false},
    };
    for (const Case& c : cases) {
        const MinigameJoinButton b = MinigameJoinButtonOf(c.room, c.current);
        EXPECT_EQ(b.images[0], c.firstImage) << c.current;
        EXPECT_EQ(b.enabled, c.enabled) << c.current;
    }
    // A button has five pictures with consecutive numbers, so the join set ends at 1064, right
    // before the leave set begins.
    EXPECT_EQ(MinigameJoinButtonOf(Room(4), 0).images[4], 1064);
    EXPECT_EQ(MinigameJoinButtonOf(Room(4), 4).images[4], 1069);
}

TEST_F(MinigameLobbyTest, ChoosingARoomSetsTheJoinedSettingsWithItsStake) {
    ApplyMinigameInfoCsv("0,1,100\n0,3,300\n");
    OnRoomListHeader(0, 0, 1);
    AddRoom(Room(3, 1, 0, 3, 0x5));
    AddRoom(Room(8, 0, 0, 4, 0));
    // The argument is the position in the list, not the room's id: position 0 is room 3. Its 3
    // games find the stake of 300 in the csv.
    EXPECT_EQ(ChooseMinigameRoom(0), MinigameJoinStep::RuleWindow);
    EXPECT_EQ(MinigameSelectedRoomId(), 3);
    const MinigameRoomSettings& s = GetMinigameRoomSettings();
    EXPECT_EQ(s.maxPlayers, 4);
    EXPECT_EQ(s.gameCount, 3);
    EXPECT_EQ(s.ruleFlags, 0x5u);
    EXPECT_EQ(s.stake, 300);
    EXPECT_EQ(s.hasPassword, 1);
    EXPECT_EQ(ChooseMinigameRoom(1), MinigameJoinStep::RuleWindow);
    EXPECT_EQ(GetMinigameRoomSettings().stake, 0) << "no slot of 4 games";
    // The player is now in the chosen room, so the next step is the question about leaving instead
    // of the rule window.
    currentRoom_ = 8;
    EXPECT_EQ(ChooseMinigameRoom(1), MinigameJoinStep::ConfirmLeave);
    EXPECT_EQ(MinigameSelectedRoomId(), 8);
    // A position past the two listed rooms chooses nothing.
    EXPECT_EQ(ChooseMinigameRoom(5), MinigameJoinStep::None);
    // Two rooms are listed already, so twenty more would make 22; those past the fifteenth are
    // dropped.
    for (int i = 0; i < 20; ++i) AddRoom(Room(9));
    EXPECT_EQ(GetMinigameRoomList().rooms.size(), 15u) << "a page holds fifteen rooms";
}

TEST_F(MinigameLobbyTest, TheRuleWindowsOkAsksForAPasswordJoinsOrOnlyCloses) {
    MinigameSelectedRoomId() = 6;
    GetMinigameRoomList().listType = 1;
    GetMinigameRoomSettings().hasPassword = 1;
    // The password question comes before any send, so no join is recorded yet.
    EXPECT_EQ(ConfirmMinigameRules(), MinigameRuleOk::AskPassword);
    EXPECT_TRUE(joins_.empty());
    GetMinigameRoomSettings().hasPassword = 0;
    EXPECT_EQ(ConfirmMinigameRules(), MinigameRuleOk::Sent);
    // The join carries the chosen room, the list's type and an empty password.
    EXPECT_EQ(joins_, (std::vector<Join>{{6, 1, u""}}));
    tableOpen_ = true;
    EXPECT_EQ(ConfirmMinigameRules(), MinigameRuleOk::Close) << "at the card table the window only closes";
    EXPECT_EQ(joins_.size(), 1u);
    tableOpen_ = false;
    // The fake still records the attempt, but a negative result must be reported as not sent.
    sendResult_ = -3;
    EXPECT_EQ(ConfirmMinigameRules(), MinigameRuleOk::NotSent);
}

TEST_F(MinigameLobbyTest, TheSetUpSendsThePasswordOnlyWhenTickedAndNumbersFromTheTexts) {
    const std::array<bool, 5> rules = {true, false, true, false, true};
    MinigameRoomCreateRequest r =
        BuildMinigameRoomCreate(0, u"Cards", u"Bring luck", false, u"secret", u"4", u"3", rules);
    EXPECT_TRUE(r.password.empty());
    EXPECT_EQ(r.size, 4);
    EXPECT_EQ(r.games, 3);
    // Each ticked rule sets the bit of its index: 0, 2 and 4 give 1 + 4 + 16 = 21, which is 0x15.
    EXPECT_EQ(r.rules, 0x15u);
    r = BuildMinigameRoomCreate(0, u"Cards", u"", true, u"secret", u"many", u"", {});
    EXPECT_EQ(r.password, u"secret");
    EXPECT_EQ(r.size, 0) << "a text that is no number sends 0";
    EXPECT_EQ(r.games, 0);
    EXPECT_EQ(r.rules, 0u);
    struct Case {
        uint8_t type;
        int32_t games;
        bool allowed;
    };
    // In type 0 the fifth rule needs at least 3 games, so 2 is refused and 3 passes; type 1 allows
    // it even with a single game.
    for (const Case& c : std::vector<Case>{{0, 1, false}, {0, 2, false}, {0, 3, true}, {0, 10, true}, {1, 1, true}}) {
        EXPECT_EQ(MinigameFifthRuleAllowed(c.type, c.games), c.allowed) << int(c.type) << " " << c.games;
    }
}

}  // namespace
