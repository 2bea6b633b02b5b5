#pragma once
// Writes one archive pair of the tests' files below a base directory and
// loads its index.
#include <filesystem>

#include "core/archive/data_archive.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"

namespace field_test {

inline bool WriteTestArchive(const std::filesystem::path& root, ArchiveId archive, const tools::ArchiveWriter& writer) {
    const std::filesystem::path index = root / platform::NativePath(GetArchiveHeaderName(archive));
    const std::filesystem::path records = root / platform::NativePath(GetArchiveDataName(archive));
    std::filesystem::create_directories(index.parent_path());
    std::filesystem::create_directories(records.parent_path());
    return writer.Write(index.string(), records.string()) && LoadArchiveIndex(archive);
}

}  // namespace field_test
