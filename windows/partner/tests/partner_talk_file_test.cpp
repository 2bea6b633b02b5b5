// The partner talk file's reader and writer: records, limits, byte order and
// the character-boundary cut of long texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/fs/tests/local_files_fixture.h"
#include "windows/partner/partner_talk_file.h"

namespace {

using vyr_test::Le;

// Parses bytes and hands back whatever was filled in. The status is checked with EXPECT_EQ, so a
// mismatch is reported and the test still goes on to compare the records.
std::vector<PartnerTalkEntry> Read(const std::string& bytes, PartnerTalkFileRead expect = PartnerTalkFileRead::Ok) {
    std::vector<PartnerTalkEntry> records;
    EXPECT_EQ(ReadPartnerTalkFile(bytes, &records), expect);
    return records;
}

TEST(PartnerTalkFile, WritesTheRecordsInSituationOrderAfterTheByteOrderMark) {
    // Situation 7 goes in before 3 on purpose: std::map walks its keys in ascending order, so the
    // file must list 3 first.
    std::map<int32_t, PartnerTalkEntry> entries;
    entries[7] = {7, 0, 0, u""};
    entries[3] = {3, 2, 40, u"Hello$Rthere"};
    // An empty text still leaves its third comma, as in "7,0,0,", which the reader needs to count
    // the line as a record.
    EXPECT_EQ(WritePartnerTalkFile(entries), "\xFF\xFE" + Le(u"3,2,40,Hello$Rthere\f\r\n7,0,0,\f\r\n"));
    EXPECT_EQ(Read(WritePartnerTalkFile(entries)),
              (std::vector<PartnerTalkEntry>{{3, 2, 40, u"Hello$Rthere"}, {7, 0, 0, u""}}));
}

TEST(PartnerTalkFile, ReadsRecordsWithTheirLimits) {
    struct Case {
        const char* what;
        std::u16string body;  // after the byte-order mark
        std::vector<PartnerTalkEntry> records;
    };
    // Each 'a' is one UTF-8 byte, so the 124-byte limit keeps exactly 124 of the 200 units.
    const std::u16string cut(200, u'a');
    const Case cases[] = {
        {"level kept, percentage limited", u"5,9,150,abc\f\r\n", {{5, 9, 100, u"abc"}}},
        {"negative percentage", u"5,1,-3,x\f", {{5, 1, 0, u"x"}}},
        {"commas in the text", u"4,1,20,a, b,, c\f\r\n", {{4, 1, 20, u"a, b,, c"}}},
        {"line end before the next record skipped", u"1,0,0,a\f\r\n2,0,0,b\f\r\n", {{1, 0, 0, u"a"}, {2, 0, 0, u"b"}}},
        {"the trailing line end is no record", u"\r\n\f\f\r\n", {}},
        {"fewer than three commas", u"1,2\f3,4,5\f", {}},
        {"no digits read as 0", u"x,y,z,t\f", {{0, 0, 0, u"t"}}},
        {"huge numbers saturate", u"99999999999,-99999999999,77777777777,t\f",
         {{2147483647, -2147483647 - 1, 100, u"t"}}},
        {"text cut at 124 bytes", u"1,0,0," + cut + u"\f", {{1, 0, 0, cut.substr(0, 124)}}},
        {"a text without its record end", u"6,5,100,last", {{6, 5, 100, u"last"}}},
    };
    for (const Case& c : cases) {
        // The mark is put before each body here, and c.what names the row that failed.
        EXPECT_EQ(Read("\xFF\xFE" + Le(c.body)), c.records) << c.what;
    }
}

TEST(PartnerTalkFile, ByteOrderAndOddSizes) {
    EXPECT_TRUE(Read("", PartnerTalkFileRead::Empty).empty());
    // One byte is half a UTF-16 unit, so dropping it leaves nothing and the result is Empty, not
    // WrongByteOrder.
    EXPECT_TRUE(Read("\xFF", PartnerTalkFileRead::Empty).empty()) << "an odd last byte is dropped";
    EXPECT_EQ(Read(Le(u"3,1,20,no mark\f")), (std::vector<PartnerTalkEntry>{{3, 1, 20, u"no mark"}}))
        << "a file without the mark keeps its first character";
    // The length 8 is given because the text has zero bytes, which would end a plain C string. The
    // literal is split after "\0" because "\03" would be read as a single octal escape.
    EXPECT_TRUE(Read("\xFE\xFF" + std::string("\0" "3\0,\0" "1\0,", 8), PartnerTalkFileRead::WrongByteOrder).empty());
    // The stray byte after a complete record changes neither the record nor the Ok status.
    EXPECT_EQ(Read("\xFF\xFE" + Le(u"3,1,20,ab\f") + "\x41"), (std::vector<PartnerTalkEntry>{{3, 1, 20, u"ab"}}));
}

// The limit counts UTF-8 bytes while the result counts UTF-16 units: "a" and the pair take 1 + 4 =
// 5 bytes but 3 units.
TEST(PartnerTalkFile, TextsAreCutOnCharacters) {
    struct Case {
        std::u16string text;
        size_t maxBytes;
        size_t units;
    };
    const Case cases[] = {
        {u"abc", 3, 3},
        {u"abc", 2, 2},
        {u"\u00E9\u00E9", 3, 1},                // two bytes each
        {u"\u3042\u3042", 5, 1},                // three bytes each
        {u"a\U0001F600b", 4, 1},                // the pair takes four bytes: not split
        {u"a\U0001F600b", 5, 3},
        {std::u16string(1, char16_t{0xD800}) + u"a", 3, 1},  // a lone surrogate as its replacement
        {u"", 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8FittingUnits(c.text, c.maxBytes), c.units);
}

}  // namespace
