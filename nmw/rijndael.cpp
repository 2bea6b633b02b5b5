/*
 * Encrypts and decrypts with AES through OpenSSL, behind a key instance and a cipher instance that
 * the caller owns. rijndael_make_key and rijndael_cipher_init fill the two, after which the block
 * and pad functions can be called. These check direction and mode, then pass whole blocks to
 * EncryptBlocks, DecryptBlocks or Cfb1, which reach OpenSSL through RunCipher and a per-thread
 * cache of keyed contexts. The running vector lives in the cipher instance, because one cached
 * context may serve several streams with the same key. CBC and CFB1 calls advance that vector, so
 * they must follow stream order.
 */
#include "nmw/rijndael.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <utility>

#include "nmw/hex.h"

namespace {

int RoundsFor(int key_bits) {
    switch (key_bits) {
        case 128: return 10;
        case 192: return 12;
        case 256: return 14;
        default: return 0;
    }
}

// The ciphers are fetched from the provider once: an implicit fetch on
// every set-up costs far more than the block operation of a small record.
const EVP_CIPHER* Fetched(const char* name) {
    return EVP_CIPHER_fetch(nullptr, name, nullptr);  // kept for the process's lifetime
}

// The function-local statics are initialised once, even with several threads calling, and all
// three sizes are fetched on the first call. Any size other than 128 or 192 selects the 256-bit
// cipher, so the key must come from rijndael_make_key. A failed fetch stays null and makes
// ThreadCiphers::Run fail.
const EVP_CIPHER* EcbCipher(int key_bits) {
    static const EVP_CIPHER* const k128 = Fetched("AES-128-ECB");
    static const EVP_CIPHER* const k192 = Fetched("AES-192-ECB");
    static const EVP_CIPHER* const k256 = Fetched("AES-256-ECB");
    return key_bits == 128 ? k128 : key_bits == 192 ? k192 : k256;
}

const EVP_CIPHER* CbcCipher(int key_bits) {
    static const EVP_CIPHER* const k128 = Fetched("AES-128-CBC");
    static const EVP_CIPHER* const k192 = Fetched("AES-192-CBC");
    static const EVP_CIPHER* const k256 = Fetched("AES-256-CBC");
    return key_bits == 128 ? k128 : key_bits == 192 ? k192 : k256;
}

// A few keyed cipher contexts per thread, the most recently used first: a
// connection's two directions keep their key schedules between records,
// and a key not among them replaces the last context.
class ThreadCiphers {
public:
    ThreadCiphers() = default;
    ~ThreadCiphers() {
        for (Slot& slot : slots_) EVP_CIPHER_CTX_free(slot.ctx);
    }
    // Each slot owns its OpenSSL context, so a copy would free the same contexts twice.
    ThreadCiphers(const ThreadCiphers&) = delete;
    ThreadCiphers& operator=(const ThreadCiphers&) = delete;

    // Whole blocks without padding; in and out may be the same buffer. A
    // null iv keeps a CBC context's running vector unchanged.
    bool Run(const EVP_CIPHER* type, const uint8_t* key, int key_bytes, const uint8_t* iv, bool encrypt,
             const uint8_t* in, int bytes, uint8_t* out) {
        if (type == nullptr) return false;
        const int enc = encrypt ? 1 : 0;
        // Encryption and decryption under one key use separate contexts, because enc is part of
        // the match.
        Slot* slot = Find(type, key, key_bytes, enc);
        if (slot == nullptr) slot = Rekey(type, key, key_bytes, enc);
        if (slot == nullptr) return false;
        int written = 0;
        // Passing no cipher and no key loads the vector alone and keeps the key schedule. CBC
        // callers supply it on each call, as another stream may have used the context in between.
        if (iv != nullptr && EVP_CipherInit_ex2(slot->ctx, nullptr, nullptr, iv, enc, nullptr) != 1) return false;
        const int ok = encrypt ? EVP_EncryptUpdate(slot->ctx, out, &written, in, bytes)
                               : EVP_DecryptUpdate(slot->ctx, out, &written, in, bytes);
        // Without padding, whole blocks come out at once; a shorter count means the input was not
        // a multiple of 16 bytes.
        return ok == 1 && written == bytes;
    }

private:
    struct Slot {
        EVP_CIPHER_CTX* ctx = nullptr;
        const EVP_CIPHER* type = nullptr;
        int enc = -1;
        int key_bytes = 0;
        uint8_t key[32] = {};
    };
    static constexpr size_t kSlots = 16;

    // The most recently used context is tried first and is not moved; a hit
    // further back trades places with it.
    Slot* Find(const EVP_CIPHER* type, const uint8_t* key, int key_bytes, int enc) {
        for (size_t i = 0; i < used_; ++i) {
            if (Matches(slots_[i], type, key, key_bytes, enc)) return MoveToFront(i);
        }
        return nullptr;
    }

    static bool Matches(const Slot& s, const EVP_CIPHER* type, const uint8_t* key, int key_bytes, int enc) {
        if (s.type != type || s.enc != enc || s.key_bytes != key_bytes) return false;
        // The whole key is compared, whatever byte differs first.
        uint8_t diff = 0;
        for (int i = 0; i < key_bytes; ++i) diff = static_cast<uint8_t>(diff | (s.key[i] ^ key[i]));
        return diff == 0;
    }

    Slot* MoveToFront(size_t i) {
        if (i != 0) std::swap(slots_[0], slots_[i]);
        return &slots_[0];
    }

    Slot* Rekey(const EVP_CIPHER* type, const uint8_t* key, int key_bytes, int enc) {
        // With 2 slots in use, used_ becomes 3 and the fresh slot 2 moves to the front; with all
        // 16 in use, used_ stays and slot 15 is rekeyed.
        if (used_ < kSlots) ++used_;
        Slot* slot = MoveToFront(used_ - 1);  // the last one, or a fresh one
        if (slot->ctx == nullptr) slot->ctx = EVP_CIPHER_CTX_new();
        // Marked unmatched until the new key is in place: if set-up fails below, Matches cannot
        // take this slot, since Run refuses a null type.
        slot->type = nullptr;
        OPENSSL_cleanse(slot->key, sizeof(slot->key));
        if (slot->ctx == nullptr || EVP_CipherInit_ex2(slot->ctx, type, key, nullptr, enc, nullptr) != 1 ||
            EVP_CIPHER_CTX_set_padding(slot->ctx, 0) != 1) {
            return nullptr;
        }
        slot->type = type;
        slot->enc = enc;
        slot->key_bytes = key_bytes;
        std::memcpy(slot->key, key, static_cast<size_t>(key_bytes));
        return slot;
    }

    Slot slots_[kSlots];
    size_t used_ = 0;
};

bool RunCipher(const EVP_CIPHER* type, const RijndaelKeyInstance* key, const uint8_t* iv, bool encrypt,
               const uint8_t* in, int bytes, uint8_t* out) {
    // Zero blocks succeed without touching a context, which lets callers with less than one block
    // carry on.
    if (bytes == 0) return true;
    // One cache per thread, so the contexts need no lock; it is freed when the thread ends.
    thread_local ThreadCiphers ciphers;
    return ciphers.Run(type, key->key_bytes, key->key_len / 8, iv, encrypt, in, bytes, out);
}

// One CFB1 pass over n_bytes, most significant bit first. The vector takes
// the cipher-text bit each step.
bool Cfb1(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* in, int n_bytes,
          uint8_t* out, bool encrypt) {
    uint8_t tmp[16];
    for (int i = 0; i < n_bytes; ++i) {
        const uint8_t b = in[i];
        uint8_t result = 0;
        for (int k = 7; k >= 0; --k) {
            // Each bit costs one block encryption, 128 of them for 16 bytes. Decryption runs the
            // cipher forwards as well, which is why rijndael_block_decrypt accepts an encryption
            // key in this mode.
            if (!RunCipher(EcbCipher(key->key_len), key, nullptr, true, cipher->iv, 16, tmp)) return false;
            const uint8_t in_bit = (b >> k) & 1;
            // The key stream bit is the top bit of the encrypted vector: a tmp[0] of 0x80 gives 1
            // and flips the input bit, 0x7F gives 0.
            const uint8_t out_bit = static_cast<uint8_t>(in_bit ^ (tmp[0] >> 7));
            const uint8_t feed = encrypt ? out_bit : in_bit;
            // Shifts the 16-byte vector left by one bit, each byte taking the top bit of its
            // neighbour; byte 15 then takes the cipher-text bit. A vector ending in 0x81 with a
            // feed of 1 ends in 0x03.
            for (int j = 0; j < 15; ++j) {
                cipher->iv[j] = static_cast<uint8_t>((cipher->iv[j] << 1) | (cipher->iv[j + 1] >> 7));
            }
            cipher->iv[15] = static_cast<uint8_t>((cipher->iv[15] << 1) | feed);
            result = static_cast<uint8_t>(result | (out_bit << k));
        }
        out[i] = result;
    }
    return true;
}

// ECB or CBC over whole blocks; CBC carries its vector to the next call.
bool EncryptBlocks(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* in, int blocks,
                   uint8_t* out) {
    const int bytes = 16 * blocks;
    if (cipher->mode != RIJNDAEL_MODE_CBC) {
        return RunCipher(EcbCipher(key->key_len), key, nullptr, true, in, bytes, out);
    }
    if (!RunCipher(CbcCipher(key->key_len), key, cipher->iv, true, in, bytes, out)) return false;
    if (blocks > 0) std::memcpy(cipher->iv, out + bytes - 16, 16);
    return true;
}

bool DecryptBlocks(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* in, int blocks,
                   uint8_t* out) {
    const int bytes = 16 * blocks;
    if (cipher->mode != RIJNDAEL_MODE_CBC) {
        return RunCipher(EcbCipher(key->key_len), key, nullptr, false, in, bytes, out);
    }
    uint8_t next_iv[16] = {};
    if (blocks > 0) std::memcpy(next_iv, in + bytes - 16, 16);  // in may be out
    if (!RunCipher(CbcCipher(key->key_len), key, cipher->iv, false, in, bytes, out)) return false;
    // Stored after success, so a failed run leaves the instance's vector as it was.
    if (blocks > 0) std::memcpy(cipher->iv, next_iv, 16);
    return true;
}

bool IsBlockMode(const RijndaelCipherInstance* cipher) {
    return cipher->mode == RIJNDAEL_MODE_ECB || cipher->mode == RIJNDAEL_MODE_CBC;
}

}  // namespace

int rijndael_make_key(RijndaelKeyInstance* key, int direction, int key_len, const char* key_text) {
    if (key == nullptr) return RIJNDAEL_BAD_KEY_INSTANCE;
    if (direction != RIJNDAEL_DIR_ENCRYPT && direction != RIJNDAEL_DIR_DECRYPT) return RIJNDAEL_BAD_KEY_DIR;
    if (RoundsFor(key_len) == 0 || key_text == nullptr) return RIJNDAEL_BAD_KEY_MAT;
    const int digits = key_len / 4;
    // The digits are decoded into a local buffer first, so a bad digit leaves the key instance
    // untouched.
    uint8_t bytes[32];
    for (int i = 0; i < digits; ++i) {
        const int v = nmw_hex_nibble(key_text[i]);  // a short text stops at its NUL
        if (v < 0) return RIJNDAEL_BAD_KEY_MAT;
        if (i % 2 == 0) {
            // The first digit of a pair assigns, since bytes starts uninitialised, and the second
            // is merged in: "3A" gives 0x30, then 0x3A.
            bytes[i / 2] = static_cast<uint8_t>(v << 4);
        } else {
            bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] | v);
        }
    }
    key->direction = static_cast<uint8_t>(direction);
    key->key_len = key_len;
    std::memcpy(key->key_material, key_text, digits);
    key->key_material[digits] = '\0';
    key->rounds = RoundsFor(key_len);
    std::memcpy(key->key_bytes, bytes, static_cast<size_t>(key_len / 8));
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
    // 300 bits are 2 blocks: 32 bytes are processed and 256 is returned. Fewer than 128 bits give
    // 0 blocks and the result 0.
    const int blocks = input_bits / 128;
    bool ok = false;
    switch (cipher->mode) {
        case RIJNDAEL_MODE_ECB:
        case RIJNDAEL_MODE_CBC: ok = EncryptBlocks(cipher, key, input, blocks, output); break;
        case RIJNDAEL_MODE_CFB1: ok = Cfb1(cipher, key, input, 16 * blocks, output, true); break;
        default: return RIJNDAEL_BAD_CIPHER_STATE;
    }
    return ok ? 128 * blocks : RIJNDAEL_BAD_CIPHER_STATE;
}

int rijndael_block_decrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* input,
                           int input_bits, uint8_t* output) {
    if (cipher == nullptr || key == nullptr ||
        (key->direction == RIJNDAEL_DIR_ENCRYPT && cipher->mode != RIJNDAEL_MODE_CFB1)) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    if (input == nullptr || input_bits <= 0) return 0;
    const int blocks = input_bits / 128;
    bool ok = false;
    switch (cipher->mode) {
        case RIJNDAEL_MODE_ECB:
        case RIJNDAEL_MODE_CBC: ok = DecryptBlocks(cipher, key, input, blocks, output); break;
        case RIJNDAEL_MODE_CFB1: ok = Cfb1(cipher, key, input, 16 * blocks, output, false); break;
        default: return RIJNDAEL_BAD_CIPHER_STATE;
    }
    return ok ? 128 * blocks : RIJNDAEL_BAD_CIPHER_STATE;
}

int rijndael_pad_encrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* input,
                         int input_bytes, uint8_t* output) {
    if (cipher == nullptr || key == nullptr || key->direction == RIJNDAEL_DIR_DECRYPT || !IsBlockMode(cipher)) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    if (input == nullptr || input_bytes <= 0) return 0;
    const int blocks = input_bytes / 16;
    // The whole blocks go first so that CBC chains the padded block after them.
    if (!EncryptBlocks(cipher, key, input, blocks, output)) return RIJNDAEL_BAD_CIPHER_STATE;
    const int rest = input_bytes - 16 * blocks;
    // For 20 bytes there are 1 block, 4 bytes left over and a pad of 12, so 32 bytes are written;
    // for 16 bytes nothing is left over and the pad is a full block of 16, again giving 32.
    const int pad = 16 - rest;
    uint8_t last[16];
    std::memcpy(last, input + 16 * blocks, rest);
    std::memset(last + rest, pad, pad);
    if (!EncryptBlocks(cipher, key, last, 1, output + 16 * blocks)) return RIJNDAEL_BAD_CIPHER_STATE;
    return 16 * (blocks + 1);
}

int rijndael_pad_decrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key, const uint8_t* input,
                         int input_bytes, uint8_t* output) {
    if (cipher == nullptr || key == nullptr || key->direction == RIJNDAEL_DIR_ENCRYPT || !IsBlockMode(cipher)) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    if (input == nullptr || input_bytes <= 0) return 0;
    if (input_bytes % 16 != 0) return RIJNDAEL_BAD_DATA;
    // The last block is decrypted into a local buffer, so pad bytes do not reach output, which
    // needs room for the plain text alone. The earlier blocks are written before the pad is
    // checked, so on RIJNDAEL_BAD_DATA the output may already have changed.
    const int blocks = input_bytes / 16 - 1;
    uint8_t last[16];
    if (!DecryptBlocks(cipher, key, input, blocks, output) ||
        !DecryptBlocks(cipher, key, input + 16 * blocks, 1, last)) {
        return RIJNDAEL_BAD_CIPHER_STATE;
    }
    // The pad length lies in 1..16 in both modes: that is what the encryption
    // writes, a whole block of 16s included.
    const int pad = last[15];
    if (pad < 1 || pad > 16) return RIJNDAEL_BAD_DATA;
    for (int i = 16 - pad; i < 16; ++i) {
        if (last[i] != pad) return RIJNDAEL_BAD_DATA;
    }
    // For 32 bytes ending in a pad of 12, 4 bytes are copied and 20 is returned; a pad of 16
    // copies nothing.
    std::memcpy(output + 16 * blocks, last, 16 - pad);
    return 16 * blocks + 16 - pad;
}
