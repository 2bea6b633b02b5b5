#pragma once
// The data of a deferred event built word by word (32-bit, little-endian,
// as the event executors read it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class EventWords {
public:
    EventWords& Word(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Wide text as 16-bit units: the text's first `units` characters, then
    // zero units up to `units` in all (its zero when `units` exceeds it).
    EventWords& Units(const std::u16string& text, size_t units) {
        for (size_t i = 0; i < units; ++i) {
            const char16_t c = i < text.size() ? text[i] : u'\0';
            bytes_.push_back(static_cast<uint8_t>(c));
            bytes_.push_back(static_cast<uint8_t>(c >> 8));
        }
        return *this;
    }
    EventWords& Zeros(size_t n) {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    // Posts the data as an event of the type given.
    void Post(int32_t type) const;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The own player's object id, 0 without one.
uint32_t OwnPlayerIdOrZero();
