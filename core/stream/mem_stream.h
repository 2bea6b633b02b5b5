#pragma once
// vanta::vntMemStream: a stream over a byte buffer that grows as it is
// written. The active buffer is the stream's own, an attached outside buffer,
// or none; without one every operation answers false, 0 or null.
#include <cstdint>

#include "core/memory/byte_buffer.h"
#include "core/stream/stream.h"

namespace vanta {

class vntMemStream : public vntStream {
public:
    vntMemStream() = default;
    // Creates an own buffer of size zeroed bytes (no active buffer on failure).
    explicit vntMemStream(uint32_t size);
    ~vntMemStream() override;
    vntMemStream(const vntMemStream&) = delete;
    vntMemStream& operator=(const vntMemStream&) = delete;

    const vntTypeInfo* GetTypeInfo() const override { return &kMemStreamTypeInfo; }

    // The active buffer frees its storage (an attached one is emptied too);
    // no active buffer afterwards. Returns 0.
    int Close() override;
    bool Read(void* destination, uint32_t n) override;
    // The target gets a copy of the whole content and the same position.
    bool ReadInto(vntBuffer& target) override;
    bool Write(const void* source, uint32_t n) override;
    bool VPrintfW(const char16_t* format, va_list args) override;
    bool VPrintf(const char* format, va_list args) override;
    bool Seek(uint32_t position) override;
    bool SeekEnd() override;
    bool IsOpen() const override;
    uint32_t GetSize() override;
    uint32_t Tell() override;

    // Close, then the outside buffer becomes the active one.
    bool Attach(vntBuffer& buffer);
    // Close, then the own buffer wraps the memory (borrowed: never freed,
    // cannot grow). False for null memory of a non-zero size.
    bool OpenMemory(void* memory, uint32_t size);
    // Close, then the own buffer allocates size zeroed bytes and becomes active.
    bool Create(uint32_t size);

    // Typed reads at the position, as the buffer's own.
    bool ReadWString(char16_t* destination, uint32_t capacityBytes);
    bool ReadString(char* destination, uint32_t capacity);
    bool ReadWLine(char16_t* destination, uint32_t capacityBytes);
    bool ReadLine(char* destination, uint32_t capacity);
    bool GetU8(uint8_t& out);
    bool GetU16(uint16_t& out);
    bool GetU32(uint32_t& out);
    bool GetS32(int32_t& out);
    bool GetFloat(float& out);
    bool GetVector4i(vntInt4& out);
    bool GetVector2(vntFloat2& out);
    bool GetVector3(vntFloat3& out);
    bool GetVector4(vntFloat4& out);
    bool GetQuat(vntFloat4& out);
    bool GetMatrix(vntFloat4x4& out);
    const char* GetStringPtr();
    const char16_t* GetWStringPtr();
    const uint8_t* GetU8Ptr();
    const uint16_t* GetU16Ptr();
    const uint32_t* GetU32Ptr();
    const int32_t* GetS32Ptr();
    const float* GetFloatPtr();
    const vntInt4* GetVector4iPtr();
    const vntFloat2* GetVector2Ptr();
    const vntFloat3* GetVector3Ptr();
    const vntFloat4* GetVector4Ptr();
    const vntFloat4* GetQuatPtr();
    const vntFloat4x4* GetMatrixPtr();

    // Typed writes: the buffer grows to hold the element at its aligned place.
    bool PutU8(uint8_t value);
    bool PutU16(uint16_t value);
    bool PutU32(uint32_t value);
    bool PutS32(int32_t value);
    bool PutFloat(float value);
    bool PutVector4i(const vntInt4& value);
    bool PutVector2(const vntFloat2& value);
    bool PutVector3(const vntFloat3& value);
    bool PutVector4(const vntFloat4& value);
    bool PutQuat(const vntFloat4& value);
    bool PutMatrix(const vntFloat4x4& value);

    // Wide counts are in characters, narrow ones in bytes; 0 takes the text
    // (with its terminator for the String forms, without it for the Chars forms).
    bool PutWString(const char16_t* text, uint32_t count);
    bool PutString(const char* text, uint32_t count);
    bool PutWChars(const char16_t* text, uint32_t count);
    bool PutChars(const char* text, uint32_t count);
    bool Fill(uint8_t value, uint32_t n);
    // Moves the position up to the next multiple of alignment, growing the
    // buffer (with zeros) when that lies past the end.
    bool Align(uint32_t alignment);
    // Address of the first matching unit at or after the position, or null.
    const uint8_t* FindW(uint16_t value) const;
    const uint8_t* Find(uint8_t value) const;

    bool LoadFile(const char16_t* path);
    bool LoadFile(const char* path);
    bool SaveFile(const char16_t* path);
    bool SaveFile(const char* path);

    uint8_t* GetCursor();
    const uint8_t* GetCursor() const;
    uint8_t* GetData();
    const uint8_t* GetData() const;
    // The active buffer, or a shared empty buffer when there is none.
    vntBuffer& GetBuffer();

private:
    // Grows the active buffer to at least end bytes (its bytes and position
    // are kept, the new bytes are zero). False when it cannot grow that far.
    bool EnsureSize(uint64_t end);
    // Room for n bytes at the position aligned to alignment.
    bool EnsureElement(uint32_t alignment, uint32_t n);

    vntBuffer own_;
    vntBuffer* active_ = nullptr;
};

}  // namespace vanta
