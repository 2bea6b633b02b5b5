/*
 * Exercises small shared helpers (MD5 text, blocked names, the UTF-8 mark, the login user id), the
 * growth of PointerArray and the option accessors. Several of these work on process-wide objects,
 * so the tests clear what they changed. The option tests run on a headless window system with
 * default settings, and their fixture puts the sound state back afterwards.
 */
#include "services/util/shared_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "services/settings/client_settings.h"
#include "core/util/md5_hex_string.h"
#include "media/sound_options.h"
#include "services/util/option_accessors.h"
#include "chara/chara_mng_services.h"
#include "effect/effect_manager.h"
#include "field/map_sound.h"
#include "game/member_lists.h"
#include "media/sound_manager.h"
#include "media/voice_manager.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"

namespace {

TEST(Md5HexString, Rfc1321VectorsAsLowerCaseHex) {
    EXPECT_STREQ(Md5HexString(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_STREQ(Md5HexString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_STREQ(Md5HexString("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // The bytes end at the first zero byte.
    EXPECT_STREQ(Md5HexString("abc\0def"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(SharedHelpers, BlockedNames) {
    // The list is a singleton, so it is cleared on entry and again at the end.
    BlockList::GetInstance().Clear();
    BlockList::GetInstance().Add(u"Mallory");
    EXPECT_TRUE(IsBlockedName(u"Mallory"));
    EXPECT_FALSE(IsBlockedName(u"Alice"));
    EXPECT_FALSE(IsBlockedName(u""));
    EXPECT_FALSE(IsBlockedName(nullptr));
    // Even after an empty name has been added, an empty name does not count as blocked.
    BlockList::GetInstance().Add(u"");
    EXPECT_FALSE(IsBlockedName(u""));
    BlockList::GetInstance().Clear();
}

TEST(SharedHelpers, Utf8Mark) {
    const uint8_t marked[] = {0xEF, 0xBB, 0xBF, 'a'};
    EXPECT_TRUE(HasUtf8Bom(marked, 4));
    // The three mark bytes alone are enough; no text has to follow them.
    EXPECT_TRUE(HasUtf8Bom(marked, 3));
    // Two bytes are too short for the mark, although both of them match.
    EXPECT_FALSE(HasUtf8Bom(marked, 2));
    EXPECT_FALSE(HasUtf8Bom(marked + 1, 3));
    EXPECT_FALSE(HasUtf8Bom(nullptr, 3));
}

TEST(SharedHelpers, LoginUserIdKeepsAtMost63Bytes) {
    const std::string seventy(70, '7');
    SetLoginUserId(seventy.c_str(), seventy.size());
    EXPECT_EQ(std::string(GetLoginUserIdBytes()), seventy.substr(0, 63));
    SetLoginUserId("12345", 5);
    EXPECT_EQ(std::string(GetLoginUserIdBytes()), "12345");  // the longer id is cleared
    // The length argument decides, not the closing zero: 4 of the 9 digits are kept.
    SetLoginUserId("123456789", 4);
    EXPECT_EQ(std::string(GetLoginUserIdBytes()), "1234");
    // A null pointer empties the id, whatever length comes with it.
    SetLoginUserId(nullptr, 10);
    EXPECT_EQ(std::string(GetLoginUserIdBytes()), "");
}

TEST(PointerArray, ReserveGrowth) {
    PointerArray a;
    EXPECT_EQ(a.Reserve(-1), kE_INVALIDARG);
    // A small first request is raised to 16 places.
    EXPECT_EQ(a.Reserve(5), 0);
    EXPECT_EQ(a.Capacity(), 16);
    // Doubling 16 gives 32, which is still short of 40, so the capacity becomes exactly the 40
    // asked for.
    EXPECT_EQ(a.Reserve(40), 0);
    EXPECT_EQ(a.Capacity(), 40);
    // Reserving 0 gives the storage back, so the adds below start again from nothing.
    EXPECT_EQ(a.Reserve(0), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.Data(), nullptr);

    int items[20];
    // The seventeenth add goes past the first 16 places and makes the array grow.
    for (int& item : items) ASSERT_TRUE(a.Add(&item));
    EXPECT_EQ(a.Capacity(), 32);  // 16 doubled
    EXPECT_EQ(a.Reserve(20), 0);  // already large enough
    EXPECT_EQ(a.Capacity(), 32);
    ASSERT_EQ(a.Reserve(100), 0);
    ASSERT_EQ(a.Length(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.At(i), &items[i]) << i;  // contents kept
}

TEST(PointerArray, ReserveFromSixteenToTwentyDoubles) {
    PointerArray a;
    ASSERT_EQ(a.Reserve(16), 0);
    // 20 lies between 16 and its double, so the doubled size wins over the exact request.
    ASSERT_EQ(a.Reserve(20), 0);
    EXPECT_EQ(a.Capacity(), 32);
}

class OptionAccessorsTest : public ::testing::Test {
protected:
    OptionAccessorsTest() : windows_(std::make_unique<platform::HeadlessWindowBackend>()), installed_(windows_) {
        // The class has to be registered before a window can be created by its name.
        windows_.RegisterClass({u"VYR", 0, nullptr});
        window_ = windows_.CreateWindowEx(0, u"VYR", u"vyr", 0, {0, 0, 64, 64});
        GetClientSettings() = ClientSettings{};
    }
    ~OptionAccessorsTest() override {
        // The controller pointers are dropped before Release, because a test may have set one to a
        // controller made by the manager that is released here.
        SetCharaMngSEControl(nullptr);
        SetEffectMngSEControl(nullptr);
        SetMapSEControl(nullptr);
        CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
        sound.Release();
        // The manager and the voice manager outlive the test, so full volume is restored: 1.0 on
        // the sound manager's scale, 100 on the voice scale.
        sound.SetBgmVolume(1.0f);
        sound.SetSeVolume(1.0f);
        sound.GetBGMControl()->SetVolume(1.0f);
        GetVoiceManager().SetVolume(100);
    }

    // Members are built in this order and destroyed in reverse, so the window system exists before
    // installed_ takes it and outlasts it.
    platform::WindowSystem windows_;
    platform::ScopedWindowSystem installed_;
    platform::WindowHandle window_;
};

TEST_F(OptionAccessorsTest, FlagsFromTheSettings) {
    SettingsBlock& s = GetClientSettings().block;
    // Music and sound effects are read from SettingsFlags, voice from SettingsFlags2; both words
    // are set in each half so that no flag carries over.
    s.SettingsFlags = kSettingsBGMOn;
    s.SettingsFlags2 = 0;
    EXPECT_TRUE(IsBgmOn());
    EXPECT_FALSE(IsSoundEffectOn());
    EXPECT_FALSE(IsVoiceOn());
    s.SettingsFlags = kSettingsSEOn;
    s.SettingsFlags2 = kSettings2VCOn;
    EXPECT_FALSE(IsBgmOn());
    EXPECT_TRUE(IsSoundEffectOn());
    EXPECT_TRUE(IsVoiceOn());
}

TEST_F(OptionAccessorsTest, BalloonTimeTestsShortFirst) {
    // The last two rows set two bits at once: short beats long with 150, and normal beats long
    // with 300. With no bit set the time is 0.
    const struct {
        uint32_t flags;
        int32_t ms;
    } cases[] = {
        {0, 0},
        {kSettingsBalloonShort, 150},
        {kSettingsBalloonNormal, 300},
        {kSettingsBalloonLong, 500},
        {kSettingsBalloonShort | kSettingsBalloonLong, 150},
        {kSettingsBalloonNormal | kSettingsBalloonLong, 300},
    };
    for (const auto& c : cases) {
        GetClientSettings().block.SettingsFlags = c.flags;
        EXPECT_EQ(GetBalloonCharTime(), c.ms) << c.flags;
    }
}

TEST_F(OptionAccessorsTest, VolumesReachTheSoundObjects) {
    CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
    ASSERT_TRUE(sound.Create(window_, 2, 2, 44100, 16));
    // Set apart from the master volume, so that the 0.5 read back below shows that SetBgmVolume
    // left it alone.
    sound.GetBGMControl()->SetVolume(0.5f);
    // The option is a percentage and the sound manager takes a fraction, so 40 becomes 0.4.
    SetBgmVolume(40);
    EXPECT_FLOAT_EQ(GetBgmVolume(), 0.4f);
    // The music keeps its own volume below the master volume.
    EXPECT_FLOAT_EQ(sound.GetBGMControl()->GetSetVolume(), 0.5f);

    // Every controller of the manager re-applies its sounds' volumes.
    CCtrl_SndSE* general = sound.CreateSEControl();
    CCtrl_SndSE* chara = sound.CreateSEControl();
    SetCharaMngSEControl(chara);
    ASSERT_TRUE(general && chara);
    SetSoundEffectVolume(25);
    EXPECT_FLOAT_EQ(GetSoundEffectVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.GetSeVolume(), 0.25f);

    // The voice volume stays a whole number and is held within 0 to 100: 150 becomes 100 and -3
    // becomes 0.
    SetVoiceVolume(150);
    EXPECT_EQ(GetVoiceVolume(), 100);
    SetVoiceVolume(-3);
    EXPECT_EQ(GetVoiceVolume(), 0);
    SetVoiceVolume(70);
    EXPECT_EQ(GetVoiceVolume(), 70);
}

}  // namespace
