// Field state records through the game receive table: the own player's
// points, ranks and dual-job values, another player's rank and value, the
// ground attribute bits, the information windows and face expressions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "chara/player.h"
#include "chara/my_player_entry.h"
#include "field/field_map.h"
#include "game/friend_list.h"
#include "protocol/tests/effect_messages_fixture.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/field_samples.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/player_records.h"
#include "ui/framework/window_actions.h"
#include "windows/guide/collect_stamp_wnd.h"
#include "windows/guide/info_gauges.h"
#include "windows/minigame/theater_list.h"
#include "protocol/tests/test_ids.h"

namespace {

using protocol_test::kOwnId;

using protocol_test::kOtherId;

// Each test builds a realm record, sends it through Parse and reads the result from the shared
// objects the game itself uses: the own player, chat, effects, field map and deferred event queue.
// These outlive a test, so SetUp and TearDown both reset the own player's values, the theater
// window and the gauge records. Parse is expected to return 0 even for records whose content is
// refused or dropped, so the proof lies in the state read afterwards.
class FieldStateMessagesTest : public protocol_test::GameMessageTestOn<protocol_test::EffectMessagesTest> {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        UseEffects({9942});
        // Short texts let a test compare whole chat lines. The %d in the rank-in text is filled
        // with the new rank, so rank 2 reads "in at 2".
        UseTexts(
            "GAME_FIELDCHAMP_RANKDOWN,\"down\"\nGAME_FIELDCHAMP_OUTOFRANKDOWN,\"out\"\n"
            "GAME_FIELDCHAMP_LOSTCHAMP,\"lost\"\nGAME_FIELDCHAMP_RANKUP,\"up\"\n"
            "GAME_FIELDCHAMP_RANKIN,\"in at %d\"\nGAME_FIELDCHAMP_GETCHAMP,\"champ\"\n"
            "GAME_THEATER_TITLE,\"Theater\"\n");
        ResetOwnPlayerValues();
        CloseTheaterListWnd();
        ResetInfoGaugeRecords();
        GetMonsterGuideBits() = MonsterGuideBits{};
        // Each action is replaced by a recorder that appends its name to runs_. The lambda copies
        // the pointer in name, which stays valid because it points to a string literal.
        for (const char* name : kActions) RegisterWindowAction(name, [this, name] { runs_.push_back(name); });
        me_ = EnterOwnPlayer();
        // A fatal failure here keeps the test body from running, so the tests use me_ without a
        // null check.
        ASSERT_NE(me_, nullptr);
        ASSERT_NE(AddOtherPlayer(kOtherId), nullptr);
    }
    void TearDown() override {
        // The recorders hold this, so they must be unregistered before the fixture is destroyed; a
        // later window action would otherwise write into a dead runs_.
        for (const char* name : kActions) RegisterWindowAction(name, nullptr);
        ResetOwnPlayerValues();
        CloseTheaterListWnd();
        ResetInfoGaugeRecords();
        GameMessageTestOn::TearDown();
    }
    // An action that is not named here leaves no trace in runs_.
    static constexpr const char* kActions[] = {"RefreshShortcutMenu", "RefreshMonsterGuideWnd",
                                               "CloseMonsterGuideWnd", "OpenMonsterGuideWnd",
                                               "RefreshStatusDualJobWin"};
    CMyPlayerChara* me_ = nullptr;
    // Names in call order. The fixture is built anew for each test, so the list starts empty and
    // then covers the whole test.
    std::vector<std::string> runs_;
};

TEST_F(FieldStateMessagesTest, OwnRankChangesAreTold) {
    struct Case {
        int32_t from, to;
        std::vector<std::u16string> lines;
        size_t effects;
    };
    // A smaller number is a better rank. Going from 3 to 15 costs the champion place but stays in
    // the ranking ("down"), while 0 means out of it ("out"). From 12 to 2 the player enters the
    // champion ranks, which brings two lines and the one effect. A start of -1 tells nothing, nor
    // does an unchanged rank.
    const Case cases[] = {
        {3, 1, {u"up"}, 0},
        {3, 15, {u"down", u"lost"}, 0},
        {3, 0, {u"out", u"lost"}, 0},
        {1, 2, {u"down"}, 0},
        {-1, 2, {}, 0},
        {12, 2, {u"in at 2", u"champ"}, 1},
        {4, 4, {}, 0},
    };
    for (const Case& c : cases) {
        // Chat lines and effects are emptied before each row; the effect of an earlier row would
        // otherwise count towards the next.
        ClearChatLogLines();
        CEffectManager::Instance().StopAllEffects();
        CEffectManager::Instance().SweepDeadEffects();
        // The starting rank is set directly and tells nothing itself, as the row from 4 to 4
        // shows, so the expected lines come from the record alone.
        me_->SetRank(c.from);
        EXPECT_EQ(Parse(realm::FieldChampRankRecord(kOwnId, c.to)), 0);
        EXPECT_EQ(ChatTexts(), c.lines) << c.from << " to " << c.to;
        EXPECT_EQ(LiveEffects(9942).size(), c.effects) << c.from << " to " << c.to;
        EXPECT_EQ(me_->GetRank(), c.to);
    }
    ClearChatLogLines();
    CPlayer* other = CCharaMngForCli::Get()->FindOtherPlayer(kOtherId);
    other->SetRank(3);
    // The same step from 3 to 1 gives the own player the line "up".
    EXPECT_EQ(Parse(realm::FieldChampRankRecord(kOtherId, 1)), 0);
    EXPECT_EQ(other->GetRank(), 1);
    EXPECT_TRUE(ChatTexts().empty()) << "another player's rank is told nobody";
}

// The job change (580) names the job and the joint job, the base values
// (570) the base level and the job tiers' levels, and a level-up (575) puts
// its job level into the class the player is in; the own player character
// and the values the windows read agree.
TEST_F(FieldStateMessagesTest, TheJobAndItsLevelsReachTheOwnPlayer) {
    // Reads one field from the player character and from the values the windows read, expects them
    // to be equal and returns the character's. Every check made through it therefore covers both
    // copies.
    const auto both = [this](auto field) {
        const auto a = field(me_->GetBaseInfo());
        EXPECT_EQ(a, field(GetOwnPlayerInfo().base)) << "the two copies agree";
        return a;
    };
    EXPECT_EQ(Parse(realm::PlayerDualJobRecord(13, 0, 0)), 0);
    EXPECT_EQ(both([](const CharaBaseInfo& b) { return b.jobId; }), 13);
    // The bytes start with the base level 30, the job level 20 and the first tier's level 9. Job
    // 13 was set just before, which is why GetJobLevel answers 9 and not 20.
    EXPECT_EQ(Parse(realm::PlayerBaseValuesRecord({30, 20, 9, 0, 0, 77}, 0, {})), 0);
    EXPECT_EQ(both([](const CharaBaseInfo& b) { return b.level; }), 30);
    EXPECT_EQ(both([](const CharaBaseInfo& b) { return b.jobLevel; }), 20);
    EXPECT_EQ(both([](const CharaBaseInfo& b) { return b.firstTierLevel; }), 9);
    EXPECT_EQ(me_->GetJobLevel(), 9) << "a knight's level is its tier's";
    // The member pointer names the field that must receive the level-up for the row's job.
    struct Case {
        uint32_t job, jointJob;
        int16_t CharaBaseInfo::*level;
    };
    // Jobs 13, 1 and 120 each use a different level field. The last row keeps job 1 but adds joint
    // job 41, and the level then goes to dualJobLevel instead of jobLevel.
    const Case cases[] = {{13, 0, &CharaBaseInfo::firstTierLevel},
                          {1, 0, &CharaBaseInfo::jobLevel},
                          {120, 0, &CharaBaseInfo::thirdTierLevel},
                          {1, 41, &CharaBaseInfo::dualJobLevel}};
    uint8_t jobLevel = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job * 100 + c.jointJob);
        EXPECT_EQ(Parse(realm::PlayerDualJobRecord(c.job, c.jointJob, 0)), 0);
        EXPECT_EQ(both([](const CharaBaseInfo& b) { return b.dualJobId; }), static_cast<int32_t>(c.jointJob));
        // Each row gets a new level, 11 to 14, so a value left by an earlier row cannot pass for
        // the new one.
        ++jobLevel;
        EXPECT_EQ(Parse(realm::CharaLevelRecord(kOwnId, 31, jobLevel, 0)), 0);
        EXPECT_EQ(both([&c](const CharaBaseInfo& b) { return b.*c.level; }), jobLevel);
        EXPECT_EQ(both([](const CharaBaseInfo& b) { return b.level; }), 31);
    }
    // The last row left joint job 41 set, so the expected level is its 14.
    EXPECT_EQ(me_->GetCurrentJobLevel(), jobLevel) << "the joint job's level while it is set";
}

// The base values (570) reach the own entry of the friend list (when the
// player lists itself): the base level, the four job tiers' levels and the
// job; a friend of another id keeps its levels.
TEST_F(FieldStateMessagesTest, TheBaseValuesReachTheOwnFriendEntry) {
    CFriendlistMng& friends = CFriendlistMng::GetInstance();
    friends.Clear();
    // The friend entry is found by the character id from the own entry values, not by kOwnId. The
    // neighbour ownId + 1 gets the same starting data and serves as the control.
    const uint32_t ownId = GetMyPlayerEntryValues().characterId;
    FriendInfo info;
    info.name = u"Me";
    info.level = 3;
    info.jobLevel = 2;
    info.state = 1;
    friends.SetFriend(ownId, info);
    friends.SetFriend(ownId + 1, info);
    // The base values record below does not carry 13, so the job expected in the friend entry has
    // to come from this record.
    EXPECT_EQ(Parse(realm::PlayerDualJobRecord(13, 0, 0)), 0);
    EXPECT_EQ(Parse(realm::PlayerBaseValuesRecord({30, 20, 9, 4, 1, 77}, 0, {})), 0);
    const MemberEntry* own = friends.FindMember(static_cast<int32_t>(ownId));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->level, 30);
    // Bytes two to five of the record, in order; the first byte, 30, is the base level checked
    // above.
    EXPECT_EQ(own->tierLevels, (std::array<int32_t, 4>{20, 9, 4, 1}));
    EXPECT_EQ(own->jobId, 13);
    const MemberEntry* other = friends.FindMember(static_cast<int32_t>(ownId + 1));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->level, 3) << "only the own entry";
    // The friend list is shared and the fixture does not clear it, so the test does so at both
    // ends.
    friends.Clear();
}

TEST_F(FieldStateMessagesTest, PointsAndDualJobValuesOfTheOwnPlayer) {
    OwnPlayerValues& v = GetOwnPlayerValues();
    // The load message fills the carry words: payload and capacity use, then
    // the capacity and payload limits.
    EXPECT_EQ(Parse(realm::PlayerPointsRecord({412, 37, 2000, 3400})), 0);
    const HoldingsBlock& h = me_->GetHoldings();
    // The record's last two values are stored in reverse order: 3400 lands at offset 8 and 2000 at
    // offset 12.
    EXPECT_EQ((std::array<int32_t, 4>{h.Word(0), h.Word(4), h.Word(8), h.Word(12)}),
              (std::array<int32_t, 4>{412, 37, 3400, 2000}));
    EXPECT_FALSE(CCharaMngForCli::Get()->IsLoadOver(true));
    // Just the first value differs from the earlier record, so the changed answer comes from 3411
    // passing 3400, where 412 did not.
    EXPECT_EQ(Parse(realm::PlayerPointsRecord({3411, 37, 2000, 3400})), 0);
    EXPECT_TRUE(CCharaMngForCli::Get()->IsLoadOver(true)) << "341.1 against a limit of 340.0";
    // The third argument, 2, becomes the dual-job index. It must arrive before the base values,
    // whose 9 is then also filed under dualJobValues[2].
    EXPECT_EQ(Parse(realm::PlayerDualJobRecord(5, 6, 2)), 0);
    EXPECT_EQ(Parse(realm::PlayerBaseValuesRecord({1, 2, 3, 4, 5, 6}, 9, {10, 11, 12, 13, 14})), 0);
    EXPECT_EQ(v.baseBytes, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(v.baseWords[4], 14);
    EXPECT_EQ(v.dualJobValue, 9);
    EXPECT_EQ(v.dualJobValues[2], 9) << "recorded for the current dual-job index";
    EXPECT_TRUE(v.notices.empty());
    EXPECT_EQ(Parse(realm::PlayerDualJobRecord(7, 0, 0)), 0);
    // The first job record left no notice; this one adds 4 followed by the new job, 7.
    EXPECT_EQ(v.notices, (std::vector<int32_t>{4, 7}));
    EXPECT_EQ(v.dualJobIndex, 0);
    EXPECT_EQ(std::count(runs_.begin(), runs_.end(), std::string("RefreshStatusDualJobWin")), 5)
        << "two load records, two dual-job records and the base values refresh the status windows";

    // The first argument is the result: 1 refuses the value, 0 accepts it.
    EXPECT_EQ(Parse(realm::PlayerValueRecord(1, 50)), 0);
    EXPECT_EQ(v.noticeBits, 0u) << "a refused value is not kept";
    EXPECT_EQ(Parse(realm::PlayerValueRecord(0, 50)), 0);
    EXPECT_EQ(v.noticeBits, 50u);
    // The set upper half does not matter here, and the 2 sent next is non-zero yet clears the
    // flag, so this is not a plain test for non-zero.
    EXPECT_EQ(Parse(realm::DailyDungeonFlagRecord(0xFFFFFFFF00000001ull)), 0);
    EXPECT_TRUE(v.dailyDungeonFlag);
    EXPECT_EQ(Parse(realm::DailyDungeonFlagRecord(2)), 0);
    EXPECT_FALSE(v.dailyDungeonFlag);
    EXPECT_EQ(Parse(realm::PlayerValueBRecord(kOtherId, 77)), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->FindOtherPlayer(kOtherId)->GetBattleInfo().playerValue, 77u);
}

TEST_F(FieldStateMessagesTest, GroundBitsOverARectangleAndALine) {
    CFieldMap& map = CFieldMap::Instance();
    const std::vector<uint8_t> bytes = tools::BuildGroundGrid(10, 10, std::vector<tools::GroundCellDraft>(100));
    ASSERT_TRUE(map.GroundAttr().Parse(bytes.data(), bytes.size()));
    map.GroundAttr().ClearDynamicBits();
    // The four numbers are two inclusive corners, (2, 3) and (4, 3), so the area is one row of
    // three cells. Read as a width and height, they would also cover (3, 4), which is expected to
    // stay 0.
    EXPECT_EQ(Parse(realm::GroundAttributeRecord({2, 3, 4, 3}, 0x5, true)), 0);
    EXPECT_EQ(map.GroundAttr().DynamicBits(3, 3), 0x5u);
    EXPECT_EQ(map.GroundAttr().DynamicBits(3, 4), 0u);
    // Far outside the grid: clamped, nothing past it is touched.
    EXPECT_EQ(Parse(realm::GroundAttributeRecord({0xFFFFFFF0u, 0, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0x2, true)), 0);
    // Taking 0x1 from 0x5 leaves 0x4. Had the far rectangle reached this cell, 0x6 would remain.
    EXPECT_EQ(Parse(realm::GroundAttributeRecord({2, 3, 4, 3}, 0x1, false)), 0);
    EXPECT_EQ(map.GroundAttr().DynamicBits(3, 3), 0x4u);
    // The line spreads to both sides of (5, 5): with a step of 1 in x and 0 in y it marks (4, 5)
    // as well as (6, 5).
    EXPECT_EQ(Parse(realm::GroundAttributeLineRecord(5, 5, 1, 0, 0x8, true)), 0);
    EXPECT_EQ(map.GroundAttr().DynamicBits(4, 5), 0x8u);
    EXPECT_EQ(map.GroundAttr().DynamicBits(6, 5), 0x8u);
    // The map is shared, so the test grid and its bits must not stay behind for other tests.
    map.GroundAttr().ClearDynamicBits();
    map.GroundAttr().Reset();
}

TEST_F(FieldStateMessagesTest, TheaterListAndReadyEvent) {
    EXPECT_EQ(Parse(realm::TheaterListRecord(3, 4)), 0);
    EXPECT_EQ(Parse(realm::TheaterEntryRecord(1, 2, "Premiere", "Tonight")), 0);
    const TheaterListModel& list = CTheaterListWnd::Instance().Model();
    EXPECT_EQ(list.ListId(), 3u);
    EXPECT_EQ(list.KeyLimit(), 4u);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Entries().front().second, u"Tonight");
    // The ready record has to name the list id received above, 3. The wrong id is tried first
    // because an event already queued would hide that 9 posts nothing.
    EXPECT_EQ(Parse(realm::TheaterReadyRecord(9)), 0);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u) << "not the list the window waits for";
    EXPECT_EQ(Parse(realm::TheaterReadyRecord(3)), 0);
    ASSERT_NE(GetDeferredEventQueue().Front(), nullptr);
    EXPECT_EQ(GetDeferredEventQueue().Front()->type, 25);
}

TEST_F(FieldStateMessagesTest, GaugeStampsAndTheMonsterGuide) {
    realm::RealmWorldGauge g;
    g.values = {1, 2, 3};
    // The 13 is split into its decimal digits: 3 ends up in a and 1 in b.
    g.a = 13;
    g.words = {7};
    // Five values are sent and four are kept; the leading 6 is not among them. Shorter lists, such
    // as values and words above, are filled up with 0.
    g.tail = {6, 20, 21, 22, 23};
    EXPECT_EQ(Parse(realm::WorldGaugeRecord(g)), 0);
    const WorldGaugeRecord& w = GetWorldGaugeRecord();
    EXPECT_EQ(w.values, (std::array<uint32_t, 4>{1, 2, 3, 0}));
    EXPECT_EQ(w.a, 3u);
    EXPECT_EQ(w.b, 1u);
    EXPECT_EQ(w.words, (std::array<uint16_t, 2>{7, 0}));
    EXPECT_EQ(w.tail, (std::array<uint32_t, 4>{20, 21, 22, 23}));
    EXPECT_EQ(w.opens, 1);

    // The stamp book's cards (without stamp.csv every value is 0).
    MonsterStampCards::Instance().Reset();
    EXPECT_EQ(Parse(realm::StampCardRecord(1, {1, 0, 1})), 0);
    EXPECT_EQ(MonsterStampCards::Instance().cards[1].rows[0].count, 10);
    EXPECT_EQ(Parse(realm::StampCardRecord(5, {1})), 0) << "a card past the two is ignored";
    EXPECT_EQ(Parse(realm::StampCardRecord(0, std::vector<uint16_t>(12, 1))), 0) << "past 11 rows: dropped";
    // A record that is too long is dropped whole, not cut to 11 rows, so the first row keeps its
    // 0.
    EXPECT_EQ(MonsterStampCards::Instance().cards[0].rows[0].count, 0);

    MonsterGuideBits& guide = GetMonsterGuideBits();
    EXPECT_EQ(Parse(realm::MonsterGuideFlagsRecord({0xF0, 0x1})), 0);
    EXPECT_EQ(guide.words[0], 0xF0u);
    // Entries count from 1: entry n is bit (n - 1) % 32 of word (n - 1) / 32, and 0 names none.
    // Entry 34 gives bit 1 of word 1, turning 0x1 into 0x3, and 130 * 32 + 1 would need word 130.
    EXPECT_EQ(Parse(realm::MonsterGuideEntryRecord(0)), 0);
    EXPECT_EQ(Parse(realm::MonsterGuideEntryRecord(33)), 0);
    EXPECT_EQ(guide.words[1], 0x1u) << "entry 33 is bit 0 of the second word";
    EXPECT_EQ(Parse(realm::MonsterGuideEntryRecord(34)), 0);
    EXPECT_EQ(guide.words[1], 0x3u);
    EXPECT_EQ(Parse(realm::MonsterGuideEntryRecord(130 * 32 + 1)), 0) << "past the guide: dropped";
    EXPECT_EQ(Parse(realm::MonsterGuideSearchRecord(4, 99)), 0);
    EXPECT_EQ(guide.searchValue2, 99u);
    // Nothing empties runs_ during the test, so a stray call from the gauge or stamp records would
    // show here too. The search result closes the guide window before opening it again.
    EXPECT_EQ(runs_, (std::vector<std::string>{"RefreshMonsterGuideWnd", "RefreshMonsterGuideWnd",
                                               "CloseMonsterGuideWnd", "OpenMonsterGuideWnd"}));
}

TEST_F(FieldStateMessagesTest, FaceExpressionsAtOnceOrInTheEvent) {
    // This record takes effect at once; the one below, with its last two arguments swapped, is put
    // in the queue and leaves the expression at 3.
    EXPECT_EQ(Parse(realm::FaceExpressionRecord(kOwnId, 3, 1, 0)), 0);
    EXPECT_EQ(me_->GetBaseInfo().expression, 3);
    EXPECT_EQ(me_->GetBattleInfo().emotion, -1);
    EXPECT_EQ(Parse(realm::FaceExpressionRecord(kOwnId, 5, 0, 1)), 0);
    EXPECT_EQ(me_->GetBaseInfo().expression, 3) << "a deferred expression waits for the event";
    DeferredEvent* e = GetDeferredEventQueue().Front();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 51);
    // The event holds the id with its low byte first and the expression at byte 4. Two id bytes
    // are compared with the whole id, so this needs kOwnId to fit in 16 bits.
    EXPECT_EQ(e->data[0] | e->data[1] << 8, static_cast<int>(kOwnId));
    EXPECT_EQ(e->data[4], 5);
}

}  // namespace
