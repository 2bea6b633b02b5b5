#pragma once
// The Rijndael block cipher (AES, 128-bit blocks) behind a key-instance and
// cipher-instance interface: keys given as hexadecimal text, ECB, CBC and
// CFB1 modes, and PKCS-style padding for ECB and CBC. The block operation is
// OpenSSL's AES (constant time, the processor's AES instructions where present).
#include <cstdint>

enum : int {
    RIJNDAEL_DIR_ENCRYPT = 0,
    RIJNDAEL_DIR_DECRYPT = 1,

    RIJNDAEL_MODE_ECB = 1,
    RIJNDAEL_MODE_CBC = 2,
    RIJNDAEL_MODE_CFB1 = 3,

    RIJNDAEL_OK = 1,
    RIJNDAEL_BAD_KEY_DIR = -1,
    RIJNDAEL_BAD_KEY_MAT = -2,
    RIJNDAEL_BAD_KEY_INSTANCE = -3,
    RIJNDAEL_BAD_CIPHER_MODE = -4,
    RIJNDAEL_BAD_CIPHER_STATE = -5,
    RIJNDAEL_BAD_CIPHER_INSTANCE = -7,
    RIJNDAEL_BAD_DATA = -8,
};

inline constexpr int kRijndaelMaxRounds = 14;
inline constexpr int kRijndaelMaxKeyText = 64;

struct RijndaelKeyInstance {
    uint8_t direction;
    int32_t key_len;  // bits: 128, 192 or 256
    char key_material[kRijndaelMaxKeyText + 1];
    int32_t rounds;
    uint8_t key_bytes[32];  // the first key_len / 8 bytes hold the key
};

struct RijndaelCipherInstance {
    uint8_t mode;
    uint8_t iv[16];
};

// Builds the key from key_len / 4 hexadecimal digits of key_text.
int rijndael_make_key(RijndaelKeyInstance* key, int direction, int key_len, const char* key_text);
// Sets the mode and the initial vector (32 hexadecimal digits, or all zero
// when iv_text is null).
int rijndael_cipher_init(RijndaelCipherInstance* cipher, int mode, const char* iv_text);

// Whole 16-byte blocks of input_bits bits; the rest of a partial block is
// dropped. Return the bits processed or a negative code. CBC and CFB1 keep
// the running vector in the cipher instance, so a stream may be split over
// several calls.
int rijndael_block_encrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key,
                           const uint8_t* input, int input_bits, uint8_t* output);
int rijndael_block_decrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key,
                           const uint8_t* input, int input_bits, uint8_t* output);

// ECB or CBC with padding: the output of the encryption is always one block
// longer than the whole blocks of the input (1 to 16 pad bytes, each holding
// the pad length). Return output bytes (plain bytes for decryption) or a
// negative code.
int rijndael_pad_encrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key,
                         const uint8_t* input, int input_bytes, uint8_t* output);
int rijndael_pad_decrypt(RijndaelCipherInstance* cipher, const RijndaelKeyInstance* key,
                         const uint8_t* input, int input_bytes, uint8_t* output);
