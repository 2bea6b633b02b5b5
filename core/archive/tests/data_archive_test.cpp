/*
 * Runs the archive readers on files the tests write themselves, from sound archives through
 * damaged ones to loose files on disk. A typical test builds index and record bytes, loads the
 * index, then reads by name or number into the shared read buffer or into a block of its own.
 * Checked are the bytes, the size out-parameter, the reports the fixture collects and, where
 * records are kept, the process-wide cache.
 */
#include "core/archive/data_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "core/archive/archive_read_trace.h"
#include "core/archive/tests/archive_fixture.h"
#include "core/thread/lock_manager.h"
#include "tools/lz_packer.h"

namespace {

constexpr ArchiveId kTable = 1;

std::string Repeated(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

class DataArchiveTest : public ArchiveTest {
protected:
    // Archive 1: a plain file, a packed file, a path with a backslash, a
    // repeated name and an empty file.
    void WriteTableArchive(bool pack_names) {
        tools::ArchiveWriter w;
        w.SetPackNameList(pack_names);
        // Records are numbered from 1 in the order they are added, entry 0 being the name list.
        // The tests below rely on this: Plain.csv is 1, packed.txt 2 and sub\Inner.bin 3.
        w.Add("Plain.csv", "alpha,beta\n");
        w.Add("packed.txt", Repeated("packed text ", 40), true);
        w.Add("sub\\Inner.bin", "inner");
        w.Add("PLAIN.CSV", "second copy");
        w.Add("empty.csv", std::string_view());
        WritePair(kTable, w);
    }
};

TEST_F(DataArchiveTest, ReadsPlainAndPackedFilesByNameInAnyCase) {
    for (bool pack_names : {false, true}) {
        SCOPED_TRACE(pack_names);
        WriteTableArchive(pack_names);
        ASSERT_TRUE(LoadArchiveIndex(kTable));
        const ArchiveIndex* index = GetArchive(kTable);
        // The repeated name is counted too; 0 and 6 are the numbers just outside the valid 1 to 5.
        EXPECT_EQ(index->NameCount(), 5);
        EXPECT_STREQ(index->GetName(3), "sub\\Inner.bin");
        EXPECT_EQ(index->GetName(0), nullptr);
        EXPECT_EQ(index->GetName(6), nullptr);

        // Both sides are upper-cased; the first of a repeated name wins; a
        // slash does not stand for a stored backslash.
        EXPECT_EQ(FindArchiveRecord(index, "plain.CSV"), 1);
        EXPECT_EQ(FindArchiveRecord(index, "SUB\\inner.BIN"), 3);
        EXPECT_EQ(FindArchiveRecord(index, "sub/Inner.bin"), 0);
        EXPECT_EQ(FindArchiveRecord(index, "absent"), 0);

        // Starts at a value no read here yields, so a size left unwritten would show.
        uint32_t size = 99;
        ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "PACKED.txt", &size));
        EXPECT_EQ(Text(GetReadBuffer(), size), Repeated("packed text ", 40));
        ArchiveBlock block = LoadArchiveFile(kTable, "plain.csv", &size);
        ASSERT_TRUE(block);
        EXPECT_EQ(Text(block.get(), size), "alpha,beta\n");
        block = LoadArchiveFile(kTable, "packed.txt", &size);
        ASSERT_TRUE(block);
        EXPECT_EQ(Text(block.get(), size), Repeated("packed text ", 40));

        ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "empty.csv", &size));
        EXPECT_EQ(size, 0u);
        // No size out-parameter: the result alone tells.
        EXPECT_TRUE(ReadArchiveFileToBuffer(kTable, "sub\\inner.bin", nullptr));
        EXPECT_EQ(Text(GetReadBuffer(), 5), "inner");
        EXPECT_TRUE(Reports().empty());
        // The next round rewrites the same two files with the other form of name list, so the
        // archive is closed first.
        CloseAllArchives();
    }
}

TEST_F(DataArchiveTest, ReportsMissingFilesAndNames) {
    // Starts nonzero so that the later check for 0 proves a failed read clears it.
    uint32_t size = 7;
    EXPECT_FALSE(LoadArchiveIndex(kTable));
    EXPECT_EQ(LastReport(), "file not found " + FileOf(kTable, "hed").string() + "\n");

    WriteTableArchive(false);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    EXPECT_FALSE(ReadArchiveFileToBuffer(kTable, "nothing.csv", &size));
    EXPECT_EQ(size, 0u);
    // A missing name is reported with the archive's index path in brackets, whereas a missing
    // archive file is reported by its full disk path.
    EXPECT_EQ(LastReport(), "file not found [data\\xls\\table.hed]-nothing.csv\n");
    EXPECT_FALSE(LoadArchiveFile(kTable, "nothing.csv", &size));

    // The record file is opened with the index: a missing one fails the load
    // and is named.
    std::filesystem::remove(FileOf(kTable, "dat"));
    EXPECT_FALSE(LoadArchiveIndex(kTable));
    EXPECT_EQ(LastReport(), "file not found " + FileOf(kTable, "dat").string() + "\n");
    size = 7;
    // The index had loaded before, but after the failed reload even a name it held cannot be read.
    EXPECT_FALSE(ReadArchiveFileToBuffer(kTable, "plain.csv", &size));
    EXPECT_EQ(size, 0u);

    // Archive numbers outside the set read nothing.
    EXPECT_FALSE(ReadArchiveRecordToBuffer(-1, 1, &size, false));
    // The first number past the end; the -1 above is its neighbour on the other side of the range.
    EXPECT_FALSE(ReadArchiveRecord(kArchiveCount, 1, &size, false));
    EXPECT_FALSE(FileExists(kArchiveCount, "plain.csv"));
}

TEST_F(DataArchiveTest, RecordSizesComeFromTheIndex) {
    // A packed record's stored size gives the bytes read and the unpacked
    // size the bytes yielded; a plain record yields its unpacked size
    // whatever its stored size says.
    const std::string contents = Repeated("abcd", 25);
    const std::vector<uint8_t> packed = tools::PackLzRecord(Bytes(contents));
    // A little-endian 32-bit count of 2, then the names p and q, each ended by a zero: 8 bytes, as
    // entry 0 states.
    std::vector<uint8_t> names = {2, 0, 0, 0, 'p', 0, 'q', 0};
    std::vector<uint8_t> records = names;
    records.insert(records.end(), packed.begin(), packed.end());
    records.insert(records.end(), {'x', 'y', 'z', 'w'});
    std::vector<uint8_t> index;
    tools::AppendArchiveEntry(index, 0, 8, 8);
    // The top bit of the stored size marks a packed record, and the remaining bits give its length
    // in the record file. The unpacked size is 25 times 4, or 100.
    tools::AppendArchiveEntry(index, 8, static_cast<int32_t>(packed.size() | 0x80000000u), 100);
    // Stored size 1 and unpacked size 3 disagree on purpose. The read yields xyz, so the unpacked
    // size rules, and the w behind it shows that the read stops there.
    tools::AppendArchiveEntry(index, static_cast<uint32_t>(8 + packed.size()), 1, 3);
    WriteRaw(kTable, index, records);
    ASSERT_TRUE(LoadArchiveIndex(kTable));

    uint32_t size = 0;
    ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "p", &size));
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(Text(GetReadBuffer(), size), contents);
    ArchiveBlock block = LoadArchiveFile(kTable, "q", &size);
    ASSERT_TRUE(block);
    EXPECT_EQ(Text(block.get(), size), "xyz");
}

TEST_F(DataArchiveTest, DamagedArchivesFailWithAReport) {
    // Count 1 and the name a with its zero, 6 bytes in all; cases that damage something else use
    // it as a sound name list.
    const std::vector<uint8_t> one_name = {1, 0, 0, 0, 'a', 0};
    auto entry = [](uint32_t offset, int32_t stored, uint32_t unpacked) {
        std::vector<uint8_t> e;
        tools::AppendArchiveEntry(e, offset, stored, unpacked);
        return e;
    };
    auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> index;
        std::vector<uint8_t> records;
        bool index_loads;  // the damage lies in the file's record, not the name list
    };
    const std::vector<uint8_t> names_entry = entry(0, 6, 6);
    // Most offsets and sizes are chosen against the 6 bytes of one_name: a record at offset 4 with
    // 10 bytes would end at 14. The 0xff bytes make a packed stream of one bits, which opens with
    // a learned code before the table has learned a string, so unpacking fails at the first token.
    const std::vector<Case> cases = {
        {"empty index", {}, one_name, false},
        {"index shorter than an entry", {0, 0, 0, 0, 6}, one_name, false},
        {"name list beyond the record file", entry(0, 60, 60), one_name, false},
        {"name list offset at 2^31", entry(0x80000000u, 6, 6), one_name, false},
        {"more names than entries", names_entry, one_name, false},
        {"name count larger than the list", join(entry(0, 6, 6), entry(0, 1, 1)), {9, 0, 0, 0, 'a', 0}, false},
        {"name without its zero byte", join(entry(0, 5, 5), entry(0, 1, 1)), {1, 0, 0, 0, 'a', 0}, false},
        {"name list too short for its count", join(entry(0, 3, 3), entry(0, 1, 1)), {1, 0, 0}, false},
        {"packed name list that does not unpack", join(entry(0, int32_t(0x80000001u), 50), entry(0, 1, 1)),
         {0xff, 0xff}, false},
        {"record beyond the file", join(names_entry, entry(4, 10, 10)), one_name, true},
        {"record offset beyond the file", join(names_entry, entry(1000, 1, 1)), one_name, true},
        {"packed record beyond the file", join(names_entry, entry(4, int32_t(0x80000010u), 4)), one_name, true},
        {"packed record that does not unpack", join(names_entry, entry(0, int32_t(0x80000002u), 40)),
         {1, 0, 0, 0, 'a', 0, 0xff, 0xff}, true},
        {"unpacked size its packed bytes cannot give", join(names_entry, entry(0, int32_t(0x80000001u), 0xfffffff0u)),
         one_name, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw(kTable, c.index, c.records);
        // Cleared for each case, so a report from the one before cannot satisfy the checks below.
        Reports().clear();
        ASSERT_EQ(LoadArchiveIndex(kTable), c.index_loads);
        if (!c.index_loads) {
            EXPECT_FALSE(GetArchive(kTable)->HasIndex());
            EXPECT_FALSE(Reports().empty());
            // Without an index there is no name to look up, so the read checks apply only to
            // damage in the record itself.
            continue;
        }
        uint32_t size = 5;
        EXPECT_FALSE(ReadArchiveFileToBuffer(kTable, "a", &size));
        EXPECT_EQ(size, 0u);
        EXPECT_FALSE(LoadArchiveFile(kTable, "a", &size));
        EXPECT_EQ(size, 0u);
        EXPECT_FALSE(Reports().empty());
        CloseAllArchives();
    }
}

TEST_F(DataArchiveTest, RecordNumbersOutsideTheIndexReadNothing) {
    WriteTableArchive(false);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    uint32_t size = 3;
    // Five files and the name list make entries 0 to 5, so 6 is the first number past the end.
    for (int32_t record : {-1, 6, 1000}) {
        EXPECT_FALSE(ReadArchiveRecord(kTable, record, &size, false));
        EXPECT_FALSE(ReadArchiveRecordToBuffer(kTable, record, &size, false));
        EXPECT_EQ(size, 0u);
    }
}

TEST_F(DataArchiveTest, KeptRecordsAreServedFromTheCache) {
    WriteTableArchive(false);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    uint32_t size = 0;
    // The last argument asks for the record to be kept; reads without it can still be served from
    // the cache, as the ones below are.
    ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "packed.txt", &size, true));
    ASSERT_TRUE(LoadArchiveFile(kTable, "plain.csv", &size, true));
    // Record 3 has not been read yet, so it must not be in the cache; it serves as the uncached
    // contrast further down.
    EXPECT_FALSE(GetRecordCache().Contains(kTable, 3));
    // Blank the open record file in place: only the cache still has the bytes.
    const auto dat_size = std::filesystem::file_size(FileOf(kTable, "dat"));
    // Keeping the length the same leaves every record within the file, so an uncached read
    // succeeds and yields zeros instead of failing.
    WriteBytes(FileOf(kTable, "dat"), std::vector<uint8_t>(dat_size, 0));

    // Both readers share the cache: packed.txt was kept by a read into the buffer and comes back
    // as a block, and plain.csv goes the other way round.
    ArchiveBlock block = LoadArchiveFile(kTable, "packed.txt", &size);
    ASSERT_TRUE(block);
    EXPECT_EQ(Text(block.get(), size), Repeated("packed text ", 40));
    // The cache hands out copies: changing one leaves the cached bytes alone.
    block[0] = 'X';
    ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "packed.txt", &size));
    EXPECT_EQ(Text(GetReadBuffer(), size), Repeated("packed text ", 40));
    ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "plain.csv", &size));
    EXPECT_EQ(Text(GetReadBuffer(), size), "alpha,beta\n");
    // A record that was not kept comes from the file, blanked now.
    ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "sub\\inner.bin", &size));
    EXPECT_EQ(std::count(GetReadBuffer(), GetReadBuffer() + size, 0), static_cast<long>(size));

    // Closing the archives must also empty the cache, or a later archive set could be served these
    // old records.
    CloseAllArchives();
    EXPECT_EQ(GetRecordCache().EntryCount(), 0u);
}

TEST_F(DataArchiveTest, TheReadTraceSeesEveryRecordReadUntilItIsRemoved) {
    WriteTableArchive(false);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    std::vector<std::pair<ArchiveId, int32_t>> seen;
    // The lambda captures nothing; the vector reaches it through the context pointer given at
    // registration.
    const ArchiveReadTrace trace = [](void* context, ArchiveId id, int32_t record) {
        static_cast<std::vector<std::pair<ArchiveId, int32_t>>*>(context)->emplace_back(id, record);
    };
    SetArchiveReadTrace(trace, &seen);
    uint32_t size = 0;
    ASSERT_TRUE(ReadArchiveFileToBuffer(kTable, "packed.txt", &size, true));
    ASSERT_TRUE(LoadArchiveFile(kTable, "plain.csv", &size));
    ASSERT_TRUE(LoadArchiveFile(kTable, "packed.txt", &size));  // from the cache
    EXPECT_FALSE(ReadArchiveRecord(kTable, 99, &size, false));  // outside the index
    EXPECT_FALSE(ReadArchiveFileToBuffer(kTable, "absent", &size));  // no record to read
    SetArchiveReadTrace(nullptr, &seen);
    ASSERT_TRUE(LoadArchiveFile(kTable, "plain.csv", &size));
    // The trace is told of a read before its outcome is known, so record 99 appears although it
    // failed. The absent name never became a record number, and the final read of plain.csv came
    // after the trace was removed.
    const std::vector<std::pair<ArchiveId, int32_t>> expected{{kTable, 2}, {kTable, 1}, {kTable, 2}, {kTable, 99}};
    EXPECT_EQ(seen, expected);
    CloseAllArchives();
}

TEST_F(DataArchiveTest, FileExistsLooksInTheArchive) {
    WriteTableArchive(false);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    // Lies directly below the base directory, yet FileExists must not find it, as it asks only the
    // given archive.
    WriteBytes(root_ / "loose.csv", Bytes("on disk"));
    EXPECT_TRUE(FileExists(kTable, "PLAIN.csv"));
    EXPECT_FALSE(FileExists(kTable, "loose.csv"));
    // Archive 2 was never loaded, so the answer is false even for a name that archive 1 holds.
    EXPECT_FALSE(FileExists(2, "plain.csv"));
}

TEST_F(DataArchiveTest, ClearKeepsTheIndexBytesAndRebuildsTheNames) {
    WriteTableArchive(false);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    ArchiveIndex* index = GetArchive(kTable);
    index->Clear();
    EXPECT_EQ(index->NameCount(), 0);
    EXPECT_EQ(FindArchiveRecord(index, "plain.csv"), 0);
    EXPECT_TRUE(index->HasIndex());
    // No second LoadArchiveIndex is needed: the index that Clear left in place is enough to build
    // the map again.
    ASSERT_TRUE(BuildArchiveNameMap(kTable));
    EXPECT_EQ(FindArchiveRecord(index, "plain.csv"), 1);
}

TEST_F(DataArchiveTest, LooseFiles) {
    WriteBytes(root_ / "data" / "loose.txt", Bytes("loose bytes"));
    uint32_t size = 0;
    // The backslash path is taken relative to the base directory and finds the file written below
    // root_.
    ASSERT_TRUE(ReadFileToBuffer("data\\loose.txt", &size));
    EXPECT_EQ(Text(GetReadBuffer(), size), "loose bytes");

    // A loose packed file: one index entry, then its record.
    const std::string contents = Repeated("texture ", 30);
    const std::vector<uint8_t> packed = tools::PackLzRecord(Bytes(contents));
    std::vector<uint8_t> file;
    // The entry is three 32-bit values, 12 bytes, so offset 12 points at the record placed right
    // behind it.
    tools::AppendArchiveEntry(file, 12, static_cast<int32_t>(packed.size() | 0x80000000u),
                              static_cast<uint32_t>(contents.size()));
    file.insert(file.end(), packed.begin(), packed.end());
    WriteBytes(root_ / "data" / "t.pta", file);
    ASSERT_TRUE(ReadPackedFileToBuffer("data\\t.pta", &size));
    EXPECT_EQ(Text(GetReadBuffer(), size), contents);

    // A damaged one fails instead of passing on what it could not read.
    file.resize(20);
    // Twenty bytes leave the 12-byte entry whole but only 8 bytes of the record. The first eight
    // characters alone need eight 9-bit literals, or 9 bytes, so the packed data is surely cut.
    WriteBytes(root_ / "data" / "t.pta", file);
    size = 1;
    EXPECT_FALSE(ReadPackedFileToBuffer("data\\t.pta", &size));
    EXPECT_EQ(size, 0u);
    // Three bytes cannot hold even the 12-byte entry.
    WriteBytes(root_ / "data" / "short.pta", Bytes("abc"));
    EXPECT_FALSE(ReadPackedFileToBuffer("data\\short.pta", &size));

    Reports().clear();
    EXPECT_FALSE(ReadFileToBuffer("data\\missing.txt", &size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(LastReport(), "file not found " + (root_ / "data" / "missing.txt").string() + "\n");
}

TEST_F(DataArchiveTest, OpenAllArchivesStopsAtTheFirstMissingArchive) {
    tools::ArchiveWriter empty;
    for (ArchiveId id = 0; id < kArchiveCount; ++id) {
        // Leaves a gap in the middle, so the checks on 49 and 51 show that loading runs in number
        // order and stops there.
        if (id != 50) WritePair(id, empty);
    }
    // Set away from the defaults to show that OpenAllArchives restores byte mode and both limits
    // even when it fails.
    SetRecordCacheCountMode(true);
    SetRecordCacheBytes(10);
    EXPECT_FALSE(OpenAllArchives());
    EXPECT_FALSE(AreArchivesOpen());
    EXPECT_TRUE(GetArchive(49)->HasIndex());
    EXPECT_FALSE(GetArchive(51)->HasIndex());
    EXPECT_FALSE(GetRecordCache().CountMode());
    EXPECT_EQ(GetRecordCache().ByteLimit(), RecordCache::kMaxBytes);
    EXPECT_EQ(GetRecordCache().RecordLimit(), RecordCache::kMaxRecords);

    // With the gap filled the same call succeeds, so the earlier failure leaves nothing behind
    // that blocks a retry.
    WritePair(50, empty);
    EXPECT_TRUE(OpenAllArchives());
    EXPECT_TRUE(AreArchivesOpen());
    CloseAllArchives();
    EXPECT_FALSE(GetArchive(0)->HasIndex());
}

TEST_F(DataArchiveTest, ReportsAreCutToTheirBuffer) {
    WriteTableArchive(false);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    const std::string long_name(600, 'n');
    EXPECT_FALSE(ReadArchiveFileToBuffer(kTable, long_name.c_str(), nullptr));
    ASSERT_EQ(Reports().size(), 1u);
    // The name alone has 600 characters, so a report of 323 can only be a shortened one.
    EXPECT_EQ(Reports().back().size(), 323u);
}

TEST_F(DataArchiveTest, ThreadsReadPackedRecordsThroughTheSharedBufferSafely) {
    // Packed records pass through the shared read buffer even when read into
    // a block of their own; the Load lock keeps two readers apart.
    tools::ArchiveWriter w;
    // The texts differ in content and length, 6500 and 7600 bytes, so a read that mixed the two
    // would fail the comparison.
    const std::string first = Repeated("first record ", 500);
    const std::string second = Repeated("second record text ", 400);
    w.Add("one", first, true);
    w.Add("two", second, true);
    WritePair(kTable, w);
    ASSERT_TRUE(LoadArchiveIndex(kTable));
    // The lock manager exists from here until Destroy, which comes after both joins so that no
    // reader is still using a lock. The other tests here read on one thread and do without it.
    ASSERT_TRUE(LockManager::Create());
    auto reader = [](const char* name, const std::string& expected, bool* ok) {
        // Each thread stops at its first mismatch and writes only its own flag, which is read
        // after the join.
        for (int i = 0; i < 200 && *ok; ++i) {
            uint32_t size = 0;
            ArchiveBlock block = LoadArchiveFile(kTable, name, &size);
            *ok = block && Text(block.get(), size) == expected;
        }
    };
    bool ok_one = true;
    bool ok_two = true;
    // std::thread copies its arguments; cref passes the string itself, which outlives the thread
    // because of the joins below.
    std::thread a(reader, "one", std::cref(first), &ok_one);
    std::thread b(reader, "two", std::cref(second), &ok_two);
    a.join();
    b.join();
    LockManager::Destroy();
    EXPECT_TRUE(ok_one);
    EXPECT_TRUE(ok_two);
}

}  // namespace
