// Checksum texts, the checksum envelope, file readers, allocation wrappers
// and the bounded text routines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/tests/nmw_fixture.h"
#include "nmw/util.h"

namespace {

using nmw_test::CaptureLog;

// The bytes run 1, 8, 15 and so on and wrap at 256: index 36 gives 253, index 37 gives 260, stored
// as 4. As 7 is odd, no value repeats within 256 bytes, so a lost or shifted byte shows up in a
// comparison.
std::vector<uint8_t> PatternBytes(int n) {
    std::vector<uint8_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
    return v;
}

// Builds the text by the returned length, not by looking for a NUL; a failed call gives an empty
// string. The check is an EXPECT because ASSERT macros work only in functions that return void.
std::string Envelope(const std::vector<uint8_t>& data) {
    std::vector<char> out(4096);
    const int n = nmw_sha1_envelope(data.data(), static_cast<int>(data.size()), out.data(), static_cast<int>(out.size()));
    EXPECT_GT(n, 0);
    return std::string(out.data(), n > 0 ? n : 0);
}

// The vector's current size is the room offered to the reader, so the caller must size it
// beforehand. It is not shrunk afterwards; only the returned count tells how many bytes are data.
int ReadEnvelope(const std::string& text, std::vector<uint8_t>* out) {
    return nmw_sha1_envelope_read(text.data(), static_cast<int>(text.size()), out->data(), static_cast<int>(out->size()));
}

// Gives each test its own directory. The aliases FileChecksum and Files reuse it under their own
// suite names.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("nmw_util_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Runs even when an ASSERT ends the test body early, so the directory and its files do not
    // stay behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& content) {
        const auto path = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed out. Binary mode keeps "\r\n" and "\n" exactly as the
        // test wrote them.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::filesystem::path dir_;
};

// ---- checksums ----

TEST(Checksum, BufferChecksumIsTheLowerCaseDigest) {
    // Forty digits and the NUL. The returned 40 leaves the NUL out.
    char out[41];
    EXPECT_EQ(nmw_sha1_buffer_checksum("abc", 3, out, sizeof(out)), 40);
    EXPECT_STREQ(out, "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(nmw_errno(), 0);

    // One byte short of the 41 needed. The fill with 'x' proves that the empty text comes from the
    // call itself.
    char small[40];
    std::memset(small, 'x', sizeof(small));
    EXPECT_EQ(nmw_sha1_buffer_checksum("abc", 3, small, sizeof(small)), -46);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(nmw_errno(), -46);
}

TEST(Checksum, TooShortIsLoggedOnlyInVerboseMode) {
    char small[8];
    nmw_set_verbose_mode(0);
    EXPECT_EQ(CaptureLog([&] { nmw_sha1_buffer_checksum("a", 1, small, sizeof(small)); }), "");
    nmw_set_verbose_mode(1);
    EXPECT_EQ(CaptureLog([&] { nmw_sha1_buffer_checksum("a", 1, small, sizeof(small)); }),
              "nmw_sha1_buffer_checksum: too short\n");
    // The mode outlives the test, so it goes back to 0; otherwise tests that compare a whole
    // captured log could find extra lines in it.
    nmw_set_verbose_mode(0);
}

using FileChecksum = TempDir;

TEST_F(FileChecksum, DigestOfTheFileAndItsErrors) {
    // 3000 bytes are two full chunks and a last one of 952, so a partly filled chunk is covered
    // too.
    const std::string content(3000, 'q');  // several 1024-byte chunks
    const std::string path = Write("data.bin", content);
    char out[41];
    char expected[41];
    ASSERT_EQ(nmw_sha1_buffer_checksum(content.data(), static_cast<int>(content.size()), expected, 41), 40);
    // Success is 0 here, whereas the buffer variant returns the digest length of 40.
    EXPECT_EQ(nmw_sha1_file_checksum(path.c_str(), out, sizeof(out)), 0);
    EXPECT_STREQ(out, expected);
    EXPECT_EQ(nmw_sha1_file_checksum(path.c_str(), out, 40), -46);
    // A file that cannot be opened also empties the output, so no digits of an earlier call can
    // pass for its checksum.
    EXPECT_EQ(nmw_sha1_file_checksum((dir_ / "missing").string().c_str(), out, sizeof(out)), -40);
    EXPECT_STREQ(out, "");
}

// ---- envelope ----

TEST(Envelope, LayoutOfThirtyThreeBytes) {
    // 33 is the smallest count that needs a second body line, since a line holds 32 bytes or 64
    // digits. The line feeds therefore follow index 31 and the final index 32.
    const auto data = PatternBytes(33);
    char sum[41];
    nmw_sha1_buffer_checksum(data.data(), 33, sum, sizeof(sum));
    std::string body;
    char pair[3];
    for (int i = 0; i < 33; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", data[i]);
        body += pair;
        if (i == 31 || i == 32) body += "\n";
    }
    EXPECT_EQ(Envelope(data), std::string("Content-Length: 33\nSHA1-Checksum: ") + sum + "\n\n" + body);
}

TEST(Envelope, ReadsBackAndRefusesEveryDefect) {
    const auto data = PatternBytes(100);
    const std::string text = Envelope(data);
    // Twice the room needed, so the case that claims 101 bytes is not refused merely for lack of
    // space.
    std::vector<uint8_t> out(200);
    ASSERT_EQ(ReadEnvelope(text, &out), 100);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
    EXPECT_EQ(nmw_errno(), 0);

    const size_t body = text.find("\n\n") + 2;
    // 15 is the length of "SHA1-Checksum: ", which leads to the first digit of the checksum.
    const size_t sum = text.find("SHA1-Checksum: ") + 15;
    std::string bad_body = text;
    // Swapping in '0' or '1' always changes the digit yet keeps it hexadecimal, so the checksum
    // comparison has to catch it. Here the third byte, 15, turns from "0f" into "00".
    bad_body[body + 5] = bad_body[body + 5] == '0' ? '1' : '0';
    std::string bad_sum = text;
    bad_sum[sum + 3] = bad_sum[sum + 3] == '0' ? '1' : '0';
    std::string upper_sum = text;
    for (size_t i = sum; i < sum + 40; ++i) upper_sum[i] = static_cast<char>(std::toupper(upper_sum[i]));
    std::string wrong_length = text;
    // The first "100" in the text is the length itself, as Content-Length is the first line and
    // has no earlier digits. The new value claims one byte more than the body holds.
    wrong_length.replace(text.find("100"), 3, "101");
    // Cutting at body - 1 keeps the first of the two line feeds, so the checksum line is complete
    // but the empty line is gone.
    const std::string cases[] = {
        bad_body,
        bad_sum,
        text.substr(0, text.size() - 10),              // truncated body
        text.substr(0, body - 1),                      // no empty line
        wrong_length,
        "SHA1-Checksum: x\n\n00\n",                      // no length
        "Content-Length: 1\nSHA1-Checksum: abc\n\n00\n",  // short checksum
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadEnvelope(c, &out), -33) << c.substr(0, 60);
        EXPECT_EQ(nmw_errno(), -33);
    }
    // Upper-case checksum digits do not match, hence also refused.
    ASSERT_NE(upper_sum, text);
    EXPECT_EQ(ReadEnvelope(upper_sum, &out), -33);
    // An output too small for the data is a defect too.
    std::vector<uint8_t> small(50);
    EXPECT_EQ(ReadEnvelope(text, &small), -33);
}

TEST(Envelope, AcceptsCrLfLinesAndAnyCaseHeaderNames) {
    const auto data = PatternBytes(40);
    std::string text = Envelope(data);
    std::string crlf;
    // Header lines, the empty line and body lines all get "\r\n". The checksum covers the decoded
    // bytes and not the envelope text, so it still matches.
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    crlf.replace(0, std::strlen("Content-Length"), "content-LENGTH");
    std::vector<uint8_t> out(64);
    ASSERT_EQ(ReadEnvelope(crlf, &out), 40);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
}

TEST(Envelope, EmptyDataAndAnOutputThatCannotHoldTheBody) {
    std::vector<uint8_t> none;
    const std::string text = Envelope(none);
    EXPECT_EQ(text.substr(0, 18), "Content-Length: 0\n");
    std::vector<uint8_t> out(4);
    // Here 0 is a successful count of no bytes; failures are negative.
    EXPECT_EQ(ReadEnvelope(text, &out), 0);

    const auto data = PatternBytes(33);
    // The header with its empty line takes 19 + 56 + 1 = 76 characters and the body another 68, so
    // 80 bytes end inside the body.
    char small[80];  // header fits, the body does not
    EXPECT_EQ(nmw_sha1_envelope(data.data(), 33, small, sizeof(small)), -2);
}

// ---- hexadecimal ----

TEST(Hex, BytesToHexNeedsRoomForEveryPairLineFeedAndNul) {
    // The result counts characters without the NUL, so size must be at least one more. With line
    // set, 33 bytes give 66 digits and 2 line feeds: result 68, size 69. Exactly 32 bytes get one
    // line feed, not two: 64 + 1 = 65.
    struct Case {
        int n;
        int size;
        int line;
        int result;
    };
    const Case cases[] = {
        {1, 3, 0, 2}, {1, 2, 0, -2}, {1, 4, 1, 3}, {1, 3, 1, -2}, {0, 1, 1, 0}, {32, 66, 1, 65}, {33, 69, 1, 68}, {33, 68, 1, -2},
    };
    const auto data = PatternBytes(40);
    for (const auto& c : cases) {
        // The buffer has exactly the size passed in and holds no NUL beforehand, so the search
        // below finds one only if the call wrote it, also in the cases that return -2.
        std::vector<char> out(c.size, 'x');
        EXPECT_EQ(nmw_bytes_to_hex(out.data(), c.size, data.data(), c.n, c.line), c.result)
            << c.n << "/" << c.size << "/" << c.line;
        EXPECT_NE(std::memchr(out.data(), '\0', out.size()), nullptr);  // always ended
    }
    char out[8];
    const uint8_t ab[] = {0xAB, 0x01};
    ASSERT_EQ(nmw_bytes_to_hex(out, sizeof(out), ab, 2, 1), 5);
    EXPECT_STREQ(out, "ab01\n");
}

TEST(Hex, LineToBytes) {
    // count goes in as the room in bytes and comes back as the bytes converted; consumed includes
    // the line end. "a0b1\r\n" thus consumes 6. With room for 2, "010203\n" converts 2 bytes but
    // still consumes all 7 characters, so the next call would begin on a new line.
    struct Case {
        const char* text;
        int count;
        int converted;
        int consumed;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"0102\nff", 8, 2, 5, {1, 2}},
        {"a0b1\r\nff", 8, 2, 6, {0xA0, 0xB1}},
        {"0a0b", 8, 1, 4, {0x0A}},  // no line end: the last character stands for it
        {"010203\n", 2, 2, 7, {1, 2}},
        {"", 8, 0, 0, {}},
    };
    for (const auto& c : cases) {
        uint8_t out[8] = {};
        int count = c.count;
        // Starts at -1 so that the empty text shows that 0 is really stored.
        int consumed = -1;
        nmw_hex_line_to_bytes(c.text, static_cast<int>(std::strlen(c.text)), out, &count, &consumed);
        EXPECT_EQ(count, c.converted) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), out)) << c.text;
    }
}

TEST(Hex, HexdumpLayout) {
    // A dump line holds 16 bytes, so the 17th starts a second one. Each byte is followed by a
    // space, even the last on its line.
    const auto data = PatternBytes(17);
    std::string expected;
    char pair[4];
    for (int i = 0; i < 17; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x ", data[i]);
        expected += pair;
        if (i == 15) expected += "\n";
    }
    expected += "\n";
    EXPECT_EQ(CaptureLog([&] { nmw_log_hexdump(data.data(), 17); }), expected);
}

TEST(Hex, AddressTexts) {
    char out[64];
    const uint8_t v4[] = {0xC0, 0xA8, 0x01, 0x02};
    EXPECT_STREQ(nmw_ipv4_text(v4, 4, out, sizeof(out)), "192.168.1.2");
    EXPECT_STREQ(nmw_ipv4_text(v4, 3, out, sizeof(out)), "ERROR");
    const uint8_t v6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01};
    // Groups lose their leading zeros, but a run of zero groups is written out and not shortened
    // to "::". A wrong address length yields the text "ERROR" instead of a null pointer.
    EXPECT_STREQ(nmw_ipv6_text(v6, 16, out, sizeof(out)), "2001:db8:0:0:0:0:0:1");
    EXPECT_STREQ(nmw_ipv6_text(v6, 4, out, sizeof(out)), "ERROR");
}

// ---- characters and hash ----

TEST(Characters, ClassesAndHash) {
    for (int c : {'0', '9', 'a', 'f', 'A', 'F'}) EXPECT_EQ(nmw_is_hex_digit(c), 1) << c;
    // The int{} forms give all elements one type; a braced list that mixes char and int would not
    // compile here.
    for (int c : {int{'g'}, int{'G'}, int{' '}, 0, 0xE0}) EXPECT_EQ(nmw_is_hex_digit(c), 0) << c;
    EXPECT_EQ(nmw_tolower('Q'), 'q');
    EXPECT_EQ(nmw_tolower('['), '[');
    // Upper-case letters count as well, whatever the function's name suggests.
    EXPECT_EQ(nmw_is_lower_alnum('Z'), 1);
    EXPECT_EQ(nmw_is_lower_alnum('_'), 0);

    EXPECT_EQ(nmw_elf_hash(""), 0u);
    // The textbook ELF hash gives 0x61 for "a", so these values belong to this variant and a stock
    // routine cannot replace it.
    EXPECT_EQ(nmw_elf_hash("a"), 0x6u);
    EXPECT_EQ(nmw_elf_hash("abcdefghijklmnop"), 0xbb9a31u);
    // As a signed char, 0xe9 adds -23 instead of 233, which changes the hash.
    EXPECT_EQ(nmw_elf_hash("\xe9t\xe9"), 0xfff2fdu);  // characters above 127 count as negative
}

// ---- text routines ----

TEST(Text, CopiesAreBoundedAndEnded) {
    char out[5];
    // 1 reports that the text was cut to fit, 0 that it was copied whole.
    EXPECT_EQ(nmw_copy_text(out, sizeof(out), "0123456789"), 1);
    EXPECT_STREQ(out, "0123");
    EXPECT_EQ(nmw_copy_text(out, sizeof(out), "ab"), 0);
    EXPECT_STREQ(out, "ab");

    EXPECT_EQ(nmw_copy_text_n(out, sizeof(out), "abcdef", 2), 2);
    EXPECT_STREQ(out, "ab");
    nmw_copy_text_n(out, sizeof(out), "abcdef", 9);
    EXPECT_STREQ(out, "abcd");

    char nul[6];
    std::memset(nul, 'x', sizeof(nul));
    nmw_strncpy_nul(nul, sizeof(nul), "abc", 3);
    EXPECT_STREQ(nul, "abc");
    nmw_strncpy_nul(nul, sizeof(nul), "abcdefgh", 8);
    EXPECT_STREQ(nul, "abcde");

    char cat[8] = "ab";
    // The result counts the NUL: "abcde" gives 6. Adding "fgh" would need 9 of 8 bytes, so it is
    // refused and the text stays as it was, while "fg" fills the 8 bytes exactly.
    EXPECT_EQ(nmw_strcat_checked(cat, sizeof(cat), "cde"), 6);
    EXPECT_STREQ(cat, "abcde");
    EXPECT_EQ(nmw_strcat_checked(cat, sizeof(cat), "fgh"), -2);
    EXPECT_STREQ(cat, "abcde");
    EXPECT_EQ(nmw_strcat_checked(cat, sizeof(cat), "fg"), 8);

    EXPECT_EQ(nmw_find_nul("ab\0c", 4), 2);
    // Only the 3 given characters are searched; the literal's own NUL lies just behind them.
    EXPECT_EQ(nmw_find_nul("abc", 3), -1);

    char line1[] = "x\r\n";
    char line2[] = "y\n";
    char line3[] = "z\n\n";
    EXPECT_STREQ(nmw_chomp(line1), "x");
    EXPECT_STREQ(nmw_chomp(line2), "y");
    // At most one line end is removed: "\r\n" goes as a pair, but of "\n\n" only the last.
    EXPECT_STREQ(nmw_chomp(line3), "z\n");
}

TEST(Text, Fields) {
    // Fields count from 0 and the result includes the NUL, so an empty field gives 1 and "abc"
    // gives 4. A field that does not exist gives -54 and empties the output. Empty text has no
    // field 0, whereas "a,,c" does have an empty field 1.
    struct Case {
        const char* text;
        int n;
        int result;
        const char* field;
    };
    const Case cases[] = {
        {"a,b,c", 2, 2, "c"}, {"a,b,c", 3, -54, ""}, {"abc", 1, -54, ""}, {"abc", 0, 4, "abc"},
        {"a,,c", 1, 1, ""},   {"", 0, -54, ""},      {"ab,cd", 0, 3, "ab"},
    };
    for (const auto& c : cases) {
        char out[16] = "junk";
        EXPECT_EQ(nmw_copy_nth_field(c.text, ',', c.n, out, sizeof(out)), c.result) << c.text << " " << c.n;
        EXPECT_STREQ(out, c.field) << c.text << " " << c.n;
    }
    char small[3];
    // A field too long for the output is cut without an error; 3 is what was stored, "ab" and its
    // NUL.
    EXPECT_EQ(nmw_copy_nth_field("abcdef,g", ',', 0, small, sizeof(small)), 3);
    EXPECT_STREQ(small, "ab");

    EXPECT_EQ(nmw_nth_field_start("a;b", ';', 5), nullptr);
    EXPECT_EQ(nmw_errno(), -54);
    const char* none = "plain";
    // Text without any separator comes back whole for whatever index is asked here, so a null
    // result cannot be relied on to detect a missing field. nmw_copy_nth_field differs: it gives
    // -54 for field 1 of "abc".
    EXPECT_EQ(nmw_nth_field_start(none, ';', 3), none);

    int64_t value = 0;
    EXPECT_EQ(nmw_nth_field_int("1;-42;7", ';', 1, &value), 0);
    EXPECT_EQ(value, -42);
    // 9000000000 does not fit in 32 bits, so the conversion has to be 64 bits wide.
    EXPECT_EQ(nmw_nth_field_int("1;9000000000", ';', 1, &value), 0);
    EXPECT_EQ(value, 9000000000LL);
    EXPECT_EQ(nmw_nth_field_int("1;2", ';', 4, &value), -54);
}

TEST(Text, ComparisonsAndSeparators) {
    EXPECT_EQ(nmw_suffix_compare("www.example.com", "example.com"), 0);
    // Only the length of the shorter text is compared, counted from the end, and either argument
    // may be the shorter one.
    EXPECT_EQ(nmw_suffix_compare("com", "example.com"), 0);
    EXPECT_EQ(nmw_suffix_compare("same", "same"), 0);
    EXPECT_NE(nmw_suffix_compare("example.org", "example.com"), 0);

    EXPECT_EQ(nmw_prefix_equal_nocase("CONTENT-length: 5", "content-LENGTH", 14), 0);
    // Text that ends before the 7 characters asked for is unequal, even though all it has matches.
    EXPECT_EQ(nmw_prefix_equal_nocase("Cont", "Content", 7), 1);
    EXPECT_EQ(nmw_prefix_equal_nocase("abc", "abd", 2), 0);

    int offset = 0;
    const char* text = " :\tvalue";
    EXPECT_EQ(nmw_skip_separators(text, 8, &offset), text + 3);
    EXPECT_EQ(offset, 3);
    // When nothing but separators is left, the pointer is null and the offset -1, not the length.
    EXPECT_EQ(nmw_skip_separators(" : ", 3, &offset), nullptr);
    EXPECT_EQ(offset, -1);
}

TEST(Text, HeaderSplittingAndValues) {
    const std::string text = "Name: one\r\nOther:\t two \r\n\r\nbody\n";
    const char* header = nullptr;
    const char* body = nullptr;
    int header_len = 0;
    int body_len = 0;
    ASSERT_EQ(nmw_split_header(text.data(), static_cast<int>(text.size()), &header, &header_len, &body, &body_len), 0);
    EXPECT_EQ(std::string(body, body_len), "body\n");
    char value[16];
    // Blanks before the value are skipped, but the one after "two" stays, hence 4. The count
    // leaves out the NUL, unlike that of nmw_copy_nth_field.
    EXPECT_EQ(nmw_header_value(header, header_len, "other", value, sizeof(value)), 4);
    EXPECT_STREQ(value, "two ");
    EXPECT_EQ(nmw_header_value(header, header_len, "name", value, 3), 2);
    EXPECT_STREQ(value, "on");
    EXPECT_EQ(nmw_header_value(header, header_len, "missing", value, sizeof(value)), 0);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(nmw_split_header("a\nb\n", 4, &header, &header_len, &body, &body_len), -33);
}

TEST(Text, EscapeAndUnescape) {
    char out[16];
    const uint8_t anb[] = {'a', '\n', 'b'};
    EXPECT_EQ(nmw_escape_text(out, sizeof(out), anb, 3), 4);
    EXPECT_STREQ(out, "a\\nb");
    // The result needs only 5 bytes, yet 6 are refused: room is wanted for the worst case of two
    // characters per byte and the NUL, here 7.
    EXPECT_EQ(nmw_escape_text(out, 6, anb, 3), -46);

    EXPECT_EQ(nmw_unescape_text(out, 4, "abc"), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(nmw_unescape_text(out, 3, "abc"), -2);
    EXPECT_STREQ(out, "ab");

    // Every byte value survives a round trip.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    std::vector<char> escaped(2 * 256 + 1);
    const int n = nmw_escape_text(escaped.data(), static_cast<int>(escaped.size()), all.data(), 256);
    // Seven byte values take a second character. Zero must be among them, because
    // nmw_unescape_text gets no length and relies on the NUL to find the end.
    ASSERT_EQ(n, 256 + 7);
    std::vector<char> back(257);
    ASSERT_EQ(nmw_unescape_text(back.data(), static_cast<int>(back.size()), escaped.data()), 256);
    // Compared by length, as the data begins with a zero byte that would end a text comparison at
    // once.
    EXPECT_EQ(std::memcmp(back.data(), all.data(), 256), 0);
}

// ---- files ----

struct ReadLines {
    // The callbacks are plain functions without a context argument, so their records go to this
    // shared list. A test must clear it before reading a file.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> v;
        return v;
    }
};

int RecordKey(const char*, int line_no, const char* key, const char* value) {
    ReadLines::lines().push_back(std::to_string(line_no) + ":" + key + "=" + value);
    return 0;
}

// A result other than 0 stops the reader, which hands that same value back to its caller.
int StopAtB(const char*, int, const char* key, const char*) { return std::strcmp(key, "b") == 0 ? -77 : 0; }

int RecordLine(const char*, int line_no, const char* line) {
    ReadLines::lines().push_back(std::to_string(line_no) + ":" + line);
    return 0;
}

using Files = TempDir;

TEST_F(Files, ConfigFileKeysValuesAndComments) {
    // Line numbers count every physical line, including comments, empty lines and the refused one,
    // so the last entry is 8. The single "x" is dropped, "flag" gets an empty value, and the final
    // line counts without a line end.
    const std::string path =
        Write("a.conf", "# comment\nkey=value\r\nx\nflag\n\nspaced = a=b\n" + std::string(40000, 'k') + "=1\nlast=1");
    ReadLines::lines().clear();
    std::string log;
    int r = 0;
    log = CaptureLog([&] { r = nmw_read_config_file(path.c_str(), RecordKey); });
    EXPECT_EQ(r, 0);
    const std::vector<std::string> expected = {"2:key=value", "4:flag=", "6:spaced = a=b", "8:last=1"};
    EXPECT_EQ(ReadLines::lines(), expected);
    EXPECT_NE(log.find("line 7"), std::string::npos);  // the over-long line is refused, not split

    EXPECT_EQ(nmw_read_config_file(Write("b.conf", "a=1\nb=2\nc=3\n").c_str(), StopAtB), -77);
    EXPECT_EQ(nmw_read_config_file((dir_ / "none").string().c_str(), RecordKey), -40);
    EXPECT_EQ(nmw_errno(), -40);
}

TEST_F(Files, LinesKeepTheirEndsAndSkipEmptyOnes) {
    const std::string path = Write("l.txt", "one\n\r\n\ntwo\r\nthree");
    ReadLines::lines().clear();
    EXPECT_EQ(nmw_read_lines(path.c_str(), RecordLine), 0);
    const std::vector<std::string> expected = {"1:one\n", "4:two\r\n", "5:three"};
    EXPECT_EQ(ReadLines::lines(), expected);
    EXPECT_EQ(nmw_read_lines((dir_ / "none").string().c_str(), RecordLine), -40);
}

// ---- allocation ----

int g_allocs = 0;
// Only the two hooks below change these counters, and the test expects exact totals, so another
// test that installs the hooks would upset them.
int g_frees = 0;
void* CountingAlloc(size_t n) {
    ++g_allocs;
    return std::malloc(n);
}
void CountingFree(void* p) {
    ++g_frees;
    std::free(p);
}

TEST(Allocation, HooksAndTheirLogLines) {
    // No realloc hook is given, so nothing may reallocate through the wrappers until the C library
    // functions are put back.
    nmw_set_allocator(CountingAlloc, nullptr, CountingFree);
    void* p = nullptr;
    nmw_set_verbose_mode(1);
    const std::string log = CaptureLog([&] {
        p = nmw_malloc(24);
        nmw_free(p);
    });
    nmw_set_verbose_mode(0);
    // Restored before the checks, so later tests do not run on the counting hooks.
    nmw_set_allocator(std::malloc, std::realloc, std::free);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(g_allocs, 1);
    EXPECT_EQ(g_frees, 1);
    char expected[128];
    // The text of %p depends on the platform, so the expected log is formatted at run time. The
    // pointer is already freed and only its value is printed.
    std::snprintf(expected, sizeof(expected), "Note:10220 malloc(24) returns %p\nNote:10221 free(%p)\n", p, p);
    EXPECT_EQ(log, expected);
}

}  // namespace
