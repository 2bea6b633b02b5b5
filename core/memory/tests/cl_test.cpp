/*
 * Checks another byte cursor, a parser for one separated line and two packed string tables.
 * clBuffer moves one cursor for reads and writes, and a refused call leaves it in place, so a test
 * can repeat a read with more capacity. The parser keeps the fields of the last line it accepted.
 * The tables look up strings by index in a block of consecutive terminated strings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/memory/cl_buffer.h"
#include "core/memory/cl_csv_parser.h"
#include "core/memory/string_table.h"

namespace {

// The last line counts even without a line feed; only a read at the very end returns false.
TEST(clBuffer, ReadLineSplitsAtLineFeedsAndDropsCarriageReturns) {
    char bytes[] = {'a', 'b', '\r', '\n', 'c'};
    cl::clBuffer b;
    b.Wrap(bytes, sizeof(bytes));
    char line[256];
    ASSERT_TRUE(b.ReadLine(line, 256));
    EXPECT_STREQ(line, "ab");
    ASSERT_TRUE(b.ReadLine(line, 256));
    EXPECT_STREQ(line, "c");
    EXPECT_FALSE(b.ReadLine(line, 256));
}

TEST(clBuffer, LineAndStringCapacities) {
    // The capacity includes the terminator, so 255 characters fit into 256 bytes and 256 do not.
    for (size_t length : {255u, 256u}) {
        std::string text(length, 'x');
        cl::clBuffer b;
        b.Wrap(text.data(), static_cast<uint32_t>(text.size()));
        char line[256];
        EXPECT_EQ(b.ReadLine(line, 256), length == 255) << length;
    }
    char16_t wide[] = {u'a', u'b', u'\n', u'c', 0};
    cl::clBuffer w;
    w.Wrap(wide, sizeof(wide));
    char16_t out[4];
    EXPECT_FALSE(w.ReadWLine(out, 5));  // two units and a terminator need 6 bytes
    // The refused read above left the cursor at the line start, so this one still sees "ab".
    ASSERT_TRUE(w.ReadWLine(out, 8));
    EXPECT_EQ(std::u16string(out), u"ab");
    EXPECT_FALSE(w.ReadWString(out, 4));  // "c" with its terminator is 4 bytes
    ASSERT_TRUE(w.ReadWString(out, 5));
    EXPECT_EQ(std::u16string(out), u"c");
    char unterminated[] = {'a', 'b'};
    cl::clBuffer u;
    u.Wrap(unterminated, 2);
    char s[8];
    EXPECT_FALSE(u.ReadString(s, 8));
    EXPECT_EQ(u.Position(), 0u);
}

TEST(clBuffer, AllocReadWriteAndFiles) {
    cl::clBuffer b;
    ASSERT_TRUE(b.Alloc(8));
    EXPECT_FALSE(b.Alloc(8));
    EXPECT_TRUE(b.Write("abcd", 4));
    // Four bytes are left of eight, so the five-byte write is refused whole and the cursor stays
    // at 4. The save below then writes just those four bytes.
    EXPECT_FALSE(b.Write("12345", 5));
    EXPECT_EQ(b.Position(), 4u);
    std::string path = testing::TempDir() + "clbuffer_test.bin";
    ASSERT_TRUE(b.SaveFile(path.c_str()));
    cl::clBuffer loaded;
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_EQ(loaded.Size(), 4u);
    char four[4];
    EXPECT_TRUE(loaded.Read(four, 4));
    EXPECT_EQ(std::memcmp(four, "abcd", 4), 0);
    EXPECT_FALSE(loaded.Read(four, 1));
    EXPECT_FALSE(loaded.LoadFile(path.c_str()));  // already has storage
    cl::clBuffer empty;
    ASSERT_TRUE(empty.Alloc(4));
    // The save reports failure but still truncates the file, which the next load depends on.
    EXPECT_FALSE(empty.SaveFile(path.c_str()));  // nothing before the cursor
    cl::clBuffer fromEmpty;
    EXPECT_FALSE(fromEmpty.LoadFile(path.c_str()));  // the file is now empty
    EXPECT_FALSE(fromEmpty.LoadFile("/nonexistent/dir/file"));
    std::u16string widePath(path.begin(), path.end());
    EXPECT_TRUE(b.SaveFile(widePath.c_str()));
    cl::clBuffer wideLoaded;
    EXPECT_TRUE(wideLoaded.LoadFile(widePath.c_str()));
    std::remove(path.c_str());
}

TEST(clCSVParser, ParseLineCases) {
    // The count covers non-empty fields only, while offsets are indexed by position with -1 for an
    // empty or absent field. "a,,b" therefore gives 2 fields, with "b" at index 2 and offset 3. A
    // '#' or a line feed ends the line.
    struct Case {
        const char* text;
        int32_t fields;
        std::initializer_list<int16_t> offsets;
    } cases[] = {
        {"a,,b", 2, {0, -1, 3}},
        {"a,b#c,d", 2, {0, 2, -1}},
        {"x,y\nz", 2, {0, 2, -1}},
        {",,", 0, {-1, -1, -1}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        cl::clCSVParser p;
        EXPECT_EQ(p.ParseLine(c.text, ','), c.fields) << c.text;
        int i = 0;
        for (int16_t off : c.offsets) EXPECT_EQ(p.Offset(i++), off) << c.text << " field " << i;
    }
    cl::clCSVParser p;
    ASSERT_EQ(p.ParseLine("a,,b", ','), 2);
    EXPECT_STREQ(p.Field(2), "b");
    EXPECT_EQ(p.Field(1), nullptr);
    // From 0, the argument 2 covers fields 0 and 1 and fails because field 1 is empty.
    EXPECT_FALSE(p.HasFields(0, 2));
    EXPECT_TRUE(p.HasFields(0, 1));
    EXPECT_FALSE(p.HasFields(0, 600));
    std::string longLine(1024, 'a');
    // An empty line also gives 0, so the return value alone does not show that a line was refused.
    EXPECT_EQ(p.ParseLine(longLine.c_str(), ','), 0);
    EXPECT_STREQ(p.Field(0), "a");  // previous fields kept
    std::string separators(1000, ',');
    separators += "z";
    EXPECT_EQ(p.ParseLine(separators.c_str(), ','), 0);  // field 1000 lies past the offsets
    EXPECT_EQ(p.LastIndex(), -1);
}

TEST(StringTables, BuildFromPackedList) {
    StringArchive archive;
    // The literal's own final zero is the sixth byte and forms the empty string that closes the
    // list.
    ASSERT_TRUE(archive.Build("a\0bc\0", 6));
    EXPECT_EQ(archive.Count(), 2);
    EXPECT_EQ(archive.Size(), 6);
    EXPECT_EQ(archive.OffsetOf(0), 0);
    EXPECT_EQ(archive.OffsetOf(1), 2);
    EXPECT_STREQ(archive.String(1), "bc");
    EXPECT_EQ(archive.String(2), nullptr);
    cl::clStringTable table;
    ASSERT_TRUE(table.Build(""));
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Size(), 1);
    // A failed build also drops the previous contents, so the size falls from 1 to 0.
    EXPECT_FALSE(table.Build("abc", 3));  // no closing empty string within the bytes
    EXPECT_EQ(table.Size(), 0);
    std::string huge(0x10000, 'a');
    EXPECT_FALSE(table.Build(huge.c_str(), static_cast<uint32_t>(huge.size() + 1)));
}

}  // namespace
