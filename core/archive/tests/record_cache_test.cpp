/*
 * Exercises a cache of archive records that is keyed by archive and record number and evicts in
 * insertion order. Depending on the mode, an insert is held to a byte limit or to a record limit.
 * The tests insert records, then check which keys are left and whether the byte total still agrees
 * with them.
 */
#include "core/archive/record_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Filled(uint32_t n, uint8_t value) { return std::vector<uint8_t>(n, value); }

void Insert(RecordCache& cache, int32_t record, uint32_t size) {
    // The fill byte is the record number, so a lookup that returned another record's data would
    // show.
    const std::vector<uint8_t> bytes = Filled(size, static_cast<uint8_t>(record));
    cache.Insert(1, record, size, bytes.data());
}

// Probes by rising record number, so the result tells which records remain but not their age.
std::vector<int32_t> Held(const RecordCache& cache, int32_t up_to) {
    std::vector<int32_t> out;
    for (int32_t r = 0; r <= up_to; ++r) {
        if (cache.Contains(1, r)) out.push_back(r);
    }
    return out;
}

TEST(RecordCache, ByteModeEvictsOldestUntilTheNewRecordFits) {
    RecordCache cache;
    cache.SetByteLimit(1000);
    Insert(cache, 1, 300);
    Insert(cache, 2, 300);
    Insert(cache, 3, 200);
    ASSERT_EQ(cache.TotalBytes(), 800u);
    // Lookups do not reorder: record 1 stays the oldest.
    std::vector<uint8_t> out;
    ASSERT_TRUE(cache.Find(1, 1, out));
    EXPECT_EQ(out, Filled(300, 1));
    // 800 + 300 would pass 1000, so record 1 goes and the total is 500 + 300 = 800 again.
    Insert(cache, 4, 300);
    EXPECT_EQ(Held(cache, 4), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(cache.TotalBytes(), 800u);
    // A record larger than the limit empties the cache and is kept alone.
    Insert(cache, 5, 1200);
    EXPECT_EQ(Held(cache, 5), (std::vector<int32_t>{5}));
    EXPECT_EQ(cache.TotalBytes(), 1200u);
}

TEST(RecordCache, CountModeEvictsOneOldestPerInsert) {
    RecordCache cache;
    cache.SetCountMode(true);
    cache.SetRecordLimit(2);
    // With room for two, record 3 pushes out 1 and record 4 pushes out 2.
    for (int32_t r = 1; r <= 4; ++r) Insert(cache, r, 10);
    EXPECT_EQ(Held(cache, 4), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(cache.TotalBytes(), 20u);
}

TEST(RecordCache, LoweringALimitEvictsAtOnceInEitherMode) {
    RecordCache cache;
    for (int32_t r = 1; r <= 5; ++r) Insert(cache, r, 100);
    // Still in byte mode here, so the setter itself must apply the record limit; the byte limit
    // below is lowered in count mode for the same reason.
    cache.SetRecordLimit(2);
    EXPECT_EQ(Held(cache, 5), (std::vector<int32_t>{4, 5}));
    cache.SetCountMode(true);
    cache.SetByteLimit(150);
    // Records 4 and 5 hold 200 bytes, over 150, so the older one goes.
    EXPECT_EQ(Held(cache, 5), (std::vector<int32_t>{5}));
    EXPECT_EQ(cache.TotalBytes(), 100u);
}

TEST(RecordCache, LimitsAreClamped) {
    RecordCache cache;
    const struct {
        // Zero is raised to 1; the upper bounds are 300,000,000 bytes and 300 records.
        uint32_t bytes, expected_bytes, count, expected_count;
    } cases[] = {{0, 1, 0, 1}, {300'000'001, 300'000'000, 1000, 300}, {5000, 5000, 7, 7}};
    for (const auto& c : cases) {
        cache.SetByteLimit(c.bytes);
        cache.SetRecordLimit(c.count);
        EXPECT_EQ(cache.ByteLimit(), c.expected_bytes);
        EXPECT_EQ(cache.RecordLimit(), c.expected_count);
    }
}

TEST(RecordCache, RepeatedKeysEmptyAndNullDataAreNotStored) {
    RecordCache cache;
    Insert(cache, 1, 4);
    const std::vector<uint8_t> other = Filled(8, 9);
    // The key is already held, so the first 4 bytes must survive and the total must not grow by 8.
    cache.Insert(1, 1, 8, other.data());
    cache.Insert(1, 2, 0, other.data());
    cache.Insert(1, 3, 8, nullptr);
    std::vector<uint8_t> out;
    ASSERT_TRUE(cache.Find(1, 1, out));
    EXPECT_EQ(out, Filled(4, 1));
    EXPECT_EQ(cache.EntryCount(), 1u);
    EXPECT_EQ(cache.TotalBytes(), 4u);
    // The archive number is part of the key.
    EXPECT_FALSE(cache.Find(2, 1, out));
    cache.Clear();
    EXPECT_FALSE(cache.Find(1, 1, out));
    // A total left over from before Clear would make later inserts evict too early.
    EXPECT_EQ(cache.TotalBytes(), 0u);
}

}  // namespace
