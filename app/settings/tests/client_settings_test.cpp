/*
 * Checks the settings through a real temporary ini file: a save and reload, the range fixes, the
 * defaults of a nearly empty file and the wide-screen limit. The fixture resets the shared record
 * and the path before each of its tests, so no values carry over.
 */
#include "app/settings/client_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/os/process.h"

namespace fs = std::filesystem;

namespace {

class ClientSettingsTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    ClientSettingsTest() : path_(fs::temp_directory_path() / ("vyr_settings_" + std::to_string(platform::GetProcessId()) + ".ini")) {
        fs::remove(path_);
        SetSettingsPath(path_.string());
        GetClientSettings() = ClientSettings{};
    }
    ~ClientSettingsTest() override { fs::remove(path_); }
    fs::path path_;
};

TEST_F(ClientSettingsTest, SavedValuesComeBackAndRangesAreFixed) {
    InitClientSettings(u"someone@QWportal");
    EXPECT_EQ(PortalStartFlag, 1);
    EXPECT_EQ(ClientStateWord, 2u);
    SettingsBlock& b = GetClientSettings().block;
    b.WinX = 1280;
    b.WinY = 720;
    b.RenderLevel = 2;
    b.SettingsFlags = kSettingsFullScreenOn | kSettingsScrBump;
    b.OptionValues[kOptionLimitFpsType] = 1;
    SaveSettingsIni();

    // Wiping the record proves that the values below come from the file. The reference b stays
    // valid because the assignment overwrites the record in place.
    GetClientSettings() = ClientSettings{};
    InitClientSettings(u"plain");
    EXPECT_EQ(PortalStartFlag, 0);
    EXPECT_EQ(b.WinX, 1280);
    EXPECT_EQ(b.WinY, 720);
    EXPECT_EQ(b.RenderLevel, 2);
    EXPECT_EQ(b.OptionValues[kOptionLimitFpsType], 1);
    // BGMOn was saved as 0, which must win over the start value that has it on.
    EXPECT_EQ(b.SettingsFlags & (kSettingsFullScreenOn | kSettingsScrBump | kSettingsBGMOn),
              kSettingsFullScreenOn | kSettingsScrBump);

    b.OptionValues[kOptionLimitFpsType] = 7;
    b.FullBPP = 24;
    b.RenderLevel = 3;
    ClampSettings();
    EXPECT_EQ(b.OptionValues[kOptionLimitFpsType], 0);
    EXPECT_EQ(b.FullBPP, 16);
    EXPECT_EQ(b.RenderLevel, 0);
}

TEST_F(ClientSettingsTest, CheckSectionAloneGivesTheFileDefaults) {
    {
        std::ofstream out(path_, std::ios::binary);
        // U+FEFF written low byte first gives the FF FE mark the reader looks for.
        const char16_t text[] = u"\uFEFF[CheckVYR]\r\nOK\r\n";
        for (char16_t c : std::u16string(text)) out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
    }
    InitClientSettings(u"");
    const SettingsBlock& b = GetClientSettings().block;
    EXPECT_EQ(b.WinX, 1024);
    EXPECT_EQ(b.WinY, 768);
    EXPECT_EQ(b.FullBPP, 16);
    // 50 is the ini default; 90 would mean the start value had survived the load.
    EXPECT_EQ(b.BGMVol, 50);
    EXPECT_EQ(b.SEVol, 50);
    EXPECT_EQ(b.SettingsFlags2 & kSettings2VCOn, kSettings2VCOn);
    EXPECT_EQ(b.SettingsFlags & (kSettingsBGMOn | kSettingsSEOn), 0u);
}

TEST(WideScreenFlag, SixteenByNineOrWider) {
    // Exactly on the limit: 1280 x 0.5625 = 720.
    UpdateWideScreenFlag(1280, 720);
    EXPECT_EQ(WideScreenFlag, 1);
    UpdateWideScreenFlag(1024, 768);
    EXPECT_EQ(WideScreenFlag, 0);
}

}  // namespace
