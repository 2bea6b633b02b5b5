/*
 * Checks where InitClientSettings finds its values when the settings file is missing: in the
 * option defaults packed into the table archive, or, without that archive, in a cleared block that
 * is then repaired. The fixture points the settings path into its own base directory and writes no
 * settings file there. A test that wants defaults must build the archive before the call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "services/settings/client_settings.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"

namespace fs = std::filesystem;

namespace {

// The table archive (1) holding "defaultoption.csv", written under a base
// directory of the test's own; the archives are not opened.
class DefaultOptionsTest : public ::testing::Test {
protected:
    // The base directory comes first because the settings path lies under it. The lock manager
    // exists for the whole test and is destroyed before the directory member is.
    DefaultOptionsTest() : base_("defaults") {
        LockManager::Create();
        SetSettingsPath((base_.root() / "vyr.ini").string());
        GetClientSettings() = ClientSettings{};
    }
    ~DefaultOptionsTest() override { LockManager::Destroy(); }
    // Writes the index and record files under the names the client uses for archive 1, so the
    // normal lookup finds them. The folders are created beforehand.
    void WriteTableArchive(std::string_view options) {
        tools::ArchiveWriter writer;
        writer.Add("strtable.csv", std::string_view("K,\"v\"\r\n"));
        writer.Add("defaultoption.csv", options, true);
        const fs::path index = base_.root() / platform::NativePath(GetArchiveHeaderName(1));
        const fs::path records = base_.root() / platform::NativePath(GetArchiveDataName(1));
        fs::create_directories(index.parent_path());
        fs::create_directories(records.parent_path());
        ASSERT_TRUE(writer.Write(index.string(), records.string()));
    }
    vyr_test::TempBaseDirectory base_;
};

TEST_F(DefaultOptionsTest, MissingSettingsFileTakesTheArchiveDefaults) {
    WriteTableArchive("[Windowed]\r\nWinX=1600\r\n[FullScreen]\r\nFullBPP=32\r\n[Snd]\r\nBGMOn=1\r\nBGMVol=40\r\n");
    ASSERT_FALSE(AreArchivesOpen());
    InitClientSettings(u"");
    const SettingsBlock& b = GetClientSettings().block;
    EXPECT_EQ(b.WinX, 1600);
    EXPECT_EQ(b.FullBPP, 32);
    EXPECT_EQ(b.BGMVol, 40);
    EXPECT_EQ(b.SettingsFlags & kSettingsBGMOn, kSettingsBGMOn);
    EXPECT_EQ(b.RenderRangeChara, 120);  // missing, then repaired
    EXPECT_EQ(b.InactiveWinAlpha, 192);
    // The index read for this file alone is released again.
    ASSERT_NE(GetArchive(1), nullptr);
    // Reading the defaults needs the index although the archives are not open, so it is loaded for
    // that one read. Afterwards the archive object remains, but holds no names.
    EXPECT_FALSE(GetArchive(1)->HasIndex());
    EXPECT_EQ(GetArchive(1)->NameCount(), 0);
}

TEST_F(DefaultOptionsTest, WithoutTheArchiveTheBlockStaysClear) {
    InitClientSettings(u"");
    const SettingsBlock& b = GetClientSettings().block;
    EXPECT_EQ(b.WinX, 0);
    EXPECT_EQ(b.SettingsFlags, 0u);
    // Only the repair step can have produced this 30, since nothing was loaded.
    EXPECT_EQ(b.RenderRangeShadow, 30);
    EXPECT_FALSE(LoadPackedKeyTree(1, "defaultoption.csv"));
}

}  // namespace
