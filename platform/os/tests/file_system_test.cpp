/*
 * Runs the file-system functions against real files in the fixture's temporary folder. The tests
 * cover folders and listings, renaming and removal, whole-file reads and atomic writes, positioned
 * reads with and without a mapping, free space, and lookup that ignores case. Refusals are checked
 * as closely as successes, since callers such as the ini writer act on the difference between a
 * missing file and a failed read.
 */
#include "platform/os/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/os/tests/temp_dir.h"

namespace {

using FileSystemTest = platform::testing::TempDirTest;

TEST_F(FileSystemTest, FoldersFilesAndListing) {
    const std::string sub = PathOf("chat");
    EXPECT_FALSE(platform::PathExists(sub));
    ASSERT_TRUE(platform::CreateDirectory(sub));
    EXPECT_TRUE(platform::CreateDirectory(sub));  // already a folder
    EXPECT_TRUE(platform::IsDirectory(sub));
    // Only the last folder of a path is created; a missing parent is an error.
    EXPECT_FALSE(platform::CreateDirectory(PathOf("a/b")));  // parent missing

    WriteBytes(PathOf("chat/2026_12.log"), "12345");
    WriteBytes(PathOf("b.txt"), "");
    EXPECT_TRUE(platform::IsRegularFile(sub + "\\2026_12.log"));  // backslash names the folder
    EXPECT_EQ(platform::FileSize(sub + "\\2026_12.log"), 5u);
    EXPECT_EQ(platform::FileSize(PathOf("b.txt")), 0u);
    // A folder gives no size at all, which is different from the 0 of an empty file above.
    EXPECT_FALSE(platform::FileSize(sub));
    EXPECT_FALSE(platform::CreateDirectory(PathOf("b.txt")));

    auto entries = platform::ListDirectory(dir_.string());
    ASSERT_TRUE(entries);
    // The log inside "chat" is not counted, so the listing covers direct children only. The checks
    // by index below also fix the order: "b.txt" comes before "chat".
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].name, "b.txt");
    EXPECT_FALSE((*entries)[0].isDirectory);
    EXPECT_EQ((*entries)[1].name, "chat");
    EXPECT_TRUE((*entries)[1].isDirectory);
    EXPECT_FALSE(platform::ListDirectory(PathOf("missing")));
}

TEST_F(FileSystemTest, RenameReplacesAndRemoveDeletes) {
    WriteBytes(PathOf("a"), "new");
    WriteBytes(PathOf("b"), "old");
    ASSERT_TRUE(platform::RenamePath(PathOf("a"), PathOf("b")));
    EXPECT_FALSE(platform::PathExists(PathOf("a")));
    EXPECT_EQ(ReadBytes(PathOf("b")), "new");
    // The first rename already took "a" away, so this one has no source.
    EXPECT_FALSE(platform::RenamePath(PathOf("a"), PathOf("c")));

    ASSERT_TRUE(platform::CreateDirectory(PathOf("d")));
    WriteBytes(PathOf("d/f"), "x");
    EXPECT_FALSE(platform::RemovePath(PathOf("d")));  // not empty
    EXPECT_TRUE(platform::RemovePath(PathOf("d/f")));
    EXPECT_TRUE(platform::RemovePath(PathOf("d")));
    EXPECT_FALSE(platform::RemovePath(PathOf("d")));
}

TEST_F(FileSystemTest, ReadWholeFileTellsMissingFromFailed) {
    // Starts with text so that the check for emptiness after the three unsuccessful reads would
    // notice leftovers.
    std::string bytes = "stale";
    EXPECT_EQ(platform::ReadWholeFile(PathOf("none"), bytes), platform::ReadStatus::Missing);
    EXPECT_EQ(platform::ReadWholeFile(PathOf("none/deeper"), bytes), platform::ReadStatus::Missing);
    // The folder exists but cannot be read as a file, so it is Failed and not Missing.
    EXPECT_EQ(platform::ReadWholeFile(dir_.string(), bytes), platform::ReadStatus::Failed);
    EXPECT_TRUE(bytes.empty());

    std::string big(100000, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values, zero and line ends included, so a
    // copy that stops at or translates one of them would show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(platform::WriteFileAtomically(PathOf("big"), big));
    ASSERT_EQ(platform::ReadWholeFile(PathOf("big"), bytes), platform::ReadStatus::Ok);
    EXPECT_EQ(bytes, big);
}

TEST_F(FileSystemTest, AtomicWriteReplacesOrLeavesTheOldFile) {
    WriteBytes(PathOf("f"), "old contents");
    ASSERT_TRUE(platform::WriteFileAtomically(PathOf("f"), "new"));
    EXPECT_EQ(ReadBytes(PathOf("f")), "new");
    ASSERT_TRUE(platform::WriteFileAtomically(PathOf("f"), ""));
    EXPECT_EQ(ReadBytes(PathOf("f")), "");

    ASSERT_TRUE(platform::CreateDirectory(PathOf("dir")));
    // A folder as the target, a missing parent and an empty path must each be reported as a
    // failure.
    EXPECT_FALSE(platform::WriteFileAtomically(PathOf("dir"), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically(PathOf("no/such/file"), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically("", "x"));

    // Through a symbolic link the target file changes and the link stays.
    ASSERT_EQ(::symlink(PathOf("f").c_str(), PathOf("link").c_str()), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(PathOf("link"), "via link"));
    EXPECT_EQ(ReadBytes(PathOf("f")), "via link");
    struct stat st {};
    // lstat describes the link itself; stat would follow it to "f" and could not tell whether the
    // link survived.
    ASSERT_EQ(::lstat(PathOf("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_TRUE(platform::RemovePath(PathOf("link")));
    auto entries = platform::ListDirectory(dir_.string());
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 2u);  // "dir" and "f", no temporary file left
}

TEST_F(FileSystemTest, MappedFilesReadLikePlainOnesAndSeeWhatGrewAfterOpen) {
    std::string bytes(70000, '\0');
    // The i / 256 term shifts the pattern from block to block. Without it, data read exactly 4096
    // bytes off would look right; with it, those bytes differ by 16.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 256);
    WriteBytes(PathOf("records.dat"), bytes);
    WriteBytes(PathOf("empty.dat"), "");
    using Access = platform::ReadOnlyFile::Access;
    const auto mapped = platform::ReadOnlyFile::Open(PathOf("records.dat"), Access::Mapped);
    const auto plain = platform::ReadOnlyFile::Open(PathOf("records.dat"));
    ASSERT_TRUE(mapped && plain);
    EXPECT_TRUE(mapped->IsMapped());
    EXPECT_FALSE(plain->IsMapped());
    struct Read {
        uint64_t offset;
        size_t n;
        bool ok;
    };
    // The second read covers bytes 4095 to 8192, crossing two boundaries where pages are 4096
    // bytes. A read of nothing at the very end succeeds, while one byte past the end fails.
    // UINT64_MAX plus 1 wraps to 0, so a bounds check that simply adds offset and length would
    // accept the last case.
    const Read reads[] = {
        {0, 70000, true}, {4095, 4098, true}, {69999, 1, true}, {70000, 0, true},
        {69999, 2, false}, {70000, 1, false}, {UINT64_MAX, 1, false},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.offset);
        // Refused reads ask for at most 2 bytes, so 8 are ample even if a read wrongly went
        // through.
        std::string a(r.ok ? r.n : 8, 'x');
        std::string b = a;
        EXPECT_EQ(mapped->ReadAt(r.offset, a.data(), r.n), r.ok);
        EXPECT_EQ(plain->ReadAt(r.offset, b.data(), r.n), r.ok);
        if (r.ok) {
            EXPECT_EQ(a, bytes.substr(r.offset, r.n));
            EXPECT_EQ(b, a);
        }
    }
    // Bytes appended after the open lie past the mapping and are still read.
    {
        // The inner scope closes the stream, which flushes the new bytes to the file before the
        // next read.
        std::ofstream out(PathOf("records.dat"), std::ios::binary | std::ios::app);
        out << "tail";
    }
    std::string tail(6, 'x');
    // Bytes 69998 and 69999 lie inside the mapping and the other four after it, so one read has to
    // join both sources.
    ASSERT_TRUE(mapped->ReadAt(69998, tail.data(), 6));
    EXPECT_EQ(tail, bytes.substr(69998) + "tail");
    // An empty file has nothing to map and reads only nothing.
    const auto empty = platform::ReadOnlyFile::Open(PathOf("empty.dat"), Access::Mapped);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->IsMapped());
    char c = 0;
    EXPECT_TRUE(empty->ReadAt(0, &c, 0));
    EXPECT_FALSE(empty->ReadAt(0, &c, 1));
    EXPECT_FALSE(platform::ReadOnlyFile::Open(dir_.string(), Access::Mapped));
}

TEST_F(FileSystemTest, FreeSpaceOfAFilesFolder) {
    uint64_t free_bytes = 0;
    std::string error;
    // The capture file does not exist here; its folder is enough for an answer.
    ASSERT_TRUE(platform::FreeSpaceForFile(PathOf("capture.WMV"), &free_bytes, &error)) << error;
    EXPECT_GT(free_bytes, 0u);
    EXPECT_TRUE(platform::FreeSpaceForFile("bare.WMV", &free_bytes, &error));  // the current folder
    // A folder that does not exist: the system's text.
    EXPECT_FALSE(platform::FreeSpaceForFile(PathOf("missing\\deeper\\capture.WMV"), &free_bytes, &error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(FileSystemTest, DataNamesFindFilesWhateverTheCaseButStayBelowTheBase) {
    ASSERT_TRUE(platform::CreateDirectory(PathOf("data")));
    ASSERT_TRUE(platform::CreateDirectory(PathOf("data/model")));
    WriteBytes(PathOf("data/model/wave.mrb"), "w");
    // This file really exists beside the base, so a refusal of "..\\outside.txt" comes from the
    // rule about leaving the base and not from a missing file.
    WriteBytes(PathOf("outside.txt"), "o");
    const std::string base = PathOf("data");
    // The expected path has the spelling found on disk, with forward slashes, even when the name
    // is asked for in capitals and the base ends in a separator.
    const std::string found = base + "/model/wave.mrb";
    struct Case {
        const char* name;
        bool found;
    };
    // Either separator and any case will do, but "..", ".", an empty component, a leading
    // separator and an empty name are turned down, even where the rest would lead to a real file.
    const Case cases[] = {
        {"model\\wave.mrb", true},
        {"MODEL\\WAVE.MRB", true},
        {"Model/Wave.Mrb", true},
        {"MODEL\\MISSING.MRB", false},
        {"..\\outside.txt", false},
        {"MODEL\\..\\..\\OUTSIDE.TXT", false},
        {"model\\.\\wave.mrb", false},
        {"model\\\\wave.mrb", false},
        {"\\model\\wave.mrb", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> path = platform::FindPathIgnoringCase(base, c.name);
        EXPECT_EQ(path.has_value(), c.found) << c.name;
        // EXPECT_EQ does not stop the test, so the path is tested again before it is dereferenced.
        if (c.found && path) {
            EXPECT_EQ(ReadBytes(*path), "w") << c.name;
        }
    }
    // A base given with backslashes and a trailing separator names the same folder.
    EXPECT_EQ(platform::FindPathIgnoringCase(base + "\\", "MODEL\\WAVE.MRB"), found);
}

}  // namespace
