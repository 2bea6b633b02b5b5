/*
 * Checks the digest code against published values, at the lengths where padding changes, and for
 * the wiping of its context. The first two tests go through DigestOf, which feeds a message in
 * chunks of a chosen size, so the same expected digest also proves that the split into calls has
 * no effect.
 */
#include "core/util/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const uint8_t digest[16]) {
    std::string text;
    char pair[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text += pair;
    }
    return text;
}

// Chunk must not be 0, or the loop would never advance. An empty message makes no Md5Update call
// at all, so its digest comes from padding alone.
std::string DigestOf(const std::string& message, size_t chunk) {
    Md5Context context;
    Md5Init(&context);
    for (size_t at = 0; at < message.size(); at += chunk) {
        Md5Update(&context, message.data() + at, std::min(chunk, message.size() - at));
    }
    uint8_t digest[16];
    Md5Final(digest, &context);
    return Hex(digest);
}

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, Rfc1321TestSuite) {
    const struct {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        // Whole, byte by byte and in uneven pieces across block edges.
        for (size_t chunk : {size_t{1000}, size_t{1}, size_t{7}, size_t{63}}) {
            EXPECT_EQ(DigestOf(c.message, chunk), c.digest) << '"' << c.message << "\" chunk " << chunk;
        }
    }
}

TEST(Md5, LengthsAroundThePaddingEdge) {
    // 55 bytes pad into the same block, 56 need a second one, 64 a full extra block.
    EXPECT_EQ(DigestOf(std::string(55, 'a'), 1000), "ef1772b6dff9a122358552954ad0df65");
    // With 56 bytes, the 0x80 byte and the 8 length bytes would need 65, one more than a block
    // holds.
    EXPECT_EQ(DigestOf(std::string(56, 'a'), 1000), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(DigestOf(std::string(64, 'a'), 1000), "014842d480b571495a4a0363793f7367");
}

TEST(Md5, FinalClearsTheContext) {
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, "abc", 3);
    uint8_t digest[16];
    Md5Final(digest, &context);
    // Looks at the raw bytes so that state, bit count and buffer are all covered.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&context);
    for (size_t i = 0; i < sizeof(context); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

}  // namespace
