#pragma once
// vanta::vntTString: the engine's small-buffer string of narrow (code page 932)
// or wide (UTF-16) characters. Up to 15 characters and the terminator live in
// the object; longer text moves to a heap block from the aligned family.
//
// The stored length counts the terminator (0 for a string that never held
// text); the text length is one less. Text may hold embedded zeros.
#include <cstdint>
#include <string_view>

namespace vanta {

template <typename T>
class vntTArray;

template <typename T>
class vntTString {
public:
    static constexpr uint32_t kInlineChars = 16;

    vntTString() noexcept { inline_[0] = 0; }
    explicit vntTString(const T* text) : vntTString() { Assign(text); }
    ~vntTString();
    // Copies the stored characters; on allocation failure the copy is empty.
    vntTString(const vntTString& other);
    vntTString& operator=(const vntTString& other);
    vntTString(vntTString&& other) noexcept;
    vntTString& operator=(vntTString&& other) noexcept;

    // Makes room for n characters (terminator included). 0 frees everything.
    bool Reserve(uint32_t n);
    // The plain array growth rule on the heap block (0 frees it).
    bool ReserveStorage(uint32_t n);
    // Inserts count characters of source at index (0 <= index <= stored
    // length); a count of 0 takes the source up to its terminator.
    bool Insert(uint32_t index, const T* source, uint32_t count);
    // Adds a terminator when the last stored character is not one.
    void EnsureTerminator();
    // Replaces the text with the C string (nothing for null).
    vntTString& Assign(const T* text);
    bool Append(const T* source, uint32_t count = 0) { return Insert(TextLength(), source, count); }
    // Keeps the storage, drops the text.
    void Empty();

    const T* Text() const { return heap_ != nullptr ? heap_ : inline_; }
    T* Data() { return heap_ != nullptr ? heap_ : inline_; }
    uint32_t TextLength() const { return length_ >= 2 ? length_ - 1 : 0; }
    uint32_t StoredLength() const { return length_; }
    // Sets the stored length; only for code that has just written that many
    // characters into Data() after a successful Reserve.
    void SetStoredLength(uint32_t n) { length_ = n; }
    uint32_t Capacity() const { return capacity_; }
    bool IsInline() const { return heap_ == nullptr; }
    bool IsEmpty() const { return TextLength() == 0; }
    std::basic_string_view<T> View() const { return {Text(), TextLength()}; }

private:
    void FreeAll();
    bool GrowBlock(uint32_t n, uint32_t firstStep);
    bool MoveToBlock(uint32_t newCapacity);

    T* heap_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t length_ = 0;
    T inline_[kInlineChars];
};

extern template class vntTString<char>;
extern template class vntTString<char16_t>;

using vntString = vntTString<char>;
using vntWString = vntTString<char16_t>;

// Narrow <-> wide conversions of whole texts through code page 932.
bool MultiByteToWideString(const char* source, int length, vntTString<char16_t>& out);
bool WideToMultiByteString(const char16_t* source, int length, vntTString<char>& out);
bool StringToWide(const vntTString<char>& narrow, vntTString<char16_t>& out);
bool StringToNarrow(const vntTString<char16_t>& wide, vntTString<char>& out);

// "0x" (any case) followed by hex digits; anything else gives 0.
uint32_t ParseHex(const char* text);

// Packs the strings, each with its terminator, and one more 0 into a block
// from vanta::MemAlloc (owned by the caller). Either output may be null.
bool JoinStringList(const vntTString<char>* strings, uint32_t count, void** block, uint32_t* size);
bool JoinStringList(const vntTArray<vntTString<char>>& list, void** block, uint32_t* size);

}  // namespace vanta
