#include "core/archive/lz_decoder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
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
    if (bits_left_ <= 56 && source_length_ - read_pos_ >= 8) {
        uint64_t word;
        std::memcpy(&word, source_ + read_pos_, 8);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        const unsigned take = (64 - bits_left_) / 8;  // whole bytes that fit, 1..8
        current_ = take == 8 ? word : (current_ << (8 * take)) | (word >> (64 - 8 * take));
        read_pos_ += take;
        bits_left_ += 8 * take;
        return;
    }
    while (bits_left_ <= 56) {
        const uint8_t byte = read_pos_ < source_length_ ? source_[read_pos_++] : 0xFF;
        current_ = (current_ << 8) | byte;
        bits_left_ += 8;
    }
}

uint32_t LzDecoder::ReadBits(unsigned count) {
    if (count == 0) return 0;
    if (bits_left_ < count) Refill();
    bits_left_ -= count;
    return static_cast<uint32_t>((current_ >> bits_left_) & ((uint64_t{1} << count) - 1));
}

namespace {

template <size_t N>
void CopyBlock(uint8_t* to, const uint8_t* from) {
    uint8_t block[N];
    std::memcpy(block, from, N);
    std::memcpy(to, block, N);
}

// Copies a string of n (1..kMaxString) bytes that lies wholly before `to` in
// the output, in blocks whose last one ends exactly at n, so nothing past the
// string is written.
void CopyEarlier(uint8_t* to, const uint8_t* from, size_t n) {
    if (n >= 16) {
        for (size_t i = 0; i + 16 < n; i += 16) CopyBlock<16>(to + i, from + i);
        CopyBlock<16>(to + n - 16, from + n - 16);
    } else if (n >= 8) {
        CopyBlock<8>(to, from);
        CopyBlock<8>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        CopyBlock<4>(to, from);
        CopyBlock<4>(to + n - 4, from + n - 4);
    } else {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

}  // namespace

bool LzDecoder::Decode(const uint8_t* source, size_t source_length, uint8_t* destination,
                       size_t destination_size) {
    source_ = source;
    source_length_ = source != nullptr ? source_length : 0;
    destination_ = destination;
    destination_size_ = destination != nullptr ? destination_size : 0;
    Reset();
    if (destination == nullptr && destination_size != 0) return false;

    // Origins are kept in 32 bits: a larger destination builds every string aside.
    const bool origins_fit = destination_size_ <= UINT32_MAX;
    uint16_t prev = kNone;
    size_t prev_len = 0;
    size_t prev_pos = 0;
    while (write_pos_ < destination_size_) {
        const unsigned width = table_.BeginToken();
        // One refill covers the flag and the widest token.
        if (bits_left_ < 1 + kMaxWidth) Refill();
        uint32_t code;
        if ((current_ >> (bits_left_ - 1)) & 1) {
            bits_left_ -= 1 + width;
            code = static_cast<uint32_t>((current_ >> bits_left_) & ((uint64_t{1} << width) - 1)) + kFirstLearned;
        } else {
            bits_left_ -= 9;
            code = static_cast<uint32_t>((current_ >> bits_left_) & 0xFF);
        }
        if (code >= table_.NextFree()) return false;

        const size_t room = destination_size_ - write_pos_;
        uint8_t* at = destination_ + write_pos_;
        const uint8_t* str = at;
        size_t len;
        if (code < kFirstLearned) {
            len = 1;
            *at = static_cast<uint8_t>(code);
        } else if (len = table_.Length(static_cast<uint16_t>(code)); origins_fit && len <= room) {
            // The string lies whole in the output already written.
            table_.Touch(static_cast<uint16_t>(code));
            CopyEarlier(at, destination_ + table_.Origin(static_cast<uint16_t>(code)), len);
        } else {
            // Near the end of the destination: build the string aside, so the
            // table learns it whole even where the output drops its tail.
            len = table_.Expand(static_cast<uint16_t>(code), stack_);
            if (len == 0) return false;
            std::memcpy(at, stack_, std::min(len, room));
            str = stack_;
        }
        table_.AddStrings(prev, prev_len, str, len, static_cast<uint32_t>(prev_pos));
        prev = static_cast<uint16_t>(code);
        prev_len = len;
        prev_pos = write_pos_;
        write_pos_ += std::min(len, room);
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
