// Record stages and parsers driven directly on a connection record; the
// enciphered records are checked against OpenSSL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/hex.h"
#include "nmw/proto.h"
#include "nmw/tests/fake_conn.h"

namespace {

using nmw_test::Be32Bytes;
using nmw_test::Bytes;
using nmw_test::Concat;
using nmw_test::FakeConn;
using nmw_test::HexBytes;
using nmw_test::TextBytes;

// The shared value of a key exchange, as text.
const char* const kKeyText = "AB990F12C3D4E5F60718293A4B5C6D7E8F";

// The 16 key bytes as they key the Rijndael cipher: every hexadecimal
// letter of a key byte counts nine less (a..f become 1..6).
Bytes RijndaelKey() {
    // These are the first 16 of the 17 bytes in kKeyText; the last one, 8F, is not part of this
    // key.
    Bytes key = HexBytes("AB990F12C3D4E5F60718293A4B5C6D7E");
    for (uint8_t& b : key) {
        const int hi = b >> 4;
        const int lo = b & 0xF;
        // Each half is mapped by itself: AB becomes 12, 0F becomes 06 and 99 stays 99.
        b = static_cast<uint8_t>(((hi > 9 ? hi - 9 : hi) << 4) | (lo > 9 ? lo - 9 : lo));
    }
    return key;
}

// Counts up by 13 modulo 256, starting 1, 14, 27. The bytes repeat after 256 positions at the
// earliest, so neighbouring cipher blocks differ and a swapped or repeated block is noticed.
Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 13 + 1);
    return b;
}

// Describes one cipher stage, so that the same test body can run over both ciphers. The block size
// also serves as the mark that tells them apart: 16 selects Rijndael and 8 Blowfish.
struct Stage {
    const char* name;
    NmwStageFunc encoder;
    NmwStageFunc decoder;
    int block;
    // The most plain bytes the encoder puts into a single record; what is queued beyond that waits
    // for the next call.
    int plain_max;
    int padded_max;
};

// A full Blowfish record pads 32752 bytes to 32760. For Rijndael 8168 is not a whole number of
// blocks and pads to 8176.
const Stage kBlowfish{"blowfish", nmw_blowfish_encoder, nmw_blowfish_decoder, 8, 32752, 32760};
const Stage kRijndael{"rijndael", nmw_rijndael_encoder, nmw_rijndael_decoder, 16, 8168, 8184};

// Deciphers the cipher text of a record by the OpenSSL reference.
Bytes Reference(const Stage& s, const conn_t* c, const Bytes& text) {
    if (s.block == 16) return nmw_test::AesEcb(RijndaelKey(), text, false);
    // Blowfish uses the key bytes as installed, without the mapping of RijndaelKey, so the
    // connection must have its key set before this is called.
    return nmw_test::BlowfishLeWords(Bytes(c->secrets->encoder_key, c->secrets->encoder_key + c->key_length), text, false);
}

// One record per size class through each stage: the wire form, the
// reference cipher and the way back through the decoder.
TEST(CipherStage, RecordsMatchTheReferenceAndReadBack) {
    // The sizes lie around the block limits of 8 and 16, where the padding changes, and end with
    // the largest record of the stage.
    for (const Stage& s : {kBlowfish, kRijndael}) {
        for (size_t n : {size_t{1}, size_t{7}, size_t{8}, size_t{15}, size_t{16}, size_t{17}, size_t{1000},
                         static_cast<size_t>(s.plain_max)}) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(n));
            FakeConn a;
            FakeConn b;
            nmw_conn_set_key(a.get(), kKeyText);
            nmw_conn_set_key(b.get(), kKeyText);
            const Bytes plain = Pattern(n);
            FakeConn::Put(&a->plain_send, plain);
            ASSERT_GT(s.encoder(a.get(), 1), 0);
            EXPECT_EQ(a->secrets->encoder_ready, 1);
            EXPECT_EQ(nmw_sbuf_used(&a->plain_send), 0);
            const Bytes wire = FakeConn::Contents(&a->raw_send);
            // Padding adds at least one byte, so a length of whole blocks gets a full block more.
            // With blocks of 16, 15 bytes become 16 and 16 become 32.
            const size_t padded = n / static_cast<size_t>(s.block) * static_cast<size_t>(s.block) +
                                  static_cast<size_t>(s.block);
            ASSERT_EQ(wire.size(), padded + 8);
            // The header is sent in clear: padded length first, then plain length, 4 bytes each
            // with the high byte first. For 17 bytes under Blowfish these are 24 and 17.
            EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 8),
                      Concat({Be32Bytes(static_cast<uint32_t>(padded)), Be32Bytes(static_cast<uint32_t>(n))}));
            Bytes expected = plain;
            // The padding consists of zero bytes, which the reference leaves behind the plain
            // text.
            expected.resize(padded, 0);
            EXPECT_EQ(Reference(s, a.get(), Bytes(wire.begin() + 8, wire.end())), expected);

            FakeConn::Put(&b->raw_recv, wire);
            // The decoder returns the plain length and drops the padding; the encoder's positive
            // result is the size of the whole record instead.
            ASSERT_EQ(s.decoder(b.get(), 1), static_cast<int>(n));
            EXPECT_EQ(FakeConn::Contents(&b->plain_recv), plain);
            EXPECT_EQ(nmw_sbuf_used(&b->raw_recv), 0);
        }
    }
}

// The decoder deciphers into the plain queue behind what it holds, moving
// the held bytes to the queue's start when the room lies there.
TEST(CipherStage, DecoderAppendsBehindHeldBytes) {
    for (const Stage& s : {kBlowfish, kRijndael}) {
        SCOPED_TRACE(s.name);
        FakeConn a(200);
        FakeConn b(200);
        nmw_conn_set_key(a.get(), kKeyText);
        nmw_conn_set_key(b.get(), kKeyText);
        const Bytes plain = Pattern(37);
        FakeConn::Put(&a->plain_send, plain);
        ASSERT_GT(s.encoder(a.get(), 1), 0);
        FakeConn::Put(&b->plain_recv, Bytes(190, 0x55));
        // The 10 bytes left sit at offsets 180 to 189, so 37 more behind them would reach 227,
        // past a queue of 200. They fit once the held bytes have moved to the front.
        nmw_sbuf_consume(&b->plain_recv, nullptr, 180);  // 10 held, near the queue's end
        FakeConn::Put(&b->raw_recv, FakeConn::Take(&a->raw_send));
        ASSERT_EQ(s.decoder(b.get(), 1), 37);
        EXPECT_EQ(FakeConn::Contents(&b->plain_recv), Concat({Bytes(10, 0x55), plain}));
    }
}

TEST(CipherStage, LongQueuesLeaveInRecordsOfTheStageMaximum) {
    // What is queued at the start and the header values of the two records it must leave in.
    struct Case {
        Stage stage;
        size_t queued;
        uint32_t first_padded;
        uint32_t second_padded;
        uint32_t second_plain;
    };
    // From 8200 bytes Rijndael takes 8168 and leaves 32, which pad to 48. From 32760 Blowfish
    // takes 32752 and leaves 8, which pad to 16.
    const Case cases[] = {{kRijndael, 8200, 8176, 48, 32}, {kBlowfish, 32760, 32760, 16, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage.name);
        FakeConn a;
        nmw_conn_set_key(a.get(), kKeyText);
        FakeConn::Put(&a->plain_send, Pattern(c.queued));
        ASSERT_GT(c.stage.encoder(a.get(), 1), 0);
        // Taking the record off the raw queue makes room, so the next call can write the second
        // one.
        const Bytes first = FakeConn::Take(&a->raw_send);
        EXPECT_EQ(Bytes(first.begin(), first.begin() + 8),
                  Concat({Be32Bytes(c.first_padded), Be32Bytes(static_cast<uint32_t>(c.stage.plain_max))}));
        ASSERT_GT(c.stage.encoder(a.get(), 1), 0);
        const Bytes second = FakeConn::Take(&a->raw_send);
        EXPECT_EQ(Bytes(second.begin(), second.begin() + 8),
                  Concat({Be32Bytes(c.second_padded), Be32Bytes(c.second_plain)}));
        EXPECT_EQ(c.stage.encoder(a.get(), 1), 0);  // nothing queued: no record
        EXPECT_EQ(nmw_sbuf_used(&a->raw_send), 0);
    }
}

TEST(CipherStage, EncoderWaitsForRoomInTheRawQueue) {
    for (const Stage& s : {kBlowfish, kRijndael}) {
        SCOPED_TRACE(s.name);
        FakeConn a;
        nmw_conn_set_key(a.get(), kKeyText);
        FakeConn::Put(&a->plain_send, Pattern(20));
        // Blocks, padding and header for 20 bytes: 16 + 8 + 8 = 32 for Blowfish and 16 + 16 + 8 =
        // 40 for Rijndael.
        const int record = 20 / s.block * s.block + s.block + 8;
        // Earlier records still on the raw queue leave one byte too few.
        FakeConn::Put(&a->raw_send, Bytes(static_cast<size_t>(nmw_sbuf_space(&a->raw_send) - record + 1), 0));
        EXPECT_EQ(s.encoder(a.get(), 1), 0);
        // Waiting is not an error: the result is 0 and the plain bytes stay queued, so a later
        // call can retry with the same data.
        EXPECT_EQ(nmw_sbuf_used(&a->plain_send), 20);
        nmw_sbuf_consume(&a->raw_send, nullptr, 1);
        EXPECT_EQ(s.encoder(a.get(), 1), record);
    }
}

// Headers no peer should send: each ends the connection with its code;
// nothing is consumed and nothing reaches the plain queue.
TEST(CipherStage, DecoderRefusesBadHeaders) {
    // Marks a header that is valid for this stage; the loop skips it. It cannot collide with an
    // expected code, as those are negative.
    constexpr int kAccepted = 1;
    struct Case {
        const char* name;
        uint32_t padded;
        uint32_t plain;
        int blowfish;
        int rijndael;
    };
    // The limits differ by stage: 8200 is 1025 whole Blowfish blocks but over the Rijndael
    // maximum, and 24 is three blocks of 8 but not a multiple of 16. Both lengths are read as
    // signed numbers, so 0xFFFFFFFF counts as -1.
    const Case cases[] = {
        {"negative padded length", 0x80000000u, 0, -22, -22},
        {"padded length over the Rijndael maximum", 8200, 0, kAccepted, -2},
        {"padded length over the Blowfish maximum", 32768, 0, -2, -2},
        {"padded length not whole Rijndael blocks", 24, 0, kAccepted, -23},
        {"padded length not whole blocks", 20, 0, -23, -23},
        {"plain length above the padded", 16, 17, -24, -24},
        {"negative plain length", 16, 0xFFFFFFFFu, -24, -24},
    };
    for (const Case& c : cases) {
        for (const Stage& s : {kBlowfish, kRijndael}) {
            const int expected = s.block == 8 ? c.blowfish : c.rijndael;
            if (expected == kAccepted) continue;
            SCOPED_TRACE(std::string(c.name) + " " + s.name);
            FakeConn a;
            nmw_conn_set_key(a.get(), kKeyText);
            // The 8200 bytes behind the header complete the records of the shorter cases. The one
            // announcing 32768 is still incomplete, so a length over the maximum must be refused
            // without waiting for the rest.
            FakeConn::Put(&a->raw_recv, Concat({Be32Bytes(c.padded), Be32Bytes(c.plain), Bytes(8200, 0x11)}));
            EXPECT_EQ(s.decoder(a.get(), 1), expected);
            EXPECT_EQ(nmw_errno(), expected);
            EXPECT_EQ(nmw_sbuf_used(&a->plain_recv), 0);
            EXPECT_EQ(nmw_sbuf_used(&a->raw_recv), 8 + 8200);
        }
    }
    // A Rijndael header announcing 24 bytes is refused once its bytes are there.
    FakeConn a;
    // With 23 of the 24 bytes present the decoder still waits, and the last byte turns the result
    // into -23. No key is installed, as the refusal comes before deciphering.
    FakeConn::Put(&a->raw_recv, Concat({Be32Bytes(24), Be32Bytes(0), Bytes(23, 0)}));
    EXPECT_EQ(nmw_rijndael_decoder(a.get(), 1), 0);
    FakeConn::Put(&a->raw_recv, Bytes(1, 0));
    EXPECT_EQ(nmw_rijndael_decoder(a.get(), 1), -23);
}

TEST(CipherStage, DecoderWaitsForTheWholeRecordAndForPlainRoom) {
    for (const Stage& s : {kBlowfish, kRijndael}) {
        SCOPED_TRACE(s.name);
        FakeConn a;
        FakeConn b;
        nmw_conn_set_key(a.get(), kKeyText);
        nmw_conn_set_key(b.get(), kKeyText);
        const Bytes plain = Pattern(100);
        FakeConn::Put(&a->plain_send, plain);
        ASSERT_GT(s.encoder(a.get(), 1), 0);
        const Bytes wire = FakeConn::Take(&a->raw_send);
        // Feeds all bytes but the last one by one. Each call must return 0 and leave the bytes
        // queued, including those calls that see just a part of the header.
        for (size_t i = 0; i + 1 < wire.size(); ++i) {
            FakeConn::Put(&b->raw_recv, Bytes(1, wire[i]));
            ASSERT_EQ(s.decoder(b.get(), 1), 0);
        }
        EXPECT_EQ(nmw_sbuf_used(&b->raw_recv), static_cast<int>(wire.size() - 1));
        // The cipher key is prepared when the first whole record is deciphered, not while the
        // decoder waits.
        EXPECT_EQ(b->secrets->decoder_ready, 0);
        FakeConn::Put(&b->raw_recv, Bytes(1, wire.back()));
        // Room is measured against the plain length: 100 free bytes are enough although the record
        // pads to 104 or 112, and 99 are not.
        FakeConn::Limit(&b->plain_recv, 99);
        EXPECT_EQ(s.decoder(b.get(), 1), 0);
        FakeConn::Limit(&b->plain_recv, 100);
        EXPECT_EQ(s.decoder(b.get(), 1), 100);
        EXPECT_EQ(FakeConn::Contents(&b->plain_recv), plain);
    }
}

// The encoder itself corrects the length stored in the connection, so a length of 32 set earlier
// reads 16 after the first record, which the 16-byte reference key deciphers.
TEST(CipherStage, RijndaelLowersALongerKeyLengthTo16) {
    FakeConn a;
    a->key_length = 32;
    nmw_conn_set_key(a.get(), kKeyText);
    FakeConn::Put(&a->plain_send, Pattern(16));
    ASSERT_GT(nmw_rijndael_encoder(a.get(), 1), 0);
    EXPECT_EQ(a->key_length, 16);
    const Bytes wire = FakeConn::Contents(&a->raw_send);
    Bytes expected = Pattern(16);
    expected.resize(32, 0);
    EXPECT_EQ(nmw_test::AesEcb(RijndaelKey(), Bytes(wire.begin() + 8, wire.end()), false), expected);
}

// These stages return 0 even when they have moved bytes, so progress shows in the queues and not
// in the result.
TEST(CipherStage, PlainStagesCopyUnchanged) {
    FakeConn a;
    FakeConn::Put(&a->raw_recv, TextBytes("hello"));
    EXPECT_EQ(nmw_plain_decoder(a.get(), 1), 0);
    EXPECT_EQ(FakeConn::Contents(&a->plain_recv), TextBytes("hello"));
    FakeConn::Put(&a->plain_send, Pattern(9000));
    EXPECT_EQ(nmw_plain_encoder(a.get(), 1), 0);
    // A single call moves 8192 of the 9000 bytes and leaves 808. The next one finds room for 3 and
    // moves just those.
    EXPECT_EQ(nmw_sbuf_used(&a->raw_send), 8192);
    FakeConn::Limit(&a->raw_send, 3);
    EXPECT_EQ(nmw_plain_encoder(a.get(), 1), 0);
    EXPECT_EQ(nmw_sbuf_used(&a->raw_send), 8195);
}

// ---- parsers ----

struct Records {
    // The parsers call a plain function, which has no access to the fixture, so the records are
    // kept in static storage. It lives on between tests, and Parser::SetUp clears it.
    static std::vector<std::string>& Get() {
        static std::vector<std::string> r;
        return r;
    }
    // What Keep returns to the parser; a test sets it to see whether the parser passes it on.
    static int result;
    static int Keep(conn_t*, uint32_t, const unsigned char* record, int length) {
        Get().emplace_back(reinterpret_cast<const char*>(record), static_cast<size_t>(length));
        return result;
    }
};
int Records::result = 0;

class Parser : public ::testing::Test {
protected:
    void SetUp() override {
        Records::Get().clear();
        Records::result = 0;
        conn_->record_callback = Records::Keep;
    }
    void Feed(const Bytes& b) { FakeConn::Put(&conn_->plain_recv, b); }
    int Left() { return nmw_sbuf_used(&conn_->plain_recv); }
    FakeConn conn_;
};

TEST_F(Parser, Len16HandsOnOneWholeRecordPerCall) {
    // Announces 3 bytes and delivers 2, so the parser must wait and leave the 4 bytes queued,
    // length included.
    Feed(HexBytes("0003 4142"));
    EXPECT_EQ(nmw_protocol_parser_len16(conn_.get(), 1), 0);
    EXPECT_TRUE(Records::Get().empty());
    EXPECT_EQ(Left(), 4);
    // The 43 completes "ABC"; an empty record and the record "X" follow in the same piece. After
    // the first call their 2 + 3 bytes remain, which shows that a call takes one record even when
    // more are complete.
    Feed(HexBytes("43 0000 0001 58"));
    EXPECT_EQ(nmw_protocol_parser_len16(conn_.get(), 1), 0);
    EXPECT_EQ(Left(), 5);
    EXPECT_EQ(nmw_protocol_parser_len16(conn_.get(), 1), 0);
    EXPECT_EQ(nmw_protocol_parser_len16(conn_.get(), 1), 0);
    EXPECT_EQ(Records::Get(), (std::vector<std::string>{"ABC", "", "X"}));
    EXPECT_EQ(Left(), 0);

    // The record is consumed although its callback fails. Without a callback it is consumed as
    // well, and the result is 0.
    Records::result = -7;
    Feed(HexBytes("0001 41"));
    EXPECT_EQ(nmw_protocol_parser_len16(conn_.get(), 1), -7);
    EXPECT_EQ(Left(), 0);
    conn_->record_callback = nullptr;
    Feed(HexBytes("0001 41"));
    EXPECT_EQ(nmw_protocol_parser_len16(conn_.get(), 1), 0);
    EXPECT_EQ(Left(), 0);
}

TEST_F(Parser, Len32RefusesRecordsOverItsLimit) {
    // The record "AB" is followed by three of the four length bytes, so the second call has to
    // wait for the rest of the length.
    Feed(HexBytes("00000002 4142 000000"));
    EXPECT_EQ(nmw_protocol_parser_len32(conn_.get(), 1), 0);
    EXPECT_EQ(nmw_protocol_parser_len32(conn_.get(), 1), 0);
    EXPECT_EQ(Records::Get(), (std::vector<std::string>{"AB"}));
    Feed(HexBytes("01"));
    EXPECT_EQ(nmw_protocol_parser_len32(conn_.get(), 1), 0);  // waits for 1 byte
    // Empties the queue by hand to drop the unfinished record, so that the next length is read
    // from its first byte.
    conn_->plain_recv.start = conn_->plain_recv.end = 0;
    // Four bytes announce 1073741825, and the refusal comes from the length alone, without waiting
    // for content.
    Feed(HexBytes("40000001"));
    EXPECT_EQ(nmw_protocol_parser_len32(conn_.get(), 1), -24);
    EXPECT_EQ(nmw_errno(), -24);
}

TEST_F(Parser, TextLinesEndWithLineFeedOrCarriageReturnLineFeed) {
    Feed(TextBytes("ab\r\ncd\n\r\nx\ry"));
    // Each call takes one line: "ab", "cd" and the empty one, without their line ends. The fourth
    // finds no line feed and returns 0. A carriage return inside a line does not end it, so "x\ry"
    // stays queued.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nmw_protocol_parser_text(conn_.get(), 1), 0);
    EXPECT_EQ(Records::Get(), (std::vector<std::string>{"ab", "cd", ""}));
    EXPECT_EQ(FakeConn::Contents(&conn_->plain_recv), TextBytes("x\ry"));
}

TEST_F(Parser, RawHandsOnEverythingAndNeedsACallback) {
    // With an empty queue the parser returns 0 and does not call back, so no empty record is kept.
    EXPECT_EQ(nmw_protocol_parser_raw(conn_.get(), 1), 0);
    Feed(TextBytes("abc"));
    Records::result = 3;
    EXPECT_EQ(nmw_protocol_parser_raw(conn_.get(), 1), 3);
    EXPECT_EQ(Records::Get(), (std::vector<std::string>{"abc"}));
    conn_->record_callback = nullptr;
    Feed(TextBytes("d"));
    // The length parser drops a record without a callback and returns 0, but this one reports an
    // error.
    EXPECT_EQ(nmw_protocol_parser_raw(conn_.get(), 1), NMW_ENOCALLBACK);
}

TEST(MessageRecord, ValidityCheck) {
    struct Case {
        std::string record;
        bool valid;
    };
    // A record needs at least two bytes, and these must not be FFFF; whatever follows makes no
    // difference in these cases.
    const Case cases[] = {{"", false}, {"41", false}, {"FFFF", false}, {"FFFF 00", false},
                          {"0000", true}, {"FFFE", true}, {"0102 030405", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const Bytes rec = HexBytes(c.record);
        const uint8_t dummy = 0;
        EXPECT_EQ(IsValidMessageRecord(rec.empty() ? &dummy : rec.data(), static_cast<int>(rec.size())), c.valid);
    }
}

TEST(KeyInstall, KeyTextConversion) {
    struct Case {
        const char* text;
        int count;
        int written;
        std::string bytes;  // the whole output of 4 bytes, first filled with 77
    };
    // A leading 0x or 0X is skipped. An odd last digit becomes the high half of a byte, so "abc"
    // gives AB C0, but a single digit gives nothing. Other characters count as zero: "zz1G" gives
    // 00 10. Conversion ends at the given count or at the end of the text, and bytes behind that
    // keep their 77.
    const Case cases[] = {
        {"0x0102", 2, 2, "01027777"}, {"0X0102", 2, 2, "01027777"}, {"abc", 2, 2, "ABC07777"},
        {"0102", 4, 2, "01027777"},   {"a", 4, 0, "77777777"},      {"", 4, 0, "77777777"},
        {"0x", 4, 0, "77777777"},     {"0x5", 4, 0, "77777777"},    {"zz1G", 4, 2, "00107777"},
        {"123456789a", 2, 2, "12347777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t out[4] = {0x77, 0x77, 0x77, 0x77};
        EXPECT_EQ(nmw_hex_to_bytes(out, c.count, c.text), c.written);
        EXPECT_EQ(Bytes(out, out + 4), HexBytes(c.bytes));
    }
}

TEST(KeyInstall, BothDirectionsTakeKeyLengthBytesAndTheExchangeIsCounted) {
    FakeConn a;
    a->key_length = 4;
    // The key text has five bytes and the key length is 4, so this marker must survive behind the
    // decoder key.
    a->secrets->decoder_key[4] = 0x77;
    // The counter belongs to the middleware and not to the connection, so earlier tests may have
    // raised it and the difference is compared.
    const uint64_t before = nmw_stat().keyex;
    nmw_conn_set_key(a.get(), "0x0102030405");
    EXPECT_EQ(Bytes(a->secrets->decoder_key, a->secrets->decoder_key + 5), HexBytes("0102030477"));
    EXPECT_EQ(Bytes(a->secrets->encoder_key, a->secrets->encoder_key + 4), HexBytes("01020304"));
    EXPECT_EQ(nmw_stat().keyex, before + 1);
    EXPECT_EQ(nmw_errno(), 0);
}

}  // namespace
