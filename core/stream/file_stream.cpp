/*
 * Moves bytes between callers and one stdio file. Both Open overloads close the previous file and
 * end in OpenFile, which sets file_; from then on each operation works on that handle, and a null
 * file_ makes it answer false or 0. Size queries go to the end of the file and come back, so reads
 * and writes carry on from where they were.
 */
#include "core/stream/file_stream.h"

#include <algorithm>

#include "core/memory/byte_buffer.h"
#include "core/memory/str_funcs.h"
#include "core/memory/file_io.h"

namespace vanta {

vntFileStream::~vntFileStream() { Close(); }

// Out-of-range values fall into the last choice: 0x23 has access 3 and translation 2, which gives
// "ab". Bits above the low eight are ignored.
std::string vntFileStream::ModeString(uint32_t mode) {
    const uint32_t access = mode & 0xF;
    const uint32_t translation = (mode >> 4) & 0xF;
    std::string text;
    text += access == 0 ? 'r' : access == 1 ? 'w' : 'a';
    text += translation == 0 ? 't' : 'b';
    return text;
}

bool vntFileStream::Open(const char16_t* path, uint32_t mode) {
    Close();
    if (path == nullptr) return false;
    // Wide paths go to the file system as UTF-8, its own encoding, the same
    // way the byte buffers open them, so no character is lost on the way.
    std::string utf8;
    if (!fileio::WidePathToUtf8(path, utf8)) return false;
    return OpenFile(utf8.c_str(), mode);
}

bool vntFileStream::Open(const char* path, uint32_t mode) {
    // Closing comes before the null check, so even a refused path leaves the stream closed.
    Close();
    if (path == nullptr) return false;
    return OpenFile(path, mode);
}

bool vntFileStream::OpenFile(const char* path, uint32_t mode) {
    // The client writes its paths with backslashes; they separate folders here too.
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    file_ = std::fopen(native.c_str(), ModeString(mode).c_str());
    return file_ != nullptr;
}

int vntFileStream::Close() {
    if (file_ == nullptr) return 0;
    const int result = std::fclose(file_);
    // Cleared even when fclose reports an error, because the handle may not be used again either
    // way.
    file_ = nullptr;
    return result;
}

bool vntFileStream::Read(void* destination, uint32_t n) {
    if (file_ == nullptr) return false;
    if (n == 0) return true;
    // A short read counts as failure, though the bytes that were there have been copied and the
    // position has moved.
    return std::fread(destination, 1, n, file_) == n;
}

bool vntFileStream::Write(const void* source, uint32_t n) {
    if (file_ == nullptr) return false;
    if (n == 0) return true;
    return std::fwrite(source, 1, n, file_) == n;
}

bool vntFileStream::ReadInto(vntBuffer& buffer) {
    if (file_ == nullptr) return false;
    const long position = std::ftell(file_);
    const int64_t size = FileSize();
    if (position < 0 || size < 0 || size > static_cast<int64_t>(UINT32_MAX)) return false;
    bool ok;
    if (size == 0) {
        // An empty file leaves the buffer without storage instead of allocating zero bytes.
        buffer.Free();
        ok = true;
    } else {
        ok = buffer.Alloc(static_cast<uint32_t>(size)) && std::fseek(file_, 0, SEEK_SET) == 0 &&
             Read(buffer.Storage(), static_cast<uint32_t>(size));
    }
    // Runs after a failed read too, so the caller's position does not depend on the outcome.
    std::fseek(file_, position, SEEK_SET);
    return ok;
}

bool vntFileStream::VPrintfW(const char16_t* format, va_list args) {
    if (file_ == nullptr || format == nullptr) return false;
    // The error flag of a FILE stays set, so an earlier failed write on this handle also makes
    // this answer false.
    return VFWPrintf(file_, format, args) >= 0 && !std::ferror(file_);
}

bool vntFileStream::VPrintf(const char* format, va_list args) {
    if (file_ == nullptr || format == nullptr) return false;
    return VFPrintf(file_, format, args) >= 0 && !std::ferror(file_);
}

bool vntFileStream::Seek(uint32_t position) {
    if (file_ == nullptr) return false;
    return std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
}

bool vntFileStream::SeekEnd() {
    if (file_ == nullptr) return false;
    return std::fseek(file_, 0, SEEK_END) == 0;
}

// 0 stands for both the start of the file and a failure.
uint32_t vntFileStream::Tell() {
    if (file_ == nullptr) return 0;
    const long position = std::ftell(file_);
    if (position < 0 || position > static_cast<long>(UINT32_MAX)) return 0;
    return static_cast<uint32_t>(position);
}

// The caller must have checked file_ first. Seeking to the end also flushes buffered writes, so
// they count in the size.
int64_t vntFileStream::FileSize() {
    const long position = std::ftell(file_);
    if (position < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file_);
    if (std::fseek(file_, position, SEEK_SET) != 0) return -1;
    return end;
}

uint32_t vntFileStream::GetSize() {
    if (file_ == nullptr) return 0;
    const int64_t size = FileSize();
    if (size < 0 || size > static_cast<int64_t>(UINT32_MAX)) return 0;
    return static_cast<uint32_t>(size);
}

}  // namespace vanta
