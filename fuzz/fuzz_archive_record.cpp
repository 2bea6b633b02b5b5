// Archive record reads fed arbitrary index entries and record bytes.
// Input: one byte gives the number of 12-byte index entries (at most 32),
// the entries follow, the rest is the record file. Every record number in
// and around the index is read into the read buffer, into a block of its own
// and through the record cache; the whole input is also read as a loose
// packed file (one entry, then its record).
// fuzz-deps: core_archive
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/archive/record_cache.h"
#include "fuzz/fuzz_archive_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_archive::Root();
    if (size < 1) return 0;
    size_t index_size = static_cast<size_t>(data[0] % 33) * kArchiveEntrySize;
    if (index_size > size - 1) index_size = (size - 1) / kArchiveEntrySize * kArchiveEntrySize;
    const uint8_t* index = data + 1;
    fuzz_archive::WriteTableArchive(index, index_size, index + index_size, size - 1 - index_size);

    ArchiveIndex* archive = GetArchive(1);
    archive->SetIndexBytes(std::vector<uint8_t>(index, index + index_size));
    const int32_t entries = static_cast<int32_t>(archive->EntryCount());
    for (int32_t record = -1; record <= entries; ++record) {
        // From the file into a block, from the file into the read buffer
        // (keeping a copy), then from the cache: all three agree.
        uint32_t blocked = 0;
        ArchiveBlock block = ReadArchiveRecord(1, record, &blocked, false);
        uint32_t buffered = 0;
        const bool in_buffer = ReadArchiveRecordToBuffer(1, record, &buffered, true);
        if (in_buffer != static_cast<bool>(block) || buffered != blocked) std::abort();
        if (!block) continue;
        if (blocked != 0 && std::memcmp(block.get(), GetReadBuffer(), blocked) != 0) std::abort();
        uint32_t cached = 0;
        ArchiveBlock copy = ReadArchiveRecord(1, record, &cached, false);
        if (!copy || cached != blocked || (cached != 0 && std::memcmp(copy.get(), block.get(), cached) != 0)) {
            std::abort();
        }
    }
    CloseAllArchives();

    fuzz_archive::WriteFile(fuzz_archive::Root() / "loose.pta", data, size);
    uint32_t loose = 0;
    ReadPackedFileToBuffer("loose.pta", &loose);
    return 0;
}
