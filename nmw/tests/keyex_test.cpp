// Key exchange steps driven directly on connection records, with the peer's
// side computed in the test.
#include "nmw/tests/fake_conn.h"  // first: it sets the OpenSSL API level

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <cctype>
#include <cstring>
#include <string>

#include "nmw/core.h"
#include "nmw/hex.h"
#include "nmw/keyex.h"
#include "nmw/tests/nmw_fixture.h"

namespace {

using nmw_test::Be32Bytes;
using nmw_test::Bytes;
using nmw_test::Concat;
using nmw_test::FakeConn;
using nmw_test::HexBytes;
using nmw_test::TextBytes;

// Does the peer's arithmetic with the library's own function, whose results are checked against
// fixed texts in ModularExponentiationTexts. A negative result fails the calling test.
std::string ModExp(const std::string& base, const std::string& mod, const std::string& exp) {
    char out[kKeyexValueSize];
    EXPECT_GE(nmw_modexp_hex(base.c_str(), mod.c_str(), exp.c_str(), out, sizeof(out)), 0);
    return out;
}

Bytes KeyBytes(const std::string& shared, int n) {
    Bytes key(static_cast<size_t>(n), 0);
    nmw_hex_to_bytes(key.data(), n, shared.c_str());
    return key;
}

// Lays out the server's message: a status word, then generator, prime and public value, each as a
// big-endian length and its digits without a terminator. With 1, 256 and 256 digits that is 4 + 5
// + 260 + 260 = 529 bytes.
Bytes Offer(uint32_t status, const std::string& g, const std::string& p, const std::string& b) {
    return Concat({Be32Bytes(status), Be32Bytes(static_cast<uint32_t>(g.size())), TextBytes(g),
                   Be32Bytes(static_cast<uint32_t>(p.size())), TextBytes(p),
                   Be32Bytes(static_cast<uint32_t>(b.size())), TextBytes(b)});
}

// The prime with its last digit lowered by one: p - 1.
std::string PrimeMinusOne() {
    std::string s = kKeyexPrime;
    // Gives p - 1 only as long as the prime's last digit is 'f'.
    s.back() = 'e';
    return s;
}

// An empty text does not pass, so a missing value cannot slip through as valid digits.
bool IsUpperHex(const std::string& s) {
    for (char ch : s) {
        if (!std::isxdigit(static_cast<unsigned char>(ch)) || std::islower(static_cast<unsigned char>(ch))) return false;
    }
    return !s.empty();
}

class KeyExchange : public nmw_test::Middleware {
protected:
    // The server's side of the test: a fixed exponent.
    const std::string y_ = "1f2e3d4c5b6a79881f2e3d4c5b6a79881f2e3d4c";
    // The exponent is fixed, so this value is the same in every run and only the client's secret
    // varies.
    std::string ServerPublic() { return ModExp(kKeyexGenerator, kKeyexPrime, y_); }
};

TEST_F(KeyExchange, ClientHelloIsVersionAndKeyLength) {
    FakeConn c;
    ASSERT_EQ(keyex_start_client(c.get()), 0);
    // Version 0, then 16 as a big-endian word, the key length FakeConn sets in the record.
    EXPECT_EQ(FakeConn::Contents(&c->raw_send), HexBytes("00000000 00000010"));
    EXPECT_EQ(c->keyex_state, 1);
    FakeConn full;
    // The hello takes eight bytes. With room for seven it fails, and the state stays 0 as if the
    // step had not begun.
    FakeConn::Limit(&full->raw_send, 7);
    EXPECT_EQ(keyex_start_client(full.get()), -2);
    EXPECT_EQ(full->keyex_state, 0);
}

TEST_F(KeyExchange, ClientCompletesOnAnOfferThatArrivesInPieces) {
    FakeConn c;
    ASSERT_EQ(keyex_start_client(c.get()), 0);
    // Drops the hello, so that the send queue later holds the client's answer alone.
    FakeConn::Take(&c->raw_send);
    const std::string b = ServerPublic();
    const Bytes offer = Offer(0, kKeyexGenerator, kKeyexPrime, b);
    // Ten bytes end inside a length field: status (4), generator length (4), one generator digit
    // and the first byte of the prime's length.
    FakeConn::Put(&c->raw_recv, Bytes(offer.begin(), offer.begin() + 10));
    EXPECT_EQ(keyex_client_receive(c.get()), 0);
    // An incomplete offer is no error. Nothing is consumed, and the next call reads the offer
    // again from its start.
    EXPECT_EQ(nmw_sbuf_used(&c->raw_recv), 10);
    EXPECT_EQ(c->keyex_state, 1);
    FakeConn::Put(&c->raw_recv, Bytes(offer.begin() + 10, offer.end()));
    ASSERT_EQ(keyex_client_receive(c.get()), 0);
    EXPECT_EQ(c->keyex_state, kKeyexDone);
    EXPECT_EQ(nmw_sbuf_used(&c->raw_recv), 0);

    const Bytes answer = FakeConn::Contents(&c->raw_send);
    ASSERT_GE(answer.size(), 4u);
    const std::string a(answer.begin() + 4, answer.end());
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 4), Be32Bytes(static_cast<uint32_t>(a.size())));
    EXPECT_TRUE(IsUpperHex(a)) << a;
    EXPECT_LE(a.size(), 256u);
    // No zero byte in front: the value is written in as few whole bytes as it needs.
    EXPECT_NE(a.substr(0, 2), "00");
    EXPECT_EQ(std::strlen(c->secrets->keyex.secret), 40u);
    // Recomputes the public value from the stored secret, which proves that the two belong
    // together.
    EXPECT_EQ(a, ModExp(kKeyexGenerator, kKeyexPrime, c->secrets->keyex.secret));
    EXPECT_EQ(std::string(c->secrets->keyex.own_public), a);
    EXPECT_EQ(std::string(c->secrets->keyex.peer_public), b);
    EXPECT_EQ(std::string(c->secrets->keyex.generator), kKeyexGenerator);

    // The server's view of the shared value gives the same key bytes.
    const Bytes key = KeyBytes(ModExp(a, kKeyexPrime, y_), 16);
    // Both directions start from the same 16 key bytes.
    EXPECT_EQ(Bytes(c->secrets->decoder_key, c->secrets->decoder_key + 16), key);
    EXPECT_EQ(Bytes(c->secrets->encoder_key, c->secrets->encoder_key + 16), key);
}

// Offers the client refuses, each before it answers or installs a key.
TEST_F(KeyExchange, ClientRefusesBadOffers) {
    const std::string b = ServerPublic();
    const std::string p = kKeyexPrime;
    struct Case {
        const char* name;
        Bytes offer;
        int expected;
    };
    // A status other than 0 and unusable numbers give -19, texts too long for their fields -2.
    // Public values 0, 1 and p - 1 are refused because they would force the shared value to 0, 1
    // or one of 1 and p - 1, whatever the client's secret is. "zz" has no leading hexadecimal
    // digit and so reads as 0.
    const Case cases[] = {
        {"status 4", Offer(4, "2", p, b), -19},
        {"status 3", Offer(3, "2", p, b), -19},
        {"generator text of 63", Offer(0, std::string(63, '2'), p, b), -2},
        {"prime text of 1023", Offer(0, "2", std::string(1023, 'f'), b), -2},
        {"public text of 1023", Offer(0, "2", p, std::string(1023, 'f')), -2},
        {"length with the top bit", Concat({Be32Bytes(0), Be32Bytes(0x80000000u), Bytes(8, 0)}), -2},
        {"modulus 0", Offer(0, "2", "0", b), -19},
        {"empty modulus", Offer(0, "2", "", b), -19},
        {"generator 0", Offer(0, "0", p, b), -19},
        {"generator 1", Offer(0, "1", p, b), -19},
        {"empty generator", Offer(0, "", p, b), -19},
        {"public value 0", Offer(0, "2", p, "0"), -19},
        {"public value 1", Offer(0, "2", p, "01"), -19},
        {"public value p - 1", Offer(0, "2", p, PrimeMinusOne()), -19},
        {"public value p", Offer(0, "2", p, p), -19},
        {"public value not hexadecimal", Offer(0, "2", p, "zz"), -19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConn conn;
        // The state is set by hand instead of sending a hello, so the send queue starts empty and
        // any byte in it would be an answer.
        conn->keyex_state = 1;
        FakeConn::Put(&conn->raw_recv, c.offer);
        EXPECT_EQ(keyex_client_receive(conn.get()), c.expected);
        EXPECT_EQ(conn->keyex_state, 1);
        EXPECT_EQ(nmw_sbuf_used(&conn->raw_send), 0);
        EXPECT_EQ(Bytes(conn->secrets->decoder_key, conn->secrets->decoder_key + 16), Bytes(16, 0));
    }
}

TEST_F(KeyExchange, ClientStepStatesAndRoom) {
    FakeConn fresh;
    FakeConn::Put(&fresh->raw_recv, Offer(0, "2", kKeyexPrime, ServerPublic()));
    // The offer is complete, but the client has sent no hello and is still in state 0, so the step
    // itself is refused.
    EXPECT_EQ(keyex_client_receive(fresh.get()), -3);
    FakeConn full;
    full->keyex_state = 1;
    FakeConn::Put(&full->raw_recv, Offer(0, "2", kKeyexPrime, ServerPublic()));
    // An answer is four length bytes and up to 256 digits, so 100 bytes cannot take it. The queue
    // must stay empty, since half an answer would break the stream.
    FakeConn::Limit(&full->raw_send, 100);
    EXPECT_EQ(keyex_client_receive(full.get()), -18);
    EXPECT_EQ(nmw_sbuf_used(&full->raw_send), 0);
}

TEST_F(KeyExchange, ServerOffersTheFixedGroupAndAgreesWithTheClient) {
    FakeConn s;
    s->server_side = 1;
    FakeConn::Put(&s->raw_recv, HexBytes("00000000 00000010"));
    ASSERT_EQ(keyex_server_receive(s.get()), 0);
    EXPECT_EQ(s->keyex_state, 1);
    EXPECT_EQ(nmw_sbuf_used(&s->raw_recv), 0);

    // The client side answers the offer the server queued.
    FakeConn c;
    // The hello was typed in above for the server, so this client only needs the state that
    // follows it.
    c->keyex_state = 1;
    const Bytes offer = FakeConn::Take(&s->raw_send);
    EXPECT_EQ(Bytes(offer.begin(), offer.begin() + 4), Be32Bytes(0));
    const std::string b = std::string(s->secrets->keyex.own_public);
    // Rebuilding the offer from the stored public value checks every byte, including the three
    // lengths.
    EXPECT_EQ(offer, Offer(0, kKeyexGenerator, kKeyexPrime, b));
    EXPECT_TRUE(IsUpperHex(b));
    EXPECT_LE(b.size(), 256u);
    EXPECT_NE(b.substr(0, 2), "00");
    FakeConn::Put(&c->raw_recv, offer);
    ASSERT_EQ(keyex_client_receive(c.get()), 0);

    const Bytes answer = FakeConn::Take(&c->raw_send);
    // One byte short: the server waits with result 0 and finishes when the last byte comes.
    FakeConn::Put(&s->raw_recv, Bytes(answer.begin(), answer.end() - 1));
    EXPECT_EQ(keyex_server_receive(s.get()), 0);
    EXPECT_EQ(s->keyex_state, 1);
    FakeConn::Put(&s->raw_recv, Bytes(1, answer.back()));
    ASSERT_EQ(keyex_server_receive(s.get()), 0);
    EXPECT_EQ(s->keyex_state, kKeyexDone);
    EXPECT_EQ(Bytes(s->secrets->decoder_key, s->secrets->decoder_key + 16), Bytes(c->secrets->decoder_key, c->secrets->decoder_key + 16));
    EXPECT_EQ(Bytes(s->secrets->encoder_key, s->secrets->encoder_key + 16), Bytes(c->secrets->encoder_key, c->secrets->encoder_key + 16));
    // Two keys that were never written would be equal too, so the comparison above needs this
    // check.
    EXPECT_NE(Bytes(s->secrets->decoder_key, s->secrets->decoder_key + 16), Bytes(16, 0));
    // Once the exchange is done, another call is refused and does not start over.
    EXPECT_EQ(keyex_server_receive(s.get()), -3);
}

TEST_F(KeyExchange, ServerAnswersABadHelloWithItsStatus) {
    struct Case {
        const char* hello;
        uint32_t status;
    };
    // The first hello asks for a key of 0x18 = 24 bytes where the record has 16; the second names
    // version 1 instead of 0.
    for (const Case& c : {Case{"00000000 00000018", 4}, Case{"00000001 00000010", 3}}) {
        SCOPED_TRACE(c.hello);
        FakeConn s;
        s->server_side = 1;
        FakeConn::Put(&s->raw_recv, HexBytes(c.hello));
        // The server reports no error of its own: it sends a full offer carrying the status, and
        // the client gives up on reading it.
        ASSERT_EQ(keyex_server_receive(s.get()), 0);
        EXPECT_EQ(s->keyex_state, 1);
        EXPECT_EQ(FakeConn::Contents(&s->raw_send), Offer(c.status, kKeyexGenerator, kKeyexPrime, s->secrets->keyex.own_public));
    }
    FakeConn waiting;
    // Seven of the eight hello bytes: the server waits and sends nothing.
    FakeConn::Put(&waiting->raw_recv, HexBytes("00000000 000000"));
    EXPECT_EQ(keyex_server_receive(waiting.get()), 0);
    EXPECT_EQ(nmw_sbuf_used(&waiting->raw_send), 0);
    FakeConn full;
    FakeConn::Put(&full->raw_recv, HexBytes("00000000 00000010"));
    // An offer takes at most 529 bytes, so 799 would hold it. The refusal shows that the server
    // asks for a fixed amount of room beforehand, and the state stays 0.
    FakeConn::Limit(&full->raw_send, 799);
    EXPECT_EQ(keyex_server_receive(full.get()), -18);
    EXPECT_EQ(full->keyex_state, 0);
}

TEST_F(KeyExchange, ServerRefusesBadAnswers) {
    struct Case {
        const char* name;
        Bytes answer;
    };
    // A length over the limit is refused at once, without waiting for text that may never come. An
    // empty text reads as 0 and is refused like a written 0.
    const Case cases[] = {
        {"length over the limit, nothing behind it", Be32Bytes(1023)},
        {"length with the top bit", Be32Bytes(0xFFFFFFFFu)},
        {"public value 1", Concat({Be32Bytes(1), TextBytes("1")})},
        {"public value 0", Concat({Be32Bytes(0)})},
        {"public value p - 1", Concat({Be32Bytes(256), TextBytes(PrimeMinusOne())})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConn s;
        s->server_side = 1;
        FakeConn::Put(&s->raw_recv, HexBytes("00000000 00000010"));
        // A good hello first, because the server reads a public value only in state 1.
        ASSERT_EQ(keyex_server_receive(s.get()), 0);
        FakeConn::Put(&s->raw_recv, c.answer);
        EXPECT_EQ(keyex_server_receive(s.get()), -19);
        EXPECT_EQ(s->keyex_state, 1);
        EXPECT_EQ(Bytes(s->secrets->decoder_key, s->secrets->decoder_key + 16), Bytes(16, 0));
    }
}

TEST_F(KeyExchange, ModularExponentiationTexts) {
    struct Case {
        const char* base;
        const char* mod;
        const char* exp;
        int size;
        int result;
        const char* text;
    };
    // The result is the number of characters written, without the terminator. For 2^5 mod 17, 32 -
    // 17 = 15 is written as "0F", so 2. With an output of 4 bytes three digits fit beside the
    // terminator, and the last ones are cut.
    const Case cases[] = {
        {"2", "11", "5", 64, 2, "0F"},             // 32 mod 17, two digits a byte
        {"2", "11", "0", 64, 2, "01"},
        {"3", "1", "5", 64, 1, "0"},               // anything mod 1
        {"abcdef", "FFFFFFFFF", "1", 64, 6, "ABCDEF"},
        {"2x", "11zz", "5-", 64, 2, "0F"},         // only leading digits count
        {"", "11", "5", 64, 1, "0"},               // no digits: 0
        {"-5", "11", "1", 64, 1, "0"},             // a sign is not a digit
        {"abcdef", "FFFFFFFFF", "1", 4, 3, "ABC"},  // cut to the output
        {"2", "0", "5", 64, -1, ""},               // no result for modulus 0
        {"2", "", "5", 64, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.mod + " " + c.exp);
        char out[64];
        // Filled with 'X' so that the terminator, and the empty text on failure, must come from
        // the function and not from a buffer that was zero already.
        std::memset(out, 'X', sizeof(out));
        EXPECT_EQ(nmw_modexp_hex(c.base, c.mod, c.exp, out, c.size), c.result);
        EXPECT_STREQ(out, c.text);
    }
}

TEST_F(KeyExchange, FixedGroupIsASafePrimeOf1024Bits) {
    const std::string p = kKeyexPrime;
    EXPECT_EQ(p.size(), 256u);
    for (char ch : p) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(ch)) && !std::isupper(ch));
    EXPECT_EQ(std::strlen(kKeyexGenerator), 1u);
    BIGNUM* bn = nullptr;
    // The return value is the number of digits read: 256 digits of four bits make the 1024 bits
    // checked next.
    ASSERT_EQ(BN_hex2bn(&bn, kKeyexPrime), 256);
    EXPECT_EQ(BN_num_bits(bn), 1024);
    EXPECT_EQ(BN_check_prime(bn, nullptr, nullptr), 1);
    // p is odd, so the shift gives (p - 1) / 2. If that is prime too, 1 and p - 1 are the only
    // values of very small order, the ones the exchange steps refuse.
    BN_rshift1(bn, bn);
    EXPECT_EQ(BN_check_prime(bn, nullptr, nullptr), 1);
    BN_free(bn);
}

TEST_F(KeyExchange, KeyMaterialRunsThroughTheDigitsCyclically) {
    const uint8_t key[2] = {0x0A, 0xF9};
    char digits[5];
    ASSERT_EQ(nmw_key_to_hex(key, 2, digits, sizeof(digits)), 4);
    EXPECT_STREQ(digits, "0af9");
    // Four digits need five bytes with the terminator, so a size of 4 is refused instead of
    // cutting the text.
    EXPECT_EQ(nmw_key_to_hex(key, 2, digits, 4), -2);
    char material[kKeyMaterialLength + 1];
    ASSERT_EQ(nmw_make_key_material(digits, material, sizeof(material)), kKeyMaterialLength);
    // The digits 0, a, f, 9 give 0, 1, 6, 9: decimal digits stand for themselves, while 'a' counts
    // as 1 and 'f' as 6. The pattern repeats until the length is reached, and the resize cuts a
    // last partial round.
    std::string expected;
    while (expected.size() < static_cast<size_t>(kKeyMaterialLength)) expected += "0169";
    expected.resize(static_cast<size_t>(kKeyMaterialLength));
    EXPECT_EQ(std::string(material), expected);
    // One byte short, as there would be no room for the terminator.
    EXPECT_EQ(nmw_make_key_material(digits, material, kKeyMaterialLength), NMW_EINVAL);
}

}  // namespace
