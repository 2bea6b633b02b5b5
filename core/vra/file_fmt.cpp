/*
 * Writes and reads a container of named data chunks. The writer gathers chunks with AddChunk, then
 * Write computes the whole layout, allocates once and fills in table, names and data. The reader
 * copies nothing: Open validates the table against the given size, and the getters then return
 * pointers into the caller's memory, which must outlive their use. Both sides work with offsets
 * counted from the start of the container.
 */
#include "core/vra/file_fmt.h"

#include <cstring>

#include "core/memory/byte_buffer.h"
#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"

namespace vanta {

namespace {

constexpr uint8_t kMagic[4] = {0x44, 0x42, 0x53, 0x00};

// Rounds up to a multiple of 16: 0 stays 0, 16 stays 16 and 17 becomes 32. The 64-bit type keeps
// sizes near the 32-bit limit from wrapping.
uint64_t Pad16(uint64_t x) { return (x + 15) & ~uint64_t{15}; }

// Borrowed data matches neither branch and is left alone.
void ReleaseData(const void* data, vntFileFmtWriter::Ownership owned) {
    void* block = const_cast<void*>(data);
    if (owned == vntFileFmtWriter::Ownership::kMemAlloc) MemFree(block, 4, nullptr);
    else if (owned == vntFileFmtWriter::Ownership::kAligned) MemFreeAligned(block);
}

}  // namespace

vntFileFmtWriter::~vntFileFmtWriter() {
    for (const Chunk& chunk : chunks_) ReleaseData(chunk.data, chunk.owned);
}

// Owned data passes to the writer with the call, even when it fails, so the caller must not
// release it after a false result. Null data is accepted only with size 0.
bool vntFileFmtWriter::AddChunk(const char* name, const void* data, uint32_t size, Ownership owned) {
    if (name == nullptr || (data == nullptr && size != 0) || !chunks_.Append(Chunk{{0, size, 0}, name, data, owned})) {
        ReleaseData(data, owned);
        return false;
    }
    return true;
}

// Offsets are computed afresh on each call. One chunk named "a" with 5 bytes puts the names at 16
// + 16 = 32, the data at 32 + 16 = 48 and the end at 64.
bool vntFileFmtWriter::Write(vntBuffer& buffer) {
    const uint64_t n = chunks_.Count();
    uint64_t namesLength = 0;
    uint64_t dataLength = 0;
    for (const Chunk& chunk : chunks_) {
        namesLength += StrLen(chunk.name) + 1;
        dataLength += Pad16(chunk.entry.size);
    }
    const uint64_t namesStart = kFileFmtHeaderSize + Pad16(kFileFmtEntrySize * n);
    // The extra byte leaves at least one zero after the last name, and a names part of 16 bytes
    // even without chunks.
    const uint64_t dataStart = namesStart + Pad16(namesLength + 1);
    const uint64_t total = dataStart + dataLength;
    // Once the total fits 32 bits, so does every offset below, and the narrowing casts lose
    // nothing.
    if (total > UINT32_MAX || !buffer.Alloc(static_cast<uint32_t>(total))) return false;

    // The storage is zero-filled, so every padding byte is 0 already.
    if (!buffer.Write(kMagic, sizeof(kMagic)) || !buffer.Seek(8) || !buffer.PutU32(static_cast<uint32_t>(n)) ||
        !buffer.Seek(kFileFmtHeaderSize))
        return false;
    uint32_t nameOffset = static_cast<uint32_t>(namesStart);
    uint32_t dataOffset = static_cast<uint32_t>(dataStart);
    // Table entries go through the cursor, while names and data are copied straight to their
    // offsets, so the cursor stays in the table.
    for (Chunk& chunk : chunks_) {
        chunk.entry.nameOffset = nameOffset;
        chunk.entry.dataOffset = dataOffset;
        if (!buffer.PutU32(nameOffset) || !buffer.PutU32(chunk.entry.size) || !buffer.PutU32(dataOffset)) return false;
        const size_t nameBytes = StrLen(chunk.name) + 1;
        std::memcpy(buffer.Storage() + nameOffset, chunk.name, nameBytes);
        if (chunk.entry.size != 0) std::memcpy(buffer.Storage() + dataOffset, chunk.data, chunk.entry.size);
        // Names follow each other without gaps; only data is padded per chunk.
        nameOffset += static_cast<uint32_t>(nameBytes);
        dataOffset += static_cast<uint32_t>(Pad16(chunk.entry.size));
    }
    return buffer.Seek(static_cast<uint32_t>(total));
}

bool vntFileFmtReader::Open(const void* data, uint32_t size) {
    Close();
    if (data == nullptr || size < kFileFmtHeaderSize) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    vntBuffer header(const_cast<uint8_t*>(bytes), kFileFmtHeaderSize);  // read only
    uint16_t major = 0;
    uint16_t minor = 0;
    uint32_t count = 0;
    if (!header.Seek(4) || !header.GetU16(major) || !header.GetU16(minor) || !header.GetU32(count)) return false;
    // Version 0.0 is written; a major part of 0x8000 or more reads as a
    // negative version and is accepted as well.
    if (static_cast<int32_t>(uint32_t{major} << 16 | minor) > 0) return false;
    // Computed in 64 bits, because a large count times 12 could wrap in 32 bits and pass the test.
    if (uint64_t{kFileFmtHeaderSize} + uint64_t{kFileFmtEntrySize} * count > size) return false;
    // Set before the loop because EntryAt reads data_; Close takes it back if an entry fails.
    data_ = bytes;
    size_ = size;
    count_ = count;
    for (uint32_t i = 0; i < count; ++i) {
        const vntFileFmtChunkEntry e = EntryAt(i);
        // The terminator must also lie inside, so that reading the name as a string cannot run
        // past the end.
        const bool nameInside = e.nameOffset < size && std::memchr(bytes + e.nameOffset, 0, size - e.nameOffset) != nullptr;
        // Subtracting after the first comparison avoids a wrap. In 100 bytes, offset 90 with size
        // 20 fails since only 10 remain; an empty chunk may sit at the very end.
        const bool dataInside = e.dataOffset <= size && e.size <= size - e.dataOffset;
        if (!nameInside || !dataInside) {
            Close();
            return false;
        }
    }
    return true;
}

// Only forgets the memory, which belongs to the caller.
void vntFileFmtReader::Close() {
    data_ = nullptr;
    size_ = 0;
    count_ = 0;
}

// Does no range check itself; i must be below the count.
vntFileFmtChunkEntry vntFileFmtReader::EntryAt(uint32_t i) const {
    // Open checked that the whole table lies inside the data.
    vntBuffer table(const_cast<uint8_t*>(data_) + kFileFmtHeaderSize + size_t{kFileFmtEntrySize} * i, kFileFmtEntrySize);
    vntFileFmtChunkEntry entry{};
    table.GetU32(entry.nameOffset);
    table.GetU32(entry.size);
    table.GetU32(entry.dataOffset);
    return entry;
}

const char* vntFileFmtReader::GetChunkName(uint32_t i) const {
    if (!IsOpen() || i >= count_) return nullptr;
    return reinterpret_cast<const char*>(data_ + EntryAt(i).nameOffset);
}

// The length is not given here; it comes from GetChunkEntry.
const uint8_t* vntFileFmtReader::GetChunkData(uint32_t i) const {
    if (!IsOpen() || i >= count_) return nullptr;
    return data_ + EntryAt(i).dataOffset;
}

bool vntFileFmtReader::GetChunkEntry(uint32_t i, vntFileFmtChunkEntry& entry) const {
    if (!IsOpen() || i >= count_) return false;
    entry = EntryAt(i);
    return true;
}

}  // namespace vanta
