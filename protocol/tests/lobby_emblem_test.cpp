// Ring emblems from the lobby: the checked image becomes the ring's file,
// refused images and ids touch nothing, and queued requests are spaced.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/chara_tasks.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "game/member_manager.h"
#include "platform/os/process.h"
#include "protocol/lobby_emblem.h"
#include "session/tests/lobby_realm_fixture.h"

namespace {

namespace fs = std::filesystem;

CRingMng& Ring() { return CRingMng::GetInstance(); }

// The length 8 is passed along with the signature, and the bytes after it are no real image data.
// A test that expects this string to be stored therefore asks only for the signature, not for a
// picture that decodes.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR-emblem";

class LobbyEmblemTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        // The process id in the folder name keeps test processes that run side by side apart. The
        // folder is still removed first, because an earlier process with the same id may have left
        // files in it.
        root_ = fs::temp_directory_path() / ("vyr_emblem_" + std::to_string(platform::GetProcessId()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(root_.string().c_str());
        // The ring manager is a singleton, so a pair queued by one test would otherwise be sent in
        // the next.
        Ring().ClearEmblemRequests();
    }
    void TearDown() override {
        vanta::vntFileLoader::Destroy();
        fs::remove_all(root_);
        LobbyRealmTest::TearDown();
    }
    // SetUp creates only the root, so this folder is missing until Put or the code under test
    // makes it.
    fs::path Folder() const { return root_ / "data" / "sprite" / "emblem" / "save"; }
    // Binary mode keeps the line-end bytes inside the PNG signature from being translated on
    // Windows. The stream is a temporary, so the file is written and closed when the statement
    // ends.
    void Put(const std::string& name, const std::string& bytes) {
        fs::create_directories(Folder());
        std::ofstream(Folder() / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, because the stream that failed to open ends at
    // once.
    std::string Read(const std::string& name) const {
        std::ifstream in(Folder() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (!fs::exists(Folder())) return names;
        for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared. In byte order "50_1.png" comes before "5_3.png", since '0' is lower than '_'.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path root_;
};

// Storing version 3 for ring 5 must remove 5_2.png alone. 50_1.png shows that the id is matched up
// to the underscore, and 5_x.png that a name without a numeric version is left in place.
TEST_F(LobbyEmblemTest, ARequestedEmblemIsStoredAndReplacesOnlyItsRingsOlderFiles) {
    Put("5_2.png", kPng + "old");
    Put("50_1.png", kPng + "other ring");
    Put("5_x.png", "not an emblem of ours");
    lobby_->emblems[5] = {3, kPng};
    LobbyLogin();
    ASSERT_EQ(SendLobbyRingEmblemRequest(5, 3), 0);
    ASSERT_TRUE(PollUntil([this] { return fs::exists(Folder() / "5_3.png"); }));
    EXPECT_EQ(Read("5_3.png"), kPng);
    EXPECT_EQ(Files(), (std::vector<std::string>{"50_1.png", "5_3.png", "5_x.png"}));
    // The first two bytes are the message number, 1 * 256 + 9 = 265. Ring 5 and version 3 follow
    // as 32-bit values, high byte first.
    EXPECT_EQ(lobby_->LastReceived(265)->record, (std::vector<uint8_t>{1, 9, 0, 0, 0, 5, 0, 0, 0, 3}));
}

// Result 1 without bytes is a final answer, while result 0 without bytes is refused in the next
// test.
TEST_F(LobbyEmblemTest, ARingWithoutImageIsSettledWithoutAFile) {
    EXPECT_EQ(StoreRingEmblem(1, 8, 0, "", 4), EmblemOutcome::Settled);
    EXPECT_TRUE(Files().empty());
}

TEST_F(LobbyEmblemTest, RefusedAndIgnoredImagesTouchNoFile) {
    struct Case {
        const char* what;
        uint32_t result;
        uint32_t ring;
        uint8_t flag;
        std::string image;
        EmblemOutcome outcome;
    };
    // The refused rows have result 0 and flag 0, so the image or the ring id alone decides. The
    // ignored rows carry a good image and a good id, so there the flag or the result decides.
    const Case cases[] = {
        {"not a PNG", 0, 6, 0, "GIF89a....", EmblemOutcome::Refused},
        {"a cut signature", 0, 6, 0, kPng.substr(0, 7), EmblemOutcome::Refused},
        {"no bytes", 0, 6, 0, "", EmblemOutcome::Refused},
        {"ring id 0", 0, 0, 0, kPng, EmblemOutcome::Refused},
        {"a negative ring id", 0, 0xFFFFFFFFu, 0, kPng, EmblemOutcome::Refused},
        {"flag 1", 0, 6, 1, kPng, EmblemOutcome::Ignored},
        {"result 2", 2, 6, 0, kPng, EmblemOutcome::Ignored},
    };
    Put("6_1.png", kPng + "kept");
    Put("0_1.png", kPng + "kept");
    // 0xFFFFFFFF is -1 as a signed id. This file would be replaced if such an id got past the
    // check and was printed into a file name.
    Put("-1_1.png", kPng + "kept");
    const std::vector<std::string> before = Files();
    for (const Case& c : cases) {
        EXPECT_EQ(StoreRingEmblem(c.result, c.ring, c.flag, c.image, 2), c.outcome) << c.what;
        EXPECT_EQ(Files(), before) << c.what;
    }
    // The listings compare names only, so the bytes are checked as well.
    EXPECT_EQ(Read("6_1.png"), kPng + "kept");
}

TEST_F(LobbyEmblemTest, AFileThatCannotBeWrittenStillSettlesTheEmblem) {
    // A plain file takes the place of the save folder, so the write fails without any change to
    // permissions.
    fs::create_directories(root_ / "data" / "sprite" / "emblem");
    std::ofstream(root_ / "data" / "sprite" / "emblem" / "save") << "a file where the folder belongs";
    EXPECT_EQ(StoreRingEmblem(0, 9, 0, kPng, 1), EmblemOutcome::WriteFailed);
}

int g_clockMs = 0;
std::vector<int> g_sentAt;
// Stands in for the real send function and notes the simulated time before passing the pair on. It
// is a plain function, so the clock and the list are globals, and a test that counts sends has to
// clear the list first.
int32_t SendAndNoteTime(uint32_t ring, uint32_t version) {
    g_sentAt.push_back(g_clockMs);
    return SendLobbyRingEmblemRequest(ring, version);
}

TEST_F(LobbyEmblemTest, QueuedRequestsGoOutAtLeastThreeSecondsApart) {
    LobbyLogin();
    g_sentAt.clear();
    EXPECT_EQ(Ring().PumpRequests(16, SendAndNoteTime), 0);  // nothing queued
    Ring().QueueEmblemRequest(11, 1);
    Ring().QueueEmblemRequest(12, 2);
    // Steps of 16 ms run from 0 to 10000. The first pair leaves at 0, and the second can leave at
    // 3008 at the earliest, the first step not below 3000. The time left over would show a pair
    // that was sent twice.
    for (g_clockMs = 0; g_clockMs <= 10000; g_clockMs += 16) Ring().PumpRequests(16, SendAndNoteTime);
    ASSERT_EQ(g_sentAt.size(), 2u);
    EXPECT_EQ(g_sentAt[0], 0);
    EXPECT_GE(g_sentAt[1] - g_sentAt[0], 3000);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(265) == 2; }));
    EXPECT_EQ(lobby_->LastReceived(265)->record, (std::vector<uint8_t>{1, 9, 0, 0, 0, 12, 0, 0, 0, 2}));

    Ring().QueueEmblemRequest(13, 3);
    Ring().ClearEmblemRequests();  // a map change empties the queue and the countdown
    EXPECT_EQ(Ring().EmblemRequestsWaiting(), 0);
    Ring().QueueEmblemRequest(14, 4);
    // The pump is given only the 16 ms step and never sees this clock. The jump merely labels the
    // next send, which must happen within a single pump.
    g_clockMs = 20000;
    Ring().PumpRequests(16, SendAndNoteTime);
    EXPECT_EQ(g_sentAt.back(), 20000);
}

TEST_F(LobbyEmblemTest, TheUploadNoticeCarriesTheRingId) {
    // Before the login the call reports -1, and the count of 1 further down shows that this notice
    // was not kept for later.
    EXPECT_EQ(SendLobbyRingEmblemUploaded(7), -1);  // no lobby connection
    LobbyLogin();
    ASSERT_EQ(SendLobbyRingEmblemUploaded(7), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(260) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(260)->record, (std::vector<uint8_t>{1, 4, 0, 0, 0, 7}));
}

TEST_F(LobbyEmblemTest, TheCharacterTaskDrainsTheQueueThroughTheLobby) {
    LobbyLogin();
    Ring().QueueEmblemRequest(21, 5);
    Ring().QueueEmblemRequest(22, 6);
    // One run of the task must send exactly one pair: 21 goes out and 22 stays queued.
    EXPECT_EQ(CharaTaskExec(nullptr), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(265) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(265)->record, (std::vector<uint8_t>{1, 9, 0, 0, 0, 21, 0, 0, 0, 5}));
    EXPECT_EQ(Ring().EmblemRequestsWaiting(), 1);  // the next waits its 3 s

    // Without a lobby context nothing is sent and the pair leaves the queue.
    Ring().ClearEmblemRequests();
    DestroyLobbyServerContext();
    // The clear above also dropped pair 22 and its countdown, so this pair is due on the next run
    // of the task.
    Ring().QueueEmblemRequest(23, 7);
    EXPECT_EQ(CharaTaskExec(nullptr), 0);
    EXPECT_EQ(Ring().EmblemRequestsWaiting(), 0);
    // The context is created again, so the test ends with one as it began.
    ASSERT_EQ(CreateLobbyServerContext(NMW_OPT_RIJNDAEL), 0);
}

}  // namespace
