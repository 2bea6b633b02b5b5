/*
 * Gathers small independent helpers, of which only the login user id keeps state of its own, in a
 * fixed buffer. The pointer array reports failure by return value instead of throwing, and it owns
 * its slots but not the objects they point to.
 */
#include "services/util/shared_helpers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

char g_loginUserId[kLoginUserIdBytes] = {};

}  // namespace

bool HasUtf8Bom(const void* bytes, size_t length) {
    if (!bytes || length < 3) return false;
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    return b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

int32_t CodePageOfLanguage(int32_t index) {
    constexpr int32_t kPages[] = {932, 949, 874, 950, 950};
    return (index < 0 || index >= 5) ? -1 : kPages[index];
}

void SetLoginUserId(const char* text, size_t length) {
    // Clearing the whole buffer removes the tail of a longer earlier id and supplies the final
    // NUL. A null text therefore leaves an empty id.
    std::memset(g_loginUserId, 0, sizeof g_loginUserId);
    if (!text) return;
    const size_t n = strnlen(text, std::min(length, kLoginUserIdBytes - 1));
    std::memcpy(g_loginUserId, text, n);
}

const char* GetLoginUserIdBytes() { return g_loginUserId; }

int32_t PointerArray::Reserve(int32_t count) {
    if (count < 0) return kE_INVALIDARG;
    if (count == 0) {
        delete[] data_;
        data_ = nullptr;
        capacity_ = length_ = 0;
        return 0;
    }
    if (data_ && capacity_ >= count) return 0;
    // Doubled in 64 bits, because twice a large capacity would overflow int32_t. From 16, a
    // request for 17 gives 32 and one for 100 gives 100.
    const int64_t doubled = capacity_ == 0 ? 16 : int64_t{capacity_} * 2;
    const int64_t wanted = std::max<int64_t>(doubled, count);
    if (wanted > std::numeric_limits<int32_t>::max()) return kE_OUTOFMEMORY;
    void** grown = new (std::nothrow) void*[static_cast<size_t>(wanted)];
    if (!grown) return kE_OUTOFMEMORY;
    std::copy_n(data_, length_, grown);
    // Freed only after the new block exists and is filled, so a failed allocation loses nothing.
    // Pointers obtained from Data() before the growth are no longer valid.
    delete[] data_;
    data_ = grown;
    capacity_ = static_cast<int32_t>(wanted);
    return 0;
}

bool PointerArray::Add(void* item) {
    // The length test comes first, since length_ + 1 would overflow at the maximum.
    if (length_ == std::numeric_limits<int32_t>::max() || Reserve(length_ + 1) != 0) return false;
    data_[length_++] = item;
    return true;
}
