/*
 * Exercises the middleware's limits, logging, error texts, main loop and statistics file. Tests on
 * the Middleware fixture find the library already initialized, while the plain tests that depend
 * on particular limits or on finalize start and stop it themselves. Verbose mode, log directory
 * and main loop callback are shared by the whole process, so the tests that change them set them
 * back before they end. Log text is caught with CaptureLog and compared as a string, and files go
 * to a temporary directory that is removed with its object.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "nmw/conn.h"
#include "nmw/core.h"
#include "nmw/task.h"
#include "nmw/tcp.h"
#include "nmw/tests/nmw_fixture.h"

namespace {

using nmw_test::CaptureLog;
using nmw_test::Middleware;

// A file that cannot be opened reads as an empty string, so a wrong path shows up as a failed
// comparison. Binary mode keeps line ends as they were written.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Directory that exists as long as the object does. It must be created inside a running test,
// because its name is built from the current test's name.
class CoreTempDir {
public:
    CoreTempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("nmw_core_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run with the same seed and test name may have left files behind, and these
        // would upset a test that counts directory entries.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~CoreTempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST_F(Middleware, DefaultLimitsSizeThePools) {
    // The limit is the sum of 16 tcp contexts, 1000 connections and 8 more, which makes 1024.
    EXPECT_EQ(nmw_select_fd_limit(), 1024);
    EXPECT_EQ(nmw_array_capacity(nmw_conn_pool()), 1000);
    int contexts = 0;
    // The tcp-context pool is the one named "tcpctx": fill it to count it.
    tcpctx* made[17] = {};
    // Makes 17 attempts at 16 places: the last one must fail and leave contexts at 16.
    for (; contexts < 17; ++contexts) {
        made[contexts] = nmw_tcpcontext_create(0, nullptr, 0, 1, 16, 16, 300, 0, 0, 0, 0, 0);
        if (made[contexts] == nullptr) break;
    }
    EXPECT_EQ(contexts, 16);
    EXPECT_EQ(nmw_errno(), NMW_EFULL);
    for (int i = 0; i < contexts; ++i) nmw_tcpcontext_cleanup(made[i]);
}

TEST(MiddlewareLimits, MinusOneKeepsAFieldAndTheArrayTableHasAtLeastEight) {
    NmwLimits limits;
    // Clearing sets the fields to -1, which tells initialize to keep the value it already has.
    // Only the two fields assigned below are requests.
    nmw_limits_clear(&limits);
    EXPECT_EQ(limits.connection_limit, -1);
    EXPECT_EQ(limits.work_area2, -1);
    limits.array_table_limit = 3;
    limits.connection_limit = 5;
    ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
    // The requested 3 is raised to the minimum of 8, while the untouched context limit stays at
    // 16.
    EXPECT_EQ(nmw_limits().array_table_limit, 8);
    EXPECT_EQ(nmw_limits().tcp_context_limit, 16);
    EXPECT_EQ(nmw_array_capacity(nmw_conn_pool()), 5);
    // The same sum as with the defaults, now 16 + 5 + 8 = 29.
    EXPECT_EQ(nmw_select_fd_limit(), 16 + 5 + 8);
    // taskworld, conn and tcpctx take three of the eight slots.
    int made = 0;
    while (init_array(4, 1, "x") >= 0) ++made;
    EXPECT_EQ(made, 5);
    // Mode -1 keeps finalize quiet. It is expected to return 0 even though the five arrays made
    // above were not ended.
    nmw_set_verbose_mode(-1);
    EXPECT_EQ(nmw_finalize(), 0);
    nmw_set_verbose_mode(0);
    // Starts once more with the default limits, so that the small values set above do not carry
    // over into later tests.
    const NmwLimits defaults = nmw_test::DefaultLimits();
    ASSERT_EQ(nmw_initialize_with_limits(&defaults), 0);
    nmw_set_verbose_mode(-1);
    nmw_finalize();
    nmw_set_verbose_mode(0);
}

TEST_F(Middleware, VerboseModesSelectTheLevels) {
    struct Case {
        int mode;
        bool normal;
        bool verbose;
    };
    // Mode -1 silences both levels, 0 lets the normal one through and 1 lets both through. The
    // mode is added to each failure message to tell the passes apart.
    for (const Case& c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, true}}) {
        nmw_set_verbose_mode(c.mode);
        const std::string out = CaptureLog([] {
            nmw_log_printf("Fatal:%d normal\n", 1);
            nmw_log_printf_verbose("Note:%d verbose\n", 2);
            nmw_log_puts("puts normal\n");
            nmw_log_puts_verbose("puts verbose\n");
        });
        EXPECT_EQ(out.find("Fatal:1 normal\n") != std::string::npos, c.normal) << c.mode;
        EXPECT_EQ(out.find("puts normal\n") != std::string::npos, c.normal) << c.mode;
        EXPECT_EQ(out.find("Note:2 verbose\n") != std::string::npos, c.verbose) << c.mode;
        EXPECT_EQ(out.find("puts verbose\n") != std::string::npos, c.verbose) << c.mode;
    }
    nmw_set_verbose_mode(0);
}

TEST_F(Middleware, BadSettingsAreRefusedWithTheirMessages) {
    // A refused value is logged and leaves the mode as it was, which is why 0 is expected
    // afterwards.
    std::string out = CaptureLog([] { nmw_set_verbose_mode(2); });
    EXPECT_EQ(out, "nmw_set_verbose_mode: bad verbose mode: 2\n");
    EXPECT_EQ(nmw_verbose_mode(), 0);
    out = CaptureLog([] { nmw_set_read_write_log_mode(7); });
    EXPECT_EQ(out, "nmw_set_read_write_log_mode: bad mode:7\n");
    EXPECT_EQ(nmw_read_write_log_mode(), 0);
}

TEST_F(Middleware, LogFilesRotatePastTheRotationSize) {
    CoreTempDir dir;
    // Rotates at 100 bytes.
    ASSERT_EQ(nmw_set_errout_dir(dir.path().c_str(), 100), 0);
    const NmwStat before = nmw_stat();
    const std::string line(60, 'a');
    const std::string out = CaptureLog([&] {
        // The size already in the file decides, and lines are not split. At 61 bytes the file
        // still takes the second line; at 122 it is past 100, so the third line starts file 1.
        nmw_log_printf("%s\n", line.c_str());  // 61 bytes into file 0
        nmw_log_printf("%s\n", line.c_str());  // 122 bytes in file 0
        nmw_log_printf("third\n");             // file 1
        nmw_log_printf("fourth\n");            // file 1
    });
    // Turns file output off before the files are read back.
    nmw_set_errout_dir("", 0);
    // While a log file is in use, nothing may reach the captured stream.
    EXPECT_EQ(out, "");
    const NmwStat after = nmw_stat();
    // The counter goes up once per log call. The difference is compared because earlier logging
    // counts too.
    EXPECT_EQ(after.log_count - before.log_count, 4u);
    // The process id is part of the name; find the files by their rotation count.
    std::string file0;
    std::string file1;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        ++files;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(name.rfind("stderr.", 0), 0u) << name;
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".0") == 0) file0 = ReadFile(entry.path());
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".1") == 0) file1 = ReadFile(entry.path());
    }
    EXPECT_EQ(files, 2);
    EXPECT_EQ(file0, line + "\n" + line + "\n");
    EXPECT_EQ(file1, "third\nfourth\n");
}

TEST_F(Middleware, UnopenableLogDirectoryFallsBackToStandardError) {
    // The bad directory must not cost the line: it is expected in the captured stream instead.
    nmw_set_errout_dir("/nonexistent/dir/for/nmw", 0);
    const std::string out = CaptureLog([] { nmw_log_printf("to stderr %d\n", 5); });
    nmw_set_errout_dir("", 0);
    EXPECT_EQ(out, "to stderr 5\n");
}

TEST(MiddlewareErrors, StrerrorTexts) {
    struct Case {
        int code;
        const char* text;
    };
    // Besides known codes this tries gaps in the range (-4 and -31), the value just beyond -79,
    // and a positive number; these four share the fallback text. The space at the end of the -54
    // text is part of the expected string.
    for (const Case& c : {Case{0, "No error"}, Case{-2, "Array/Mem/Buffer full"},
                          Case{-8, "No such entry in [search|array]"}, Case{-54, "not found (generic) "},
                          Case{-79, "need more internal array"}, Case{-4, "Unknown error code"},
                          Case{-31, "Unknown error code"}, Case{-80, "Unknown error code"},
                          Case{5, "Unknown error code"}}) {
        EXPECT_STREQ(nmw_strerror(c.code), c.text) << c.code;
    }
}

TEST(MiddlewareErrors, VersionAndUnsupportedEntry) {
    int major = -1;
    int release = -1;
    // A null pointer skips that part of the version.
    nmw_get_version(&major, nullptr, &release);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(release, 149);
    nmw_set_errno(0);
    // The call reports through the error slot, which is cleared first so that -26 must come from
    // it.
    nmw_not_supported();
    EXPECT_EQ(nmw_errno(), -26);
}

TEST(MiddlewareLifecycle, FinalizeLogsItsNoteOnlyInVerboseMode) {
    const NmwLimits limits = nmw_test::DefaultLimits();
    // The mode is set before initialize and stays in force through finalize, whose note is
    // expected in mode 1 but not in mode 0.
    for (int mode : {0, 1}) {
        nmw_set_verbose_mode(mode);
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
        int rc = -1;
        const std::string out = CaptureLog([&] { rc = nmw_finalize(); });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(nmw_errno(), 0);
        EXPECT_EQ(out.find("Note:10400: nmw: finalized\n") != std::string::npos, mode == 1);
    }
    nmw_set_verbose_mode(0);
}

// The callback takes no argument, so its count lives in a global that the test resets.
int g_mainloop_calls = 0;
int MainloopCallback() { return ++g_mainloop_calls == 3 ? 42 : 0; }

TEST_F(Middleware, MainloopReturnsTheFirstNonZeroCallbackResult) {
    g_mainloop_calls = 0;
    // Three callback calls go with two polls: the loop asks the callback first and polls only
    // after a zero, so the 42 of the third call ends it before another poll.
    const int polls = nmw_poll_count();
    nmw_set_mainloop_callback(MainloopCallback);
    EXPECT_EQ(nmw_mainloop(), 42);
    nmw_set_mainloop_callback(nullptr);
    EXPECT_EQ(g_mainloop_calls, 3);
    EXPECT_EQ(nmw_poll_count() - polls, 2);
}

TEST_F(Middleware, StatFileListsEveryKeyInOrder) {
    CoreTempDir dir;
    const std::string path = (dir.path() / "stat.txt").string();
    ASSERT_EQ(nmw_write_stat_file(path.c_str()), 0);
    const std::string text = ReadFile(path);
    // Entries that end in a newline fix the value as well. Those that end in an equals sign have
    // values that vary between runs.
    const char* keys[] = {"major_version_decimal=0\n", "minor_version_decimal=4\n", "release_version_decimal=149\n",
                          "verbose_mode=0\n", "read_byte=", "conn_alloc=", "log_count=", "errout_dir=\n",
                          "global_time_decimal=", "errout_rotate_count=", "daily_output_dir=\n",
                          "daily_interval=3600\n"};
    // Each search starts where the last key was found, so a key that comes too early in the file
    // is not found and the test fails.
    size_t at = 0;
    for (const char* key : keys) {
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(Middleware, StatFileThatCannotBeOpenedFails) {
    // The failure must show in three places: the return value, the log line and the error slot.
    const std::string out = CaptureLog([] { EXPECT_EQ(nmw_write_stat_file("/nonexistent/dir/stat.txt"), -40); });
    EXPECT_EQ(out, "Fatal:1230 cannot write data in /nonexistent/dir/stat.txt\n");
    EXPECT_EQ(nmw_errno(), -40);
}

TEST_F(Middleware, PollCountsAndRunsWithNothingToDo) {
    // Earlier tests may have polled, so the difference is compared. Each call counts even when
    // there is no work.
    const int before = nmw_poll_count();
    nmw_poll();
    nmw_poll();
    EXPECT_EQ(nmw_poll_count() - before, 2);
}

}  // namespace
