/*
 * Serialises numbers, vectors, strings and raw bytes to and from one flat block through a single
 * moving cursor. Typed gets run through Take and typed puts through Place, which align, check the
 * bound and step past the element; macros stamp out the vector, pointer and Transfer versions.
 * Strings, lines and raw bytes use the bytecursor helpers and are not aligned, so a reader has to
 * repeat the writer's sequence of calls to land on the same offsets. Saving treats the cursor as
 * the end of the data, and reading back what was just written needs a Seek to its start first.
 */
#include "core/memory/byte_buffer.h"

#include <bit>
#include <cstring>
#include <string>

#include "core/memory/byte_cursor.h"
#include "core/memory/file_io.h"
#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"

namespace vanta {
namespace {

// The largest alignment the typed gets and puts ask for is also 16, so in owned storage an
// element's aligned offset is an aligned address too. Grow has to pass the same value as Alloc to
// keep that true.
constexpr uint32_t kStorageAlignment = 16;

// Assembles the value byte by byte, so p needs no particular address alignment: 78 56 34 12 gives
// 0x12345678. Each byte is widened to uint32_t before the shift, because p[3] << 24 as a plain int
// could run into the sign bit.
uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t LoadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void StoreLE32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
void StoreLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Floats and 32-bit integers of an element, one after the other.
template <typename T, size_t N>
void LoadWords(const uint8_t* p, T (&out)[N]) {
    // bit_cast compiles only for a T of exactly four bytes, which is what makes the fixed step of
    // 4 right.
    for (size_t i = 0; i < N; ++i) out[i] = std::bit_cast<T>(LoadLE32(p + 4 * i));
}
template <typename T, size_t N>
void StoreWords(uint8_t* p, const T (&in)[N]) {
    for (size_t i = 0; i < N; ++i) StoreLE32(p + 4 * i, std::bit_cast<uint32_t>(in[i]));
}

}  // namespace

// Inside a destructor the call resolves to vntBuffer::Free, even if a derived class overrides
// Free.
vntBuffer::~vntBuffer() { Free(); }

// The old block goes before the new one is requested, so a failed allocation leaves the buffer
// empty rather than with its former contents.
bool vntBuffer::Alloc(uint32_t n) {
    Free();
    void* block = MemAllocAligned(n, kStorageAlignment);
    if (block == nullptr) return false;
    storage_ = cursor_ = static_cast<uint8_t*>(block);
    size_ = n;
    owned_ = true;
    if (n != 0) std::memset(storage_, 0, n);
    return true;
}

template <typename Path>
bool vntBuffer::LoadFrom(const Path* path) {
    // Opening and measuring come before Alloc, so a file that cannot be opened or is too large
    // leaves the current contents in place. A read that fails later has already replaced them.
    fileio::File file = fileio::Open(path, "rb");
    if (!file) return false;
    int64_t size = fileio::SizeOf(file.get());
    // The range is tested before the cast, since a size of 0x100000005 would otherwise be cut down
    // to 5.
    if (size < 0 || size > UINT32_MAX || !Alloc(static_cast<uint32_t>(size))) return false;
    if (!fileio::ReadAll(file.get(), storage_, size_)) return false;
    cursor_ = storage_;
    return true;
}

bool vntBuffer::LoadFile(const char16_t* path) { return LoadFrom(path); }

bool vntBuffer::LoadFile(const char* path) {
    if (path == nullptr) return false;
    // The caller's path is const, so the separators are changed in a copy; the null test comes
    // first because std::string must not be built from null.
    std::string copy(path);
    for (char& c : copy)
        if (c == '\\') c = '/';
    return LoadFrom(copy.c_str());
}

template <typename Path>
bool vntBuffer::SaveTo(const Path* path) {
    if (storage_ == nullptr) return false;
    // Position() is the length written. Straight after a load the cursor is at 0, so saving the
    // whole block needs Seek(Size()) first.
    return fileio::WriteAll(fileio::Open(path, "wb"), storage_, Position());
}

bool vntBuffer::SaveFile(const char16_t* path) { return SaveTo(path); }
bool vntBuffer::SaveFile(const char* path) { return SaveTo(path); }

// Borrowed memory is only forgotten, not released. Clearing the fields makes a second call
// harmless and lets Alloc and Attach start from a known empty state.
void vntBuffer::Free() {
    if (owned_) MemFreeAligned(storage_);
    storage_ = cursor_ = nullptr;
    size_ = 0;
    owned_ = false;
}

// Covers the whole block whatever the cursor position and does not move the cursor, unlike Fill.
void vntBuffer::FillAll(uint8_t byte) {
    if (storage_ != nullptr && size_ != 0) std::memset(storage_, byte, size_);
}

void vntBuffer::Attach(void* memory, uint32_t n) {
    Free();
    storage_ = cursor_ = static_cast<uint8_t*>(memory);
    // A null pointer forces the size to 0, so the bound checks refuse access whatever n was
    // passed. owned_ is already false after Free.
    size_ = memory != nullptr ? n : 0;
}

bool vntBuffer::Seek(uint32_t position) {
    // A position equal to size_ is accepted: it is the end of the data, where nothing remains to
    // be read.
    if (position > size_) return false;
    cursor_ = storage_ + position;
    return true;
}

// Rounds the position up to a multiple of alignment, which must be a power of two for the mask to
// work: position 5 with alignment 4 gives (5 + 3) & ~3 = 8.
bool vntBuffer::AlignTo(uint32_t alignment) {
    // Done in 64 bits so that rounding cannot wrap. Position 0xFFFFFFFF with alignment 16 becomes
    // 0x100000000 and is refused below; in 32 bits it would become 0 and pass.
    uint64_t aligned = (uint64_t{Position()} + alignment - 1) & ~uint64_t{alignment - 1};
    if (aligned > size_) return false;
    cursor_ = storage_ + aligned;
    return true;
}

// If the alignment fits but the n bytes do not, the result is null and the cursor stays at the
// aligned position. Without storage, Remaining() is 0 and a request for one or more bytes fails.
const uint8_t* vntBuffer::Take(uint32_t alignment, uint32_t n) {
    if (!AlignTo(alignment) || Remaining() < n) return nullptr;
    const uint8_t* at = cursor_;
    cursor_ += n;
    return at;
}

uint8_t* vntBuffer::Place(uint32_t alignment, uint32_t n) {
    // EnsureSpace is a virtual hook through which a derived class can enlarge the storage.
    // Remaining() is tested again afterwards because the base version answers true without adding
    // room.
    if (!AlignTo(alignment) || !EnsureSpace(n) || Remaining() < n) return nullptr;
    // Read only after EnsureSpace, since growing may move the block and the cursor with it.
    uint8_t* at = cursor_;
    cursor_ += n;
    return at;
}

bool vntBuffer::Read(void* destination, uint32_t n) { return bytecursor::Read(cursor_, End(), destination, n); }

bool vntBuffer::ReadWString(char16_t* destination, uint32_t capacityBytes) {
    return bytecursor::ReadString<char16_t>(cursor_, End(), destination, capacityBytes);
}

bool vntBuffer::ReadString(char* destination, uint32_t capacity) {
    return bytecursor::ReadString<char>(cursor_, End(), destination, capacity);
}

bool vntBuffer::ReadWLine(char16_t* destination, uint32_t capacityBytes) {
    return bytecursor::ReadLine<char16_t>(cursor_, End(), destination, capacityBytes);
}

bool vntBuffer::ReadLine(char* destination, uint32_t capacity) {
    return bytecursor::ReadLine<char>(cursor_, End(), destination, capacity);
}

// In this and the following gets, out keeps its old value when Take fails.
bool vntBuffer::GetU8(uint8_t& out) {
    const uint8_t* p = Take(1, 1);
    if (p != nullptr) out = *p;
    return p != nullptr;
}

bool vntBuffer::GetU16(uint16_t& out) {
    const uint8_t* p = Take(2, 2);
    if (p != nullptr) out = LoadLE16(p);
    return p != nullptr;
}

bool vntBuffer::GetU32(uint32_t& out) {
    const uint8_t* p = Take(4, 4);
    if (p != nullptr) out = LoadLE32(p);
    return p != nullptr;
}

bool vntBuffer::GetS32(int32_t& out) {
    const uint8_t* p = Take(4, 4);
    if (p != nullptr) out = static_cast<int32_t>(LoadLE32(p));
    return p != nullptr;
}

bool vntBuffer::GetFloat(float& out) {
    const uint8_t* p = Take(4, 4);
    if (p != nullptr) out = std::bit_cast<float>(LoadLE32(p));
    return p != nullptr;
}

// The word count comes from the array length of the named field, and sizeof(Type) is the matching
// byte count. GetVector3 at position 5 aligns to 8, reads 12 bytes and ends at 20; GetMatrix at 20
// aligns to 32 and ends at 96.
#define VNT_BUFFER_GET_WORDS(Name, Type, field, alignment)  \
    bool vntBuffer::Name(Type& out) {                       \
        const uint8_t* p = Take(alignment, sizeof(Type));   \
        if (p != nullptr) LoadWords(p, out.field);          \
        return p != nullptr;                                \
    }
VNT_BUFFER_GET_WORDS(GetVector4i, vntInt4, v, 16)
VNT_BUFFER_GET_WORDS(GetVector2, vntFloat2, v, 4)
VNT_BUFFER_GET_WORDS(GetVector3, vntFloat3, v, 4)
VNT_BUFFER_GET_WORDS(GetVector4, vntFloat4, v, 16)
VNT_BUFFER_GET_WORDS(GetQuat, vntFloat4, v, 16)
VNT_BUFFER_GET_WORDS(GetMatrix, vntFloat4x4, m, 16)
#undef VNT_BUFFER_GET_WORDS

const char* vntBuffer::GetStringPtr() {
    ptrdiff_t i = bytecursor::FindUnit<char>(cursor_, End(), '\0');
    if (i < 0) return nullptr;
    const char* at = reinterpret_cast<const char*>(cursor_);
    // Steps over the terminator as well: for "ab" the index is 2 and the cursor moves 3 bytes.
    // Without a terminator the cursor stays put.
    cursor_ += i + 1;
    return at;
}

const char16_t* vntBuffer::GetWStringPtr() {
    ptrdiff_t i = bytecursor::FindUnit<char16_t>(cursor_, End(), u'\0');
    if (i < 0) return nullptr;
    const auto* at = reinterpret_cast<const char16_t*>(cursor_);
    // The index counts 16-bit units, so it is doubled for the byte cursor: "ab" moves it (2 + 1) *
    // 2 = 6 bytes.
    cursor_ += (i + 1) * 2;
    return at;
}

// The pointer gets hand out the stored bytes, which are the machine's own
// little-endian values.
#define VNT_BUFFER_GET_PTR(Name, Type, alignment) \
    const Type* vntBuffer::Name() { return reinterpret_cast<const Type*>(Take(alignment, sizeof(Type))); }
// These pointers refer into the storage itself, so they are good only until it is freed, replaced
// or moved by Grow.
VNT_BUFFER_GET_PTR(GetU8Ptr, uint8_t, 1)
VNT_BUFFER_GET_PTR(GetU16Ptr, uint16_t, 2)
VNT_BUFFER_GET_PTR(GetU32Ptr, uint32_t, 4)
VNT_BUFFER_GET_PTR(GetS32Ptr, int32_t, 4)
VNT_BUFFER_GET_PTR(GetFloatPtr, float, 4)
VNT_BUFFER_GET_PTR(GetVector4iPtr, vntInt4, 16)
VNT_BUFFER_GET_PTR(GetVector2Ptr, vntFloat2, 4)
VNT_BUFFER_GET_PTR(GetVector3Ptr, vntFloat3, 4)
VNT_BUFFER_GET_PTR(GetVector4Ptr, vntFloat4, 16)
VNT_BUFFER_GET_PTR(GetQuatPtr, vntFloat4, 16)
VNT_BUFFER_GET_PTR(GetMatrixPtr, vntFloat4x4, 16)
#undef VNT_BUFFER_GET_PTR

bool vntBuffer::Write(const void* source, uint32_t n) { return bytecursor::Write(cursor_, End(), source, n); }

bool vntBuffer::PutU8(uint8_t value) {
    uint8_t* p = Place(1, 1);
    if (p != nullptr) *p = value;
    return p != nullptr;
}

bool vntBuffer::PutU16(uint16_t value) {
    uint8_t* p = Place(2, 2);
    if (p != nullptr) StoreLE16(p, value);
    return p != nullptr;
}

bool vntBuffer::PutU32(uint32_t value) {
    uint8_t* p = Place(4, 4);
    if (p != nullptr) StoreLE32(p, value);
    return p != nullptr;
}

// Goes through the unsigned put with the bits unchanged: -1 is stored as FF FF FF FF, and GetS32
// converts it back to -1.
bool vntBuffer::PutS32(int32_t value) { return PutU32(static_cast<uint32_t>(value)); }

bool vntBuffer::PutFloat(float value) { return PutU32(std::bit_cast<uint32_t>(value)); }

#define VNT_BUFFER_PUT_WORDS(Name, Type, field, alignment) \
    bool vntBuffer::Name(const Type& value) {              \
        uint8_t* p = Place(alignment, sizeof(Type));       \
        if (p != nullptr) StoreWords(p, value.field);      \
        return p != nullptr;                               \
    }
VNT_BUFFER_PUT_WORDS(PutVector4i, vntInt4, v, 16)
VNT_BUFFER_PUT_WORDS(PutVector2, vntFloat2, v, 4)
VNT_BUFFER_PUT_WORDS(PutVector3, vntFloat3, v, 4)
VNT_BUFFER_PUT_WORDS(PutVector4, vntFloat4, v, 16)
VNT_BUFFER_PUT_WORDS(PutQuat, vntFloat4, v, 16)
VNT_BUFFER_PUT_WORDS(PutMatrix, vntFloat4x4, m, 16)
#undef VNT_BUFFER_PUT_WORDS

bool vntBuffer::PutWString(const char16_t* text, uint32_t n) {
    if (text == nullptr) return false;
    // A nonzero n is copied exactly as given, with no terminator added. With n of 0, "ab" takes 2
    // * (2 + 1) = 6 bytes.
    return Write(text, n != 0 ? n : static_cast<uint32_t>(2 * (WcsLen(text) + 1)));
}

bool vntBuffer::PutString(const char* text, uint32_t n) {
    if (text == nullptr) return false;
    return Write(text, n != 0 ? n : static_cast<uint32_t>(StrLen(text) + 1));
}

bool vntBuffer::PutWChars(const char16_t* text, uint32_t n) {
    if (text == nullptr) return false;
    return Write(text, n != 0 ? n : static_cast<uint32_t>(2 * WcsLen(text)));
}

bool vntBuffer::PutChars(const char* text, uint32_t n) {
    if (text == nullptr) return false;
    return Write(text, n != 0 ? n : static_cast<uint32_t>(StrLen(text)));
}

bool vntBuffer::Fill(uint8_t byte, uint32_t n) {
    if (Remaining() < n) return false;
    // The zero test keeps memset from being handed a null cursor when the buffer has no storage.
    if (n != 0) std::memset(cursor_, byte, n);
    cursor_ += n;
    return true;
}

bool vntBuffer::TransferBytes(void* memory, uint32_t n, bool reading) {
    return reading ? Read(memory, n) : Write(memory, n);
}
// In the text transfers n changes meaning with the direction: reading takes it as the capacity of
// text in bytes, writing as the byte count to store, where 0 means measure the text.
bool vntBuffer::TransferWString(char16_t* text, uint32_t n, bool reading) {
    return reading ? ReadWString(text, n) : PutWString(text, n);
}
bool vntBuffer::TransferString(char* text, uint32_t n, bool reading) {
    return reading ? ReadString(text, n) : PutString(text, n);
}
// Writing adds no line feed, while reading stops at one and strips it. Text that is to come back
// as separate lines must therefore carry its own line feeds.
bool vntBuffer::TransferWLine(char16_t* text, uint32_t n, bool reading) {
    return reading ? ReadWLine(text, n) : PutWChars(text, n);
}
bool vntBuffer::TransferLine(char* text, uint32_t n, bool reading) {
    return reading ? ReadLine(text, n) : PutChars(text, n);
}

// The null test has to come before *value, because the gets and puts take references. Those calls
// are virtual, so a derived class's overrides take part in the transfer.
#define VNT_BUFFER_TRANSFER(Name, Type, Get, Put)                   \
    bool vntBuffer::Name(Type* value, bool reading) {               \
        if (value == nullptr) return false;                         \
        return reading ? Get(*value) : Put(*value);                 \
    }
VNT_BUFFER_TRANSFER(TransferU8, uint8_t, GetU8, PutU8)
VNT_BUFFER_TRANSFER(TransferU16, uint16_t, GetU16, PutU16)
VNT_BUFFER_TRANSFER(TransferU32, uint32_t, GetU32, PutU32)
VNT_BUFFER_TRANSFER(TransferS32, int32_t, GetS32, PutS32)
VNT_BUFFER_TRANSFER(TransferFloat, float, GetFloat, PutFloat)
VNT_BUFFER_TRANSFER(TransferVector4i, vntInt4, GetVector4i, PutVector4i)
VNT_BUFFER_TRANSFER(TransferVector2, vntFloat2, GetVector2, PutVector2)
VNT_BUFFER_TRANSFER(TransferVector3, vntFloat3, GetVector3, PutVector3)
VNT_BUFFER_TRANSFER(TransferVector4, vntFloat4, GetVector4, PutVector4)
VNT_BUFFER_TRANSFER(TransferQuat, vntFloat4, GetQuat, PutQuat)
VNT_BUFFER_TRANSFER(TransferMatrix, vntFloat4x4, GetMatrix, PutMatrix)
#undef VNT_BUFFER_TRANSFER

bool vntBuffer::EnsureSpace(uint32_t) { return true; }

bool vntBuffer::Grow(uint32_t n) {
    // The reallocation could release or move the old block, which is allowed only for memory this
    // buffer owns. With no storage at all it goes on and makes a first block.
    if (storage_ != nullptr && !owned_) return false;
    if (size_ >= n) return true;
    uint32_t newSize = GrownCapacity(size_, 16, n);
    // Saved as an offset because the block may move, which would leave the old cursor pointing
    // into released memory.
    uint32_t position = Position();
    void* block = MemReallocAligned(storage_, size_, newSize, kStorageAlignment);
    if (block == nullptr) return false;
    storage_ = static_cast<uint8_t*>(block);
    cursor_ = storage_ + position;
    // Only the added bytes are cleared: what lay beyond the cursor is kept.
    std::memset(storage_ + size_, 0, newSize - size_);
    size_ = newSize;
    owned_ = true;
    return true;
}

void vntBuffer::CopyFrom(const vntBuffer& other) {
    // Copying from itself would free the source first. A source without storage leaves this buffer
    // as it was, not emptied.
    if (&other == this || other.storage_ == nullptr) return;
    Free();
    if (!Alloc(other.size_)) return;
    if (other.size_ != 0) std::memcpy(storage_, other.storage_, other.size_);
    cursor_ = storage_ + other.Position();
}

// Ownership is forgotten here along with the pointer, so a caller that needs to know whether to
// free the block has to ask Owned() beforehand.
uint8_t* vntBuffer::Detach() {
    uint8_t* storage = storage_;
    storage_ = cursor_ = nullptr;
    size_ = 0;
    owned_ = false;
    return storage;
}

const uint8_t* vntBuffer::FindByte(uint8_t value) const {
    ptrdiff_t i = bytecursor::FindUnit<uint8_t>(cursor_, End(), value);
    return i < 0 ? nullptr : cursor_ + i;
}

// Compares whole 16-bit units counted from the cursor, so a value straddling two units is missed:
// in 00 34 12 00 a search for 0x1234 finds nothing. The cursor does not move.
const uint8_t* vntBuffer::FindU16(uint16_t value) const {
    ptrdiff_t i = bytecursor::FindUnit<uint16_t>(cursor_, End(), value);
    return i < 0 ? nullptr : cursor_ + 2 * i;
}

}  // namespace vanta
