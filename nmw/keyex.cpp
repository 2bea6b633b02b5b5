/*
 * Agrees on a shared value by Diffie-Hellman over a connection's raw queues and hands it to
 * nmw_conn_set_key. The client queues a hello, the server offers its group and public value, and
 * the client replies with its own public value, while keyex_state moves from 0 through
 * kKeyexStarted to kKeyexDone on each side. The receive steps peek at the queue and consume a
 * message after handling it, so a partial message is tried again when more bytes arrive. Numbers
 * travel and are stored as hexadecimal text and become big numbers just for the arithmetic.
 */
#include "nmw/keyex.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "nmw/core.h"
#include "nmw/endian.h"
#include "nmw/hex.h"
#include "nmw/proto.h"
#include "nmw/sock.h"
#include "nmw/tcp.h"

// The 1024-bit safe prime of the second Oakley group with generator 2.
const char* const kKeyexPrime =
    "ffffffffffffffffc90fdaa22168c234c4c6628b80dc1cd129024e088a67cc74"
    "020bbea63b139b22514a08798e3404ddef9519b3cd3a431b302b0a6df25f1437"
    "4fe1356d6d51c245e485b576625e7ec6f44c42e9a637ed6b0bff5cb6f406b7ed"
    "ee386bfb5a899fa5ae9f24117c4b1fe649286651ece65381ffffffffffffffff";
const char* const kKeyexGenerator = "2";

namespace {

constexpr int kHelloSize = 8;
constexpr int kOfferHeader = 16;
// Upper bound of the offer: 16 header bytes, 1 generator digit, 256 prime digits and at most 256
// digits of public value make 529. A longer kKeyexPrime may need more, as the Append helpers do
// not check for room.
constexpr int kServerSendRoom = 800;
// Exceeds the 40 digits and NUL of a SHA-1 text, so nmw_sha1_keygen does not cut the exponent.
constexpr int kSecretSize = 64;

// Secret texts of one step, cleared when the step ends.
class SecretText {
public:
    explicit SecretText(size_t size) : text_(size, '\0') {}
    ~SecretText() { nmw_secure_zero(text_.data(), text_.size()); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    char* data() { return text_.data(); }
    int size() const { return static_cast<int>(text_.size()); }

private:
    std::string text_;
};

// A big number that is cleared and freed with its owner.
class Bignum {
public:
    // BN_new yields null when memory runs out; the users of get() have to test for that, as
    // ParseHex does.
    Bignum() : bn_(BN_new()) {}
    ~Bignum() { BN_clear_free(bn_); }
    // A copy would share the pointer and free the number twice.
    Bignum(const Bignum&) = delete;
    Bignum& operator=(const Bignum&) = delete;
    BIGNUM* get() const { return bn_; }

private:
    BIGNUM* bn_;
};

// Reads the leading hexadecimal digits of text (none: 0) into bn.
bool ParseHex(const char* text, BIGNUM* bn) {
    if (bn == nullptr) return false;
    size_t n = 0;
    while (text != nullptr && nmw_hex_nibble(text[n]) >= 0) ++n;
    // BN_hex2bn leaves the number as it was for an empty text, so zero is set directly.
    if (n == 0) {
        BN_zero(bn);
        return true;
    }
    std::string digits(text, n);
    // BN_hex2bn reuses the number out points to and allocates one just for a null pointer, so bn
    // keeps its owner.
    BIGNUM* out = bn;
    const bool ok = BN_hex2bn(&out, digits.c_str()) == static_cast<int>(n);
    nmw_secure_zero(digits.data(), digits.size());
    return ok;
}

void StoreText(char* out, size_t size, const char* text) {
    // size must be at least 1, or size - 1 wraps around; a longer text is cut.
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Copies n bytes of the queue at offset into a NUL-ended text.
std::string QueueText(const unsigned char* data, int offset, uint32_t n) {
    return std::string(reinterpret_cast<const char*>(data) + offset, n);
}

// A peer's number v is usable with the modulus p when 1 < v < p - 1. This
// refuses a modulus below 4 (and so 0), a generator or public value of 0, 1
// or p - 1, and values at or above the modulus. An honest peer's generator
// is a small number below its prime and its public value is a power of the
// generator with a fresh exponent, which lands on 0, 1 or p - 1 with
// negligible probability.
bool InRange(const char* value, const char* modulus) {
    Bignum v;
    Bignum p;
    Bignum limit;
    // The parses also report a failed allocation of v or p; limit is not parsed, so it is tested
    // by itself.
    if (!ParseHex(value, v.get()) || !ParseHex(modulus, p.get()) || limit.get() == nullptr) return false;
    // For a modulus of 23 the limit is 22, so 2 to 21 pass. A modulus of 0 gives a limit of -1,
    // and no value above 1 is below that.
    if (!BN_sub(limit.get(), p.get(), BN_value_one())) return false;
    return BN_cmp(v.get(), BN_value_one()) > 0 && BN_cmp(v.get(), limit.get()) < 0;
}

void AppendU32(uint8_t* p, int* at, uint32_t v) {
    nmw_store_be32(p + *at, v);
    *at += 4;
}

// Copies no NUL, because the length word written before the text delimits it on the wire.
void AppendText(uint8_t* p, int* at, const char* text, size_t n) {
    std::memcpy(p + *at, text, n);
    *at += static_cast<int>(n);
}

// Makes a fresh secret exponent and the own public value; stores both.
int MakeOwnValue(conn_t* c, const char* generator, const char* prime, SecretText* secret, char* own_public) {
    if (nmw_sha1_keygen(secret->data(), secret->size()) < 0) return NMW_EGENERIC;
    if (nmw_modexp_hex(generator, prime, secret->data(), own_public, kKeyexValueSize) < 0) return NMW_EGENERIC;
    // ServerAnswer runs in a later call and needs this exponent again, so it is kept with the
    // connection; keyex_wipe clears it.
    StoreText(c->secrets->keyex.secret, sizeof(c->secrets->keyex.secret), secret->data());
    StoreText(c->secrets->keyex.own_public, sizeof(c->secrets->keyex.own_public), own_public);
    return NMW_OK;
}

// Computes the shared value from the peer's public value and installs it.
int InstallShared(conn_t* c, const char* peer_public, const char* prime, const char* secret) {
    // The text is cleared on return, so nmw_conn_set_key must not keep the pointer. Both sides
    // format the number through nmw_modexp_hex and therefore install identical text.
    SecretText shared(kKeyexValueSize);
    if (nmw_modexp_hex(peer_public, prime, secret, shared.data(), shared.size()) < 0) return NMW_EGENERIC;
    nmw_conn_set_key(c, shared.data());
    return NMW_OK;
}

// Answers a client hello in state 0. A wrong version or key length does not end the step: the
// refusal travels as the status word of a full offer, and the client's ReadOffer stops on it. An
// error return leaves the hello in the queue and the state at 0.
int ServerHello(conn_t* c) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->raw_recv, &data, &used);
    if (used < kHelloSize) return 0;
    // Tested with the upper bound before the costly exponentiation, as the exact size is known
    // after it.
    if (nmw_sbuf_space(&c->raw_send) < kServerSendRoom) return nmw_set_errno(NMW_ESMALLBUF);
    const uint32_t version = nmw_load_be32(data);
    const uint32_t key_length = nmw_load_be32(data + 4);
    uint32_t status = NMW_KEYEX_ACCEPTED;
    if (version != static_cast<uint32_t>(kNmwVersionMajor)) {
        nmw_log_printf_verbose("Note:10333 key exchange: bad encryption version %d\n", static_cast<int>(version));
        status = NMW_KEYEX_BAD_VERSION;
    } else if (key_length != static_cast<uint32_t>(c->key_length)) {
        nmw_log_printf_verbose("Note:10334 key exchange: bad secret key length: %d\n", static_cast<int>(key_length));
        status = NMW_KEYEX_BAD_KEY_LENGTH;
    }
    SecretText secret(kSecretSize);
    char own_public[kKeyexValueSize];
    const int rc = MakeOwnValue(c, kKeyexGenerator, kKeyexPrime, &secret, own_public);
    if (rc < 0) return nmw_set_errno(rc);
    StoreText(c->secrets->keyex.generator, sizeof(c->secrets->keyex.generator), kKeyexGenerator);
    StoreText(c->secrets->keyex.prime, sizeof(c->secrets->keyex.prime), kKeyexPrime);

    const size_t g = std::strlen(kKeyexGenerator);
    const size_t p = std::strlen(kKeyexPrime);
    const size_t b = std::strlen(own_public);
    uint8_t offer[kServerSendRoom];
    int at = 0;
    AppendU32(offer, &at, status);
    AppendU32(offer, &at, static_cast<uint32_t>(g));
    AppendText(offer, &at, kKeyexGenerator, g);
    AppendU32(offer, &at, static_cast<uint32_t>(p));
    AppendText(offer, &at, kKeyexPrime, p);
    AppendU32(offer, &at, static_cast<uint32_t>(b));
    AppendText(offer, &at, own_public, b);
    if (nmw_sbuf_space(&c->raw_send) < at) return nmw_set_errno(NMW_ESMALLBUF);
    nmw_sbuf_consume(&c->raw_recv, nullptr, kHelloSize);
    nmw_sbuf_append(&c->raw_send, offer, at);
    c->keyex_state = kKeyexStarted;
    return nmw_set_errno(NMW_OK);
}

// Chooses the callback by load. With a hiwater of 10, a count of 9 goes to the accept watcher and
// a count of 10 to the high-water one. Without an accept watcher neither runs, and a missing
// callback counts as 0.
int RunAcceptWatcher(conn_t* c) {
    tcpctx* ctx = c->context;
    if (ctx == nullptr || ctx->accept_watcher == nullptr) return 0;
    if (ctx->conn_count < ctx->hiwater) return ctx->accept_watcher(c, c->serial);
    if (ctx->hiwater_accept_watcher == nullptr) return 0;
    return ctx->hiwater_accept_watcher(c, c->serial, ctx->conn_count);
}

int ServerAnswer(conn_t* c) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->raw_recv, &data, &used);
    if (used < 4) return 0;
    const uint32_t a = nmw_load_be32(data);
    // The length is checked before waiting, so that an announced length the
    // queue could never hold fails at once instead of stalling.
    if (a > kKeyexNumberMax) {
        nmw_log_printf_verbose("Note:10330 key exchange: bad client public key length: %d\n", static_cast<int>(a));
        return nmw_set_errno(NMW_EPROTO);
    }
    // a is at most 1022 here, so 4 + a cannot wrap.
    if (static_cast<uint32_t>(used) < 4 + a) return 0;
    const std::string peer_public = QueueText(data, 4, a);
    if (!InRange(peer_public.c_str(), kKeyexPrime)) {
        nmw_log_printf_verbose("Note: key exchange: unusable client public value on fd %d\n", c->socket);
        return nmw_set_errno(NMW_EPROTO);
    }
    StoreText(c->secrets->keyex.peer_public, sizeof(c->secrets->keyex.peer_public), peer_public.c_str());
    const int rc = InstallShared(c, peer_public.c_str(), kKeyexPrime, c->secrets->keyex.secret);
    if (rc < 0) return nmw_set_errno(rc);
    nmw_sbuf_consume(&c->raw_recv, nullptr, static_cast<int>(4 + a));
    // The state is final and the answer consumed before the watcher runs, so the callback sees a
    // finished exchange. A negative watcher result becomes the result of this step, although the
    // key is already installed.
    c->keyex_state = kKeyexDone;
    nmw_log_printf_verbose("Note:10331 key exchange: encryption negotiation is done on fd %d\n", c->socket);
    const int watcher = RunAcceptWatcher(c);
    return watcher < 0 ? nmw_set_errno(watcher) : nmw_set_errno(NMW_OK);
}

// The three texts of a complete offer.
struct Offer {
    std::string generator;
    std::string prime;
    std::string server_public;
    int size;
};

// 1 when a complete offer was read, 0 when more bytes are needed, or a
// negative code.
int ReadOffer(const unsigned char* data, int used, Offer* offer) {
    // Each length is checked against its limit before its text is awaited. With g 1, p 256 and b
    // 256, the prime starts at 13, the public value's length is at 269, its text at 273, and the
    // offer takes 529 bytes.
    if (used < kOfferHeader) return 0;
    if (nmw_load_be32(data) != NMW_KEYEX_ACCEPTED) return NMW_EPROTO;
    const uint32_t g = nmw_load_be32(data + 4);
    if (g > kKeyexGeneratorMax) return NMW_EFULL;
    const int64_t n = used;
    // 16 + g bytes cover the prime's length word at 8 + g, so the next read stays inside the queue
    // even when the prime has not arrived.
    if (n < kOfferHeader + static_cast<int64_t>(g)) return 0;
    const uint32_t p = nmw_load_be32(data + 8 + g);
    if (p > kKeyexNumberMax) return NMW_EFULL;
    if (n < kOfferHeader + static_cast<int64_t>(g) + p) return 0;
    const uint32_t b = nmw_load_be32(data + 12 + g + p);
    if (b > kKeyexNumberMax) return NMW_EFULL;
    if (n < kOfferHeader + static_cast<int64_t>(g) + p + b) return 0;
    offer->generator = QueueText(data, 8, g);
    offer->prime = QueueText(data, static_cast<int>(12 + g), p);
    offer->server_public = QueueText(data, static_cast<int>(16 + g + p), b);
    offer->size = static_cast<int>(kOfferHeader + g + p + b);
    return 1;
}

}  // namespace

// OPENSSL_cleanse is used because a compiler may drop a plain memset of memory that is not read
// again.
void nmw_secure_zero(void* p, size_t n) {
    if (p != nullptr && n > 0) OPENSSL_cleanse(p, n);
}

int keyex_start_client(conn_t* c) {
    if (nmw_sbuf_space(&c->raw_send) < kHelloSize) return nmw_set_errno(NMW_EFULL);
    uint8_t hello[kHelloSize];
    nmw_store_be32(hello, static_cast<uint32_t>(kNmwVersionMajor));
    nmw_store_be32(hello + 4, static_cast<uint32_t>(c->key_length));
    nmw_sbuf_append(&c->raw_send, hello, kHelloSize);
    c->keyex_state = kKeyexStarted;
    return nmw_set_errno(NMW_OK);
}

int keyex_client_receive(conn_t* c) {
    if (c->keyex_state != kKeyexStarted) return nmw_set_errno(NMW_EBUG);
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->raw_recv, &data, &used);
    Offer offer;
    const int got = ReadOffer(data, used, &offer);
    if (got <= 0) return got < 0 ? nmw_set_errno(got) : 0;
    const char* prime = offer.prime.c_str();
    // A group or a public value that would make the shared value guessable
    // is refused before any arithmetic with it.
    if (!InRange(offer.generator.c_str(), prime) || !InRange(offer.server_public.c_str(), prime)) {
        nmw_log_printf_verbose("Note: key exchange: unusable server group or public value on fd %d\n",
                               c->socket);
        return nmw_set_errno(NMW_EPROTO);
    }
    StoreText(c->secrets->keyex.generator, sizeof(c->secrets->keyex.generator), offer.generator.c_str());
    StoreText(c->secrets->keyex.prime, sizeof(c->secrets->keyex.prime), prime);
    StoreText(c->secrets->keyex.peer_public, sizeof(c->secrets->keyex.peer_public), offer.server_public.c_str());

    // The client computes its public value and the shared value in one step, so it uses this local
    // exponent and never reads the stored one back.
    SecretText secret(kSecretSize);
    char own_public[kKeyexValueSize];
    int rc = MakeOwnValue(c, offer.generator.c_str(), prime, &secret, own_public);
    if (rc < 0) return nmw_set_errno(rc);
    rc = InstallShared(c, offer.server_public.c_str(), prime, secret.data());
    if (rc < 0) return nmw_set_errno(rc);
    const int a = static_cast<int>(std::strlen(own_public));
    // The offer is still queued and the state still kKeyexStarted here; a lack of room is an
    // error, not a wait.
    if (nmw_sbuf_space(&c->raw_send) < 4 + a) return nmw_set_errno(NMW_ESMALLBUF);
    uint8_t answer[4 + kKeyexValueSize];
    int at = 0;
    AppendU32(answer, &at, static_cast<uint32_t>(a));
    AppendText(answer, &at, own_public, static_cast<size_t>(a));
    nmw_sbuf_consume(&c->raw_recv, nullptr, offer.size);
    nmw_sbuf_append(&c->raw_send, answer, at);
    c->keyex_state = kKeyexDone;
    nmw_log_printf_verbose("Note:10332 key exchange: encryption negotiation is done on fd %d\n", c->socket);
    return nmw_set_errno(NMW_OK);
}

// keyex_state selects the step. One call handles at most one message, so bytes behind it stay in
// the queue.
int keyex_server_receive(conn_t* c) {
    if (c->keyex_state == 0) return ServerHello(c);
    if (c->keyex_state == kKeyexStarted) return ServerAnswer(c);
    return nmw_set_errno(NMW_EBUG);
}

void keyex_wipe(conn_t* c) {
    if (c->secrets == nullptr) return;
    nmw_secure_zero(c->secrets->decoder_key, sizeof(c->secrets->decoder_key));
    nmw_secure_zero(c->secrets->encoder_key, sizeof(c->secrets->encoder_key));
    nmw_secure_zero(&c->secrets->decoder_state, sizeof(c->secrets->decoder_state));
    nmw_secure_zero(&c->secrets->encoder_state, sizeof(c->secrets->encoder_state));
    nmw_secure_zero(&c->secrets->keyex, sizeof(c->secrets->keyex));
}

// For base "2", modulus "3E8" (1000) and exponent "A" (10), 1024 mod 1000 is 24, so out becomes
// "18" and the result is 2.
int nmw_modexp_hex(const char* base, const char* modulus, const char* exponent, char* out, int out_size) {
    if (out == nullptr || out_size <= 0) return nmw_set_errno(NMW_EINVAL);
    out[0] = '\0';
    Bignum b;
    Bignum m;
    Bignum e;
    Bignum r;
    BN_CTX* ctx = BN_CTX_new();
    bool ok = ctx != nullptr && r.get() != nullptr && ParseHex(base, b.get()) && ParseHex(modulus, m.get()) &&
              ParseHex(exponent, e.get());
    // A zero modulus has no result; OpenSSL refuses it as a division by zero.
    ok = ok && !BN_is_zero(m.get()) && BN_mod_exp(r.get(), b.get(), e.get(), m.get(), ctx) == 1;
    char* hex = ok ? BN_bn2hex(r.get()) : nullptr;
    BN_CTX_free(ctx);
    if (hex == nullptr) return nmw_set_errno(NMW_EGENERIC);
    const size_t len = std::strlen(hex);
    StoreText(out, static_cast<size_t>(out_size), hex);
    // The result may be the shared value, so OpenSSL's text is cleared over its full length, even
    // when out received a cut copy.
    OPENSSL_clear_free(hex, len);
    return static_cast<int>(std::strlen(out));
}

// Works on the character code, not on the digit's value: '7' (0x37) stays '7', but 'a' (0x61)
// becomes '1' and 'f' (0x66) becomes '6'.
char nmw_nibble_digit(char c) { return "0123456789ABCDEF"[static_cast<unsigned char>(c) & 0xF]; }

int nmw_key_to_hex(const uint8_t* key, int n, char* out, int out_size) {
    // Two digits a byte and the NUL: a 16-byte key needs 33 characters.
    if (key == nullptr || out == nullptr || n < 0 || out_size < 2 * n + 1) return nmw_set_errno(NMW_EFULL);
    static const char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < n; ++i) {
        out[2 * i] = kDigits[key[i] >> 4];
        out[2 * i + 1] = kDigits[key[i] & 0xF];
    }
    out[2 * n] = '\0';
    return 2 * n;
}

int nmw_make_key_material(const char* digits, char* out, int out_size) {
    const size_t n = digits != nullptr ? std::strlen(digits) : 0;
    if (n == 0 || out == nullptr || out_size <= kKeyMaterialLength) return nmw_set_errno(NMW_EINVAL);
    // The digits "ab12" map to "1212" and repeat until 319 characters are filled. The empty text
    // was refused above, so the modulo never divides by zero.
    for (int i = 0; i < kKeyMaterialLength; ++i) out[i] = nmw_nibble_digit(digits[static_cast<size_t>(i) % n]);
    out[kKeyMaterialLength] = '\0';
    return kKeyMaterialLength;
}
