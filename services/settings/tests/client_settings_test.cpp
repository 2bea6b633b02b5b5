/*
 * Checks how the client settings reach memory and get back to disk: from the UTF-16 ini form, from
 * the older binary layout, from option defaults in description text, and when no file exists.
 * InitClientSettings picks the form by the file's content, loads it and repairs the values, while
 * SaveSettingsIni writes the ini form from the same global object. A test therefore puts bytes at
 * the fixture's path, runs one of these calls, then reads the global settings or the saved file.
 * The skin name, voice mute, text table and portal flag are process-wide too, so the fixture
 * resets them before each test.
 */
#include "services/settings/client_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "services/settings/hardware_cursor.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "core/ui/ui_sprite.h"
#include "media/sound_options.h"
#include "media/voice_manager.h"
#include "platform/os/process.h"
#include "ui/toolkit/window_alpha.h"

namespace fs = std::filesystem;

namespace {

using vyr_test::Le;

class ClientSettingsTest : public ::testing::Test {
protected:
    // The process id in the file name keeps test processes running side by side off each other's
    // file. A file left by an earlier run is removed first, because InitClientSettings would load
    // it in the tests that expect none.
    ClientSettingsTest()
        : path_(fs::temp_directory_path() / ("vyr_settings_" + std::to_string(platform::GetProcessId()) + ".ini")) {
        fs::remove(path_);
        SetSettingsPath(path_.string());
        GetClientSettings() = ClientSettings{};
        GetTextTable().Clear();
        SetUiSkinName("");
        GetVoiceManager().SetMute(0);
        InstallSoundOptionHooks();
        PortalStartFlag = 0;
    }
    ~ClientSettingsTest() override {
        fs::remove(path_);
        GetTextTable().Clear();
    }
    // Puts the little-endian byte order mark in front of the text. The temporary stream closes at
    // the end of the statement, so the bytes are on disk before the caller loads them.
    void WriteIni(std::u16string_view text) { std::ofstream(path_, std::ios::binary) << "\xFF\xFE" + Le(text); }
    std::string FileBytes() const { return vyr_test::ReadBytes(path_); }
    // Drops the two bytes of the byte order mark without looking at them. A file shorter than that
    // gives an empty text, since the start passed to substr never exceeds the size.
    std::u16string FileText() const {
        const std::string bytes = FileBytes();
        return vyr_test::FromLe(std::string_view(bytes).substr(bytes.size() < 2 ? bytes.size() : 2));
    }
    SettingsBlock& Block() { return GetClientSettings().block; }
    fs::path path_;
};

TEST_F(ClientSettingsTest, CheckSectionAloneGivesTheFileDefaults) {
    // The check section is what marks a file as the ini form. With nothing else in it, each key is
    // missing and takes its default text, unlike the case without a file, where WinX stays 0.
    WriteIni(u"[CheckVYR]\r\nOK\r\n");
    InitClientSettings(u"");
    const SettingsBlock& b = Block();
    EXPECT_EQ(b.WinX, 1024);
    EXPECT_EQ(b.WinY, 768);
    EXPECT_EQ(b.FullBPP, 16);
    EXPECT_EQ(b.MobHPBarType, 2);
    EXPECT_EQ(b.OptionValues[34], 1);  // SimpleModel
    EXPECT_EQ(b.OptionValues[40], 1);  // BGLoading
    EXPECT_EQ(b.OptionValues[kOptionHybridType], 1);
    // Masking three bits and expecting one also proves that music and sound effects are off by
    // default.
    EXPECT_EQ(b.SettingsFlags & (kSettingsCamToChrFront | kSettingsBGMOn | kSettingsSEOn), kSettingsCamToChrFront);
    EXPECT_EQ(b.SettingsFlags & kSettingsBalloonNormal, kSettingsBalloonNormal);
    EXPECT_EQ(b.SettingsFlags2, kSettings2JobChatLogEnable | kSettings2VCOn);
    EXPECT_EQ(b.LogWinType, 0x1FFu);
    EXPECT_EQ(b.JobLogChatWinType, 0x3Fu);
    EXPECT_EQ(b.RenderRangeShadow, 30);
    EXPECT_EQ(b.InactiveWinAlpha, 192);
    EXPECT_EQ(GetWindowAlphaValues().inactiveWindow, 192);
    EXPECT_EQ(b.BGMVol, 50);
    EXPECT_EQ(b.SEVol, 50);
    for (int i = 59; i <= 62; ++i) EXPECT_EQ(b.OptionValues[i], -1);
    // Defaults of option values 18 to 29. They are not simply ascending: entry 1 is 2, so
    // OptionValues[19] becomes 2, and the number 10 does not occur.
    const int toolInfo[12] = {0, 2, 3, 1, 4, 5, 8, 6, 11, 9, 12, 7};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(b.OptionValues[18 + i], toolInfo[i]);
    EXPECT_TRUE(IsHardwareCursor());
    EXPECT_FALSE(GetVoiceManager().IsMuted());
    EXPECT_EQ(ClientStateWord, 2u);
}

TEST_F(ClientSettingsTest, OutOfRangeValuesAreRepaired) {
    // Each value breaks its key's rule in a different way. The repair value need not be the
    // default of a missing key: BGMVol=101 ends at 70, while a file without BGMVol gives 50.
    WriteIni(u"[CheckVYR]\r\nOK\r\n[FullScreen]\r\nFullBPP=24\r\n[Login]\r\nSlot=-5\r\n"
             u"[Render]\r\nBalloon=7\r\nMiniMapAlpha=300\r\nLogFontSize=9\r\nBarPos=4\r\nRenderRangeChara=0\r\n"
             u"WarehouseFilter=-3\r\nBalloonDispTime=MEDIUM\r\n"
             u"[Ctrl]\r\nCameraType=2\r\nHybridType=5\r\n[Snd]\r\nBGMVol=101\r\nVCOn=0\r\n[Env]\r\nLogWinType=\r\n"
             u"SoftWareCursor=1\r\n");
    InitClientSettings(u"");
    const SettingsBlock& b = Block();
    EXPECT_EQ(b.FullBPP, 16);
    EXPECT_EQ(b.Slot, -1);
    EXPECT_EQ(b.Balloon, 1);
    EXPECT_EQ(b.MiniMapAlpha, 255);
    EXPECT_EQ(b.LogFontSize, 1);
    EXPECT_EQ(b.BarPos, 0);
    EXPECT_EQ(b.RenderRangeChara, 120);
    EXPECT_EQ(b.WarehouseFilter, 0);
    EXPECT_EQ(b.CameraType, 0);
    EXPECT_EQ(b.OptionValues[kOptionHybridType], 1);
    EXPECT_EQ(b.BGMVol, 70);
    EXPECT_EQ(b.LogWinType, 0x1FFu);  // present but empty
    // An unknown word clears all three duration bits, whereas a missing key selects the normal
    // duration.
    EXPECT_EQ(b.SettingsFlags & (kSettingsBalloonShort | kSettingsBalloonNormal | kSettingsBalloonLong), 0u);
    EXPECT_EQ(b.SettingsFlags2 & kSettings2VCOn, 0u);
    EXPECT_TRUE(GetVoiceManager().IsMuted());
    EXPECT_FALSE(IsHardwareCursor());

    // With no duration bit set there is no word to write, so the key is left out of the file.
    // SoftWareCursor has no field in the settings; its 1 is written from the state of the hardware
    // cursor switch.
    SaveSettingsIni();
    const std::u16string saved = FileText();
    EXPECT_EQ(saved.find(u"BalloonDispTime"), std::u16string::npos);
    EXPECT_NE(saved.find(u"SoftWareCursor=1\r\n"), std::u16string::npos);
}

TEST_F(ClientSettingsTest, SavedFileReadsBackWithTextsOutsideAscii) {
    // No file exists yet, so this only leaves a cleared and repaired block for the assignments
    // below to build on.
    InitClientSettings(u"");
    ClientSettings& s = GetClientSettings();
    std::strcpy(s.loginServerName, "\xE6\x9D\xB1\xE4\xBA\xAC-1");  // UTF-8, system ANSI here
    std::strcpy(s.host, "login.example");
    s.port = 7000;
    std::strcpy(s.block.ID, "j\xC3\xBCrgen");
    std::strcpy(s.block.SavedPassword, "hunter2");
    // The byte counts include the terminator: three characters plus one make 8 bytes here, and
    // five plus one make 12 for the font name below.
    std::memcpy(s.block.MacroName2, u"\u30DE\u30AF\u30ED", 8);
    std::memcpy(s.block.fontname[1], u"Serif", 12);
    s.block.SettingsFlags |= kSettingsKeepID | kSettingsWeaponEverVisible | kSettingsKeepLogin;
    s.block.SettingsFlags2 |= kSettings2EditCut;
    s.block.OptionValues[67] = 12;
    s.block.Slot = 3;
    ASSERT_TRUE(SetUiSkinName("blue"));
    SaveSettingsIni();

    const std::u16string text = FileText();
    EXPECT_EQ(FileBytes().substr(0, 2), "\xFF\xFE");
    // Searching backwards from position 0 can match only at the start, so this fixes the order of
    // the first sections as well as the converted server name.
    EXPECT_EQ(text.rfind(u"[CheckVYR]\r\nOK\r\n[Network]\r\nLoginSvName=\u6771\u4EAC-1\r\n", 0), 0u);
    // The saved password stays out of the ini form altogether, which is why it reads back empty
    // further down.
    EXPECT_EQ(text.find(u"hunter2"), std::u16string::npos);
    EXPECT_NE(text.find(u"fontname1=Serif\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"UIType=1\r\n"), std::u16string::npos);
    EXPECT_EQ(text.find(u"KphUser"), std::u16string::npos);  // only with the KPH login switch

    // Memory is wiped so that the values checked next can come only from the file. The reference s
    // stays valid because the global object is assigned to, not replaced.
    GetClientSettings() = ClientSettings{};
    SetUiSkinName("");
    InitClientSettings(u"");
    EXPECT_STREQ(s.loginServerName, "\xE6\x9D\xB1\xE4\xBA\xAC-1");
    EXPECT_STREQ(s.host, "login.example");
    EXPECT_EQ(s.port, 7000);
    EXPECT_STREQ(s.block.ID, "j\xC3\xBCrgen");
    EXPECT_STREQ(s.block.SavedPassword, "");
    EXPECT_EQ(std::u16string(s.block.MacroName2), u"\u30DE\u30AF\u30ED");
    EXPECT_EQ(s.block.fontname[1][0], u'\0');  // font names are not read from the ini form
    EXPECT_EQ(s.block.SettingsFlags & (kSettingsWeaponEverVisible | kSettingsKeepLogin),
              kSettingsWeaponEverVisible | kSettingsKeepLogin);
    EXPECT_EQ(s.block.SettingsFlags2 & kSettings2EditCut, kSettings2EditCut);
    EXPECT_EQ(s.block.OptionValues[67], 12);
    EXPECT_EQ(s.block.Slot, 3);
    EXPECT_STREQ(GetUiSkinName(), "blue");
}

// The id text is written only when it is kept and the portal did not start the client. Without the
// KPH switch a withheld id still leaves an empty ID line; with the switch on and the id not kept,
// that line is absent and the portal ids are written empty.
TEST_F(ClientSettingsTest, SavedIdsFollowKeepIdPortalStartAndTheKphSwitch) {
    struct Case {
        bool keepId;
        uint8_t portal;
        bool kph;
        // Compared as one run of text, so an extra, missing or reordered line inside it fails the
        // case.
        const char16_t* expected;  // the [Login] section as written
    };
    const Case cases[] = {
        {false, 0, false, u"[Login]\r\nID=\r\nSlot=0\r\n"},
        {true, 0, false, u"[Login]\r\nID=me\r\nSlot=0\r\n"},
        {true, 1, false, u"[Login]\r\nID=\r\nSlot=0\r\n"},
        {false, 0, true, u"[Login]\r\nID_T=\r\nID_P=\r\nID_V=\r\nID_O=\r\nSlot=0\r\nKphUser=0\r\nLogin=0\r\n"},
        {true, 0, true, u"[Login]\r\nID=me\r\nID_T=t\r\nID_P=\r\nID_V=\r\nID_O=\r\nSlot=0\r\nKphUser=0\r\nLogin=0\r\n"},
    };
    for (const Case& c : cases) {
        GetClientSettings() = ClientSettings{};
        GetTextTable().Clear();
        if (c.kph) {
            // The switch is a row of the text table, so clearing the table above turns it off
            // again. The length leaves out the array's terminating null.
            const char csv[] = "LOCAL_SYSTEM_KPH_LOGIN_ENABLE,\"1\"\r\n";
            ASSERT_TRUE(GetTextTable().Load(csv, sizeof csv - 1));
        }
        std::strcpy(Block().ID, "me");
        std::strcpy(Block().ID_T, "t");
        if (c.keepId) Block().SettingsFlags |= kSettingsKeepID;
        PortalStartFlag = c.portal;
        SaveSettingsIni();
        // The portal value is widened to int because a uint8_t would be printed as a character.
        EXPECT_NE(FileText().find(c.expected), std::u16string::npos) << c.keepId << int{c.portal} << c.kph;
    }
}

// A cut text keeps room for its terminator: 64 bytes hold 63 letters, or 21 kana of three bytes
// each. MacroName2 is checked at the end to show that the long MacroName1 did not run over into
// it.
TEST_F(ClientSettingsTest, OverLongTextsAreCut) {
    const std::u16string longId(100, u'x');
    const std::u16string kana(100, u'\u3042');  // three UTF-8 bytes each
    WriteIni(u"[CheckVYR]\r\nOK\r\n[Login]\r\nID=" + longId + u"\r\nID_T=" + kana +
             u"\r\n[Env]\r\nMacroName1=" + std::u16string(20, u'm') + u"\r\n[Render]\r\nSkin=" +
             std::u16string(600, u's') + u"\r\n");
    InitClientSettings(u"");
    EXPECT_EQ(std::string(Block().ID), std::string(63, 'x'));
    EXPECT_EQ(std::strlen(Block().ID_T), 63u);  // 21 whole characters
    EXPECT_EQ(std::u16string(Block().MacroName1), std::u16string(16, u'm'));
    EXPECT_EQ(std::strlen(Block().Skin), 255u);
    EXPECT_EQ(Block().MacroName2[0], u'\0');
}

// The older byte layout, written by hand field by field.
std::string LegacyFile(const char* password) {
    // The layout is 128 bytes of server name, 128 of host, a 4-byte port and then the settings
    // block at byte 260. Anything not set here stays zero.
    std::string bytes(kLegacySettingsSize, '\0');
    std::memcpy(&bytes[0], "server-a", 8);
    std::memcpy(&bytes[128], "10.0.0.1", 8);
    bytes[256] = 0x58;  // port 7000 = 0x1B58
    bytes[257] = 0x1B;
    // Writes a value in little-endian order at an offset inside the block: 1280 is 0x500, so
    // put32(0, 1280) stores 00 05 00 00 from byte 260 on.
    auto put32 = [&](size_t blockOffset, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[260 + blockOffset + i] = static_cast<char>(v >> (8 * i));
    };
    put32(0, 1280);
    put32(408, kSettingsFullScreenOn | 0x1000);  // a run-time bit is kept too
    put32(644, 77);                              // InactiveWinAlpha
    put32(3024 + 4 * 46, 9);                     // a run-time option value
    char field[64] = {};
    std::strcpy(field, password);
    // Scrambling works on all 64 bytes of the field, so the text is first placed in a zeroed
    // buffer of that size. The same call undoes it on loading.
    ScrambleSettingsBlock(field);
    std::memcpy(&bytes[260 + 20], field, 64);
    bytes[260 + 464] = 'M';  // MacroName1 "M"
    bytes[260 + 3295] = 0x7F;
    return bytes;
}

TEST_F(ClientSettingsTest, LegacyLayoutIsRestoredWithThePasswordUnscrambled) {
    const std::string bytes = LegacyFile("secret");
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    std::ofstream(path_, std::ios::binary) << bytes;
    InitClientSettings(u"");
    const ClientSettings& s = GetClientSettings();
    EXPECT_STREQ(s.loginServerName, "server-a");
    EXPECT_STREQ(s.host, "10.0.0.1");
    EXPECT_EQ(s.port, 7000);
    EXPECT_EQ(s.block.WinX, 1280);
    EXPECT_EQ(s.block.SettingsFlags, kSettingsFullScreenOn | 0x1000u);
    EXPECT_EQ(s.block.InactiveWinAlpha, 77);
    EXPECT_EQ(s.block.OptionValues[46], 9);
    EXPECT_STREQ(s.block.SavedPassword, "secret");
    EXPECT_EQ(s.block.MacroName1[0], u'M');
    // Block offset 3295 is 3024 + 4 * 67 + 3, the highest byte of the last option value, so 0x7F
    // there reads as 0x7F000000. It shows that the block is restored to its very end.
    EXPECT_EQ(s.block.OptionValues[67], 0x7F000000);
}

TEST_F(ClientSettingsTest, LegacySkinBecomesTheActiveSkinAndIsSavedAgain) {
    std::string bytes = LegacyFile("pw");
    std::memcpy(&bytes[260 + 688], "blue", 4);  // Skin
    std::ofstream(path_, std::ios::binary) << bytes;
    InitClientSettings(u"");
    EXPECT_STREQ(GetUiSkinName(), "blue");
    SaveSettingsIni();
    EXPECT_NE(FileText().find(u"Skin=blue\r\n"), std::u16string::npos);
}

TEST_F(ClientSettingsTest, ShortOrUnterminatedLegacyFileStaysInsideItsFields) {
    // 300 bytes fill both names and the port, then only the first 40 bytes of the block, which
    // ends inside the password field. Each name keeps 127 characters because its last byte must be
    // the terminator.
    std::string bytes(300, 'A');  // no terminator anywhere
    std::ofstream(path_, std::ios::binary) << bytes;
    InitClientSettings(u"");
    const ClientSettings& s = GetClientSettings();
    EXPECT_EQ(std::strlen(s.loginServerName), 127u);
    EXPECT_EQ(std::strlen(s.host), 127u);
    EXPECT_EQ(s.port, 0x41414141);
    EXPECT_EQ(s.block.WinX, 0x41414141);
    EXPECT_EQ(s.block.SavedPassword[63], '\0');
    EXPECT_EQ(s.block.InactiveWinAlpha, 192);           // repaired from 0
}

TEST_F(ClientSettingsTest, LegacyBytesFormingACheckSectionAreReadAsIni) {
    std::string bytes = LegacyFile("pw");
    const std::string ini = "[CheckVYR]\r\nOK\r\n[Windowed]\r\nWinX=800\r\n";
    // Replacing equal lengths keeps the legacy file size, so content decides the form and not
    // size. The text is narrow and has no byte order mark, which the ini reader accepts as well.
    bytes.replace(0, ini.size(), ini);
    std::ofstream(path_, std::ios::binary) << bytes;
    InitClientSettings(u"");
    EXPECT_EQ(Block().WinX, 800);
    EXPECT_EQ(Block().SavedPassword[0], '\0');
}

TEST_F(ClientSettingsTest, OptionDefaultsComeFromDescriptionText) {
    const std::string text =
        "[Windowed]\nWinX=1600\n[Render]\nMiniMapAlpha=300\nSkin=\"\x83\x65\"\n"
        "[Ctrl]\nTryBtn=1\n[Env]\nfontname2=\"\x82\xA0\"\nKeepLogin=1\n[Login]\nLogin=2\nKphUser=1\n[Snd]\nVCOn=1\n";
    // This reader leaves a field alone when its key is missing, so the zeroed block makes missing
    // keys visible: LogWinType stays 0 here instead of taking the ini default.
    std::memset(&Block(), 0, sizeof(SettingsBlock));
    EXPECT_TRUE(LoadSettingsFromTree(text.data(), text.size()));
    // Loading from description text does not repair values by itself, so the ranges hold only
    // after this call.
    ClampSettings();
    const SettingsBlock& b = Block();
    EXPECT_EQ(b.WinX, 1600);
    EXPECT_EQ(b.MiniMapAlpha, 255);  // stored as 300, then repaired
    // KeepLogin=1 is in the text, but this reader ignores that key, so only the mini map bit is
    // set.
    EXPECT_EQ(b.SettingsFlags & (kSettingsMiniMapAlphaSet | kSettingsKeepLogin), kSettingsMiniMapAlphaSet);
    EXPECT_STREQ(b.Skin, "\xE3\x83\x86");  // converted to system ANSI text
    EXPECT_EQ(b.OptionValues[6], 1);
    EXPECT_EQ(std::u16string(b.fontname[2]), u"\u3042");
    EXPECT_EQ(b.Login, 0);
    EXPECT_EQ(b.KphUser, 1);
    EXPECT_EQ(b.LogWinType, 0u);
    EXPECT_EQ(b.OptionValues[19], 0);  // SCToolInfo1 without a value
    EXPECT_EQ(b.RenderRangeChara, 120);
    EXPECT_EQ(b.InactiveWinAlpha, 192);

    // An over-long line ends the reading; what came before it still counts.
    std::memset(&Block(), 0, sizeof(SettingsBlock));
    const std::string overLong = "[Windowed]\nWinX=1280\n[Render]\nSkin=" + std::string(300, 'x') + "\nWinY=9\n";
    EXPECT_TRUE(LoadSettingsFromTree(overLong.data(), overLong.size()));
    EXPECT_EQ(Block().WinX, 1280);
    EXPECT_EQ(Block().WinY, 0);
}

// The start argument alone sets the portal flag. Repair touches only values outside their range: a
// render range of 0 becomes 120, while a volume of 0 is valid and stays.
TEST_F(ClientSettingsTest, MissingFileLeavesAClearedBlockRepaired) {
    InitClientSettings(u"someone@QWportal");
    EXPECT_EQ(PortalStartFlag, 1);
    EXPECT_EQ(Block().WinX, 0);  // the entry routine fits the window sizes
    EXPECT_EQ(Block().RenderRangeChara, 120);
    EXPECT_EQ(Block().BGMVol, 0);
    EXPECT_FALSE(fs::exists(path_));  // nothing is written at start-up
}

// Saving neither creates the folder nor reports the failure to its caller; the settings in memory
// are simply not stored.
TEST_F(ClientSettingsTest, SaveIntoAMissingFolderWritesNothing) {
    const fs::path missing = path_.parent_path() / "vyr_no_such_dir" / "vyr.ini";
    SetSettingsPath(missing.string());
    SaveSettingsIni();
    EXPECT_FALSE(fs::exists(missing));
}

TEST(WideScreenFlag, SixteenByNineOrWider) {
    // Exactly 16:9 counts as wide: 1280 * 9 and 720 * 16 are both 11520. 1024 by 768 is 4:3 and
    // clears the flag.
    UpdateWideScreenFlag(1280, 720);
    EXPECT_EQ(WideScreenFlag, 1);
    UpdateWideScreenFlag(1024, 768);
    EXPECT_EQ(WideScreenFlag, 0);
}

TEST(PasswordScramble, TwiceRestoresAndOnceHides) {
    char field[64] = "password";
    ScrambleSettingsBlock(field);
    EXPECT_NE(std::memcmp(field, "password", 9), 0);
    ScrambleSettingsBlock(field);
    EXPECT_STREQ(field, "password");
    // Any 64 bytes come back, and the bytes after the field are never touched.
    char block[80];
    // The factor 37 is odd, so all 80 bytes differ and a moved or swapped byte would show up in
    // the comparisons.
    for (int i = 0; i < 80; ++i) block[i] = static_cast<char>(i * 37 + 1);
    char before[80];
    std::memcpy(before, block, sizeof block);
    ScrambleSettingsBlock(block);
    EXPECT_EQ(std::memcmp(block + 64, before + 64, 16), 0);
    EXPECT_NE(std::memcmp(block, before, 64), 0);
    ScrambleSettingsBlock(block);
    EXPECT_EQ(std::memcmp(block, before, sizeof block), 0);
}

}  // namespace
