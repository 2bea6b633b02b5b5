// Party and quest records in, party list, invitation boxes, answers, quest
// state and quest windows out, through the game receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "chara/quest_state.h"
#include "game/member_manager.h"
#include "protocol/tests/social_messages_fixture.h"
#include "tools/realm/social_records.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/request_boxes.h"

namespace {

using realm::GameRecordWriter;
using social_test::kOwnCharaId;

// Some results used below have no text here on purpose, such as join error 4; they show the
// built-in wording with the number.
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
    // The quest state and the offer list are globals, so they are emptied on both sides of a test
    // to keep one test's quest out of the next.
    void SetUp() override {
        SocialMessagesTest::SetUp();
        SetAnswerSender(&sender_);
        GetOwnQuestState() = QuestState{};
        GetQuestOfferList().clear();
    }
    void TearDown() override {
        // The sender is a member of this fixture, so the global pointer is cleared before it goes.
        SetAnswerSender(nullptr);
        GetOwnQuestState() = QuestState{};
        GetQuestOfferList().clear();
        SocialMessagesTest::TearDown();
    }
    static CMyPlayerChara* Own() { return CCharaMngForCli::Get()->GetMyPlayerChara(); }
    // Counts by kind, so an open box of some other sort does not disturb the invitation checks.
    static size_t PartyBoxes() {
        size_t n = 0;
        for (const CBaseMsgBox* b : GetOpenMsgBoxes()) n += b->GetKind() == kPartyMsgBoxKind ? 1 : 0;
        return n;
    }
    RecordingSender sender_;
};

TEST_F(PartyQuestMessagesTest, InvitationsOpenOneBoxPerInviterAndBlockedOnesAreDeclined) {
    // An empty party name selects the short text with the inviter alone; with a name, as for Bo
    // below, the party comes first and then the inviter.
    ASSERT_EQ(Parse(realm::PartyInviteRecord(501, "Ada", "")), 0);
    ASSERT_EQ(PartyBoxes(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Ada invites you");
    EXPECT_EQ(GetOpenMsgBoxes().back()->title, u"Party");
    EXPECT_EQ(GetOpenMsgBoxes().back()->autoCloseMs, 30000u);
    // The inviter's id 501 decides whether a box is already open for this invitation.
    ASSERT_EQ(Parse(realm::PartyInviteRecord(501, "Ada", "")), 0);
    EXPECT_EQ(PartyBoxes(), 1u) << "a second invitation of the inviter activates the open box";
    ASSERT_EQ(Parse(realm::PartyInviteRecord(502, "Bo", "Hunters")), 0);
    ASSERT_EQ(PartyBoxes(), 2u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Hunters: Bo invites you");

    // The value is the inviter's id, so the box of 501 closes and that of 502 stays.
    ASSERT_EQ(Parse(realm::ValueRecord(6608, 501)), 0);
    EXPECT_EQ(PartyBoxes(), 1u) << "a withdrawn invitation closes its box";
    // Emptied so that the count below covers the automatic answer alone.
    sender_.sent.clear();

    // Blocking goes by name, while the answer sent for the blocked inviter carries the id 503.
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
    // A negative result picks the text whose key ends in its absolute value, so -12 finds
    // GAME_SMSG_PARTY_JOINERR12. Where no text fits, joining and inviting fall back to a line with
    // the number, as for -4 and 7. Leaving with -2 and kicking with 1 print nothing.
    const Case cases[] = {
        {6604, 0, {}},          {6604, -1, {u"join 1"}},      {6604, -12, {u"join 12"}},
        {6604, -4, {u"Party enter unknown err(-4)"}},        {6606, -1, {u"leave 1"}},
        {6606, -2, {}},         {6609, 0, {}},                {6609, -3, {u"denied"}},
        {6609, 7, {u"Party inv unknown err(7)"}},            {6611, -1, {u"kick 1"}},
        {6611, 1, {}},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        // The signed result travels as its 32-bit pattern, so -1 goes out as 0xFFFFFFFF and must
        // be read back as signed.
        ASSERT_EQ(Parse(realm::ValueRecord(c.id, static_cast<uint32_t>(c.result))), 0);
        EXPECT_EQ(ChatTexts(), c.lines) << c.id << " " << c.result;
    }
}

TEST_F(PartyQuestMessagesTest, JoiningMembersAndLeaving) {
    CPartyMng& party = CPartyMng::GetInstance();
    // The last value is the loot rule, which the party keeps as dropRule 2.
    ASSERT_EQ(Parse(realm::PartyJoinedRecord(77, "Hunters", 0, 2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"created"});
    EXPECT_EQ(Own()->GetPartyName(), u"Hunters");
    EXPECT_EQ(party.partyId, 77);
    EXPECT_EQ(party.dropRule, 2);

    // The own entry takes the own gauges and the own state words (not the
    // status values that come first in the status record).
    GetOwnPlayerInfo().status.words = {315, 0, 420, 0, 90, 100, 60, 80, 7, 7, 7, 7};
    Own()->SetStatusWord(0, 0x801);
    Own()->SetStatusWord(7, 0x4);
    ASSERT_EQ(Parse(realm::PartyMemberRecord(0, kOwnCharaId, "Rowan")), 0);
    // The member record itself brings just position, id and name. The gauges come from the own
    // status values: 315 from word 0, 420 from word 2 and 100 from word 5.
    const MemberEntry* me = party.FindMember(static_cast<int32_t>(kOwnCharaId));
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->hp, 315);
    EXPECT_EQ(me->hpMax, 420);
    EXPECT_EQ(me->gauge1Max, 100);
    EXPECT_EQ(me->statusWords[0], 0x801u);
    EXPECT_EQ(me->statusWords[7], 0x4u);
    EXPECT_EQ(me->statusWords[2], 0u) << "not the maximum HP";
    // The own state words and status are put back to zero, so the steps for the second member
    // start without them.
    Own()->SetStatusWord(0, 0);
    Own()->SetStatusWord(7, 0);
    GetOwnPlayerInfo().status = CharaStatusInfo{};
    ASSERT_EQ(Parse(realm::PartyMemberRecord(1, 42, "Ada")), 0);
    ASSERT_EQ(party.Count(), 2);
    // This and the next four records find their entry by the character id 42, so the member record
    // has to come before them.
    ASSERT_EQ(Parse(realm::PartyMemberOnlineRecord(42, 1)), 0);
    ASSERT_EQ(Parse(realm::PartyMemberGaugesRecord(42, {10, 20, 3, 4, 5, 6})), 0);
    ASSERT_EQ(Parse(realm::PartyMemberPositionRecord(42, 10020000, 12, 34)), 0);
    ASSERT_EQ(Parse(realm::PartyMemberJobRecord(42, 3, 11, 25, 9)), 0);
    std::array<uint32_t, 11> words{};
    // The last of the eleven words is set, which shows that the whole array reaches the entry.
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
    // The record carried 11 for the job, but state 3 replaces it with -100; the level of 25 in the
    // same record is still taken.
    EXPECT_EQ(ada->jobId, -100) << "state 3 shows no job";
    EXPECT_EQ(ada->level, 25);
    EXPECT_EQ(ada->statusWords[10], 0xABCu);

    // No entry has the id 4242, and the record must not create one.
    ASSERT_EQ(Parse(realm::PartyMemberPositionRecord(4242, 1, 1, 1)), 0);
    // A position of -1 turns the member record into a removal. The pointer taken for Ada above is
    // not used after this.
    ASSERT_EQ(Parse(realm::PartyMemberRecord(-1, 42, "Ada")), 0);
    EXPECT_EQ(party.Count(), 1) << "a negative position removes; unknown ids change nothing";

    ClearChatLogLines();
    // The rule's number completes the key GAME_SMSG_PARTY_DROP_RULE_2, and its text fills the %s
    // of the changed-rule line.
    ASSERT_EQ(Parse(realm::PartyLootRuleRecord(2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"loot: in turn"});

    ClearChatLogLines();
    // The own id in this record ends the whole party: members, party id, loot rule and the party
    // name over the own character all go, not just one entry.
    ASSERT_EQ(Parse(realm::PartyMemberLeftRecord(kOwnCharaId, "Hunters", 0)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "reason 0 clears the party silently";
    EXPECT_EQ(party.Count(), 0);
    EXPECT_EQ(party.partyId, 0);
    EXPECT_EQ(party.dropRule, 0);
    EXPECT_EQ(Own()->GetPartyName(), u"");
    // The party is already empty here, yet reason 2 still prints its line, so the text does not
    // depend on being in a party.
    ASSERT_EQ(Parse(realm::PartyMemberLeftRecord(kOwnCharaId, "Hunters", 2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"left"});
}

TEST_F(PartyQuestMessagesTest, OverlongNamesAreDroppedWithTheConnectionKept) {
    const std::string name(50, 'n');  // 50 bytes and the zero: one over
    ASSERT_EQ(Parse(realm::PartyInviteRecord(501, name, "")), 0);
    ASSERT_EQ(Parse(realm::PartyMemberRecord(0, 42, name)), 0);
    // A record cut short is treated like an overlong name: Parse still returns 0, and nothing is
    // stored.
    ASSERT_EQ(Parse(Cut(realm::PartyMemberGaugesRecord(42, {1, 2, 3, 4, 5, 6}), 20)), 0);
    EXPECT_EQ(PartyBoxes(), 0u);
    EXPECT_EQ(CPartyMng::GetInstance().Count(), 0);
}

TEST_F(PartyQuestMessagesTest, TheQuestRecordFollowsTheQuestMessages) {
    // Sent before the quest itself, so that the checks below can show that the quest record leaves
    // these three values alone.
    ASSERT_EQ(Parse(realm::QuestPointsRecord(3, 600, 40)), 0);
    realm::RealmQuestState q;
    q.questId = 9001;
    // The NPCs fill the slots in order: client, from, to. With two given, the third stays 0.
    q.npcs = {10000001, 10000002};
    q.state = 1;
    q.places = {10001000};
    q.targets = {40001, 40002};
    q.counts = {5, 3};
    q.timeLimit = 30;
    // 2 to the power of 40 lies above the low 32 bits, so 7 is what remains.
    q.experience = (1ull << 40) + 7;  // only the low 32 bits are kept
    q.jobExperience = 9;
    q.gold = 4;
    ASSERT_EQ(Parse(realm::QuestStateRecord(q)), 0);
    // A reference to the live state, so the later checks see each new message without fetching it
    // again.
    const QuestState& s = GetOwnQuestState();
    EXPECT_EQ(s.questId, 9001);
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.clientNpc, 10000001);
    EXPECT_EQ(s.fromNpc, 10000002);
    EXPECT_EQ(s.toNpc, 0);
    EXPECT_EQ(s.places[0], 10001000);
    EXPECT_EQ(s.targets[1], 40002);
    EXPECT_EQ(s.targets[2], 0);
    EXPECT_EQ(s.leastCounts[0], 5);
    EXPECT_EQ(s.mostCounts[1], 3) << "the counts are the least and the most count";
    EXPECT_EQ(s.timeLimit, 30);
    EXPECT_EQ(s.expReward, 7);
    EXPECT_EQ(s.jobExpReward, 9);
    EXPECT_EQ(s.goldReward, 4);
    EXPECT_EQ(s.questPoints, 3) << "6505 keeps the points, the adjust time and the kept value";
    EXPECT_EQ(s.adjustTime, 600);
    EXPECT_EQ(s.keptValue, 40);

    // Progress is kept apart from the least and most counts, so this 4 does not touch the 5 and 3
    // above.
    ASSERT_EQ(Parse(realm::QuestCountsRecord({4})), 0);
    EXPECT_EQ(s.currentCounts[0], 4);
    EXPECT_EQ(s.currentCounts[1], 0) << "one count replaces only the first";
    // Each of the three values has its own message: 6520 sets the time limit, 6525 the adjust time
    // and 6530 the kept value.
    ASSERT_EQ(Parse(realm::ValueRecord(6520, 45)), 0);
    ASSERT_EQ(Parse(realm::ValueRecord(6525, 900)), 0);
    ASSERT_EQ(Parse(realm::ValueRecord(6530, 41)), 0);
    ASSERT_EQ(Parse(realm::QuestStateOnlyRecord(2)), 0);
    EXPECT_EQ(s.timeLimit, 45);
    EXPECT_EQ(s.adjustTime, 900);
    EXPECT_EQ(s.keptValue, 41);
    EXPECT_EQ(s.state, 2);

    // Clearing is partial. The quest's ids, state, counts and rewards go back to 0, while the four
    // values checked at the end outlast the quest.
    ASSERT_EQ(Parse(realm::QuestClearRecord()), 0);
    EXPECT_EQ(s.questId, 0);
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(s.clientNpc, 0);
    EXPECT_EQ(s.targets[0], 0);
    EXPECT_EQ(s.currentCounts[0], 0);
    EXPECT_EQ(s.goldReward, 0);
    EXPECT_EQ(s.questPoints, 3) << "points, limit, adjust time and kept value stay";
    EXPECT_EQ(s.timeLimit, 45);
    EXPECT_EQ(s.adjustTime, 900);
    EXPECT_EQ(s.keptValue, 41);
    // Quest id 1 is followed by a count of 4 and four ids, but the state has room for three NPCs.
    // The record is dropped as a whole: the quest id stays 0 instead of becoming 1, and Parse
    // still returns 0.
    ASSERT_EQ(Parse(GameRecordWriter(6505).U32(1).U32(4).U32(1).U32(2).U32(3).U32(4).Record()), 0)
        << "four NPCs do not read";
    EXPECT_EQ(s.questId, 0);
}

TEST_F(PartyQuestMessagesTest, OfferedQuestsAndTheWindowEvents) {
    // Each offered quest starts with row -1; the record brings the quest ids.
    ASSERT_EQ(Parse(realm::QuestListRecord({7, 8})), 0);
    ASSERT_EQ(GetQuestOfferList().size(), 2u);
    EXPECT_EQ(GetQuestOfferList()[1].questId, 8);
    EXPECT_EQ(GetQuestOfferList()[1].row, -1);
    ASSERT_EQ(Parse(realm::QuestListRecord({})), 0);
    EXPECT_TRUE(GetQuestOfferList().empty()) << "each offer replaces the one before";
    ASSERT_EQ(Parse(realm::QuestWindowRecord()), 0);
    // The empty list queues its event too, which is why COMM_QUESTLIST stands here twice, in the
    // order the records came.
    EXPECT_EQ(QueuedTypes(), (std::vector<int32_t>{COMM_QUESTLIST, COMM_QUESTLIST, COMM_QUESTRECV}));
}

TEST_F(PartyQuestMessagesTest, NoOwnPlayerNoQuestChange) {
    // Shows first that the record works while the own player exists, so the refusal below is due
    // to the missing player.
    ASSERT_EQ(Parse(realm::QuestStateOnlyRecord(4)), 0);
    EXPECT_EQ(GetOwnQuestState().state, 4);
    ReleaseMyPlayer();
    EXPECT_EQ(GetOwnQuestState().state, 0) << "the logout forgets the quest";
    // Without an own player the record is still read, with Parse returning 0, but the 5 is not
    // stored.
    ASSERT_EQ(Parse(realm::QuestStateOnlyRecord(5)), 0);
    EXPECT_EQ(GetOwnQuestState().state, 0);
}

}  // namespace
