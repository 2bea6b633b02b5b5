#pragma once
// Whole-file reads and writes for the byte buffers. Narrow paths are passed
// to the file system as they are; wide (UTF-16) paths are converted to UTF-8,
// the file system's own encoding, so no character is lost on the way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace fileio {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// UTF-8 form of a UTF-16 path; false for a null path or an unpaired surrogate.
bool WidePathToUtf8(const char16_t* path, std::string& out);

File Open(const char* path, const char* mode);
File Open(const char16_t* path, const char* mode);

// Size of an open file from its end position (the file is rewound), or -1.
int64_t SizeOf(FILE* file);
// True when n bytes were read in one read.
bool ReadAll(FILE* file, void* dst, size_t n);
// Creates or truncates the file and writes n bytes in one write.
bool WriteAll(File file, const void* src, size_t n);

}  // namespace fileio
