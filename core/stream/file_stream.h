#pragma once
// vanta::vntFileStream: a stream over a C stdio file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/stream/stream.h"

namespace vanta {

class vntFileStream : public vntStream {
public:
    // Mode word: low four bits the access (0 read, 1 write, 2 or more append),
    // bits 4-7 the translation (0 text, 1 or more binary).
    enum : uint32_t {
        MODE_READ = 0x0,
        MODE_WRITE = 0x1,
        MODE_APPEND = 0x2,
        MODE_TEXT = 0x00,
        MODE_BINARY = 0x10,
    };

    vntFileStream() = default;
    ~vntFileStream() override;
    vntFileStream(const vntFileStream&) = delete;
    vntFileStream& operator=(const vntFileStream&) = delete;

    const vntTypeInfo* GetTypeInfo() const override { return &kFileStreamTypeInfo; }

    // Closes any open file, then opens the path ('\\' separates folders too).
    virtual bool Open(const char16_t* path, uint32_t mode);
    virtual bool Open(const char* path, uint32_t mode);
    // The C mode string for a mode word, e.g. 0x10 -> "rb".
    static std::string ModeString(uint32_t mode);

    // The C library's close result; 0 when nothing was open.
    int Close() override;
    bool Read(void* destination, uint32_t n) override;
    bool ReadInto(vntBuffer& buffer) override;
    bool Write(const void* source, uint32_t n) override;
    bool VPrintfW(const char16_t* format, va_list args) override;
    bool VPrintf(const char* format, va_list args) override;
    bool Seek(uint32_t position) override;
    bool SeekEnd() override;
    bool IsOpen() const override { return file_ != nullptr; }
    uint32_t GetSize() override;
    uint32_t Tell() override;

private:
    bool OpenFile(const char* path, uint32_t mode);
    // The file's size, or -1 on error; the position is kept.
    int64_t FileSize();

    FILE* file_ = nullptr;
};

}  // namespace vanta
