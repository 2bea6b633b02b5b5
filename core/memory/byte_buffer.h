#pragma once
// vanta::vntBuffer: the engine's block of bytes with a cursor. It owns 16-byte
// aligned storage (Alloc, LoadFile, Grow) or wraps borrowed memory (Attach).
// Typed gets and puts first move the cursor to the element's natural
// alignment, counted from the first byte of the storage, then check the
// bound. Elements are stored little-endian. Nothing reads or writes outside
// the storage; failures are reported by the result (false, null or -1).
//
// The Transfer operations serialise one value either way: reading calls the
// matching read or get, writing the matching write or put (a string read
// pairs with a string write with terminator, a line read with a character
// write without one).
#include <cstdint>


namespace vanta {

struct vntFloat2 { float v[2]; };
struct vntFloat3 { float v[3]; };
struct vntFloat4 { float v[4]; };  // vectors and quaternions
struct vntInt4 { int32_t v[4]; };
struct vntFloat4x4 { float m[16]; };

class vntBuffer {
public:
    vntBuffer() = default;
    vntBuffer(void* memory, uint32_t size) { Attach(memory, size); }
    vntBuffer(const vntBuffer&) = delete;
    vntBuffer& operator=(const vntBuffer&) = delete;
    virtual ~vntBuffer();

    // n zeroed bytes of owned storage (the old storage is freed first).
    virtual bool Alloc(uint32_t n);
    // The whole file into owned storage; an empty file gives an empty buffer.
    virtual bool LoadFile(const char16_t* path);
    // Backslashes in a narrow path are read as '/'.
    virtual bool LoadFile(const char* path);
    // Writes the bytes before the cursor (none makes an empty file).
    virtual bool SaveFile(const char16_t* path);
    virtual bool SaveFile(const char* path);
    virtual void Free();
    virtual void FillAll(uint8_t byte);
    // Frees the old storage and wraps memory without owning it.
    virtual void Attach(void* memory, uint32_t n);
    virtual bool Seek(uint32_t position);
    virtual bool Read(void* destination, uint32_t n);
    virtual bool ReadWString(char16_t* destination, uint32_t capacityBytes);
    virtual bool ReadString(char* destination, uint32_t capacity);
    virtual bool ReadWLine(char16_t* destination, uint32_t capacityBytes);
    virtual bool ReadLine(char* destination, uint32_t capacity);
    virtual bool GetU8(uint8_t& out);
    virtual bool GetU16(uint16_t& out);
    virtual bool GetU32(uint32_t& out);
    virtual bool GetS32(int32_t& out);
    virtual bool GetFloat(float& out);
    virtual bool GetVector4i(vntInt4& out);
    virtual bool GetVector2(vntFloat2& out);
    virtual bool GetVector3(vntFloat3& out);
    virtual bool GetVector4(vntFloat4& out);
    virtual bool GetQuat(vntFloat4& out);
    virtual bool GetMatrix(vntFloat4x4& out);
    // The string at the cursor when it is terminated inside the buffer.
    virtual const char* GetStringPtr();
    virtual const char16_t* GetWStringPtr();
    virtual const uint8_t* GetU8Ptr();
    virtual const uint16_t* GetU16Ptr();
    virtual const uint32_t* GetU32Ptr();
    virtual const int32_t* GetS32Ptr();
    virtual const float* GetFloatPtr();
    virtual const vntInt4* GetVector4iPtr();
    virtual const vntFloat2* GetVector2Ptr();
    virtual const vntFloat3* GetVector3Ptr();
    virtual const vntFloat4* GetVector4Ptr();
    virtual const vntFloat4* GetQuatPtr();
    virtual const vntFloat4x4* GetMatrixPtr();
    virtual bool Write(const void* source, uint32_t n);
    virtual bool PutU8(uint8_t value);
    virtual bool PutU16(uint16_t value);
    virtual bool PutU32(uint32_t value);
    virtual bool PutS32(int32_t value);
    virtual bool PutFloat(float value);
    virtual bool PutVector4i(const vntInt4& value);
    virtual bool PutVector2(const vntFloat2& value);
    virtual bool PutVector3(const vntFloat3& value);
    virtual bool PutVector4(const vntFloat4& value);
    virtual bool PutQuat(const vntFloat4& value);
    virtual bool PutMatrix(const vntFloat4x4& value);
    // The counts are in bytes; 0 takes the text (with its terminator for the
    // String forms, without it for the Chars forms).
    virtual bool PutWString(const char16_t* text, uint32_t n);
    virtual bool PutString(const char* text, uint32_t n);
    virtual bool PutWChars(const char16_t* text, uint32_t n);
    virtual bool PutChars(const char* text, uint32_t n);
    virtual bool Fill(uint8_t byte, uint32_t n);
    virtual bool TransferBytes(void* memory, uint32_t n, bool reading);
    virtual bool TransferWString(char16_t* text, uint32_t n, bool reading);
    virtual bool TransferString(char* text, uint32_t n, bool reading);
    virtual bool TransferWLine(char16_t* text, uint32_t n, bool reading);
    virtual bool TransferLine(char* text, uint32_t n, bool reading);
    virtual bool TransferU8(uint8_t* value, bool reading);
    virtual bool TransferU16(uint16_t* value, bool reading);
    virtual bool TransferU32(uint32_t* value, bool reading);
    virtual bool TransferS32(int32_t* value, bool reading);
    virtual bool TransferFloat(float* value, bool reading);
    virtual bool TransferVector4i(vntInt4* value, bool reading);
    virtual bool TransferVector2(vntFloat2* value, bool reading);
    virtual bool TransferVector3(vntFloat3* value, bool reading);
    virtual bool TransferVector4(vntFloat4* value, bool reading);
    virtual bool TransferQuat(vntFloat4* value, bool reading);
    virtual bool TransferMatrix(vntFloat4x4* value, bool reading);
    // The puts ask here for room; the buffer itself never grows through it.
    virtual bool EnsureSpace(uint32_t n);

    // Grows owned (or no) storage to at least n bytes, at least doubling;
    // the new bytes are zero. Borrowed storage cannot grow.
    bool Grow(uint32_t n);
    // A copy of other's bytes and position in owned storage.
    void CopyFrom(const vntBuffer& other);
    // Hands the storage to the caller (free it with MemFreeAligned when it
    // was owned) and leaves the buffer empty.
    uint8_t* Detach();
    const uint8_t* FindByte(uint8_t value) const;
    const uint8_t* FindU16(uint16_t value) const;

    uint8_t* Storage() const { return storage_; }
    uint8_t* Cursor() const { return cursor_; }
    uint32_t Size() const { return size_; }
    bool Owned() const { return owned_; }
    uint32_t Position() const { return static_cast<uint32_t>(cursor_ - storage_); }
    uint32_t Remaining() const { return size_ - Position(); }

private:
    const uint8_t* End() const { return storage_ + size_; }
    bool AlignTo(uint32_t alignment);
    // Aligns, checks and returns the address of n bytes at the cursor, which
    // then moves past them; null on failure.
    const uint8_t* Take(uint32_t alignment, uint32_t n);
    uint8_t* Place(uint32_t alignment, uint32_t n);
    template <typename Path>
    bool LoadFrom(const Path* path);
    template <typename Path>
    bool SaveTo(const Path* path);

    uint8_t* storage_ = nullptr;
    uint8_t* cursor_ = nullptr;
    uint32_t size_ = 0;
    bool owned_ = false;
};

}  // namespace vanta
