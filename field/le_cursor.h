/*
 * Walks a byte image with a single position that successful reads advance, and appends the same
 * layouts to a vector. Integers are put together with shifts, so the host's byte order does not
 * matter, and floats travel as their 32-bit pattern. The cursor borrows the bytes, which must
 * outlive it. A failed read leaves its output untouched, so callers must check the result before
 * using the value.
 */
#pragma once
// Bounded little-endian reads over a byte image, and the matching appends
// for the writers. A read that would pass the end fails and leaves the
// cursor where it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

class LeCursor {
public:
    // A null image gets size 0 whatever size is passed, so reads of one byte or more fail.
    LeCursor(const uint8_t* data, size_t size) : data_(data), size_(data == nullptr ? 0 : size) {}

    size_t Position() const { return at_; }
    size_t Size() const { return size_; }
    // Cannot wrap below zero, because every move of at_ is checked against the size first.
    size_t Remaining() const { return size_ - at_; }
    bool Seek(size_t at) {
        // The end itself is a valid position, with nothing remaining.
        if (at > size_) return false;
        at_ = at;
        return true;
    }
    // Comparing with Remaining avoids the sum at_ + n, which could overflow for a huge n.
    bool Skip(size_t n) { return n <= Remaining() ? (at_ += n, true) : false; }

    bool U8(uint8_t* v) { return Take(v, 1); }
    bool I8(int8_t* v) { return Take(v, 1); }
    bool U16(uint16_t* v) {
        // The low byte comes first: bytes 34 12 in hex read as 0x1234.
        uint8_t b[2];
        if (!Take(b, 2)) return false;
        *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool I16(int16_t* v) {
        uint16_t u = 0;
        if (!U16(&u)) return false;
        *v = static_cast<int16_t>(u);
        return true;
    }
    bool U32(uint32_t* v) {
        uint8_t b[4];
        if (!Take(b, 4)) return false;
        *v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
             (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool I32(int32_t* v) {
        uint32_t u = 0;
        if (!U32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    bool F32(float* v) {
        uint32_t u = 0;
        if (!U32(&u)) return false;
        std::memcpy(v, &u, 4);
        return true;
    }
    bool Bytes(void* out, size_t n) { return Take(out, n); }
    // A NUL-ended string; fails without a NUL before the end or when the
    // string with its NUL is not shorter than the limit.
    bool CString(std::string* out, size_t limit) {
        const size_t rest = Remaining();
        // The search stops at the end of the image and is skipped when nothing is left, where
        // data_ may be null.
        const void* nul = rest == 0 ? nullptr : std::memchr(data_ + at_, 0, rest);
        if (nul == nullptr) return false;
        const size_t n = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data_ + at_));
        // "abc" takes 4 bytes with its NUL, so it fails at limit 4 and passes at limit 5.
        if (n + 1 >= limit) return false;
        out->assign(reinterpret_cast<const char*>(data_ + at_), n);
        // Steps over the NUL as well, so the next read starts behind the string.
        at_ += n + 1;
        return true;
    }

private:
    bool Take(void* out, size_t n) {
        if (n > Remaining()) return false;
        // The copy is skipped for zero bytes, as data_ may be null then.
        if (n != 0) std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

namespace le_out {

inline void U8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
inline void U16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void U32(std::vector<uint8_t>& out, uint32_t v) {
    // Low half first, which together with U16 gives the byte order LeCursor::U32 expects.
    U16(out, static_cast<uint16_t>(v & 0xFFFF));
    U16(out, static_cast<uint16_t>(v >> 16));
}
inline void F32(std::vector<uint8_t>& out, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    U32(out, v);
}
// The string should hold no NUL of its own, because LeCursor::CString stops at the first one.
inline void CString(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}
// Overwrites 4 bytes at a position already written.
inline void PatchU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    // All four bytes from at must already exist, as nothing is appended or checked here. The value
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace le_out
