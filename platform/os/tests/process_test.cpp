#include "platform/os/process.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(Process, IdIsTheOperatingSystemsOne) { EXPECT_EQ(platform::GetProcessId(), static_cast<uint32_t>(::getpid())); }

TEST(Termination, SignalsSetTheFlagUntilCleared) {
    ASSERT_TRUE(platform::InstallTerminationHandler());
    platform::ClearTerminationRequest();
    EXPECT_FALSE(platform::TerminationRequested());
    for (int signal : {SIGINT, SIGTERM}) {
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(platform::TerminationRequested());
        platform::ClearTerminationRequest();
        EXPECT_FALSE(platform::TerminationRequested());
    }
}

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
