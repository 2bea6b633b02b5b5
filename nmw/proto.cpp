#include "nmw/proto.h"

#include <algorithm>
#include <cstring>

#include "nmw/core.h"
#include "nmw/endian.h"
#include "nmw/hex.h"
#include "nmw/keyex.h"
#include "nmw/tcp.h"

namespace {

constexpr int kPlainChunk = 8192;
constexpr int kRijndaelKeyBytes = 16;

// Moves as many bytes as the destination has room for, at most one chunk.
int MoveBytes(NmwSbuf* from, NmwSbuf* to) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(from, &data, &used);
    const int n = std::min({used, nmw_sbuf_space(to), kPlainChunk});
    if (n <= 0) return 0;
    const int rc = nmw_sbuf_append(to, data, n);
    if (rc < 0) return rc;
    nmw_sbuf_consume(from, nullptr, n);
    return 0;
}

// One cipher record at the head of the raw receive queue.
struct CipherRecord {
    const unsigned char* text;
    int padded;
    int plain;
};

// 1 with a whole record ready to decipher into the plain receive queue, 0
// to wait, or a negative code for a header no stage accepts.
int PeekRecord(conn_t* c, int block, int padded_max, CipherRecord* rec) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->raw_recv, &data, &used);
    if (used < kCipherHeader) return 0;
    const auto padded = static_cast<int32_t>(nmw_load_be32(data));
    if (padded < 0) return NMW_EPROTOARG;
    if (padded > padded_max) return NMW_EFULL;
    if (used < padded + kCipherHeader) return 0;
    if (padded % block != 0) return NMW_EODDBYTES;
    const auto plain = static_cast<int32_t>(nmw_load_be32(data + 4));
    if (plain < 0 || plain > padded) return NMW_ETOOLONGPROTO;
    if (plain > nmw_sbuf_space(&c->plain_recv)) return 0;
    *rec = CipherRecord{data + kCipherHeader, padded, plain};
    return 1;
}

// The most plain bytes of one record whose wire form fits a raw send queue
// of the given capacity, so that a small queue never waits for ever.
int PlainFitting(int capacity, int block, int max) {
    const int room = capacity - kCipherHeader - block;
    return room < 0 ? 0 : std::min(max, room / block * block + block - 1);
}

// Blocks are two little-endian words, the first four bytes the left half.
void BlowfishBlocks(const BlowfishContext* ctx, const uint8_t* in, uint8_t* out, int n, bool encrypt) {
    for (int i = 0; i < n; i += kBlowfishBlock) {
        uint32_t left = nmw_load_le32(in + i);
        uint32_t right = nmw_load_le32(in + i + 4);
        if (encrypt) {
            blowfish_encrypt(ctx, &left, &right);
        } else {
            blowfish_decrypt(ctx, &left, &right);
        }
        nmw_store_le32(out + i, left);
        nmw_store_le32(out + i + 4, right);
    }
}

int BlowfishState(conn_t* c, bool encoder) {
    int32_t& ready = encoder ? c->secrets->encoder_ready : c->secrets->decoder_ready;
    if (ready != 0) return 0;
    NmwCipherState& st = encoder ? c->secrets->encoder_state : c->secrets->decoder_state;
    const uint8_t* key = encoder ? c->secrets->encoder_key : c->secrets->decoder_key;
    const int len = std::min(c->key_length, static_cast<int32_t>(sizeof(c->secrets->encoder_key)));
    if (blowfish_init(&st.blowfish, key, len) < 0) return NMW_EGENERIC;
    ready = 1;
    nmw_log_printf_verbose(encoder ? "Note:10011 init blowfish encoder on fd:%d\n"
                                   : "Note:10010 init blowfish decoder on fd:%d\n",
                           c->socket);
    return 0;
}

// Keys the cipher of one direction with the first 16 key bytes through the
// key material text, in ECB mode.
int RijndaelState(conn_t* c, bool encoder) {
    int32_t& ready = encoder ? c->secrets->encoder_ready : c->secrets->decoder_ready;
    if (ready != 0) return 0;
    if (c->key_length > kRijndaelKeyBytes) c->key_length = kRijndaelKeyBytes;
    NmwCipherState& st = encoder ? c->secrets->encoder_state : c->secrets->decoder_state;
    const uint8_t* key = encoder ? c->secrets->encoder_key : c->secrets->decoder_key;
    char digits[2 * kRijndaelKeyBytes + 1];
    char material[kKeyMaterialLength + 1];
    nmw_key_to_hex(key, kRijndaelKeyBytes, digits, sizeof(digits));
    nmw_make_key_material(digits, material, sizeof(material));
    const int dir = encoder ? RIJNDAEL_DIR_ENCRYPT : RIJNDAEL_DIR_DECRYPT;
    const bool ok = rijndael_make_key(&st.rijndael_key, dir, 8 * kRijndaelKeyBytes, material) == RIJNDAEL_OK &&
                    rijndael_cipher_init(&st.rijndael_cipher, RIJNDAEL_MODE_ECB, nullptr) == RIJNDAEL_OK;
    nmw_secure_zero(digits, sizeof(digits));
    nmw_secure_zero(material, sizeof(material));
    if (!ok) return NMW_EGENERIC;
    ready = 1;
    nmw_log_printf_verbose(encoder ? "Note:10013 init rijndael encoder on fd:%d\n"
                                   : "Note:10012 init rijindael decoder on fd:%d\n",
                           c->socket);
    return 0;
}

int Fail(int code) { return nmw_set_errno(code); }

// Whole blocks of one direction's cipher, from `in` to `out` (apart).
using BlockCipher = bool (*)(conn_t* c, const uint8_t* in, uint8_t* out, int bytes);
// Keys one direction's cipher when it handles its first record.
using CipherSetUp = int (*)(conn_t* c, bool encoder);

constexpr int kMaxBlock = 16;

bool BlowfishEncipher(conn_t* c, const uint8_t* in, uint8_t* out, int bytes) {
    BlowfishBlocks(&c->secrets->encoder_state.blowfish, in, out, bytes, true);
    return true;
}

bool BlowfishDecipher(conn_t* c, const uint8_t* in, uint8_t* out, int bytes) {
    BlowfishBlocks(&c->secrets->decoder_state.blowfish, in, out, bytes, false);
    return true;
}

bool RijndaelEncipher(conn_t* c, const uint8_t* in, uint8_t* out, int bytes) {
    NmwCipherState& st = c->secrets->encoder_state;
    return rijndael_block_encrypt(&st.rijndael_cipher, &st.rijndael_key, in, 8 * bytes, out) == 8 * bytes;
}

bool RijndaelDecipher(conn_t* c, const uint8_t* in, uint8_t* out, int bytes) {
    NmwCipherState& st = c->secrets->decoder_state;
    return rijndael_block_decrypt(&st.rijndael_cipher, &st.rijndael_key, in, 8 * bytes, out) == 8 * bytes;
}

// One record from the raw receive queue, deciphered straight into the plain
// receive queue: the blocks that hold its N plain bytes (the padding blocks
// after them carry nothing). The result is N, 0 to wait, or a negative code.
int DecodeRecord(conn_t* c, int block, int padded_max, CipherSetUp set_up, BlockCipher decipher) {
    CipherRecord rec{};
    const int got = PeekRecord(c, block, padded_max, &rec);
    if (got <= 0) return got < 0 ? Fail(got) : 0;
    const int rc = set_up(c, false);
    if (rc < 0) return Fail(rc);
    uint8_t* out = nmw_sbuf_reserve(&c->plain_recv, rec.plain);  // its room was checked
    if (out == nullptr) return Fail(NMW_EFULL);
    const int whole = rec.plain / block * block;
    if (whole > 0 && !decipher(c, rec.text, out, whole)) return Fail(NMW_EGENERIC);
    if (whole < rec.plain) {
        uint8_t last[kMaxBlock];
        if (!decipher(c, rec.text + whole, last, block)) return Fail(NMW_EGENERIC);
        std::memcpy(out + whole, last, static_cast<size_t>(rec.plain - whole));
    }
    nmw_sbuf_commit(&c->plain_recv, rec.plain);
    nmw_sbuf_consume(&c->raw_recv, nullptr, rec.padded + kCipherHeader);
    nmw_set_errno(NMW_OK);
    return rec.plain;
}

// One record of up to max plain bytes from the plain send queue, enciphered
// straight into the raw send queue behind its header, the last block filled
// up with zero bytes. The result is the record's size, 0 when nothing is
// queued or the raw send queue cannot take the record, or a negative code.
int EncodeRecord(conn_t* c, int block, int max, CipherSetUp set_up, BlockCipher encipher) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->plain_send, &data, &used);
    const int n = std::min(used, PlainFitting(c->raw_send.capacity, block, max));
    if (n <= 0) return 0;
    const int whole = n / block * block;
    const int padded = whole + block;
    if (nmw_sbuf_space(&c->raw_send) < padded + kCipherHeader) return 0;
    const int rc = set_up(c, true);
    if (rc < 0) return Fail(rc);
    uint8_t* out = nmw_sbuf_reserve(&c->raw_send, padded + kCipherHeader);
    if (out == nullptr) return 0;
    nmw_store_be32(out, static_cast<uint32_t>(padded));
    nmw_store_be32(out + 4, static_cast<uint32_t>(n));
    uint8_t last[kMaxBlock] = {};
    std::memcpy(last, data + whole, static_cast<size_t>(n - whole));
    if ((whole > 0 && !encipher(c, data, out + kCipherHeader, whole)) ||
        !encipher(c, last, out + kCipherHeader + whole, block)) {
        return Fail(NMW_EGENERIC);
    }
    nmw_sbuf_commit(&c->raw_send, padded + kCipherHeader);
    nmw_sbuf_consume(&c->plain_send, nullptr, n);
    nmw_set_errno(NMW_OK);
    return padded + kCipherHeader;
}

// Hands one record to the callback and consumes it with its framing.
int HandOn(conn_t* c, uint32_t serial, const unsigned char* record, int length, int consumed) {
    const int rc = c->record_callback != nullptr ? c->record_callback(c, serial, record, length) : 0;
    nmw_sbuf_consume(&c->plain_recv, nullptr, consumed);
    return rc;
}

// Checks the handle and the room, then queues header and bytes.
int SendFramed(conn_t* c, uint32_t serial, const uint8_t* header, int header_size, const void* bytes, int length,
               bool header_first) {
    const NmwConnHandle h{c, serial};
    if (length > 0 && bytes == nullptr) return Fail(NMW_EINVAL);
    const int writable = conn_writable_record(c);  // both callers checked the handle
    if (writable < 0) return writable;
    if (static_cast<int64_t>(writable) < static_cast<int64_t>(length) + header_size) return Fail(NMW_EWRITEFULL);
    // The first write fails alone (a closed connection) or both succeed,
    // since the room for both was checked.
    int rc = 0;
    if (header_first) rc = conn_write_record(h, header, header_size);
    if (rc >= 0 && length > 0) rc = conn_write_record(h, bytes, length);
    if (rc >= 0 && !header_first) rc = conn_write_record(h, header, header_size);
    if (rc < 0) return rc;
    nmw_set_errno(NMW_OK);
    return length + header_size;
}

// [u16 or u32 length][bytes], the length within its framing's limit.
int SendLengthPrefixed(conn_t* c, uint32_t serial, const void* bytes, int length, int header_size) {
    if (!nmw_conn_is_valid(NmwConnHandle{c, serial})) return Fail(NMW_EINVAL);
    const int max = header_size == 2 ? kRecord16Max : kRecord32Max;
    if (length < 0 || length > max) return Fail(NMW_ETOOLONG);
    uint8_t header[4];
    if (header_size == 2) {
        nmw_store_be16(header, static_cast<uint16_t>(length));
    } else {
        nmw_store_be32(header, static_cast<uint32_t>(length));
    }
    return SendFramed(c, serial, header, header_size, bytes, length, true);
}

}  // namespace

int nmw_plain_decoder(conn_t* conn, uint32_t) { return MoveBytes(&conn->raw_recv, &conn->plain_recv); }

int nmw_plain_encoder(conn_t* conn, uint32_t) { return MoveBytes(&conn->plain_send, &conn->raw_send); }

int nmw_blowfish_decoder(conn_t* c, uint32_t) {
    return DecodeRecord(c, kBlowfishBlock, kBlowfishPaddedMax, BlowfishState, BlowfishDecipher);
}

int nmw_blowfish_encoder(conn_t* c, uint32_t) {
    return EncodeRecord(c, kBlowfishBlock, kBlowfishPlainMax, BlowfishState, BlowfishEncipher);
}

int nmw_rijndael_decoder(conn_t* c, uint32_t) {
    return DecodeRecord(c, kRijndaelBlock, kRijndaelPaddedMax, RijndaelState, RijndaelDecipher);
}

int nmw_rijndael_encoder(conn_t* c, uint32_t) {
    return EncodeRecord(c, kRijndaelBlock, kRijndaelPlainMax, RijndaelState, RijndaelEncipher);
}

int nmw_protocol_parser_len16(conn_t* c, uint32_t serial) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->plain_recv, &data, &used);
    if (used < 2) return 0;
    const int length = nmw_load_be16(data);
    if (used < length + 2) return 0;
    return HandOn(c, serial, data + 2, length, length + 2);
}

int nmw_protocol_parser_len32(conn_t* c, uint32_t serial) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->plain_recv, &data, &used);
    if (used < 4) return 0;
    if (used > kRecord32Max) return Fail(NMW_ETOOLONGPROTO);
    const uint32_t length = nmw_load_be32(data);
    if (length > static_cast<uint32_t>(kRecord32Max)) return Fail(NMW_ETOOLONGPROTO);
    if (static_cast<int64_t>(used) < static_cast<int64_t>(length) + 4) return 0;
    return HandOn(c, serial, data + 4, static_cast<int>(length), static_cast<int>(length) + 4);
}

int nmw_protocol_parser_text(conn_t* c, uint32_t serial) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->plain_recv, &data, &used);
    const auto* lf = static_cast<const unsigned char*>(used > 0 ? std::memchr(data, '\n', static_cast<size_t>(used))
                                                                : nullptr);
    if (lf == nullptr) return 0;
    const int at = static_cast<int>(lf - data);
    const int length = at > 0 && data[at - 1] == '\r' ? at - 1 : at;
    return HandOn(c, serial, data, length, at + 1);
}

int nmw_protocol_parser_raw(conn_t* c, uint32_t serial) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->plain_recv, &data, &used);
    if (used <= 0) return 0;
    // Without a callback the bytes would pile up unseen; the owner is told.
    if (c->record_callback == nullptr) return Fail(NMW_ENOCALLBACK);
    return HandOn(c, serial, data, used, used);
}

int nmw_send_record(conn_t* c, uint32_t serial, const void* bytes, int length) {
    return SendLengthPrefixed(c, serial, bytes, length, 2);
}

int nmw_send_record32(conn_t* c, uint32_t serial, const void* bytes, int length) {
    return SendLengthPrefixed(c, serial, bytes, length, 4);
}

int nmw_send_text_line(conn_t* c, uint32_t serial, const void* bytes, int length) {
    if (!nmw_conn_is_valid(NmwConnHandle{c, serial})) return Fail(NMW_EINVAL);
    if (length < 0) return Fail(NMW_EINVAL);
    const uint8_t line_feed[1] = {'\n'};
    return SendFramed(c, serial, line_feed, 1, bytes, length, false);
}

int nmw_send_raw(conn_t* c, uint32_t serial, const void* bytes, int length) {
    if (!nmw_conn_is_valid(NmwConnHandle{c, serial})) return Fail(NMW_EINVAL);
    return conn_write(NmwConnHandle{c, serial}, bytes, length);
}

void nmw_conn_set_key(conn_t* c, const char* key_text) {
    const int count = std::clamp(c->key_length, 0, static_cast<int32_t>(sizeof(c->secrets->decoder_key)));
    nmw_hex_to_bytes(c->secrets->decoder_key, count, key_text);
    nmw_hex_to_bytes(c->secrets->encoder_key, count, key_text);
    if (c->context != nullptr) ++c->context->stat.keyex;
    ++nmw_stat().keyex;
    nmw_set_errno(NMW_OK);
}

bool IsValidMessageRecord(const unsigned char* record, int length) {
    return record != nullptr && length >= 2 && nmw_load_be16(record) != 0xFFFF;
}
