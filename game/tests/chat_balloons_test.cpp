// Speech balloons: what is shown and logged, one record per speaker, expiry
// on a test tick and removal when the speaker goes.
#include <gtest/gtest.h>

#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/player.h"
#include "game/chat_balloons.h"
#include "game/member_manager.h"
#include "game/tests/game_fixture.h"

namespace {

// Drives the balloon code through replaced hooks, so that clock, text size, character kinds and
// positions are all fixed by the test. A test shows lines with ShowChatBalloon, then reads the
// balloon list through Record and the chat log through the log fixture's helpers. Time moves only
// when a test raises now, and expiry or removal shows after UpdateChatBalloons. Balloons, settings
// and hooks are global, so SetUp resets them before each test.
class ChatBalloonsTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        ClearChatBalloons();
        GetClientSettings() = ClientSettings{};
        GetClientSettings().block.SettingsFlags = kSettingsBalloonNormal;
        GetBalloonHooks() = BalloonHooks{};
        BalloonHooks& h = GetBalloonHooks();
        h.tick = [this] { return now; };
        // Each character measures 6 wide and a text 12 high, whatever the font slot. The slot and
        // wrap width asked for are kept, so that a test can check which font a balloon chose.
        h.extent = [](const std::u16string& text, int32_t slot, int32_t wrap) {
            lastSlot = slot;
            lastWrap = wrap;
            return std::pair<int32_t, int32_t>{static_cast<int32_t>(text.size()) * 6, 12};
        };
        h.desktopRight = [] { return 800; };
        // Ids 20000 to 29999 count as pets here; 20001 alone is the own one, by isOwnPartner
        // below.
        h.kindFlags = [](int32_t id) { return id >= 20000 && id < 30000 ? 0x10u : 0x2u; };
        h.charaExists = [this](int32_t id) { return id != gone; };
        // The third value is the depth: speaker 5 stands at 0.5 and the others at 0.7, which gives
        // the sorting test a known order.
        h.overheadPoint = [](int32_t id) { return std::array<float, 3>{100.0f, 200.0f, id == 5 ? 0.5f : 0.7f}; };
        // 0 means that no party member of that name has a character here.
        h.partyMemberObjectId = [](const std::u16string& name) { return name == u"Mira" ? 7 : 0; };
        h.isOwnPartner = [](int32_t id) { return id == 20001; };
        h.frameVariant = [] { return 1; };
    }
    void TearDown() override {
        ClearChatBalloons();
        // Some of the test's hooks capture this, so they must not stay installed once the fixture
        // is gone.
        GetBalloonHooks() = DefaultBalloonHooks();
    }
    const ChatBalloon* Record(int32_t id) const {
        for (const auto& r : ChatBalloonList()) {
            if (r->speakerId == id) return r.get();
        }
        return nullptr;
    }

    uint32_t now = 1000;
    // The one id whose character counts as missing; -1000 is no speaker in these tests, so at
    // first everyone exists.
    int32_t gone = -1000;
    static inline int32_t lastSlot = 0, lastWrap = 0;
};

// An empty text is dropped before both outputs: it makes no record and adds no chat line.
TEST_F(ChatBalloonsTest, EmptyTextShowsAndLogsNothing) {
    ShowChatBalloon(5, u"", 1, nullptr, 0);
    EXPECT_TRUE(ChatBalloonList().empty());
    EXPECT_EQ(ChatLineCount(), 0u);
}

TEST_F(ChatBalloonsTest, ClearingForgetsTheLastLine) {
    ShowChatBalloon(5, u"before", 1, nullptr, 0);
    EXPECT_EQ(GetLastChatBalloonText(), u"before");
    ClearChatBalloons();
    EXPECT_EQ(GetLastChatBalloonText(), u"");
}

// The $R mark becomes a newline in the balloon, but the log line is joined without even a space.
TEST_F(ChatBalloonsTest, LineBreakMarksSplitTheBalloonAndVanishFromTheLog) {
    ShowChatBalloon(5, u"one$Rtwo", 1, u"Rowan", 0);
    ASSERT_NE(Record(5), nullptr);
    EXPECT_EQ(Record(5)->text, u"one\ntwo");
    EXPECT_EQ(LastChatLine(), u"onetwo");
    EXPECT_EQ(Record(5)->frameVariants[3], 1);
}

TEST_F(ChatBalloonsTest, TheBalloonSettingHidesCharactersButNotAnnouncements) {
    GetClientSettings().block.Balloon = 1;
    ShowChatBalloon(5, u"hi", 1, u"Rowan", 0);
    ShowChatBalloon(0, u"news", 1, nullptr, 0);
    EXPECT_EQ(Record(5), nullptr);
    EXPECT_NE(Record(0), nullptr);
    // The hidden balloon's line is still logged: the setting affects the display only.
    EXPECT_EQ(ChatLineCount(), 2u);
}

TEST_F(ChatBalloonsTest, PetBalloonsFollowPartnerTalkBlow) {
    // With 2 only the own partner's balloon shows; with 1, set below, a pet's balloon is not
    // shown.
    GetClientSettings().block.OptionValues[36] = 2;
    ShowChatBalloon(20001, u"own", 0, nullptr, 0);
    ShowChatBalloon(20002, u"other", 0, nullptr, 0);
    EXPECT_NE(Record(20001), nullptr);
    EXPECT_EQ(Record(20002), nullptr);
    GetClientSettings().block.OptionValues[36] = 1;
    ShowChatBalloon(20003, u"none", 0, nullptr, 0);
    EXPECT_EQ(Record(20003), nullptr);
}

// Speakers 0 and -14 use the same record, so the second text replaces the first and the record
// takes the id -14. Speaker -9 is kept apart and adds a second record.
TEST_F(ChatBalloonsTest, AnnouncementsShareOneRecordWithTheLargeFont) {
    ShowChatBalloon(0, u"first", 1, nullptr, 0);
    ShowChatBalloon(-14, u"second", 1, nullptr, 0);
    ASSERT_EQ(ChatBalloonList().size(), 1u);
    EXPECT_EQ(ChatBalloonList()[0]->speakerId, -14);
    EXPECT_EQ(lastSlot, 3);
    EXPECT_EQ(lastWrap, 432);
    EXPECT_EQ(ChatBalloonList()[0]->colour, kBalloonColourAnnouncement);
    EXPECT_EQ(GetChatLogLines().back()->channel, -8);
    ShowChatBalloon(-9, u"notice", 0, nullptr, 0);
    EXPECT_EQ(ChatBalloonList().size(), 2u);
}

TEST_F(ChatBalloonsTest, DisplayTimes) {
    ShowChatBalloon(5, u"0123456789", 0, nullptr, 0);
    // The normal setting gives 3000 ms plus 300 ms a character: 3000 + 10 x 300 = 6000.
    EXPECT_EQ(Record(5)->expiry, now + 6000);
    GetClientSettings().block.SettingsFlags = 0;  // an unknown display time
    ShowChatBalloon(6, u"0123456789", 0, nullptr, 0);
    EXPECT_EQ(Record(6)->expiry, now + 3000);
    // A duration passed by the caller replaces the computed one, and the speaker's existing record
    // takes the new expiry.
    ShowChatBalloon(6, u"0123456789", 0, nullptr, 2000);
    EXPECT_EQ(Record(6)->expiry, now + 2000);
    ShowChatBalloon(8, u"x", 0, nullptr, 0);
    // One letter measures 6, yet the record is 18 wide: the width is not simply the measured
    // extent.
    EXPECT_EQ(Record(8)->width, 18);
}

TEST_F(ChatBalloonsTest, PartyLinesFindTheMembersCharacter) {
    ShowChatBalloon(-3, u"hello", 1, u"Mira", 0);
    ASSERT_NE(Record(7), nullptr);
    EXPECT_EQ(Record(7)->colour, kBalloonColourParty);
    EXPECT_EQ(GetChatLogLines().back()->channel, -3);
    // The name lookup gives 0, so no balloon appears, but the line still reaches the log and the
    // count rises to 2.
    ShowChatBalloon(-3, u"hello", 1, u"Absent", 0);
    EXPECT_EQ(ChatBalloonList().size(), 1u);
    EXPECT_EQ(ChatLineCount(), 2u);
    ShowChatBalloon(-5, u"log only", 1, nullptr, 0);
    EXPECT_EQ(ChatBalloonList().size(), 1u);
}

TEST_F(ChatBalloonsTest, UpdateExpiresFollowsAndSortsByDepth) {
    ShowChatBalloon(5, u"near", 0, nullptr, 0);
    ShowChatBalloon(6, u"far", 0, nullptr, 0);
    ShowChatBalloon(9, u"leaves", 0, nullptr, 0);
    gone = 9;
    UpdateChatBalloons();
    ASSERT_EQ(ChatBalloonList().size(), 2u);
    EXPECT_EQ(ChatBalloonList()[0]->speakerId, 6);  // larger depth first
    const ChatBalloon& r = *ChatBalloonList()[1];
    // The frame is centred on the overhead point's x of 100, with a further 16 to the left of half
    // the width.
    EXPECT_EQ(r.frame[0], 100 - r.width / 2 - 16);
    // Shown at 1000, "far" ends at 4900 and "near" at 5200, so at 5000 only "near" is left.
    now += 4000;  // "far" had 3000 + 3 x 300 ms, "near" 3000 + 4 x 300 ms
    UpdateChatBalloons();
    ASSERT_EQ(ChatBalloonList().size(), 1u);
    EXPECT_EQ(ChatBalloonList()[0]->speakerId, 5);
    now += 1000;
    UpdateChatBalloons();
    EXPECT_TRUE(ChatBalloonList().empty());
}

// The client's own lookup of a party line's speaker: the first party member
// of that name whose character is a live player nearby.
TEST_F(ChatBalloonsTest, APartyLineFindsItsSpeakerAmongTheLivePlayers) {
    // Only this hook goes back to the real lookup; the clock, the measuring and the rest stay the
    // test's.
    GetBalloonHooks().partyMemberObjectId = DefaultBalloonHooks().partyMemberObjectId;
    ASSERT_TRUE(CCharaMngForCli::Create());
    CCharaMngForCli& manager = *CCharaMngForCli::Get();
    ASSERT_TRUE(manager.AddPlayer(502, u"Tobin", 0, 0, 0, 2, 50, -1, 0xFF, 0, 0, 0, 0, -1, 0));
    auto* tobin = dynamic_cast<CPlayer*>(manager.FindChara(502));
    ASSERT_NE(tobin, nullptr);
    // The party knows members by character id (900), the balloon by object id (502); the lookup
    // has to get from one to the other.
    tobin->SetCharaId(900);
    tobin->SetLive(true);
    CPartyMng& party = CPartyMng::GetInstance();
    // The namesake comes first in the party, so a lookup that stopped at the first matching name
    // would find no speaker.
    party.SetMember(0, 800, u"Tobin");  // a namesake without a character here
    party.SetMember(1, 900, u"Tobin");
    ShowChatBalloon(-3, u"hello", 1, u"Tobin", 0);
    ASSERT_NE(Record(502), nullptr);
    EXPECT_EQ(Record(502)->colour, 0xFF4FD1FFu);
    tobin->SetLive(false);
    // The record from the first line must go, or the empty list below could not show that a player
    // who is not live gets no balloon.
    ClearChatBalloons();
    ShowChatBalloon(-3, u"again", 1, u"Tobin", 0);
    EXPECT_TRUE(ChatBalloonList().empty());
    // Party and character manager are shared by the whole process and would otherwise carry Tobin
    // into later tests.
    party.Clear();
    CCharaMngForCli::Destroy();
}

}  // namespace
