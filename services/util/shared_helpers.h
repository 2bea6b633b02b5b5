#pragma once
// Small services shared by windows and handlers: the UTF-8 mark test, the login user id and the small pointer arrays
// of the interface (the block-list test is game/member_lists.h).
#include <cstddef>
#include <cstdint>

// True when at least three bytes are given and they begin with EF BB BF.
bool HasUtf8Bom(const void* bytes, size_t length);

// Code page of the localized data files by language index: 932, 949, 874,
// 950, 950 for 0..4; -1 for any other index.
int32_t CodePageOfLanguage(int32_t index);

constexpr size_t kLoginUserIdBytes = 64;
// Keeps at most 63 bytes of the first length bytes of text (up to a zero
// byte) as the login user id, always NUL-ended.
void SetLoginUserId(const char* text, size_t length);
const char* GetLoginUserIdBytes();

constexpr int32_t kE_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr int32_t kE_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);

// A growable array of pointers (the interface's small lists, the balloon list).
class PointerArray {
public:
    PointerArray() = default;
    ~PointerArray() { delete[] data_; }
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;

    // Negative count: kE_INVALIDARG. 0 frees the storage. Otherwise grows a
    // smaller capacity to twice the old one (16 from 0) or to count when that
    // is larger, keeping the contents; kE_OUTOFMEMORY keeps the old storage.
    int32_t Reserve(int32_t count);
    // Appends a pointer, growing as Reserve does; false when it cannot grow.
    bool Add(void* item);

    void* const* Data() const { return data_; }
    void* At(int32_t index) const { return data_[index]; }
    int32_t Capacity() const { return capacity_; }
    int32_t Length() const { return length_; }

private:
    void** data_ = nullptr;
    int32_t capacity_ = 0;
    int32_t length_ = 0;
};
