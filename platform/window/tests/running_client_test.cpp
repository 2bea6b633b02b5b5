/*
 * Checks how a starting client finds one that already runs and has it come forward. Window systems
 * given the same directory publish their windows there, and another one, in this process or in a
 * forked one, looks them up and sends a request. The request takes effect when the first client
 * pumps its messages, so the tests do that before looking at its windows. Others cover entries
 * left by dead processes, the clean-up at a normal end and the permissions the directory must
 * have.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/window/tests/window_test_support.h"

namespace {

using namespace platform;
using window_test::RecordingWindows;

// A private directory for one test. It has to be declared before the window systems that use it,
// so that they are destroyed first and can still remove their entries.
class TempDir {
public:
    TempDir() {
        // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
        // It creates the directory for the owner alone, as WindowDirectory::Open demands.
        char pattern[] = "/tmp/vyr-window-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "";
    }
    ~TempDir() {
        // The error code overload reports a failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

WindowSystemOptions In(const TempDir& dir) { return WindowSystemOptions{dir.Path()}; }

void Pump(WindowSystem& sys) {
    Message msg;
    while (sys.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) sys.DispatchMessage(msg);
}

// What a starting client does: look for a window of its class, else for a
// window below any top-level window with its caption and its class or the
// streaming host's, and ask that one to come forward.
bool FindAndActivateRunningClient(WindowSystem& sys, const std::u16string& className,
                                  const std::u16string& caption) {
    // The lookup by class sees top-level windows only, so a client inside a host needs the walk
    // below.
    std::optional<RemoteWindow> found = sys.FindWindow(className);
    if (!found) {
        sys.EnumWindows([&](const RemoteWindow& top) {
            sys.EnumChildWindows(top, [&](const RemoteWindow& child) {
                // The caption must match in every case; the class may be the client's own or the
                // host's.
                if (child.Caption() == caption && (child.ClassName() == className || child.ClassName() == u"Pelmora")) {
                    found = child;
                }
                // Returning false ends the enumeration. Both callbacks test found, so a hit among
                // the children also stops the walk over the top-level windows.
                return !found;
            });
            return !found;
        });
    }
    return found && sys.RequestRestoreAndForeground(*found);
}

TEST(RunningClient, SecondStartFindsTheFirstWhichComesForward) {
    TempDir dir;
    RecordingWindows first(In(dir));
    WindowHandle main = first.Create(u"vyr");
    first.System().ShowWindow(main, SW_SHOWNORMAL);
    first.System().ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(first.System().IsIconic(main));

    // Both window systems live in this process, which is why the process id found below is our
    // own.
    RecordingWindows second(In(dir));
    std::optional<RemoteWindow> found = second.System().FindWindow(u"VYR");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id(), main.id);
    EXPECT_EQ(found->Caption(), u"vyr");
    EXPECT_EQ(found->ProcessId(), static_cast<int32_t>(::getpid()));
    ASSERT_TRUE(second.System().RequestRestoreAndForeground(*found));

    // Drops the messages of creating, showing and minimising, so that the list compared below
    // holds just those of the restore.
    first.received.clear();
    Pump(first.System());
    EXPECT_FALSE(first.System().IsIconic(main));
    EXPECT_EQ(first.System().GetForegroundWindow(), main);
    EXPECT_EQ(first.Backend().FrontHistory().back(), main);
    EXPECT_EQ(first.MessagesFor(main), (std::vector<uint32_t>{WM_SIZE, WM_ACTIVATE}))
        << "the request itself never reaches the window procedure";
}

// The client sits two levels down, in a frame inside the host, so the enumeration of children has
// to go deeper than the direct ones.
TEST(RunningClient, AClientEmbeddedInAStreamingHostIsFoundThroughItsParents) {
    TempDir dir;
    RecordingWindows first(In(dir));
    WindowClass hostClass{u"Pelmora", 0, nullptr};
    ASSERT_TRUE(first.System().RegisterClass(hostClass));
    WindowHandle host = first.System().CreateWindowEx(0, u"Pelmora", u"host", WS_OVERLAPPED | WS_CAPTION, {0, 0, 1100, 900});
    WindowHandle frame = first.Create(u"frame", {0, 0, 1050, 850}, host, WS_CHILD);
    WindowHandle client = first.Create(u"vyr", {0, 0, 1024, 768}, frame, WS_CHILD);
    // Host and client are both minimised; the request names the client, yet the host must be
    // restored too, or the client would stay hidden.
    first.System().ShowWindow(host, SW_MINIMIZE);
    first.System().ShowWindow(client, SW_MINIMIZE);

    RecordingWindows second(In(dir));
    EXPECT_FALSE(second.System().FindWindow(u"VYR")) << "only top-level windows match by class";
    // The class fits but the caption does not, so nothing is found.
    EXPECT_FALSE(FindAndActivateRunningClient(second.System(), u"VYR", u"other caption"));
    ASSERT_TRUE(FindAndActivateRunningClient(second.System(), u"VYR", u"vyr"));

    Pump(first.System());
    EXPECT_FALSE(first.System().IsIconic(host));
    EXPECT_FALSE(first.System().IsIconic(client));
    EXPECT_EQ(first.System().GetForegroundWindow(), client);
}

TEST(RunningClient, NothingIsFoundWithoutAnotherClientOrWithoutADirectory) {
    TempDir dir;
    RecordingWindows lonely(In(dir));
    EXPECT_FALSE(lonely.System().FindWindow(u"VYR"));
    EXPECT_FALSE(FindAndActivateRunningClient(lonely.System(), u"VYR", u"vyr"));

    RecordingWindows other(In(dir));
    other.Create(u"vyr");
    // The other client's window is published by now, but a window system without a directory has
    // nowhere to look for it.
    RecordingWindows unpublished;  // no directory
    EXPECT_FALSE(unpublished.System().FindWindow(u"VYR"));
}

TEST(RunningClient, EntriesOfEndedProcessesAreIgnoredAndRemoved) {
    TempDir dir;
    // A client that died without cleaning up: its list and socket stay behind.
    const pid_t crashed = ::fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        // Runs in the child, which publishes a window under its own process id.
        RecordingWindows dying(In(dir));
        dying.Create(u"vyr");
        ::_exit(0);  // no destructors: the entry is left as a crash leaves it
    }
    int status = 0;
    // Besides waiting, this reaps the child. Until then its process id would still exist, and its
    // entry would belong to a process not quite gone.
    ASSERT_EQ(::waitpid(crashed, &status, 0), crashed);
    const std::string prefix = std::to_string(crashed) + "-";
    // One that died between opening its socket and writing its list.
    std::ofstream(dir.Path() / (prefix + "2.sock")) << "";
    std::ofstream(dir.Path() / (prefix + "2.list.tmp")) << "VYRWIN";
    auto leftovers = [&] {
        size_t count = 0;
        for (const auto& item : std::filesystem::directory_iterator(dir.Path())) {
            count += item.path().filename().string().starts_with(prefix);
        }
        return count;
    };
    // The list and socket the child left, plus the two files written above.
    ASSERT_EQ(leftovers(), 4u);

    RecordingWindows second(In(dir));
    EXPECT_FALSE(second.System().FindWindow(u"VYR"));
    // Opening and searching the directory clears away all four files, the half-written ones
    // included.
    EXPECT_EQ(leftovers(), 0u);

    // The clean-up must spare entries of running processes: the same searcher now finds this new
    // window.
    RecordingWindows live(In(dir));
    WindowHandle main = live.Create(u"vyr");
    std::optional<RemoteWindow> found = second.System().FindWindow(u"VYR");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id(), main.id);
    EXPECT_EQ(found->ProcessId(), static_cast<int32_t>(::getpid()));
}

TEST(RunningClient, AWindowSystemThatEndsTakesItsEntryAlong) {
    TempDir dir;
    {
        RecordingWindows first(In(dir));
        first.Create(u"vyr");
        // Shows that an entry was there at all; without it the check for an empty directory would
        // prove nothing.
        EXPECT_FALSE(std::filesystem::is_empty(dir.Path()));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(RunningClient, ADirectoryOthersCanEnterIsRefused) {
    TempDir dir;
    // Mode 0755 lets the group and others read and enter the directory, which is enough for a
    // refusal.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    std::string error;
    EXPECT_EQ(WindowDirectory::Open(dir.Path(), &error), nullptr);
    EXPECT_NE(error.find("private"), std::string::npos);

    const std::filesystem::path file = dir.Path() / "plain";
    std::ofstream(file) << "x";
    // A path that names a plain file is refused as well.
    EXPECT_EQ(WindowDirectory::Open(file, &error), nullptr);

    const std::filesystem::path fresh = dir.Path() / "fresh";
    // A directory that does not exist yet is created, with access for the owner alone.
    auto opened = WindowDirectory::Open(fresh, &error);
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms::owner_all);
}

// The real thing: a second process finds the first and exits with 0.
TEST(RunningClient, SecondProcessAsksTheFirstToComeForward) {
    TempDir dir;
    RecordingWindows first(In(dir));
    WindowHandle main = first.Create(u"vyr");
    first.System().ShowWindow(main, SW_MINIMIZE);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child also holds a copy of first. Leaving through _exit skips its destructor, which
    // would otherwise take away the entry the parent still uses, and keeps the child from running
    // on into the test framework.
    if (child == 0) {
        RecordingWindows second(In(dir));
        const bool asked = FindAndActivateRunningClient(second.System(), u"VYR", u"vyr");
        ::_exit(asked ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal, where the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The request was made while this process was blocked in waitpid, so it has been waiting and
    // is carried out here.
    Pump(first.System());
    EXPECT_FALSE(first.System().IsIconic(main));
    EXPECT_EQ(first.System().GetForegroundWindow(), main);
}

}  // namespace
