/*
 * Drives the queue through its public calls and reads the outcome from the walk, the counters, the
 * slot indexes and the text of the client log. Most tests use a queue of their own inside a
 * temporary base directory, so dropped commands are reported to a log that belongs to the test.
 * The tags or payloads put in the data bytes tell commands of the same type apart. The last test
 * uses the client's shared queue and has to leave it empty.
 */
#include "services/log/deferred_event_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "services/settings/client_settings.h"
#include "core/fs/client_log.h"
#include "core/fs/tests/local_files_fixture.h"
#include "platform/os/file_system.h"

namespace {

class DeferredEventQueueTest : public ::testing::Test {
protected:
    // The log path is reset in the constructor body, when base_ already exists, and again in the
    // destructor body, while base_ still exists.
    DeferredEventQueueTest() : base_("deferred") {
        SetClientLogCaption(u"client");
        GetClientLog().ResetPath();
    }
    ~DeferredEventQueueTest() override { GetClientLog().ResetPath(); }

    // Posts a command whose first data byte is its tag.
    DeferredPostResult Post(int32_t type, uint8_t tag, uint32_t state = 0) {
        return queue_.Post(type, &tag, 1, state);
    }
    // Walks without finishing anything, so a test can call it repeatedly.
    std::vector<uint8_t> RunOrder() {
        std::vector<uint8_t> tags;
        for (DeferredEvent* e = queue_.Front(); e; e = queue_.Next(e)) tags.push_back(e->data[0]);
        return tags;
    }
    std::string Log() const {
        std::string text;
        for (char16_t c : vyr_test::FromLe(vyr_test::ReadBytes(platform::NativePath(GetClientLog().GetPath())))) {
            // Characters outside ASCII become '?', which keeps the log searchable as a plain
            // string.
            text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return text;
    }

    vyr_test::TempBaseDirectory base_;
    DeferredEventQueue queue_;
};

// Covers both sides of the limit, 2048 accepted and 2049 refused, and both meanings of a null
// pointer: refused with length 4, accepted with length 0. Two of the five posts are queued.
TEST_F(DeferredEventQueueTest, DataLengthUpTo2048IsQueued) {
    std::vector<uint8_t> data(kDeferredEventDataBytes + 1, 0xAB);
    EXPECT_EQ(queue_.Post(7, data.data(), kDeferredEventDataBytes, 0), DeferredPostResult::Queued);
    EXPECT_EQ(queue_.Post(7, data.data(), kDeferredEventDataBytes + 1, 0), DeferredPostResult::BadLength);
    EXPECT_EQ(queue_.Post(7, data.data(), -1, 0), DeferredPostResult::BadLength);
    EXPECT_EQ(queue_.Post(7, nullptr, 4, 0), DeferredPostResult::BadLength);
    EXPECT_EQ(queue_.Post(5, nullptr, 0, 0), DeferredPostResult::Queued);
    ASSERT_EQ(queue_.WaitingCount(), 2u);

    const DeferredEvent* first = queue_.Front();
    EXPECT_EQ(first->type, 7);
    // The last byte, index 2047, shows that the whole block was copied.
    EXPECT_EQ(first->data[kDeferredEventDataBytes - 1], 0xAB);
    const DeferredEvent* second = queue_.Next(first);
    EXPECT_EQ(second->type, 5);
    // Holds because this slot has not been used before and the pool starts as zeros.
    EXPECT_EQ(second->data[0], 0);  // no data copied
    EXPECT_EQ(queue_.Next(second), nullptr);
    EXPECT_NE(Log().find("bad data length"), std::string::npos);
}

TEST_F(DeferredEventQueueTest, FullPoolDropsAndReportsThenReusesTheLowestFreeSlot) {
    // The tag wraps after 255, which does no harm here: only slot positions are compared.
    for (int i = 0; i < kDeferredEventSlots; ++i) ASSERT_EQ(Post(2, static_cast<uint8_t>(i)), DeferredPostResult::Queued);
    EXPECT_EQ(Post(2, 0xEE), DeferredPostResult::QueueFull);
    EXPECT_EQ(queue_.WaitingCount(), static_cast<size_t>(kDeferredEventSlots));
    // The report names the refused command, and code 2 is COMM_RESVMESSAGE.
    EXPECT_NE(Log().find("COMM_RESVMESSAGE"), std::string::npos);
    EXPECT_NE(Log().find("queue full"), std::string::npos);

    // Free slots 9 and 4: the next post takes 4 and still runs last.
    DeferredEvent* e = queue_.Front();
    // The pool was filled in order, so four steps from the front lead to slot 4 and five more to
    // slot 9. Both are found before either is finished, because a finished slot has no next one.
    for (int i = 0; i < 4; ++i) e = queue_.Next(e);
    DeferredEvent* slot4 = e;
    for (int i = 0; i < 5; ++i) e = queue_.Next(e);
    // Slot 9 is freed before slot 4, so taking the slot that was freed first would give 9 and fail
    // the test.
    queue_.Finish(e);
    queue_.Finish(slot4);
    EXPECT_EQ(slot4->type, 0);
    ASSERT_EQ(Post(3, 0xEE), DeferredPostResult::Queued);
    int32_t last = -1;
    // After the loop, last holds the index of the tail, the command posted just now.
    for (DeferredEvent* it = queue_.Front(); it; it = queue_.Next(it)) last = queue_.SlotIndex(it);
    EXPECT_EQ(last, 4);
}

TEST_F(DeferredEventQueueTest, RunOrderIsPostingOrderWhateverTheSlots) {
    Post(1, 'p');
    Post(1, 'q');
    queue_.Finish(queue_.Next(queue_.Front()));  // slot 1 free
    Post(1, 'A');                                // slot 1
    queue_.Finish(queue_.Front());               // slot 0 free
    Post(1, 'B');                                // slot 0
    Post(1, 'C');                                // slot 2
    // A, B and C sit in slots 1, 0 and 2, so reading the pool by index would give B, A, C.
    EXPECT_EQ(RunOrder(), (std::vector<uint8_t>{'A', 'B', 'C'}));
    EXPECT_GT(queue_.SlotIndex(queue_.Front()), queue_.SlotIndex(queue_.Next(queue_.Front())));

    // Finishing the middle, the head and the tail keeps the links right.
    queue_.Finish(queue_.Next(queue_.Front()));
    EXPECT_EQ(RunOrder(), (std::vector<uint8_t>{'A', 'C'}));
    queue_.Finish(queue_.Front());
    // Slots 0 and 1 are both free here. D takes 0 and still runs after C in slot 2.
    Post(1, 'D');
    EXPECT_EQ(RunOrder(), (std::vector<uint8_t>{'C', 'D'}));
    // The tail goes first and then the only command left, which must empty both ends of the list
    // before E is posted.
    queue_.Finish(queue_.Next(queue_.Front()));
    queue_.Finish(queue_.Front());
    EXPECT_EQ(queue_.Front(), nullptr);
    Post(1, 'E');
    EXPECT_EQ(RunOrder(), (std::vector<uint8_t>{'E'}));
}

TEST_F(DeferredEventQueueTest, SequenceNumbersOnlyForWaitableCodesWhileAnEventRuns) {
    Post(6, 0, kClientStateInEvent);
    // The additional bit 2 shows that the in-event bit is tested by itself and not by comparing
    // the whole state word.
    Post(61, 0, kClientStateInEvent | 2);
    Post(62, 0, kClientStateInEvent);  // unknown code
    Post(1, 0, 2);                     // outside events
    Post(40, 0, kClientStateInEvent);  // not waitable
    Post(3, 0, kClientStateInEvent);
    std::vector<int32_t> sequences;
    for (DeferredEvent* e = queue_.Front(); e; e = queue_.Next(e)) {
        sequences.push_back(e->sequence);
        EXPECT_EQ(e->limitFlag, 0);
        EXPECT_EQ(e->reserved, 0);
    }
    // In posting order: 6 gets 1, 61 gets 2, then 62, 1 and 40 get none, and 3 gets 3. Commands
    // without a number leave no gap in the count, and the unknown code 62 is queued all the same.
    EXPECT_EQ(sequences, (std::vector<int32_t>{1, 2, 0, 0, 0, 3}));
    EXPECT_EQ(queue_.PostedCount(), 3);

    queue_.Reset();
    EXPECT_EQ(queue_.Front(), nullptr);
    EXPECT_EQ(queue_.WaitingCount(), 0u);
    EXPECT_EQ(queue_.PostedCount(), 0);
}

// A pointer outside the pool and a null pointer must leave the list as it was, so the one queued
// command is still there at the end.
TEST_F(DeferredEventQueueTest, ForeignPointersAreIgnoredByTheDispatcherCalls) {
    Post(1, 'a');
    DeferredEvent outside{};
    queue_.Finish(&outside);
    queue_.Finish(nullptr);
    EXPECT_EQ(queue_.Next(&outside), nullptr);
    EXPECT_EQ(queue_.SlotIndex(&outside), -1);
    EXPECT_EQ(RunOrder(), (std::vector<uint8_t>{'a'}));
}

TEST_F(DeferredEventQueueTest, PostersOnSeveralThreadsKeepTheirOwnOrder) {
    // 4 threads with 600 posts each make 2400 commands, below the 2700 slots, so no post is
    // refused for lack of room.
    constexpr int kThreads = 4;
    constexpr int kEach = 600;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                int32_t payload[2] = {t, i};
                queue_.Post(8, payload, sizeof payload, 0);
            }
        });
    }
    // All posters have ended before the walk, so the list no longer changes while it is read.
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(queue_.WaitingCount(), static_cast<size_t>(kThreads * kEach));
    // Holds the number expected next from each thread. How the threads interleave is left open;
    // only the order within one thread is checked.
    std::vector<int32_t> next(kThreads, 0);
    size_t walked = 0;
    for (DeferredEvent* e = queue_.Front(); e; e = queue_.Next(e), ++walked) {
        int32_t payload[2];
        // Copied out because data is a plain byte array and must not be read through an int32_t
        // pointer.
        std::memcpy(payload, e->data, sizeof payload);
        ASSERT_EQ(payload[1], next[payload[0]]) << "thread " << payload[0];
        ++next[payload[0]];
    }
    EXPECT_EQ(walked, static_cast<size_t>(kThreads * kEach));
}

// Checks the first, a later and the last entry, so a name missing from or doubled in the table
// shows up as a shift. Codes 0 and 62 lie just outside the range.
TEST(EventCommandName, KnownCodesOnly) {
    EXPECT_STREQ(EventCommandName(1), "COMM_RECV_FADE");
    EXPECT_STREQ(EventCommandName(52), "COMM_EVENT_CHAT");
    EXPECT_STREQ(EventCommandName(61), "COMM_SEPIA");
    EXPECT_EQ(EventCommandName(0), nullptr);
    EXPECT_EQ(EventCommandName(62), nullptr);
}

TEST(PostDeferredEvent, NumbersWithTheClientState) {
    DeferredEventQueue& queue = GetDeferredEventQueue();
    // The queue is shared by the whole process, so it is emptied first; the expected number 1
    // depends on a posted count of 0.
    queue.Reset();
    const uint32_t saved = ClientStateWord;
    ClientStateWord = kClientStateInEvent;
    PostDeferredEvent(6, nullptr, 0);
    // Restored before the first assertion, which would leave the test early if it failed.
    ClientStateWord = saved;
    ASSERT_NE(queue.Front(), nullptr);
    EXPECT_EQ(queue.Front()->type, 6);
    EXPECT_EQ(queue.Front()->sequence, 1);
    queue.Reset();
}

}  // namespace
