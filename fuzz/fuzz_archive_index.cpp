// Archive index and name list fed arbitrary bytes.
// Input: two bytes (little-endian) give the index file's length, the index
// file follows, the rest is the record file. The index is loaded as archive
// 1 and every name it lists is read back both into the read buffer and into
// a block of its own.
// fuzz-deps: core_archive
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_archive_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_archive::Root();
    if (size < 2) return 0;
    size_t index_size = static_cast<size_t>(data[0] | (data[1] << 8));
    if (index_size > size - 2) index_size = size - 2;
    const uint8_t* index = data + 2;
    fuzz_archive::WriteTableArchive(index, index_size, index + index_size, size - 2 - index_size);

    if (LoadArchiveIndex(1)) {
        const ArchiveIndex* archive = GetArchive(1);
        for (int32_t n = 1; n <= archive->NameCount(); ++n) {
            const std::string name = archive->GetName(n);
            uint32_t buffered = 0;
            uint32_t blocked = 0;
            const bool in_buffer = ReadArchiveFileToBuffer(1, name.c_str(), &buffered);
            ArchiveBlock block = LoadArchiveFile(1, name.c_str(), &blocked);
            // Both readers agree on what a record holds.
            if (in_buffer != static_cast<bool>(block) || buffered != blocked) std::abort();
        }
        if (FindArchiveRecord(archive, "") > archive->NameCount()) std::abort();
    }
    CloseAllArchives();
    return 0;
}
