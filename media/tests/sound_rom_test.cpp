/*
 * Loads the sound and music tables from CSV text held in memory and checks which file name, kind
 * and note each row yields. The table code fetches its text through a callback, here ServeCsv,
 * which copies g_csv into the shared read buffer. Each test therefore creates the files it needs
 * and sets g_csv before it loads. The wave and music files only have to exist, since the tables
 * look for them but these tests never play them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "media/sound_rom.h"
#include "platform/os/process.h"

namespace {

namespace fs = std::filesystem;

// Served under every table name except missing.csv.
std::string g_csv;

int32_t ServeCsv(const char* name, uint32_t* size) {
    if (std::strcmp(name, "missing.csv") == 0) return 0;
    // The text must fit in the 4096 bytes that SetUp reserves, as nothing here checks the length.
    std::memcpy(GetReadBuffer(), g_csv.data(), g_csv.size());
    *size = static_cast<uint32_t>(g_csv.size());
    return 1;
}

// Tables over a sound directory below a base directory of their own.
class SoundRomTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("vyr_rom_" + std::to_string(platform::GetProcessId()));
        // Clears what an earlier run with the same process id may have left, since a stray file
        // would make a missing one look present.
        fs::remove_all(base_);
        fs::create_directories(base_ / "snd");
        vanta::vntFileLoader::Create();
        SetBaseDirectory(base_.string().c_str());
        ASSERT_TRUE(ReserveReadBuffer(4096));
        SetTableReadCallback(ServeCsv);
    }
    void TearDown() override {
        // Removed before the buffer is freed, because ServeCsv writes into that buffer.
        SetTableReadCallback(nullptr);
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        fs::remove_all(base_);
    }
    void Touch(const std::string& name) { std::ofstream(base_ / "snd" / name) << "x"; }
    std::string Directory() const { return (base_ / "snd").string(); }

    fs::path base_;
};

TEST_F(SoundRomTest, RowsNameTheirFilesFromTheId) {
    for (const char* f : {"BGM_1005.wav", "SE_1006.wav", "SE_0005.wav", "JIN_4002.wav", "SE_2010.wav", "SE_0000.wav"}) {
        Touch(f);
    }
    // The first character of the id text picks the prefix: '1' gives BGM_, '4' gives JIN_, and
    // '2', '5' or a blank give SE_. The number is padded to four digits, so 5 becomes SE_0005.wav.
    // The header's "id" reads as number 0 and yields SE_0000.wav. Columns that are absent leave
    // kind 0 and an empty note.
    g_csv =
        "name,id,kind,note\n"         // a header row that is not commented out
        "# comment,2010,1,x\n"
        "x,1005,1,door\n"
        "x,\" 1006\",1,blank\n"       // first character ' ': the SE_ form
        "x,5\n"
        "x,4002,0,\"a, b\"\n"
        "x,2010,1,first\n"
        "x,2010,0,repeated\n"
        "x,3000,1,file missing\n";
    CCtrl_Rom table;
    ASSERT_TRUE(table.LoadFromArchive(Directory().c_str(), "sound.csv"));
    struct {
        int32_t id;
        const char* file;
        int32_t kind;
        const char* note;
    } rows[] = {{1005, "BGM_1005.wav", 1, "door"}, {1006, "SE_1006.wav", 1, "blank"},
                {5, "SE_0005.wav", 0, ""}, {4002, "JIN_4002.wav", 0, "a, b"},
                {2010, "SE_2010.wav", 1, "first"}, {0, "SE_0000.wav", 0, "note"}};
    for (const auto& r : rows) {
        const SoundTableEntry* e = table.Find(r.id);
        ASSERT_NE(e, nullptr) << r.id;
        EXPECT_EQ(e->fileName, r.file);
        EXPECT_EQ(e->kind, r.kind);
        EXPECT_EQ(e->note, r.note);
    }
    EXPECT_EQ(table.GetCount(), 7);  // the second 2010 row is dropped; 3000 stays, invalid
    // An entry whose file does not exist is counted, but Find hides it.
    EXPECT_EQ(table.Find(3000), nullptr);
    EXPECT_EQ(table.MakePath("SE_0005.wav"), Directory() + "\\SE_0005.wav");
}

TEST_F(SoundRomTest, MusicNamesAndMissingTables) {
    Touch("bgm_07.wma");
    Touch("bgm_123.wma");
    // Music numbers are padded to two digits and longer ones are kept whole: 7 becomes bgm_07.wma,
    // 123 becomes bgm_123.wma. The note is still the fourth column, even with the third one empty.
    g_csv = "x,7,,theme\nx,123\n";
    CCtrl_RomBGM music;
    ASSERT_TRUE(music.LoadFromArchive(Directory().c_str(), "sound_bgm.csv"));
    ASSERT_NE(music.Find(7), nullptr);
    EXPECT_EQ(music.Find(7)->fileName, "bgm_07.wma");
    EXPECT_EQ(music.Find(7)->note, "theme");
    EXPECT_EQ(music.Find(123)->fileName, "bgm_123.wma");

    EXPECT_FALSE(music.LoadFromArchive(Directory().c_str(), "missing.csv"));
    // A failed load does not keep the earlier table: the entries loaded above are gone.
    EXPECT_EQ(music.Find(7), nullptr);
    EXPECT_EQ(music.GetCount(), 0);
    g_csv = "# only a comment\n\n";
    // A table that was read but holds no rows counts as a failure too.
    EXPECT_FALSE(music.LoadFromArchive(Directory().c_str(), "sound_bgm.csv"));
    SetTableReadCallback(nullptr);
    // A valid row whose file exists, so only the absent callback can make this load fail.
    g_csv = "x,7\n";
    EXPECT_FALSE(music.LoadFromArchive(Directory().c_str(), "sound_bgm.csv"));
}

TEST_F(SoundRomTest, FilesUnderTheBaseDirectoryKeepTheLongerDirectory) {
    Touch("SE_0002.wav");
    // Row 2 has a file and makes the table switch to the longer directory. Row 3 has none in
    // either place and must not switch it back.
    g_csv = "x,2\nx,3\n";
    CCtrl_Rom table;
    // "snd" alone does not lead to the file; the base directory joined with it does.
    ASSERT_TRUE(table.LoadFromArchive("snd", "sound.csv"));
    ASSERT_NE(table.Find(2), nullptr);
    EXPECT_EQ(table.GetDirectory(), GetBaseDirectory() + "\\snd");
    EXPECT_EQ(table.Find(3), nullptr);
    EXPECT_EQ(table.GetDirectory(), GetBaseDirectory() + "\\snd");
}

}  // namespace
