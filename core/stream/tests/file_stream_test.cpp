/*
 * Checks the file stream against real files in a temporary folder, and its mode strings and closed
 * state without any file. The fixture writes and reads files through the standard library, not
 * through the stream under test, so an error in the stream cannot hide itself.
 */
#include "core/stream/file_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/memory/byte_buffer.h"
#include "core/stream/tests/closed_stream_checks.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named after the test, and removes it afterwards. Streams are
// locals of the test body, so they are closed before TearDown deletes their files.
class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vyr_file_stream_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::string Contents(const std::string& name) const {
        // Binary mode gives the exact bytes; a file that cannot be opened reads as an empty
        // string.
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const std::string& name, const std::string& bytes) const {
        // The temporary stream is destroyed at the end of the statement, so the bytes are in the
        // file before the test opens it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

TEST(FileStreamMode, BuildsTheCModeString) {
    // Includes values outside the named constants: access 5 and 15 both append, and translation 15
    // is binary.
    const struct {
        uint32_t mode;
        const char* text;
    } cases[] = {{0x00, "rt"}, {0x11, "wb"}, {0x02, "at"}, {0x23, "ab"}, {0x05, "at"},
                 {0x10, "rb"}, {0x01, "wt"}, {0xF0, "rb"}, {0x1F, "ab"}};
    for (const auto& c : cases) {
        EXPECT_EQ(vanta::vntFileStream::ModeString(c.mode), c.text) << std::hex << c.mode;
    }
}

TEST(FileStreamClosed, EveryOperationFailsQuietly) {
    vanta::vntFileStream stream;
    ExpectClosedStreamAnswersFalseAndZero(stream);
    // The casts choose the overload; a plain nullptr would be ambiguous.
    EXPECT_FALSE(stream.Open(static_cast<const char*>(nullptr), 0x10));
    EXPECT_FALSE(stream.Open(static_cast<const char16_t*>(nullptr), 0x10));
    EXPECT_FALSE(stream.IsOpen());
}

TEST_F(FileStreamTest, WritesThenReadsBackWithSeekSkipAndTell) {
    vanta::vntFileStream stream;
    // The client builds paths with backslashes.
    std::string path = PathOf("out.bin");
    std::string client_path = path;
    // Only the last separator is changed, which is enough to need the conversion in OpenFile.
    client_path[client_path.rfind('/')] = '\\';
    ASSERT_TRUE(stream.Open(client_path.c_str(), vanta::vntFileStream::MODE_WRITE |
                                                     vanta::vntFileStream::MODE_BINARY));
    EXPECT_TRUE(stream.Write("head", 4));
    EXPECT_TRUE(stream.Printf("%d-%s", 42, "x"));
    EXPECT_TRUE(stream.PrintfW(u"%s!", u"\u3042"));
    // "head", "42-x" and two UTF-16 units of two bytes each.
    EXPECT_EQ(stream.Tell(), 4u + 4u + 4u);
    EXPECT_EQ(stream.Close(), 0);
    // The length is given because the last byte is zero, the high byte of '!'. The character
    // U+3042 appears low byte first.
    EXPECT_EQ(Contents("out.bin"), std::string("head42-x\x42\x30!\0", 12));

    ASSERT_TRUE(stream.Open(path.c_str(), 0x10));
    EXPECT_EQ(stream.GetSize(), 12u);
    EXPECT_EQ(stream.Tell(), 0u);  // GetSize keeps the position
    char bytes[16] = {};
    EXPECT_TRUE(stream.Skip(4));
    EXPECT_TRUE(stream.Read(bytes, 2));
    EXPECT_EQ(std::string(bytes, 2), "42");
    // Four skipped and two read make position 6, so going back 3 lands on 3.
    EXPECT_TRUE(stream.Skip(-3));
    EXPECT_EQ(stream.Tell(), 3u);
    EXPECT_FALSE(stream.Skip(-4));  // before the start
    EXPECT_EQ(stream.Tell(), 3u);
    EXPECT_FALSE(stream.Read(bytes, 10));  // only 9 bytes remain
    EXPECT_TRUE(stream.SeekEnd());
    EXPECT_EQ(stream.Tell(), 12u);
    EXPECT_TRUE(stream.Rewind());
    EXPECT_EQ(stream.Tell(), 0u);
}

TEST_F(FileStreamTest, ReadIntoTakesTheWholeFileAndKeepsThePosition) {
    Put("data.bin", "abcdef");
    vanta::vntFileStream stream;
    ASSERT_TRUE(stream.Open(PathOf("data.bin").c_str(), 0x10));
    ASSERT_TRUE(stream.Seek(4));
    vanta::vntBuffer buffer;
    // Starts larger than the file, so the size of 6 below shows that ReadInto replaces the old
    // allocation.
    ASSERT_TRUE(buffer.Alloc(100));
    ASSERT_TRUE(stream.ReadInto(buffer));
    ASSERT_EQ(buffer.Size(), 6u);
    EXPECT_EQ(std::memcmp(buffer.Storage(), "abcdef", 6), 0);
    EXPECT_EQ(stream.Tell(), 4u);

    Put("empty.bin", "");
    ASSERT_TRUE(stream.Open(PathOf("empty.bin").c_str(), 0x10));
    EXPECT_TRUE(stream.ReadInto(buffer));
    EXPECT_EQ(buffer.Size(), 0u);
    // The empty file takes the branch that frees the buffer, so the earlier six bytes are gone as
    // well.
    EXPECT_EQ(buffer.Storage(), nullptr);
}

TEST_F(FileStreamTest, OpenReplacesTheOpenFileAndWidePathsKeepTheirCharacters) {
    Put("\xE3\x81\x82.txt", "wide");  // the file system's own UTF-8 name
    vanta::vntFileStream stream;
    // Write mode creates out.txt empty, which is why the append at the end leaves just "more".
    ASSERT_TRUE(stream.Open(PathOf("out.txt").c_str(), vanta::vntFileStream::MODE_WRITE));
    const std::u16string dir = dir_.u16string();
    const std::u16string wide = dir + u"/\u3042.txt";
    ASSERT_TRUE(stream.Open(wide.c_str(), vanta::vntFileStream::MODE_READ));
    char bytes[4];
    ASSERT_TRUE(stream.Read(bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "wide");
    // Mode 0 reads, so the missing file is not created. The file opened before is closed all the
    // same, as IsOpen then shows.
    EXPECT_FALSE(stream.Open((dir + u"/missing").c_str(), 0));
    EXPECT_FALSE(stream.IsOpen());

    ASSERT_TRUE(stream.Open(PathOf("out.txt").c_str(), vanta::vntFileStream::MODE_APPEND));
    EXPECT_TRUE(stream.Write("more", 4));
    // Closing flushes the bytes, which Contents then reads through a separate handle.
    stream.Close();
    EXPECT_EQ(Contents("out.txt"), "more");
}

TEST(FileStreamType, IsAStream) {
    vanta::vntFileStream stream;
    EXPECT_TRUE(vanta::IsKindOf(stream.GetTypeInfo(), &vanta::kStreamTypeInfo));
    EXPECT_STREQ(stream.GetTypeInfo()->name, "vntFileStream");
}

}  // namespace
