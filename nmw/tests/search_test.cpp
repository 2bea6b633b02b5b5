// Search indexes: insert, find, replace, remove and walks of the four kinds,
// their creation failures and the table's limits.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "nmw/search.h"
#include "nmw/tests/nmw_fixture.h"
#include "nmw/util.h"

namespace {

using nmw_test::CaptureLog;

// Gives these tests a suite name of their own over the shared fixture. SearchAllocTest derives
// from it to swap the allocator.
class SearchTest : public nmw_test::Middleware {};

// With a single bucket every key lands in the same chain, so each lookup has to compare keys and
// each removal has to relink the neighbours. The removals take an inner entry, then an end, then
// the one entry left.
TEST_F(SearchTest, IntKeysOfOneBucketShareAChain) {
    const int si = nmw_int_search_init(1, 8, "ints");
    ASSERT_GE(si, 0);
    EXPECT_EQ(nmw_errno(), 0);
    for (int key : {5, -5, 7}) ASSERT_EQ(nmw_int_search_set(si, key, key * 10), 0);
    EXPECT_EQ(nmw_search_count(si), 3);
    for (int key : {5, -5, 7}) EXPECT_EQ(nmw_int_search_get(si, key), key * 10);

    EXPECT_EQ(nmw_int_search_delete(si, -5), 0);  // middle of the chain
    EXPECT_EQ(nmw_int_search_get(si, 5), 50);
    EXPECT_EQ(nmw_int_search_get(si, 7), 70);
    EXPECT_EQ(nmw_int_search_get(si, -5), 0);
    EXPECT_EQ(nmw_errno(), NMW_ENOTFOUND);
    // A missing key has two codes: delete returns NMW_ENOENT, while get returns 0 and leaves
    // NMW_ENOTFOUND in nmw_errno.
    EXPECT_EQ(nmw_int_search_delete(si, -5), NMW_ENOENT);
    EXPECT_EQ(nmw_int_search_delete(si, 5), 0);  // head
    EXPECT_EQ(nmw_int_search_get(si, 7), 70);
    EXPECT_EQ(nmw_int_search_delete(si, 7), 0);  // last one
    EXPECT_EQ(nmw_search_count(si), 0);
    EXPECT_EQ(nmw_search_end(si), 0);
}

TEST_F(SearchTest, SettingAKeyAgainReplacesItsValue) {
    const int si = nmw_int_search_init(4, 4, "again");
    ASSERT_EQ(nmw_int_search_set(si, 9, 1), 0);
    // The second set finds key 9 and overwrites its value in place, so the count stays at 1.
    ASSERT_EQ(nmw_int_search_set(si, 9, 2), 0);
    EXPECT_EQ(nmw_search_count(si), 1);
    EXPECT_EQ(nmw_int_search_get(si, 9), 2);
    // A stored 0 differs from an absent key only by the last error.
    ASSERT_EQ(nmw_int_search_set(si, 3, 0), 0);
    EXPECT_EQ(nmw_int_search_get(si, 3), 0);
    EXPECT_EQ(nmw_errno(), 0);
    // The error was 0 just before this miss, so the NMW_ENOTFOUND read next can come from this
    // call alone.
    EXPECT_EQ(nmw_int_search_get(si, 4), 0);
    EXPECT_EQ(nmw_errno(), NMW_ENOTFOUND);
}

// A signed remainder of a negative key is negative, and INT_MIN has no positive counterpart in 32
// bits. A bucket number taken straight from either could fall outside the table.
TEST_F(SearchTest, ExtremeKeysFindTheirBuckets) {
    const int32_t keys[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX};
    for (int buckets : {1, 2, 3, 7, 1000}) {
        const int si = nmw_int_search_init(buckets, 16, "edges");
        const int si2 = nmw_int2_search_init(buckets, 16, "edges2");
        ASSERT_GE(si, 0);
        ASSERT_GE(si2, 0);
        for (int32_t k : keys) {
            // XOR gives each key its own nonzero value without overflowing at INT_MIN or INT_MAX:
            // key 0 stores 85 and key -1 stores -86. As none is 0, a miss cannot pass for a hit.
            ASSERT_EQ(nmw_int_search_set(si, k, k ^ 0x55), 0);
            // All pairs store the same address, so this half shows that each pair is found, not
            // that pairs are told apart. Int2KeysArePairs covers that.
            ASSERT_EQ(nmw_int2_search_set(si2, k, INT_MAX, &buckets), 0);  // the sum wraps
        }
        for (int32_t k : keys) {
            EXPECT_EQ(nmw_int_search_get(si, k), k ^ 0x55) << buckets << " " << k;
            EXPECT_EQ(nmw_int2_search_get(si2, k, INT_MAX), &buckets) << buckets << " " << k;
        }
        nmw_search_end(si);
        nmw_search_end(si2);
    }
}

// This kind stores pointers, so a lookup must give back the very address that was set, and a miss
// gives nullptr.
TEST_F(SearchTest, Int2KeysArePairs) {
    const int si = nmw_int2_search_init(8, 4, "pairs");
    ASSERT_GE(si, 0);
    int a = 1;
    int b = 2;
    ASSERT_EQ(nmw_int2_search_set(si, 1, 2, &a), 0);
    ASSERT_EQ(nmw_int2_search_set(si, 2, 1, &b), 0);  // same sum, another key
    EXPECT_EQ(nmw_int2_search_get(si, 1, 2), &a);
    EXPECT_EQ(nmw_int2_search_get(si, 2, 1), &b);
    EXPECT_EQ(nmw_int2_search_get(si, 1, 1), nullptr);
    EXPECT_EQ(nmw_errno(), NMW_ENOTFOUND);
    // Removing one pair must leave its mirror image in place, even if both sit in one bucket.
    EXPECT_EQ(nmw_int2_search_delete(si, 1, 2), 0);
    EXPECT_EQ(nmw_int2_search_get(si, 1, 2), nullptr);
    EXPECT_EQ(nmw_int2_search_get(si, 2, 1), &b);
    EXPECT_EQ(nmw_int2_search_delete(si, 1, 2), NMW_ENOENT);
}

TEST_F(SearchTest, TextKeysAreCutToTheirIndexKeySize) {
    const int ss = nmw_str_search_init(16, 8, "names");
    ASSERT_GE(ss, 0);
    // 31 characters are all that count in a str key. Both keys below are cut to the same 31
    // letters, so the second set replaces 1 by 2 and the count stays at 1.
    const std::string base(31, 'k');
    ASSERT_EQ(nmw_str_search_set(ss, (base + "first-tail").c_str(), 1), 0);
    ASSERT_EQ(nmw_str_search_set(ss, (base + "other").c_str(), 2), 0);
    EXPECT_EQ(nmw_search_count(ss), 1);
    EXPECT_EQ(nmw_str_search_get(ss, base.c_str()), 2);
    // Differs in the 31st character, the last one that counts, so it must miss.
    const std::string near = std::string(30, 'k') + "j";
    EXPECT_EQ(nmw_str_search_get(ss, near.c_str()), 0);
    EXPECT_EQ(nmw_errno(), NMW_ENOTFOUND);
    // The empty string is a valid key; a null pointer is refused, as checked below.
    ASSERT_EQ(nmw_str_search_set(ss, "", 3), 0);
    EXPECT_EQ(nmw_str_search_get(ss, ""), 3);
    // delete cuts its key as set does, so a tail that was never stored still removes the entry,
    // and the bare 31 letters then find nothing.
    EXPECT_EQ(nmw_str_search_delete(ss, (base + "x").c_str()), 0);
    EXPECT_EQ(nmw_str_search_delete(ss, base.c_str()), NMW_ENOENT);
    EXPECT_EQ(nmw_str_search_set(ss, nullptr, 1), NMW_EINVAL);

    // Keys of 5 bytes hold four characters and the NUL. abcdX and abcdY both become abcd, while
    // abc stays a key of its own, so three sets leave two entries.
    const int vs = nmw_vstring_search_init(4, 3, 5, "fixed");
    ASSERT_GE(vs, 0);
    ASSERT_EQ(nmw_vstring_search_set(vs, "abcdX", 1), 0);
    ASSERT_EQ(nmw_vstring_search_set(vs, "abcdY", 2), 0);
    ASSERT_EQ(nmw_vstring_search_set(vs, "abc", 3), 0);
    EXPECT_EQ(nmw_search_count(vs), 2);
    EXPECT_EQ(nmw_vstring_search_get(vs, "abcd"), 2);
    EXPECT_EQ(nmw_vstring_search_get(vs, "abc"), 3);
    EXPECT_EQ(nmw_vstring_search_delete(vs, "abcdZ"), 0);
    EXPECT_EQ(nmw_vstring_search_get(vs, "abcd"), 0);
    EXPECT_EQ(nmw_errno(), NMW_ENOTFOUND);
    EXPECT_EQ(nmw_vstring_search_delete(vs, "abcd"), NMW_ENOENT);
}

TEST_F(SearchTest, FullPoolsRefuseNewKeysAndReuseFreedEntries) {
    // third_key picks the insert path, and message is the log line that path gives. With 4
    // buckets, key 2 shares no remainder with keys 0 and 1, while key 4 has remainder 0 and joins
    // key 0.
    struct Case {
        int buckets;
        int32_t third_key;
        const char* message;
    };
    // Keys 0 and 1 fill the pool; the third key lands in an empty bucket or
    // behind a chain.
    const Case cases[] = {
        {4, 2, "Fatal:1092 int-search: entry full! index=%d\n"},
        {4, 4, "Fatal:1093 int-search: entry full! index=%d\n"},
    };
    for (const Case& c : cases) {
        const int si = nmw_int_search_init(c.buckets, 2, "full");
        ASSERT_EQ(nmw_int_search_set(si, 0, 10), 0);
        ASSERT_EQ(nmw_int_search_set(si, 1, 11), 0);
        const std::string log = CaptureLog([&] { EXPECT_EQ(nmw_int_search_set(si, c.third_key, 1), NMW_EFULL); });
        char expected[80];
        std::snprintf(expected, sizeof(expected), c.message, si);
        EXPECT_EQ(log, expected);
        EXPECT_EQ(nmw_int_search_set(si, 1, 21), 0);  // a present key still changes
        // Removing key 0 gives its entry back to the pool, and the key refused before can now take
        // it.
        ASSERT_EQ(nmw_int_search_delete(si, 0), 0);
        ASSERT_EQ(nmw_int_search_set(si, c.third_key, 12), 0);
        EXPECT_EQ(nmw_int_search_get(si, c.third_key), 12);
        // The third key now occupies the entry that key 0 had, and the old key must not be found
        // through it.
        EXPECT_EQ(nmw_int_search_get(si, 0), 0);
        EXPECT_EQ(nmw_errno(), NMW_ENOTFOUND);
        EXPECT_EQ(nmw_int_search_get(si, 1), 21);
        nmw_search_end(si);
    }

    // Pools of one entry are full after the first key, which is enough to check the refusal of the
    // other three kinds.
    const int ss = nmw_str_search_init(1, 1, "s");
    const int i2 = nmw_int2_search_init(1, 1, "p");
    const int vs = nmw_vstring_search_init(1, 1, 8, "v");
    ASSERT_EQ(nmw_str_search_set(ss, "a", 1), 0);
    ASSERT_EQ(nmw_int2_search_set(i2, 1, 1, nullptr), 0);
    ASSERT_EQ(nmw_vstring_search_set(vs, "a", 1), 0);
    std::string log = CaptureLog([&] {
        EXPECT_EQ(nmw_str_search_set(ss, "b", 1), NMW_EFULL);
        EXPECT_EQ(nmw_int2_search_set(i2, 2, 2, nullptr), NMW_EFULL);
        EXPECT_EQ(nmw_vstring_search_set(vs, "b", 1), NMW_EFULL);
    });
    // Three refusals but two log lines: the vstring index returns NMW_EFULL without logging.
    EXPECT_EQ(log, "Fatal:1098 str-search entry full! index=" + std::to_string(ss) +
                       "\nFatal:1103 int2-search: entry full! index=" + std::to_string(i2) + "\n");
}

// A walk callback receives nothing but the entry, so the visited keys are gathered in this shared
// list. Clear it before each walk, or the keys of the previous one stay in front.
std::vector<int32_t>& Walked() {
    static std::vector<int32_t> keys;
    return keys;
}
// The index DeleteOdd removes from. Set it before the walk: at -1 the delete is refused and the
// walk stops at the first odd key.
int g_walk_index = -1;

// Fit for int indexes alone, since the entry is cast without a check. Returning 0 lets the walk go
// on.
int CollectKey(void* entry) {
    Walked().push_back(static_cast<IntSearchEntry*>(entry)->key);
    return 0;
}
// Records the key before judging it, so the key that stops the walk is in the list too.
int StopAtSeven(void* entry) {
    const int32_t key = static_cast<IntSearchEntry*>(entry)->key;
    Walked().push_back(key);
    return key == 7 ? -99 : 0;
}
// Removes the very entry the walk stands on. The remainder of a negative odd key is -1, hence the
// comparison with 0 rather than with 1. A failed delete returns -1, which ends the walk.
int DeleteOdd(void* entry) {
    const int32_t key = static_cast<IntSearchEntry*>(entry)->key;
    Walked().push_back(key);
    return (key % 2 != 0 && nmw_int_search_delete(g_walk_index, key) != 0) ? -1 : 0;
}

TEST_F(SearchTest, WalksGoFromNewestToOldest) {
    // By remainder, keys 1, 7 and 4 share one of the 3 buckets and 2 and 5 another. The expected
    // 5, 4, 7, 2, 1 mixes the two groups, so the walk follows the order of insertion and not the
    // buckets.
    const int si = nmw_int_search_init(3, 8, "walk");
    for (int key : {1, 2, 7, 4, 5}) ASSERT_EQ(nmw_int_search_set(si, key, 0), 0);
    Walked().clear();
    EXPECT_EQ(nmw_search_foreach(si, CollectKey), 0);
    EXPECT_EQ(Walked(), (std::vector<int32_t>{5, 4, 7, 2, 1}));

    Walked().clear();
    // A stale error is planted so that the 0 below shows the walk resetting it. The callback's -99
    // comes back as the result and does not become the last error.
    nmw_set_errno(-1);
    EXPECT_EQ(nmw_search_foreach(si, StopAtSeven), -99);
    EXPECT_EQ(nmw_errno(), 0);
    EXPECT_EQ(Walked(), (std::vector<int32_t>{5, 4, 7}));

    // The walk survives the deletion of the entry it stands on.
    Walked().clear();
    g_walk_index = si;
    // All five keys are visited although 5, 7 and 1 go on the way. The next walk finds 4 and 2,
    // still newest first, so the links around the removed entries were joined again.
    EXPECT_EQ(nmw_search_foreach(si, DeleteOdd), 0);
    EXPECT_EQ(Walked(), (std::vector<int32_t>{5, 4, 7, 2, 1}));
    Walked().clear();
    EXPECT_EQ(nmw_search_foreach(si, CollectKey), 0);
    EXPECT_EQ(Walked(), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(nmw_search_foreach(si, nullptr), NMW_EINVAL);
}

TEST_F(SearchTest, BadIndexesAreRefused) {
    const int si = nmw_int_search_init(2, 2, "kind");
    const int ss = nmw_str_search_init(2, 2, "kind");
    const int ended = nmw_int_search_init(2, 2, "gone");
    ASSERT_EQ(nmw_search_end(ended), 0);
    // ended names a slot already given back, and ss is in use but holds text keys: an index must
    // be live and of the right kind.
    for (int bad : {-1, 64, ended, ss}) {
        EXPECT_EQ(nmw_int_search_set(bad, 1, 1), NMW_EINVAL) << bad;
        // The return value alone looks like a miss; nmw_errno tells a refused index from an absent
        // key.
        EXPECT_EQ(nmw_int_search_get(bad, 1), 0) << bad;
        EXPECT_EQ(nmw_errno(), NMW_EINVAL) << bad;
        EXPECT_EQ(nmw_int_search_delete(bad, 1), NMW_EINVAL) << bad;
    }
    EXPECT_EQ(nmw_str_search_get(si, "a"), 0);
    EXPECT_EQ(nmw_errno(), NMW_EINVAL);
    EXPECT_EQ(nmw_int2_search_get(si, 1, 1), nullptr);
    EXPECT_EQ(nmw_errno(), NMW_EINVAL);
    EXPECT_EQ(nmw_vstring_search_set(si, "a", 1), NMW_EINVAL);
    // ss is left out here because counting and ending accept an index of any kind.
    for (int bad : {-1, 64, ended}) {
        EXPECT_EQ(nmw_search_count(bad), NMW_EINVAL);
        EXPECT_EQ(nmw_search_end(bad), NMW_EINVAL);
        EXPECT_EQ(nmw_search_foreach(bad, CollectKey), NMW_EINVAL);
    }
}

TEST_F(SearchTest, CreationChecksNamesAndCountsAndLogsThePoolName) {
    // init hides the differing parameters of the four kinds, so that the loop varies just the
    // name; longest is the greatest length accepted.
    struct Case {
        int (*init)(const char* name);
        int longest;
    };
    // The limits match the prefixes seen in the logged names: in slot 0, si_0_ and ss_0_ take 5
    // characters, si2_0_ and svs_0_ take 6, so 47 + 5 and 46 + 6 both come to 52.
    const Case cases[] = {
        {[](const char* n) { return nmw_int_search_init(4, 4, n); }, 47},
        {[](const char* n) { return nmw_int2_search_init(4, 4, n); }, 46},
        {[](const char* n) { return nmw_str_search_init(4, 4, n); }, 47},
        {[](const char* n) { return nmw_vstring_search_init(4, 4, 8, n); }, 46},
    };
    for (const Case& c : cases) {
        const int index = c.init(std::string(static_cast<size_t>(c.longest) + 1, 'n').c_str());
        EXPECT_EQ(index, NMW_ENAMELONG) << c.longest;
        EXPECT_EQ(nmw_errno(), NMW_ENAMELONG);
        const int ok = c.init(std::string(static_cast<size_t>(c.longest), 'n').c_str());
        EXPECT_EQ(ok, 0) << "the failed creation left slot 0 free";
        // Gives slot 0 back, as the next kind expects index 0 again.
        nmw_search_end(ok);
    }

    nmw_set_verbose_mode(1);
    const std::string log = CaptureLog([] {
        EXPECT_EQ(nmw_int_search_init(4, 8, "a"), 0);
        EXPECT_EQ(nmw_int2_search_init(5, 9, "b"), 1);
        EXPECT_EQ(nmw_str_search_init(6, 10, "c"), 2);
    });
    nmw_set_verbose_mode(0);
    EXPECT_NE(log.find("Note:10100 init int-search OK name:si_0_a htsize:4 entnum:8\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Note:10102 init int2-search OK name:si2_1_b htsize:5 entnum:9\n"), std::string::npos);
    EXPECT_NE(log.find("Note:10101 init str-search OK name:ss_2_c htsize:6 entnum:10\n"), std::string::npos);

    // Without a bucket there is nothing to hash into; a vstring key needs
    // room for its closing NUL.
    EXPECT_EQ(nmw_int_search_init(0, 4, "zero"), NMW_EINVAL);
    EXPECT_EQ(nmw_str_search_init(-3, 4, "neg"), NMW_EINVAL);
    EXPECT_EQ(nmw_vstring_search_init(4, 4, 0, "nokey"), NMW_EINVAL);
    // A negative entry count gets past the bucket check and fails where the entry pool is built,
    // hence a code other than NMW_EINVAL and a log line.
    const std::string fail = CaptureLog([] { EXPECT_EQ(nmw_int_search_init(4, -1, "bad"), NMW_EARRAY); });
    EXPECT_EQ(fail, "Fatal:1091 int-search: init_array fail (index=-6)\n");
    // Slots 0 to 2 are still held and the four refused creations took none, so the next index is
    // 3.
    EXPECT_EQ(nmw_int_search_init(4, 4, "next"), 3);
}

// Fails the allocations of one size, so that one step of a creation fails.
size_t g_failing_size = 0;
// While g_failing_size is 0, requests of any other size go to malloc.
void* FailingAlloc(size_t size) { return size == g_failing_size ? nullptr : std::malloc(size); }

class SearchAllocTest : public SearchTest {
protected:
    // The base runs first, so its own set-up is done before the failing allocator takes over.
    void SetUp() override {
        SearchTest::SetUp();
        nmw_set_allocator(FailingAlloc, nullptr, nullptr);
    }
    // Undoes SetUp in reverse order. What FailingAlloc handed out came from malloc, so std::free
    // may release it.
    void TearDown() override {
        nmw_set_allocator(std::malloc, std::realloc, std::free);
        g_failing_size = 0;
        SearchTest::TearDown();
    }
};

TEST_F(SearchAllocTest, FailedAllocationsGiveEachKindsCode) {
    constexpr int kBuckets = 777;
    // The size of a table of 777 pointers, 6216 bytes where a pointer has 8. So odd a bucket count
    // keeps it apart from the sizes of the other requests.
    g_failing_size = sizeof(void*) * kBuckets;
    struct Case {
        int (*init)();
        int code;
        const char* message;
    };
    // The kinds do not share one code: a str index reports its failed table as NMW_EFULL, the
    // other three as NMW_ENOMEM.
    const Case cases[] = {
        {[] { return nmw_int_search_init(kBuckets, 4, "x"); }, NMW_ENOMEM, "Fatal:1090 int-search: MALLOC fail\n"},
        {[] { return nmw_int2_search_init(kBuckets, 4, "x"); }, NMW_ENOMEM, "Fatal:1100 int2-search: MALLOC fail\n"},
        {[] { return nmw_str_search_init(kBuckets, 4, "x"); }, NMW_EFULL, "Fatal:1094 str-search: MALLOC fail\n"},
        {[] { return nmw_vstring_search_init(kBuckets, 4, 8, "x"); }, NMW_ENOMEM,
         "cannot allocate hash table for vstring search\n"},
    };
    for (const Case& c : cases) {
        const std::string log = CaptureLog([&] { EXPECT_EQ(c.init(), c.code) << c.message; });
        EXPECT_EQ(log, c.message);
    }

    // 13 keys of 77 bytes make 1001 bytes. The table of 4 buckets has another size and passes, so
    // the creation fails at a later step than above.
    g_failing_size = 13 * 77;  // the key buffer
    const std::string log = CaptureLog([] { EXPECT_EQ(nmw_vstring_search_init(4, 13, 77, "keys"), NMW_ENOMEM); });
    EXPECT_EQ(log, "cannot allocate key buffer for vstring search\n");
    // With the failure switched off the same creation gets index 0, so none of the five failed
    // ones kept a slot.
    g_failing_size = 0;
    EXPECT_EQ(nmw_vstring_search_init(4, 13, 77, "keys"), 0);
}

TEST_F(SearchTest, CleanupEndsEveryIndexInUse) {
    const int a = nmw_int_search_init(2, 2, "first");
    const int b = nmw_vstring_search_init(2, 2, 16, "second");
    ASSERT_EQ(nmw_int_search_set(a, 1, 1), 0);
    ASSERT_EQ(nmw_vstring_search_set(b, "key", 1), 0);
    nmw_set_verbose_mode(1);
    const std::string log = CaptureLog([] { nmw_search_cleanup_all(); });
    nmw_set_verbose_mode(0);
    EXPECT_NE(log.find("Note:10103 cleaned up search engine si_0_first\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Note:10103 cleaned up search engine svs_1_second\n"), std::string::npos) << log;
    EXPECT_EQ(nmw_search_count(a), NMW_EINVAL);
    EXPECT_EQ(nmw_search_count(b), NMW_EINVAL);
    // Cleanup gave the slots back for use: numbering starts at 0 again.
    EXPECT_EQ(nmw_int_search_init(2, 2, "again"), 0);
}

// Does without the fixture because it starts and finalizes the middleware itself, with limits of
// its own.
TEST(SearchTable, LimitsOfTheTable) {
    nmw_set_verbose_mode(-1);
    NmwLimits limits = nmw_test::DefaultLimits();
    limits.search_index_limit = 2;
    ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
    EXPECT_EQ(nmw_int_search_init(2, 2, "a"), 0);
    EXPECT_EQ(nmw_str_search_init(2, 2, "b"), 1);
    // The kinds share one table: an int and a str index fill its two slots, and the other kinds
    // are then refused too.
    EXPECT_EQ(nmw_int2_search_init(2, 2, "c"), NMW_EFULL);
    EXPECT_EQ(nmw_vstring_search_init(2, 2, 4, "d"), NMW_EFULL);
    EXPECT_EQ(nmw_int_search_set(0, 1, 1), 0);
    // Indexes still in use at shutdown go with the table.
    EXPECT_EQ(nmw_finalize(), 0);

    limits.search_index_limit = 0;
    ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
    EXPECT_EQ(nmw_int_search_init(2, 2, "a"), NMW_EFULL);
    // With no slots at all, a vstring index gives NMW_ENOTINIT where an int index gives NMW_EFULL.
    EXPECT_EQ(nmw_vstring_search_init(2, 2, 4, "d"), NMW_ENOTINIT);
    EXPECT_EQ(nmw_search_count(0), NMW_EINVAL);
    EXPECT_EQ(nmw_finalize(), 0);
    // A last start and stop leaves the process configured with 64 slots rather than none.
    limits.search_index_limit = 64;
    nmw_initialize_with_limits(&limits);
    nmw_finalize();
    nmw_set_verbose_mode(0);
}

}  // namespace
