#pragma once
// Shared set-up of the archive fuzz targets: a private base directory and a
// helper that writes one archive pair (archive 1) into it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/archive/data_archive.h"
#include "core/archive/record_cache.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "platform/os/process.h"

namespace fuzz_archive {

// The base directory of the run (below TMPDIR), removed at exit.
struct BaseDirectory {
    BaseDirectory() {
        // Made first so that it outlives this object at exit.
        GetRecordCache();
        path = std::filesystem::temp_directory_path() / ("vyr_fuzz_archive_" + std::to_string(platform::GetProcessId()));
        std::filesystem::create_directories(path / "data" / "xls");
        vanta::vntFileLoader::Create();
        SetBaseDirectory(path.string().c_str());
        ReserveReadBuffer(kStartupReadBufferSize);
    }
    ~BaseDirectory() {
        CloseAllArchives();
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

inline const std::filesystem::path& Root() {
    static const BaseDirectory base;
    return base.path;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) return;
    if (size != 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Writes the index and record files of archive 1 ("data/xls/table.hed/.dat").
inline void WriteTableArchive(const uint8_t* index, size_t index_size, const uint8_t* records, size_t records_size) {
    const std::filesystem::path dir = Root() / "data" / "xls";
    WriteFile(dir / "table.hed", index, index_size);
    WriteFile(dir / "table.dat", records, records_size);
}

}  // namespace fuzz_archive
