/*
 * Checks the chat and job chat lists, the monthly chat files and the client log together, through
 * one fixture. The tests push messages in through the add and write functions, then read back the
 * lines held in memory and the raw UTF-16LE bytes on disk, so they pin down which messages reach
 * the window, which reach the file and how long texts are cut. The lists, settings, text table and
 * character manager are process-wide, so the fixture resets them around each test and keeps the
 * files under a temporary base directory.
 */
#include "services/log/log_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "services/log/chat_log_file.h"
#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "core/fs/client_log.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "services/log/chat_log_changes.h"

namespace fs = std::filesystem;

namespace {

using vyr_test::FromLe;
using vyr_test::Le;

// Turns each UTF-16 unit into one char so that std::regex can match the text. Units from 0x80 up
// become '?', so the length is kept and a surrogate pair gives two marks.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

class LogLinesTest : public ::testing::Test {
protected:
    LogLinesTest() : base_("log"), root_(base_.root()) {
        LockManager::Create();  // the list operations nest the Container lock
        const char csv[] =
            "GAME_SMSG_LOGMES_SAVER_NAME,\"System\"\r\nGAME_SMSG_LOGMES_ERROR_NAME,\"Error\"\r\n"
            "FONT_3POINT_LEADER,\"...\"\r\n";
        // The size leaves out the literal's terminating NUL, which is not part of the table text.
        GetTextTable().Load(csv, sizeof csv - 1);
        // Options and flags set by an earlier test would otherwise decide what this one logs.
        GetClientSettings() = ClientSettings{};
        ClearChatLogLines();
        ClearJobChatLogLines();
        TakeChatLogChanged();
        SetClientLogCaption(u"client");
        GetClientLog().ResetPath();
        LockManager::Destroy();
        CCharaMngForCli::Create();
    }
    ~LogLinesTest() override {
        CCharaMngForCli::Destroy();
        GetTextTable().Clear();
        GetClientLog().ResetPath();
    }
    // A live character of the manager: a player (ids 1..9999) or a pet
    // (20000..29999) of that kind and owner.
    static CClientBaseChara* AddChara(int32_t id, const std::u16string& name, uint8_t petKind = 0,
                                      int32_t owner = 0) {
        CCharaMngForCli* m = CCharaMngForCli::Get();
        CClientBaseChara* c = nullptr;
        // The id alone picks the kind of object; petKind and owner are ignored for a player.
        if (id >= 20000) {
            CPet* pet = m->GetOrCreatePet(m->Map(CCharacterManager::kPets), id);
            pet->SetPetKind(petKind);
            pet->SetOwner(owner, 0);
            c = pet;
        } else {
            c = m->GetOrCreatePlayer(m->Map(CCharacterManager::kPlayers), id);
        }
        c->SetLive(true);
        c->SetObjectId(static_cast<uint32_t>(id));
        c->SetName(name);
        return c;
    }
    // Takes the month from the current local time through ChatLogFileName, so the path matches the
    // file being written now.
    fs::path ChatFile(const char* folder) const {
        const std::time_t now = std::time(nullptr);
        return root_ / folder / ChatLogFileName(std::localtime(&now));
    }
    static std::string Bytes(const fs::path& p) { return vyr_test::ReadBytes(p); }
    // Must stay declared before root_: members are initialised in declaration order, and root_ is
    // read from base_.
    vyr_test::TempBaseDirectory base_;
    fs::path root_;
};

TEST_F(LogLinesTest, ListKeepsTheNewestThousandLinesWithRunningIds) {
    // The ids run on for the whole process (a clear does not restart them):
    // they are counted from the line before.
    const LogLineList& lines = GetChatLogLines();
    AppendChatLogLine(0, u"", u"before");
    const uint32_t base = lines.back()->id;
    ClearChatLogLines();
    // The 1001 lines take ids base + 1 to base + 1001. One more than the limit pushes out base +
    // 1, so base + 2 is at the front.
    for (int i = 0; i < 1001; ++i) AppendChatLogLine(0, u"", u"line");
    ASSERT_EQ(lines.size(), kLogLinesMax);
    EXPECT_EQ(lines.front()->id, base + 2) << "the oldest of the 1001 went";
    EXPECT_EQ(lines.back()->id, base + 1001);
    EXPECT_TRUE(TakeChatLogChanged());

    // Both texts are longer than a line can hold: the speaker keeps 32 units and the text 519.
    const std::u16string speaker(40, u's');
    const std::u16string text(600, u't');
    AppendChatLogLine(-3, speaker.c_str(), text.c_str());
    EXPECT_EQ(std::u16string(lines.back()->speaker), speaker.substr(0, 32));
    EXPECT_EQ(std::u16string(lines.back()->text), text.substr(0, 519));
    EXPECT_EQ(lines.back()->colour, 0xFF4FD1FFu);
    EXPECT_EQ(lines.back()->displayColour, 0xFF4FD1FFu);

    // The long line above already took base + 1002, so the unchanged last id shows that a null
    // text adds no line.
    AppendChatLogLine(-3, u"x", nullptr);
    EXPECT_EQ(lines.back()->id, base + 1002);
    ClearChatLogLines();
    EXPECT_TRUE(GetChatLogLines().empty());
}

TEST_F(LogLinesTest, SystemLinesStayInTheWindowAndChatLinesAlsoReachTheFile) {
    AddChara(7, u"Mira");
    // The negative ids name no character: -1 takes its speaker from the text table's "System"
    // entry and -2 from "Error".
    AddLogMessage(-1, u"saved");
    AddLogMessage(-2, u"failed");
    EXPECT_FALSE(fs::exists(ChatFile("chat")));
    AddLogMessage(7, u"hello\r\n");
    AddLogMessage(8, u"nobody");  // no such character: nothing
    const LogLineList& lines = GetChatLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::u16string(lines[0]->speaker), u"System");
    EXPECT_EQ(lines[0]->colour, 0xFFFFFB60u);
    EXPECT_EQ(std::u16string(lines[1]->speaker), u"Error");
    EXPECT_EQ(lines[1]->colour, 0xFFFFFF99u);
    EXPECT_EQ(std::u16string(lines[2]->speaker), u"Mira");
    const std::string bytes = Bytes(ChatFile("chat"));
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::string text = Narrow(FromLe(bytes.substr(2)));
    // regex_match must cover the whole file, so this also proves that the two system lines were
    // not written. The message's own line break stays inside the brackets, and the record adds
    // another after them.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] \[Mira\] \[hello\r\n\]\r\n)")))
        << text;
}

// Names of 23 units or more are tested against 22, which still fits whole. A cut name keeps 20
// units plus the three dots, 23 in all.
TEST_F(LogLinesTest, LongCharacterNamesAreCutWithALeader) {
    const std::u16string name23(23, u'n');
    const std::u16string name22(22, u'n');
    std::u16string pairAtCut(19, u'n');
    pairAtCut += u"\U0001F600xx";  // a surrogate pair across unit 20
    AddChara(7, name23);
    AddChara(8, name22);
    AddChara(9, pairAtCut);
    AddLogMessage(7, u"a");
    AddLogMessage(8, u"b");
    AddLogMessage(9, u"c");
    const LogLineList& lines = GetChatLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::u16string(lines[0]->speaker), std::u16string(20, u'n') + u"...");
    EXPECT_EQ(std::u16string(lines[1]->speaker), name22);
    // Cutting after 20 units would leave half of the pair, so the cut moves back to 19 and drops
    // the pair whole.
    EXPECT_EQ(std::u16string(lines[2]->speaker), std::u16string(19, u'n') + u"...");
}

TEST_F(LogLinesTest, PartnerTalkFollowsThePartnerTalkLogOption) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // Ownership is judged against this player, so its id 100 is the owner given to "Own" and "Pup"
    // below.
    ASSERT_TRUE(m->CreateMyPlayer(100, u"Me", {}, {}, 0, 0, 0, 0, 0));
    AddChara(20007, u"Own", 23, 100);    // the player's own partner
    AddChara(20008, u"Other", 23, 555);  // someone else's partner
    AddChara(20009, u"Pup", 11, 100);    // the player's own pet, not a partner
    AddChara(9, u"Human");
    struct Case {
        int32_t mode;
        std::u16string expected;  // speakers that reach the window, in order
    };
    // Mode 0 shows everyone, mode 1 hides all three pets, and mode 2 lets back only the player's
    // own partner. "Pup" is hidden in modes 1 and 2 although the player owns it, because its kind
    // is 11 and not 23. The human speaker passes in each mode.
    const Case cases[] = {{0, u"OwnOtherPupHuman"}, {1, u"Human"}, {2, u"OwnHuman"}};
    for (const Case& c : cases) {
        ClearChatLogLines();
        GetClientSettings().block.OptionValues[kOptionPartnerTalkLog] = c.mode;
        for (int32_t id : {20007, 20008, 20009, 9}) AddLogMessage(id, u"hi");
        // Joining the speakers checks both who got through and in which order.
        std::u16string seen;
        for (const auto& line : GetChatLogLines()) seen += line->speaker;
        EXPECT_EQ(seen, c.expected) << c.mode;
    }
    const std::u16string file = FromLe(Bytes(ChatFile("chat")));
    EXPECT_EQ(file.find(u"[Other]"), file.rfind(u"[Other]"));  // written once, with mode 0 only
}

TEST_F(LogLinesTest, JobChatFileFollowsJobChatLogEnable) {
    AddJobChatLine(u"Kai", u"first", 2);
    // Setting this bit keeps job chat out of the file: "first", added while it is clear, is
    // written, and "second" is not. Both still reach the window list.
    GetClientSettings().block.SettingsFlags2 |= kSettings2JobChatLogEnable;
    AddJobChatLine(u"Kai", u"second", 9);
    const LogLineList& lines = GetJobChatLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->colour, 0xFFEE82EEu);
    EXPECT_EQ(lines[1]->colour, 0xFF00FFFFu);
    const std::u16string file = FromLe(Bytes(ChatFile("chat2")));
    EXPECT_NE(file.find(u"[Kai] [first]\r\n"), std::u16string::npos);
    EXPECT_EQ(file.find(u"second"), std::u16string::npos);
    ClearJobChatLogLines();
    EXPECT_TRUE(GetJobChatLogLines().empty());
}

TEST_F(LogLinesTest, ChatFileInTheClientCodePageIsConvertedFirst) {
    // The old file is placed by hand, before any log call, so its folder has to be made here.
    fs::create_directories(root_ / "chat");
    // There is no byte order mark, which leaves the text in the older encoding; 0x82 0xA0 is the
    // Shift-JIS form of U+3042. Binary mode keeps the line end as given.
    std::ofstream(ChatFile("chat"), std::ios::binary) << "old \x82\xA0\r\n";
    WriteChatLogBootMark();
    // The expected start is 11 units: the mark, "old ", one kana, a line end, the NUL and the next
    // line end. The length is passed explicitly because the literal would otherwise stop at that
    // NUL.
    const std::u16string text = FromLe(Bytes(ChatFile("chat")));
    // The converted text ends with one NUL; the appended lines follow it.
    EXPECT_EQ(text.substr(0, 11), std::u16string(u"\uFEFFold \u3042\r\n\0\r\n", 11));
    EXPECT_TRUE(text.ends_with(u"] boot\r\n"));
}

TEST_F(LogLinesTest, OverLongFileLinesKeepTheirLineEnd) {
    WriteChatLogLine(std::u16string(3000, u'x') + u"\r\n", false);
    WriteChatLogLine(u"next\r\n", false);
    const std::u16string text = FromLe(Bytes(ChatFile("chat")));
    // The cut line holds 1021 characters and its two-unit line end, 1023 units in all. Without the
    // kept line end, "next" would run on in the same line.
    EXPECT_EQ(text, u"\uFEFF" + std::u16string(1021, u'x') + u"\r\nnext\r\n");
}

TEST_F(LogLinesTest, FileNamesFollowTheLocalMonth) {
    std::tm march{};
    // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
    march.tm_year = 126;
    march.tm_mon = 2;
    EXPECT_EQ(ChatLogFileName(&march), "2026_03.log");
    EXPECT_EQ(ChatLogFileName(nullptr), "0_00.log");
    EXPECT_EQ(BuildJobChatLogPath(), root_.string() + "\\chat2\\" + ChatFile("chat2").filename().string());
    // No job chat line was written in this test, so the folder comes from building the path above.
    EXPECT_TRUE(fs::is_directory(root_ / "chat2"));
}

// Of the three calls only the last leaves a trace, once in the window under the error channel and
// once in client.log. The exact byte comparison shows that the other two texts did not reach the
// file and that no time stamp is added.
TEST_F(LogLinesTest, ClientLogByModeShowsErrorLines) {
    WriteClientLogByMode(u"quiet\n", 1, 1, 1, 0);
    WriteClientLogByMode(u"off\n", 0, 0, 0, 1);
    EXPECT_TRUE(GetChatLogLines().empty());
    WriteClientLogByMode(u"broken\n", 1, 0, 0, 1);
    ASSERT_EQ(GetChatLogLines().size(), 1u);
    EXPECT_EQ(GetChatLogLines()[0]->channel, -2);
    EXPECT_EQ(std::u16string(GetChatLogLines()[0]->speaker), u"Error");
    EXPECT_EQ(Bytes(root_ / "client.log"), "\xFF\xFE" + Le(u"broken\n"));
}

}  // namespace
