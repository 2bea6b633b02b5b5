#include "core/vra/file_fmt.h"

#include <cstring>

#include "core/memory/byte_buffer.h"
#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"

namespace vanta {

namespace {

constexpr uint8_t kMagic[4] = {0x44, 0x42, 0x53, 0x00};

uint64_t Pad16(uint64_t x) { return (x + 15) & ~uint64_t{15}; }

uint32_t LoadU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void ReleaseData(const void* data, vntFileFmtWriter::Ownership owned) {
    void* block = const_cast<void*>(data);
    if (owned == vntFileFmtWriter::Ownership::kMemAlloc) MemFree(block, 4, nullptr);
    else if (owned == vntFileFmtWriter::Ownership::kAligned) MemFreeAligned(block);
}

}  // namespace

vntFileFmtWriter::~vntFileFmtWriter() {
    for (const Chunk& chunk : chunks_) ReleaseData(chunk.data, chunk.owned);
}

bool vntFileFmtWriter::AddChunk(const char* name, const void* data, uint32_t size, Ownership owned) {
    if (name == nullptr || (data == nullptr && size != 0) || !chunks_.Append(Chunk{{0, size, 0}, name, data, owned})) {
        ReleaseData(data, owned);
        return false;
    }
    return true;
}

bool vntFileFmtWriter::Write(vntBuffer& buffer) {
    const uint64_t n = chunks_.Count();
    uint64_t namesLength = 0;
    uint64_t dataLength = 0;
    for (const Chunk& chunk : chunks_) {
        namesLength += StrLen(chunk.name) + 1;
        dataLength += Pad16(chunk.entry.size);
    }
    const uint64_t namesStart = kFileFmtHeaderSize + Pad16(kFileFmtEntrySize * n);
    const uint64_t dataStart = namesStart + Pad16(namesLength + 1);
    const uint64_t total = dataStart + dataLength;
    if (total > UINT32_MAX || !buffer.Alloc(static_cast<uint32_t>(total))) return false;

    uint8_t* out = buffer.Storage();  // zero-filled, so every padding byte is 0
    std::memcpy(out, kMagic, sizeof(kMagic));
    StoreU32(out + 8, static_cast<uint32_t>(n));
    uint32_t nameOffset = static_cast<uint32_t>(namesStart);
    uint32_t dataOffset = static_cast<uint32_t>(dataStart);
    uint8_t* entry = out + kFileFmtHeaderSize;
    for (Chunk& chunk : chunks_) {
        chunk.entry.nameOffset = nameOffset;
        chunk.entry.dataOffset = dataOffset;
        StoreU32(entry, nameOffset);
        StoreU32(entry + 4, chunk.entry.size);
        StoreU32(entry + 8, dataOffset);
        entry += kFileFmtEntrySize;
        const size_t nameBytes = StrLen(chunk.name) + 1;
        std::memcpy(out + nameOffset, chunk.name, nameBytes);
        if (chunk.entry.size != 0) std::memcpy(out + dataOffset, chunk.data, chunk.entry.size);
        nameOffset += static_cast<uint32_t>(nameBytes);
        dataOffset += static_cast<uint32_t>(Pad16(chunk.entry.size));
    }
    return buffer.Seek(static_cast<uint32_t>(total));
}

bool vntFileFmtReader::Open(const void* data, uint32_t size) {
    Close();
    if (data == nullptr || size < kFileFmtHeaderSize) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Version 0.0 is written; a major part of 0x8000 or more reads as a
    // negative version and is accepted as well.
    const auto version = static_cast<int32_t>(uint32_t{LoadU16(bytes + 4)} << 16 | LoadU16(bytes + 6));
    if (version > 0) return false;
    const uint32_t count = LoadU32(bytes + 8);
    if (uint64_t{kFileFmtHeaderSize} + uint64_t{kFileFmtEntrySize} * count > size) return false;
    data_ = bytes;
    size_ = size;
    count_ = count;
    for (uint32_t i = 0; i < count; ++i) {
        const vntFileFmtChunkEntry e = EntryAt(i);
        const bool nameInside = e.nameOffset < size && std::memchr(bytes + e.nameOffset, 0, size - e.nameOffset) != nullptr;
        const bool dataInside = e.dataOffset <= size && e.size <= size - e.dataOffset;
        if (!nameInside || !dataInside) {
            Close();
            return false;
        }
    }
    return true;
}

void vntFileFmtReader::Close() {
    data_ = nullptr;
    size_ = 0;
    count_ = 0;
}

vntFileFmtChunkEntry vntFileFmtReader::EntryAt(uint32_t i) const {
    const uint8_t* p = data_ + kFileFmtHeaderSize + size_t{kFileFmtEntrySize} * i;
    return {LoadU32(p), LoadU32(p + 4), LoadU32(p + 8)};
}

const char* vntFileFmtReader::GetChunkName(uint32_t i) const {
    if (!IsOpen() || i >= count_) return nullptr;
    return reinterpret_cast<const char*>(data_ + EntryAt(i).nameOffset);
}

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
