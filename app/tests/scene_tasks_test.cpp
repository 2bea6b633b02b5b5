#include "app/scene_tasks.h"

#include <gtest/gtest.h>

#include "app/ingame_utils.h"
#include "app/tests/scene_test_support.h"
#include "field/camera.h"
#include "field/weather.h"
#include "media/sound_manager.h"

namespace {

class SoundTaskTest : public scene_test::SceneTest {
protected:
    SoundTaskTest() {
        for (int32_t n : {1, 2, 7}) music_.RegisterMusic(n);
        music_.Stop();
    }
    ~SoundTaskTest() override {
        StopSpecialBgm();
        music_.Stop();
    }
    CCtrl_SndBGM& music_ = *CMgr_3DSound::GetInstance().GetBGMControl();
};

TEST_F(SoundTaskTest, RequestsFadeTheOldMusicOutBeforeTheNewStarts) {
    PlayBgm(1);
    Frame();
    EXPECT_EQ(music_.GetNumber(), 1);
    EXPECT_TRUE(music_.IsPlaying());
    EXPECT_EQ(music_.GetFadeMode(), 1);  // faded in
    Frame();

    PlayBgm(1);  // the music already playing: nothing changes
    EXPECT_EQ(music_.GetFadeMode(), 0);
    PlayBgm(2);
    EXPECT_EQ(music_.GetFadeMode(), 2);  // the old one fades out first
    Frame(0.016f);
    EXPECT_EQ(music_.GetNumber(), 1);
    Frame(0.05f);  // faded out: the next frame starts the new one
    Frame(0.016f);
    EXPECT_EQ(music_.GetNumber(), 2);
    EXPECT_TRUE(music_.IsPlaying());

    RestartBgm();
    Frame();
    EXPECT_EQ(music_.GetNumber(), 2);
    EXPECT_EQ(music_.GetFadeMode(), 0);  // no fade-in on a restart
}

TEST_F(SoundTaskTest, UnknownMusicClearsTheRequestAndIsNotRetried) {
    static int32_t unknown = 1000;  // a number no earlier run registered
    ++unknown;
    PlayBgm(unknown);
    Frame();
    EXPECT_FALSE(music_.IsPlaying());
    music_.RegisterMusic(unknown);
    Frame();
    EXPECT_FALSE(music_.IsPlaying());
}

TEST_F(SoundTaskTest, SpecialMusicHoldsRequestsUntilItStops) {
    PlayBgm(1);
    Frame();
    PlaySpecialBgm(500);
    EXPECT_EQ(GameStateFlags & 0x10, 0x10u);
    EXPECT_EQ(music_.GetState(), CCtrl_SndBGM::kPaused);
    EXPECT_FALSE(IsSpecialBgmFinished());

    PlayBgm(7);
    Frame();
    Frame();
    EXPECT_FALSE(music_.IsPlaying());  // waits for the special music
    StopSpecialBgm();
    EXPECT_EQ(GameStateFlags & 0x10, 0u);
    Frame();
    EXPECT_EQ(music_.GetNumber(), 7);
    EXPECT_TRUE(music_.IsPlaying());
}

TEST_F(SoundTaskTest, ListenerFollowsTheCameraHorizontally) {
    CCamera::SetEyePosition(0, 50, 0);
    CCamera::SetTarget(30, 0, 40);
    Frame();
    const float* listener = CMgr_3DSound::GetInstance().GetListenerPosition();
    EXPECT_EQ(listener[0], 30.0f);
    EXPECT_NEAR(listener[3], 0.6f, 1e-6f);  // front (0.6, 0, 0.8)
    EXPECT_EQ(listener[4], 0.0f);
    EXPECT_NEAR(listener[5], 0.8f, 1e-6f);
    EXPECT_EQ(listener[7], 1.0f);  // top
}

TEST_F(SoundTaskTest, WeatherTasksOwnTheirManagers) {
    ASSERT_NE(GetWeatherManager(), nullptr);
    ASSERT_NE(GetWeatherManager2(), nullptr);
    Frame(0.5f);
    EXPECT_EQ(GetWeatherManager()->GetElapsed(), 0.5f);
    Task_DrawTree(GetRootTask(), 7, 0);
    Task_DrawTree(GetRootTask(), 10, 0);
    EXPECT_EQ(GetWeatherManager2()->GetDraws(), 1);

    KillRootTask();  // the tasks' kill deletes the managers
    EXPECT_EQ(GetWeatherManager(), nullptr);
    SetWeatherCreationFails(true);
    InitGameTasks();  // no managers: the tasks do nothing
    Frame();
    Task_DrawTree(GetRootTask(), 7, 0);
    EXPECT_EQ(GetWeatherManager2(), nullptr);
    SetWeatherCreationFails(false);
}

TEST(InGameUtils, AmountColoursAndRanges) {
    struct Case {
        int64_t amount;
        uint32_t colour;
    };
    const Case cases[] = {{-5, 0xffffffff}, {999, 0xffffffff}, {1000, 0xff00cc00}, {99999, 0xff0099ff},
                          {9999999999LL, 0xffccffff}, {10000000000LL, 0xffffcc99}, {100000000000LL, 0xffff9999}};
    for (const Case& c : cases) EXPECT_EQ(GetAmountColor(c.amount), c.colour) << c.amount;

    SetRenderRange(0, 0);
    EXPECT_EQ(GetRenderRange(0), 1);
    SetRenderRange(2, 80);
    SetRenderRange(5, 9);  // no such kind
    EXPECT_EQ(GetRenderRange(5), 120);
    EXPECT_EQ(GetEffectRenderRange(), 1);
    CCamera::SetMode(24);
    EXPECT_EQ(GetRenderRange(2), 128);
    EXPECT_EQ(GetEffectRenderRange(), 128);
    CCamera::SetMode(0);
    SetRenderRange(0, 1);
    SetRenderRange(2, 1);

    EXPECT_EQ(GetCodePageByIndex(2), 874);
    EXPECT_EQ(GetCodePageByIndex(5), -1);
    EXPECT_EQ(GetCodePageByIndex(-1), -1);
    const Dhms d = SecondsToDHMS(90061);
    EXPECT_EQ(d.days * 1000000 + d.hours * 10000 + d.minutes * 100 + d.seconds, 1010101);
}

TEST(InGameUtils, TextFlagsAndWeaponClasses) {
    EXPECT_EQ(TextFlagsForColor(0xff86411f), 0);
    EXPECT_EQ(TextFlagsForColor(0xff123456), 8);
    EXPECT_EQ(TextFlagsForRed(0xffff0000), 8);
    EXPECT_EQ(TextFlagsForColor(0xffff0000), 0);
    EXPECT_EQ(TextFlagsForWhite(0xffffffff), 8);
    EXPECT_EQ(TextFlagsForWhite(0xff000000), 0);

    EXPECT_EQ(WeaponClassOfType(0, false), 0xa00);
    EXPECT_EQ(WeaponClassOfType(6, false), 0xa01);
    EXPECT_EQ(WeaponClassOfType(6, true), 0xa03);
    EXPECT_EQ(WeaponClassOfType(3, true), 0xa01);
    EXPECT_EQ(WeaponClassOfType(17, false), 0xa04);
    EXPECT_EQ(WeaponClassOfType(21, false), 0xa02);
    EXPECT_EQ(WeaponClassOfType(18, false), 0);
    EXPECT_EQ(GetOwnWeaponClass(), -1);  // no own player
}

}  // namespace
