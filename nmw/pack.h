#pragma once
// Typed big-endian marshalling of message fields. Push functions write at an
// index of a caller's buffer of a given capacity, get functions read at an
// index of a received record of a given length; both return the index just
// behind the field, or a negative code, so a message is built or read as a
// chain of calls that stops at the first negative result. Nothing is ever
// written past the capacity or read past the record length, and a refused
// field leaves the buffer and the outputs as they were.
//
// Byte strings and arrays travel behind a variable-length count:
//   0..252        the value itself (1 byte)
//   253 + u32     (5 bytes)
//   254 + u32 u32 high word first (9 bytes); the string and array readers
//                 refuse this form with -26
//   255           reserved, refused with -26
#include <cstdint>

// ---- single fields ----
int nmw_push_u8(uint8_t* buffer, int index, int capacity, uint8_t value);
int nmw_push_u16(uint8_t* buffer, int index, int capacity, uint16_t value);
int nmw_push_u32(uint8_t* buffer, int index, int capacity, uint32_t value);
int nmw_push_u64(uint8_t* buffer, int index, int capacity, uint64_t value);
int nmw_push_bytes(uint8_t* buffer, int index, int capacity, const void* bytes, int n);
int nmw_push_u16_array(uint8_t* buffer, int index, int capacity, const uint16_t* values, int n);
int nmw_push_u32_array(uint8_t* buffer, int index, int capacity, const uint32_t* values, int n);
int nmw_push_u64_array(uint8_t* buffer, int index, int capacity, const uint64_t* values, int n);
// n NUL-ended strings, each written as count + bytes without its NUL. A
// string must end within max_length bytes, and one byte of the buffer must
// stay free behind each string. A failure part-way leaves the strings
// written so far in the buffer.
int nmw_push_string_array(uint8_t* buffer, int index, int capacity, const char* const* strings, int n,
                          int max_length);

int nmw_get_u8(const uint8_t* record, int length, int index, uint8_t* out);
int nmw_get_u16(const uint8_t* record, int length, int index, uint16_t* out);
int nmw_get_u32(const uint8_t* record, int length, int index, uint32_t* out);
int nmw_get_u64(const uint8_t* record, int length, int index, uint64_t* out);
// capacity: in, the elements out takes; out, the elements read.
int nmw_get_bytes(const uint8_t* record, int length, int index, void* out, int* capacity);
int nmw_get_u16_array(const uint8_t* record, int length, int index, uint16_t* out, int* capacity);
int nmw_get_u32_array(const uint8_t* record, int length, int index, uint32_t* out, int* capacity);
int nmw_get_u64_array(const uint8_t* record, int length, int index, uint64_t* out, int* capacity);
// Copies each string into its buffer of buffer_size bytes and ends it with a
// NUL; count: in, the buffers available; out, the strings read.
int nmw_get_string_array(const uint8_t* record, int length, int index, char* const* out, int* count,
                         int buffer_size);

// ---- counts ----
// Writes the shortest count for (high, low) and returns its size; with a
// null buffer only the size. -2 when capacity is below the size.
int nmw_pack_length(uint8_t* buffer, int capacity, uint32_t high, uint32_t low);
// Reads a count; its size, -46 when the bytes end inside it, -26 (both
// outputs 0) for the reserved first byte 255.
int nmw_unpack_length(const uint8_t* bytes, int length, uint32_t* high, uint32_t* low);

// ---- typed field lists ----
enum : int32_t {
    NMW_FIELD_U8 = 0,
    NMW_FIELD_U16 = 1,
    NMW_FIELD_U32 = 2,
    NMW_FIELD_U64 = 3,
    NMW_FIELD_BYTES_C8 = 4,
    NMW_FIELD_BYTES_C16 = 5,
    NMW_FIELD_BYTES_C32 = 6,
    NMW_FIELD_U16_ARRAY_C8 = 7,
    NMW_FIELD_U16_ARRAY_C16 = 8,
    NMW_FIELD_U16_ARRAY_C32 = 9,
    NMW_FIELD_U32_ARRAY_C8 = 10,
    NMW_FIELD_U32_ARRAY_C16 = 11,
    NMW_FIELD_U32_ARRAY_C32 = 12,
    NMW_FIELD_U64_ARRAY_C8 = 13,
    NMW_FIELD_U64_ARRAY_C16 = 14,
    NMW_FIELD_U64_ARRAY_C32 = 15,
    NMW_FIELD_STRINGS_C8 = 16,
    NMW_FIELD_STRINGS_C16 = 17,
};

// Largest u32 count of a typed field list.
inline constexpr uint32_t kNmwFieldCountMax = 0x1000000;

// One field of a typed list. Counts here are plain big-endian integers of
// the type's width. data points at the value (fixed-size types), the element
// storage (strings and arrays), or an array of string pointers (string
// lists: const char* when packing; capacity + 1 const char* slots when
// unpacking, filled with the start of each string and the end of the list).
struct NmwFieldDesc {
    int32_t type;
    uint32_t capacity;
    uint32_t count;
    void* data;
};

// Writes the fields in order; the bytes written, -2 when a field does not
// fit, -6 for a count over its width's limit or an unknown type.
int nmw_pack_fields(const NmwFieldDesc* fields, int n, uint8_t* buffer, int capacity);
// Reads the fields in order; the index behind the last, -56 when the record
// ends inside a field, -55 when a count exceeds its capacity (or a u32 count
// exceeds kNmwFieldCountMax), -6 for an unknown type.
int nmw_unpack_fields(NmwFieldDesc* fields, int n, const uint8_t* record, int length);
