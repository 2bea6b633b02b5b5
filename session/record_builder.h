#pragma once
// Builder of the records the account and lobby sessions send: the 16-bit id
// and the fields big-endian in a 65536-byte buffer, sent when the connection
// has room for the whole record. The first field that fails ends the build
// with its code and nothing is sent.
#include <cstdint>

#include "nmw/conn.h"

inline constexpr int kSessionSendBufferSize = 65536;

class RecordBuilder {
public:
    explicit RecordBuilder(uint16_t id);
    RecordBuilder(const RecordBuilder&) = delete;
    RecordBuilder& operator=(const RecordBuilder&) = delete;

    RecordBuilder& U8(uint8_t value);
    RecordBuilder& U16(uint16_t value);
    RecordBuilder& U32(uint32_t value);
    // Count-prefixed bytes; more than `bound` ends the build with -2.
    RecordBuilder& Bytes(const void* bytes, int count, int bound);
    // A text with its zero byte; a null text goes out as an empty field.
    RecordBuilder& Text(const char* text, int bound);
    RecordBuilder& U32Array(const uint32_t* values, int count, int bound);

    // 0 while every field went in, else the first failure's code.
    int Result() const { return result_; }
    const uint8_t* Data() const { return buffer_; }
    int Length() const { return result_ < 0 ? 0 : index_; }

    // The build's failure code; -1 when the connection cannot take the record
    // now; the middleware's code when it could not queue the record; 0 sent.
    int Send(NmwConnHandle connection) const;

private:
    void Apply(int next);
    uint8_t buffer_[kSessionSendBufferSize];
    int index_ = 0;
    int result_ = 0;
};
