/*
 * Exercises threads, recursive locks and events together, since each is needed to observe the
 * others. Bodies report through atomics or a locked counter, and the tests join the threads before
 * checking final values. Where a body must still be running, an event holds it; where a waiter
 * must fail, a short timeout ends it.
 */
#include "platform/os/thread.h"

#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/critical_section.h"
#include "platform/os/event.h"

namespace {

using platform::Event;
using platform::EventReset;

// Long enough for a released waiter to pass; a waiter that is not released
// gives up after it.
constexpr uint32_t kTimeoutMs = 100;

TEST(Thread, RunsItsBodyOnAnotherThreadWhoseIdIsKnownAtStart) {
    // Keeps the body alive while the test inspects the thread. It is declared before the thread,
    // so it is destroyed after the thread's destructor has joined.
    platform::Event release(EventReset::Manual);
    std::atomic<platform::ThreadId> seenInside{0};
    platform::Thread thread;
    ASSERT_TRUE(thread.Start([&] {
        seenInside = platform::CurrentThreadId();
        release.Wait();
    }));
    // No wait is needed here: Start returns only once the id is known.
    const platform::ThreadId id = thread.Id();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, platform::CurrentThreadId());
    // A running thread cannot be started again.
    EXPECT_FALSE(thread.Start([] {}));
    release.Set();
    thread.Join();
    // The join guarantees that the body has stored its id by now.
    EXPECT_EQ(seenInside.load(), id);
    EXPECT_FALSE(thread.Joinable());
    EXPECT_EQ(thread.Id(), 0u);
    // After a join the same object can start another body.
    EXPECT_TRUE(thread.Start([] {}));
}

TEST(Thread, DestructionAndMoveAssignmentWaitForTheBody) {
    // Declared outside the block so that it outlives both threads, whose destructors may still be
    // waiting for the bodies.
    std::atomic<int> finished{0};
    {
        platform::Thread first;
        ASSERT_TRUE(first.Start([&] {
            platform::YieldThread();
            ++finished;
        }));
        platform::Thread second;
        ASSERT_TRUE(second.Start([&] { ++finished; }));
        first = std::move(second);  // joins the first body
        // Only the first body is sure to have ended, so the count may be 1 or 2.
        EXPECT_GE(finished.load(), 1);
    }
    EXPECT_EQ(finished.load(), 2);
}

TEST(CriticalSection, IsRecursiveForItsHolderAndExcludesOthers) {
    platform::CriticalSection section;
    // The holder's depth goes to 1 here, 2 with TryEnter, 3 inside the guard and back to 2. Two
    // calls of Leave are therefore needed before another thread can enter.
    section.Enter();
    ASSERT_TRUE(section.TryEnter());  // the holder enters again
    {
        platform::CriticalSectionGuard guard(section);
    }

    // The attempt needs a thread of its own, because the holder would succeed in any case. If it
    // does enter, that same thread must leave again.
    auto tryFromOtherThread = [&] {
        bool entered = false;
        platform::Thread other;
        EXPECT_TRUE(other.Start([&] {
            entered = section.TryEnter();
            if (entered) section.Leave();
        }));
        other.Join();
        return entered;
    };
    section.Leave();
    EXPECT_FALSE(tryFromOtherThread());  // still held once
    section.Leave();
    EXPECT_TRUE(tryFromOtherThread());
}

TEST(CriticalSection, SerialisesConcurrentUpdates) {
    platform::CriticalSection section;
    // A plain int on purpose: without the lock, concurrent increments could get lost and the total
    // would miss 4 * 10000.
    int counter = 0;
    std::vector<platform::Thread> threads(4);
    for (auto& thread : threads) {
        ASSERT_TRUE(thread.Start([&] {
            for (int i = 0; i < 10000; ++i) {
                platform::CriticalSectionGuard outer(section);
                platform::CriticalSectionGuard inner(section);
                ++counter;
            }
        }));
    }
    for (auto& thread : threads) thread.Join();
    EXPECT_EQ(counter, 40000);
}

TEST(Event, ManualResetReleasesEveryWaiterAndStaysSet) {
    Event event(EventReset::Manual);
    // A timeout of 0 polls the state without blocking.
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(event.Wait(5));
    std::atomic<int> passed{0};
    std::vector<platform::Thread> waiters(3);
    for (auto& waiter : waiters) {
        ASSERT_TRUE(waiter.Start([&] {
            // A waiter that arrives after Set passes as well, because the event stays set; the
            // test does not depend on who comes first.
            event.Wait();
            ++passed;
        }));
    }
    event.Set();
    for (auto& waiter : waiters) waiter.Join();
    EXPECT_EQ(passed.load(), 3);
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, AutoResetLetsOneWaiterPassPerSet) {
    Event event(EventReset::Auto, true);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));  // cleared by the waiter that passed

    Event ready(EventReset::Manual);
    std::atomic<int> passed{0};
    std::vector<platform::Thread> waiters(2);
    for (auto& waiter : waiters) {
        ASSERT_TRUE(waiter.Start([&] {
            // One Set lets one of the two waiters through and clears the event, so the other runs
            // into its timeout and does not count.
            if (event.Wait(kTimeoutMs)) ++passed;
        }));
    }
    event.Set();
    waiters[0].Join();
    waiters[1].Join();
    EXPECT_EQ(passed.load(), 1);
    EXPECT_FALSE(event.IsSet());
}

}  // namespace
