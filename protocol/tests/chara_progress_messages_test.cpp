// Level-up, point and login bonus records through the game receive table:
// the own player's levels and values with the windows that show them, only
// the level of another player, the level-up effects, and the point notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "chara/player.h"
#include "game/member_manager.h"
#include "protocol/tests/effect_messages_fixture.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/realm/chara_action_records.h"
#include "ui/framework/window_actions.h"
#include "windows/charge_shop/point_shop_manager.h"
#include "protocol/tests/test_ids.h"

namespace {

using protocol_test::kOwnId;

using protocol_test::kOtherId;

// Stacks the game message fixture on the effect fixture, so one record can be followed into player
// values, window actions, live effects and chat lines. The window actions are replaced by
// recorders that only note their names.
class CharaProgressMessagesTest : public protocol_test::GameMessageTestOn<protocol_test::EffectMessagesTest> {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        // The two level-up effects: 9905 belongs to kind 1 and 9910 to kind 2.
        UseEffects({9905, 9910});
        UseTexts("GAME_NCPOINT_UPDATE2,\"You gained %d points\"\nGAME_NCPOINT_UPDATE3,\"%d points %s\"\n");
        CPointShopManager::Instance().Reset();
        // Each action appends its own name to runs_ when it runs, so a test sees which windows
        // were refreshed and in what order.
        for (const char* name : {"RefreshSkillWnd", "SetStatusPointNotice", "RefreshHartTransStatusWnd"})
            RegisterWindowAction(name, [this, name] { runs_.push_back(name); });
        me_ = EnterOwnPlayer();
        ASSERT_NE(me_, nullptr);
        ASSERT_NE(AddOtherPlayer(kOtherId), nullptr);
    }
    void TearDown() override {
        // The recorders hold a pointer to this fixture, so they are taken out before it goes away;
        // a later refresh would otherwise write into a destroyed object.
        for (const char* name : {"RefreshSkillWnd", "SetStatusPointNotice", "RefreshHartTransStatusWnd"})
            RegisterWindowAction(name, nullptr);
        CPointShopManager::Instance().Reset();
        GameMessageTestOn::TearDown();
    }
    // Gives each field a value of its own so that mixed-up fields show. value1 is 2 to the 32nd
    // power, which a 32-bit read would turn into 0.
    static realm::RealmLevelUp Up(uint32_t id, uint8_t kind) {
        realm::RealmLevelUp u;
        u.charaId = id;
        u.level = 31;
        u.jobLevel = 12;
        u.exp = 4000;
        u.jobExp = 500;
        u.value1 = 0x100000000ull;
        u.value2 = 7;
        u.classValues = {1, 2, 3, 4, 5};
        u.kind = kind;
        return u;
    }
    CMyPlayerChara* me_ = nullptr;
    // Grows with each record, so a test clears it before a further record whose actions it wants
    // to see alone.
    std::vector<std::string> runs_;
};

TEST_F(CharaProgressMessagesTest, TheOwnLevelUpSetsItsValuesAndRefreshesItsWindows) {
    EXPECT_EQ(Parse(realm::LevelUpRecord(Up(kOwnId, 1))), 0);
    const OwnPlayerInfo& info = GetOwnPlayerInfo();
    EXPECT_EQ(info.base.level, 31);
    EXPECT_EQ(info.base.jobLevel, 12);
    EXPECT_EQ(info.holdings.baseExp, 4000);
    EXPECT_EQ(info.holdings.jobExp, 500);
    EXPECT_EQ(info.levelValues, (std::array<int64_t, 2>{0x100000000ll, 7}));
    EXPECT_EQ(info.classValues, (std::array<uint16_t, 5>{1, 2, 3, 4, 5}));
    // The comparison includes the order of the three actions, not only their presence.
    EXPECT_EQ(runs_, (std::vector<std::string>{"RefreshSkillWnd", "SetStatusPointNotice", "RefreshHartTransStatusWnd"}));
    EXPECT_EQ(LiveEffects(9905).size(), 1u);
    EXPECT_TRUE(LiveEffects(9910).empty());

    // A job level-up: no status point notice, the other effect.
    runs_.clear();
    EXPECT_EQ(Parse(realm::LevelUpRecord(Up(kOwnId, 2))), 0);
    EXPECT_EQ(runs_, (std::vector<std::string>{"RefreshSkillWnd", "RefreshHartTransStatusWnd"}));
    EXPECT_EQ(LiveEffects(9910).size(), 1u);
}

// Values 3 to 7 of a level-up are the class levels: the four job tiers' and
// the joint job's, in the character and in the values the windows read; the
// ring list's own entry shows them.
TEST_F(CharaProgressMessagesTest, TheOwnLevelUpSetsTheClassLevels) {
    const uint32_t ownId = GetMyPlayerEntryValues().characterId;
    CRingMng& ring = CRingMng::GetInstance();
    ring.Clear();
    // The list is keyed by the character id from the entry, not by kOwnId, which is the id the
    // level-up record carries. The level-up has to find this entry from one id to the other.
    ring.SetMember(0, static_cast<int32_t>(ownId), u"Me", 0, 0, 0);
    SetOwnJob(13, 0);  // a knight: the first tier
    realm::RealmLevelUp up = Up(kOwnId, 2);
    up.jobLevel = 9;
    // In job order: 20 for the level kept as jobLevel, then 9, 4 and 2 for the three tiers and 6
    // for the joint job. The record's job level, 9, agrees with the first tier, the tier of job
    // 13.
    up.classValues = {20, 9, 4, 2, 6};
    EXPECT_EQ(Parse(realm::LevelUpRecord(up)), 0);
    // The levels are kept twice, in the info the windows read and in the character, and both
    // copies must agree.
    for (const CharaBaseInfo* base : {&GetOwnPlayerInfo().base, &me_->GetBaseInfo()}) {
        EXPECT_EQ(base->jobLevel, 20);
        EXPECT_EQ(base->firstTierLevel, 9);
        EXPECT_EQ(base->secondTierLevel, 4);
        EXPECT_EQ(base->thirdTierLevel, 2);
        EXPECT_EQ(base->dualJobLevel, 6);
    }
    const MemberEntry* own = ring.FindMember(static_cast<int32_t>(ownId));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->jobId, 13);
    EXPECT_EQ(own->level, 31);
    // The ring entry holds four levels only; the joint job's 6 has no place in it.
    EXPECT_EQ(own->tierLevels, (std::array<int32_t, 4>{20, 9, 4, 2}));
    // The ring list is shared, so the entry made here is taken out again.
    ring.Clear();
}

TEST_F(CharaProgressMessagesTest, AnotherPlayerKeepsOnlyItsLevelAndAnAbsentOneNothing) {
    // Remembered beforehand, since another player's record must leave it unchanged.
    const int16_t ownLevel = GetOwnPlayerInfo().base.level;
    EXPECT_EQ(Parse(realm::LevelUpRecord(Up(kOtherId, 2))), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->FindOtherPlayer(kOtherId)->GetBaseInfo().level, 31);
    EXPECT_EQ(GetOwnPlayerInfo().base.level, ownLevel);
    EXPECT_EQ(runs_, std::vector<std::string>{"RefreshHartTransStatusWnd"});
    EXPECT_EQ(LiveEffects(9910).size(), 1u) << "kind 2 plays effect 9910 on that player";
    runs_.clear();
    // No player with this id was added, so the record reads well but runs no action and plays no
    // effect.
    EXPECT_EQ(Parse(realm::LevelUpRecord(Up(kOtherId + 1, 1))), 0);
    EXPECT_TRUE(runs_.empty());
    EXPECT_TRUE(LiveEffects(9905).empty());
}

TEST_F(CharaProgressMessagesTest, PointsLeaveAClosedShopAloneAndBringTheirNotices) {
    // The arguments are the new total, the kind and the change: the entry values take the total,
    // 120, while the notices below show the change.
    EXPECT_EQ(Parse(realm::PointUpdateRecord(120, 1, 5)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "kind 1 adds no line";
    EXPECT_EQ(GetMyPlayerEntryValues().points, 120u);
    EXPECT_EQ(CPointShopManager::Instance().Balance(), 0) << "the point shop is closed";
    EXPECT_EQ(Parse(realm::PointUpdateRecord(150, 2, 30)), 0);
    // Kind 3 fills only the %d of its text; the %s stays in the line as plain characters.
    EXPECT_EQ(Parse(realm::PointUpdateRecord(160, 3, 40)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"You gained 30 points", u"40 points %s"}));

    // This notice reads without error but adds no chat line, so the two from above remain.
    EXPECT_EQ(Parse(realm::Notice7336Record(1, "dropped")), 0);
    EXPECT_EQ(ChatTexts().size(), 2u);
}

}  // namespace
