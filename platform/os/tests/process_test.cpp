/*
 * Checks the process id, the two environment readers and the termination flag. The environment
 * tests change real variables and unset them before and after use. The signal tests raise real
 * signals, so the one that ends in death runs as a death test.
 */
#include "platform/os/process.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Process, IdIsTheOperatingSystemsOne) { EXPECT_EQ(platform::GetProcessId(), static_cast<uint32_t>(::getpid())); }

TEST(Process, EnvironmentSwitchIsOnForAnyValueButEmptyAndZero) {
    constexpr const char* kName = "VYR_PROCESS_TEST_SWITCH";
    ::unsetenv(kName);
    EXPECT_FALSE(platform::EnvironmentSwitchOn(kName));
    EXPECT_FALSE(platform::EnvironmentSwitchOn(nullptr));
    // Only the exact text "0" means off, so "00" is on.
    const std::pair<const char*, bool> cases[] = {{"", false}, {"0", false}, {"1", true}, {"yes", true}, {"00", true}};
    for (const auto& [value, on] : cases) {
        ::setenv(kName, value, 1);
        EXPECT_EQ(platform::EnvironmentSwitchOn(kName), on) << '"' << value << '"';
    }
    ::unsetenv(kName);
}

TEST(Process, EnvironmentNumberTakesOnlyAWholeNumberInItsRange) {
    constexpr const char* kName = "VYR_PROCESS_TEST_NUMBER";
    ::unsetenv(kName);
    EXPECT_EQ(platform::EnvironmentNumber(kName, 7, 1, 100), 7);
    EXPECT_EQ(platform::EnvironmentNumber(nullptr, 7, 1, 100), 7);
    // The fallback 7 is not among the accepted inputs, so it is easy to recognise. "0" and "101"
    // lie just outside the range of 1 to 100, and the last text overflows long.
    const std::pair<const char*, int32_t> cases[] = {{"", 7},    {"40", 40}, {"1", 1},   {"100", 100}, {"0", 7},
                                                     {"101", 7}, {"-5", 7},  {"4x", 7},  {"x", 7},
                                                     {"99999999999999999999", 7}};
    for (const auto& [value, number] : cases) {
        ::setenv(kName, value, 1);
        EXPECT_EQ(platform::EnvironmentNumber(kName, 7, 1, 100), number) << '"' << value << '"';
    }
    ::unsetenv(kName);
}

TEST(Termination, SignalsSetTheFlagUntilCleared) {
    ASSERT_TRUE(platform::InstallTerminationHandler());
    // The flag is shared by the whole process, and a signal raised while one is pending ends it.
    // For the same reason the loop clears the flag before SIGTERM follows SIGINT.
    platform::ClearTerminationRequest();
    EXPECT_FALSE(platform::TerminationRequested());
    for (int signal : {SIGINT, SIGTERM}) {
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(platform::TerminationRequested());
        platform::ClearTerminationRequest();
        EXPECT_FALSE(platform::TerminationRequested());
    }
}

// The statement runs in a child process. Exit code 3 would mean that the first signal did not set
// the flag, and 4 that the child survived the second; neither matches the expected death by
// SIGTERM.
TEST(TerminationDeathTest, ASecondSignalEndsTheProcess) {
    EXPECT_EXIT(
        {
            platform::InstallTerminationHandler();
            ::raise(SIGTERM);
            if (!platform::TerminationRequested()) ::_exit(3);
            ::raise(SIGTERM);
            ::_exit(4);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
