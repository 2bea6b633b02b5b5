/*
 * Opens, measures, reads and writes files through the C stdio functions, with File closing the
 * handle when it goes out of scope. Wide paths are converted first and then take the narrow Open.
 */
#include "core/memory/file_io.h"

#include <utility>

#include "platform/text/code_page.h"

namespace fileio {

bool WidePathToUtf8(const char16_t* path, std::string& out) {
    // Clearing first means every failure leaves out empty.
    out.clear();
    if (path == nullptr) return false;
    platform::NarrowText utf8 = platform::WideToMultiByte(platform::kCodePageUtf8, path);
    if (!utf8.supported || utf8.replaced != 0) return false;
    out = std::move(utf8.text);
    return true;
}

File Open(const char* path, const char* mode) {
    if (path == nullptr || path[0] == 0) return nullptr;
    return File(std::fopen(path, mode));
}

File Open(const char16_t* path, const char* mode) {
    std::string utf8;
    if (!WidePathToUtf8(path, utf8)) return nullptr;
    return Open(utf8.c_str(), mode);
}

int64_t SizeOf(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

bool ReadAll(FILE* file, void* dst, size_t n) { return n == 0 || std::fread(dst, 1, n, file) == n; }

bool WriteAll(File file, const void* src, size_t n) {
    if (!file) return false;
    bool ok = n == 0 || std::fwrite(src, 1, n, file.get()) == n;
    // The close comes first in the condition so that it runs even after a failed write. Buffered
    // bytes may reach the disk only here, so its result counts as well.
    return std::fclose(file.release()) == 0 && ok;
}

}  // namespace fileio
