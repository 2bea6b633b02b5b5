#include "core/archive/data_archive.h"

#include "core/fs/base_directory.h"
#include "platform/os/file_system.h"

namespace {

FileErrorCallback g_fileError = nullptr;
const char* const* g_headerNames = nullptr;
const char* const* g_dataNames = nullptr;
const void* g_table = nullptr;
bool g_open = false;

}  // namespace

void SetFileErrorCallback(FileErrorCallback callback) { g_fileError = callback; }
void SetArchiveHeaderNames(const char* const* names) { g_headerNames = names; }
void SetArchiveDataNames(const char* const* names) { g_dataNames = names; }
void SetArchiveTable(const void* table) { g_table = table; }

// The archive readers come with the archive module; until then the archives
// count as open when the data folder exists, and no named file can be read.
bool OpenAllArchives() {
    std::string base = GetBaseDirectory();
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    g_open = platform::IsDirectory(base + "data");
    return g_open;
}

void CloseAllArchives() { g_open = false; }
bool AreArchivesOpen() { return g_open; }

bool ReadArchiveFileToBuffer(int32_t, const char*, uint32_t* size) {
    if (size) *size = 0;
    return false;
}
