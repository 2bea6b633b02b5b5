// Skill lists, skill answers and the dual job through the game receive
// table: lists filled by selector, the 990/991 permissions the item rules
// read, result texts and client-log lines, and the dual-job window's data;
// arrays past their capacity are dropped whole.
#include <gtest/gtest.h>

#include "chara/own_player_stats.h"
#include "effect/skill_records.h"
#include "protocol/tests/own_player_fixture.h"
#include "ui/framework/msg_box.h"
#include "windows/item/item_info.h"
#include "windows/partner/simple_ai_setting.h"
#include "windows/status/dual_job_wnd.h"
#include "windows/status/status_windows.h"

namespace skill_messages_tests {

using namespace own_player_test;
using realm::RealmSkill;

// Parses skill and dual-job records and reads the results from the own player's skill table, the
// shared player values and stats, the dual-job window's state, chat and the client log. Skill
// lists need an own player to land in, so those tests enter one first; the dual-job window state
// is filled without one. Results that come as one byte are read as signed, which ties them to the
// texts below.
constexpr char kSkillTexts[] =
    "GAME_SMSG_SKLEARN_USEERR1,\"learn err 1\"\n"
    "GAME_SMSG_SKLEARN_USEERR5,\"learn err 5\"\n"
    "GAME_SMSG_SKLEARN_USEERR6,\"learn err 6\"\n"
    "GAME_SMSG_SKLEARN_USEERR100,\"learn err 100\"\n"
    "GAME_SKILL_LEARNED,\"Learned %s\"\n"
    "GAME_DUALJOB_ERR_2-1,\"dual err\"\n";

// Adds one known skill record to the own-player fixture, so that a learned skill can be announced
// by name.
class SkillMessagesTest : public Fixture {
protected:
    SkillMessagesTest() : Fixture(kSkillTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        ResetSimpleAiSettingRecords();
        // The stats are global, not part of the player the fixture creates; a permission left by
        // one test would otherwise be seen in the next.
        GetOwnPlayerStats() = OwnPlayerStats{};
        SkillEffectRecord fire;
        fire.skillId = 3001;
        // Only 3001 gets a record, and the tests use 3002 where a skill without a name is wanted.
        fire.name = u"Fire Bolt";
        SetSkillEffectRecords({fire});
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        SetSkillEffectRecords({});
        GetOwnPlayerStats() = OwnPlayerStats{};
        Fixture::TearDown();
    }
    // Goes through the own player without a null check, so it may be called only after
    // EnterOwnPlayer has succeeded.
    static const LearnedSkillTable& Skills() { return CCharaMngForCli::Get()->GetMyPlayerChara()->GetSkillList(); }
};

TEST_F(SkillMessagesTest, SkillListFillsTheListOfItsSelector) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    struct Case {
        uint8_t selector;
        size_t list;
    };
    // Selectors 0 to 2 match their list, 3 goes to list 6, and 7 falls back to list 0. The ids are
    // 100 plus the selector, so the 107 of the last case can be told from the 100 written to list
    // 0 by the first.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 6}, Case{7, 0}}) {
        EXPECT_EQ(Parse(realm::SkillListRecord({{static_cast<uint16_t>(100 + c.selector), 4, 5, 6}}, c.selector, 9)), 0);
        EXPECT_EQ(Skills().ids[c.list][0], 100 + c.selector) << int(c.selector);
        EXPECT_EQ(Skills().levels[c.list][0], 4);
        EXPECT_EQ(Skills().third[c.list][0], 6);
        EXPECT_EQ(Skills().kindValues[c.list], 9);
    }
    // A full list fills every slot; 101 entries are refused by the parser.
    std::vector<RealmSkill> full(100, RealmSkill{7, 1});
    // The special skill is put in the last of the 100 slots, so the flag is set only if the search
    // covers the whole list.
    full[99].id = 4901;
    EXPECT_EQ(Parse(realm::SkillListRecord(full, 0, 0)), 0);
    EXPECT_EQ(Skills().ids[0][99], 4901);
    EXPECT_TRUE(GetOwnPlayerValues().skill4901);
    full.push_back(RealmSkill{8, 1});
    EXPECT_EQ(Parse(realm::SkillListRecord(full, 0, 0)), 0);
    EXPECT_EQ(Skills().ids[0][0], 7) << "the list over its capacity changed nothing";

    // Byte columns shorter than the ids read as 0 past what was sent.
    realm::GameRecordWriter w(550);
    realm::PutU16s(w, {31, 32, 33});
    realm::PutBytes(w, {5});
    realm::PutBytes(w, {});
    realm::PutBytes(w, {6, 7});
    EXPECT_EQ(Parse(w.U8(1).U8(0).Record()), 0);
    EXPECT_EQ(Skills().ids[1][2], 33);
    EXPECT_EQ(Skills().levels[1][0], 5);
    EXPECT_EQ(Skills().levels[1][1], 0);
    EXPECT_EQ(Skills().third[1][1], 7);
    EXPECT_EQ(Skills().third[1][2], 0);
}

TEST_F(SkillMessagesTest, SkillsNineNinetyAndNinetyOneGiveTheItemPermissions) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    // The counter is shared and may not start at 0, so the test compares against its value at this
    // point.
    const int32_t refreshes = GetItemInfoRefreshCount();
    EXPECT_EQ(Parse(realm::SkillIdsRecord(557, {991})), 0);
    EXPECT_TRUE(Skills().has991);
    EXPECT_TRUE(GetOwnPlayerStats().kindSkill991) << "the item rules see the permission";
    EXPECT_EQ(GetItemInfoRefreshCount(), refreshes + 1);

    // Result 0 of 554 takes the skill away, and the same record replaces all four skill point
    // counts.
    EXPECT_EQ(Parse(realm::SkillResultRecord(554, 991, {1, 2, 3, 4}, 0)), 0);
    EXPECT_FALSE(GetOwnPlayerStats().kindSkill991);
    EXPECT_EQ(GetItemInfoRefreshCount(), refreshes + 2);
    EXPECT_EQ(GetOwnPlayerValues().skillPoints, (std::array<uint16_t, 4>{1, 2, 3, 4}));

    EXPECT_EQ(Parse(realm::SkillResultRecord(552, 990, {5, 6, 7, 8}, 0)), 0);
    EXPECT_TRUE(GetOwnPlayerStats().kindSkill990);
    // Selector 3 fills list 6, the list that decides the permissions. The entry is there, but its
    // level of 0 does not count as having the skill.
    EXPECT_EQ(Parse(realm::SkillListRecord({{990, 0}}, 3, 0)), 0);
    EXPECT_FALSE(GetOwnPlayerStats().kindSkill990) << "list 6 clears both permissions; 990 at level 0 does not set it again";
}

TEST_F(SkillMessagesTest, SkillAnswersShowTheirTextsOrWriteTheLog) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    EXPECT_EQ(Parse(realm::SkillResultRecord(552, 3001, {9, 9, 9, 9}, 0)), 0);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "a learned skill with a record is announced in a box";
    // As a signed byte 255 is -1, 251 is -5, 250 is -6 and 156 is -100, and the negated code picks
    // the text. 200 is -56, which has no text here, so it goes to the client log instead of the
    // chat.
    EXPECT_EQ(Parse(realm::SkillResultRecord(552, 3002, {9, 9, 9, 9}, 255)), 0);
    EXPECT_EQ(Parse(realm::SkillResultRecord(556, 3002, {9, 9, 9, 9}, 251)), 0);
    EXPECT_EQ(Parse(realm::SkillResultRecord(554, 3002, {1, 1, 1, 1}, 250)), 0);
    EXPECT_EQ(Parse(realm::SkillResultRecord(554, 3002, {1, 1, 1, 1}, 156)), 0);
    EXPECT_EQ(Parse(realm::SkillResultRecord(552, 3002, {1, 1, 1, 1}, 200)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"Learned Fire Bolt", u"learn err 1", u"learn err 5",
                                                        u"learn err 6", u"learn err 100"}));
    EXPECT_NE(ClientLogText().find(u"skill learn, error code [ -56]"), std::u16string::npos);
    // The first answer set the points to 9; the later errors carry 1s, which would show here if an
    // error stored them.
    EXPECT_EQ(GetOwnPlayerValues().skillPoints, (std::array<uint16_t, 4>{9, 9, 9, 9})) << "errors keep the points";
}

TEST_F(SkillMessagesTest, DualJobInfoSetsTheWindowsStateByMode) {
    const DualJobState& state = CDualJobWnd::State();
    // Three ids come with two levels, so only two pairs are kept. The first id, 0x10B, is cut to
    // its low byte 0x0B, which is 11.
    EXPECT_EQ(Parse(realm::DualJobInfoRecord(0, {0x10B, 12, 13}, {1, 0}, 12, {5})), 0);
    EXPECT_EQ(state.mode, 0);
    EXPECT_EQ(state.pairs[0].jobId, 11) << "the low byte of the id";
    EXPECT_EQ(state.pairs[0].level, 1);
    EXPECT_EQ(state.pairs[2].jobId, 0) << "as many pairs as levels were sent";
    EXPECT_EQ(state.currentJob, 12);
    EXPECT_EQ(state.serverSkills[0], -1) << "learn mode keeps no skills";

    // A level above 0 counts as learned: {1, 0} has one learned job and turns mode 1 into 2, while
    // {1, 3} below has two and stays 1.
    EXPECT_EQ(Parse(realm::DualJobInfoRecord(1, {11, 12}, {1, 0}, 11, {5, 6})), 0);
    EXPECT_EQ(state.mode, 2) << "exactly one learned job";
    EXPECT_EQ(state.serverSkills[1], 6);
    EXPECT_EQ(Parse(realm::DualJobInfoRecord(1, {11, 12}, {1, 3}, 11, {})), 0);
    EXPECT_EQ(state.mode, 1);
    EXPECT_EQ(state.serverSkills[0], -1) << "every message starts over";
    EXPECT_EQ(Parse(realm::DualJobInfoRecord(5, {14}, {2}, 0xFFFF, {})), 0);
    EXPECT_EQ(state.mode, -1) << "other modes only store";
    EXPECT_EQ(state.currentJob, -1) << "taken as a signed 16-bit id";
    EXPECT_FALSE(IsDualJobWndOpen()) << "no desktop here";

    // The text's name is built from both values, the second as a signed byte: 2 and 0xFF (-1) give
    // GAME_DUALJOB_ERR_2-1.
    EXPECT_EQ(Parse(realm::DualJobChangeResultRecord(2, 0xFF)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"dual err"}));
}

TEST_F(SkillMessagesTest, DualJobSkillsFillListSevenAndCheckThePartnerAi) {
    EXPECT_EQ(Parse(realm::SkillIdsLevelsRecord(8914, {501}, {3})), 0);
    EXPECT_EQ(GetSimpleAiChecks(), 0) << "without an own player only the windows refresh";
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    EXPECT_EQ(Parse(realm::SkillIdsLevelsRecord(8914, {501, 502}, {3, 4})), 0);
    EXPECT_EQ(Skills().ids[7][1], 502);
    EXPECT_EQ(GetSimpleAiCheckedLevels(), (std::vector<SimpleAiSkillLevel>{{501, 3}, {502, 4}}));
    // A nonzero byte is planted so that its clearing can be seen, and again before the second
    // record.
    CCharaMngForCli::Get()->GetMyPlayerChara()->GetSkillList().kindValues[7] = 5;
    EXPECT_EQ(Parse(realm::DualJobSkillLevelRecord(502, 9)), 0);
    EXPECT_EQ(Skills().levels[7][1], 9);
    CCharaMngForCli::Get()->GetMyPlayerChara()->GetSkillList().kindValues[7] = 5;
    EXPECT_EQ(Parse(realm::DualJobSkillLevelRecord(777, 9)), 0);
    EXPECT_EQ(Skills().kindValues[7], 0) << "an absent skill changes no level but clears the stored byte";
    // One check came from the 8914 list and one from each level record, including the one whose
    // skill was absent.
    EXPECT_EQ(GetSimpleAiChecks(), 3);

    // The id 0 is skipped but still uses up its level: 601 takes the second level, 2, and 602 has
    // none left and gets 0.
    EXPECT_EQ(Parse(realm::SkillIdsLevelsRecord(8916, {0, 601, 602}, {1, 2})), 0);
    EXPECT_EQ(GetOwnPlayerValues().skillLevels, (std::map<uint16_t, uint8_t>{{601, 2}, {602, 0}}));
    EXPECT_EQ(Parse(realm::SkillIdsLevelsRecord(8916, std::vector<uint16_t>(13, 1), {})), 0);
    EXPECT_EQ(GetOwnPlayerValues().skillLevels.size(), 2u) << "13 ids are past the capacity";
}

}  // namespace skill_messages_tests
