/*
 * Packs a list of strings into one owned block plus an array of 16-bit offsets. Building measures
 * and checks the list first, then allocates and copies, and sets the fields only once both
 * allocations have succeeded. The two concrete tables differ only in the allocator pair they hand
 * to the base.
 */
#include "core/memory/string_table.h"

#include <cstring>
#include <new>

#include "core/memory/mem_hooks.h"

namespace stringtable {

bool Table::Build(const char* list, uint32_t maxBytes) {
    // Frees the old block before the list is read, so the list must not point into this table.
    Clear();
    if (list == nullptr) return false;
    // Walk the strings up to the closing empty one.
    uint32_t count = 0;
    uint32_t pos = 0;
    for (;;) {
        if (pos >= maxBytes || pos >= 0xFFFF) return false;
        const void* zero = std::memchr(list + pos, 0, maxBytes - pos);
        if (zero == nullptr) return false;
        uint32_t len = static_cast<uint32_t>(static_cast<const char*>(zero) - (list + pos));
        // For "a\0bc\0\0" pos goes 2, 5, 6 with a count of 2, so the closing empty string is part
        // of the size but not of the count. The offsets become 0 and 2.
        pos += len + 1;
        if (len == 0) break;
        if (++count >= 0xFFFF) return false;
    }
    if (pos >= 0xFFFF) return false;
    auto* block = static_cast<char*>(allocator_.alloc(pos));
    auto* offsets = static_cast<uint16_t*>(allocator_.alloc(count * 2u));
    if (block == nullptr || (count != 0 && offsets == nullptr)) {
        // Either pointer may be null here, which both deallocators accept.
        allocator_.free(block);
        allocator_.free(offsets);
        return false;
    }
    std::memcpy(block, list, pos);
    uint32_t offset = 0;
    for (uint32_t i = 0; i < count; ++i) {
        offsets[i] = static_cast<uint16_t>(offset);
        offset += static_cast<uint32_t>(std::strlen(block + offset)) + 1;
    }
    block_ = block;
    offsets_ = offsets;
    size_ = static_cast<uint16_t>(pos);
    count_ = static_cast<uint16_t>(count);
    return true;
}

void Table::Clear() {
    allocator_.free(block_);
    allocator_.free(offsets_);
    block_ = nullptr;
    offsets_ = nullptr;
    size_ = 0;
    count_ = 0;
}

}  // namespace stringtable

namespace {

// The nothrow form reports failure as null, which Build checks for.
void* ArrayAlloc(uint32_t bytes) { return new (std::nothrow) char[bytes == 0 ? 1 : bytes]; }
void ArrayFree(void* block) { delete[] static_cast<char*>(block); }
void* EngineAlloc(uint32_t bytes) { return vanta::MemAlloc(bytes, 4, nullptr); }

}  // namespace

cl::clStringTable::clStringTable() : Table({ArrayAlloc, ArrayFree}) {}

StringArchive::StringArchive() : Table({EngineAlloc, OperatorDelete}) {}
