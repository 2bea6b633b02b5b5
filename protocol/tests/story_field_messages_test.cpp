// Story field records through the game receive table: the target pair, the
// index map, the room state (at once and deferred), visitors and their
// errors, phases, entries and announcements, the unit table and the unit
// windows' answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "data/story_tables.h"
#include "game/member_manager.h"
#include "protocol/event_script.h"
#include "protocol/story_field.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_rooms.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;
using realm::U32List;

constexpr char kStoryFieldTexts[] =
    "GAME_STORYFIELDWND_TITLE,\"Story\"\n"
    "GAME_STORYFIELDVISITOR_TITLE,\"Visitors\"\n"
    "GAME_STORYFIELDVISITOR_ERR,\"cannot visit %s\"\n"
    "GAME_STORYFIELDVISITOR_ERR2,\"cannot visit\"\n"
    "GAME_STORYFIELDVISITOR_ERR_HELP0,\"help 0\"\n"
    "GAME_STORYFIELDVISITOR_ERR_HELP2,\"help 2\"\n"
    "GAME_STORYFIELDINFO_ANNOUNCE_CLEAR_3,\"cleared 3\"\n"
    "GAME_STORYFIELDUNIT_THINK_ERR0,\"unit %d thinks\"\n"
    "GAME_STORYFIELDUNIT_THINK_ERR-1,\"unit %d failed\"\n"
    "GAME_STORYFIELDUNIT_MOVESETWND_ERR-1,\"unit %d cannot move\"\n";

class StoryFieldMessagesTest : public message_test::MessageTest {
protected:
    StoryFieldMessagesTest() : MessageTest(kStoryFieldTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        ResetStoryFieldState();
        GetStoryFieldRoomWindows() = StoryFieldRoomWindows{};
        CPartyMng::GetInstance().Clear();
    }
    void TearDown() override {
        ResetStoryFieldState();
        CPartyMng::GetInstance().Clear();
        MessageTest::TearDown();
    }
    static std::vector<uint8_t> Units(uint32_t x, U32List members) {
        const size_t n = members.size();
        return LayoutRecord<StoryFieldUnitsMsg>(x, 5u, 6u, std::move(members), ByteList(n, 1), ByteList(n, 2),
                                                ByteList{1, 2, 3}, ByteList{4}, ByteList{});
    }
};

TEST_F(StoryFieldMessagesTest, TargetPairAndIndexMap) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<TargetPairMsg>(3u, 4u)), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(1), 4);
    EXPECT_EQ(Parse(LayoutRecord<TargetPairClearMsg>()), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(0), 0);

    StoryFieldState& state = GetStoryFieldState();
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldListMsg>(U32List{7, 8, 9})), 0);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldListMsg>(U32List{1})), 0);
    EXPECT_EQ(state.indexMap, (std::map<int32_t, uint32_t>{{0, 1}, {1, 8}, {2, 9}}));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldListClearMsg>()), 0);
    EXPECT_TRUE(state.indexMap.empty());
}

TEST_F(StoryFieldMessagesTest, RoomStateAtOnceOrDeferred) {
    StoryFieldState& state = GetStoryFieldState();
    GetStoryFieldRoomWindows().room.open = true;
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldRoomStateMsg>(1, 2, 3u, 0)), 0);
    EXPECT_EQ(state.roomState, (std::array<uint32_t, 3>{1, 2, 3}));
    EXPECT_FALSE(state.storyField.IsOpen()) << "the room window exists";
    GetStoryFieldRoomWindows().room.open = false;
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldRoomStateMsg>(4, 5, 6u, 1)), 0);
    EXPECT_EQ(state.roomState[0], 1u) << "deferred: nothing yet";
    std::vector<uint32_t> words;
    ASSERT_EQ(FrontEvent(&words, 3), kEventStoryFieldRoomState);
    EXPECT_EQ(words, (std::vector<uint32_t>{4, 5, 6}));
    RunQueuedEventCommand(kEventStoryFieldRoomState, {4, 5, 6}, u"");
    EXPECT_EQ(state.roomState, (std::array<uint32_t, 3>{4, 5, 6}));
    EXPECT_TRUE(state.storyField.IsOpen());
    EXPECT_EQ(state.storyField.title, u"Story");
}

TEST_F(StoryFieldMessagesTest, VisitorsAreThePartyMembersListed) {
    CPartyMng::GetInstance().SetMember(0, 21, u"Ann");
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldVisitorsMsg>(1u, U32List{21, 22}, U16List{5, 6})), 0);
    StoryFieldState& state = GetStoryFieldState();
    EXPECT_TRUE(state.visitorList.IsOpen());
    EXPECT_EQ(state.visitorList.title, u"Visitors");
    EXPECT_EQ(state.visitors, (std::vector<StoryVisitor>{{21, 5}}));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldVisitorsMsg>(1u, U32List{21, 22}, U16List{5})), 0);
    EXPECT_EQ(state.visitors.size(), 1u) << "fewer values than ids: dropped";

    const std::string fields = "40,1,0,Cave\n";
    ASSERT_TRUE(CStoryFieldContainer::Instance().Load(fields.data(), fields.size()));
    struct Case {
        uint32_t field;
        uint16_t flags;
        Texts log;
    };
    const Case cases[] = {
        {40, 0, {}},
        {40, 5, {u"cannot visit Cave", u"help 0", u"help 2"}},
        {41, 4, {u"cannot visit", u"help 2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(LayoutRecord<StoryFieldVisitErrorMsg>(c.field, c.flags)), 0);
        EXPECT_EQ(TakeChatTexts(), c.log) << c.field << " " << c.flags;
    }
}

TEST_F(StoryFieldMessagesTest, PhasesEntriesAndTheAnnouncement) {
    StoryFieldState& state = GetStoryFieldState();
    state.info.Open();
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldInfoMsg>(1u, 2u, 0u, U32List{9, 3}, ByteList{7, 8}, U32List{5})), 0);
    EXPECT_FALSE(state.bgmPlaying) << "BGM 0";
    ASSERT_EQ(state.entries.size(), 3u);
    EXPECT_EQ(state.entries[0].id, 3u) << "sorted";
    EXPECT_EQ(state.entries[0].byte, 8);
    EXPECT_EQ(state.entries[1].kind, 1);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldInfoMsg>(1u, 2u, 0u, U32List{9}, ByteList{}, U32List{})), 0);
    EXPECT_EQ(state.entries.size(), 3u) << "fewer bytes than ids: dropped";

    state.pendingAnnouncement = 3;
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldEntryAddMsg>(1, 50u, 2, 3u, U32List{4})), 0);
    EXPECT_EQ(state.entries.back().id, 50u);
    EXPECT_EQ(state.entries.back().values, (std::array<uint32_t, 3>{4, 0, 0}));
    EXPECT_EQ(state.pendingAnnouncement, -1);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"cleared 3"}));

    EXPECT_EQ(Parse(LayoutRecord<StoryFieldPhaseMsg>(11u)), 0);
    EXPECT_EQ(state.phase, 11u);
    EXPECT_EQ(state.info.phaseRefreshes, 1);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldStartMsg>(12u)), 0);
    EXPECT_TRUE(state.entries.empty());
    EXPECT_EQ(state.phase, 12u);

    EXPECT_EQ(Parse(LayoutRecord<StoryFieldEntryMsg>(1, 2, 77u, 9, 0, 1, 1, 1)), 0);
    EXPECT_EQ(state.charaEntries[77].d, 1) << "A non-zero";
    EXPECT_EQ(state.closedInfoWindows, (std::vector<uint32_t>{77}));
}

TEST_F(StoryFieldMessagesTest, UnitTableSlotsAndAnswers) {
    StoryFieldState& state = GetStoryFieldState();
    state.unitMove.Open();
    ASSERT_EQ(Parse(Units(1u, {0, 33})), 0);
    EXPECT_EQ(state.phase, 5u);
    EXPECT_TRUE(state.unitMove.IsOpen());
    EXPECT_EQ(state.units.bytesCDE[0], (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitSlotMsg>(0, 1u, 2u, 3u, 1, 2, 3, 4, 5, 6)), 0);
    EXPECT_FALSE(state.unit.IsOpen()) << "slot 0 holds no unit";
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitSlot2Msg>(1, 1u, 2u, 3u, 1, 2, 3, 4, 5, 6)), 0);
    EXPECT_TRUE(state.unit.IsOpen());
    EXPECT_EQ(state.units.slots[1].slotValues, (std::array<uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitSlotMsg>(static_cast<uint8_t>(-1), 1u, 2u, 3u, 1, 2, 3, 4, 5, 6)), 0);
    ASSERT_EQ(Parse(Units(0u, {})), 0);
    EXPECT_FALSE(state.unitMove.IsOpen()) << "X of 0 closes the move window";

    state.unit.pending = true;
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitThinkMsg>(0, 1, 7, 8, 9)), 0);
    EXPECT_FALSE(state.unit.pending);
    EXPECT_EQ(state.units.slots[1].think, (std::array<uint8_t, 3>{7, 8, 9}));
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitThinkMsg>(static_cast<uint8_t>(-5), 2, 0, 0, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitMoveMsg>(static_cast<uint8_t>(-3), 4, 0, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"unit 2 thinks", u"unit 3 failed", u"unit 5 cannot move"}));

    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitTimerMsg>(2, 0)), 0);
    EXPECT_TRUE(state.units.timers[2].idle);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitTimerMsg>(3, 9)), 0);
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldUnitStateMsg>(0, 1, 0, 0)), 0);
    EXPECT_EQ(state.units.timers[1].value, -1);
}

}  // namespace
