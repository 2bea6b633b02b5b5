#include "core/archive/lz_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace lz {

void LzDecoder::Reset() {
    table_.Reset();
    read_pos_ = 0;
    current_ = 0;
    bits_left_ = 0;
    write_pos_ = 0;
}

// The bit buffer holds the next bits_left_ bits of the stream in its low
// bits; bytes past the end of the packed record read as 0xFF.
void LzDecoder::Refill() {
    while (bits_left_ <= 56) {
        const uint8_t byte = read_pos_ < source_length_ ? source_[read_pos_++] : 0xFF;
        current_ = (current_ << 8) | byte;
        bits_left_ += 8;
    }
}

bool LzDecoder::ReadBit() { return ReadBits(1) != 0; }

uint32_t LzDecoder::ReadBits(unsigned count) {
    if (count == 0) return 0;
    if (bits_left_ < count) Refill();
    bits_left_ -= count;
    return static_cast<uint32_t>((current_ >> bits_left_) & ((uint64_t{1} << count) - 1));
}

bool LzDecoder::Decode(const uint8_t* source, size_t source_length, uint8_t* destination,
                       size_t destination_size) {
    source_ = source;
    source_length_ = source != nullptr ? source_length : 0;
    destination_ = destination;
    destination_size_ = destination != nullptr ? destination_size : 0;
    Reset();
    if (destination == nullptr && destination_size != 0) return false;

    uint16_t prev = kNone;
    size_t prev_len = 0;
    while (write_pos_ < destination_size_) {
        const unsigned width = table_.BeginToken();
        uint32_t code;
        if (ReadBit()) {
            code = ReadBits(width) + kFirstLearned;
        } else {
            code = ReadBits(8);
        }
        if (code >= table_.NextFree()) return false;

        const size_t len = table_.Expand(static_cast<uint16_t>(code), stack_);
        if (len == 0) return false;
        const size_t room = destination_size_ - write_pos_;
        const size_t n = std::min(len, room);
        std::memcpy(destination_ + write_pos_, stack_, n);
        write_pos_ += n;

        table_.AddStrings(prev, prev_len, stack_, len);
        prev = static_cast<uint16_t>(code);
        prev_len = len;
    }
    return true;
}

LzDecoder& GetLzDecoder() {
    static const std::unique_ptr<LzDecoder> decoder = std::make_unique<LzDecoder>();
    return *decoder;
}

}  // namespace lz

bool DecodeLzRecord(const uint8_t* source, size_t source_length, uint8_t* destination,
                    size_t destination_size) {
    return lz::GetLzDecoder().Decode(source, source_length, destination, destination_size);
}

bool DecodeLzRecord(std::span<const uint8_t> source, std::span<uint8_t> destination) {
    return DecodeLzRecord(source.data(), source.size(), destination.data(), destination.size());
}
