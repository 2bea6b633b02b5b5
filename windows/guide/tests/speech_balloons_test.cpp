// The balloons as the desktop draws them: character balloons with their tail
// and only where they meet the screen, announcements in their fonts, and a
// notice below the last announcement.
#include <gtest/gtest.h>

#include "game/chat_balloons.h"
#include "services/settings/client_settings.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/guide/speech_balloons.h"

namespace {

class SpeechBalloonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearChatBalloons();
        saved_ = GetClientSettings();
        GetClientSettings().block.SettingsFlags = kSettingsBalloonNormal;
        GetBalloonHooks() = BalloonHooks{};
        BalloonHooks& h = GetBalloonHooks();
        h.tick = [] { return 1000u; };
        h.extent = [](const std::u16string& text, int32_t, int32_t) {
            return std::pair<int32_t, int32_t>{static_cast<int32_t>(text.size()) * 6, 12};
        };
        h.desktopRight = [] { return 800; };
        h.kindFlags = [](int32_t) { return 0x2u; };
        h.charaExists = [](int32_t) { return true; };
        // Speaker 5 stands on the screen, speaker 6 far to its left.
        h.overheadPoint = [](int32_t id) {
            return std::array<float, 3>{id == 6 ? -900.0f : 100.0f, 200.0f, id == 5 ? 0.5f : 0.7f};
        };
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 800, 600},
                                  nullptr, 0),
                  1);
    }
    void TearDown() override {
        ClearChatBalloons();
        GetBalloonHooks() = DefaultBalloonHooks();
        GetClientSettings() = saved_;
        if (desktop_.IsCreated()) desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
    }
    vanta::CCtrlDesktop desktop_;
    ClientSettings saved_;
};

TEST_F(SpeechBalloonsTest, CharacterBalloonsOnTheScreenAreDrawnWithTheirTail) {
    ShowChatBalloon(5, u"Mind the wolves!", 0, nullptr, 0);
    ShowChatBalloon(6, u"Far away", 0, nullptr, 0);
    ShowChatBalloon(0, u"News", 0, nullptr, 0);
    UpdateChatBalloons();
    const std::vector<BalloonDrawing> drawn = SpeechBalloonDrawings();
    ASSERT_EQ(drawn.size(), 1u) << "the balloon off the screen and the announcement are not drawn here";
    EXPECT_EQ(drawn[0].text, u"Mind the wolves!");
    EXPECT_TRUE(drawn[0].tail);
    EXPECT_EQ(drawn[0].fontSlot, 2);
    EXPECT_EQ(drawn[0].colour, kBalloonColourCharacter);
    EXPECT_LT(drawn[0].frame[1], 200 - 12) << "the body above the speaker's head point";
    EXPECT_EQ(drawn[0].frame[3], 216) << "the tail's 16 pixels reach down past it";
    EXPECT_LE(drawn[0].frame[0], 100);
    EXPECT_GE(drawn[0].frame[2], 100);
}

TEST_F(SpeechBalloonsTest, ANoticeStandsBelowTheLastAnnouncement) {
    ShowChatBalloon(kBalloonNotice, u"Notice", 0, nullptr, 0);
    std::vector<BalloonDrawing> drawn = AnnouncementAndNoticeDrawings();
    ASSERT_EQ(drawn.size(), 1u);
    const int32_t alone = drawn[0].frame[1];

    ShowChatBalloon(kBalloonLargeAnnouncement, u"The gates open at dusk", 0, nullptr, 0);
    drawn = AnnouncementAndNoticeDrawings();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, u"The gates open at dusk");
    EXPECT_EQ(drawn[0].fontSlot, 3) << "the large announcement's font";
    EXPECT_FALSE(drawn[0].tail);
    EXPECT_EQ(drawn[1].text, u"Notice");
    EXPECT_EQ(drawn[1].frame[1], alone + (drawn[0].frame[3] - drawn[0].frame[1]))
        << "moved down by the announcement's height";
    EXPECT_TRUE(SpeechBalloonDrawings().empty());
}

}  // namespace
