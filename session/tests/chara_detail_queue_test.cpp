#include <gtest/gtest.h>

#include <deque>

#include "platform/os/clock.h"
#include "session/chara_detail_queue.h"

namespace {

class CharaDetailQueueTest : public ::testing::Test {
protected:
    void SetUp() override { clock_.SetSeconds(100.0); }

    // Requests ids first..last as the appearance handlers do; returns how
    // many went out at once.
    int RequestRange(int first, int last) {
        int direct = 0;
        for (int id = first; id <= last; ++id) direct += queue_.Request(id) == -1 ? 1 : 0;
        return direct;
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    CharaDetailQueue queue_;
};

TEST_F(CharaDetailQueueTest, FourGoOutAtOnceAndTheRestWait) {
    EXPECT_EQ(RequestRange(1, 7), 4);
    EXPECT_EQ(queue_.Outstanding(), 7);
    EXPECT_EQ(queue_.OnWire(), 4);
    EXPECT_EQ(queue_.Waiting(), (std::deque<int32_t>{5, 6, 7}));
    // The same waiting character again: one entry, the count still rises.
    EXPECT_EQ(queue_.Request(6), 0);
    EXPECT_EQ(queue_.Waiting().size(), 3u);
    EXPECT_EQ(queue_.Outstanding(), 8);
}

TEST_F(CharaDetailQueueTest, PumpDrainsUpToTheWireLimit) {
    RequestRange(1, 20);  // 4 on the wire, 16 waiting
    EXPECT_EQ(queue_.Pump(), -1);
    EXPECT_EQ(queue_.OnWire(), 10);
    EXPECT_EQ(queue_.Waiting().size(), 10u);
    EXPECT_EQ(queue_.Waiting().front(), 11);

    queue_.Answered();  // an answer sends the oldest waiting id at once
    EXPECT_EQ(queue_.OnWire(), 10);
    EXPECT_EQ(queue_.Waiting().front(), 12);

    clock_.AdvanceSeconds(1.0);
    EXPECT_EQ(queue_.Pump(), -1);  // the wire is full: nothing more goes out
    EXPECT_EQ(queue_.Waiting().size(), 9u);
}

TEST_F(CharaDetailQueueTest, PumpRunsOncePerClockSecond) {
    RequestRange(1, 7);  // 4 out, 5..7 waiting
    EXPECT_EQ(queue_.Pump(), 0);
    EXPECT_TRUE(queue_.Waiting().empty());
    EXPECT_EQ(queue_.OnWire(), 7);
    EXPECT_EQ(queue_.Outstanding(), 4);

    EXPECT_EQ(queue_.Request(8), 0);
    clock_.AdvanceSeconds(0.9);  // still the same second
    EXPECT_EQ(queue_.Pump(), 0);
    EXPECT_EQ(queue_.Waiting().size(), 1u);
    clock_.AdvanceSeconds(0.1);
    EXPECT_EQ(queue_.Pump(), 0);
    EXPECT_TRUE(queue_.Waiting().empty());
    EXPECT_EQ(queue_.OnWire(), 8);
}

TEST_F(CharaDetailQueueTest, WithTenOnTheWireANewCharacterWaits) {
    RequestRange(1, 14);
    queue_.Pump();
    for (int i = 0; i < 4; ++i) queue_.Answered();  // each answer sends a waiting id
    ASSERT_EQ(queue_.OnWire(), 10);
    ASSERT_EQ(queue_.Outstanding(), 4);
    ASSERT_TRUE(queue_.Waiting().empty());
    EXPECT_EQ(queue_.Request(99), 0);
    EXPECT_EQ(queue_.Waiting(), (std::deque<int32_t>{99}));
    queue_.Answered();
    EXPECT_TRUE(queue_.Waiting().empty());
    EXPECT_EQ(queue_.OnWire(), 10);
}

TEST_F(CharaDetailQueueTest, ALeavingCharacterIsNeverRequested) {
    RequestRange(1, 6);
    EXPECT_EQ(queue_.Cancel(5), 0);
    EXPECT_EQ(queue_.Waiting(), (std::deque<int32_t>{6}));
    EXPECT_EQ(queue_.Outstanding(), 5);
    EXPECT_EQ(queue_.Cancel(42), 0);  // not waiting: nothing changes
    EXPECT_EQ(queue_.Outstanding(), 5);
    EXPECT_EQ(queue_.OnWire(), 4);
}

TEST_F(CharaDetailQueueTest, MapEntryClearsEverything) {
    RequestRange(1, 30);
    queue_.Pump();
    queue_.Clear();
    EXPECT_EQ(queue_.Outstanding(), 0);
    EXPECT_EQ(queue_.OnWire(), 0);
    EXPECT_TRUE(queue_.Waiting().empty());
    EXPECT_EQ(RequestRange(31, 34), 4);
}

}  // namespace
