/*
 * Checks the client log, the UTF-16 file helpers, directory creation and the settings store on
 * real files, mostly by comparing exact bytes. The fixture gives each test a temporary base
 * directory and resets the log's path before and after it, since the log is reached through a
 * global function and outlives the test. The last test stands outside the fixture and creates and
 * destroys the file loader itself.
 */
#include "core/fs/client_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/fs/base_path.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/fs/utf16_file.h"

namespace fs = std::filesystem;

namespace {

using vyr_test::Le;
using vyr_test::ReadBytes;
using vyr_test::WriteBytes;

// A base directory of its own for each test, with a fresh client log.
class LocalFilesTest : public ::testing::Test {
protected:
    LocalFilesTest() : base_("fs"), root_(base_.root()) {
        // The caption names the log, which is why the tests look for "Tarrowmere.log".
        SetClientLogCaption(u"Tarrowmere");
        GetClientLog().ResetPath();
    }
    ~LocalFilesTest() override {
        // Runs before the members are destroyed, so the log has let go of its path while base_
        // still exists.
        GetClientLog().ResetPath();
    }
    // Must stay ahead of root_, whose initialiser reads it.
    vyr_test::TempBaseDirectory base_;
    fs::path root_;
};

TEST_F(LocalFilesTest, FirstWriteOfARunEmptiesTheLogAndWritesTheMark) {
    const fs::path log = root_ / "Tarrowmere.log";
    // Leaves content from an earlier run behind; "old run" has to be gone from the final bytes.
    WriteBytes(log, "\xFF\xFE" + Le(u"old run"));
    EXPECT_EQ(GetClientLog().Write(u"line 1\n"), 1);
    EXPECT_EQ(GetClientLog().WriteNumber(-20), 1);
    EXPECT_EQ(GetClientLog().WriteNarrow("\x83\x65"), 1);  // cp932 katakana TE
    // An empty text reports 0, and the comparison below shows that it adds nothing.
    EXPECT_EQ(GetClientLog().WriteNarrow(""), 0);
    EXPECT_EQ(ReadBytes(log), "\xFF\xFE" + Le(u"line 1\n-20\u30C6"));
}

TEST_F(LocalFilesTest, ClientLogLinesAreFilteredByEnabledAndEcho) {
    // None of these three may even create the file: the first has echo set, the second is not
    // enabled and the third has a null text.
    WriteClientLog(u"echoed", 1, 1);
    WriteClientLog(u"disabled", 0, 0);
    WriteClientLog(nullptr, 1, 0);
    EXPECT_FALSE(fs::exists(root_ / "Tarrowmere.log"));
    WriteClientLogF(1, 0, "%s=%d\n", "count", 7);
    // In the wide format %s takes wide text and %S narrow text. "%-4S" pads "ab" to four
    // characters, %03d turns 5 into 005, and 255 prints as ff.
    WriteClientLogW(1, 0, u"[%s|%-4S|%03d|%x]", u"\u3042", "ab", 5, 255u);
    EXPECT_EQ(ReadBytes(root_ / "Tarrowmere.log"), "\xFF\xFE" + Le(u"count=7\n[\u3042|ab  |005|ff]"));
}

TEST_F(LocalFilesTest, FailedCreationIsRetriedOnTheNextWrite) {
    // The backslash places the log in a subdirectory that does not exist yet, so the first write
    // fails and the path stays empty. Once the directory is there, the same call succeeds.
    SetClientLogCaption(u"missing\\sub");
    EXPECT_EQ(GetClientLog().Write(u"x"), 0);
    EXPECT_TRUE(GetClientLog().GetPath().empty());
    fs::create_directory(root_ / "missing");
    EXPECT_EQ(GetClientLog().Write(u"x"), 1);
    EXPECT_EQ(ReadBytes(root_ / "missing" / "sub.log"), "\xFF\xFE" + Le(u"x"));
}

TEST_F(LocalFilesTest, CodePageFileIsConvertedBeforeTheNextAppend) {
    const fs::path file = root_ / "old.log";
    const std::string path = file.string();
    EXPECT_FALSE(ConvertFileToUtf16(path.c_str()));  // missing
    WriteBytes(file, "");
    EXPECT_FALSE(ConvertFileToUtf16(path.c_str()));  // empty
    // The explicit length of 6 keeps the bytes after the embedded NUL, where a plain literal would
    // end.
    WriteBytes(file, std::string("ab\0c\x82\xA0", 6));  // an embedded NUL, then cp932 HIRAGANA A
    EXPECT_FALSE(IsUtf16File(path.c_str()));
    ASSERT_TRUE(AppendUtf16Text(path, u"new", false));
    EXPECT_TRUE(IsUtf16File(path.c_str()));
    // The 9 units are five converted characters, one NUL that stands after the converted text, and
    // the three of "new".
    EXPECT_EQ(ReadBytes(file), "\xFF\xFE" + Le(std::u16string(u"ab\0c\u3042\0new", 9)));
    EXPECT_FALSE(ConvertFileToUtf16(path.c_str()));  // already UTF-16
}

TEST_F(LocalFilesTest, AppendCreatesOnlyWhenAsked) {
    const std::string path = (root_ / "new.log").string();
    EXPECT_FALSE(AppendUtf16Text(path, u"a", false));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(AppendUtf16Text(path, u"a", true));
    // The file exists by now, so this call appends; the mark is expected only once.
    EXPECT_TRUE(AppendUtf16Text(path, u"b", true));
    EXPECT_EQ(ReadBytes(path), "\xFF\xFE" + Le(u"ab"));
}

TEST_F(LocalFilesTest, DirectoryPathsAreCreatedAlongTheWay) {
    const std::string chat = root_.string() + "\\chat";
    EXPECT_TRUE(EnsureDirectoryPath(chat.c_str()));
    EXPECT_TRUE(fs::is_directory(root_ / "chat"));
    EXPECT_TRUE(EnsureDirectoryPath(chat.c_str()));
    // Mixes both separators and ends in one, which must not matter.
    const std::string deep = root_.string() + "/a\\b/c\\";
    EXPECT_TRUE(EnsureDirectoryPath(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b" / "c"));
    // A regular file where a directory is needed has to make the call fail.
    WriteBytes(root_ / "file", "x");
    const std::string underFile = (root_ / "file" / "sub").string();
    EXPECT_FALSE(EnsureDirectoryPath(underFile.c_str()));
}

TEST_F(LocalFilesTest, SettingsStoreKeepsValuesInItsIniFile) {
    SettingsStore::Init(nullptr, "vyrwnd");
    EXPECT_TRUE(SettingsStore::IsInitialised());
    EXPECT_EQ(SettingsStore::GetIniPath(), root_.string() + "\\vyrwnd.ini");
    // Nothing has been written yet, so the default comes back.
    EXPECT_EQ(ReadSettingInt("CMiniMapWnd", "px", 33), 33);
    EXPECT_EQ(WriteSettingInt("CMiniMapWnd", "px", -20), 1);
    EXPECT_EQ(ReadSettingInt("CMiniMapWnd", "px", 33), -20);
    EXPECT_EQ(WriteSettingString("CMiniMapWnd", "name", "\xE3\x81\x82"), 1);
    char text[kSettingTextSize];
    EXPECT_EQ(ReadSettingString("CMiniMapWnd", "name", text, "none"), 1);
    EXPECT_STREQ(text, "\xE3\x81\x82");
    ReadSettingString("CMiniMapWnd", "absent", text, "none");
    EXPECT_STREQ(text, "none");
    // Pins the CRLF line ends, the key order and the UTF-8 bytes, and shows that reading an absent
    // key adds no entry.
    EXPECT_EQ(ReadBytes(root_ / "vyrwnd.ini"), "[CMiniMapWnd]\r\npx=-20\r\nname=\xE3\x81\x82\r\n");

    SettingsStore::Init(nullptr, nullptr);  // the caption names the file
    EXPECT_EQ(SettingsStore::GetIniPath(), root_.string() + "\\Tarrowmere.ini");
}

}  // namespace

namespace {

TEST(BaseDirectoryFile, NeverLeadsToTheRootWithoutABaseDirectory) {
    // The bare name must come back; a separator in front would make it a path from the root.
    EXPECT_EQ(BaseDirectoryFile("vyrwnd.ini"), "vyrwnd.ini");
    vanta::vntFileLoader::Create();
    SetBaseDirectory("/opt/game");
    // A separator is added only when the base has none at its end, as the two cases show.
    EXPECT_EQ(BaseDirectoryFile("chat"), "/opt/game\\chat");
    SetBaseDirectory("/opt/game/");
    EXPECT_EQ(BaseDirectoryFile("chat"), "/opt/game/chat");
    // Leaves no loader behind for tests that run later in this process.
    vanta::vntFileLoader::Destroy();
}

}  // namespace
