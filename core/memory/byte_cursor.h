#pragma once
// Bounded reads and writes at a cursor inside [begin, end): the rules shared
// by cl::clBuffer and vanta::vntBuffer. Every function checks the bound
// before it copies and leaves the cursor alone when it fails.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bytecursor {

inline size_t Remaining(const uint8_t* cursor, const uint8_t* end) {
    return cursor == nullptr ? 0 : static_cast<size_t>(end - cursor);
}

inline bool Read(uint8_t*& cursor, const uint8_t* end, void* dst, size_t n) {
    if (n > Remaining(cursor, end)) return false;
    if (n != 0) std::memcpy(dst, cursor, n);
    cursor += n;
    return true;
}

inline bool Write(uint8_t*& cursor, const uint8_t* end, const void* src, size_t n) {
    if (n > Remaining(cursor, end)) return false;
    if (n != 0) std::memcpy(cursor, src, n);
    cursor += n;
    return true;
}

// Index (in units of U) of the first unit equal to value in the remaining
// bytes, or -1. A trailing odd byte is not a unit.
template <typename U>
ptrdiff_t FindUnit(const uint8_t* cursor, const uint8_t* end, U value) {
    size_t units = Remaining(cursor, end) / sizeof(U);
    for (size_t i = 0; i < units; ++i) {
        U u;
        std::memcpy(&u, cursor + i * sizeof(U), sizeof(U));
        if (u == value) return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

// Copies the string at the cursor with its terminator into dst; fails when
// there is no terminator or the string with it does not fit in capacityBytes.
template <typename U>
bool ReadString(uint8_t*& cursor, const uint8_t* end, void* dst, size_t capacityBytes) {
    ptrdiff_t i = FindUnit<U>(cursor, end, U{0});
    if (i < 0 || dst == nullptr) return false;
    size_t bytes = (static_cast<size_t>(i) + 1) * sizeof(U);
    if (bytes >= capacityBytes) return false;
    std::memcpy(dst, cursor, bytes);
    cursor += bytes;
    return true;
}

// Copies the line at the cursor into dst without its line feed (and without a
// carriage return before it), terminated. The last line needs no line feed.
template <typename U>
bool ReadLine(uint8_t*& cursor, const uint8_t* end, void* dst, size_t capacityBytes) {
    if (dst == nullptr) return false;
    const size_t capacity = capacityBytes / sizeof(U);  // whole units only
    U* out = static_cast<U*>(dst);
    ptrdiff_t i = FindUnit<U>(cursor, end, U{10});
    if (i >= 0) {
        size_t n = static_cast<size_t>(i) + 1;
        if (n >= capacity) return false;
        std::memcpy(out, cursor, n * sizeof(U));
        out[n - 1] = 0;
        if (n > 1 && out[n - 2] == 13) out[n - 2] = 0;
        cursor += n * sizeof(U);
        return true;
    }
    size_t rest = Remaining(cursor, end) / sizeof(U);
    if (rest == 0 || rest >= capacity) return false;
    std::memcpy(out, cursor, rest * sizeof(U));
    out[rest] = 0;
    cursor += Remaining(cursor, end);
    return true;
}

}  // namespace bytecursor
