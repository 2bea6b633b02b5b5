// Blowfish, Rijndael and SHA-1 against published vectors and against
// OpenSSL's output on random inputs.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "nmw/blowfish.h"
#include "nmw/rijndael.h"
#include "nmw/sha1.h"

namespace {

// Reads two digits at a time in either letter case, so "f0e1" gives the bytes 0xf0 and 0xe1. An
// odd digit at the end is dropped.
std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// Writes lower-case digits, so expected strings compared with the result must be lower case too.
// The buffer holds two digits and the terminator.
std::string ToHex(const uint8_t* p, size_t n) {
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof(buf), "%02x", p[i]);
        s += buf;
    }
    return s;
}

// The first byte becomes the most significant one: 01 23 45 67 gives 0x01234567. Widening to an
// unsigned type before the shift keeps a high first byte out of the sign bit of an int.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Takes the low eight bits of one draw per byte. The callers seed the generator with constants, so
// a failing case comes back on the next run.
std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// ---- Blowfish ----

TEST(Blowfish, SelfTestPasses) {
    BlowfishContext ctx;
    EXPECT_EQ(blowfish_test(&ctx), 0);
}

TEST(Blowfish, PublishedVectorsWithBigEndianWords) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    // The keys run from 1 to 24 bytes, so the key length passed to init matters as well as the
    // key's content.
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
        {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
        {"f0", "fedcba9876543210", "f9ad597c49db005e"},
        {"f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677", "fedcba9876543210", "05044b62fa52d080"},
    };
    for (const auto& c : cases) {
        const auto key = Hex(c.key);
        const auto plain = Hex(c.plain);
        const auto expected = Hex(c.cipher);
        BlowfishContext ctx;
        ASSERT_EQ(blowfish_init(&ctx, key.data(), static_cast<int>(key.size())), 0);
        // The cipher works on two 32-bit halves in place. Loading them big-endian matches the byte
        // order in which the vectors are written, and the encrypted halves can go straight into
        // decrypt, which must restore the plain block.
        uint32_t l = Be32(plain.data());
        uint32_t r = Be32(plain.data() + 4);
        blowfish_encrypt(&ctx, &l, &r);
        EXPECT_EQ(l, Be32(expected.data())) << c.key;
        EXPECT_EQ(r, Be32(expected.data() + 4)) << c.key;
        blowfish_decrypt(&ctx, &l, &r);
        EXPECT_EQ(l, Be32(plain.data()));
        EXPECT_EQ(r, Be32(plain.data() + 4));
    }
}

TEST(Blowfish, SevenByteKeyIsUsedCyclically) {
    // A 7-byte key gives the same schedule as that key repeated to 72 bytes.
    const uint8_t key[7] = {1, 2, 3, 4, 5, 6, 7};
    // Blowfish mixes the key into 18 subkeys of four bytes, which makes 72 bytes, so this array
    // covers one full pass. The second subkey already wraps around: it takes the bytes 5, 6, 7, 1.
    uint8_t repeated[72];
    for (int i = 0; i < 72; ++i) repeated[i] = key[i % 7];
    BlowfishContext a;
    BlowfishContext b;
    ASSERT_EQ(blowfish_init(&a, key, 7), 0);
    ASSERT_EQ(blowfish_init(&b, repeated, 72), 0);
    // Comparing the whole contexts covers the S-boxes as well as the subkeys, without encrypting
    // anything.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
}

TEST(Blowfish, RefusesEmptyKey) {
    BlowfishContext ctx;
    // The pointer is valid here, so the first refusal can come only from the length; the second
    // call has a good length and a null key.
    const uint8_t key[1] = {0};
    EXPECT_EQ(blowfish_init(&ctx, key, 0), -1);
    EXPECT_EQ(blowfish_init(&ctx, nullptr, 4), -1);
}

TEST(Blowfish, MatchesOpenSslOnRandomKeysAndBlocks) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 50; ++round) {
        // Gives lengths from 1 to 56 bytes, and 56 is the longest key Blowfish defines.
        const int key_len = 1 + static_cast<int>(rng() % 56);
        const auto key = RandomBytes(rng, key_len);
        BlowfishContext ours;
        ASSERT_EQ(blowfish_init(&ours, key.data(), key_len), 0);
        BF_KEY ref;
        BF_set_key(&ref, key_len, key.data());
        for (int i = 0; i < 20; ++i) {
            uint32_t l = rng();
            uint32_t r = rng();
            // The block is copied before our cipher overwrites l and r. Both sides take the halves
            // as 32-bit numbers, so no byte order conversion is needed.
            BF_LONG data[2] = {l, r};
            BF_encrypt(data, &ref);
            blowfish_encrypt(&ours, &l, &r);
            ASSERT_EQ(l, data[0]);
            ASSERT_EQ(r, data[1]);
        }
    }
}

// ---- Rijndael ----

struct AesCase {
    const char* key;
    const char* plain;
    const char* cipher;
};

TEST(Rijndael, Fips197AndKnownAnswerVectorsBothWays) {
    const AesCase cases[] = {
        // FIPS-197 appendices B and C
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
        // known-answer tests: all-zero keys and blocks, first variable-text vector
        {"00000000000000000000000000000000", "00000000000000000000000000000000", "66e94bd4ef8a2c3b884cfa59ca342b2e"},
        {"000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
         "aae06992acbf52a3e8f4a96ec9300bd7"},
        {"0000000000000000000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
         "dc95c078a2408989ad48a21492842087"},
        {"00000000000000000000000000000000", "80000000000000000000000000000000", "3ad78e726c1ec02b7ebfe92b23d9ec34"},
    };
    for (const auto& c : cases) {
        // Each hex digit stands for four bits: 32, 48 and 64 digits give 128, 192 and 256.
        const int bits = static_cast<int>(std::strlen(c.key)) * 4;
        RijndaelKeyInstance enc;
        RijndaelKeyInstance dec;
        RijndaelCipherInstance cipher;
        // A key instance is made for one direction, so a round trip in this mode needs two of
        // them.
        ASSERT_EQ(rijndael_make_key(&enc, RIJNDAEL_DIR_ENCRYPT, bits, c.key), RIJNDAEL_OK);
        ASSERT_EQ(rijndael_make_key(&dec, RIJNDAEL_DIR_DECRYPT, bits, c.key), RIJNDAEL_OK);
        ASSERT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_ECB, nullptr), RIJNDAEL_OK);
        const auto plain = Hex(c.plain);
        uint8_t out[16];
        // The block calls take and return lengths in bits, so one block is 128. The pad calls
        // further down count bytes.
        ASSERT_EQ(rijndael_block_encrypt(&cipher, &enc, plain.data(), 128, out), 128);
        EXPECT_EQ(ToHex(out, 16), c.cipher) << c.key;
        uint8_t back[16];
        ASSERT_EQ(rijndael_block_decrypt(&cipher, &dec, out, 128, back), 128);
        EXPECT_EQ(ToHex(back, 16), c.plain) << c.key;
    }
}

TEST(Rijndael, MakeKeyRefusesBadInput) {
    RijndaelKeyInstance key;
    const char* good = "000102030405060708090a0b0c0d0e0f";
    // The text is valid here, so the size of 100 bits is the reason for the refusal.
    EXPECT_EQ(rijndael_make_key(&key, RIJNDAEL_DIR_ENCRYPT, 100, good), RIJNDAEL_BAD_KEY_MAT);
    // The last of the 32 digits is a g, so the check has to reach the end of the key text.
    EXPECT_EQ(rijndael_make_key(&key, RIJNDAEL_DIR_ENCRYPT, 128, "000102030405060708090a0b0c0d0e0g"),
              RIJNDAEL_BAD_KEY_MAT);
    // A 256-bit key needs 64 digits and the text stops after 32.
    EXPECT_EQ(rijndael_make_key(&key, RIJNDAEL_DIR_ENCRYPT, 256, good), RIJNDAEL_BAD_KEY_MAT);  // too short
    EXPECT_EQ(rijndael_make_key(&key, 2, 128, good), RIJNDAEL_BAD_KEY_DIR);
    EXPECT_EQ(rijndael_make_key(nullptr, RIJNDAEL_DIR_ENCRYPT, 128, good), RIJNDAEL_BAD_KEY_INSTANCE);
    // Only key_len / 4 digits are read: trailing text is ignored.
    EXPECT_EQ(rijndael_make_key(&key, RIJNDAEL_DIR_ENCRYPT, 128, "000102030405060708090a0b0c0d0e0fzz"), RIJNDAEL_OK);
    // The stored text ends after 32 digits, without the two extra characters of the call above.
    EXPECT_STREQ(key.key_material, good);
}

TEST(Rijndael, CipherInitAndStateErrors) {
    RijndaelCipherInstance cipher;
    // Neither 0 nor 4 names a mode.
    EXPECT_EQ(rijndael_cipher_init(&cipher, 0, nullptr), RIJNDAEL_BAD_CIPHER_MODE);
    EXPECT_EQ(rijndael_cipher_init(&cipher, 4, nullptr), RIJNDAEL_BAD_CIPHER_MODE);
    // The 17th character of the vector is not a hex digit. A bad vector is reported as a bad
    // cipher instance, unlike a bad key text.
    EXPECT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_CBC, "0001020304050607x8090a0b0c0d0e0f"),
              RIJNDAEL_BAD_CIPHER_INSTANCE);
    // The calls above failed, so the cipher is set up properly here; the errors below then come
    // from the arguments under test.
    ASSERT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_ECB, nullptr), RIJNDAEL_OK);

    RijndaelKeyInstance enc;
    RijndaelKeyInstance dec;
    const char* k = "2b7e151628aed2a6abf7158809cf4f3c";
    ASSERT_EQ(rijndael_make_key(&enc, RIJNDAEL_DIR_ENCRYPT, 128, k), RIJNDAEL_OK);
    ASSERT_EQ(rijndael_make_key(&dec, RIJNDAEL_DIR_DECRYPT, 128, k), RIJNDAEL_OK);
    uint8_t in[32] = {};
    uint8_t out[48];
    // A key made for the other direction is refused in ECB, by the block calls and the pad calls
    // alike.
    EXPECT_EQ(rijndael_block_encrypt(&cipher, &dec, in, 128, out), RIJNDAEL_BAD_CIPHER_STATE);
    EXPECT_EQ(rijndael_block_decrypt(&cipher, &enc, in, 128, out), RIJNDAEL_BAD_CIPHER_STATE);
    EXPECT_EQ(rijndael_block_encrypt(nullptr, &enc, in, 128, out), RIJNDAEL_BAD_CIPHER_STATE);
    EXPECT_EQ(rijndael_block_encrypt(&cipher, nullptr, in, 128, out), RIJNDAEL_BAD_CIPHER_STATE);
    EXPECT_EQ(rijndael_pad_encrypt(&cipher, &dec, in, 16, out), RIJNDAEL_BAD_CIPHER_STATE);
    EXPECT_EQ(rijndael_pad_decrypt(&cipher, &enc, in, 16, out), RIJNDAEL_BAD_CIPHER_STATE);
    // Empty input and partial blocks.
    EXPECT_EQ(rijndael_block_encrypt(&cipher, &enc, in, 0, out), 0);
    // 255 bits hold one whole block; the other 127 bits are left out and the return value says
    // 128.
    EXPECT_EQ(rijndael_block_encrypt(&cipher, &enc, in, 255, out), 128);
    // Padded data comes in whole blocks, so 17 bytes cannot be valid.
    EXPECT_EQ(rijndael_pad_decrypt(&cipher, &dec, in, 17, out), RIJNDAEL_BAD_DATA);
    // CFB1 has no padding form.
    ASSERT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_CFB1, nullptr), RIJNDAEL_OK);
    // The key has the right direction here, so the mode alone causes the refusal.
    EXPECT_EQ(rijndael_pad_encrypt(&cipher, &enc, in, 16, out), RIJNDAEL_BAD_CIPHER_STATE);
}

TEST(Rijndael, PaddingOfAWholeBlockAddsSixteenSixteens) {
    RijndaelKeyInstance enc;
    RijndaelKeyInstance dec;
    RijndaelCipherInstance cipher;
    const char* k = "000102030405060708090a0b0c0d0e0f";
    ASSERT_EQ(rijndael_make_key(&enc, RIJNDAEL_DIR_ENCRYPT, 128, k), RIJNDAEL_OK);
    ASSERT_EQ(rijndael_make_key(&dec, RIJNDAEL_DIR_DECRYPT, 128, k), RIJNDAEL_OK);
    ASSERT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_ECB, nullptr), RIJNDAEL_OK);
    uint8_t in[16];
    for (int i = 0; i < 16; ++i) in[i] = static_cast<uint8_t>(i);
    uint8_t out[32];
    // Input that already fills a block still gets a full block of padding, otherwise the reader
    // could not tell data from padding. The output buffer therefore needs 16 bytes more than the
    // input.
    ASSERT_EQ(rijndael_pad_encrypt(&cipher, &enc, in, 16, out), 32);
    uint8_t second[16];
    // ECB blocks do not depend on each other, so the second one can be deciphered alone. The plain
    // block call leaves the padding in place to be looked at.
    ASSERT_EQ(rijndael_block_decrypt(&cipher, &dec, out + 16, 128, second), 128);
    for (uint8_t b : second) EXPECT_EQ(b, 16);
    // The padded form reads back whole, in ECB as in CBC.
    uint8_t back[32];
    // Of the 32 bytes, the 16 of padding are taken off, which leaves the length of the input.
    EXPECT_EQ(rijndael_pad_decrypt(&cipher, &dec, out, 32, back), 16);
    EXPECT_EQ(std::memcmp(back, in, 16), 0);
}

TEST(Rijndael, PadDecryptRefusesDamagedPadding) {
    RijndaelKeyInstance enc;
    RijndaelKeyInstance dec;
    RijndaelCipherInstance cipher;
    const char* k = "000102030405060708090a0b0c0d0e0f";
    ASSERT_EQ(rijndael_make_key(&enc, RIJNDAEL_DIR_ENCRYPT, 128, k), RIJNDAEL_OK);
    ASSERT_EQ(rijndael_make_key(&dec, RIJNDAEL_DIR_DECRYPT, 128, k), RIJNDAEL_OK);
    ASSERT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_ECB, nullptr), RIJNDAEL_OK);
    // Last plain blocks with a pad length of 0, 17, and unequal pad bytes.
    uint8_t blocks[3][16] = {};
    // The first block stays all zero and so has a pad length of 0. This one claims 17, which is
    // more than a block holds.
    blocks[1][15] = 17;
    // The third block ends in 4, 3, 4, 4: the length 4 is in range, but one of the four pad bytes
    // disagrees with it.
    std::memset(blocks[2] + 12, 4, 4);
    blocks[2][13] = 3;
    for (auto& block : blocks) {
        uint8_t enciphered[16];
        // Encrypting without padding makes the pad call see exactly these bytes at the end of the
        // data.
        ASSERT_EQ(rijndael_block_encrypt(&cipher, &enc, block, 128, enciphered), 128);
        uint8_t out[16];
        EXPECT_EQ(rijndael_pad_decrypt(&cipher, &dec, enciphered, 16, out), RIJNDAEL_BAD_DATA);
    }
}

// OpenSSL's EVP encryption of in, with PKCS#7 padding or without.
std::vector<uint8_t> OpenSslEncrypt(const EVP_CIPHER* type, const std::vector<uint8_t>& key, const uint8_t* iv,
                                    const std::vector<uint8_t>& in, bool pad = false) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Leaves room for the padding block that the final call may add.
    std::vector<uint8_t> out(in.size() + 32);
    int n = 0;
    int tail = 0;
    EVP_EncryptInit_ex(ctx, type, nullptr, key.data(), iv);
    // The setting applies to a context that is already initialized, and it must be made before the
    // final call. Without padding the input has to be whole blocks in ECB and CBC, or that call
    // fails.
    EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
    EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    // The update and final calls each report their own share. With padding, 16 bytes in give 32
    // out.
    out.resize(n + tail);
    return out;
}

// A mode other than ECB and CBC counts as CFB1, and a size other than 128 and 192 counts as 256,
// so callers must pass only supported values.
const EVP_CIPHER* EvpFor(int mode, int bits) {
    switch (mode) {
        case RIJNDAEL_MODE_ECB: return bits == 128 ? EVP_aes_128_ecb() : bits == 192 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
        case RIJNDAEL_MODE_CBC: return bits == 128 ? EVP_aes_128_cbc() : bits == 192 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
        default: return bits == 128 ? EVP_aes_128_cfb1() : bits == 192 ? EVP_aes_192_cfb1() : EVP_aes_256_cfb1();
    }
}

TEST(Rijndael, MatchesOpenSslInEveryModeAndKeySize) {
    std::mt19937 rng(99);
    for (int mode : {RIJNDAEL_MODE_ECB, RIJNDAEL_MODE_CBC, RIJNDAEL_MODE_CFB1}) {
        for (int bits : {128, 192, 256}) {
            for (int round = 0; round < 5; ++round) {
                const auto key = RandomBytes(rng, bits / 8);
                const auto iv = RandomBytes(rng, 16);
                // One to six whole blocks, as no padding is used here.
                const auto plain = RandomBytes(rng, 16 * (1 + rng() % 6));
                // Our key and vector calls take hex text while OpenSSL takes the raw bytes, so
                // both forms are kept.
                const std::string key_text = ToHex(key.data(), key.size());
                const std::string iv_text = ToHex(iv.data(), iv.size());
                RijndaelKeyInstance enc;
                RijndaelKeyInstance dec;
                RijndaelCipherInstance cipher;
                ASSERT_EQ(rijndael_make_key(&enc, RIJNDAEL_DIR_ENCRYPT, bits, key_text.c_str()), RIJNDAEL_OK);
                ASSERT_EQ(rijndael_make_key(&dec, RIJNDAEL_DIR_DECRYPT, bits, key_text.c_str()), RIJNDAEL_OK);
                ASSERT_EQ(rijndael_cipher_init(&cipher, mode, iv_text.c_str()), RIJNDAEL_OK);
                std::vector<uint8_t> out(plain.size());
                const int total_bits = static_cast<int>(plain.size() * 8);
                // Two calls: the running vector carries over between them.
                ASSERT_EQ(rijndael_block_encrypt(&cipher, &enc, plain.data(), 128, out.data()), 128);
                // With a single block of input nothing is left for this call: it gets 0 bits and
                // must return 0.
                ASSERT_EQ(rijndael_block_encrypt(&cipher, &enc, plain.data() + 16, total_bits - 128, out.data() + 16),
                          total_bits - 128);
                EXPECT_EQ(out, OpenSslEncrypt(EvpFor(mode, bits), key, iv.data(), plain)) << mode << "/" << bits;

                // CFB runs the block cipher forwards in both directions and combines its output
                // with the data, so decrypting takes the encryption key too.
                const RijndaelKeyInstance* dkey = (mode == RIJNDAEL_MODE_CFB1) ? &enc : &dec;
                // Encrypting has moved the running vector on. Without a new init, CBC would get
                // the first block wrong and CFB1 would start from the wrong register.
                ASSERT_EQ(rijndael_cipher_init(&cipher, mode, iv_text.c_str()), RIJNDAEL_OK);
                std::vector<uint8_t> back(plain.size());
                // Decrypts in one call what was encrypted in two, so the result must not depend on
                // how the data was split.
                ASSERT_EQ(rijndael_block_decrypt(&cipher, dkey, out.data(), total_bits, back.data()), total_bits);
                EXPECT_EQ(back, plain) << mode << "/" << bits;
            }
        }
    }
}

TEST(Rijndael, PaddedCbcMatchesOpenSslPkcs7AndRoundTrips) {
    std::mt19937 rng(7);
    const auto key = RandomBytes(rng, 16);
    const auto iv = RandomBytes(rng, 16);
    const std::string key_text = ToHex(key.data(), 16);
    const std::string iv_text = ToHex(iv.data(), 16);
    RijndaelKeyInstance enc;
    RijndaelKeyInstance dec;
    ASSERT_EQ(rijndael_make_key(&enc, RIJNDAEL_DIR_ENCRYPT, 128, key_text.c_str()), RIJNDAEL_OK);
    ASSERT_EQ(rijndael_make_key(&dec, RIJNDAEL_DIR_DECRYPT, 128, key_text.c_str()), RIJNDAEL_OK);
    // The lengths lie on both sides of the block edge, where the amount of padding changes from
    // one byte to a full block.
    for (int n : {1, 15, 16, 17, 40}) {
        const auto plain = RandomBytes(rng, n);
        RijndaelCipherInstance cipher;
        // Each length starts again from the same vector, as the OpenSSL side does.
        ASSERT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_CBC, iv_text.c_str()), RIJNDAEL_OK);
        std::vector<uint8_t> out(n + 16);
        const int len = rijndael_pad_encrypt(&cipher, &enc, plain.data(), n, out.data());
        // The result is the next multiple of 16 above n: 15 gives 16, 16 gives 32 and 40 gives 48.
        // It is at most n + 16, the size of the buffer.
        ASSERT_EQ(len, (n / 16 + 1) * 16);
        out.resize(len);

        EXPECT_EQ(out, OpenSslEncrypt(EVP_aes_128_cbc(), key, iv.data(), plain, true)) << n;

        ASSERT_EQ(rijndael_cipher_init(&cipher, RIJNDAEL_MODE_CBC, iv_text.c_str()), RIJNDAEL_OK);
        // The buffer has the padded length and is cut to n once the call has reported how much of
        // it is data.
        std::vector<uint8_t> back(len);
        ASSERT_EQ(rijndael_pad_decrypt(&cipher, &dec, out.data(), len, back.data()), n);
        back.resize(n);
        EXPECT_EQ(back, plain);
    }
}

TEST(Rijndael, KeysOfOtherSizesAreRefused) {
    RijndaelKeyInstance key;
    // 64 digits are enough for every size tried, so 160 and 64 are refused for the size and not
    // for a short text.
    const std::string digits(64, 'a');
    EXPECT_EQ(rijndael_make_key(&key, RIJNDAEL_DIR_ENCRYPT, 160, digits.c_str()), RIJNDAEL_BAD_KEY_MAT);
    EXPECT_EQ(rijndael_make_key(&key, RIJNDAEL_DIR_DECRYPT, 64, digits.c_str()), RIJNDAEL_BAD_KEY_MAT);
    ASSERT_EQ(rijndael_make_key(&key, RIJNDAEL_DIR_ENCRYPT, 192, digits.c_str()), RIJNDAEL_OK);
    // AES uses six rounds more than the key has 32-bit words: 192 bits are six words, which gives
    // 12.
    EXPECT_EQ(key.rounds, 12);
}

// ---- SHA-1 ----

std::string Sha1Text(const std::string& data) {
    // Forty hex digits for the 20-byte digest, and the terminator.
    char text[41];
    nmw_sha1_text_of(data.data(), data.size(), text);
    return text;
}

TEST(Sha1, Fips180Vectors) {
    EXPECT_EQ(Sha1Text(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Text("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // This text has 56 bytes. With the marker byte and the eight length bytes it comes to 65, so
    // the padding spills into a second block.
    EXPECT_EQ(Sha1Text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    Sha1Context ctx;
    sha1_init(&ctx);
    const std::string thousand(1000, 'a');
    // Hashes a million letters. A piece of 1000 bytes is 15 blocks of 64 and 40 bytes over, so
    // partial blocks have to carry over between calls.
    for (int i = 0; i < 1000; ++i) sha1_update(&ctx, thousand.data(), thousand.size());
    // The digest is complete only after this step, so it has to come before the text is made.
    sha1_final(&ctx);
    char text[41];
    nmw_sha1_text(&ctx, text);
    EXPECT_STREQ(text, "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Sha1, PiecewiseUpdatesEqualOneCall) {
    std::mt19937 rng(5);
    const auto data = RandomBytes(rng, 134);
    Sha1Context ctx;
    sha1_init(&ctx);
    // The pieces of 1, 63 and 70 bytes start a block, fill it exactly, and then pass a whole block
    // plus 6 bytes in one call.
    sha1_update(&ctx, data.data(), 1);
    sha1_update(&ctx, data.data() + 1, 63);
    sha1_update(&ctx, data.data() + 64, 70);
    sha1_final(&ctx);
    char pieces[41];
    nmw_sha1_text(&ctx, pieces);
    char whole[41];
    nmw_sha1_text_of(data.data(), data.size(), whole);
    EXPECT_STREQ(pieces, whole);
}

TEST(Sha1, MatchesOpenSslAcrossBlockBoundaries) {
    std::mt19937 rng(11);
    // Tries every length up to 20 and then takes growing steps. The lengths include 55, the
    // longest input whose padding still fits in one block, and 58 and 65, which need a second one.
    for (size_t n = 0; n < 200; n += 1 + n / 20) {
        const auto data = RandomBytes(rng, n);
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int md_len = 0;
        EVP_Digest(data.data(), n, md, &md_len, EVP_sha1(), nullptr);
        char ours[41];
        nmw_sha1_text_of(data.data(), n, ours);
        // The digest length reported by OpenSSL sets how many digits are expected.
        EXPECT_EQ(ours, ToHex(md, md_len)) << n;
    }
}

}  // namespace
