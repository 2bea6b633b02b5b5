/*
 * Exercises the single read buffer behind the free functions: reserving, failing to reserve and
 * freeing. The buffer outlives a test body, so the fixture releases it after each test and the
 * next one starts without a buffer.
 */
#include "core/fs/read_buffer.h"

#include <gtest/gtest.h>

namespace {

class ReadBufferTest : public ::testing::Test {
protected:
    void TearDown() override { FreeReadBuffer(); }
};

TEST_F(ReadBufferTest, GrowsOnlyWhenAskedForMore) {
    EXPECT_EQ(GetReadBuffer(), nullptr);
    ASSERT_TRUE(ReserveReadBuffer(kStartupReadBufferSize));
    uint8_t* startup = GetReadBuffer();
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(GetReadBufferCapacity(), 2097152u);
    startup[kStartupReadBufferSize - 1] = 0x5A;  // the whole capacity is usable

    // A smaller request must keep both the block and its capacity, so pointers already handed out
    // stay valid.
    EXPECT_TRUE(ReserveReadBuffer(100));
    EXPECT_EQ(GetReadBuffer(), startup);
    EXPECT_EQ(GetReadBufferCapacity(), kStartupReadBufferSize);

    // Growth takes the requested size exactly, with no rounding up.
    ASSERT_TRUE(ReserveReadBuffer(3000000));
    EXPECT_EQ(GetReadBufferCapacity(), 3000000u);
    GetReadBuffer()[2999999] = 1;
}

TEST_F(ReadBufferTest, FailedReservationKeepsTheOldBuffer) {
    ASSERT_TRUE(ReserveReadBuffer(64));
    uint8_t* old = GetReadBuffer();
    SetReadBufferAllocator([](uint32_t) -> uint8_t* { return nullptr; });
    EXPECT_FALSE(ReserveReadBuffer(4096));
    SetReadBufferAllocator(nullptr);
    EXPECT_EQ(GetReadBuffer(), old);
    EXPECT_EQ(GetReadBufferCapacity(), 64u);
}

TEST_F(ReadBufferTest, FreeReleasesAndZeroesTheCapacity) {
    ASSERT_TRUE(ReserveReadBuffer(16));
    FreeReadBuffer();
    EXPECT_EQ(GetReadBuffer(), nullptr);
    EXPECT_EQ(GetReadBufferCapacity(), 0u);
    EXPECT_TRUE(ReserveReadBuffer(16));
    EXPECT_NE(GetReadBuffer(), nullptr);
}

}  // namespace
