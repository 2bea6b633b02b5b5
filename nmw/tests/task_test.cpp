/*
 * Checks the fixed-size element pools and the task groups, whose contexts are kept in such a pool.
 * A pool is named by an index into a table of 256 slots, and its elements are handed out, released
 * and walked by address. Task callbacks run from nmw_task_poll or nmw_poll and are judged by the
 * middleware's stored time, so a test moves a manual clock and then refreshes that time before
 * anything falls due. Log text is compared by raising verbose mode around the call under test and
 * setting it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/task.h"
#include "nmw/tests/nmw_fixture.h"
#include "platform/os/clock.h"

namespace {

using nmw_test::CaptureLog;

// Gives each test a pool of five elements of 16 bytes, the sizes from which the byte offsets in
// the tests are worked out. The pool is made after the middleware starts and ended before it
// stops.
class Pools : public nmw_test::Middleware {
protected:
    void SetUp() override {
        Middleware::SetUp();
        index_ = init_array(16, 5, "testpool");
        ASSERT_GE(index_, 0);
    }
    void TearDown() override {
        nmw_end_array(index_);
        Middleware::TearDown();
    }
    // Returns the address of a slot whether or not it is in use, so tests can name free elements
    // too.
    unsigned char* Element(int n) { return static_cast<unsigned char*>(nmw_array_get(index_, n)); }
    // Collects only the elements in use, in the order in which first and next give them.
    std::vector<void*> Walk() {
        std::vector<void*> out;
        for (void* e = nmw_array_first(index_); e != nullptr; e = nmw_array_next(index_, e)) out.push_back(e);
        return out;
    }
    int index_ = -1;
};

TEST_F(Pools, FreshArrayHandsOutElementsInOrderUntilFull) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(nmw_array_alloc(index_), Element(i)) << i;
    nmw_set_verbose_mode(1);
    // A pointer that is not null, and is never followed, so that the null seen afterwards must
    // come from the failed call.
    void* extra = reinterpret_cast<void*>(1);
    const std::string out = CaptureLog([&] { extra = nmw_array_alloc(index_); });
    nmw_set_verbose_mode(0);
    EXPECT_EQ(extra, nullptr);
    EXPECT_EQ(nmw_errno(), NMW_EFULL);
    EXPECT_EQ(out, "Fatal:1020 array full in testpool\n");
    EXPECT_EQ(nmw_array_usenum(index_), 5);
}

// Released elements are taken back like a stack: after releasing 1 and then 3, the next two
// allocations return 3 and then 1.
TEST_F(Pools, LastReleasedIsReusedFirst) {
    for (int i = 0; i < 5; ++i) nmw_array_alloc(index_);
    EXPECT_EQ(nmw_array_free(index_, Element(1)), 0);
    EXPECT_EQ(nmw_array_free(index_, Element(3)), 0);
    EXPECT_EQ(nmw_array_alloc(index_), Element(3));
    EXPECT_EQ(nmw_array_alloc(index_), Element(1));
}

TEST_F(Pools, BadReleasesAreRefusedAndChangeNothing) {
    for (int i = 0; i < 3; ++i) nmw_array_alloc(index_);
    // Leaves elements 0 and 1 in use and gives the last case an element that was already released.
    ASSERT_EQ(nmw_array_free(index_, Element(2)), 0);
    struct Case {
        void* address;
        int result;
        const char* message_start;
    };
    // Relative to the pool's start, the addresses are byte -16 (before it), byte 19 (inside, but
    // no multiple of 16) and byte 80 (just past the five elements). A second release has its own
    // result, -3, apart from the -6 of a bad address.
    const Case cases[] = {
        {nullptr, -6, "Warning:4000 freeing null pointer in testpool\n"},
        {Element(0) - 16, -6, "Warning:4001 freeing an out-of-bound element in testpool"},
        {Element(1) + 3, -6, "Warning:4002 freeing an oddly-aligned element in testpool"},
        {Element(4) + 16, -6, "Warning:4003 freeing an out-of-bound element in testpool"},
        {Element(2), -3, "Warning:4214 re-freeing an element in testpool"},
    };
    nmw_set_verbose_mode(1);
    for (const Case& c : cases) {
        int rc = 0;
        const std::string out = CaptureLog([&] { rc = nmw_array_free(index_, c.address); });
        EXPECT_EQ(rc, c.result) << c.message_start;
        EXPECT_EQ(nmw_errno(), c.result);
        // A search backwards from position 0 can only match at the start, so this is a prefix test
        // and leaves the rest of the message open.
        EXPECT_EQ(out.rfind(c.message_start, 0), 0u) << out;
        EXPECT_EQ(nmw_array_usenum(index_), 2);
    }
    nmw_set_verbose_mode(0);
    EXPECT_EQ(nmw_array_dump(index_, 0), 2);
}

TEST_F(Pools, AddressQueries) {
    nmw_array_alloc(index_);
    // Whether an address belongs to the pool is a matter of position only: element 4 counts
    // although it was never allocated. Being in use is a separate question, asked below.
    EXPECT_EQ(nmw_array_contains(index_, Element(4)), 1);
    EXPECT_EQ(nmw_array_contains(index_, Element(4) + 16), 0);
    EXPECT_EQ(nmw_array_contains(index_, Element(2) + 1), 0);
    EXPECT_EQ(nmw_array_is_in_use(index_, Element(0)), 1);
    EXPECT_EQ(nmw_array_is_in_use(index_, Element(1)), 0);
    EXPECT_EQ(nmw_array_index_of(index_, Element(3)), 3);
    // Byte 50 lies inside element 3, but it is not rounded down to index 3.
    EXPECT_EQ(nmw_array_index_of(index_, Element(3) + 2), NMW_EALIGN);
    EXPECT_EQ(nmw_array_get_inuse(index_, 1), nullptr);
    // Valid positions are 0 to 4, so the capacity itself is the first one refused.
    EXPECT_EQ(nmw_array_get(index_, 5), nullptr);
    EXPECT_EQ(nmw_errno(), NMW_EINVAL);
    EXPECT_EQ(nmw_array_next(index_, Element(1) + 1), nullptr);
    EXPECT_EQ(nmw_errno(), NMW_EALIGN);
    EXPECT_EQ(nmw_array_elem_size(index_), 16);
    EXPECT_EQ(nmw_array_capacity(index_), 5);
}

TEST_F(Pools, ContainsExactlyTheElementStartsForAnyElementSize) {
    // The sizes mix powers of two with others, and one exceeds 4096, so a membership test that
    // works for 16 bytes alone would be found out.
    for (uint32_t size : {1u, 3u, 24u, 1000u, 4100u}) {
        const int pool = init_array(size, 7, "sizes");
        ASSERT_GE(pool, 0) << size;
        const auto* first = static_cast<const unsigned char*>(nmw_array_get(pool, 0));
        const int64_t total = 7 * static_cast<int64_t>(size);
        for (int64_t offset = -1; offset <= total + 1; ++offset) {
            // For size 3 the total is 21 and the starts are 0, 3, up to 18. Offset 21 divides
            // evenly but is past the end, which is why the upper bound is checked too.
            const bool boundary = offset >= 0 && offset < total && offset % size == 0;
            ASSERT_EQ(nmw_array_contains(pool, first + offset), boundary ? 1 : 0) << size << " " << offset;
        }
        // The walk reaches every element from its start.
        for (int n = 0; n < 7; ++n) ASSERT_NE(nmw_array_alloc(pool), nullptr);
        int walked = 0;
        for (void* e = nmw_array_first(pool); e != nullptr; e = nmw_array_next(pool, e)) ++walked;
        EXPECT_EQ(walked, 7) << size;
        nmw_end_array(pool);
    }
}

TEST_F(Pools, BadIndexFailsWithInvalidArgument) {
    // -1 and 256 lie just outside the table, while 100 and 255 are slots inside it that hold no
    // pool.
    for (int bad : {-1, 255, 256, 100}) {
        EXPECT_EQ(nmw_array_usenum(bad), NMW_EINVAL) << bad;
        EXPECT_EQ(nmw_array_alloc(bad), nullptr);
        EXPECT_EQ(nmw_errno(), NMW_EINVAL);
        EXPECT_EQ(nmw_end_array(bad), NMW_EINVAL);
    }
}

TEST_F(Pools, WalkRunsNewestFirstAndSurvivesReleasingTheCurrentElement) {
    void* a = nmw_array_alloc(index_);
    void* b = nmw_array_alloc(index_);
    void* c = nmw_array_alloc(index_);
    EXPECT_EQ(Walk(), (std::vector<void*>{c, b, a}));
    EXPECT_EQ(nmw_array_last(index_), a);
    std::vector<void*> seen;
    for (void* e = nmw_array_first(index_); e != nullptr; e = nmw_array_next(index_, e)) {
        seen.push_back(e);
        // Releases the element on which the walk stands. The next step must still lead from b to
        // a, so a loop may free its current element without saving the next one first.
        if (e == b) nmw_array_free(index_, b);
    }
    EXPECT_EQ(seen, (std::vector<void*>{c, b, a}));
    EXPECT_EQ(Walk(), (std::vector<void*>{c, a}));
    EXPECT_EQ(nmw_array_dump(index_, 1), 2);
    nmw_array_free_all(index_);
    EXPECT_EQ(nmw_array_usenum(index_), 0);
    EXPECT_EQ(nmw_array_first(index_), nullptr);
}

TEST_F(Pools, TableScarcityIsReported) {
    std::vector<int> made;
    // Fills the table with verbose mode off, so the call that ends the loop logs nothing here. The
    // failure is then repeated under capture to compare its message.
    for (;;) {
        const int i = init_array(1, 1, "fill");
        if (i < 0) break;
        made.push_back(i);
    }
    nmw_set_verbose_mode(1);
    int rc = 0;
    const std::string out = CaptureLog([&] { rc = init_array(1, 1, "one too many"); });
    nmw_set_verbose_mode(0);
    EXPECT_EQ(rc, NMW_EFULL);
    EXPECT_EQ(out, "Fatal:1003 array table scarcity (init_array)\n");
    // taskworld, conn, tcpctx and this fixture's pool hold four of the 256 slots.
    EXPECT_EQ(made.size(), 256u - 4u);
    // With the slots returned, the refusal of size 0 can't be mistaken for a full table.
    for (int i : made) nmw_end_array(i);
    EXPECT_EQ(init_array(0, 1, "zero size"), NMW_EINVAL);
}

// Puts a manual clock in place before the middleware starts and takes it away after the middleware
// has stopped, so the middleware sees no other time.
class Tasks : public nmw_test::Middleware {
protected:
    void SetUp() override {
        scoped_ = std::make_unique<platform::ScopedClock>(clock_);
        Middleware::SetUp();
        nmw_update_clock();
    }
    void TearDown() override {
        Middleware::TearDown();
        scoped_.reset();
    }
    platform::ManualClock clock_;
    // Declared after clock_, so that it is destroyed first and never outlives the clock it refers
    // to.
    std::unique_ptr<platform::ScopedClock> scoped_;
};

// Counts the runs of both callbacks. It keeps its value between tests, so a test that reads it
// sets it to 0 first.
int g_runs = 0;
int CountRun(TaskContext*, void*, int) {
    ++g_runs;
    return 0;
}
int EndAfterFirstRun(TaskContext*, void*, int) {
    ++g_runs;
    return -1;
}

TEST_F(Tasks, ZeroIntervalContextRunsAtMostOncePerClockMillisecond) {
    g_runs = 0;
    TaskGroup* group = nmw_taskgroup_create(0, 4, 0, 4, "grp");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(nmw_taskcontext_create(group, 0, CountRun, nullptr, 0), nullptr);
    for (int i = 0; i < 5; ++i) nmw_task_poll();
    EXPECT_EQ(g_runs, 0);  // same millisecond as its creation
    clock_.AdvanceMilliseconds(1);
    nmw_update_clock();
    for (int i = 0; i < 5; ++i) nmw_task_poll();
    EXPECT_EQ(g_runs, 1);
    clock_.AdvanceMilliseconds(3);
    nmw_poll();  // refreshes the clock only after the tasks ran
    EXPECT_EQ(g_runs, 1);
    // The stored time is now 3 ms further, but the context runs once and not three times: missed
    // milliseconds are not made up. The poll after it falls in the same millisecond and adds
    // nothing.
    nmw_poll();
    nmw_poll();
    EXPECT_EQ(g_runs, 2);
    TaskGroupStat stat{};
    nmw_taskgroup_get_stat(group, &stat);
    EXPECT_EQ(stat.callbacks_run, 2u);
    EXPECT_EQ(stat.active_contexts, 1);
    nmw_taskgroup_cleanup(group);
}

TEST_F(Tasks, WorkMemoryLengthMustMatchTheGroup) {
    TaskGroup* group = nmw_taskgroup_create(0, 2, 8, 1, "w");
    ASSERT_NE(group, nullptr);
    nmw_set_verbose_mode(1);
    TaskContext* ctx = reinterpret_cast<TaskContext*>(1);
    const std::string out = CaptureLog([&] { ctx = nmw_taskcontext_create(group, 0, CountRun, nullptr, 4); });
    nmw_set_verbose_mode(0);
    EXPECT_EQ(ctx, nullptr);
    EXPECT_EQ(nmw_errno(), NMW_ESIZE);
    EXPECT_EQ(out, "task: nmw_taskcontext_create: work memory length 4 differ from pre-set value: 8\n");
    // The length is refused without leaving an element taken in the group's context pool.
    EXPECT_EQ(nmw_array_usenum(group->context_array), 0);
    const unsigned char init[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TaskContext* a = nmw_taskcontext_create(group, 0, CountRun, init, 8);
    TaskContext* b = nmw_taskcontext_create(group, 0, CountRun, nullptr, 8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::memcmp(nmw_taskcontext_get_work(a), init, 8), 0);
    EXPECT_EQ(nmw_taskcontext_get_id(b), nmw_taskcontext_get_id(a) + 1);
    EXPECT_NE(nmw_taskcontext_get_work(a), nmw_taskcontext_get_work(b));
    clock_.AdvanceMilliseconds(7);
    nmw_update_clock();
    // Age is counted in microseconds, so 7 ms read as 7000.
    EXPECT_EQ(nmw_taskcontext_get_age(a), 7000);
    nmw_taskcontext_free(a);
    nmw_taskcontext_free(b);
    nmw_taskgroup_cleanup(group);
}

// The group has room for one context, so its free slot can be observed: a second creation fails
// while the first context lives, and succeeds once a callback result of -1 has ended it.
TEST_F(Tasks, NegativeCallbackResultEndsTheContext) {
    g_runs = 0;
    TaskGroup* group = nmw_taskgroup_create(0, 1, 0, 1, "neg");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(nmw_taskcontext_create(group, 0, EndAfterFirstRun, nullptr, 0), nullptr);
    EXPECT_EQ(nmw_taskcontext_create(group, 0, CountRun, nullptr, 0), nullptr);  // full
    clock_.AdvanceMilliseconds(1);
    nmw_update_clock();
    nmw_task_poll();
    EXPECT_EQ(g_runs, 1);
    TaskGroupStat stat{};
    nmw_taskgroup_get_stat(group, &stat);
    EXPECT_EQ(stat.active_contexts, 0);
    EXPECT_NE(nmw_taskcontext_create(group, 0, CountRun, nullptr, 0), nullptr);
    nmw_taskgroup_cleanup(group);
}

TEST_F(Tasks, GroupIntervalAndScanReport) {
    // The interval is in microseconds, so 5000 means 5 ms. The first poll scans at once, even with
    // no context in the group.
    TaskGroup* group = nmw_taskgroup_create(5000, 2, 0, 2, "scan");
    ASSERT_NE(group, nullptr);
    nmw_taskgroup_set_verbose(group, 1);
    std::string out = CaptureLog([] { nmw_task_poll(); });
    EXPECT_EQ(out, "[task scan scan complete]\n");
    out = CaptureLog([] { nmw_task_poll(); });
    EXPECT_EQ(out, "");  // not due before 5 ms have passed
    clock_.AdvanceMilliseconds(5);
    nmw_update_clock();
    out = CaptureLog([] { nmw_task_poll(); });
    EXPECT_EQ(out, "[task scan scan complete]\n");
    TaskGroupStat stat{};
    nmw_taskgroup_get_stat(group, &stat);
    EXPECT_EQ(stat.scans, 2u);
    nmw_taskgroup_cleanup(group);
}

// Despite the word "odd" in the message, the warning goes by powers of two: 6 and 12 warn as well
// as 3, while 0, 1, 4 and 16 do not.
TEST_F(Tasks, OddWorkSizesWarn) {
    struct Case {
        int size;
        bool warns;
    };
    nmw_set_verbose_mode(1);
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{3, true}, Case{6, true}, Case{12, true},
                          Case{16, false}, Case{4, false}}) {
        TaskGroup* group = nullptr;
        const std::string out = CaptureLog([&] { group = nmw_taskgroup_create(0, 1, c.size, 1, "odd"); });
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(out.find("task: performance warning. worksize is odd:") != std::string::npos, c.warns) << c.size;
        nmw_taskgroup_cleanup(group);
    }
    nmw_set_verbose_mode(0);
}

}  // namespace
