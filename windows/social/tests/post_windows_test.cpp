// The posting windows: the body count and layout rules in tables, the
// screenshot's digest, the flow's first window; and the real road: the icon's
// double click leads through the two notices to the posting window, the
// authorisation runs against a test service (the browser opener records the
// page), the post goes out with the tag, and the lobby peer reads the post's
// time (555). A screenshot changed on disk is taken off the post.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/util/md5_hex_string.h"
#include "media/social_post.h"
#include "media/tests/loopback_server.h"
#include "platform/os/url_opener.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/device_resource_hooks.h"
#include "services/settings/client_settings.h"
#include "session/tests/lobby_realm_fixture.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/social/post_model.h"
#include "windows/social/post_time_stamp.h"
#include "windows/social/post_windows.h"
#include "windows/social/tests/social_desktop.h"

namespace {

namespace fs = std::filesystem;

// ---- the rules ----

TEST(PostModelTest, TheCountAndThePostButtonFollowTheBodyThePictureAndTheAuthorisation) {
    struct Case {
        int32_t length;
        bool hint, picture, authorised;
        int32_t remaining;
        bool enabled;
        uint32_t colour;
    };
    const Case cases[] = {
        {81, false, true, true, 0, true, kPostCountLowColour},     // a picture leaves 81 characters
        {82, false, true, true, -1, false, kPostCountLowColour},   // one too many
        {0, false, true, true, 81, true, kPostCountColour},        // a picture alone may go out
        {0, false, false, true, 107, false, kPostCountColour},     // nothing to post
        {40, true, false, true, 107, false, kPostCountColour},     // the hint counts as empty
        {107, false, false, true, 0, true, kPostCountLowColour},
        {97, false, false, true, 10, true, kPostCountLowColour},
        {96, false, false, true, 11, true, kPostCountColour},
        {10, false, false, false, 97, false, kPostCountColour},    // not authorised
    };
    for (const Case& c : cases) {
        const PostCount count = CountPostBody(c.length, c.hint, c.picture, c.authorised);
        EXPECT_EQ(count.remaining, c.remaining) << c.length;
        EXPECT_EQ(count.postEnabled, c.enabled) << c.length;
        EXPECT_EQ(count.colour, c.colour) << c.length;
    }
}

TEST(PostModelTest, TheLayoutsLeaveOutTheCodeRowOnceAuthorisedAndThePictureWhenSmall) {
    struct Case {
        bool large, authorised;
        PostLayout expected;
    };
    const Case cases[] = {
        {true, false, {392, 0, 0, true}},
        {true, true, {347, 45, 45, true}},
        {false, false, {274, 118, 0, false}},
        {false, true, {229, 163, 45, false}},
    };
    for (const Case& c : cases) {
        const PostLayout l = ComputePostLayout(c.large, c.authorised, 392, 274);
        EXPECT_EQ(l.height, c.expected.height) << c.large << c.authorised;
        EXPECT_EQ(l.buttonsUp, c.expected.buttonsUp) << c.large << c.authorised;
        EXPECT_EQ(l.pictureUp, c.expected.pictureUp) << c.large << c.authorised;
        EXPECT_EQ(l.pictureShown, c.expected.pictureShown);
    }
}

TEST(PostModelTest, TheFlowStartsAtTheFirstNoticeNotSkipped) {
    EXPECT_EQ(FirstPostFlowStep(false, false, false), PostFlowStep::InfoWindow);
    EXPECT_EQ(FirstPostFlowStep(false, true, false), PostFlowStep::InfoWindow);
    EXPECT_EQ(FirstPostFlowStep(true, false, false), PostFlowStep::WarningWindow);
    EXPECT_EQ(FirstPostFlowStep(true, true, false), PostFlowStep::PostWindow);
    EXPECT_EQ(FirstPostFlowStep(false, false, true), PostFlowStep::Nothing) << "the warning is open";
}

TEST(PostModelTest, TheTimeStampTakesOnlyNumbersFromItsFormat) {
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"%04d/%02d/%02d %02d:%02d:%02d", u"2026/12/14 09:05:07"},
        {u"%d.%d.%d", u"2026.12.14"},
        {u"%s %n %d", u"%s %n 2026"},  // no text or pointer conversion reaches the formatter
        {u"", u"2026/12/14 09:05:07"},
        {u"GAME_SNS_POSTWND_TIME", u"2026/12/14 09:05:07"},  // a missing text gives the default
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(PostTimeStampText(format, local), expected);
}

class PictureFile {
public:
    explicit PictureFile(const char* name)
        : path_(fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))) {}
    ~PictureFile() { fs::remove(path_); }
    void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

TEST(PostModelTest, ThePictureDigestLeavesOutTheZeroBytes) {
    PictureFile file("vyr_post_digest_");
    file.Write(std::string("ab\0c\0\0d", 7));
    const std::optional<std::string> digest = PostPictureDigest(file.Path());
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(*digest, std::string(Md5HexString("abcd")));
    file.Write(std::string("abce"));
    EXPECT_NE(PostPictureDigest(file.Path()), digest);
    EXPECT_EQ(PostPictureDigest(file.Path(), 3), std::nullopt) << "larger than the limit";
    EXPECT_EQ(PostPictureDigest(file.Path() + ".gone"), std::nullopt);
    EXPECT_EQ(PostPictureDigest(""), std::nullopt);
    // A picture read in more than one block.
    const std::string large(70000, 'x');
    file.Write(large + std::string(3, '\0') + "y");
    EXPECT_EQ(PostPictureDigest(file.Path()), std::string(Md5HexString((large + "y").c_str())));
}

// ---- the windows on the real road ----

class RecordingPageOpener final : public platform::UrlOpenerBackend {
public:
    bool Open(std::string_view url) override {
        std::lock_guard<std::mutex> hold(lock);
        opened.emplace_back(url);
        return true;
    }
    size_t Count() {
        std::lock_guard<std::mutex> hold(lock);
        return opened.size();
    }
    std::mutex lock;
    std::vector<std::string> opened;
};

std::string HttpOk(const std::string& body) { return "HTTP/1.1 200 OK\r\n\r\n" + body; }

class PostRoadTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        ClearChatLogLines();
        SetPostJobCloseWait(10000);
        LobbyLogin();
    }
    void TearDown() override {
        ClosePostWin();
        ClosePostInfoWin();
        ClosePostWarningWin();
        ClosePostIconWnd();
        ForgetSnsAuthorisation();
        GetTwitterMng().SetServiceConfig({});
        SetPostJobCloseWait(3000);
        desktop_.TearDown();
        LobbyRealmTest::TearDown();
    }
    // Runs the window's frame (and the lobby) until the condition holds or 10 s pass.
    static bool FramesUntil(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (CPostWin* window = GetPostWin()) window->Update();
            nmw_poll();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    void AnswerBox(bool ok) {
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        desktop_.Hand().Click(test_hand::NewestMsgBoxButton(ok));
    }
    void UseService(const loopback::LoopbackServer& server) {
        GetTwitterMng().SetServiceConfig({"http://127.0.0.1:" + std::to_string(server.Port()), "ckey", "csecret"});
    }
    // Through the icon and both notices to the posting window.
    void OpenThroughTheNotices() {
        OpenPostIconWnd();
        CPostIcon* icon = GetPostIcon();
        ASSERT_NE(icon, nullptr);
        desktop_.Hand().DoubleClick(*icon);
        CPostInfoWin* info = GetPostInfoWin();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->checkButton.GetCheck(), 1) << "shown next time, unless cleared";
        desktop_.Hand().Click(info->checkButton);
        EXPECT_EQ(info->checkButton.GetCheck(), 0);
        desktop_.Hand().Click(info->okButton);
        EXPECT_EQ(GetPostInfoWin(), nullptr);
        EXPECT_EQ(GetClientSettings().block.OptionValues[44], 1) << "SNSInfo: skipped from now on";
        CPostWarningWin* warning = GetPostWarningWin();
        ASSERT_NE(warning, nullptr);
        desktop_.Hand().Click(warning->okButton);
        EXPECT_EQ(GetClientSettings().block.OptionValues[45], 0) << "SNSWarning: the box stayed checked";
        ASSERT_NE(GetPostWin(), nullptr);
    }

    SocialDesktop desktop_;
    RecordingPageOpener opener_;
};

TEST_F(PostRoadTest, AuthoriseThenPostAndTheLobbyReadsThePostsTime) {
    platform::ScopedUrlOpenerBackend installed(opener_);
    loopback::LoopbackServer service({HttpOk("oauth_token=rt&oauth_token_secret=rs&oauth_callback_confirmed=true"),
                                      HttpOk("oauth_token=at&oauth_token_secret=as&user_id=1&screen_name=Rowan"),
                                      HttpOk("{\"id\":1}")},
                                     nullptr);
    UseService(service);
    OpenThroughTheNotices();
    CPostWin* window = GetPostWin();
    ASSERT_NE(window->body.GetScrollBar(), nullptr);
    EXPECT_EQ(window->body.GetScrollBar()->rect, (vanta::Rect{248, 34, 264, 134})) << "the body's own bar, right of it";
    EXPECT_TRUE(window->codeEdit.IsVisible()) << "the code row while not authorised";
    EXPECT_FALSE(window->body.IsEnabled());
    window->Update();
    EXPECT_FALSE(window->postButton.IsEnabled());

    AnswerBox(true);  // the web warning shown at opening: authorise
    ASSERT_TRUE(FramesUntil([&] { return opener_.Count() == 1; })) << "the service's page in the browser";
    EXPECT_NE(opener_.opened[0].find("/oauth/authorize?"), std::string::npos);
    ASSERT_TRUE(FramesUntil([] { return !IsPostJobRunning(); }));

    desktop_.Hand().Click(window->codeEdit);
    desktop_.Hand().Type(u"4711");
    desktop_.Hand().Click(window->codeButton);
    EXPECT_EQ(std::u16string(window->codeEdit.GetText() ? window->codeEdit.GetText() : u""), u"");
    ASSERT_TRUE(FramesUntil([] { return IsSnsAuthorised(); }));
    EXPECT_EQ(std::u16string(window->nameStatic.GetText()), u"Rowan");
    EXPECT_FALSE(window->codeEdit.IsVisible()) << "the code row goes";
    EXPECT_TRUE(window->body.IsEnabled());
    EXPECT_TRUE(window->body.HintShown());
    window->Update();
    EXPECT_FALSE(window->postButton.IsEnabled()) << "only the hint: nothing to post";

    desktop_.Hand().Click(window->body);
    EXPECT_FALSE(window->body.HintShown()) << "the hint goes when the player clicks into the body";
    desktop_.Hand().Type(u"Sunset over the harbour");
    window->Update();
    EXPECT_EQ(window->Remaining(), 107 - 23);
    EXPECT_EQ(std::u16string(window->countStatic.GetText()), u"84");
    ASSERT_TRUE(window->postButton.IsEnabled());
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    desktop_.Hand().Click(window->postButton);
    ASSERT_TRUE(FramesUntil([&] { return GetPostWin() == nullptr && lobby_->snsPostTimes.size() == 1; }))
        << "the post's time to the lobby, and the window closes";
    EXPECT_GE(lobby_->snsPostTimes[0], before);
    EXPECT_LE(lobby_->snsPostTimes[0], static_cast<uint32_t>(std::time(nullptr)));
    const std::string& post = service.Received(2);
    EXPECT_NE(post.find("Sunset"), std::string::npos) << post;
    EXPECT_NE(post.find("%23Tarrowmere"), std::string::npos) << "the tag follows the body: " << post;
    EXPECT_TRUE(IsSnsAuthorised()) << "kept after the window closed";

    // At logout the authorisation is forgotten, here and in the client.
    ForgetSnsAuthorisation();
    EXPECT_FALSE(IsSnsAuthorised());
    EXPECT_FALSE(GetTwitterMng().IsAuthorised());
}

TEST_F(PostRoadTest, ClosingTheWindowWaitsOnlyAShortWhileForAJobThatHangs) {
    // A service that takes the connection and never answers.
    namespace net = platform::net;
    const net::SocketHandle listener = net::CreateTcpSocket();
    const uint8_t loopbackAddress[4] = {127, 0, 0, 1};
    ASSERT_EQ(net::Bind(listener, loopbackAddress, 0), 0);
    ASSERT_EQ(net::Listen(listener, 4), 0);
    uint8_t address[4];
    uint16_t port = 0;
    net::LocalAddress(listener, address, &port);
    GetTwitterMng().SetServiceConfig({"http://127.0.0.1:" + std::to_string(port), "ckey", "csecret"});
    // The job waits for an answer far longer than the test runs; the test
    // ends it by closing the service, which resets the waiting connection.
    HttpOptions longWait;
    longWait.connectTimeoutMs = 60000;
    longWait.ioTimeoutMs = 60000;
    GetTwitterMng().SetHttpOptions(longWait);
    platform::ScopedUrlOpenerBackend installed(opener_);
    SetPostJobCloseWait(100);

    OpenPostWin();
    AnswerBox(true);
    ASSERT_TRUE(IsPostJobRunning());
    const auto start = std::chrono::steady_clock::now();
    ClosePostWin();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(GetPostWin(), nullptr);
    EXPECT_TRUE(IsPostJobRunning()) << "left to end on its own";

    OpenPostWin();
    ASSERT_NE(GetPostWin(), nullptr);
    GetPostWin()->SubmitPin("1234");  // refused while the job runs: no second worker
    EXPECT_TRUE(IsPostJobRunning());
    net::CloseSocket(listener);
    ASSERT_TRUE(FramesUntil([] { return !IsPostJobRunning(); }));
    ASSERT_TRUE(FramesUntil([] {
        const auto& lines = GetChatLogLines();
        return !lines.empty() && std::u16string(lines.back()->text).find(u"could not be reached") != std::u16string::npos;
    })) << "the client's failure reaches the chat log";
    EXPECT_EQ(opener_.Count(), 0u);
    EXPECT_FALSE(IsSnsAuthorised());
    GetTwitterMng().SetHttpOptions({});
}

TEST_F(PostRoadTest, CancellingTheOpeningWarningClosesTheWindowTheAuthoriseButtonsDoesNot) {
    OpenPostWin();
    ASSERT_NE(GetPostWin(), nullptr);
    AnswerBox(false);
    EXPECT_EQ(GetPostWin(), nullptr) << "the warning of the opening";

    OpenPostWin();
    AnswerBox(false);
    EXPECT_EQ(GetPostWin(), nullptr);
    OpenPostWin();
    CPostWin* window = GetPostWin();
    ASSERT_NE(window, nullptr);
    // The opening's box answered OK (its authorisation finds no service),
    // the authorise button's own box is cancelled.
    AnswerBox(true);
    ASSERT_TRUE(FramesUntil([] { return !IsPostJobRunning(); }));
    CloseAllMsgBoxes();
    const size_t boxes = GetOpenMsgBoxes().size();
    desktop_.Hand().Click(window->authoriseButton);
    ASSERT_EQ(GetOpenMsgBoxes().size(), boxes + 1);
    AnswerBox(false);
    EXPECT_NE(GetPostWin(), nullptr) << "the authorise button's warning only closes itself";
}

// The close-all routine closes the window while its opening warning still
// asks: the modal box goes with it, and a new opening asks afresh.
TEST_F(PostRoadTest, ClosingTheWindowClosesItsWarningBox) {
    CloseAllMsgBoxes();
    OpenPostWin();
    ASSERT_NE(GetPostWin(), nullptr);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the opening's warning";
    ClosePostWin();
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "no box left asking for a closed window";
    OpenPostWin();
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    AnswerBox(false);
    EXPECT_EQ(GetPostWin(), nullptr) << "the new warning answers the new window";
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(PostRoadTest, TheFlowSkipsTheNoticesAsTheSettingsSayAndADoubleClickOnAnOpenWindowDoesNothing) {
    GetClientSettings().block.OptionValues[44] = 1;
    GetClientSettings().block.OptionValues[45] = 1;
    OpenPostIconWnd();
    desktop_.Hand().DoubleClick(*GetPostIcon());
    EXPECT_EQ(GetPostInfoWin(), nullptr);
    EXPECT_EQ(GetPostWarningWin(), nullptr);
    ASSERT_NE(GetPostWin(), nullptr) << "straight to the posting window";
    GetClientSettings().block.OptionValues[44] = 0;
    desktop_.Hand().DoubleClick(*GetPostIcon());
    EXPECT_EQ(GetPostInfoWin(), nullptr) << "the posting window is open";

    AnswerBox(false);  // the opening's warning: Cancel closes the posting window
    ASSERT_EQ(GetPostWin(), nullptr);
    GetClientSettings().block.OptionValues[45] = 0;
    OpenSnsPostWarning();
    ASSERT_NE(GetPostWarningWin(), nullptr);
    OpenSnsPostFlow();
    EXPECT_EQ(GetPostInfoWin(), nullptr) << "the warning is open";
    desktop_.Hand().Click(GetPostWarningWin()->cancelButton);
    EXPECT_EQ(GetPostWarningWin(), nullptr);
    EXPECT_EQ(GetPostWin(), nullptr) << "Cancel only closes the warning";
}

// A press anywhere on the icon takes hold of it: the player drags it by its
// lower half, and closing it keeps the new place under "PostIconWin".
TEST_F(PostRoadTest, ThePlayerDragsTheIconByAnyPointAndItsPlaceIsKept) {
    vyr_test::TempBaseDirectory base{"post_icon_place"};
    SettingsStore::Init(nullptr, "vyrwnd");
    OpenPostIconWnd();
    CPostIcon* icon = GetPostIcon();
    ASSERT_NE(icon, nullptr);
    const vanta::Rect before = icon->GetAbsRect();
    const test_hand::At lowPart(*icon, platform::Point{16, 28});
    desktop_.Hand().Drag(lowPart, test_hand::At(before.left + 16 + 40, before.top + 28 + 30));
    const vanta::Rect after = icon->GetAbsRect();
    EXPECT_EQ(after.left, before.left + 40);
    EXPECT_EQ(after.top, before.top + 30);
    EXPECT_EQ(GetPostInfoWin(), nullptr) << "a drag starts no posting";
    ClosePostIconWnd();
    EXPECT_EQ(ReadSettingInt("PostIconWin", "px", -1), after.left);
    EXPECT_EQ(ReadSettingInt("PostIconWin", "py", -1), after.top);
}

TEST_F(PostRoadTest, AScreenshotChangedOnDiskIsTakenOffThePost) {
    PictureFile shot("vyr_post_shot_");
    shot.Write("not really a picture");
    CPostWin::SetPicturePath(shot.Path());
    OpenPostWin();
    CPostWin* window = GetPostWin();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->PictureAttached()) << "a file that is no picture is detached silently";
    EXPECT_TRUE(GetChatLogLines().empty());
    ClosePostWin();

    // A file the preview cannot show stays attached only while it exists;
    // a change between shot and post drops it with a line in the chat log.
    CPostWin::SetPicturePath(shot.Path());
    shot.Write("changed since the shot");
    OpenPostWin();
    window = GetPostWin();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->PictureAttached());
    window->Update();
    const auto& lines = GetChatLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::u16string(lines.back()->text).find(u"changed on disk"), std::u16string::npos);
    EXPECT_FALSE(IsPostJobRunning()) << "no post starts";
}

// A device reset gives the attached picture back only while its file is the
// one that was shot: changed since, it is taken off at the reset.
TEST_F(PostRoadTest, ADeviceResetChecksTheAttachedPicture) {
    RegisterPostWindows();
    const DeviceResourceHooks& hooks = GetDeviceResourceHooks(DeviceResourceOwner::kPostWin);
    ASSERT_TRUE(hooks.invalidate && hooks.restore);
    OpenPostWin();
    CPostWin* window = GetPostWin();
    ASSERT_NE(window, nullptr);
    // A shot attached while the window is open (without a device the
    // preview itself cannot be made here).
    PictureFile shot("vyr_post_reset_");
    shot.Write("the shot as taken");
    CPostWin::SetPicturePath(shot.Path());
    ASSERT_TRUE(window->PictureAttached());
    hooks.invalidate();
    hooks.restore();
    EXPECT_TRUE(window->PictureAttached()) << "the same file comes back";
    EXPECT_TRUE(GetChatLogLines().empty());

    shot.Write("changed since the shot");
    hooks.invalidate();
    EXPECT_FALSE(window->PictureAttached());
    window->Update();
    const auto& lines = GetChatLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::u16string(lines.back()->text).find(u"changed on disk"), std::u16string::npos);
    hooks.restore();
    EXPECT_FALSE(window->PictureAttached());
    SetDeviceResourceHooks(DeviceResourceOwner::kPostWin, {});
}

}  // namespace
