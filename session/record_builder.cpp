/*
 * Packs one outgoing record field by field and sends it whole. The constructor pushes the id, the
 * field methods pass each push's return value to Apply, and Apply either moves the write index on
 * or keeps the first failure. After a failure later field calls change nothing, so callers can
 * chain them and look only at what Send returns.
 */
#include "session/record_builder.h"

#include <cstring>

#include "nmw/core.h"
#include "nmw/pack.h"
#include "nmw/proto.h"

RecordBuilder::RecordBuilder(uint16_t id) { Apply(nmw_push_u16(buffer_, 0, kSessionSendBufferSize, id)); }

// A push returns the next write position or a negative code; on failure index_ stays where the
// last good field ended.
void RecordBuilder::Apply(int next) {
    if (result_ < 0) return;
    if (next < 0) {
        result_ = next;
        return;
    }
    index_ = next;
}

RecordBuilder& RecordBuilder::U8(uint8_t value) {
    if (result_ >= 0) Apply(nmw_push_u8(buffer_, index_, kSessionSendBufferSize, value));
    return *this;
}

RecordBuilder& RecordBuilder::U16(uint16_t value) {
    if (result_ >= 0) Apply(nmw_push_u16(buffer_, index_, kSessionSendBufferSize, value));
    return *this;
}

RecordBuilder& RecordBuilder::U32(uint32_t value) {
    if (result_ >= 0) Apply(nmw_push_u32(buffer_, index_, kSessionSendBufferSize, value));
    return *this;
}

RecordBuilder& RecordBuilder::Bytes(const void* bytes, int count, int bound) {
    if (result_ < 0) return *this;
    if (count < 0 || count > bound || (bytes == nullptr && count > 0)) {
        result_ = NMW_EFULL;
        return *this;
    }
    // Null bytes get here only with count 0; the push still receives a valid address.
    static const uint8_t kNothing = 0;
    Apply(nmw_push_bytes(buffer_, index_, kSessionSendBufferSize, bytes != nullptr ? bytes : &kNothing, count));
    return *this;
}

RecordBuilder& RecordBuilder::Text(const char* text, int bound) {
    if (text == nullptr) return Bytes(nullptr, 0, bound);
    // The zero byte counts against bound: with bound 16 the longest text is 15 characters.
    return Bytes(text, static_cast<int>(std::strlen(text)) + 1, bound);
}

RecordBuilder& RecordBuilder::U32Array(const uint32_t* values, int count, int bound) {
    if (result_ < 0) return *this;
    if (count < 0 || count > bound) {
        result_ = NMW_EFULL;
        return *this;
    }
    static const uint32_t kNothing = 0;
    Apply(nmw_push_u32_array(buffer_, index_, kSessionSendBufferSize, values != nullptr ? values : &kNothing, count));
    return *this;
}

int RecordBuilder::Send(NmwConnHandle connection) const {
    if (result_ < 0) return result_;
    if (nmw_conn_writable(connection) < index_) return -1;
    const int sent = nmw_send_record(connection.conn, connection.serial, buffer_, index_);
    return sent < 0 ? sent : 0;
}
