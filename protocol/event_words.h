#pragma once
// The data of a deferred event built word by word (32-bit, little-endian,
// as the event executors read it).
#include <cstddef>
#include <cstdint>
#include <vector>

class EventWords {
public:
    EventWords& Word(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    EventWords& Zeros(size_t n) {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    // Posts the data as an event of the type given.
    void Post(int32_t type) const;
    // As Post; false when the queue refused the event (full, or data over
    // its size), so that the caller can answer the server instead.
    bool TryPost(int32_t type) const;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The own player's object id, 0 without one.
uint32_t OwnPlayerIdOrZero();
