/*
 * Builds connection records whose queues lie on plain vectors, so a test can put bytes into a
 * receive queue, call one step and compare what it left in a send queue. Contents looks at a queue
 * without changing it, while Take also empties it, so that the next look shows only newer bytes.
 * The record points into secrets and storage owned by the same FakeConn, so a pointer from get()
 * must not outlive that object. The byte builders write expected wire data, and the cipher helpers
 * give a second opinion from OpenSSL.
 */
#pragma once
// A connection record outside the pool, with its four queues over vectors,
// for driving the record stages, parsers and key-exchange steps directly;
// and OpenSSL references for the enciphered records.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nmw/conn.h"

namespace nmw_test {

using Bytes = std::vector<uint8_t>;

// Hexadecimal digits to bytes; spaces are skipped.
inline Bytes HexBytes(const std::string& text) {
    Bytes out;
    std::string digits;
    for (char ch : text) {
        if (ch != ' ') digits += ch;
    }
    // Digits are taken in pairs, so "00000010" gives 00 00 00 10; an odd last digit is dropped.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

inline Bytes Be32Bytes(uint32_t v) {
    return Bytes{static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                 static_cast<uint8_t>(v)};
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

class FakeConn {
public:
    explicit FakeConn(int capacity = 70000) : conn_(std::make_unique<conn_t>()), secrets_(std::make_unique<NmwConnSecrets>()) {
        conn_->secrets = secrets_.get();
        NmwSbuf* queues[] = {&conn_->raw_recv, &conn_->plain_recv, &conn_->plain_send, &conn_->raw_send};
        for (int i = 0; i < 4; ++i) {
            // The vector gets its full size before data() is taken, and it is not resized later,
            // so the queue's pointer stays valid.
            storage_[i].assign(static_cast<size_t>(capacity), 0);
            *queues[i] = NmwSbuf{storage_[i].data(), 0, 0, capacity, -1};
        }
        conn_->socket = -1;
        conn_->key_length = 16;
        conn_->options = 2;
        conn_->parse_count = 1;
    }
    conn_t* get() { return conn_.get(); }
    conn_t* operator->() { return conn_.get(); }

    // Shrinks the free space of a queue to room bytes.
    static void Limit(NmwSbuf* q, int room) { q->capacity = q->end - q->start + room; }
    static void Put(NmwSbuf* q, const Bytes& b) { nmw_sbuf_append(q, b.data(), static_cast<int>(b.size())); }
    // Returns a copy; an empty queue gives an empty vector without touching the data pointer.
    static Bytes Contents(const NmwSbuf* q) {
        unsigned char* data = nullptr;
        int used = 0;
        nmw_sbuf_peek(q, &data, &used);
        return used > 0 ? Bytes(data, data + used) : Bytes{};
    }
    static Bytes Take(NmwSbuf* q) {
        Bytes b = Contents(q);
        nmw_sbuf_consume(q, nullptr, static_cast<int>(b.size()));
        return b;
    }

private:
    std::unique_ptr<conn_t> conn_;
    std::unique_ptr<NmwConnSecrets> secrets_;
    Bytes storage_[4];
};

// AES-128-ECB without padding, by OpenSSL.
inline Bytes AesEcb(const Bytes& key, const Bytes& in, bool encrypt) {
    Bytes out(in.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    // Without this, encrypting 16 bytes would add a padding block and give 32. With it, the input
    // must be whole 16-byte blocks.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    int tail = 0;
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

// Blowfish ECB by OpenSSL, whose words are big-endian: each half of a
// block is byte-swapped around it to give little-endian words.
inline Bytes BlowfishLeWords(const Bytes& key, const Bytes& in, bool encrypt) {
    BF_KEY bf;
    BF_set_key(&bf, static_cast<int>(key.size()), key.data());
    Bytes out(in.size());
    // Bytes 01 02 03 04 of a half go in as 04 03 02 01 and are turned back afterwards. Bytes after
    // the last whole block are not processed and stay zero in the result.
    for (size_t i = 0; i + 8 <= in.size(); i += 8) {
        unsigned char block[8];
        for (int k = 0; k < 4; ++k) {
            block[k] = in[i + 3 - static_cast<size_t>(k)];
            block[4 + k] = in[i + 7 - static_cast<size_t>(k)];
        }
        unsigned char res[8];
        BF_ecb_encrypt(block, res, &bf, encrypt ? BF_ENCRYPT : BF_DECRYPT);
        for (int k = 0; k < 4; ++k) {
            out[i + static_cast<size_t>(k)] = res[3 - k];
            out[i + 4 + static_cast<size_t>(k)] = res[7 - k];
        }
    }
    return out;
}

}  // namespace nmw_test
