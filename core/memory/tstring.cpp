/*
 * Implements a string that keeps short text inside the object and longer text in a heap block,
 * together with code page 932 conversion, hex parsing and list packing. A null heap_ means the
 * inline array is in use, and Text and Data choose by it, so pointers taken from them go stale
 * when storage moves. Copying, Assign and Append all end in Insert, which reserves room, shifts
 * the tail, writes the new characters and restores the terminator. The conversions instead write
 * straight into Data after Reserve and SetStoredLength.
 */
#include "core/memory/tstring.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/array.h"
#include "core/memory/cp932.h"
#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"

namespace vanta {

template <typename T>
vntTString<T>::~vntTString() {
    ReserveStorage(0);
}

template <typename T>
vntTString<T>::vntTString(const vntTString& other) : vntTString() {
    *this = other;
}

template <typename T>
vntTString<T>& vntTString<T>::operator=(const vntTString& other) {
    if (this == &other) return *this;
    Empty();
    // Passing the stored length rather than 0 keeps embedded zeros and brings the terminator
    // along.
    if (other.length_ > 0 && !Insert(0, other.Text(), other.length_)) Empty();
    return *this;
}

template <typename T>
vntTString<T>::vntTString(vntTString&& other) noexcept : vntTString() {
    *this = std::move(other);
}

template <typename T>
vntTString<T>& vntTString<T>::operator=(vntTString&& other) noexcept {
    if (this == &other) return *this;
    // The old block is freed before the other one is taken over, which is why self-assignment has
    // to return first.
    ReserveStorage(0);
    heap_ = other.heap_;
    capacity_ = other.capacity_;
    length_ = other.length_;
    std::memcpy(inline_, other.inline_, sizeof(inline_));
    // Ownership of the block has moved; leaving the pointer here would make both destructors free
    // it.
    other.heap_ = nullptr;
    other.capacity_ = 0;
    other.length_ = 0;
    other.inline_[0] = 0;
    return *this;
}

// Moves the text into a heap block of newCapacity characters (growing an
// existing block in place of the old one).
template <typename T>
bool vntTString<T>::MoveToBlock(uint32_t newCapacity) {
    bool wasInline = heap_ == nullptr;
    // An inline string passes a null block and a capacity of 0, so the reallocation has nothing to
    // carry over and the text is copied by hand below. On failure no field has changed yet.
    void* block = MemReallocAligned(heap_, size_t{capacity_} * sizeof(T), size_t{newCapacity} * sizeof(T), 4);
    if (block == nullptr) return false;
    T* chars = static_cast<T*>(block);
    if (wasInline) {
        // The text (or an empty one) comes along so Text() stays what it was.
        chars[0] = 0;
        if (length_ > 0) std::memcpy(chars, inline_, size_t{length_} * sizeof(T));
        inline_[0] = 0;
    }
    heap_ = chars;
    capacity_ = newCapacity;
    return true;
}

template <typename T>
void vntTString<T>::FreeAll() {
    MemFreeAligned(heap_);
    heap_ = nullptr;
    inline_[0] = 0;
    length_ = capacity_ = 0;
}

template <typename T>
bool vntTString<T>::GrowBlock(uint32_t n, uint32_t firstStep) {
    // A string without a block gets one here even if n would fit inline; the choice to stay inline
    // is made by Reserve.
    if (heap_ != nullptr && n <= capacity_) return true;
    return MoveToBlock(GrownCapacity(capacity_, firstStep, n));
}

template <typename T>
bool vntTString<T>::Reserve(uint32_t n) {
    if (n == 0) {
        FreeAll();
        return true;
    }
    if (n < kInlineChars) return true;
    return GrowBlock(n, kInlineChars);
}

template <typename T>
bool vntTString<T>::ReserveStorage(uint32_t n) {
    if (n == 0) {
        FreeAll();
        return true;
    }
    return GrowBlock(n, n);
}

template <typename T>
bool vntTString<T>::Insert(uint32_t index, const T* source, uint32_t count) {
    if (source == nullptr || index > length_) return false;
    if (count == 0) {
        count = static_cast<uint32_t>(std::char_traits<T>::length(source));
        if (count == 0) return true;
    }
    // Keeps length_ + count + 1 within 32 bits, the extra one being the terminator
    // EnsureTerminator may add.
    if (count > UINT32_MAX - 1 - length_) return false;
    // The source may lie inside this string's own storage, which may move.
    const T* text = Text();
    std::basic_string<T> copy;
    // Tests whether two half-open ranges overlap. Without the copy, source could point into a
    // block freed by the growth or into characters shifted by the memmove.
    if (source + count > text && source < text + (heap_ != nullptr ? capacity_ : kInlineChars)) {
        copy.assign(source, count);
        source = copy.data();
    }
    if (!Reserve(length_ + count)) return false;
    T* chars = Data();
    // Inserting two characters at index 3 of a stored abc moves one element, the terminator, from
    // 3 to 5; the new ones land at 3 and 4.
    std::memmove(chars + index + count, chars + index, size_t{length_ - index} * sizeof(T));
    std::memcpy(chars + index, source, size_t{count} * sizeof(T));
    length_ += count;
    EnsureTerminator();
    return true;
}

template <typename T>
void vntTString<T>::EnsureTerminator() {
    // The added zero makes the condition false, so one pass is enough. A stored length of 0 stays
    // 0.
    while (length_ != 0 && Text()[length_ - 1] != 0) {
        if (!Reserve(length_ + 1)) return;
        Data()[length_] = 0;
        length_ += 1;
    }
}

template <typename T>
vntTString<T>& vntTString<T>::Assign(const T* text) {
    Empty();
    Insert(0, text, 0);
    return *this;
}

template <typename T>
void vntTString<T>::Empty() {
    length_ = 0;
    // With a stored length of 0 the storage must still read as an empty C string.
    Data()[0] = 0;
}

template class vntTString<char>;
template class vntTString<char16_t>;

namespace {

// Steps 1-7 shared by both directions: count, size the output, convert.
template <typename From, typename To, typename Convert>
bool ConvertInto(const From* source, int length, vntTString<To>& out, Convert convert) {
    if (source == nullptr) return false;
    if (source[0] == 0) {
        out.Empty();
        return true;
    }
    if (length < 0) {
        size_t n = std::char_traits<From>::length(source);
        if (n > INT32_MAX) return false;
        length = static_cast<int>(n);
    }
    int count = convert(source, length, nullptr, 0);
    // Excluding INT32_MAX leaves room for the terminator, since count + 1 is passed on as an int.
    if (count < 0 || count == INT32_MAX) return false;
    uint32_t stored = static_cast<uint32_t>(count) + 1;
    // An equal stored length means the output already has the room, so its storage is simply
    // overwritten.
    if (stored != out.StoredLength()) {
        if (!out.Reserve(stored)) return false;
        out.SetStoredLength(stored);
    }
    if (convert(source, length, out.Data(), static_cast<int>(stored)) != count) return false;
    out.Data()[count] = 0;
    return true;
}

}  // namespace

bool MultiByteToWideString(const char* source, int length, vntTString<char16_t>& out) {
    return ConvertInto(source, length, out, ConvertCp932ToUtf16);
}

bool WideToMultiByteString(const char16_t* source, int length, vntTString<char>& out) {
    return ConvertInto(source, length, out, ConvertUtf16ToCp932);
}

bool StringToWide(const vntTString<char>& narrow, vntTString<char16_t>& out) {
    // An explicit length stops ConvertInto from measuring the text only up to its first embedded
    // zero.
    return MultiByteToWideString(narrow.Text(), static_cast<int>(narrow.TextLength()), out);
}

bool StringToNarrow(const vntTString<char16_t>& wide, vntTString<char>& out) {
    return WideToMultiByteString(wide.Text(), static_cast<int>(wide.TextLength()), out);
}

uint32_t ParseHex(const char* text) {
    if (text == nullptr) return 0;
    size_t n = StrLen(text);
    if (n <= 2 || StrNICmp(text, "0x", 2) != 0) return 0;
    uint32_t value = 0;
    uint32_t weight = 1;
    // Runs from the last digit to the first: 0x1f adds 15 * 1, then 1 * 16, giving 31. After eight
    // digits the weight wraps to 0, so 0x100000000 gives 0.
    for (size_t i = n; i > 2; --i, weight *= 16) {
        char c = text[i - 1];
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
        else return 0;
        value += digit * weight;
    }
    return value;
}

bool JoinStringList(const vntTString<char>* strings, uint32_t count, void** block, uint32_t* size) {
    if (block == nullptr && size == nullptr) return false;
    if (strings == nullptr || count == 0) {
        if (size != nullptr) *size = 0;
        return false;
    }
    // Starts at 1 for the closing zero. The sum is 64-bit so that a total above 32 bits is noticed
    // instead of wrapping.
    uint64_t total = 1;
    for (uint32_t i = 0; i < count; ++i) total += uint64_t{strings[i].TextLength()} + 1;
    if (total > UINT32_MAX) return false;
    if (block != nullptr) {
        auto* bytes = static_cast<char*>(MemAlloc(total, 4, nullptr));
        // Returning here leaves both outputs as the caller had them, since they are written only
        // after success.
        if (bytes == nullptr) return false;
        char* p = bytes;
        for (uint32_t i = 0; i < count; ++i) {
            // TextLength leaves out the terminator, so an empty string copies nothing and adds
            // only its zero, which a reader cannot tell from the end of the list.
            std::memcpy(p, strings[i].Text(), strings[i].TextLength());
            p += strings[i].TextLength();
            *p++ = 0;
        }
        *p = 0;
        *block = bytes;
    }
    if (size != nullptr) *size = static_cast<uint32_t>(total);
    return true;
}

bool JoinStringList(const vntTArray<vntTString<char>>& list, void** block, uint32_t* size) {
    return JoinStringList(list.Data(), list.Count(), block, size);
}

}  // namespace vanta
