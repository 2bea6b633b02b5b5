// The partner tables and record on small fixtures, the timed character
// event tasks on frame durations, the window picture effect's end time and
// the csv column accessors.
#include <gtest/gtest.h>

#include "game/tests/game_fixture.h"

#include <cstring>
#include <string>

#include "chara/chara_manager.h"
#include "chara/event_tasks.h"
#include "chara/my_player.h"
#include "chara/partner_tables.h"
#include "chara/pict_effect.h"
#include "chara/tests/test_world.h"
#include "core/csv/csv_parser.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "effect/effect_manager.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/tests/game_fixture.h"

namespace {

// Runs one loader of the shared tables over a text. Taking a pointer to member lets the tests of
// all three loaders share the call; the parentheses are needed because a call binds tighter than
// the .* operator.
bool Load(bool (CPartnerTables::*load)(const char*, size_t), const std::string& text) {
    return (CPartnerTables::Instance().*load)(text.data(), text.size());
}

class PartnerTablesTest : public ::testing::Test {
protected:
    void SetUp() override { CPartnerTables::Instance().Clear(); }
    void TearDown() override { CPartnerTables::Instance().Clear(); }
};

TEST_F(PartnerTablesTest, PartnerRowsReadTheirTypeTextRideClassAndAttackType) {
    // Columns 0-41; 25..34 are 25+k, 40 is 40, 41 the skill.
    const auto row = [](const std::string& id, const std::string& ride, const std::string& type,
                        const std::string& attack) {
        // The fillers 12 to 14 and 25 to 34 equal their own column numbers, so a read from the
        // wrong column shows in the value; values25[9], for one, has to be 34.
        std::string r = id + ",Fox,3001,1.25,77," + ride + "," + type + ",4,x,-2," + attack + ",x,12,13,14";
        for (int c = 15; c <= 24; ++c) r += ",x";
        for (int c = 25; c <= 34; ++c) r += "," + std::to_string(c);
        r += ",x,x,x,x,x,40,5100\r\n";
        return r;
    };
    const std::string text = "# partners\r\n" + row("11", "3", "WATER_ANIMAL_RIDE", "SLASH") +
                             row("12", "-1", "ANIMAL", "slash") + row("13", "2", "", "STAB") + "0,skipped\r\n" +
                             row("12", "65537", "HUMAN_NOPITEM", "BLOW");
    ASSERT_TRUE(Load(&CPartnerTables::LoadPartnerTable, text));
    const CPartnerTables& t = CPartnerTables::Instance();
    const PartnerTableRow* a = t.FindPartner(11);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, u"Fox");
    EXPECT_EQ(a->pictureId, 3001);
    EXPECT_FLOAT_EQ(a->scale, 1.25f);
    EXPECT_EQ(a->rideClass, 1);
    EXPECT_EQ(a->race, 8) << "WATER_ANIMAL is longer than ANIMAL";
    // The type text adds its bits to a base of 1: the ride suffix adds 2, giving 0x3, and NOPITEM
    // adds 0x40, giving 0x41 for id 12. An empty text still has the 1, but race 0.
    EXPECT_EQ(a->typeBits, 0x3u);
    EXPECT_EQ(a->attackType, 2);
    EXPECT_EQ(a->value9, -2);
    EXPECT_EQ(a->values25[9], 34);
    EXPECT_EQ(a->skillId, 5100);
    EXPECT_EQ(a->skillValue, 1);
    const PartnerTableRow* c = t.FindPartner(13);
    EXPECT_EQ(c->rideClass, 0);
    EXPECT_EQ(c->race, 0);
    EXPECT_EQ(c->typeBits, 0x1u);
    // The later row of id 12 replaced the first: 65537 cut to a byte is 1.
    const PartnerTableRow* b = t.FindPartner(12);
    EXPECT_EQ(b->race, 2);
    EXPECT_EQ(b->typeBits, 0x41u);
    EXPECT_EQ(b->rideClass, 1);
    EXPECT_EQ(b->attackType, 1);
    EXPECT_EQ(t.FindPartner(0), nullptr);
    uint32_t k1 = 0, k2 = 0;
    EXPECT_TRUE(PartnerLinkKeys(11, &k1, &k2));
    EXPECT_EQ(k1, 5100u);
    EXPECT_FALSE(PartnerLinkKeys(99, &k1, &k2));
}

TEST_F(PartnerTablesTest, TypeTextsPickTheLongestRaceAndLowerCaseAttackIsNone) {
    uint8_t race = 0;
    uint32_t bits = 0;
    ParsePartnerTypeText("ANIMAL", &race, &bits);
    EXPECT_EQ(race, 1);
    EXPECT_EQ(bits, 1u);
    ParsePartnerTypeText("MACHINE_ROBOT_LVDIFF", &race, &bits);
    EXPECT_EQ(race, 10);
    EXPECT_EQ(bits, 1u | 4u | 16u);
    std::string text = "12,x,0,0,0,-1,ANIMAL,0,x,0,slash\r\n";
    ASSERT_TRUE(Load(&CPartnerTables::LoadPartnerTable, text));
    EXPECT_EQ(CPartnerTables::Instance().FindPartner(12)->attackType, 0);
    EXPECT_EQ(CPartnerTables::Instance().FindPartner(12)->rideClass, -1);
}

TEST_F(PartnerTablesTest, MotionSetsHoldEachValueOnceAndTheFirstSoulRowWins) {
    ASSERT_TRUE(Load(&CPartnerTables::LoadPartnerMotionTable, "1001,3\r\n1001,3\r\n1001,5\r\n0,9\r\n"));
    const std::set<int32_t>* motions = CPartnerTables::Instance().FindMotions(1001);
    ASSERT_NE(motions, nullptr);
    EXPECT_EQ(*motions, (std::set<int32_t>{3, 5}));
    EXPECT_EQ(CPartnerTables::Instance().FindMotions(0), nullptr);
    // The soul table keeps the first row of an id, so 500 stays with picture 7, while the partner
    // table lets the last row win. Code that fills the two cannot share one insert rule.
    ASSERT_TRUE(Load(&CPartnerTables::LoadPartnerSoulTable, "500,7,0.5,12\r\n500,8,2.0,13\r\n"));
    const PartnerSoulRow* soul = CPartnerTables::Instance().FindSoul(500);
    ASSERT_NE(soul, nullptr);
    EXPECT_EQ(soul->pictureId, 7);
    EXPECT_FLOAT_EQ(soul->scale, 0.5f);
    EXPECT_FALSE(Load(&CPartnerTables::LoadPartnerSoulTable, "# only a comment\r\n"));
}

TEST(PartnerInfoRecord, AFreshRecordTimersCubesAndLinks) {
    TestClock clock(50.0);
    PartnerInfo info;
    EXPECT_EQ(info.Params().level, 255);
    EXPECT_EQ(info.GetSerial(), -1);
    EXPECT_EQ(info.GetAiSetting(0, 0), 1);
    EXPECT_EQ(info.GetAiSetting(1, 0), 5);
    EXPECT_EQ(info.GetAiSetting(1, 1), 5);

    // Timer A turns -5 into -1 with a start of 0xFFFFFFFF, while timer B keeps the -5 and stamps
    // the clock: 50.0 seconds are 50000 ms.
    info.SetTimerA(-5, 0);
    EXPECT_EQ(info.TimerAValue(), -1);
    EXPECT_EQ(info.TimerAStart(), 0xFFFFFFFFu);
    info.SetTimerB(-5);
    EXPECT_EQ(info.TimerBValue(), -5);
    EXPECT_EQ(info.TimerBStart(), 50000u);

    // A list ends at its first 0 or at its count, whichever comes first: 12, 0, 15 gives only 12
    // although the count is 3, and the count of 1 leaves out the 8. Null lists go with a count of
    // 0.
    const int16_t list0[] = {12, 0, 15};
    const int16_t list1[] = {7, 8};
    const int16_t* lists[4] = {list0, list1, nullptr, nullptr};
    const int32_t counts[4] = {3, 1, 0, 0};
    info.FillCubeLists(lists, counts);
    EXPECT_EQ(info.CubeList(0), (std::vector<int16_t>{12}));
    EXPECT_EQ(info.CubeList(1), (std::vector<int16_t>{7}));

    // Cube 102 lets the player set value and target; cube 103 has its own
    // (value 40, code 3), whatever the message says.
    const auto cubeRow = [](int id, int type, int defaultValue, int defaultCode, int editable) {
        std::string row = std::to_string(id) + "," + std::to_string(9000 + id) + "," + std::to_string(type) + ",C";
        // Columns 4 to 21 are filler, which puts the default value in column 22, the default code
        // in 23 and the editable mark in 25.
        for (int c = 4; c <= 21; ++c) row += ",0";
        return row + "," + std::to_string(defaultValue) + "," + std::to_string(defaultCode) + ",0," +
               std::to_string(editable) + "\n";
    };
    const std::string cubes = cubeRow(102, 0, 0, 0, 1) + cubeRow(103, 0, 40, 3, 0) + cubeRow(104, 2, 0, 0, 0);
    // The cubes have to be loaded first, since storing an AI set and AddActcube both look them up
    // by id, the one for a cube's own values and the other for its type.
    CActcubeInfoContainer::Instance().Load(cubes.data(), cubes.size());
    const uint16_t conditions[] = {102, 103, 101};
    const uint8_t values[] = {0xFD, 4, 5};
    const uint8_t codes[] = {4, 2, 9};
    const uint16_t actions[] = {7, 8};
    const uint16_t seconds[] = {11, 12, 13};
    // Three conditions but only two actions fill two slots. The 0x2 holds one bit per slot, so
    // slot 0 is disabled and slot 1 enabled. The final 1 picks the set that is written; set 0
    // stays as it was.
    info.StoreAISetFromMessage({conditions, 3, values, 3, codes, 3, actions, 2, seconds, 3, 0x2, 6}, 1);
    const PartnerAISet& set = info.AISet(1);
    EXPECT_EQ(set.slots[0].condition, 102);
    EXPECT_EQ(set.slots[0].action, 7);
    EXPECT_EQ(set.slots[0].seconds, 11);
    EXPECT_EQ(set.slots[0].value, 0xFD) << "the value byte as sent";
    EXPECT_EQ(set.slots[0].targetIndex, 2) << "code 4 is third in 1, 2, 4, 3";
    EXPECT_EQ(set.slots[1].value, 40) << "the cube's own value";
    EXPECT_EQ(set.slots[1].targetIndex, 3) << "the cube's own code 3";
    EXPECT_EQ(set.slots[0].enabled, 0);
    EXPECT_EQ(set.slots[1].enabled, 1);
    EXPECT_EQ(set.slots[2], PartnerAISlot{}) << "only as many slots as the shorter of conditions and actions";
    EXPECT_EQ(set.simpleMode, 6);
    EXPECT_EQ(set.simpleIndex, 2);
    EXPECT_EQ(info.AISet(0), PartnerAISet{});

    EXPECT_TRUE(info.AddActcube(104));
    EXPECT_EQ(info.CubeList(2), (std::vector<int16_t>{104})) << "the list of the cube's type";
    EXPECT_FALSE(info.AddActcube(555)) << "an unknown cube";

    CurrentPartnerRecord record;
    // The stored order is not the argument order: the first, third, fifth and seventh come first,
    // then the second, fourth and sixth. An index into links therefore cannot be taken from an
    // argument's position.
    record.SetLinks(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(record.links, (std::array<int32_t, 7>{1, 3, 5, 7, 2, 4, 6}));
    record.InitCurrent();
    EXPECT_EQ(record.links[0], -1);
}

TEST(PartnerInfoRecord, FromAnOwnedItemTakesItsNameAndTheTablesKind) {
    CPartnerTables::Instance().Clear();
    const std::string row = "21,Owl,0,1,0,0,BIRD,6,x,0,STAB\r\n";
    ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(row.data(), row.size()));
    // Column 1 of the item holds the partner id 21, which ties the owned item to the table row.
    // Kind 6 and attack type 3, for STAB, come from that row and not from the item.
    game_test::LoadItems({{5, "PARTNER", {{1, "21"}}}});  // model 21
    ItemRecord item{};
    item.Serial = 900;
    item.ItemId = 5;
    item.Place = kStoreBody;
    std::memcpy(item.CustomName, u"Hoot", 5 * sizeof(char16_t));
    CItemManager::Instance().ClearAll();
    ASSERT_NE(CItemManager::Instance().PutItemRecord(item), 0u);
    PartnerInfo info;
    info.SetFromItem(901, 3, 0, 0, 0, 0, 0, 0, 0, 0);  // not owned: nothing
    EXPECT_EQ(info.GetSerial(), -1);
    info.SetFromItem(900, 3, 40, 1, 2, 0, 10, 0, 0, -1);
    EXPECT_EQ(info.GetSerial(), 900);
    EXPECT_EQ(info.GetName(), u"Hoot");
    EXPECT_EQ(info.Params().level, 3);
    EXPECT_EQ(info.Params().partnerKind, 6);
    EXPECT_EQ(info.Params().attackType, 3);
    EXPECT_TRUE(info.IsTransformed());
    EXPECT_EQ(info.TimerBValue(), -1);

    // Two in-use partners granting the same pair give one triple.
    CMyPlayerChara me;
    // STAB is column 10, and 31 commas later 4242 lands in column 41, the skill. Loading replaces
    // row 21, so both items of model 21 now grant 4242 with the value 1 that a row without a
    // further column gets.
    const std::string again = "21,Owl,0,1,0,0,BIRD,6,x,0,STAB" + std::string(31, ',') + "4242\r\n";
    ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(again.data(), again.size()));
    item.Serial = 901;
    ASSERT_NE(CItemManager::Instance().PutItemRecord(item), 0u);
    // Slot 2 is filled before slot 1, yet the single entry answers with slot 1. The value has to
    // match as well: asking for 4242 with 2 finds nothing.
    me.SetInUseItem(2, 901);
    me.SetInUseItem(1, 900);
    ASSERT_EQ(me.GetSkillList().partnerSkills.size(), 1u);
    EXPECT_EQ(me.FindPartnerSkillSlot(4242, 1), 1);
    EXPECT_EQ(me.FindPartnerSkillSlot(4242, 2), -1);
    CItemManager::Instance().ClearAll();
    CPartnerTables::Instance().Clear();
}

// An item is in use only while the own player lists it: a serial of 0 or
// below never is, and none is once the own player is reset or gone.
TEST(OwnPlayerInUseItems, OnlyTheLiveOwnPlayersPositiveSerialsAreInUse) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    CCharaMngForCli& manager = *CCharaMngForCli::Get();
    ASSERT_TRUE(manager.CreateMyPlayer(42, u"Me", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara& me = *manager.GetMyPlayerChara();
    me.SetInUseItem(0, 900);
    me.SetInUseItem(1, -5);
    EXPECT_TRUE(IsMyPlayerInUseItem(900));
    EXPECT_FALSE(IsMyPlayerInUseItem(-5));
    EXPECT_FALSE(IsMyPlayerInUseItem(0));
    me.InitState();
    EXPECT_FALSE(IsMyPlayerInUseItem(900)) << "reset with the character";
    // Set once more after the reset, so that the next check answers false for want of an own
    // player and not because the slot is empty. The reference me must not be used after
    // DeleteMyPlayer.
    me.SetInUseItem(0, 900);
    manager.DeleteMyPlayer();
    EXPECT_FALSE(IsMyPlayerInUseItem(900)) << "no own player";
    CCharaMngForCli::Destroy();
}

// The learned-skill test: a listed skill answers its own level, or any
// lower level when "or higher" is asked; a partner's skill only its own
// level; "knows" takes any level of either.
TEST(LearnedSkills, ListedLevelsOrHigherAndPartnerSkillsAtTheirOwnLevel) {
    LearnedSkillTable table;
    table.ids[3][7] = 2010;
    table.levels[3][7] = 5;
    table.partnerSkills.push_back({4242, 2, 1});
    // Knowing 2010 at level 5 covers level 3 only when "or higher" is asked, and never level 6.
    // The partner skill at level 2 does not cover level 1 even then. Skill 0 has its own case
    // because empty places also hold 0 and would otherwise match.
    struct Case {
        int32_t skill, level, orHigher;
        bool has;
    } const cases[] = {
        {2010, 5, 0, true},  {2010, 3, 0, false}, {2010, 3, 1, true},  {2010, 5, 1, true},
        {2010, 6, 1, false}, {4242, 2, 0, true},  {4242, 2, 1, true},  {4242, 1, 1, false},
        {4242, 3, 0, false}, {77, 0, 1, false},   {0, 0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.HasSkill(c.skill, c.level, c.orHigher), c.has) << c.skill << " at " << c.level << "/" << c.orHigher;
    EXPECT_TRUE(table.KnowsSkill(2010));
    EXPECT_TRUE(table.KnowsSkill(4242));
    EXPECT_FALSE(table.KnowsSkill(77));
    EXPECT_FALSE(table.KnowsSkill(0)) << "an empty place is no skill";
}

// ---- timed event tasks ----

class EventTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CCharaMngForCli::Create());
        ClearEventTaskList();
    }
    void TearDown() override {
        // Emptied while the manager still exists, so that no leftover task outlives the characters
        // it works on.
        ClearEventTaskList();
        CCharaMngForCli::Destroy();
    }
    int FramesUntilEmpty(float dt, int limit) {
        int frames = 0;
        // The limit ends the loop for a task that never comes due. The returned count then equals
        // the limit, and the caller's check fails instead of the test hanging.
        while (!GetEventTaskList().empty() && frames < limit) {
            EventTaskExec(dt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(EventTaskTest, ADelayOf1000MsIsReachedAfter63FramesAt60PerSecond) {
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Me", {}, {}, 0, 0, 0, 0, 0));
    const int32_t before = GetChatBalloonCount();
    // The target id 0 stands for the own player, whose real id is 42.
    GetEventTaskList().emplace_back(new CBlowEventTask(0, u"Hello", 1000, 0));
    // 16.666 ms is cut to 16, so 62 frames make 992 ms and the 63rd makes 1008. With the fractions
    // kept, the task would already be due after 61 frames.
    EXPECT_EQ(FramesUntilEmpty(0.016666f, 100), 63) << "16 ms a frame: the fractions are lost";
    EXPECT_EQ(GetChatBalloonCount(), before + 1);
    EXPECT_EQ(GetLastChatBalloonText(), u"Hello");
}

TEST_F(EventTaskTest, WithoutItsCharacterATaskEndsSilentlyAndDueTasksRunInOrder) {
    const int32_t before = GetChatBalloonCount();
    GetEventTaskList().emplace_back(new CBlowEventTask(0, u"Nobody", 0, 0));
    EventTaskExec(0.016f);
    EXPECT_TRUE(GetEventTaskList().empty());
    EXPECT_EQ(GetChatBalloonCount(), before);

    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Me", {}, {}, 0, 0, 0, 0, 0));
    GetEventTaskList().emplace_back(new CBlowEventTask(0, u"first", 10, 0));
    GetEventTaskList().emplace_back(new CChangeScaleEventTask(0, 1500, 10, 2000));
    GetEventTaskList().emplace_back(new CBlowEventTask(0, u"second", 10, 0));
    // Two frames of 5 ms make up the delay of 10. After the first, all three tasks still wait; the
    // second reaches the delay exactly, which is enough. They then run in list order, so the
    // balloon text left at the end is the last task's.
    EventTaskExec(0.005f);
    EXPECT_EQ(GetEventTaskList().size(), 3u);
    EventTaskExec(0.005f);
    EXPECT_TRUE(GetEventTaskList().empty());
    EXPECT_EQ(GetLastChatBalloonText(), u"second");
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    // The 1500 is a scale in thousandths. One second of the 2000 ms makes half the change: 1 + 0.5
    // * 0.5 = 1.25.
    me->AdvanceScaleChange(1.0f);
    EXPECT_NEAR(me->GetCurrentScale(), 1.25f, 1e-4f) << "half way to 1.5 over 2000 ms";
}

// ---- window picture effects ----

TEST(PictEffect, AnEndTimeStopsTheEffectInTheFrameThatReachesIt) {
    SetFrameDeltaTime(1.0f / 60.0f);
    CPictEffectData idle;
    idle.Draw();
    EXPECT_FALSE(idle.IsPlaying());
    CPictEffectData effect;
    effect.Start(1817, nullptr, 40, 60, 2000.0f);
    ASSERT_TRUE(effect.IsPlaying());
    const int32_t handle = effect.GetInstanceId();
    int frames = 0;
    // Draw also advances the effect's time by the shared frame duration set above, so only drawing
    // brings the end nearer. 2000 ms at 1/60 s are 120 frames, one more or less for rounding; the
    // 200 stops a loop that would not end.
    while (effect.IsPlaying() && frames < 200) {
        effect.Draw();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1) << "2000 ms of 1/60 s frames";
    EXPECT_EQ(GetRunningEffectNumber(handle), -1);
    EXPECT_EQ(GetEffectUiDraws(handle), 0) << "stopped, not drawn";
    // Start while playing stops the old instance first.
    effect.Start(1816, nullptr, 0, 0, 0.0f);
    const int32_t first = effect.GetInstanceId();
    effect.Start(1816, nullptr, 0, 0, 0.0f);
    EXPECT_EQ(GetRunningEffectNumber(first), -1);
    effect.Draw();
    EXPECT_EQ(GetEffectUiDraws(effect.GetInstanceId()), 1);
}

// ---- csv column accessors ----

TEST(CsvAccessors, NumbersAndTextsOfTheSplitRow) {
    CCSVParser parser;
    EXPECT_EQ(parser.GetInt(0), 0) << "before any split";
    EXPECT_STREQ(parser.GetText(3), "");
    const std::string text = "12,abc,,-7\r\n 42x,+5,99999999999\r\n";
    ASSERT_TRUE(parser.LoadText(text.data(), text.size()));
    ASSERT_TRUE(parser.SplitRow(0, true, ','));
    // Text that does not start with a number gives 0, as an empty column does. Column 4, past the
    // end of the row, also gives 0 and an empty text, so a caller cannot tell a missing column
    // from an empty one.
    EXPECT_EQ(parser.GetInt(0), 12);
    EXPECT_EQ(parser.GetInt(1), 0);
    EXPECT_STREQ(parser.GetText(1), "abc");
    EXPECT_EQ(parser.GetInt(2), 0);
    EXPECT_STREQ(parser.GetText(2), "");
    EXPECT_EQ(parser.GetInt(3), -7);
    EXPECT_EQ(parser.GetInt(4), 0);
    EXPECT_STREQ(parser.GetText(4), "");
    ASSERT_TRUE(parser.SplitRow(1, true, ','));
    // The leading blank is skipped and the x ends the number; +5 reads as 5. 99999999999 does not
    // fit 32 bits and stops at 2147483647.
    EXPECT_EQ(parser.GetInt(0), 42);
    EXPECT_EQ(parser.GetInt(1), 5);
    EXPECT_EQ(parser.GetInt(2), INT32_MAX) << "saturates instead of overflowing";
}

}  // namespace
