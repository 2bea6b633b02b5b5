/*
 * Copies a line into an owned buffer, overwrites the separators with terminators and records where
 * each non-empty field starts, so Field can return pointers into the buffer without copying.
 * Reserve must have succeeded before ParseLine can accept a line; the constructor makes the first
 * call. A field pointer stays valid until another line is accepted or Reserve replaces the arrays.
 */
#include "core/memory/cl_csv_parser.h"

#include <cstring>
#include <new>

namespace cl {

clCSVParser::clCSVParser() { Reserve(kDefaultCapacity); }

clCSVParser::~clCSVParser() { Release(); }

void clCSVParser::Release() {
    delete[] line_;
    delete[] offsets_;
    line_ = nullptr;
    offsets_ = nullptr;
    capacity_ = 0;
    count_ = 0;
    lastIndex_ = -1;
}

bool clCSVParser::Reserve(int32_t n) {
    // The old arrays go first, even when n is then refused, so after a failed call ParseLine
    // returns 0 until a later Reserve succeeds.
    Release();
    // Offsets are 16-bit, so a line can be at most 32767 bytes long.
    if (n <= 0 || n > 0x7FFF) return false;
    line_ = new (std::nothrow) char[static_cast<size_t>(n)]();
    offsets_ = new (std::nothrow) int16_t[static_cast<size_t>(n / 2) + 1];
    if (line_ == nullptr || offsets_ == nullptr) {
        Release();
        return false;
    }
    capacity_ = n;
    for (int32_t i = 0; i < OffsetCount(); ++i) offsets_[i] = -1;
    return true;
}

int32_t clCSVParser::ParseLine(const char* text, char separator, int32_t length) {
    if (text == nullptr || line_ == nullptr || length < 0) return 0;
    size_t n = length == 0 ? std::strlen(text) : static_cast<size_t>(length);
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '#' || text[i] == '\n') {
            n = i;
            break;
        }
    }
    // Equality is refused too, because line_[n] must hold the terminator: a capacity of 8 takes at
    // most 7 bytes.
    if (n == 0 || n >= static_cast<size_t>(capacity_)) return 0;
    std::memcpy(line_, text, n);
    line_[n] = 0;
    for (int32_t i = 0; i < OffsetCount(); ++i) offsets_[i] = -1;
    lastIndex_ = -1;
    count_ = 0;
    size_t start = 0;
    for (int32_t field = 0;; ++field) {
        size_t stop = start;
        while (stop < n && line_[stop] != separator) ++stop;
        bool last = stop >= n;
        line_[stop] = 0;
        // For "A,,C" split at ',', fields 0 and 2 get offsets 0 and 3, field 1 stays -1, and both
        // the count and the last index become 2.
        if (stop > start && field < OffsetCount()) {
            offsets_[field] = static_cast<int16_t>(start);
            lastIndex_ = static_cast<int16_t>(field);
            ++count_;
        }
        if (last) break;
        start = stop + 1;
    }
    return count_;
}

bool clCSVParser::HasFields(int32_t start, int32_t n) const {
    if (offsets_ == nullptr || start < 0 || n < 0 || start + n > OffsetCount()) return false;
    for (int32_t i = start; i < start + n; ++i)
        if (offsets_[i] == -1) return false;
    return true;
}

int16_t clCSVParser::Offset(int32_t i) const {
    if (offsets_ == nullptr || i < 0 || i >= OffsetCount()) return -1;
    return offsets_[i];
}

const char* clCSVParser::Field(int32_t i) const {
    int16_t offset = Offset(i);
    return offset < 0 ? nullptr : line_ + offset;
}

}  // namespace cl
