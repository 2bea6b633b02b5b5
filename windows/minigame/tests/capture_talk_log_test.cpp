// The capture talk logs: the file's encoding of the talk ids (seed, key,
// fillers and the check token), files edited by hand ignored, and the saves
// and replays of the own character's captures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "protocol/tests/own_player_fixture.h"
#include "windows/minigame/another_talk_wnd.h"
#include "windows/minigame/capture_talk_log.h"

namespace {

namespace fs = std::filesystem;

// Checks the capture talk logs as bytes and as files. The first tests encode and decode in memory.
// The fixture tests save, look up and replay files under a temporary base directory, entering a
// character first because the path depends on it. The heard talk list feeds each save and is
// emptied by it, so it has to be filled again before the next one.
TEST(CaptureTalkLogFile, IdsComeBackInTheirOrder) {
    // The cases cover no ids at all, a repeated id that must keep both places, negative ids and
    // both ends of the 32-bit range.
    const std::vector<std::vector<int32_t>> cases = {
        {}, {1}, {12, 7, 12, 300}, {-1, 0, 32767, -32768}, {INT32_MAX, INT32_MIN, 65536}};
    for (const std::vector<int32_t>& ids : cases) {
        for (int round = 0; round < 4; ++round) {  // each save draws another seed
            const std::string bytes = EncodeCaptureTalkLog(ids);
            ASSERT_GE(bytes.size(), 2u);
            EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
            const auto decoded = DecodeCaptureTalkLog(bytes);
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(*decoded, ids);
        }
    }
}

// The UTF-16LE text of a file.
std::string TalkLogUtf16(const std::u16string& text) {
    std::string out;
    // Low byte first: "a" becomes the bytes 61 00.
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

TEST(CaptureTalkLogFile, FilesEditedByHandAreIgnored) {
    const std::string good = EncodeCaptureTalkLog({5, 6});
    std::string checkChanged = good;
    // The check token is the second token: its first character changed.
    const size_t check = good.find(std::string("\x0C\0", 2)) + 2;
    // A form feed ends each token, and two bytes past the first one begins the next token.
    // Choosing between two letters makes sure the byte really changes.
    checkChanged[check] = checkChanged[check] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(DecodeCaptureTalkLog(checkChanged).has_value());
    std::string seedChanged = good;
    // Byte 2 is the first after the two-byte mark. It is replaced by another digit, so the token
    // still reads as a number and the decoder has to notice that the rest no longer fits it.
    seedChanged[2] = seedChanged[2] == '1' ? '2' : '1';
    EXPECT_FALSE(DecodeCaptureTalkLog(seedChanged).has_value());
    EXPECT_FALSE(DecodeCaptureTalkLog("\xFF\xFE").has_value()) << "no first token";
    EXPECT_FALSE(DecodeCaptureTalkLog(TalkLogUtf16(u"\uFEFF" u"abc\f")).has_value()) << "no number";
    EXPECT_FALSE(DecodeCaptureTalkLog(TalkLogUtf16(u"\uFEFF" u"99999999999\f")).has_value()) << "past 32 bits";
    // Unlike the bare mark above, which is refused, zero bytes decode to an empty list.
    const auto empty = DecodeCaptureTalkLog("");
    ASSERT_TRUE(empty.has_value()) << "an empty file is read as no ids";
    EXPECT_TRUE(empty->empty());
}

// A failed read gives an empty string, which decodes to no ids, so a caller expecting ids still
// fails when the file is missing.
std::string ReadTalkLogFile(const std::string& path) {
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return {};
    return bytes;
}

const char* TalkLogTexts() { return "GAME_ANOTHERTALK_LOG_NOT_FOUND,\"No talk was recorded.\"\r\n"; }

class CaptureTalkLogTest : public own_player_test::Fixture {
protected:
    CaptureTalkLogTest() : Fixture(TalkLogTexts()) {}
    void SetUp() override {
        Fixture::SetUp();
        // The process id keeps test runs at the same time out of each other's directory.
        base_ = fs::temp_directory_path() / ("vyr_talklog_" + std::to_string(platform::GetProcessId()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "data");
        SetBaseDirectory(base_.string().c_str());
        ClearHeardTalkList();
        ClearAnotherTalkLog();
    }
    void TearDown() override {
        ClearHeardTalkList();
        ClearAnotherTalkLog();
        fs::remove_all(base_);
        Fixture::TearDown();
    }
    // Releases the previous character before entering the next. Both use the same object id, so
    // only the name tells their files apart.
    void Enter(const std::string& name) {
        ReleaseMyPlayer();
        realm::EnteringCharacter chara;
        chara.objectId = protocol_test::kOwnId;
        chara.name = name;
        Parse(realm::GamePeer::MyCharacterInfoRecord(chara));
        ASSERT_NE(CCharaMngForCli::GetMyPlayer(), nullptr);
    }
    fs::path base_;
};

TEST_F(CaptureTalkLogTest, ACaptureIsSavedPerCharacterAndReplayed) {
    EXPECT_FALSE(SaveCaptureTalkLog(31)) << "no own character";
    Enter("Rowan");
    EXPECT_FALSE(SaveCaptureTalkLog(31)) << "nothing heard";
    EXPECT_FALSE(HasCaptureTalkLog(31));

    HeardTalkList() = {12, 40};
    ASSERT_TRUE(SaveCaptureTalkLog(31));
    EXPECT_TRUE(HeardTalkList().empty());
    EXPECT_TRUE(HasCaptureTalkLog(31));
    const std::string rowanPath = CaptureTalkLogPath(31);
    EXPECT_NE(rowanPath.find("/data/talklog/"), std::string::npos);

    // The same capture saved again replaces the file.
    HeardTalkList() = {7};
    ASSERT_TRUE(SaveCaptureTalkLog(31));
    // value_or turns a refused file into an empty list, which cannot equal {7}.
    EXPECT_EQ(DecodeCaptureTalkLog(ReadTalkLogFile(CaptureTalkLogPath(31))).value_or(std::vector<int32_t>{}),
              (std::vector<int32_t>{7})) << "saved again: the file is replaced";

    // Another character of the account keeps its own file.
    Enter("Brandt");
    EXPECT_NE(CaptureTalkLogPath(31), rowanPath);
    EXPECT_FALSE(HasCaptureTalkLog(31));
    ClearChatLogLines();
    // Brandt has saved nothing yet, so the test makes the directory itself before placing a file
    // of zero length there.
    ASSERT_TRUE(platform::CreateDirectory(fs::path(CaptureTalkLogPath(31)).parent_path().string()));
    ASSERT_TRUE(platform::WriteNewFile(CaptureTalkLogPath(31), {}));
    EXPECT_FALSE(HasCaptureTalkLog(31)) << "an empty file is no log";
    // With no log to show, the replay puts the message from the fixture's text table into the
    // chat, which was cleared above so that it is the only line.
    ReplayCaptureTalkLog(31);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"No talk was recorded."}));
}

}  // namespace
