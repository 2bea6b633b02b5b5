#pragma once
// cl::clBuffer: a block of bytes with a cursor, owned (allocated by Alloc or
// LoadFile) or wrapping borrowed memory. Reads and writes check the bound
// before they copy; the remaining bytes are storage + size - cursor.
#include <cstdint>

namespace cl {

class clBuffer {
public:
    clBuffer() = default;
    clBuffer(const clBuffer&) = delete;
    clBuffer& operator=(const clBuffer&) = delete;
    virtual ~clBuffer();

    // n zeroed bytes; false when the buffer already has storage.
    virtual bool Alloc(uint32_t n);
    // The whole file; false with storage already present, for an unreadable
    // or empty file, or when the read came short.
    virtual bool LoadFile(const char16_t* path);
    virtual bool LoadFile(const char* path);
    // Writes the bytes before the cursor; false without storage or when
    // nothing was written.
    virtual bool SaveFile(const char16_t* path);
    virtual bool SaveFile(const char* path);
    virtual void Free();
    virtual bool Read(void* destination, uint32_t n);
    virtual bool ReadWString(char16_t* destination, uint32_t capacityBytes);
    virtual bool ReadString(char* destination, uint32_t capacity);
    virtual bool ReadWLine(char16_t* destination, uint32_t capacityBytes);
    virtual bool ReadLine(char* destination, uint32_t capacity);
    virtual bool Write(const void* source, uint32_t n);

    // Frees the old storage and wraps memory (not owned).
    void Wrap(void* memory, uint32_t n);

    uint8_t* Storage() const { return storage_; }
    uint8_t* Cursor() const { return cursor_; }
    uint32_t Size() const { return size_; }
    bool Owned() const { return owned_; }
    uint32_t Position() const { return static_cast<uint32_t>(cursor_ - storage_); }
    uint32_t Remaining() const { return size_ - Position(); }

private:
    template <typename Path>
    bool LoadFrom(const Path* path);
    template <typename Path>
    bool SaveTo(const Path* path);
    const uint8_t* End() const { return storage_ + size_; }

    uint8_t* storage_ = nullptr;
    uint8_t* cursor_ = nullptr;
    uint32_t size_ = 0;
    bool owned_ = false;
};

}  // namespace cl
