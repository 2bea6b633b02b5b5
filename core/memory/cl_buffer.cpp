/*
 * Keeps a byte block that is filled once, by allocation, loading or wrapping, and then read or
 * written through a cursor. Alloc and the loads refuse to replace existing storage, so reuse goes
 * through Free, which Wrap calls itself. Reads and writes are passed to bytecursor, which moves
 * the cursor only on success.
 */
#include "core/memory/cl_buffer.h"

#include <new>

#include "core/memory/byte_cursor.h"
#include "core/memory/file_io.h"

namespace cl {

clBuffer::~clBuffer() { Free(); }

bool clBuffer::Alloc(uint32_t n) {
    if (storage_ != nullptr) return false;
    // A request for 0 bytes still allocates one, while size_ stays 0. The trailing parentheses
    // zero the block.
    auto* block = new (std::nothrow) uint8_t[n == 0 ? 1 : n]();
    if (block == nullptr) return false;
    storage_ = cursor_ = block;
    size_ = n;
    owned_ = true;
    return true;
}

template <typename Path>
bool clBuffer::LoadFrom(const Path* path) {
    // Tested before the file is opened, so a refused load does not touch the disk.
    if (storage_ != nullptr) return false;
    fileio::File file = fileio::Open(path, "rb");
    if (!file) return false;
    int64_t size = fileio::SizeOf(file.get());
    if (size <= 0 || size > UINT32_MAX || !Alloc(static_cast<uint32_t>(size))) return false;
    cursor_ = storage_;
    // After a short read the block stays allocated, so Free must run before another load is
    // accepted.
    return fileio::ReadAll(file.get(), storage_, size_);
}

template <typename Path>
bool clBuffer::SaveTo(const Path* path) {
    if (storage_ == nullptr) return false;
    uint32_t used = Position();
    // The write comes first in the condition, so with the cursor at 0 the file is still opened for
    // writing although the result is false.
    return fileio::WriteAll(fileio::Open(path, "wb"), storage_, used) && used != 0;
}

bool clBuffer::LoadFile(const char16_t* path) { return LoadFrom(path); }
bool clBuffer::LoadFile(const char* path) { return LoadFrom(path); }
bool clBuffer::SaveFile(const char16_t* path) { return SaveTo(path); }
bool clBuffer::SaveFile(const char* path) { return SaveTo(path); }

void clBuffer::Free() {
    // Pairs with the array new in Alloc; wrapped memory is left to its owner.
    if (owned_) delete[] storage_;
    storage_ = cursor_ = nullptr;
    size_ = 0;
    owned_ = false;
}

void clBuffer::Wrap(void* memory, uint32_t n) {
    // Must precede the assignments: it releases an owned block and clears owned_, so the wrapped
    // memory is not deleted later.
    Free();
    storage_ = cursor_ = static_cast<uint8_t*>(memory);
    size_ = memory != nullptr ? n : 0;
}

bool clBuffer::Read(void* destination, uint32_t n) { return bytecursor::Read(cursor_, End(), destination, n); }

bool clBuffer::Write(const void* source, uint32_t n) { return bytecursor::Write(cursor_, End(), source, n); }

bool clBuffer::ReadWString(char16_t* destination, uint32_t capacityBytes) {
    return bytecursor::ReadString<char16_t>(cursor_, End(), destination, capacityBytes);
}

bool clBuffer::ReadString(char* destination, uint32_t capacity) {
    return bytecursor::ReadString<char>(cursor_, End(), destination, capacity);
}

bool clBuffer::ReadWLine(char16_t* destination, uint32_t capacityBytes) {
    return bytecursor::ReadLine<char16_t>(cursor_, End(), destination, capacityBytes);
}

bool clBuffer::ReadLine(char* destination, uint32_t capacity) {
    return bytecursor::ReadLine<char>(cursor_, End(), destination, capacity);
}

}  // namespace cl
