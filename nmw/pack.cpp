/*
 * Packs values into byte records and reads them back, with numbers in big-endian order. The push
 * and get functions work at a caller-held index and return the index behind the value, so calls
 * chain; their strings and arrays begin with a count of variable size. The field lists instead
 * pack a whole table of descriptors, with counts of a fixed width and NUL-ended strings. Both
 * forms share the element codecs and the Fits bounds check, and a record carries no type
 * information, so reader and writer must agree on the order of the values.
 */
#include "nmw/pack.h"

#include <cstring>

#include "nmw/core.h"
#include "nmw/endian.h"

namespace {

// The first byte of a count is the count itself up to 252. 253 announces a 32-bit count and 254 a
// 64-bit one, so 252 takes one byte and 253 takes five: FD 00 00 00 FD.
constexpr int kCountShortMax = 252;
constexpr uint8_t kCount32 = 253;
constexpr uint8_t kCount64 = 254;
constexpr uint8_t kCountReserved = 255;

int Ok(int index) {
    nmw_set_errno(NMW_OK);
    return index;
}

// Whether size bytes at index lie within limit; the sum is taken in 64 bits.
bool Fits(int index, int64_t size, int limit) {
    // An int sum could overflow for an index near the top of the range and pass the test. size
    // must not be negative.
    return index >= 0 && static_cast<int64_t>(index) + size <= static_cast<int64_t>(limit);
}

// Size of the 32-bit count n in its shortest form.
int CountSize(uint32_t n) { return n <= kCountShortMax ? 1 : 5; }

void WriteCount(uint8_t* p, uint32_t n) {
    if (n <= kCountShortMax) {
        p[0] = static_cast<uint8_t>(n);
        return;
    }
    p[0] = kCount32;
    nmw_store_be32(p + 1, n);
}

// Element codecs of the arrays: one element of size bytes each way.
struct Codec {
    // Bytes one element takes on the wire. store and load convert element i of a native array, and
    // wire points at that element's own bytes.
    int size;
    void (*store)(uint8_t* wire, const void* values, int i);
    void (*load)(const uint8_t* wire, void* values, int i);
};

const Codec kBytes{1, [](uint8_t* w, const void* v, int i) { w[0] = static_cast<const uint8_t*>(v)[i]; },
                   [](const uint8_t* w, void* v, int i) { static_cast<uint8_t*>(v)[i] = w[0]; }};
const Codec kU16{2, [](uint8_t* w, const void* v, int i) { nmw_store_be16(w, static_cast<const uint16_t*>(v)[i]); },
                 [](const uint8_t* w, void* v, int i) { static_cast<uint16_t*>(v)[i] = nmw_load_be16(w); }};
const Codec kU32{4, [](uint8_t* w, const void* v, int i) { nmw_store_be32(w, static_cast<const uint32_t*>(v)[i]); },
                 [](const uint8_t* w, void* v, int i) { static_cast<uint32_t*>(v)[i] = nmw_load_be32(w); }};
const Codec kU64{8, [](uint8_t* w, const void* v, int i) { nmw_store_be64(w, static_cast<const uint64_t*>(v)[i]); },
                 [](const uint8_t* w, void* v, int i) { static_cast<uint64_t*>(v)[i] = nmw_load_be64(w); }};

void StoreElements(uint8_t* wire, const Codec& c, const void* values, int n) {
    if (c.size == 1) {
        // An empty array may come with a null pointer, which memcpy must not get even for zero
        // bytes.
        if (n > 0) std::memcpy(wire, values, static_cast<size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i) c.store(wire + static_cast<size_t>(i) * c.size, values, i);
}

void LoadElements(const uint8_t* wire, const Codec& c, void* values, int n) {
    if (c.size == 1) {
        if (n > 0) std::memcpy(values, wire, static_cast<size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i) c.load(wire + static_cast<size_t>(i) * c.size, values, i);
}

// Writes the low size bytes of value. A u16 at index 0 returns 2, and a u32 pushed there returns
// 6. A failed push writes nothing, and its negative result is refused when passed on as an index.
int PushFixed(uint8_t* buffer, int index, int capacity, uint64_t value, int size) {
    if (buffer == nullptr || index < 0) return nmw_set_errno(NMW_EINVAL);
    if (!Fits(index, size, capacity)) return nmw_set_errno(NMW_EFULL);
    uint8_t* p = buffer + index;
    switch (size) {
        case 1: p[0] = static_cast<uint8_t>(value); break;
        case 2: nmw_store_be16(p, static_cast<uint16_t>(value)); break;
        case 4: nmw_store_be32(p, static_cast<uint32_t>(value)); break;
        default: nmw_store_be64(p, value); break;
    }
    return Ok(index + size);
}

int PushCounted(uint8_t* buffer, int index, int capacity, const void* values, int n, const Codec& c) {
    if (n < 0 || buffer == nullptr || index < 0 || (n > 0 && values == nullptr)) return nmw_set_errno(NMW_EINVAL);
    const int count_size = CountSize(static_cast<uint32_t>(n));
    // Computed in 64 bits, since n times the element size can exceed an int. Three u16 values take
    // 1 + 6 = 7 bytes, 300 take 5 + 600 = 605.
    const int64_t size = count_size + static_cast<int64_t>(n) * c.size;
    if (!Fits(index, size, capacity)) return nmw_set_errno(NMW_EFULL);
    StoreElements(buffer + index + count_size, c, values, n);
    WriteCount(buffer + index, static_cast<uint32_t>(n));
    // Fits held the sum to capacity, so it is an int again.
    return Ok(static_cast<int>(index + size));
}

// out must point to an unsigned integer of exactly size bytes; a failed read leaves it unchanged.
int GetFixed(const uint8_t* record, int length, int index, void* out, int size) {
    if (record == nullptr || out == nullptr) return nmw_set_errno(NMW_EINVAL);
    if (!Fits(index, size, length)) return nmw_set_errno(NMW_EFULL);
    const uint8_t* p = record + index;
    switch (size) {
        case 1: *static_cast<uint8_t*>(out) = p[0]; break;
        case 2: *static_cast<uint16_t*>(out) = nmw_load_be16(p); break;
        case 4: *static_cast<uint32_t*>(out) = nmw_load_be32(p); break;
        default: *static_cast<uint64_t*>(out) = nmw_load_be64(p); break;
    }
    return Ok(index + size);
}

// Reads the count of a string or array at index into *n and returns its
// size; the 254 form and the reserved byte are refused.
int GetCount(const uint8_t* record, int length, int index, uint32_t* n) {
    if (index < 0 || index >= length) return nmw_set_errno(NMW_ETOOSHORT);
    const uint8_t first = record[index];
    // Refusing the 64-bit form here means the high word is 0 in what remains, so n alone holds the
    // count. A small count in the 253 form is accepted.
    if (first == kCount64 || first == kCountReserved) return nmw_set_errno(NMW_ENOTSUPPORTED);
    uint32_t high = 0;
    const int size = nmw_unpack_length(record + index, length - index, &high, n);
    if (size < 0) return nmw_set_errno(size);
    return size;
}

int GetCounted(const uint8_t* record, int length, int index, void* out, int* capacity, const Codec& c) {
    // capacity goes in as the room of out in elements and comes back as the number read. A failure
    // leaves both it and out unchanged, so the caller can retry with a larger array.
    if (record == nullptr || capacity == nullptr) return nmw_set_errno(NMW_EINVAL);
    uint32_t n = 0;
    const int count_size = GetCount(record, length, index, &n);
    if (count_size < 0) return count_size;
    const int64_t bytes = static_cast<int64_t>(n) * c.size;
    if (!Fits(index + count_size, bytes, length)) return nmw_set_errno(NMW_ETOOSHORT);
    // Passing this test also bounds n by an int, which the casts below rely on.
    if (static_cast<int64_t>(n) > *capacity) return nmw_set_errno(NMW_EFULL);
    if (n > 0 && out == nullptr) return nmw_set_errno(NMW_EINVAL);
    LoadElements(record + index + count_size, c, out, static_cast<int>(n));
    *capacity = static_cast<int>(n);
    return Ok(static_cast<int>(index + count_size + bytes));
}

// Position of the first NUL among the first max bytes of text, or -1.
int BoundedLength(const char* text, int max) {
    // The NUL must be among the max bytes: with a max of 16, a text of 15 characters passes and
    // one of 16 gives -1.
    for (int i = 0; i < max; ++i) {
        if (text[i] == '\0') return i;
    }
    return -1;
}

}  // namespace

int nmw_push_u8(uint8_t* buffer, int index, int capacity, uint8_t value) {
    return PushFixed(buffer, index, capacity, value, 1);
}
int nmw_push_u16(uint8_t* buffer, int index, int capacity, uint16_t value) {
    return PushFixed(buffer, index, capacity, value, 2);
}
int nmw_push_u32(uint8_t* buffer, int index, int capacity, uint32_t value) {
    return PushFixed(buffer, index, capacity, value, 4);
}
int nmw_push_u64(uint8_t* buffer, int index, int capacity, uint64_t value) {
    return PushFixed(buffer, index, capacity, value, 8);
}
int nmw_push_bytes(uint8_t* buffer, int index, int capacity, const void* bytes, int n) {
    return PushCounted(buffer, index, capacity, bytes, n, kBytes);
}
int nmw_push_u16_array(uint8_t* buffer, int index, int capacity, const uint16_t* values, int n) {
    return PushCounted(buffer, index, capacity, values, n, kU16);
}
int nmw_push_u32_array(uint8_t* buffer, int index, int capacity, const uint32_t* values, int n) {
    return PushCounted(buffer, index, capacity, values, n, kU32);
}
int nmw_push_u64_array(uint8_t* buffer, int index, int capacity, const uint64_t* values, int n) {
    return PushCounted(buffer, index, capacity, values, n, kU64);
}

int nmw_push_string_array(uint8_t* buffer, int index, int capacity, const char* const* strings, int n,
                          int max_length) {
    // The strings "ab" and "c" become 02 02 'a' 'b' 01 'c', and 6 is returned, but capacity must
    // be 7 for the spare byte. Strings are checked while they are written, so a failure can leave
    // earlier ones in the buffer; the caller must then ignore the bytes from index on.
    if (n < 0 || buffer == nullptr || index < 0 || (n > 0 && strings == nullptr)) return nmw_set_errno(NMW_EINVAL);
    const int count_size = CountSize(static_cast<uint32_t>(n));
    if (!Fits(index, count_size, capacity)) return nmw_set_errno(NMW_EFULL);
    WriteCount(buffer + index, static_cast<uint32_t>(n));
    int at = index + count_size;
    for (int i = 0; i < n; ++i) {
        if (strings[i] == nullptr) return nmw_set_errno(NMW_EINVAL);
        const int len = BoundedLength(strings[i], max_length);
        if (len < 0) return nmw_set_errno(NMW_EFULL);
        const int size = CountSize(static_cast<uint32_t>(len)) + len;
        // One byte of the buffer stays free behind every string.
        if (!Fits(at, size + 1, capacity)) return nmw_set_errno(NMW_EFULL);
        WriteCount(buffer + at, static_cast<uint32_t>(len));
        // at + size - len is the position just behind the string's count.
        std::memcpy(buffer + at + size - len, strings[i], static_cast<size_t>(len));
        at += size;
    }
    return Ok(at);
}

int nmw_get_u8(const uint8_t* record, int length, int index, uint8_t* out) {
    return GetFixed(record, length, index, out, 1);
}
int nmw_get_u16(const uint8_t* record, int length, int index, uint16_t* out) {
    return GetFixed(record, length, index, out, 2);
}
int nmw_get_u32(const uint8_t* record, int length, int index, uint32_t* out) {
    return GetFixed(record, length, index, out, 4);
}
int nmw_get_u64(const uint8_t* record, int length, int index, uint64_t* out) {
    return GetFixed(record, length, index, out, 8);
}
int nmw_get_bytes(const uint8_t* record, int length, int index, void* out, int* capacity) {
    return GetCounted(record, length, index, out, capacity, kBytes);
}
int nmw_get_u16_array(const uint8_t* record, int length, int index, uint16_t* out, int* capacity) {
    return GetCounted(record, length, index, out, capacity, kU16);
}
int nmw_get_u32_array(const uint8_t* record, int length, int index, uint32_t* out, int* capacity) {
    return GetCounted(record, length, index, out, capacity, kU32);
}
int nmw_get_u64_array(const uint8_t* record, int length, int index, uint64_t* out, int* capacity) {
    return GetCounted(record, length, index, out, capacity, kU64);
}

int nmw_get_string_array(const uint8_t* record, int length, int index, char* const* out, int* count,
                         int buffer_size) {
    // count goes in as the number of buffers in out and comes back as the strings read;
    // buffer_size applies to each buffer. On a failure part way, count keeps its value but earlier
    // buffers may already be overwritten.
    if (record == nullptr || count == nullptr) return nmw_set_errno(NMW_EINVAL);
    uint32_t n = 0;
    const int list_count_size = GetCount(record, length, index, &n);
    if (list_count_size < 0) return list_count_size;
    if (static_cast<int64_t>(n) > *count) return nmw_set_errno(NMW_EFULL);
    if (n > 0 && out == nullptr) return nmw_set_errno(NMW_EINVAL);
    int at = index + list_count_size;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t len = 0;
        const int size = GetCount(record, length, at, &len);
        if (size < 0) return size;
        // This bounds len by the record length, which keeps the int cast further down in range.
        if (!Fits(at + size, len, length)) return nmw_set_errno(NMW_ETOOSHORT);
        // A length equal to buffer_size is refused too, because the NUL needs a byte.
        if (static_cast<int64_t>(len) >= buffer_size) return nmw_set_errno(NMW_EFULL);
        if (out[i] == nullptr) return nmw_set_errno(NMW_EINVAL);
        std::memcpy(out[i], record + at + size, len);
        out[i][len] = '\0';
        at += size + static_cast<int>(len);
    }
    *count = static_cast<int>(n);
    return Ok(at);
}

// A null buffer asks for the size alone. Any nonzero high word selects the 9-byte form: the
// marker, then high, then low.
int nmw_pack_length(uint8_t* buffer, int capacity, uint32_t high, uint32_t low) {
    const int size = high != 0 ? 9 : CountSize(low);
    if (buffer == nullptr) return size;
    if (capacity < size) return nmw_set_errno(NMW_EFULL);
    if (high != 0) {
        buffer[0] = kCount64;
        nmw_store_be32(buffer + 1, high);
        nmw_store_be32(buffer + 5, low);
    } else {
        WriteCount(buffer, low);
    }
    return size;
}

// The first byte decides the size, and the rest is read after length is known to cover it. Null
// outputs are skipped, and a record that is too short leaves the outputs unchanged.
int nmw_unpack_length(const uint8_t* bytes, int length, uint32_t* high, uint32_t* low) {
    if (bytes == nullptr || length <= 0) return nmw_set_errno(NMW_ETOOSHORT);
    uint32_t h = 0;
    uint32_t l = 0;
    int size = 1;
    switch (bytes[0]) {
        case kCountReserved:
            if (high != nullptr) *high = 0;
            if (low != nullptr) *low = 0;
            return nmw_set_errno(NMW_ENOTSUPPORTED);
        case kCount64:
            size = 9;
            if (length < size) return nmw_set_errno(NMW_ETOOSHORT);
            h = nmw_load_be32(bytes + 1);
            l = nmw_load_be32(bytes + 5);
            break;
        case kCount32:
            size = 5;
            if (length < size) return nmw_set_errno(NMW_ETOOSHORT);
            l = nmw_load_be32(bytes + 1);
            break;
        default: l = bytes[0]; break;
    }
    if (high != nullptr) *high = h;
    if (low != nullptr) *low = l;
    return size;
}

// ---- typed field lists ----

namespace {

struct FieldKind {
    // Bytes of the count in front of the elements: 1, 2 or 4. Unlike the counts of the push
    // functions, its width follows from the field type, not from the value.
    int count_width;  // 0 for fixed-size fields
    const Codec* codec;
    bool strings;
};

bool KindOf(int32_t type, FieldKind* kind) {
    // The type numbers serve as indexes, so U8 to U64 must be 0 to 3, followed by the arrays in
    // groups of C8, C16 and C32, then the two string lists. Renumbering the enumeration breaks
    // these tables.
    static const Codec* const kFixed[] = {&kBytes, &kU16, &kU32, &kU64};
    static const int kWidths[] = {1, 2, 4};
    if (type < NMW_FIELD_U8 || type > NMW_FIELD_STRINGS_C16) return false;
    if (type <= NMW_FIELD_U64) {
        *kind = FieldKind{0, kFixed[type], false};
    } else if (type <= NMW_FIELD_U64_ARRAY_C32) {
        // Offset 4 from NMW_FIELD_BYTES_C8 gives group 4 / 3 = 1, u16, and width index 4 % 3 = 1,
        // a 2-byte count.
        const int group = (type - NMW_FIELD_BYTES_C8) / 3;  // bytes, u16, u32, u64
        *kind = FieldKind{kWidths[(type - NMW_FIELD_BYTES_C8) % 3], kFixed[group], false};
    } else {
        *kind = FieldKind{type == NMW_FIELD_STRINGS_C8 ? 1 : 2, &kBytes, true};
    }
    return true;
}

// A larger count would be cut by StoreWidth and no longer match the elements behind it.
uint32_t WidthLimit(int width) { return width == 1 ? 0xFFu : width == 2 ? 0xFFFFu : kNmwFieldCountMax; }

void StoreWidth(uint8_t* p, int width, uint32_t v) {
    if (width == 1) {
        p[0] = static_cast<uint8_t>(v);
    } else if (width == 2) {
        nmw_store_be16(p, static_cast<uint16_t>(v));
    } else {
        nmw_store_be32(p, v);
    }
}

uint32_t LoadWidth(const uint8_t* p, int width) {
    return width == 1 ? p[0] : width == 2 ? nmw_load_be16(p) : nmw_load_be32(p);
}

// Packs one field at *at; 0 or a negative code.
int PackField(const NmwFieldDesc& f, const FieldKind& k, uint8_t* buffer, int capacity, int* at) {
    // A fixed-size field holds one value, so f.count is not looked at.
    if (k.count_width == 0) {
        if (f.data == nullptr) return NMW_EINVAL;
        if (!Fits(*at, k.codec->size, capacity)) return NMW_EFULL;
        k.codec->store(buffer + *at, f.data, 0);
        *at += k.codec->size;
        return 0;
    }
    if (f.count > WidthLimit(k.count_width)) return NMW_EINVAL;
    if (f.count > 0 && f.data == nullptr) return NMW_EINVAL;
    // The whole size is known before the first write, so a failing field leaves nothing behind.
    // With a 1-byte count, "ab" and "c" take 1 + 3 + 2 = 6 bytes, each string bringing its NUL
    // instead of a length.
    int64_t body = 0;
    if (k.strings) {
        const auto* const* strings = static_cast<const char* const*>(f.data);
        for (uint32_t i = 0; i < f.count; ++i) {
            if (strings[i] == nullptr) return NMW_EINVAL;
            body += static_cast<int64_t>(std::strlen(strings[i])) + 1;
        }
    } else {
        body = static_cast<int64_t>(f.count) * k.codec->size;
    }
    if (!Fits(*at, k.count_width + body, capacity)) return NMW_EFULL;
    uint8_t* p = buffer + *at;
    StoreWidth(p, k.count_width, f.count);
    p += k.count_width;
    if (k.strings) {
        const auto* const* strings = static_cast<const char* const*>(f.data);
        for (uint32_t i = 0; i < f.count; ++i) {
            const size_t len = std::strlen(strings[i]) + 1;
            std::memcpy(p, strings[i], len);
            p += len;
        }
    } else {
        StoreElements(p, *k.codec, f.data, static_cast<int>(f.count));
    }
    *at += static_cast<int>(k.count_width + body);
    return 0;
}

// The strings of a list start at record + at; data receives the start of
// each complete string and then the end of the list.
int UnpackStrings(NmwFieldDesc& f, uint32_t n, const uint8_t* record, int length, int* at) {
    // Every string takes at least its NUL, so fewer than n bytes cannot hold n strings.
    if (!Fits(*at, n, length)) return NMW_EDATASHORT;
    // The slots point into the record, so it must outlive them. The end pointer takes a slot of
    // its own, so data needs room for f.capacity + 1 pointers.
    auto** slots = static_cast<const char**>(f.data);
    int pos = *at;
    uint32_t complete = 0;
    for (; complete < n; ++complete) {
        const void* nul = std::memchr(record + pos, 0, static_cast<size_t>(length - pos));
        // A last string without a NUL is dropped, not reported: the list ends at the record's end
        // and f.count comes out smaller than the stored count. A field that follows then finds no
        // bytes and fails.
        if (nul == nullptr) {
            pos = length;
            break;
        }
        slots[complete] = reinterpret_cast<const char*>(record + pos);
        pos = static_cast<int>(static_cast<const uint8_t*>(nul) - record) + 1;
    }
    slots[complete] = reinterpret_cast<const char*>(record + pos);
    f.count = complete;
    *at = pos;
    return 0;
}

int UnpackField(NmwFieldDesc& f, const FieldKind& k, const uint8_t* record, int length, int* at) {
    if (f.data == nullptr) return NMW_EINVAL;
    if (k.count_width == 0) {
        if (!Fits(*at, k.codec->size, length)) return NMW_EDATASHORT;
        k.codec->load(record + *at, f.data, 0);
        *at += k.codec->size;
        return 0;
    }
    if (!Fits(*at, k.count_width, length)) return NMW_EDATASHORT;
    const uint32_t n = LoadWidth(record + *at, k.count_width);
    // capacity is in elements, or strings for a list. The test comes before any element is stored,
    // so data is not overrun.
    if (n > f.capacity || n > kNmwFieldCountMax) return NMW_ELENTOOLONG;
    *at += k.count_width;
    if (k.strings) return UnpackStrings(f, n, record, length, at);
    const int64_t bytes = static_cast<int64_t>(n) * k.codec->size;
    if (!Fits(*at, bytes, length)) return NMW_EDATASHORT;
    LoadElements(record + *at, *k.codec, f.data, static_cast<int>(n));
    // Set after the elements are loaded, so a failed array field keeps its old count.
    f.count = n;
    *at += static_cast<int>(bytes);
    return 0;
}

}  // namespace

// Fields follow each other without padding or type marks. The first failing field ends the call;
// the fields before it are already in the buffer, but no length is returned for them. An empty
// list gives 0 and may come with null pointers.
int nmw_pack_fields(const NmwFieldDesc* fields, int n, uint8_t* buffer, int capacity) {
    if (n < 0 || (n > 0 && (fields == nullptr || buffer == nullptr))) return nmw_set_errno(NMW_EINVAL);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        FieldKind kind{};
        if (!KindOf(fields[i].type, &kind)) return nmw_set_errno(NMW_EINVAL);
        const int rc = PackField(fields[i], kind, buffer, capacity, &at);
        if (rc < 0) return nmw_set_errno(rc);
    }
    return Ok(at);
}

// fields must list the same types in the same order as the packing side. The result is the number
// of bytes used, and bytes beyond it are not an error, so a caller that wants an exact match has
// to compare it with length. Fields read before a failure keep their new values.
int nmw_unpack_fields(NmwFieldDesc* fields, int n, const uint8_t* record, int length) {
    if (n < 0 || (n > 0 && fields == nullptr) || (record == nullptr && length > 0)) return nmw_set_errno(NMW_EINVAL);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        FieldKind kind{};
        if (!KindOf(fields[i].type, &kind)) return nmw_set_errno(NMW_EINVAL);
        const int rc = UnpackField(fields[i], kind, record, length, &at);
        if (rc < 0) return nmw_set_errno(rc);
    }
    return Ok(at);
}
