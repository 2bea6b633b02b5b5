/*
 * Checks the middleware's marshalling calls against wire bytes written out by hand as hexadecimal
 * text. The push and get calls work by index: each takes a position and returns the next one, or a
 * negative code that nmw_errno repeats, so the calls of a message form a chain. The field list
 * tests cover the second interface, where an array of descriptors is packed or unpacked in one
 * call. Buffers are filled with a marker byte first, so that a write outside the expected range,
 * or by a refused call, shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads two digits per step and skips spaces between pairs. A space must not split a pair, and an
// odd digit at the end is dropped, since the loop needs two characters.
Bytes SpacedHex(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        if (text[i] == ' ') {
            // Together with the loop's step of two this moves on by one character. In "1234 7F"
            // the space is at 4, i drops to 3 and the next pair starts at 5. At index 0 the
            // unsigned value wraps around and the step brings it to 1.
            --i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// A whole message built as a chain, with its exact wire form, read back.
TEST(Marshalling, MessageRoundTripsWithExactWireBytes) {
    uint8_t buf[128];
    // The marker shows where writing stopped: the message takes 43 bytes, so buf[43] must still
    // hold 0xEE at the end.
    std::memset(buf, 0xEE, sizeof(buf));
    const uint16_t shorts[] = {0x0102, 0xFFFE};
    const uint32_t words[] = {0xA1B2C3D4};
    const uint64_t longs[] = {0x0102030405060708ull};
    const char* const strings[] = {"ab", ""};
    int i = 0;
    i = nmw_push_u16(buf, i, sizeof(buf), 0x1234);
    i = nmw_push_u8(buf, i, sizeof(buf), 0x7F);
    i = nmw_push_u32(buf, i, sizeof(buf), 0xDEADBEEF);
    i = nmw_push_u64(buf, i, sizeof(buf), 0x0102030405060708ull);
    i = nmw_push_bytes(buf, i, sizeof(buf), "xyz", 3);
    i = nmw_push_u16_array(buf, i, sizeof(buf), shorts, 2);
    i = nmw_push_u32_array(buf, i, sizeof(buf), words, 1);
    i = nmw_push_u64_array(buf, i, sizeof(buf), longs, 1);
    i = nmw_push_string_array(buf, i, sizeof(buf), strings, 2, 16);
    // One check covers the whole chain, because a failed push hands its negative code to the next
    // push as the index, and a negative index is refused in turn.
    ASSERT_GT(i, 0) << nmw_errno();
    EXPECT_EQ(nmw_errno(), 0);
    // Numbers are stored high byte first. Byte strings, arrays and string lists start with a
    // count, so "xyz" becomes 03 78797A. The list of "ab" and "" is 02 for two strings, 02 6162
    // for the first and a lone 00 for the second, without terminators.
    const Bytes expected = SpacedHex(
        "1234 7F DEADBEEF 0102030405060708 03 78797A 02 0102 FFFE 01 A1B2C3D4 01 0102030405060708 "
        "02 02 6162 00");
    ASSERT_EQ(Bytes(buf, buf + i), expected);
    EXPECT_EQ(buf[i], 0xEE);

    const int len = i;
    uint16_t id = 0;
    uint8_t b = 0;
    uint32_t w = 0;
    uint64_t l = 0;
    uint8_t text[8] = {};
    // The count arguments work both ways: they hold the room in elements before the call and the
    // number received after it. Here 8 goes in and 3 comes out.
    int text_n = sizeof(text);
    uint16_t s_out[4] = {};
    int s_n = 4;
    uint32_t w_out[4] = {};
    int w_n = 4;
    uint64_t l_out[4] = {};
    int l_n = 4;
    char str0[8];
    char str1[8];
    // The string getter copies each string into a buffer of its own; the 8 in the call below is
    // the size of each buffer, terminator included.
    char* const slots[] = {str0, str1};
    int str_n = 2;
    i = 0;
    i = nmw_get_u16(buf, len, i, &id);
    i = nmw_get_u8(buf, len, i, &b);
    i = nmw_get_u32(buf, len, i, &w);
    i = nmw_get_u64(buf, len, i, &l);
    i = nmw_get_bytes(buf, len, i, text, &text_n);
    i = nmw_get_u16_array(buf, len, i, s_out, &s_n);
    i = nmw_get_u32_array(buf, len, i, w_out, &w_n);
    i = nmw_get_u64_array(buf, len, i, l_out, &l_n);
    i = nmw_get_string_array(buf, len, i, slots, &str_n, 8);
    // Ending exactly at len shows that the getters took the same number of bytes as the pushes
    // wrote.
    ASSERT_EQ(i, len) << nmw_errno();
    EXPECT_EQ(id, 0x1234);
    EXPECT_EQ(b, 0x7F);
    EXPECT_EQ(w, 0xDEADBEEFu);
    EXPECT_EQ(l, 0x0102030405060708ull);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), static_cast<size_t>(text_n)), "xyz");
    ASSERT_EQ(s_n, 2);
    EXPECT_EQ(s_out[0], 0x0102);
    EXPECT_EQ(s_out[1], 0xFFFE);
    ASSERT_EQ(w_n, 1);
    EXPECT_EQ(w_out[0], 0xA1B2C3D4u);
    ASSERT_EQ(l_n, 1);
    EXPECT_EQ(l_out[0], 0x0102030405060708ull);
    ASSERT_EQ(str_n, 2);
    EXPECT_STREQ(str0, "ab");
    EXPECT_STREQ(str1, "");
}

// Each field alone, written behind one leading byte and read back from there.
TEST(Marshalling, FieldRoundTrips) {
    // One field kind with its push, its wire form and its read back. The check returns the index
    // from the getter when the value is right and -100 when it is not, so a single comparison with
    // the expected index covers both position and value.
    struct Case {
        const char* name;
        std::function<int(uint8_t*, int, int)> push;  // (buffer, index, capacity)
        std::string wire;
        std::function<int(const uint8_t*, int, int)> get_and_check;  // (record, length, index)
    };
    const uint16_t shorts[] = {0, 0x8001};
    const uint32_t words[] = {0xFFFFFFFF};
    const uint64_t longs[] = {0x8000000000000001ull, 2};
    const char* const strings[] = {"", "xyz"};
    const Case cases[] = {
        {"u8", [](uint8_t* b, int i, int c) { return nmw_push_u8(b, i, c, 0x80); }, "80",
         [](const uint8_t* r, int l, int i) {
             uint8_t v = 0;
             const int n = nmw_get_u8(r, l, i, &v);
             return v == 0x80 ? n : -100;
         }},
        {"u16", [](uint8_t* b, int i, int c) { return nmw_push_u16(b, i, c, 0xFF01); }, "FF01",
         [](const uint8_t* r, int l, int i) {
             uint16_t v = 0;
             const int n = nmw_get_u16(r, l, i, &v);
             return v == 0xFF01 ? n : -100;
         }},
        {"u32", [](uint8_t* b, int i, int c) { return nmw_push_u32(b, i, c, 0x80000001u); }, "80000001",
         [](const uint8_t* r, int l, int i) {
             uint32_t v = 0;
             const int n = nmw_get_u32(r, l, i, &v);
             return v == 0x80000001u ? n : -100;
         }},
        {"u64 high word first", [](uint8_t* b, int i, int c) { return nmw_push_u64(b, i, c, 0x0102030405060708ull); },
         "0102030405060708",
         [](const uint8_t* r, int l, int i) {
             uint64_t v = 0;
             const int n = nmw_get_u64(r, l, i, &v);
             return v == 0x0102030405060708ull ? n : -100;
         }},
        {"empty bytes", [](uint8_t* b, int i, int c) { return nmw_push_bytes(b, i, c, "", 0); }, "00",
         [](const uint8_t* r, int l, int i) {
             uint8_t out[1];
             // Room for one byte goes in, so the 0 that comes back must have been set by the
             // getter.
             int cap = 1;
             const int n = nmw_get_bytes(r, l, i, out, &cap);
             return cap == 0 ? n : -100;
         }},
        {"u16 array", [&](uint8_t* b, int i, int c) { return nmw_push_u16_array(b, i, c, shorts, 2); }, "02 0000 8001",
         [](const uint8_t* r, int l, int i) {
             uint16_t out[2];
             int cap = 2;
             const int n = nmw_get_u16_array(r, l, i, out, &cap);
             return cap == 2 && out[0] == 0 && out[1] == 0x8001 ? n : -100;
         }},
        {"u32 array", [&](uint8_t* b, int i, int c) { return nmw_push_u32_array(b, i, c, words, 1); }, "01 FFFFFFFF",
         [](const uint8_t* r, int l, int i) {
             uint32_t out[3];
             int cap = 3;
             const int n = nmw_get_u32_array(r, l, i, out, &cap);
             return cap == 1 && out[0] == 0xFFFFFFFF ? n : -100;
         }},
        {"u64 array", [&](uint8_t* b, int i, int c) { return nmw_push_u64_array(b, i, c, longs, 2); },
         "02 8000000000000001 0000000000000002",
         [](const uint8_t* r, int l, int i) {
             uint64_t out[2];
             int cap = 2;
             const int n = nmw_get_u64_array(r, l, i, out, &cap);
             return cap == 2 && out[0] == 0x8000000000000001ull && out[1] == 2 ? n : -100;
         }},
        {"string list", [&](uint8_t* b, int i, int c) { return nmw_push_string_array(b, i, c, strings, 2, 8); },
         "02 00 03 78797A",
         [](const uint8_t* r, int l, int i) {
             char a[4];
             char b[4];
             char* const slots[] = {a, b};
             int count = 2;
             const int n = nmw_get_string_array(r, l, i, slots, &count, 4);
             return count == 2 && std::string(a).empty() && std::string(b) == "xyz" ? n : -100;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes wire = SpacedHex(c.wire);
        // The field starts at index 1, so a u32 of 4 wire bytes ends at 5. Starting behind a
        // leading byte catches calls that ignore the index.
        const int end = 1 + static_cast<int>(wire.size());
        uint8_t buf[64];
        std::memset(buf, 0xEE, sizeof(buf));
        // The string list keeps one byte free behind its last string.
        const int capacity = std::string(c.name) == "string list" ? end + 1 : end;
        // The capacity is the absolute end of the buffer, not the room left behind the index, so a
        // field that ends exactly there still fits.
        ASSERT_EQ(c.push(buf, 1, capacity), end);
        EXPECT_EQ(Bytes(buf + 1, buf + end), wire);
        EXPECT_EQ(buf[0], 0xEE);
        EXPECT_EQ(buf[end], 0xEE);
        // One byte less must be refused. For the string list this means capacity 7 for a field
        // that ends at 7, as the spare byte is then missing.
        EXPECT_EQ(c.push(buf, 1, capacity - 1), -2);
        // Reads after the refused push on purpose: whatever that push may have written part-way
        // equals what was there, so the field must still be whole.
        EXPECT_EQ(c.get_and_check(buf, end, 1), end);
        // Both a refused get and the -100 of a wrong value are negative, hence the test for below
        // zero instead of one code.
        EXPECT_LT(c.get_and_check(buf, end - 1, 1), 0);  // one byte short
    }
}

// Count prefixes of byte strings by size, each read back whole.
TEST(Marshalling, CountFormsRoundTrip) {
    // A payload size and the count prefix that must precede the payload on the wire.
    struct Case {
        int n;
        std::string prefix;
    };
    // Counts up to 252 take a single byte. From 253 on, the byte FD announces a count of four
    // bytes, high byte first: 253 is FD 000000FD and 65536 is FD 00010000. The value FD itself can
    // therefore not be a one-byte count.
    const Case cases[] = {{0, "00"}, {1, "01"}, {252, "FC"}, {253, "FD000000FD"}, {65536, "FD00010000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const Bytes prefix = SpacedHex(c.prefix);
        Bytes payload(static_cast<size_t>(c.n));
        // As 7 is odd, the low byte runs through 256 different values before it repeats, so bytes
        // that are shifted or lost change the content.
        for (size_t k = 0; k < payload.size(); ++k) payload[k] = static_cast<uint8_t>(k * 7);
        // The buffer has exactly the size needed, for 253 bytes 5 + 253 = 258, so the push must
        // fill it to the end and fail with one byte less.
        Bytes buf(prefix.size() + payload.size());
        ASSERT_EQ(nmw_push_bytes(buf.data(), 0, static_cast<int>(buf.size()), payload.data(), c.n),
                  static_cast<int>(buf.size()));
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + static_cast<long>(prefix.size())), prefix);
        EXPECT_EQ(nmw_push_bytes(buf.data(), 0, static_cast<int>(buf.size()) - 1, payload.data(), c.n), -2);
        // The extra byte gives the empty payload real storage and makes the capacity differ from
        // the count, so cap has to be lowered to c.n by the call.
        Bytes out(payload.size() + 1);
        int cap = static_cast<int>(out.size());
        ASSERT_EQ(nmw_get_bytes(buf.data(), static_cast<int>(buf.size()), 0, out.data(), &cap),
                  static_cast<int>(buf.size()));
        EXPECT_EQ(cap, c.n);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.n), payload);
    }
}

// Push refusals: the code, the last error, and an untouched buffer.
TEST(Marshalling, PushRefusalsLeaveTheBufferUntouched) {
    uint8_t buf[16];
    const uint32_t words[3] = {1, 2, 3};
    // A push on a buffer of 16 marker bytes with the index or the code it must return.
    struct Case {
        const char* name;
        std::function<int(uint8_t*)> push;
        int expected;
    };
    // A missing byte gives -2 and an impossible argument gives -6. The u16 at index 6 ends at 8,
    // which fits capacity 8 but not 7. The array of three u32 needs 1 + 12 = 13 bytes with its
    // count, one more than the 12 it gets. The negative array count must be refused without
    // touching the null pointer.
    const Case cases[] = {
        {"u16 fits exactly", [](uint8_t* b) { return nmw_push_u16(b, 6, 8, 0xABCD); }, 8},
        {"u16 one short", [](uint8_t* b) { return nmw_push_u16(b, 6, 7, 0xABCD); }, -2},
        {"u8 at capacity", [](uint8_t* b) { return nmw_push_u8(b, 4, 4, 1); }, -2},
        {"u32 one short", [](uint8_t* b) { return nmw_push_u32(b, 1, 4, 1); }, -2},
        {"u64 one short", [](uint8_t* b) { return nmw_push_u64(b, 0, 7, 1); }, -2},
        {"bytes negative n", [](uint8_t* b) { return nmw_push_bytes(b, 0, 16, "x", -1); }, -6},
        {"bytes one short", [](uint8_t* b) { return nmw_push_bytes(b, 0, 3, "abc", 3); }, -2},
        {"u32 array one short", [&](uint8_t* b) { return nmw_push_u32_array(b, 0, 12, words, 3); }, -2},
        {"u16 array negative", [](uint8_t* b) { return nmw_push_u16_array(b, 0, 16, nullptr, -1); }, -6},
        {"negative index", [](uint8_t* b) { return nmw_push_u8(b, -2, 16, 1); }, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again for each case, since the first one succeeds and writes into the buffer.
        std::memset(buf, 0x55, sizeof(buf));
        const int r = c.push(buf);
        EXPECT_EQ(r, c.expected);
        if (r < 0) {
            EXPECT_EQ(nmw_errno(), r);
            // Room is checked before writing: not even the count byte of a byte string or array
            // that does not fit may appear.
            for (uint8_t v : buf) EXPECT_EQ(v, 0x55);
        } else {
            EXPECT_EQ(nmw_errno(), 0);
        }
    }
}

// The list form is stricter than the other pushes: it wants one byte of room beyond its last
// string, and it looks for the terminator of each string within the given maximum. "ab" needs the
// 4 bytes 01 02 6162, so capacity 5 succeeds and 4 does not.
TEST(Marshalling, StringListNeedsASpareByteAndATerminator) {
    uint8_t buf[8] = {};
    const char* const one[] = {"ab"};
    EXPECT_EQ(nmw_push_string_array(buf, 0, 5, one, 1, 16), 4);
    EXPECT_EQ(Bytes(buf, buf + 4), SpacedHex("01 02 6162"));
    EXPECT_EQ(nmw_push_string_array(buf, 0, 4, one, 1, 16), -2);
    EXPECT_EQ(nmw_push_string_array(buf, 0, 8, one, 1, 2), -2);  // no NUL within 2 bytes
    EXPECT_EQ(nmw_push_string_array(buf, 0, 8, one, -1, 16), -6);
    EXPECT_EQ(nmw_push_string_array(buf, 0, 0, one, 1, 16), -2);  // not even the count
    // A failure part-way keeps the strings written before it.
    const char* const two[] = {"a", "bcdef"};
    std::memset(buf, 0, sizeof(buf));
    // The count and "a" take 3 bytes, and "bcdef" would need 6 more, beyond the capacity of 6. The
    // leading 02 stays although one string follows, so after a failure the buffer must not be
    // sent.
    EXPECT_EQ(nmw_push_string_array(buf, 0, 6, two, 2, 16), -2);
    EXPECT_EQ(Bytes(buf, buf + 3), SpacedHex("02 01 61"));
}

// Get refusals: code, last error, outputs left as they were.
TEST(Marshalling, GetRefusals) {
    // A record, the room offered for its byte string and the code expected.
    struct Case {
        const char* name;
        std::string record;
        int capacity;
        int expected;
    };
    // A count that starts with FE or FF gives -26 from its first byte alone. A record that ends
    // too early gives -46, and a byte string larger than the room gives -2. The huge count is too
    // large for both the record and the 16 bytes of room, and -46 shows that the record's end is
    // tested first, without the sum of index and count wrapping around.
    const Case cases[] = {
        {"count FE", "FE 0000000000000001 41", 16, -26},
        {"count FE cut short", "FE", 16, -26},
        {"count FF", "FF 41", 16, -26},
        {"empty record", "", 16, -46},
        {"record ends inside a u32 count", "FD 0000", 16, -46},
        {"ten announced, nine follow", "0A 414141414141414141", 16, -46},
        {"ten announced, capacity five", "0A 41414141414141414141", 5, -2},
        {"huge u32 count", "FD FFFFFFFF 41", 16, -46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes rec = SpacedHex(c.record);
        uint8_t out[16];
        std::memset(out, 0x55, sizeof(out));
        int cap = c.capacity;
        // data() of an empty vector may be null, so the empty record is passed as a valid pointer
        // with length 0.
        const uint8_t dummy = 0;
        const uint8_t* data = rec.empty() ? &dummy : rec.data();
        EXPECT_EQ(nmw_get_bytes(data, static_cast<int>(rec.size()), 0, out, &cap), c.expected);
        EXPECT_EQ(nmw_errno(), c.expected);
        // After a refusal cap still holds the room and not the count found, so the caller must go
        // by the return value.
        EXPECT_EQ(cap, c.capacity);
        for (uint8_t v : out) EXPECT_EQ(v, 0x55);
    }
    // u32 arrays count elements, not bytes.
    const Bytes arr = SpacedHex("02 00000001 000000");
    uint32_t words[4] = {};
    int n = 4;
    // Two elements need 1 + 8 = 9 bytes and the record has 8. Taken as a byte count, the 2 would
    // have been satisfied by the 7 bytes that follow.
    EXPECT_EQ(nmw_get_u32_array(arr.data(), static_cast<int>(arr.size()), 0, words, &n), -46);
    const Bytes ok = SpacedHex("02 00000001 00000002");
    // This record is complete, so room for one element out of two is the sole reason left to
    // refuse.
    n = 1;
    EXPECT_EQ(nmw_get_u32_array(ok.data(), static_cast<int>(ok.size()), 0, words, &n), -2);
}

// The getters of single numbers report a record that is too short as -2, unlike the counted ones
// with their -46. A u32 in 8 bytes may start at 4 at the latest, and an index of -1 also gives -2,
// where a push returns -6.
TEST(Marshalling, FixedGetsStopAtTheRecordEnd) {
    const Bytes rec = SpacedHex("0102030405060708");
    const int len = static_cast<int>(rec.size());
    uint32_t w = 0;
    EXPECT_EQ(nmw_get_u32(rec.data(), len, len - 4, &w), len);
    EXPECT_EQ(w, 0x05060708u);
    EXPECT_EQ(nmw_get_u32(rec.data(), len, len - 3, &w), -2);
    uint8_t b = 0;
    EXPECT_EQ(nmw_get_u8(rec.data(), len, len, &b), -2);
    EXPECT_EQ(nmw_get_u8(rec.data(), len, -1, &b), -2);
    uint16_t s = 0;
    // The length argument counts, not the vector behind it: seven more bytes exist, yet a u16 in a
    // record of length 1 is refused.
    EXPECT_EQ(nmw_get_u16(rec.data(), 1, 0, &s), -2);
    uint64_t l = 0;
    EXPECT_EQ(nmw_get_u64(rec.data(), len, 0, &l), len);
    EXPECT_EQ(l, 0x0102030405060708ull);
    EXPECT_EQ(nmw_get_u64(rec.data(), len, 1, &l), -2);
}

// Each buffer has 4 bytes including the terminator, so "abc" fits and "abcd" is refused although
// its 4 characters alone would fit.
TEST(Marshalling, StringListGets) {
    char a[4];
    char b[4];
    char* const slots[] = {a, b};
    struct Case {
        const char* name;
        std::string record;
        int buffers;
        int expected;
    };
    // The good record takes 1 + 1 + 3 + 1 = 6 bytes. Codes follow the byte strings: -2 when
    // buffers are too few or too small, -46 when the record ends early, -26 for a string whose own
    // count starts with FE.
    const Case cases[] = {
        {"two strings", "02 03 616263 00", 2, 6},
        {"more strings than buffers", "02 01 61 01 62", 1, -2},
        {"string as long as the buffer", "01 04 61626364", 2, -2},
        {"string runs past the record", "01 03 6162", 2, -46},
        {"string count FE", "01 FE 0000000000000001 61", 2, -26},
        {"record ends before the second string", "02 01 61", 2, -46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes rec = SpacedHex(c.record);
        int n = c.buffers;
        EXPECT_EQ(nmw_get_string_array(rec.data(), static_cast<int>(rec.size()), 0, slots, &n, 4), c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(n, 2);
            EXPECT_STREQ(a, "abc");
            EXPECT_STREQ(b, "");
        } else {
            // The number of buffers stays as given even when the first string could be read before
            // the second failed.
            EXPECT_EQ(n, c.buffers);
        }
    }
}

// A length is handled as two 32-bit halves here, and unlike the counts of byte strings it may use
// the FE form. High 1 and low 2, that is 4294967298, becomes FE 00000001 00000002, the longest
// form with 9 bytes.
TEST(Marshalling, PackAndUnpackLength) {
    struct Case {
        uint32_t high;
        uint32_t low;
        std::string wire;
    };
    const Case cases[] = {{0, 0, "00"},
                          {0, 252, "FC"},
                          {0, 253, "FD000000FD"},
                          {0, 0xFFFFFFFF, "FDFFFFFFFF"},
                          {1, 2, "FE0000000100000002"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const Bytes wire = SpacedHex(c.wire);
        const int size = static_cast<int>(wire.size());
        uint8_t buf[9];
        // With a null buffer the call returns the size needed and writes nothing.
        EXPECT_EQ(nmw_pack_length(nullptr, 0, c.high, c.low), size);
        // For the one-byte forms this passes capacity 0 with a real buffer and must fail, so it is
        // the null pointer, not the zero, that asks for the size.
        EXPECT_EQ(nmw_pack_length(buf, size - 1, c.high, c.low), -2);
        ASSERT_EQ(nmw_pack_length(buf, sizeof(buf), c.high, c.low), size);
        EXPECT_EQ(Bytes(buf, buf + size), wire);
        uint32_t high = 7;
        uint32_t low = 7;
        EXPECT_EQ(nmw_unpack_length(wire.data(), size, &high, &low), size);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(low, c.low);
        // One-byte forms are left out because cutting them gives an empty input, which the last
        // check of this test covers.
        if (size > 1) {
            EXPECT_EQ(nmw_unpack_length(wire.data(), size - 1, &high, &low), -46);
        }
    }
    uint32_t high = 9;
    uint32_t low = 9;
    const uint8_t ff = 0xFF;
    EXPECT_EQ(nmw_unpack_length(&ff, 1, &high, &low), -26);
    // An invalid first byte clears both halves, whereas a refused nmw_get_bytes leaves its outputs
    // alone.
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(nmw_unpack_length(&ff, 0, &high, &low), -46);
}

// ---- typed field lists ----

TEST(FieldList, EveryTypeRoundTrips) {
    uint8_t u8 = 0xA5;
    uint16_t u16 = 0xBEEF;
    uint32_t u32 = 0x01020304;
    uint64_t u64 = 0x1122334455667788ull;
    uint8_t bytes[3] = {'a', 'b', 'c'};
    uint16_t shorts[2] = {1, 0xFFFF};
    uint32_t words[2] = {2, 0xFFFFFFFF};
    uint64_t longs[2] = {3, 0xFFFFFFFFFFFFFFFFull};
    const char* strings[2] = {"hi", ""};
    // A descriptor holds type, capacity, count and data; packing reads the count. The four single
    // numbers take 1 + 2 + 4 + 8 = 15 bytes, which puts the fifth field at offset 15, with 4 bytes
    // of count and 3 of content up to 22.
    std::vector<NmwFieldDesc> fields = {
        {NMW_FIELD_U8, 0, 0, &u8},           {NMW_FIELD_U16, 0, 0, &u16},
        {NMW_FIELD_U32, 0, 0, &u32},         {NMW_FIELD_U64, 0, 0, &u64},
        {NMW_FIELD_BYTES_C32, 0, 3, bytes},
    };
    // Runs through the counted types by value and depends on their order: bytes, u16, u32, u64,
    // then strings. A type added in between needs its place in this chain and in the one that
    // checks the results.
    for (int32_t t = NMW_FIELD_BYTES_C8; t <= NMW_FIELD_STRINGS_C16; ++t) {
        void* data = t <= NMW_FIELD_BYTES_C32       ? static_cast<void*>(bytes)
                     : t <= NMW_FIELD_U16_ARRAY_C32 ? static_cast<void*>(shorts)
                     : t <= NMW_FIELD_U32_ARRAY_C32 ? static_cast<void*>(words)
                     : t <= NMW_FIELD_U64_ARRAY_C32 ? static_cast<void*>(longs)
                                                    : static_cast<void*>(strings);
        fields.push_back({t, 0, t <= NMW_FIELD_BYTES_C32 ? 3u : 2u, data});
    }
    uint8_t buf[256];
    const int n = static_cast<int>(fields.size());
    const int len = nmw_pack_fields(fields.data(), n, buf, sizeof(buf));
    ASSERT_GT(len, 0) << nmw_errno();
    // The fifth field: a byte string with a u32 count of 3.
    EXPECT_EQ(Bytes(buf + 15, buf + 22), SpacedHex("00000003 616263"));
    EXPECT_EQ(nmw_pack_fields(fields.data(), n, buf, len - 1), -2);

    // Storage for the unpacked fields.
    uint8_t r8 = 0;
    uint16_t r16 = 0;
    uint32_t r32 = 0;
    uint64_t r64 = 0;
    // Eight zeroed 64-bit words per field are large and aligned enough for each element type and
    // for the string pointers.
    std::vector<std::vector<uint64_t>> store(fields.size(), std::vector<uint64_t>(8, 0));
    // The copy keeps the types, but its data pointers still aim at the sources. They are all
    // redirected below, or unpacking would write over the values it is compared with.
    std::vector<NmwFieldDesc> out = fields;
    out[0].data = &r8;
    out[1].data = &r16;
    out[2].data = &r32;
    out[3].data = &r64;
    for (size_t k = 4; k < out.size(); ++k) {
        out[k].data = store[k].data();
        // One more than the longest field with 3 bytes would not be needed, but the two-element
        // fields get spare room here, so their count must come from the record.
        out[k].capacity = 3;
        out[k].count = 0;
    }
    ASSERT_EQ(nmw_unpack_fields(out.data(), n, buf, len), len) << nmw_errno();
    EXPECT_EQ(r8, u8);
    EXPECT_EQ(r16, u16);
    EXPECT_EQ(r32, u32);
    EXPECT_EQ(r64, u64);
    for (size_t k = 4; k < out.size(); ++k) {
        SCOPED_TRACE(out[k].type);
        const int32_t t = out[k].type;
        EXPECT_EQ(out[k].count, fields[k].count);
        if (t <= NMW_FIELD_BYTES_C32) {
            EXPECT_EQ(std::memcmp(store[k].data(), bytes, 3), 0);
        } else if (t <= NMW_FIELD_U16_ARRAY_C32) {
            EXPECT_EQ(std::memcmp(store[k].data(), shorts, sizeof(shorts)), 0);
        } else if (t <= NMW_FIELD_U32_ARRAY_C32) {
            EXPECT_EQ(std::memcmp(store[k].data(), words, sizeof(words)), 0);
        } else if (t <= NMW_FIELD_U64_ARRAY_C32) {
            EXPECT_EQ(std::memcmp(store[k].data(), longs, sizeof(longs)), 0);
        } else {
            // Strings are not copied: the slots receive pointers into the packed buffer, where
            // each string ends with its NUL. The buffer must therefore outlive them. One more slot
            // behind the last string marks the end, so two strings fill three slots.
            const auto* const* slots = reinterpret_cast<const char* const*>(store[k].data());
            EXPECT_STREQ(slots[0], "hi");
            EXPECT_STREQ(slots[1], "");
            EXPECT_EQ(slots[2], slots[1] + 1);  // the end of the list
        }
    }
}

TEST(FieldList, Refusals) {
    uint8_t buf[64] = {};
    uint8_t bytes[300] = {};
    // A one-byte count reaches 255, so 256 elements cannot be expressed and are refused instead of
    // being cut to 0.
    NmwFieldDesc too_many{NMW_FIELD_BYTES_C8, 0, 256, bytes};
    EXPECT_EQ(nmw_pack_fields(&too_many, 1, buf, sizeof(buf)), -6);
    NmwFieldDesc bad_type{18, 0, 0, bytes};
    EXPECT_EQ(nmw_pack_fields(&bad_type, 1, buf, sizeof(buf)), -6);
    EXPECT_EQ(nmw_unpack_fields(&bad_type, 1, buf, sizeof(buf)), -6);
    // The array behind this descriptor is far smaller than the count claims, so the count must be
    // refused before an element is read.
    NmwFieldDesc huge{NMW_FIELD_U32_ARRAY_C32, 0, kNmwFieldCountMax + 1, bytes};
    EXPECT_EQ(nmw_pack_fields(&huge, 1, buf, sizeof(buf)), -6);

    struct Case {
        const char* name;
        int32_t type;
        uint32_t capacity;
        std::string record;
        int expected;
    };
    // A count beyond its limit gives -55, and a record that ends early gives -56. The count
    // 0x01000001 is within the capacity given and still refused, as a fixed ceiling applies too.
    // Three strings need at least three terminators, so two remaining bytes are refused at once.
    const Case cases[] = {
        {"u32 cut", NMW_FIELD_U32, 0, "010203", -56},
        {"count over capacity", NMW_FIELD_BYTES_C16, 2, "0003 616263", -55},
        {"u32 count over the ceiling", NMW_FIELD_BYTES_C32, 0xFFFFFFFF, "01000001", -55},
        {"elements cut", NMW_FIELD_U16_ARRAY_C8, 4, "02 0001 00", -56},
        {"count cut", NMW_FIELD_U64_ARRAY_C16, 4, "00", -56},
        {"fewer bytes than strings", NMW_FIELD_STRINGS_C8, 4, "03 6100", -56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes rec = SpacedHex(c.record);
        uint64_t store[8] = {};
        NmwFieldDesc f{c.type, c.capacity, 0, store};
        EXPECT_EQ(nmw_unpack_fields(&f, 1, rec.data(), static_cast<int>(rec.size())), c.expected);
        EXPECT_EQ(nmw_errno(), c.expected);
    }
}

// Six bytes could hold three strings, so the list is accepted, but "cc" has no terminator. The
// call consumes the record and lowers the count to 2, so a caller must read f.count instead of
// trusting the announced 3.
TEST(FieldList, StringListCutByTheRecordEndKeepsItsCompleteStrings) {
    const Bytes rec = SpacedHex("03 6100 6200 6363");
    // Capacity 3 plus one slot for the end pointer.
    const char* slots[4] = {};
    NmwFieldDesc f{NMW_FIELD_STRINGS_C8, 3, 0, slots};
    EXPECT_EQ(nmw_unpack_fields(&f, 1, rec.data(), static_cast<int>(rec.size())), static_cast<int>(rec.size()));
    EXPECT_EQ(f.count, 2u);
    EXPECT_STREQ(slots[0], "a");
    EXPECT_STREQ(slots[1], "b");
    EXPECT_EQ(slots[2], reinterpret_cast<const char*>(rec.data() + rec.size()));
}

}  // namespace
