#include "core/memory/file_io.h"

namespace fileio {

bool WidePathToUtf8(const char16_t* path, std::string& out) {
    out.clear();
    if (path == nullptr) return false;
    for (size_t i = 0; path[i] != 0; ++i) {
        uint32_t c = path[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            uint32_t low = path[i + 1];
            if (low < 0xDC00 || low > 0xDFFF) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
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
    return std::fclose(file.release()) == 0 && ok;
}

}  // namespace fileio
