// Throughput of the middleware's Blowfish, Rijndael and SHA-1 beside
// OpenSSL's on 64 KiB buffers (bytes per second in the counters).
// bench-deps: nmw
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "bench/interleaved_ratio.h"
#include "nmw/blowfish.h"
#include "nmw/rijndael.h"
#include "nmw/sha1.h"

namespace {

// Runs two implementations of each algorithm over 64 KiB per iteration and reports the bytes
// processed. Blowfish works in place on 32-bit words, while the ECB runs read a patterned buffer
// and write a separate one through two classes with the same Run signature, so one template times
// both. The head-to-head benchmark gives both classes equal input and keys, alternates them and
// then compares their outputs. Ciphers are keyed before the timed loop, except where the key
// schedule itself is measured.
constexpr size_t kBufferSize = 64 * 1024;

// Byte i is i * 31 + 7 modulo 256: 7, 38, 69 and so on. As 31 is odd, the pattern repeats only
// after 256 bytes. Every call returns the same contents, which the comparison of cipher texts
// relies on.
std::vector<uint8_t> Buffer() {
    std::vector<uint8_t> v(kBufferSize);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 31 + 7);
    return v;
}

void BM_NmwBlowfish(benchmark::State& state) {
    BlowfishContext ctx;
    const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    blowfish_init(&ctx, key, sizeof(key));
    std::vector<uint32_t> words(kBufferSize / 4, 0x01234567u);
    for (auto _ : state) {
        // Each call enciphers one 64-bit block as two words in place, so 16384 words take 8192
        // calls and every iteration works on the output of the one before.
        for (size_t i = 0; i < words.size(); i += 2) blowfish_encrypt(&ctx, &words[i], &words[i + 1]);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_NmwBlowfish);

void BM_OpenSslBlowfish(benchmark::State& state) {
    BF_KEY key;
    const uint8_t raw[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    BF_set_key(&key, sizeof(raw), raw);
    std::vector<BF_LONG> words(kBufferSize / 4, 0x01234567u);
    for (auto _ : state) {
        // BF_encrypt also takes a pair of native words and converts no byte order, so the two
        // Blowfish loops do comparable work.
        for (size_t i = 0; i < words.size(); i += 2) BF_encrypt(&words[i], &key);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_OpenSslBlowfish);

void BM_NmwBlowfishKeySchedule(benchmark::State& state) {
    BlowfishContext ctx;
    const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (auto _ : state) {
        blowfish_init(&ctx, key, sizeof(key));
        benchmark::DoNotOptimize(ctx.P[0]);
    }
}
BENCHMARK(BM_NmwBlowfishKeySchedule);

// The buffer enciphered in calls of `record` bytes by the middleware's
// Rijndael, keyed once.
class NmwEcb {
public:
    NmwEcb() {
        // The key is passed as hex text, 32 digits for 128 bits, and spells the same bytes 0 to 15
        // that OpenSslEcb uses. Changing one key alone makes the comparison of outputs fail.
        rijndael_make_key(&key_, RIJNDAEL_DIR_ENCRYPT, 128, "000102030405060708090a0b0c0d0e0f");
        rijndael_cipher_init(&cipher_, RIJNDAEL_MODE_ECB, nullptr);
    }
    bool Run(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t record) {
        // The middleware counts in bits and success is a return equal to the request: a 16-byte
        // record asks for 128 and must get 128 back.
        const int bits = static_cast<int>(8 * record);
        // A tail shorter than a record would be left out; the registered sizes 16, 64 and 65536
        // all divide the buffer. The output must be at least as long as the input.
        for (size_t i = 0; i + record <= in.size(); i += record) {
            if (rijndael_block_encrypt(&cipher_, &key_, &in[i], bits, &out[i]) != bits) return false;
        }
        benchmark::DoNotOptimize(out.data());
        return true;
    }

private:
    RijndaelKeyInstance key_;
    RijndaelCipherInstance cipher_;
};

// The same by OpenSSL's AES-128-ECB, one context keyed once.
class OpenSslEcb {
public:
    OpenSslEcb() {
        const uint8_t key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        EVP_EncryptInit_ex(ctx_, EVP_aes_128_ecb(), nullptr, key, nullptr);
        // Run makes no final call, so no padding block is wanted, and each record must be a
        // multiple of 16 bytes to come out whole from its own update.
        EVP_CIPHER_CTX_set_padding(ctx_, 0);
    }
    ~OpenSslEcb() { EVP_CIPHER_CTX_free(ctx_); }
    // The class owns a raw context pointer, and a copy would free it a second time.
    OpenSslEcb(const OpenSslEcb&) = delete;
    OpenSslEcb& operator=(const OpenSslEcb&) = delete;
    bool Run(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t record) {
        for (size_t i = 0; i + record <= in.size(); i += record) {
            int n = 0;
            if (EVP_EncryptUpdate(ctx_, &out[i], &n, &in[i], static_cast<int>(record)) != 1) return false;
        }
        benchmark::DoNotOptimize(out.data());
        return true;
    }

private:
    EVP_CIPHER_CTX* ctx_ = EVP_CIPHER_CTX_new();
};

// The Rijndael stage against OpenSSL's AES-128-ECB on the same buffer,
// enciphered one record per call (the argument is the record size).
template <class Ecb>
void BM_Ecb(benchmark::State& state) {
    const size_t record = static_cast<size_t>(state.range(0));
    Ecb ecb;
    auto in = Buffer();
    std::vector<uint8_t> out(kBufferSize);
    for (auto _ : state) {
        if (!ecb.Run(in, out, record)) {
            state.SkipWithError("cipher failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_Ecb<NmwEcb>)->Name("BM_NmwRijndaelEcb")->Arg(16)->Arg(64)->Arg(kBufferSize);
BENCHMARK(BM_Ecb<OpenSslEcb>)->Name("BM_OpenSslAesEcb")->Arg(16)->Arg(64)->Arg(kBufferSize);

// The figure: the buffer enciphered in calls of the argument's size (16: one
// block per call) by the middleware and by OpenSSL's AES-128-ECB, run
// alternately in one benchmark.
void BM_NmwRijndaelAgainstOpenSsl(benchmark::State& state) {
    const size_t record = static_cast<size_t>(state.range(0));
    NmwEcb nmw;
    OpenSslEcb openssl;
    auto in = Buffer();
    std::vector<uint8_t> ours(kBufferSize);
    std::vector<uint8_t> theirs(kBufferSize);
    MeasureInterleavedRatio(state, [&] { return nmw.Run(in, ours, record); },
                            [&] { return openssl.Run(in, theirs, record); });
    // Both buffers hold the result of the last pass, and comparing them after the measurement
    // keeps the check out of the timings.
    if (ours != theirs) state.SkipWithError("cipher texts differ");
}
BENCHMARK(BM_NmwRijndaelAgainstOpenSsl)->Arg(16)->Arg(kBufferSize);

void BM_NmwSha1(benchmark::State& state) {
    auto in = Buffer();
    for (auto _ : state) {
        // A digest ends with sha1_final, so every iteration starts again from a freshly
        // initialised context.
        Sha1Context ctx;
        sha1_init(&ctx);
        sha1_update(&ctx, in.data(), in.size());
        sha1_final(&ctx);
        benchmark::DoNotOptimize(ctx.state[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_NmwSha1);

void BM_OpenSslSha1(benchmark::State& state) {
    auto in = Buffer();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        // The one-shot call sets up and releases its own digest context, a cost that is small
        // beside hashing 64 KiB.
        EVP_Digest(in.data(), in.size(), md, &len, EVP_sha1(), nullptr);
        benchmark::DoNotOptimize(md[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_OpenSslSha1);

}  // namespace
