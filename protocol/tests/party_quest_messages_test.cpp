// Party and quest records in, party list, invitation boxes, answers, quest
// state and quest windows out, through the game receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/my_player.h"
#include "chara/quest_state.h"
#include "game/member_manager.h"
#include "protocol/tests/social_messages_fixture.h"
#include "tools/realm/social_records.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/request_boxes.h"
#include "windows/guide/quest_windows.h"

namespace {

using realm::GameRecordWriter;
using social_test::kOwnCharaId;

constexpr char kPartyQuestTexts[] =
    "GAME_PARTY_REQ_TITLE,\"Party\"\n"
    "GAME_PARTY_REQ,\"%s invites you\"\n"
    "GAME_PARTY_REQ_PARTY,\"%s: %s invites you\"\n"
    "GAME_SMSG_PARTY_JOINERR1,\"join 1\"\n"
    "GAME_SMSG_PARTY_JOINERR12,\"join 12\"\n"
    "GAME_SMSG_PARTY_LEAVEERR1,\"leave 1\"\n"
    "GAME_SMSG_PARTYINV_E_DENY,\"denied\"\n"
    "GAME_SMSG_PARTY_KICKERR1,\"kick 1\"\n"
    "GAME_SMSG_PARTY_CREATE,\"created\"\n"
    "GAME_SMSG_PARTY_JOIN,\"joined\"\n"
    "GAME_SMSG_PARTY_LEAVE,\"left\"\n"
    "GAME_SMSG_PARTY_DROP_RULE_CHANGED,\"loot: %s\"\n"
    "GAME_SMSG_PARTY_DROP_RULE_2,\"in turn\"\n";

using social_test::RecordingSender;

class PartyQuestMessagesTest : public social_test::SocialMessagesTest {
protected:
    PartyQuestMessagesTest() : SocialMessagesTest(kPartyQuestTexts) {}
    void SetUp() override {
        SocialMessagesTest::SetUp();
        SetAnswerSender(&sender_);
        CQuestListWnd::Instance().Reset();
        CQuestInfoWnd::Instance().Reset();
        GetOwnQuestState() = QuestState{};
    }
    void TearDown() override {
        SetAnswerSender(nullptr);
        CQuestListWnd::Instance().Reset();
        CQuestInfoWnd::Instance().Reset();
        GetOwnQuestState() = QuestState{};
        SocialMessagesTest::TearDown();
    }
    static CMyPlayerChara* Own() { return CCharaMngForCli::Get()->GetMyPlayerChara(); }
    static size_t PartyBoxes() {
        size_t n = 0;
        for (const CBaseMsgBox* b : GetOpenMsgBoxes()) n += b->GetKind() == kPartyMsgBoxKind ? 1 : 0;
        return n;
    }
    RecordingSender sender_;
};

TEST_F(PartyQuestMessagesTest, InvitationsOpenOneBoxPerInviterAndBlockedOnesAreDeclined) {
    ASSERT_EQ(Parse(realm::PartyInviteRecord(501, "Ada", "")), 0);
    ASSERT_EQ(PartyBoxes(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Ada invites you");
    EXPECT_EQ(GetOpenMsgBoxes().back()->title, u"Party");
    EXPECT_EQ(GetOpenMsgBoxes().back()->autoCloseMs, 30000u);
    ASSERT_EQ(Parse(realm::PartyInviteRecord(501, "Ada", "")), 0);
    EXPECT_EQ(PartyBoxes(), 1u) << "a second invitation of the inviter activates the open box";
    ASSERT_EQ(Parse(realm::PartyInviteRecord(502, "Bo", "Hunters")), 0);
    ASSERT_EQ(PartyBoxes(), 2u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Hunters: Bo invites you");

    ASSERT_EQ(Parse(realm::ValueRecord(6608, 501)), 0);
    EXPECT_EQ(PartyBoxes(), 1u) << "a withdrawn invitation closes its box";
    sender_.sent.clear();

    BlockList::GetInstance().Add(u"Mallory");
    ASSERT_EQ(Parse(realm::PartyInviteRecord(503, "Mallory", "")), 0);
    EXPECT_EQ(PartyBoxes(), 1u) << "no trace of a blocked inviter";
    ASSERT_EQ(sender_.sent.size(), 1u);
    EXPECT_EQ(sender_.sent[0].id, 6607);
    EXPECT_EQ(sender_.sent[0].values, std::vector<uint32_t>{503});
}

TEST_F(PartyQuestMessagesTest, ResultTexts) {
    struct Case {
        uint16_t id;
        int32_t result;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {6604, 0, {}},          {6604, -1, {u"join 1"}},      {6604, -12, {u"join 12"}},
        {6604, -4, {u"Party enter unknown err(-4)"}},        {6606, -1, {u"leave 1"}},
        {6606, -2, {}},         {6609, 0, {}},                {6609, -3, {u"denied"}},
        {6609, 7, {u"Party inv unknown err(7)"}},            {6611, -1, {u"kick 1"}},
        {6611, 1, {}},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        ASSERT_EQ(Parse(realm::ValueRecord(c.id, static_cast<uint32_t>(c.result))), 0);
        EXPECT_EQ(ChatTexts(), c.lines) << c.id << " " << c.result;
    }
}

TEST_F(PartyQuestMessagesTest, JoiningMembersAndLeaving) {
    CPartyMng& party = CPartyMng::GetInstance();
    ASSERT_EQ(Parse(realm::PartyJoinedRecord(77, "Hunters", 0, 2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"created"});
    EXPECT_EQ(Own()->GetPartyName(), u"Hunters");
    EXPECT_EQ(party.partyId, 77);
    EXPECT_EQ(party.dropRule, 2);

    ASSERT_EQ(Parse(realm::PartyMemberRecord(0, kOwnCharaId, "Rowan")), 0);
    ASSERT_EQ(Parse(realm::PartyMemberRecord(1, 42, "Ada")), 0);
    ASSERT_EQ(party.Count(), 2);
    ASSERT_EQ(Parse(realm::PartyMemberOnlineRecord(42, 1)), 0);
    ASSERT_EQ(Parse(realm::PartyMemberGaugesRecord(42, {10, 20, 3, 4, 5, 6})), 0);
    ASSERT_EQ(Parse(realm::PartyMemberPositionRecord(42, 10020000, 12, 34)), 0);
    ASSERT_EQ(Parse(realm::PartyMemberJobRecord(42, 3, 11, 25, 9)), 0);
    std::array<uint32_t, 11> words{};
    words[10] = 0xABC;
    ASSERT_EQ(Parse(realm::PartyMemberStatusRecord(42, words)), 0);
    const MemberEntry* ada = party.FindMember(42);
    ASSERT_NE(ada, nullptr);
    EXPECT_EQ(ada->name, u"Ada");
    EXPECT_EQ(ada->hp, 10);
    EXPECT_EQ(ada->hpMax, 20);
    EXPECT_EQ(ada->gauge2Max, 6);
    EXPECT_EQ(ada->mapId, 10020000);
    EXPECT_EQ(ada->cellY, 34);
    EXPECT_EQ(ada->jobId, -100) << "state 3 shows no job";
    EXPECT_EQ(ada->level, 25);
    EXPECT_EQ(ada->statusWords[10], 0xABCu);

    ASSERT_EQ(Parse(realm::PartyMemberPositionRecord(4242, 1, 1, 1)), 0);
    ASSERT_EQ(Parse(realm::PartyMemberRecord(-1, 42, "Ada")), 0);
    EXPECT_EQ(party.Count(), 1) << "a negative position removes; unknown ids change nothing";

    ClearChatLogLines();
    ASSERT_EQ(Parse(realm::PartyLootRuleRecord(2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"loot: in turn"});

    const int32_t rebuilds = CQuestListWnd::Instance().Rebuilds();
    ClearChatLogLines();
    ASSERT_EQ(Parse(realm::PartyMemberLeftRecord(kOwnCharaId, "Hunters", 0)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "reason 0 clears the party silently";
    EXPECT_EQ(party.Count(), 0);
    EXPECT_EQ(party.partyId, 0);
    EXPECT_EQ(party.dropRule, 0);
    EXPECT_EQ(Own()->GetPartyName(), u"");
    EXPECT_EQ(CQuestListWnd::Instance().Rebuilds(), rebuilds) << "and leaves the quest windows alone";
    ASSERT_EQ(Parse(realm::PartyMemberLeftRecord(kOwnCharaId, "Hunters", 2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"left"});
    EXPECT_EQ(CQuestListWnd::Instance().Rebuilds(), rebuilds + 1);
}

TEST_F(PartyQuestMessagesTest, OverlongNamesAreDroppedWithTheConnectionKept) {
    const std::string name(50, 'n');  // 50 bytes and the zero: one over
    ASSERT_EQ(Parse(realm::PartyInviteRecord(501, name, "")), 0);
    ASSERT_EQ(Parse(realm::PartyMemberRecord(0, 42, name)), 0);
    ASSERT_EQ(Parse(Cut(realm::PartyMemberGaugesRecord(42, {1, 2, 3, 4, 5, 6}), 20)), 0);
    EXPECT_EQ(PartyBoxes(), 0u);
    EXPECT_EQ(CPartyMng::GetInstance().Count(), 0);
}

TEST_F(PartyQuestMessagesTest, QuestStateAndItsRefreshes) {
    CQuestInfoWnd::Instance().exists = true;
    ASSERT_EQ(Parse(realm::QuestTimerRecord(3, 600, 40)), 0);
    EXPECT_EQ(CQuestListWnd::Instance().TimerRefreshes(), 1);
    realm::RealmQuestState q;
    q.questId = 9001;
    q.targets = {40001, 40002};
    q.kind = 2;
    q.counts = {1, 0};
    q.required = {5, 3};
    q.values = {7};
    q.a = 1;
    q.b = 1ull << 40;
    q.d = 4;
    ASSERT_EQ(Parse(realm::QuestStateRecord(q)), 0);
    const QuestState& s = GetOwnQuestState();
    EXPECT_EQ(s.questId, 9001u);
    EXPECT_EQ(s.targetIds[1], 40002u);
    EXPECT_EQ(s.targetIds[2], 0u);
    EXPECT_EQ(s.required[0], 5u);
    EXPECT_EQ(s.targetValues[0], 7u);
    EXPECT_EQ(s.baseTargetValues[0], 7u);
    EXPECT_EQ(s.valueB, 1ull << 40);
    EXPECT_EQ(s.time, 600u) << "6505 keeps a running timer";
    EXPECT_EQ(s.progress, 40u);
    EXPECT_EQ(s.timerValue, 3);
    EXPECT_EQ(CQuestInfoWnd::Instance().shown, &s);

    ASSERT_EQ(Parse(realm::QuestCountsRecord({4})), 0);
    EXPECT_EQ(s.counts[0], 4u);
    EXPECT_EQ(s.counts[1], 0u) << "one count replaces only the first";
    ASSERT_EQ(Parse(realm::ValueRecord(6520, 0x11)), 0);
    ASSERT_EQ(Parse(realm::ValueRecord(6525, 900)), 0);
    ASSERT_EQ(Parse(realm::ValueRecord(6530, 41)), 0);
    ASSERT_EQ(Parse(realm::QuestKindRecord(5)), 0);
    EXPECT_EQ(s.flags, 0x11u);
    EXPECT_EQ(s.time, 900u);
    EXPECT_EQ(s.progress, 41u);
    EXPECT_EQ(s.kind, 5);
    EXPECT_EQ(CQuestListWnd::Instance().Rebuilds(), 7);

    ASSERT_EQ(Parse(GameRecordWriter(6540).Record()), 0);
    EXPECT_EQ(s.questId, 0u);
    EXPECT_EQ(s.counts[0], 0u);
    ASSERT_EQ(Parse(GameRecordWriter(6505).U32(1).U8(4).U32(1).U32(2).U32(3).U32(4).Record()), 0)
        << "four targets do not read";
    EXPECT_EQ(s.questId, 0u);
}

TEST_F(PartyQuestMessagesTest, OfferedQuestsAndTheListEvents) {
    ASSERT_EQ(Parse(realm::QuestListRecord({7, 8})), 0);
    ASSERT_EQ(CQuestListWnd::Instance().Offered().size(), 2u);
    EXPECT_EQ(CQuestListWnd::Instance().Offered()[1].questId, 8u);
    EXPECT_EQ(CQuestListWnd::Instance().Offered()[1].state, -1);
    ASSERT_EQ(Parse(realm::QuestListRecord({})), 0);
    EXPECT_TRUE(CQuestListWnd::Instance().Offered().empty());
    ASSERT_EQ(Parse(GameRecordWriter(6506).Record()), 0);
    EXPECT_EQ(QueuedTypes(), (std::vector<int32_t>{COMM_QUESTLIST, COMM_QUESTLIST, COMM_QUESTRECV}));
}

TEST_F(PartyQuestMessagesTest, NoOwnPlayerNoQuestChange) {
    ASSERT_EQ(Parse(realm::QuestKindRecord(4)), 0);
    ReleaseMyPlayer();
    EXPECT_EQ(GetOwnQuestState().kind, 0) << "the logout forgets the quest";
    const int32_t rebuilds = CQuestListWnd::Instance().Rebuilds();
    ASSERT_EQ(Parse(realm::QuestKindRecord(5)), 0);
    EXPECT_EQ(GetOwnQuestState().kind, 0);
    EXPECT_EQ(CQuestListWnd::Instance().Rebuilds(), rebuilds);
}

}  // namespace
