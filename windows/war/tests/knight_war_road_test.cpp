// The knight war windows on their real road: the realm's knight war sends
// the group battle entries (7000), the castle war entries (4105), the running
// battle (7015, 7004, 7006, 7007, 7008, 7010) and the result with its prize
// tables (7020, 7025) through the game receive table; the registration,
// castle war, battle and result windows open and show the values; the
// result window's page buttons turn its pages. Plus the war record's rules
// (rule masks, countdown minutes, announcements, handicaps) in tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/map_change.h"
#include "chara/my_player_entry.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "field/field_map.h"
#include "game/group_battle_state.h"
#include "services/desktop_view.h"
#include "services/log/log_lines.h"
#include "tools/knight_war_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/knight_war_session.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/group_battle_reg_wnd.h"
#include "windows/war/group_battle_result_wnd.h"
#include "windows/war/group_battle_wnd.h"
#include "windows/war/knight_war.h"
#include "windows/war/tests/war_window_fixture.h"
#include "windows/war/war_texts.h"

namespace {

using game_peer_test::PollUntil;

constexpr char kKnightWarMapNames[] = "10001000,Starting town,0,0,1,10001000,0,0,0,0,0\r\n";
constexpr uint32_t kOwnKnightId = 0x10000001;

class KnightWarRoadTest : public WarWindowRoadTest {
protected:
    void SetUp() override {
        InitGameTasks();
        ASSERT_NE(CreateGameEntryTask(), nullptr);
        ASSERT_TRUE(CFieldMap::Instance().LoadMapNames(kKnightWarMapNames, sizeof kKnightWarMapNames - 1));
        ResetAll();
        OpenDesktopAndPeer(tools::KnightWarSampleTexts());
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseGroupBattleWnd();
        CloseGroupBattleRegWnd();
        CloseCSWarRegWnd();
        CloseGroupBattleResultWnd();
        CloseDesktopAndPeer();
        ReleaseMyPlayer();
        KillRootTask();
        CFieldMap::Instance().Unload();  // the own character's entry chose a map
        ResetAll();
        ClearChatLogLines();
    }
    static void ResetAll() {
        ClearKnightWarStatus();
        GetKnightWarRegInfo() = KnightWarRegInfo{};
        GetCastleWarRegInfo() = CastleWarRegInfo{};
        GetKnightWarResult() = KnightWarResult{};
        SetKWarGroupIds(0, 0, 0, 0);
        ASSERT_TRUE(CWorldKWarInfoContainer::Instance().Load("99,0,0,0,0,0\r\n", 14));  // no war group of ours
    }
    void Send(const std::vector<uint8_t>& record) { ASSERT_TRUE(connection_.Peer().Send(record)); }
    void SendAll(const std::vector<std::vector<uint8_t>>& records) {
        for (const std::vector<uint8_t>& r : records) Send(r);
    }
    void EnterOwnCharacter(int8_t battleKind) {
        realm::EnteringCharacter chara;
        chara.objectId = kOwnKnightId;
        chara.battleKind = battleKind;
        Send(realm::GamePeer::MyCharacterInfoRecord(chara));
        ASSERT_TRUE(PollUntil([] { return OwnKnightWarGroup() != -2; }));
    }
    static std::vector<std::u16string> ChatLines() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
};

TEST_F(KnightWarRoadTest, EntriesBattleAndResultOpenTheirWindows) {
    // The entries: counts, map and rule; the rule's full text as the tip.
    SendAll(realm::KnightWarSession::RegistrationRecords());
    ASSERT_TRUE(PollUntil([] { return IsGroupBattleRegWndOpen(); }));
    CGroupBattleRegWnd& reg = CGroupBattleRegWnd::Instance();
    EXPECT_EQ(GetKnightWarRegInfo().counts, (std::array<int32_t, 4>{12, 9, 15, 7}));
    EXPECT_EQ(reg.MapText(), u"Starting town");
    EXPECT_EQ(reg.RuleText(), u"Free rules");
    EXPECT_EQ(reg.EmblemSprite(0), 689) << "no world records: the direction emblems";
    vanta::ToolTipRequest tip;
    ASSERT_EQ(reg.GetToolTip(CGroupBattleRegWnd::kRuleLabelId, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Free rules");
    // A left press on the window stays with it: the field does not take it.
    test_hand::Hand& hand = desktop_.Hand();
    UiInputConsumed = 0;
    hand.Press(test_hand::At(reg, platform::Point{8, reg.Height() - 8}));
    EXPECT_EQ(UiInputConsumed, 1) << "a left press stays with the window";
    UiInputConsumed = 0;
    hand.Release();
    EXPECT_EQ(UiInputConsumed, 0) << "the release is the field's";

    // The castle war entries; -1 closes the window and is kept.
    SendAll(realm::KnightWarSession::CastleRecords());
    ASSERT_TRUE(PollUntil([] { return IsCSWarRegWndOpen(); }));
    EXPECT_EQ(GetCastleWarRegInfo().countA, 24);
    Send(realm::GameRecordWriter(4105).U32(0xFFFFFFFFu).U32(1).U32(2).Record());
    ASSERT_TRUE(PollUntil([] { return !IsCSWarRegWndOpen(); }));
    EXPECT_EQ(GetCastleWarRegInfo().seconds, -1);

    // The battle: the own character in the east army, state 2 with a merit
    // and a demerit rule; the window lists both with their minutes.
    EnterOwnCharacter(0);
    SendAll(realm::KnightWarSession::BattleRecords(kOwnKnightId));
    ASSERT_TRUE(PollUntil([] { return GetKnightWarStatus().totalA == 36; }));
    ASSERT_TRUE(IsGroupBattleWndOpen());
    const KnightWarStatus& s = GetKnightWarStatus();
    EXPECT_EQ(s.points, (std::array<int32_t, 4>{1250, 980, 1420, 610}));
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.gauge, 40);
    EXPECT_EQ(s.meritMask, 2) << "rule 2";
    EXPECT_EQ(s.demeritMasks[0], 4) << "rule 3";
    EXPECT_EQ(s.handicapMasks[0], 1) << "war state 2";
    EXPECT_EQ(s.handicapMasks[1], 2);
    EXPECT_EQ(s.handicapValues[1], 150);
    EXPECT_EQ(s.itemCount, 3);
    EXPECT_EQ(s.itemMax, 10);
    CGroupBattleWnd& battle = CGroupBattleWnd::Instance();
    EXPECT_TRUE(battle.FavourShown());
    ASSERT_TRUE(battle.RuleShown(0));
    EXPECT_EQ(battle.RuleText(0), u"Supplies for the east");
    EXPECT_EQ(battle.RuleColour(0), kKnightWarMeritColour);
    EXPECT_EQ(battle.RuleTime(0), u"10 min");
    EXPECT_EQ(battle.RuleText(1), u"Storm: no healing");
    EXPECT_EQ(battle.RuleColour(1), kKnightWarDemeritColour);
    EXPECT_EQ(battle.RuleTime(1), u"5 min");
    EXPECT_FALSE(battle.RuleShown(2));
    EXPECT_FALSE(battle.HandicapShown(0)) << "handicaps show in a world battle only";
    EXPECT_EQ(battle.Height(), 120 + 16 * 4) << "two rule rows of 32 pixels";
    battle.UpdateCaption();
    EXPECT_EQ(std::u16string(battle.GetText()), u"East army - in battle");
    // One announcement of two lines; each line in the log.
    EXPECT_EQ(ChatLines(), (std::vector<std::u16string>{u"The battle opens with favour for the east.",
                                                         u"The battle opens with a hardship rule."}));

    // The result ends the battle status; the pages turn with their buttons.
    SendAll(realm::KnightWarSession::ResultRecords());
    ASSERT_TRUE(PollUntil([] { return GetKnightWarResult().tables[1].kind == 2; }));
    ASSERT_TRUE(IsGroupBattleResultWndOpen());
    EXPECT_EQ(GetKnightWarStatus().totalA, 0) << "the result clears the battle status";
    const KnightWarResult& r = GetKnightWarResult();
    EXPECT_EQ(r.sideGroups, (std::array<int32_t, 4>{3, 1, 2, 4}));
    EXPECT_EQ(r.totalA, 120 + 45 + 30);
    EXPECT_EQ(r.totalB, -15 + 20 + 10);
    EXPECT_EQ(r.extra, 330);
    EXPECT_EQ(r.tables[0].names[4], u"Tilde");
    CGroupBattleResultWnd& result = CGroupBattleResultWnd::Instance();
    EXPECT_EQ(result.TitleText(), u"Standing");
    EXPECT_EQ(result.RowCaption(3), u"Total");
    EXPECT_FALSE(result.PageButtonEnabled(0)) << "the shown page's button";
    hand.CheckReach(true);
    hand.Click(result.PageButton(1));
    EXPECT_EQ(result.Page(), 1);
    EXPECT_EQ(result.TitleText(), u"Most foes defeated");
    EXPECT_EQ(result.ValueCaption(9), u"Foes");
    EXPECT_EQ(result.RowCaption(0), u"");
    EXPECT_TRUE(result.PageButtonEnabled(0));
    EXPECT_FALSE(result.PageButtonEnabled(1));
    hand.Click(result.PageButton(0));
    EXPECT_EQ(result.Page(), 0);
    EXPECT_EQ(result.TitleText(), u"Standing");
}

TEST_F(KnightWarRoadTest, AWorldBattleShowsHandicapsItemsAndWorldEmblems) {
    // Group 1 belongs to world 2, group 2 to a world outside 0..3.
    const std::string worlds = "1,2,255,128,0,0\r\n2,7,0,128,255,0\r\n";
    ASSERT_TRUE(CWorldKWarInfoContainer::Instance().Load(worlds.data(), worlds.size()));
    EnterOwnCharacter(1);
    SendAll(realm::KnightWarSession::BattleRecords(kOwnKnightId));
    ASSERT_TRUE(PollUntil([] { return GetKnightWarStatus().totalA == 36; }));
    CGroupBattleWnd& battle = CGroupBattleWnd::Instance();
    ASSERT_TRUE(battle.IsCreated());
    EXPECT_EQ(battle.Mode(), 1);
    EXPECT_EQ(battle.EmblemSprite(0), 693 + 2);
    EXPECT_EQ(battle.EmblemSprite(1), 690) << "a world index outside 0..3 keeps the direction emblem";
    EXPECT_EQ(battle.RuleText(0), u"Supplies for Tolmund");
    ASSERT_TRUE(battle.HandicapShown(0));
    EXPECT_EQ(battle.HandicapText(0), u"Rules battle x0.00");
    EXPECT_EQ(battle.HandicapText(1), u"Points x1.50");
    ASSERT_TRUE(battle.ItemShown());
    EXPECT_EQ(battle.ItemText(), u"3 / 10");
    // Rows: two rules (2 x 2 lines), two handicap lines and the item line.
    EXPECT_EQ(battle.ItemRect().top, 112 + 16 * (2 + 4) - 4);
    EXPECT_EQ(battle.Height(), 120 + 16 * (3 + 4));
    battle.UpdateCaption();
    EXPECT_EQ(std::u16string(battle.GetText()), u"Tolmund army - in battle");

    // State 1: no rule part; the handicap lines still size the window.
    Send(realm::GameRecordWriter(7004).U32(0xFFFFFFFFu).U32(1).U32(2).U32(3).U32(4).U32(1).U32(2).U32(3).U32(4).U32(1)
             .Record());
    ASSERT_TRUE(PollUntil([] { return GetKnightWarStatus().state == 1; }));
    EXPECT_FALSE(battle.FavourShown());
    EXPECT_FALSE(battle.RuleShown(0));
    EXPECT_FALSE(battle.ItemShown());
    EXPECT_EQ(battle.Height(), 120 + 16 * 2);
    EXPECT_EQ(GetKnightWarStatus().seconds, 25 * 60) << "-1 keeps the war time";
}

TEST_F(KnightWarRoadTest, WindowsStayClosedOutsideTheGameAndClosingEndsTheStatus) {
    CloseDesktopAndPeer();
    KillRootTask();
    OpenGroupBattleWnd(0);
    OpenGroupBattleRegWnd(0);
    EXPECT_FALSE(IsGroupBattleWndOpen()) << "no game-entry task";
    EXPECT_FALSE(IsGroupBattleRegWndOpen());
    InitGameTasks();
    ASSERT_NE(CreateGameEntryTask(), nullptr);
    OpenDesktopAndPeer(tools::KnightWarSampleTexts());
    SetKnightWarTotals(5, 6);
    OpenGroupBattleRegWnd(0);
    ASSERT_TRUE(IsGroupBattleRegWndOpen());
    CloseGroupBattleRegWnd();
    EXPECT_EQ(GetKnightWarStatus().totalA, 0) << "closing the entries ends the battle status";
    // The castle war window zeroes its record when it closes: reopened
    // without a new message it shows a minute and two empty counts.
    SetCastleWarRegInfo(300, 4, 5);
    OpenCSWarRegWnd();
    ASSERT_TRUE(IsCSWarRegWndOpen());
    CloseCSWarRegWnd();
    EXPECT_EQ(GetCastleWarRegInfo().countA, 0);
    EXPECT_EQ(KnightWarClockMinutes(GetCastleWarRegInfo().seconds), 1);
}

TEST(KnightWarRules, MasksMinutesAndTexts) {
    struct Mask {
        int32_t rule, mask, number;
    };
    for (const Mask& m : {Mask{0, 0, -1}, Mask{1, 1, 0}, Mask{3, 4, 2}, Mask{31, static_cast<int32_t>(1u << 30), 30},
                          Mask{32, 0, -1}, Mask{255, 0, -1}, Mask{-2, 0, -1}}) {
        EXPECT_EQ(KnightWarRuleMask(m.rule), m.mask) << m.rule;
        EXPECT_EQ(KnightWarMaskNumber(m.mask), m.number) << m.rule;
    }
    struct Minutes {
        int32_t seconds;
        uint32_t elapsedMs;
        bool alwaysOne;
        int32_t minutes;
    };
    for (const Minutes& m : {Minutes{59, 0, false, 1}, Minutes{61, 0, false, 1}, Minutes{120, 0, false, 2},
                             Minutes{120, 61000, false, 1}, Minutes{10, 20000, false, 0}, Minutes{10, 20000, true, 1},
                             Minutes{3600, 0, false, 60}, Minutes{3630, 0, false, 61}, Minutes{86400 + 120, 0, false, 2}}) {
        EXPECT_EQ(KnightWarRuleMinutes(m.seconds, 1000, 1000 + m.elapsedMs, m.alwaysOne), m.minutes) << m.seconds;
    }
    for (const auto& [seconds, minutes] : {std::pair{59, 1}, {60, 1}, {61, 1}, {120, 2}, {125, 2}, {-5, 1}}) {
        EXPECT_EQ(KnightWarClockMinutes(seconds), minutes) << seconds;
    }
    struct Real {
        const char16_t* text;
        double value;
        const char16_t* filled;
    };
    for (const Real& r : {Real{u"x%.2f", 1.5, u"x1.50"}, Real{u"%d: %5.1f!", 2.25, u"%d:   2.2!"},
                          Real{u"100%% %f", 0.5, u"100%% 0.500000"}, Real{u"no number", 1.0, u"no number"},
                          Real{u"%s %.0f", 7.6, u"%s 8"}, Real{u"%.999f", 1.0, u"%.999f"}}) {
        EXPECT_EQ(FillRealArgument(r.text, r.value), r.filled) << std::string(r.text, r.text + 3);
    }
}

TEST(KnightWarRules, AnnouncementsFollowTheChangeOfEachRule) {
    const std::string texts = tools::KnightWarSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    ClearKnightWarStatus();
    KnightWarRules rules;
    rules.demerits = {1, 2, 0};
    rules.seconds = {0, 60, 60, 0};
    KnightWarAnnouncement said = SetKnightWarRules(rules, 0, 5000);
    EXPECT_EQ(said.logLines.size(), 2u) << "two demerits starting";
    EXPECT_EQ(said.text, u"A hardship rule begins.\nA hardship rule begins.");
    EXPECT_EQ(GetKnightWarStatus().ruleTicks, (std::array<uint32_t, 4>{0, 5000, 5000, 0}));
    // A merit with a target starts; the same demerits again say nothing.
    rules.merit = 3;
    rules.meritTarget = 2;
    said = SetKnightWarRules(rules, 0, 6000);
    EXPECT_EQ(said.text, u"Favour for the west begins.");
    EXPECT_EQ(GetKnightWarStatus().meritMask, 4);
    // Another merit rule gives no text; its end names the stored target.
    rules.merit = 1;
    EXPECT_TRUE(SetKnightWarRules(rules, 0, 7000).logLines.empty());
    rules.merit = 0;
    rules.demerits = {0, 2, 0};
    said = SetKnightWarRules(rules, 0, 8000);
    EXPECT_EQ(said.logLines, (std::vector<std::u16string>{u"Favour for the west ended.", u"A hardship rule ended."}));
    // Scores of -1 keep the time and the state; the first scores start the
    // battle for the map marks, clearing the record ends it.
    EXPECT_FALSE(IsGroupBattleRunning());
    SetKnightWarScores(100, 1, 2, 3, 4, 2);
    EXPECT_TRUE(IsGroupBattleRunning());
    SetKnightWarScores(-1, 5, 6, 7, 8, -1);
    EXPECT_EQ(GetKnightWarStatus().seconds, 100);
    EXPECT_EQ(GetKnightWarStatus().state, 2);
    EXPECT_EQ(GetKnightWarStatus().points[3], 8);
    // A handicap of 0 drops the second slot.
    SetKnightWarHandicap(0);
    EXPECT_EQ(GetKnightWarStatus().handicapMasks[1], 0);
    ClearKnightWarStatus();
    EXPECT_FALSE(IsGroupBattleRunning());
    GetTextTable().Clear();
}

TEST(KnightWarRules, PrizeTablesKeepTenEntriesAndTheNineTables) {
    GetKnightWarResult() = KnightWarResult{};
    EXPECT_FALSE(SetKnightWarPrizeTable(9, 1, {1}, {u"a"}));
    EXPECT_FALSE(SetKnightWarPrizeTable(-1, 1, {1}, {u"a"}));
    std::vector<int32_t> values(12, 7);
    ASSERT_TRUE(SetKnightWarPrizeTable(8, 3, values, {u"a", u"b"}));
    const KnightWarPrizeTable& table = GetKnightWarResult().tables[8];
    EXPECT_EQ(table.kind, 3);
    EXPECT_EQ(table.values[9], 7);
    EXPECT_EQ(table.names[1], u"b");
    EXPECT_EQ(table.names[2], u"");
    // A new table replaces the old one whole.
    ASSERT_TRUE(SetKnightWarPrizeTable(8, 4, {1}, {}));
    EXPECT_EQ(GetKnightWarResult().tables[8].values[1], 0);
    EXPECT_EQ(KnightWarRuleText(3), u"");
    GetKnightWarResult() = KnightWarResult{};
}

}  // namespace
