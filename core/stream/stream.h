#pragma once
// vanta::vntStream: the engine's abstract stream of bytes, implemented over a
// C stdio file (vntFileStream) and over a growable byte buffer (vntMemStream).
// No operation raises: every failure is a false or 0 result.
#include <cstdarg>
#include <cstdint>

#include "core/memory/ref_object.h"

namespace vanta {

class vntBuffer;

class vntStream : public vntRefObject {
public:
    virtual const vntTypeInfo* GetTypeInfo() const { return &kStreamTypeInfo; }

    // Releases the file or buffer.
    virtual int Close() = 0;
    virtual bool Read(void* destination, uint32_t n) = 0;
    // The whole content into the buffer.
    virtual bool ReadInto(vntBuffer& buffer) = 0;
    virtual bool Write(const void* source, uint32_t n) = 0;

    bool PrintfW(const char16_t* format, ...);
    bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual bool VPrintfW(const char16_t* format, va_list args) = 0;
    virtual bool VPrintf(const char* format, va_list args) = 0;

    virtual bool Seek(uint32_t position) = 0;
    virtual bool Rewind() { return Seek(0); }
    virtual bool SeekEnd() = 0;
    // Moves by n bytes from the current position; false when that lies before
    // the start or beyond the 32-bit range.
    virtual bool Skip(int32_t n);
    virtual bool IsOpen() const = 0;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t Tell() = 0;
};

}  // namespace vanta
