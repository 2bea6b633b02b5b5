// Rijndael padded and block decryption and the hexadecimal key readers over
// arbitrary bytes: outputs no larger than the input are never overrun, and
// padded encryption always reads back.
// fuzz-deps: nmw
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nmw/hex.h"
#include "nmw/rijndael.h"

// Byte 0 picks the mode and key size, bytes 1 to 16 supply the vector text, and the rest is the
// body, so inputs under 17 bytes are skipped. The body is first decrypted as if it were
// ciphertext, where only memory errors matter. It is then sealed and opened again, which must
// reproduce it exactly, and is finally read as hexadecimal text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 17) return 0;
    const int mode = 1 + data[0] % 3;
    static const char* const kKeys[] = {"000102030405060708090a0b0c0d0e0f",
                                        "000102030405060708090a0b0c0d0e0f1011121314151617",
                                        "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"};
    // Dividing by 3 first makes the key choice independent of the mode: byte 5 gives mode 3 and
    // which 1, a 192-bit key of 48 digits.
    const int which = (data[0] / 3) % 3;
    const int bits = 128 + 64 * which;
    RijndaelKeyInstance enc;
    RijndaelKeyInstance dec;
    RijndaelCipherInstance cipher;
    if (rijndael_make_key(&enc, RIJNDAEL_DIR_ENCRYPT, bits, kKeys[which]) != RIJNDAEL_OK) std::abort();
    if (rijndael_make_key(&dec, RIJNDAEL_DIR_DECRYPT, bits, kKeys[which]) != RIJNDAEL_OK) std::abort();

    // The vector text comes from the input: any bytes, only 32 digits pass.
    const std::string iv(reinterpret_cast<const char*>(data + 1), 16);
    const std::string iv_text = iv + iv;
    // The result is ignored because arbitrary bytes may be refused; the null vector after it must
    // be accepted in every mode.
    rijndael_cipher_init(&cipher, mode, iv_text.c_str());
    if (rijndael_cipher_init(&cipher, mode, nullptr) != RIJNDAEL_OK) std::abort();

    const uint8_t* body = data + 17;
    const int n = static_cast<int>(size - 17);
    std::vector<uint8_t> out(static_cast<size_t>(n));
    rijndael_pad_decrypt(&cipher, &dec, body, n, out.data());
    // The length is in bits here, unlike the padded call. CFB1 decrypts with the encryption key
    // schedule, since that mode only runs the cipher forwards.
    rijndael_block_decrypt(&cipher, mode == RIJNDAEL_MODE_CFB1 ? &enc : &dec, body, n * 8, out.data());

    if (mode != RIJNDAEL_MODE_CFB1) {
        rijndael_cipher_init(&cipher, mode, nullptr);
        // Padding adds at least one byte, so a full block grows by another: n = 16 needs 32 bytes,
        // n = 5 needs 16.
        std::vector<uint8_t> sealed(static_cast<size_t>(n / 16 + 1) * 16);
        const int m = rijndael_pad_encrypt(&cipher, &enc, body, n, sealed.data());
        if (n > 0 && m != static_cast<int>(sealed.size())) std::abort();
        // Decryption must start from the same vector as the encryption did.
        rijndael_cipher_init(&cipher, mode, nullptr);
        std::vector<uint8_t> back(sealed.size());
        const int r = rijndael_pad_decrypt(&cipher, &dec, sealed.data(), m, back.data());
        if (r != n || (n > 0 && std::memcmp(back.data(), body, static_cast<size_t>(n)) != 0)) std::abort();
    }

    const std::string text(reinterpret_cast<const char*>(body), static_cast<size_t>(n));
    uint8_t key[16];
    nmw_hex_to_bytes(key, sizeof(key), text.c_str());
    return 0;
}
