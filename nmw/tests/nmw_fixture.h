#pragma once
// Shared set-up of the middleware tests: a started middleware with the
// default limits, and log capture.
#include <gtest/gtest.h>

#include <string>

#include "nmw/core.h"

namespace nmw_test {

inline NmwLimits DefaultLimits() { return NmwLimits{16, 16, 1000, 64, 256, 8192, 8192}; }

class Middleware : public ::testing::Test {
protected:
    void SetUp() override {
        nmw_set_verbose_mode(0);
        nmw_set_read_write_log_mode(0);
        nmw_set_errout_dir("", 0);
        nmw_set_poll_wait_mode(0);
        const NmwLimits limits = DefaultLimits();
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
    }
    void TearDown() override {
        nmw_set_verbose_mode(-1);
        nmw_finalize();
        nmw_set_verbose_mode(0);
    }
};

// Runs f with standard error captured and returns what it wrote.
template <typename F>
std::string CaptureLog(F f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace nmw_test
