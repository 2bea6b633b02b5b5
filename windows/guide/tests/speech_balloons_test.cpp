// The speech balloons on the screen: a chat line of the own character comes
// in through the receive table and its balloon is drawn before the windows
// in the frame set of its trance; announcements and notices are drawn after
// them, the notice below the announcement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "game/chat_balloons.h"
#include "media/sns_manager.h"
#include "services/settings/client_settings.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/social_records.h"
#include "windows/guide/speech_balloons.h"

namespace {

constexpr int32_t kOwnId = 7001;

// Builds a desktop and the game tasks, brings in the own character through the message parser, and
// swaps the balloon hooks for a clock and a head position the tests set themselves. No window of
// the system and no camera decides where a balloon lands.
class SpeechBalloonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        InitGameTasks();
        realm::EnteringCharacter chara;
        // Both ids are the same, so a chat line from kOwnId and a character lookup by kOwnId meet
        // the same character.
        chara.objectId = kOwnId;
        chara.characterId = kOwnId;
        const std::vector<uint8_t> entry = realm::GamePeer::MyCharacterInfoRecord(chara);
        ASSERT_EQ(Parse(entry), 0);
        ClearChatBalloons();
        LoadBalloonFrameSets();
        // The hooks are copied before they are replaced, so that TearDown can put the former ones
        // back.
        hooks_ = GetBalloonHooks();
        GetBalloonHooks().tick = [this] { return now_; };
        // Whatever id is asked for, the answer is head_, so moving head_ moves the speaker at the
        // next update.
        GetBalloonHooks().overheadPoint = [this](int32_t) { return head_; };
    }
    void TearDown() override {
        // The test's hooks capture this and must be gone before the fixture is destroyed, or a
        // later call would reach a dead object.
        GetBalloonHooks() = hooks_;
        ClearChatBalloons();
        ReleaseMyPlayer();
        KillRootTask();
        desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
    }
    // Gives a whole record to the parser without a connection; the tests take 0 as success.
    static int32_t Parse(const std::vector<uint8_t>& r) {
        return ParseGameServerMessage(nullptr, 0, r.data(), static_cast<int32_t>(r.size()));
    }
    // Makes a balloon with only a speaker and a frame, the frame being stored as left, top, right,
    // bottom.
    static ChatBalloon Panel(int32_t id, platform::Rect r) {
        ChatBalloon b;
        b.speakerId = id;
        b.frame = {r.left, r.top, r.right, r.bottom};
        return b;
    }

    vanta::CCtrlDesktop desktop_;
    BalloonHooks hooks_;
    uint32_t now_ = 1000;
    // x 512 is the middle of the 1024 wide desktop, so a balloon centred on it lies within the
    // screen.
    std::array<float, 3> head_{512, 300, 0.5f};
};

TEST_F(SpeechBalloonsTest, AChatLineShowsOverItsSpeakerUntilItExpires) {
    ASSERT_EQ(Parse(realm::ChatRecord(kOwnId, "Hello there")), 0);
    // The update places the balloon by the head hook, so it has to run before the frame is looked
    // at.
    UpdateChatBalloons();
    ASSERT_EQ(ChatBalloonList().size(), 1u);
    const ChatBalloon& b = *ChatBalloonList()[0];
    EXPECT_EQ(b.text, u"Hello there");
    // The frame ends at 316: the body down to the head at 300 and 16 more for the tail.
    EXPECT_EQ(b.frame[3] - 16, 300) << "the body ends at the head, the tail's room below";
    EXPECT_LT(b.frame[0], 512);
    EXPECT_GT(b.frame[2], 512) << "centred on it";
    EXPECT_EQ(DrawSpeechBalloons(), 1);
    EXPECT_EQ(DrawAnnouncements(), 0) << "a character's line is no announcement";

    // The posting screenshot leaves the words out unless its options let the chat in.
    int32_t& letChatIn = GetClientSettings().block.OptionValues[kOptionSnsHideChat];
    // letChatIn refers to the live settings, which outlast this test, so the value is kept and
    // written back. The checks in between are EXPECTs, which do not leave the function, so the
    // restoring lines are reached.
    const int32_t kept = letChatIn;
    SetPostingCapture(true);
    letChatIn = 0;
    EXPECT_EQ(DrawSpeechBalloons(), 0) << "no words in the shot";
    letChatIn = 1;
    EXPECT_EQ(DrawSpeechBalloons(), 1) << "the options let the chat in";
    SetPostingCapture(false);
    letChatIn = kept;

    head_ = {512, -400, 0.5f};  // the speaker walked far off the top
    // The frame follows the head only on an update. With the head at -400 its bottom comes to
    // about -384, above the screen's top at 0.
    UpdateChatBalloons();
    EXPECT_EQ(DrawSpeechBalloons(), 0) << "a balloon off the screen is not drawn";

    // The clock goes from 1000 to 61000 and the next update drops the line. The exact lifetime is
    // not pinned down here.
    now_ += 60 * 1000;
    UpdateChatBalloons();
    EXPECT_TRUE(ChatBalloonList().empty());
}

TEST_F(SpeechBalloonsTest, TheNoticeStandsBelowTheLaterAnnouncement) {
    ShowChatBalloon(kBalloonNotice, u"The gates close at dusk", 0, nullptr, 0);
    EXPECT_EQ(DrawAnnouncements(), 0);
    EXPECT_EQ(LastAnnouncementRect(), platform::Rect{}) << "no announcement this frame";
    ShowChatBalloon(kBalloonAnnouncement, u"A market day tomorrow", 0, nullptr, 0);
    EXPECT_EQ(DrawSpeechBalloons(), 0) << "panels are not character balloons";
    // The announcements are drawn before the notices because that drawing sets
    // LastAnnouncementRect, from which the notice takes its place.
    EXPECT_EQ(DrawAnnouncements(), 1);
    EXPECT_EQ(DrawNotices(), 1);
    const ChatBalloon* announcement = nullptr;
    const ChatBalloon* notice = nullptr;
    // The conditional picks which of the two pointers is assigned. This works because the list
    // holds just these two panels; whatever is not the notice lands in announcement.
    for (const auto& b : ChatBalloonList()) (b->speakerId == kBalloonNotice ? notice : announcement) = b.get();
    ASSERT_NE(announcement, nullptr);
    ASSERT_NE(notice, nullptr);
    const platform::Rect shown = NoticeRect(*notice, LastAnnouncementRect());
    EXPECT_EQ(shown.top, notice->frame[1] + (announcement->frame[3] - announcement->frame[1]));

    // Two announcements (0 and -14): the notice moves by the later one's height.
    const std::vector<ChatBalloon> panels = {Panel(0, {10, 10, 200, 50}), Panel(-14, {10, 10, 300, 90})};
    platform::Rect last{};
    for (const ChatBalloon& b : panels) last = platform::Rect{b.frame[0], b.frame[1], b.frame[2], b.frame[3]};
    // The loop leaves the second panel in last, 90 - 10 = 80 high, so the notice's top moves from
    // 20 to 100. The first panel's height of 40 would give 60.
    EXPECT_EQ(NoticeRect(Panel(-9, {0, 20, 100, 60}), last).top, 100);
}

TEST_F(SpeechBalloonsTest, OnlyACharacterInTranceOfTypesZeroToThreeTakesATranceFrame) {
    auto* own = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::Get()->FindChara(kOwnId));
    // The cast gives null for a missing character or one of another class, so the test stops here
    // before own is used.
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(BalloonFrameSetIndex(kOwnId), 0);
    own->SitOnCharacter(9999, 2);
    EXPECT_EQ(BalloonFrameSetIndex(kOwnId), 0) << "out of trance";
    own->SetPossession(true, 9999);
    // The seat of type 2 was not enough by itself; with possession on, it gives set 3. Index 0 is
    // the ordinary set, which the cases outside the rule fall back to.
    EXPECT_EQ(BalloonFrameSetIndex(kOwnId), 3);
    // Possession stays on here, so the type alone sends the index back to 0.
    own->SitOnCharacter(9999, 5);
    EXPECT_EQ(BalloonFrameSetIndex(kOwnId), 0) << "trance type 5";
    EXPECT_EQ(BalloonFrameSetIndex(424242), 0) << "no such character";
    own->SetPossession(false, -1);
    own->LeaveCharacterSeat();

    const platform::Rect screen{0, 0, 1024, 768};
    struct Case {
        platform::Rect r;
        bool shown;
    };
    // Touching an edge is not enough: a left side at 1024 or a bottom at 0 is off the screen. One
    // unit inside is enough, as with a right side at 1, and so is a part hanging over the bottom.
    for (const Case c : {Case{{-50, 10, -1, 40}, false}, Case{{-50, 10, 1, 40}, true}, Case{{1024, 0, 1100, 40}, false},
                         Case{{100, 760, 200, 800}, true}, Case{{100, -60, 200, 0}, false}}) {
        EXPECT_EQ(BalloonOnScreen(Panel(kOwnId, c.r), screen), c.shown) << c.r.left << "," << c.r.top;
    }
}

}  // namespace
