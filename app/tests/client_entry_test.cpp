/*
 * Tests the command-line parser with a table, then runs the whole client inside the test process,
 * on headless windows, a manual clock and a message box that answers itself. The fixture gives
 * each run its own scratch directory with a copy of the sample data, swaps in these process-wide
 * backends and puts the old state back afterwards. RunClient returns only when the client has
 * ended, so a test acts on the running client through the afterFrame callback. State that shutdown
 * destroys is copied into fields or locals during the first frame and checked after the return;
 * files, message boxes and released singletons are checked directly.
 */
#include "engine3d/image_draw.h"
#include "core/fs/client_log.h"
#include "app/tests/desktop_test_support.h"
#include "services/settings/client_settings.h"
#include "media/sound_manager.h"
#include "media/voice_manager.h"
#include "app/device3d.h"
#include "app/client_entry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_init.h"
#include "app/main_wnd_proc.h"
#include "services/shell_state.h"
#include "core/fs/base_directory.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_files.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/toolkit/ui_state.h"
#include "platform/os/message_box.h"
#include "platform/os/process.h"
#include "platform/os/unicode.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "session/sessions.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ui_manager_globals.h"
#include "tools/tests/sample_tree_once.h"
#include "app/tests/device_test_support.h"
#include "windows/login/opening.h"

namespace fs = std::filesystem;

namespace {

TEST(CommandLine, Table) {
    // One row: the arguments, program path first, and the results expected from them. An option
    // that a row leaves out is expected as an empty string or false.
    struct Case {
        std::vector<std::u16string> args;
        std::string exePath;
        std::string basePath;
        bool handOver;
        std::u16string account;
        std::u16string password;
        std::u16string t, i, s;
    };
    // The first argument only supplies exePath, its directory part, so a bare "vyr" gives an empty
    // one. A repeated option keeps its last value: "-p:one" and then "-p:two" gives "two". The
    // hand-over switch has to match the whole argument, so "-tarrowx" does not count as one.
    const Case cases[] = {
        {{u"/opt/vyr/vyr", u"-tarrow"}, "/opt/vyr", "", true, u"", u"", u"", u"", u""},
        {{u"/opt/vyr/vyr", u"-TARROW"}, "/opt/vyr", "", true, u"", u"", u"", u"", u""},
        {{u"/opt/vyr/vyr", u"/PATH", u"/data/game", u"-tarrow"}, "/opt/vyr", "/data/game", true, u"", u"", u"",
         u"", u""},
        // A final "/path" is ignored.
        {{u"/opt/vyr/vyr", u"-tarrow", u"/path"}, "/opt/vyr", "", true, u"", u"", u"", u"", u""},
        {{u"/opt/vyr/vyr", u"-u:alice", u"-p:one", u"-p:two", u"-t:tk", u"-i:77", u"-s:sv"}, "/opt/vyr", "", false,
         u"alice", u"two", u"tk", u"77", u"sv"},
        // The prefix may sit anywhere and in capitals; the rest of the argument stays.
        {{u"C:\\game\\vyr.exe", u"x-u:bob", u"-U:carol@QW"}, "C:\\game", "", false, u"carol@QW", u"", u"", u"",
         u""},
        {{u"vyr", u"-tarrowx", u"plain"}, "", "", false, u"", u"", u"", u"", u""},
        // Tested in the order -u:, -p:, ...: the first prefix found takes the argument.
        {{u"vyr", u"-p:-u:z"}, "", "", false, u"-p:z", u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLineArgs(c.args);
        // Labels a failure with the row's last argument, so a row must hold at least one. Several
        // rows end in "-tarrow", and for those the label alone does not tell which one failed.
        std::string name = platform::Utf16ToUtf8(c.args.back()).text;
        EXPECT_EQ(line.exePath, c.exePath) << name;
        EXPECT_EQ(line.basePath, c.basePath) << name;
        EXPECT_EQ(line.handOverSeen, c.handOver) << name;
        EXPECT_EQ(line.launcher.accountId, c.account) << name;
        EXPECT_EQ(line.launcher.password, c.password) << name;
        EXPECT_EQ(line.launcher.t, c.t) << name;
        EXPECT_EQ(line.launcher.i, c.i) << name;
        EXPECT_EQ(line.launcher.s, c.s) << name;
    }
    // In the table a later "-U:" overwrites the account of "x-u:bob". Alone, the argument shows
    // what is kept: cutting "-u:" out of "x-u:bob" leaves "xbob", not "bob".
    CommandLine x = ParseCommandLineArgs({u"vyr", u"x-u:bob"});
    EXPECT_EQ(x.launcher.accountId, u"xbob");
    EXPECT_FALSE(x.partnerCatalog);
    // Both switches have to be seen in one command line, and "-PartnerCatalog" must not end up as
    // launcher data, so the account stays empty.
    CommandLine catalogue = ParseCommandLineArgs({u"vyr", u"-tarrow", u"-PartnerCatalog"});
    EXPECT_TRUE(catalogue.partnerCatalog) << "the partner catalogue's switch, in any case";
    EXPECT_TRUE(catalogue.handOverSeen);
    EXPECT_EQ(catalogue.launcher.accountId, u"");
}

// Records each box and answers at once, so a run that reports an error goes on without waiting for
// a user. Tests read the texts and the style from shown, in the order of the calls.
class CapturingMessageBox : public platform::MessageBoxBackend {
public:
    // The views are copied into strings of their own, because the caller's text may be gone by the
    // time the test looks at it.
    int Show(std::u16string_view text, std::u16string_view title, uint32_t style) override {
        shown.push_back({std::u16string(text), std::u16string(title), style});
        return platform::IDOK;
    }
    struct Box {
        std::u16string text;
        std::u16string title;
        uint32_t style;
    };
    std::vector<Box> shown;
};

// Reads a little-endian UTF-16 file and returns it as UTF-8. A file that is missing, empty or
// without the byte-order mark gives a marker text instead, so a check that expects some content
// fails and prints the reason. An odd last byte is dropped.
std::string ReadUtf16File(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return "<no byte-order mark>";
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 41 00 becomes 0x0041. The casts to uint8_t matter where char
        // is signed, since a byte such as E9 would otherwise be sign-extended and fill the high
        // byte with ones.
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
    return platform::Utf16ToUtf8(text).text;
}

// One client run on headless backends in a scratch base directory.
class ClientRunTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not of this list: base_ has to
    // exist before windows_, which uses its "windows" folder, and windows_ and clock_ before the
    // scoped objects that install them.
    ClientRunTest()
        : base_(ScratchDirectory()),
          windows_(std::make_unique<platform::HeadlessWindowBackend>(), Options(base_ / "windows")),
          scopedWindows_(windows_),
          scopedClock_(clock_) {
        // EXPECT is used here because the ASSERT macros return from the function, which a
        // constructor does not allow. A failed copy is therefore reported, and the test body still
        // runs.
        std::string error;
        EXPECT_TRUE(tools::SampleTreeOnce::Get().CopyTo(base_, &error)) << error;
        EXPECT_TRUE(device_test::WriteDeviceArchives(base_.string(), {}));
        platform::SetMessageBoxBackend(&boxes_);
        clock_.SetSeconds(10.0);
        GetClientLog().ResetPath();  // each run starts its own log, as a new process would
    }
    ~ClientRunTest() override {
        // The run's base directory goes with it: the later tests' logs go
        // where they went before, not into the working directory.
        SetBaseDirectory(previousBase_.c_str());
        GetClientLog().ResetPath();
        desktop_test::EndDesktopFade();
        // The body of a destructor runs before the members are destroyed, so boxes_ is
        // unregistered while it still exists.
        platform::SetMessageBoxBackend(nullptr);
        // With an error_code, remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }

    // Short, because the window directory's socket paths must stay short.
    static fs::path ScratchDirectory() {
        // The process id keeps test programs running at the same time apart, the counter the runs
        // within one program. For process 4321 the names are vyrc4321_1, vyrc4321_2 and so on.
        static int counter = 0;
        fs::path dir = fs::temp_directory_path() /
                       ("vyrc" + std::to_string(platform::GetProcessId()) + "_" + std::to_string(++counter));
        fs::create_directories(dir / "windows");
        // Replaces whatever the umask left: the owner has full access, group and others none.
        fs::permissions(dir / "windows", fs::perms::owner_all, fs::perm_options::replace);
        return dir;
    }

    // Static, because the constructor calls it while the fixture is still being built. A second
    // window system given the same directory stands for another process on the same desktop.
    static platform::WindowSystemOptions Options(const fs::path& dir) {
        platform::WindowSystemOptions options;
        options.windowDirectory = dir;
        return options;
    }

    // Builds the command line of a normal start, with /path pointing at the scratch directory. An
    // empty handOver leaves the switch out altogether. The password is always passed, so that a
    // test can search the written files for it.
    std::vector<std::u16string> Args(std::u16string handOver = u"-tarrow") {
        // A folder name outside ASCII shows that the paths reach the log unchanged.
        std::vector<std::u16string> args = {u"/opt/vyr\u00e9/vyr", u"/path", platform::Utf8ToUtf16(base_.string()).text};
        if (!handOver.empty()) args.push_back(handOver);
        args.push_back(u"-p:secret-word");
        return args;
    }

    // Runs the client and posts the message to its window after `frames` frames.
    int RunAndPost(uint32_t message, uint64_t frames, platform::WParam wParam = 0) {
        ClientRunOptions options;
        // The callback runs inside RunClient below, so capturing options and the fixture by
        // reference is fine; the parameters are copied. Frames are counted from 1.
        options.afterFrame = [&, message, frames, wParam](uint64_t frame) {
            ++framesRun_;
            // The first frame is the earliest point at which the start-up is complete, and all of
            // this has to be read during the run: the task tree, the contexts, the desktop and the
            // UI managers are gone once RunClient returns.
            if (frame == 1) {
                rootAtFirstFrame_ = GetRootTask() != nullptr;
                // The game task is tested first, so that the search does not start from a null
                // task.
                openingAtFirstFrame_ =
                    GetGameTask() && Task_Find(GetGameTask(), kTagTorv, kOpeningTaskId) != nullptr;
                contextsAtFirstFrame_ = HasAccountServerContext() && HasLobbyServerContext() && HasGameServerContext();
                desktopAtFirstFrame_ = GetDesktop().IsCreated() &&
                                       GetDesktop().GetRect() == GetShellState().clientRect &&
                                       GetDesktop().GetRect().Width() > 0;
                musicVolumeAtFirstFrame_ = CMgr_3DSound::GetInstance().GetBgmVolume();
                // Kept next to the volume read from the sound manager, so that the test can
                // compare the two without knowing the saved value.
                savedMusicVolume_ = GetClientSettings().block.BGMVol;
                gripTipAtFirstFrame_ = vanta::GetUIState().gripToolTipText;
                imeAtFirstFrame_ = windows_.ImmGetConversionStatus(GetShellState().mainWindow);
                effectArchiveAtFirstFrame_ = GetEffectFileArchive();
                uiResourcesAtFirstFrame_ = GetImageProvider() == ProvideUiImage &&
                                           vanta::GetUIPartsManager() && vanta::GetUILayoutManager() &&
                                           vanta::GetUIAnimationManager();
            }
            // Posted rather than sent, so the message waits in the queue for the client's own
            // loop, as a user's action would. With frames at 5 the loop takes it after the fifth
            // callback and no sixth frame runs.
            if (frame == frames) windows_.PostMessage(GetShellState().mainWindow, message, wParam, 0);
        };
        return RunClient(Args(), options);
    }

    // Declared first and copied at once, so it holds the directory from before the run changes it;
    // the destructor sets it again.
    std::string previousBase_ = GetBaseDirectory();
    fs::path base_;
    platform::ManualClock clock_;
    CapturingMessageBox boxes_;
    // The window system and the clock are declared before the scoped objects that install them.
    // Destruction goes the other way round, so both are uninstalled before they are destroyed.
    platform::WindowSystem windows_;
    platform::ScopedWindowSystem scopedWindows_;
    platform::ScopedClock scopedClock_;
    uint64_t framesRun_ = 0;
    bool rootAtFirstFrame_ = false;
    bool desktopAtFirstFrame_ = false;
    // The two volumes start at values that cannot agree: with no frame run, -1.0 would be compared
    // with -1 * 0.01 = -0.01, and the check would fail.
    float musicVolumeAtFirstFrame_ = -1.0f;
    int32_t savedMusicVolume_ = -1;
    bool openingAtFirstFrame_ = false;
    bool contextsAtFirstFrame_ = false;
    bool uiResourcesAtFirstFrame_ = false;
    std::u16string gripTipAtFirstFrame_;
    platform::WindowSystem::ImeConversionStatus imeAtFirstFrame_;
    ArchiveId effectArchiveAtFirstFrame_ = -1;
};

TEST_F(ClientRunTest, WithoutTheHandOverSwitchOnlyTheMessageBoxAppears) {
    // The return value is 0 here as well, so the refusal shows only in the message box and in what
    // was not created: no window, no settings file, no job or lock manager.
    EXPECT_EQ(RunClient(Args(u"")), 0);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, u"Please start from vyr_launch.");
    EXPECT_EQ(boxes_.shown[0].title, u"vyr");
    EXPECT_EQ(boxes_.shown[0].style, platform::MB_TOPMOST | platform::MB_ICONERROR);
    EXPECT_FALSE(windows_.FindWindow(kClassName).has_value()) << "no window is created";
    EXPECT_FALSE(fs::exists(base_ / "vyr.ini"));
    EXPECT_EQ(JobManager::GetInstance(), nullptr);
    EXPECT_EQ(GetLockManager(), nullptr);
}

TEST_F(ClientRunTest, CloseAfterSomeFramesEndsWithZeroAndSavesTheSettings) {
    // The result is the exit code, and the first-frame fields checked below were filled by the
    // callback during this call.
    EXPECT_EQ(RunAndPost(platform::WM_CLOSE, 5), 0);
    EXPECT_EQ(framesRun_, 5u);
    EXPECT_TRUE(rootAtFirstFrame_);
    EXPECT_TRUE(openingAtFirstFrame_);
    EXPECT_TRUE(contextsAtFirstFrame_);
    EXPECT_TRUE(desktopAtFirstFrame_);  // started over the client area before the first frame
    EXPECT_TRUE(uiResourcesAtFirstFrame_);  // the three UI managers and the image provider
    EXPECT_EQ(gripTipAtFirstFrame_, u"Drag to change the window size");  // from the text table's load
    // The flags add up as 1 + 8 + 16, in the order named.
    EXPECT_EQ(imeAtFirstFrame_.conversion, 25u);  // native, full width, romaji
    EXPECT_EQ(imeAtFirstFrame_.sentence, platform::IME_SMODE_PHRASEPREDICT);
    EXPECT_EQ(effectArchiveAtFirstFrame_, kEffectArchive);
    // Guards the next check: if the saved volume were equal to the manager's default, that check
    // would pass even if the volume had never been applied.
    EXPECT_NE(savedMusicVolume_, 100);  // not the manager's own default
    EXPECT_NEAR(musicVolumeAtFirstFrame_, savedMusicVolume_ * 0.01f, 1e-6f);  // the saved volume applied
    EXPECT_FALSE(GetDesktop().IsCreated());              // gone with the task tree
    EXPECT_TRUE(boxes_.shown.empty());

    // Shutdown: the window, the task tree and the contexts are gone, the
    // engine singletons released, and the settings written (code 0).
    EXPECT_FALSE(windows_.IsWindow(GetShellState().mainWindow));
    EXPECT_EQ(GetRootTask(), nullptr);
    EXPECT_FALSE(HasAccountServerContext() || HasLobbyServerContext() || HasGameServerContext());
    EXPECT_EQ(JobManager::GetInstance(), nullptr);
    EXPECT_EQ(GetLockManager(), nullptr);
    EXPECT_EQ(vanta::GetUIPartsManager(), nullptr);
    EXPECT_EQ(vanta::GetUIAnimationManager(), nullptr);
    std::string ini = ReadUtf16File(base_ / "vyr.ini");
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix. The byte-order mark is already removed by ReadUtf16File.
    EXPECT_EQ(ini.rfind("[CheckVYR]\r\nOK\r\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("WinX=1024"), std::string::npos);

    // The boot log and the chat logs' boot marks; the password is in none of them.
    std::string log = ReadUtf16File(base_ / "vyr.log");
    // The two paths are compared together with their headings and the blank line, so their order
    // counts too. The accented letter goes through UTF-16 in the file and comes back as UTF-8.
    EXPECT_NE(log.find("\n[boot dir]\n/opt/vyr\u00e9\n[resource dir]\n" + base_.string() + "\n\n"), std::string::npos)
        << log;
    // The checks in the loop say nothing if both folders are empty; this flag makes sure that at
    // least one chat log was read.
    bool sawChat = false;
    for (const char* folder : {"chat", "chat2"}) {
        for (const auto& entry : fs::directory_iterator(base_ / folder)) {
            std::string chat = ReadUtf16File(entry.path());
            EXPECT_EQ(chat.rfind("\r\n[", 0), 0u) << chat;
            EXPECT_NE(chat.find("] boot\r\n"), std::string::npos) << chat;
            sawChat = true;
        }
    }
    EXPECT_TRUE(sawChat);
    // Each file is searched twice. In UTF-16 a zero byte stands between the letters of the
    // password, so the search of the raw bytes finds only the one-byte form, and the decoded text
    // is needed for the other.
    for (const auto& entry : fs::recursive_directory_iterator(base_)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("secret-word"), std::string::npos) << entry.path();
        EXPECT_EQ(ReadUtf16File(entry.path()).find("secret-word"), std::string::npos) << entry.path();
    }
}

// A saved full-screen setting and saved volumes: the client starts in full
// screen (the display switched to the device's full-screen mode, the window
// over it) with the three volumes of the settings applied.
TEST_F(ClientRunTest, SavedFullScreenAndVolumesApplyAtStartUp) {
    // Written in the form the client itself saves: byte-order mark, check section, CRLF line ends.
    // The three volumes differ from each other, so a mix-up between them would show.
    const std::u16string ini =
        u"\xFEFF[CheckVYR]\r\nOK\r\n[Env]\r\nFullScreenOn=1\r\n[Snd]\r\nBGMVol=20\r\nSEVol=30\r\nVCVol=40\r\n";
    {
        std::ofstream out(base_ / "vyr.ini", std::ios::binary);
        // Low byte first, so U+FEFF goes out as FF FE. Binary mode keeps the line ends as they
        // are.
        for (char16_t c : ini) out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
    }
    bool fullScreen = false;
    std::optional<platform::Size> display;
    platform::Rect window;
    // The starting values are outside the range of a volume, so the checks fail if the callback
    // never ran.
    float music = -1, effects = -1;
    int32_t voice = -1;
    ClientRunOptions options;
    options.afterFrame = [&](uint64_t frame) {
        if (frame == 1) {
            fullScreen = IsFullScreen();
            display = windows_.GetDisplaySettings();
            windows_.GetWindowRect(GetShellState().mainWindow, window);
            music = CMgr_3DSound::GetInstance().GetBgmVolume();
            effects = CMgr_3DSound::GetInstance().GetSeVolume();
            voice = GetVoiceManager().GetDefaultVolume();
        }
        // The close is posted one frame after the values were read.
        if (frame == 2) windows_.PostMessage(GetShellState().mainWindow, platform::WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(RunClient(Args(), options), 0);
    EXPECT_TRUE(fullScreen);
    // Has to stop the test when it fails, because the value is dereferenced below.
    ASSERT_TRUE(display.has_value());
    int32_t width = 0, height = 0;
    GetFullScreenModeSize(&width, &height);
    EXPECT_EQ(*display, (platform::Size{width, height}));
    EXPECT_EQ(window, (platform::Rect{0, 0, width, height}));
    // Music and effects are stored as percentages and applied as fractions, 20 as 0.2 and 30 as
    // 0.3, while the voice manager takes the number 40 unchanged.
    EXPECT_NEAR(music, 0.2f, 1e-6f);
    EXPECT_NEAR(effects, 0.3f, 1e-6f);
    EXPECT_EQ(voice, 40);
    EXPECT_FALSE(windows_.GetDisplaySettings().has_value()) << "the desktop's mode comes back at exit";
}

TEST_F(ClientRunTest, QuitCommandEndsLikeClose) {
    // The command's id travels in wParam. The settings file found below shows that this way out
    // also goes through the saving shutdown.
    EXPECT_EQ(RunAndPost(platform::WM_COMMAND, 3, kCommandQuit), 0);
    EXPECT_EQ(framesRun_, 3u);
    EXPECT_TRUE(fs::exists(base_ / "vyr.ini"));
}

TEST_F(ClientRunTest, TerminationSignalEndsThroughTheClosePath) {
    // Must come before the signal is raised: the default action of SIGTERM would end the whole
    // test program.
    ASSERT_TRUE(platform::InstallTerminationHandler());
    ClientRunOptions options;
    options.afterFrame = [&](uint64_t frame) {
        // raise returns only after the handler has run. No window message is posted here, so the
        // client's loop has to notice the request by itself.
        if (frame == 4) std::raise(SIGTERM);
    };
    EXPECT_EQ(RunClient(Args(), options), 0);
    EXPECT_TRUE(fs::exists(base_ / "vyr.ini"));
    // The request must be used up by this run, otherwise it would still stand when the next client
    // starts in the same process.
    EXPECT_FALSE(platform::TerminationRequested());
}

TEST_F(ClientRunTest, MissingDataEndsWithoutSavingSettings) {
    fs::remove_all(base_ / "data" / "xls");
    // RunClient returns 0 here too, so the return value cannot tell this end from a normal one;
    // the box and the missing settings file can.
    EXPECT_EQ(RunClient(Args()), 0);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, u"not found data");
    EXPECT_FALSE(fs::exists(base_ / "vyr.ini")) << "only code 0 saves the settings";
    EXPECT_FALSE(windows_.FindWindow(kClassName).has_value());
    EXPECT_EQ(JobManager::GetInstance(), nullptr);
}

TEST_F(ClientRunTest, SecondInstanceRestoresTheRunningWindowAndEndsWithZero) {
    // A running client of another process, minimised inside a streaming host.
    platform::WindowSystem other(std::make_unique<platform::HeadlessWindowBackend>(), Options(base_ / "windows"));
    // The embedded window gets the class name and, below, the caption that let the starting client
    // find it; the frame around it has a class of its own.
    platform::WindowClass host;
    host.name = u"HostFrame";
    platform::WindowClass client;
    client.name = kStreamingHostClass;
    ASSERT_TRUE(other.RegisterClass(host));
    ASSERT_TRUE(other.RegisterClass(client));
    platform::WindowHandle frame = other.CreateWindowEx(0, u"HostFrame", u"host", 0, {0, 0, 800, 600});
    // The style is the Win32 WS_CHILD bit, which goes with the frame given as parent.
    platform::WindowHandle embedded =
        other.CreateWindowEx(0, kStreamingHostClass, kCaption, 0x40000000, {0, 0, 640, 480}, frame);
    ASSERT_TRUE(embedded);
    // Only the frame is minimised, so restoring has to reach from the client window that was found
    // up to its host.
    other.ShowWindow(frame, platform::SW_MINIMIZE);

    // Should the search fail, the client would start: close it at once.
    EXPECT_EQ(RunAndPost(platform::WM_CLOSE, 1), 0);
    EXPECT_EQ(framesRun_, 0u) << "no frame runs in the second process";
    EXPECT_TRUE(boxes_.shown.empty()) << "the command line is not even read";
    EXPECT_FALSE(fs::exists(base_ / "vyr.ini"));
    // The owning process serves the restore request from its queue.
    platform::Message msg;
    while (other.PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) other.DispatchMessage(msg);
    // Checked only after the queue has been emptied, since the restore takes effect when the owner
    // handles the request. The frame is restored, but the foreground goes to the client window
    // inside it.
    EXPECT_FALSE(other.IsIconic(frame));
    EXPECT_EQ(other.GetForegroundWindow(), embedded);
}

}  // namespace
