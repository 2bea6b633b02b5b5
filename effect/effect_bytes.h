#pragma once
// Bounded little-endian reads from an effect file's bytes: every read checks
// its range and answers false (or 0) past the end instead of reading on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

class EffectBytes {
public:
    EffectBytes() = default;
    explicit EffectBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    // Whether n bytes from at lie inside the block.
    bool Has(size_t at, size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }

    uint8_t U8(size_t at) const { return Has(at, 1) ? bytes_[at] : 0; }
    uint16_t U16(size_t at) const {
        return Has(at, 2) ? static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8)) : 0;
    }
    int16_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const {
        if (!Has(at, 4)) return 0;
        return static_cast<uint32_t>(bytes_[at]) | (static_cast<uint32_t>(bytes_[at + 1]) << 8) |
               (static_cast<uint32_t>(bytes_[at + 2]) << 16) | (static_cast<uint32_t>(bytes_[at + 3]) << 24);
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(size_t at) const {
        const uint32_t bits = U32(at);
        float f = 0.0f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A NUL-ended text starting at `at` of at most `limit` characters; false
    // when no NUL lies within the block and the limit.
    bool Text(size_t at, size_t limit, std::string* out) const {
        if (at >= bytes_.size()) return false;
        const size_t end = std::min(bytes_.size(), at + limit + 1);
        for (size_t i = at; i < end; ++i) {
            if (bytes_[i] == 0) {
                out->assign(reinterpret_cast<const char*>(bytes_.data() + at), i - at);
                return true;
            }
        }
        return false;
    }
    std::span<const uint8_t> Span() const { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
};
