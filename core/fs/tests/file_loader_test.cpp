/*
 * Checks location order, empty slots, name joining and the base-directory functions, using real
 * files where a resource is opened. SetUp creates the process-wide loader and TearDown destroys
 * it, so no location carries over from one test to the next. The tests reach that loader both
 * through the fixture's pointer and through the free functions, which act on the same list.
 */
#include "core/fs/file_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/fs/base_directory.h"
#include "core/memory/byte_buffer.h"

namespace {

namespace fs = std::filesystem;

class FileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vyr_file_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name is built from the seed and the test name and can recur, so leftovers of
        // an earlier run are removed first.
        fs::remove_all(root);
        fs::create_directories(root);
        loader = vanta::vntFileLoader::Create();
        ASSERT_NE(loader, nullptr);
    }
    void TearDown() override {
        // Also runs after a test that has destroyed the loader itself; deleting the null pointer
        // then does nothing.
        vanta::vntFileLoader::Destroy();
        fs::remove_all(root);
    }
    void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Builds the text from the size, so zero bytes inside the file are compared too.
    static std::string Contents(const vanta::vntBuffer& b) {
        return std::string(reinterpret_cast<const char*>(b.Storage()), b.Size());
    }
    std::string Dir(const char* name) const { return (root / name).string(); }

    fs::path root;
    vanta::vntFileLoader* loader = nullptr;
};

TEST_F(FileLoaderTest, BaseDirectoryIsTheFirstLocation) {
    // The loader exists here but has no location yet.
    EXPECT_EQ(GetBaseDirectory(), "");
    SetBaseDirectory("/opt/game");
    EXPECT_EQ(GetBaseDirectory(), "/opt/game");
    // A second location shows that the next call replaces the whole list and not just its first
    // entry.
    ASSERT_TRUE(loader->AddResPath("/opt/extra"));
    SetBaseDirectory("/srv/game");  // replaces every location
    EXPECT_EQ(GetBaseDirectory(), "/srv/game");
    EXPECT_EQ(loader->LocationCount(), 1u);

    // The fixture's loader pointer is no longer valid after this, so the rest of the test uses
    // free functions only.
    vanta::vntFileLoader::Destroy();
    EXPECT_EQ(vanta::GetFileLoader(), nullptr);
    EXPECT_EQ(GetBaseDirectory(), "");
    SetBaseDirectory("/ignored");  // no loader: nothing happens
    EXPECT_EQ(GetBaseDirectory(), "");
}

TEST_F(FileLoaderTest, ResPathsCountOnlyDirectoriesAndSkipEmptySlots) {
    ASSERT_TRUE(loader->AddResPath("a/"));
    // The slots become "a/", empty, empty, "b/": four locations, with directory 1 in the last
    // slot.
    loader->Resize(3);  // two empty slots
    ASSERT_TRUE(loader->AddResPath("b/"));
    EXPECT_EQ(loader->LocationCount(), 4u);
    vanta::vntString out;
    loader->GetResPath(1, out);
    EXPECT_EQ(std::string(out.View()), "b/");
    // out still holds "b/" from the call before, so the empty result shows that it is cleared when
    // no directory matches.
    loader->GetResPath(2, out);
    EXPECT_EQ(std::string(out.View()), "");
    // Cuts the list back to "a/", which leaves only directory 0.
    loader->Resize(1);
    loader->GetResPath(1, out);
    EXPECT_EQ(std::string(out.View()), "");
    EXPECT_FALSE(loader->AddResPath(nullptr));
}

TEST_F(FileLoaderTest, NamesAreAppendedToTheLocationAsTheyAre) {
    // The two files tell the joins apart: "game" with "\data\a.vra" leads into the folder, while
    // "game" with "data\a.vra" leads to its neighbour "gamedata".
    WriteFile(root / "game" / "data" / "a.vra", "inside");
    WriteFile(root / "gamedata" / "a.vra", "beside");
    SetBaseDirectory(Dir("game").c_str());
    vanta::vntBuffer buffer;
    ASSERT_TRUE(loader->OpenFile("\\data\\a.vra", buffer));
    EXPECT_EQ(Contents(buffer), "inside");
    // The buffer is used again, and the new content must replace the old.
    ASSERT_TRUE(loader->OpenFile("data\\a.vra", buffer));
    EXPECT_EQ(Contents(buffer), "beside");
}

TEST_F(FileLoaderTest, FirstLocationHoldingTheFileWins) {
    WriteFile(root / "one" / "only_one.bin", "1");
    WriteFile(root / "two" / "both.bin", "2");
    // The length of 3 keeps the zero byte, which shows that the file is read whole and as binary.
    WriteFile(root / "one" / "both.bin", std::string("1\0x", 3));
    // The slash is added here because the loader puts none between path and name.
    ASSERT_TRUE(loader->AddResPath((Dir("one") + "/").c_str()));
    ASSERT_TRUE(loader->AddResPath((Dir("two") + "/").c_str()));
    vanta::vntBuffer buffer;
    ASSERT_TRUE(loader->OpenFile("both.bin", buffer));
    EXPECT_EQ(Contents(buffer), std::string("1\0x", 3));
    ASSERT_TRUE(loader->OpenFile("only_one.bin", buffer));
    EXPECT_EQ(Contents(buffer), "1");
    EXPECT_FALSE(loader->OpenFile("missing.bin", buffer));
    EXPECT_FALSE(loader->OpenFile(nullptr, buffer));
    // The file is still on disk, so failing now shows that the lookup depends on the list alone.
    loader->ClearLocations();
    EXPECT_FALSE(loader->OpenFile("both.bin", buffer));
}

}  // namespace
