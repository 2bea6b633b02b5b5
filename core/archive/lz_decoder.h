#pragma once
// Unpacker of LZ-packed records.
//
// A packed record is a bit stream, most significant bit first, of tokens with
// no header and no end marker. Each token is a flag bit and then either an
// 8-bit literal (flag 0) or a code of the current width less 256 (flag 1).
// After every token the code table learns the previous token's string
// extended by each prefix of the current one. Past the end of the packed bytes
// every bit reads as 1.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/archive/lz_code_table.h"

namespace lz {

class LzDecoder {
public:
    // Unpacks `source` into exactly `destination_size` bytes at `destination`.
    // True when the destination is full; false on an invalid code (the bytes
    // written so far stay). Never reads or writes outside the two buffers.
    bool Decode(const uint8_t* source, size_t source_length, uint8_t* destination,
                size_t destination_size);

    // State at the start of every record.
    void Reset();
    // Reads `count` bits (at most 16), most significant first.
    uint32_t ReadBits(unsigned count);

    const LzCodeTable& Table() const { return table_; }

private:
    void Refill();

    LzCodeTable table_;
    const uint8_t* source_ = nullptr;
    size_t source_length_ = 0;
    size_t read_pos_ = 0;
    uint64_t current_ = 0;
    unsigned bits_left_ = 0;
    uint8_t* destination_ = nullptr;
    size_t destination_size_ = 0;
    size_t write_pos_ = 0;
    uint8_t stack_[kMaxString];
};

// The process-wide decoder. Its state is large and reused for every record;
// callers hold the Load lock across DecodeLzRecord.
LzDecoder& GetLzDecoder();

}  // namespace lz

// Unpacks one packed record with the process-wide decoder (see LzDecoder::Decode).
bool DecodeLzRecord(const uint8_t* source, size_t source_length, uint8_t* destination,
                    size_t destination_size);
bool DecodeLzRecord(std::span<const uint8_t> source, std::span<uint8_t> destination);
