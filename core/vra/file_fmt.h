#pragma once
// The engine's chunked container ("DBS"): a 16-byte header (magic, version,
// chunk count, reserved), a table of 12-byte chunk entries (name offset,
// size, data offset; all absolute, little-endian), the chunk names, then the
// chunks' data, each part padded with zeros to a multiple of 16.
#include <cstdint>

#include "core/memory/array.h"

namespace vanta {

class vntBuffer;

inline constexpr uint32_t kFileFmtHeaderSize = 16;
inline constexpr uint32_t kFileFmtEntrySize = 12;

struct vntFileFmtChunkEntry {
    uint32_t nameOffset;
    uint32_t size;
    uint32_t dataOffset;
};

// Lays chunks out into one container.
class vntFileFmtWriter {
public:
    // How the writer releases a chunk's data when it is destroyed.
    enum class Ownership : uint8_t {
        kBorrowed,  // the caller's memory; never released here
        kMemAlloc,  // from vanta::MemAlloc
        kAligned,   // from the aligned family (storage of a vntBuffer)
    };

    vntFileFmtWriter() = default;
    ~vntFileFmtWriter();
    vntFileFmtWriter(const vntFileFmtWriter&) = delete;
    vntFileFmtWriter& operator=(const vntFileFmtWriter&) = delete;

    // Appends a chunk. The name is kept, not copied: it must outlive the
    // writer. False when the list cannot grow (owned data is then released).
    bool AddChunk(const char* name, const void* data, uint32_t size, Ownership owned);
    // Lays the container into buffer (owned storage of exactly its size, the
    // cursor at its end); false when it does not fit 32 bits or memory runs out.
    bool Write(vntBuffer& buffer);

private:
    struct Chunk {
        vntFileFmtChunkEntry entry;
        const char* name;
        const void* data;
        Ownership owned;
    };

    vntTArray<Chunk> chunks_;
};

// Reads a container in memory. Open checks the header and every chunk entry
// against the data's size, so the pointers handed out always lie inside it.
class vntFileFmtReader {
public:
    // False for null data, a container shorter than its header or table, an
    // unsupported version, or a chunk whose name or data lies outside.
    bool Open(const void* data, uint32_t size);
    void Close();
    bool IsOpen() const { return data_ != nullptr; }

    uint32_t GetChunkCount() const { return IsOpen() ? count_ : 0; }
    // Null when the reader is not open or i is not below the chunk count.
    const char* GetChunkName(uint32_t i) const;
    const uint8_t* GetChunkData(uint32_t i) const;
    bool GetChunkEntry(uint32_t i, vntFileFmtChunkEntry& entry) const;

private:
    vntFileFmtChunkEntry EntryAt(uint32_t i) const;

    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t count_ = 0;
};

}  // namespace vanta
