#include "nmw/rijndael.h"

#include <cstring>

#include "nmw/hex.h"

namespace {

struct AesTables {
    uint32_t te[4][256];
    uint32_t td[4][256];
    uint8_t sbox[256];
    uint8_t inv_sbox[256];
    uint32_t rcon[10];
};

constexpr uint8_t Xtime(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b != 0) {
        if (b & 1) r ^= a;
        a = Xtime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint8_t Rotl8(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr uint32_t Ror32(uint32_t x, int n) { return n == 0 ? x : (x >> n) | (x << (32 - n)); }

constexpr uint32_t Word(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return (uint32_t{a} << 24) | (uint32_t{b} << 16) | (uint32_t{c} << 8) | d;
}

constexpr AesTables MakeTables() {
    AesTables t{};
    uint8_t exp[256] = {};
    uint8_t log[256] = {};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {  // powers of the generator 3
        exp[i] = x;
        log[x] = static_cast<uint8_t>(i);
        x = static_cast<uint8_t>(x ^ Xtime(x));
    }
    for (int i = 0; i < 256; ++i) {
        const uint8_t inv = (i == 0) ? 0 : exp[(255 - log[i]) % 255];
        const uint8_t s = static_cast<uint8_t>(inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^
                                               Rotl8(inv, 4) ^ 0x63);
        t.sbox[i] = s;
        t.inv_sbox[s] = static_cast<uint8_t>(i);
    }
    for (int i = 0; i < 256; ++i) {
        const uint8_t s = t.sbox[i];
        const uint32_t e = Word(Mul(s, 2), s, s, Mul(s, 3));
        const uint8_t v = t.inv_sbox[i];
        const uint32_t d = Word(Mul(v, 14), Mul(v, 9), Mul(v, 13), Mul(v, 11));
        for (int k = 0; k < 4; ++k) {
            t.te[k][i] = Ror32(e, 8 * k);
            t.td[k][i] = Ror32(d, 8 * k);
        }
    }
    uint8_t rc = 1;
    for (auto& r : t.rcon) {
        r = uint32_t{rc} << 24;
        rc = Xtime(rc);
    }
    return t;
}

constexpr AesTables kT = MakeTables();

inline uint32_t Load32(const uint8_t* p) { return Word(p[0], p[1], p[2], p[3]); }

inline void Store32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline uint32_t SubWord(uint32_t w) {
    return Word(kT.sbox[w >> 24], kT.sbox[(w >> 16) & 0xFF], kT.sbox[(w >> 8) & 0xFF], kT.sbox[w & 0xFF]);
}

int RoundsFor(int key_bits) {
    switch (key_bits) {
        case 128: return 10;
        case 192: return 12;
        case 256: return 14;
        default: return 0;
    }
}

void XorBlock(uint8_t* dst, const uint8_t* a, const uint8_t* b) {
    for (int i = 0; i < 16; ++i) dst[i] = static_cast<uint8_t>(a[i] ^ b[i]);
}

// One CFB1 pass over n_bytes, most significant bit first. The vector takes
// the cipher-text bit each step.
void Cfb1(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* in, int n_bytes,
          uint8_t* out, bool encrypt) {
    uint8_t tmp[16];
    for (int i = 0; i < n_bytes; ++i) {
        const uint8_t b = in[i];
        uint8_t result = 0;
        for (int k = 7; k >= 0; --k) {
            rijndael_encrypt(key->ek, key->rounds, cipher->iv, tmp);
            const uint8_t in_bit = (b >> k) & 1;
            const uint8_t out_bit = static_cast<uint8_t>(in_bit ^ (tmp[0] >> 7));
            const uint8_t feed = encrypt ? out_bit : in_bit;
            for (int j = 0; j < 15; ++j) {
                cipher->iv[j] = static_cast<uint8_t>((cipher->iv[j] << 1) | (cipher->iv[j + 1] >> 7));
            }
            cipher->iv[15] = static_cast<uint8_t>((cipher->iv[15] << 1) | feed);
            result = static_cast<uint8_t>(result | (out_bit << k));
        }
        out[i] = result;
    }
}

void EncryptBlocks(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* in, int blocks,
                   uint8_t* out) {
    for (int i = 0; i < blocks; ++i, in += 16, out += 16) {
        if (cipher->mode == RIJNDAEL_MODE_CBC) {
            uint8_t block[16];
            XorBlock(block, in, cipher->iv);
            rijndael_encrypt(key->rk, key->rounds, block, out);
            std::memcpy(cipher->iv, out, 16);
        } else {
            rijndael_encrypt(key->rk, key->rounds, in, out);
        }
    }
}

void DecryptBlocks(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* in, int blocks,
                   uint8_t* out) {
    for (int i = 0; i < blocks; ++i, in += 16, out += 16) {
        if (cipher->mode == RIJNDAEL_MODE_CBC) {
            uint8_t saved[16];
            uint8_t block[16];
            std::memcpy(saved, in, 16);
            rijndael_decrypt(key->rk, key->rounds, saved, block);
            XorBlock(out, block, cipher->iv);
            std::memcpy(cipher->iv, saved, 16);
        } else {
            rijndael_decrypt(key->rk, key->rounds, in, out);
        }
    }
}

bool IsBlockMode(const RijndaelCipherInstance* cipher) {
    return cipher->mode == RIJNDAEL_MODE_ECB || cipher->mode == RIJNDAEL_MODE_CBC;
}

}  // namespace

int rijndael_key_setup_enc(uint32_t* rk, const uint8_t* key, int key_bits) {
    const int rounds = RoundsFor(key_bits);
    if (rounds == 0) return 0;
    const int nk = key_bits / 32;
    const int total = 4 * (rounds + 1);
    for (int i = 0; i < nk; ++i) rk[i] = Load32(key + 4 * i);
    for (int i = nk; i < total; ++i) {
        uint32_t temp = rk[i - 1];
        if (i % nk == 0) {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ kT.rcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        rk[i] = rk[i - nk] ^ temp;
    }
    return rounds;
}

int rijndael_key_setup_dec(uint32_t* rk, const uint8_t* key, int key_bits) {
    const int rounds = rijndael_key_setup_enc(rk, key, key_bits);
    if (rounds == 0) return 0;
    for (int i = 0, j = 4 * rounds; i < j; i += 4, j -= 4) {
        for (int k = 0; k < 4; ++k) {
            const uint32_t t = rk[i + k];
            rk[i + k] = rk[j + k];
            rk[j + k] = t;
        }
    }
    for (int i = 4; i < 4 * rounds; ++i) {
        const uint32_t w = rk[i];
        rk[i] = kT.td[0][kT.sbox[w >> 24]] ^ kT.td[1][kT.sbox[(w >> 16) & 0xFF]] ^
                kT.td[2][kT.sbox[(w >> 8) & 0xFF]] ^ kT.td[3][kT.sbox[w & 0xFF]];
    }
    return rounds;
}

void rijndael_encrypt(const uint32_t* rk, int rounds, const uint8_t in[16], uint8_t out[16]) {
    uint32_t s0 = Load32(in) ^ rk[0];
    uint32_t s1 = Load32(in + 4) ^ rk[1];
    uint32_t s2 = Load32(in + 8) ^ rk[2];
    uint32_t s3 = Load32(in + 12) ^ rk[3];
    const auto& te = kT.te;
    for (int r = 1; r < rounds; ++r) {
        rk += 4;
        const uint32_t t0 = te[0][s0 >> 24] ^ te[1][(s1 >> 16) & 0xFF] ^ te[2][(s2 >> 8) & 0xFF] ^ te[3][s3 & 0xFF] ^ rk[0];
        const uint32_t t1 = te[0][s1 >> 24] ^ te[1][(s2 >> 16) & 0xFF] ^ te[2][(s3 >> 8) & 0xFF] ^ te[3][s0 & 0xFF] ^ rk[1];
        const uint32_t t2 = te[0][s2 >> 24] ^ te[1][(s3 >> 16) & 0xFF] ^ te[2][(s0 >> 8) & 0xFF] ^ te[3][s1 & 0xFF] ^ rk[2];
        const uint32_t t3 = te[0][s3 >> 24] ^ te[1][(s0 >> 16) & 0xFF] ^ te[2][(s1 >> 8) & 0xFF] ^ te[3][s2 & 0xFF] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const uint8_t* sb = kT.sbox;
    Store32(out, Word(sb[s0 >> 24], sb[(s1 >> 16) & 0xFF], sb[(s2 >> 8) & 0xFF], sb[s3 & 0xFF]) ^ rk[0]);
    Store32(out + 4, Word(sb[s1 >> 24], sb[(s2 >> 16) & 0xFF], sb[(s3 >> 8) & 0xFF], sb[s0 & 0xFF]) ^ rk[1]);
    Store32(out + 8, Word(sb[s2 >> 24], sb[(s3 >> 16) & 0xFF], sb[(s0 >> 8) & 0xFF], sb[s1 & 0xFF]) ^ rk[2]);
    Store32(out + 12, Word(sb[s3 >> 24], sb[(s0 >> 16) & 0xFF], sb[(s1 >> 8) & 0xFF], sb[s2 & 0xFF]) ^ rk[3]);
}

void rijndael_decrypt(const uint32_t* rk, int rounds, const uint8_t in[16], uint8_t out[16]) {
    uint32_t s0 = Load32(in) ^ rk[0];
    uint32_t s1 = Load32(in + 4) ^ rk[1];
    uint32_t s2 = Load32(in + 8) ^ rk[2];
    uint32_t s3 = Load32(in + 12) ^ rk[3];
    const auto& td = kT.td;
    for (int r = 1; r < rounds; ++r) {
        rk += 4;
        const uint32_t t0 = td[0][s0 >> 24] ^ td[1][(s3 >> 16) & 0xFF] ^ td[2][(s2 >> 8) & 0xFF] ^ td[3][s1 & 0xFF] ^ rk[0];
        const uint32_t t1 = td[0][s1 >> 24] ^ td[1][(s0 >> 16) & 0xFF] ^ td[2][(s3 >> 8) & 0xFF] ^ td[3][s2 & 0xFF] ^ rk[1];
        const uint32_t t2 = td[0][s2 >> 24] ^ td[1][(s1 >> 16) & 0xFF] ^ td[2][(s0 >> 8) & 0xFF] ^ td[3][s3 & 0xFF] ^ rk[2];
        const uint32_t t3 = td[0][s3 >> 24] ^ td[1][(s2 >> 16) & 0xFF] ^ td[2][(s1 >> 8) & 0xFF] ^ td[3][s0 & 0xFF] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const uint8_t* ib = kT.inv_sbox;
    Store32(out, Word(ib[s0 >> 24], ib[(s3 >> 16) & 0xFF], ib[(s2 >> 8) & 0xFF], ib[s1 & 0xFF]) ^ rk[0]);
    Store32(out + 4, Word(ib[s1 >> 24], ib[(s0 >> 16) & 0xFF], ib[(s3 >> 8) & 0xFF], ib[s2 & 0xFF]) ^ rk[1]);
    Store32(out + 8, Word(ib[s2 >> 24], ib[(s1 >> 16) & 0xFF], ib[(s0 >> 8) & 0xFF], ib[s3 & 0xFF]) ^ rk[2]);
    Store32(out + 12, Word(ib[s3 >> 24], ib[(s2 >> 16) & 0xFF], ib[(s1 >> 8) & 0xFF], ib[s0 & 0xFF]) ^ rk[3]);
}

int rijndael_make_key(RijndaelKeyInstance* key, int direction, int key_len, const char* key_text) {
    if (key == nullptr) return RIJNDAEL_BAD_KEY_INSTANCE;
    if (direction != RIJNDAEL_DIR_ENCRYPT && direction != RIJNDAEL_DIR_DECRYPT) return RIJNDAEL_BAD_KEY_DIR;
    if (RoundsFor(key_len) == 0 || key_text == nullptr) return RIJNDAEL_BAD_KEY_MAT;
    const int digits = key_len / 4;
    uint8_t bytes[32];
    for (int i = 0; i < digits; ++i) {
        const int v = nmw_hex_nibble(key_text[i]);  // a short text stops at its NUL
        if (v < 0) return RIJNDAEL_BAD_KEY_MAT;
        if (i % 2 == 0) {
            bytes[i / 2] = static_cast<uint8_t>(v << 4);
        } else {
            bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] | v);
        }
    }
    key->direction = static_cast<uint8_t>(direction);
    key->key_len = key_len;
    std::memcpy(key->key_material, key_text, digits);
    key->key_material[digits] = '\0';
    key->rounds = rijndael_key_setup_enc(key->ek, bytes, key_len);
    if (direction == RIJNDAEL_DIR_ENCRYPT) {
        std::memcpy(key->rk, key->ek, sizeof(key->rk));
    } else {
        rijndael_key_setup_dec(key->rk, bytes, key_len);
    }
    return RIJNDAEL_OK;
}

int rijndael_cipher_init(RijndaelCipherInstance* cipher, int mode, const char* iv_text) {
    if (cipher == nullptr) return RIJNDAEL_BAD_CIPHER_STATE;
    if (mode != RIJNDAEL_MODE_ECB && mode != RIJNDAEL_MODE_CBC && mode != RIJNDAEL_MODE_CFB1) {
        return RIJNDAEL_BAD_CIPHER_MODE;
    }
    uint8_t iv[16] = {};
    if (iv_text != nullptr) {
        for (int i = 0; i < 32; ++i) {
            const int v = nmw_hex_nibble(iv_text[i]);
            if (v < 0) return RIJNDAEL_BAD_CIPHER_INSTANCE;
            iv[i / 2] = static_cast<uint8_t>(iv[i / 2] | (i % 2 == 0 ? v << 4 : v));
        }
    }
    cipher->mode = static_cast<uint8_t>(mode);
    std::memcpy(cipher->iv, iv, sizeof(iv));
    return RIJNDAEL_OK;
}

int rijndael_block_encrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* input,
                           int input_bits, uint8_t* output) {
    if (cipher == nullptr || key == nullptr || key->direction == RIJNDAEL_DIR_DECRYPT) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    if (input == nullptr || input_bits <= 0) return 0;
    const int blocks = input_bits / 128;
    switch (cipher->mode) {
        case RIJNDAEL_MODE_ECB:
        case RIJNDAEL_MODE_CBC: EncryptBlocks(cipher, key, input, blocks, output); break;
        case RIJNDAEL_MODE_CFB1: Cfb1(cipher, key, input, 16 * blocks, output, true); break;
        default: return RIJNDAEL_BAD_CIPHER_STATE;
    }
    return 128 * blocks;
}

int rijndael_block_decrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* input,
                           int input_bits, uint8_t* output) {
    if (cipher == nullptr || key == nullptr ||
        (key->direction == RIJNDAEL_DIR_ENCRYPT && cipher->mode != RIJNDAEL_MODE_CFB1)) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    if (input == nullptr || input_bits <= 0) return 0;
    const int blocks = input_bits / 128;
    switch (cipher->mode) {
        case RIJNDAEL_MODE_ECB:
        case RIJNDAEL_MODE_CBC: DecryptBlocks(cipher, key, input, blocks, output); break;
        case RIJNDAEL_MODE_CFB1: Cfb1(cipher, key, input, 16 * blocks, output, false); break;
        default: return RIJNDAEL_BAD_CIPHER_STATE;
    }
    return 128 * blocks;
}

int rijndael_pad_encrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* input,
                         int input_bytes, uint8_t* output) {
    if (cipher == nullptr || key == nullptr || key->direction == RIJNDAEL_DIR_DECRYPT || !IsBlockMode(cipher)) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    if (input == nullptr || input_bytes <= 0) return 0;
    const int blocks = input_bytes / 16;
    EncryptBlocks(cipher, key, input, blocks, output);
    const int rest = input_bytes - 16 * blocks;
    const int pad = 16 - rest;
    uint8_t last[16];
    std::memcpy(last, input + 16 * blocks, rest);
    std::memset(last + rest, pad, pad);
    EncryptBlocks(cipher, key, last, 1, output + 16 * blocks);
    return 16 * (blocks + 1);
}

int rijndael_pad_decrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* input,
                         int input_bytes, uint8_t* output) {
    if (cipher == nullptr || key == nullptr || key->direction == RIJNDAEL_DIR_ENCRYPT || !IsBlockMode(cipher)) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    if (input == nullptr || input_bytes <= 0) return 0;
    if (input_bytes % 16 != 0) return RIJNDAEL_BAD_DATA;
    const int blocks = input_bytes / 16 - 1;
    DecryptBlocks(cipher, key, input, blocks, output);
    uint8_t last[16];
    DecryptBlocks(cipher, key, input + 16 * blocks, 1, last);
    // The pad length lies in 1..16 in both modes: that is what the encryption
    // writes, a whole block of 16s included.
    const int pad = last[15];
    if (pad < 1 || pad > 16) return RIJNDAEL_BAD_DATA;
    for (int i = 16 - pad; i < 16; ++i) {
        if (last[i] != pad) return RIJNDAEL_BAD_DATA;
    }
    std::memcpy(output + 16 * blocks, last, 16 - pad);
    return 16 * blocks + 16 - pad;
}
