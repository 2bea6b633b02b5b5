#pragma once
// vanta::vntVRAValue: one named array of elements of one type, held by a
// resource node. The elements lie back to back in one 16-byte aligned block
// sized when the type is set, so appends never reallocate and readers take
// the elements in place through Data(). String values reserve 256 bytes per
// string and pack the strings, each with its terminator, one after another.
#include <cstdint>

#include "core/memory/byte_buffer.h"
#include "core/memory/tstring.h"

namespace vanta {

enum VraType : int32_t {
    kVraNone = -1,
    kVraInt8 = 0,
    kVraInt16 = 1,
    kVraInt32 = 2,
    kVraFloat = 3,
    kVraVector2 = 4,
    kVraVector3 = 5,
    kVraVector4 = 6,
    kVraVector4i = 7,
    kVraQuat = 8,
    kVraMatrix = 9,
    kVraString = 10,
};

// Bytes reserved per string element.
inline constexpr uint32_t kVraStringSlot = 256;

// Bytes per element of a type code: 1, 2, 4, 4, 8, 12, 16, 16, 16, 64 for
// codes 0-9, 256 for strings, 0 for any other code.
uint32_t VraElementSize(int32_t type);

class vntVRAValue {
public:
    explicit vntVRAValue(const char* name = nullptr);
    ~vntVRAValue();
    vntVRAValue(const vntVRAValue&) = delete;
    vntVRAValue& operator=(const vntVRAValue&) = delete;

    // Values live in blocks of the engine's plain allocation family.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Sizes the value for n elements of the type. With the current type and
    // capacity the value is only emptied (its bytes stay). False for n = 0, an
    // unknown type, a size beyond 32 bits or no memory; the value is then
    // untyped unless n was 0 (nothing changes).
    bool SetType(int32_t type, uint32_t n);
    // Untyped, no storage.
    void Reset();

    // One element each; false when the type differs or the value is full.
    bool AppendInt8(int8_t value);
    bool AppendInt16(int16_t value);
    bool AppendInt32(int32_t value);
    bool AppendFloat(float value);
    bool AppendVector2(const vntFloat2& value);
    bool AppendVector3(const vntFloat3& value);
    bool AppendVector4(const vntFloat4& value);
    bool AppendVector4i(const vntInt4& value);
    bool AppendQuat(const vntFloat4& value);
    bool AppendMatrix(const vntFloat4x4& value);
    // A string of at most 255 characters.
    bool AppendString(const char* text);
    // n elements of size bytes from source, whatever the type; false when
    // they do not fit the capacity.
    bool AppendRaw(const void* source, uint32_t size, uint32_t n);

    // String i, or null when the value is not a string value, i is out of
    // range or slot i holds no string yet.
    const char* GetString(int32_t i) const;
    // Element i (below the count) of an int32 value.
    bool SetInt32(uint32_t i, int32_t value);
    // Takes other's type, capacity, elements and count; false for an untyped
    // or empty other.
    bool CopyFrom(const vntVRAValue& other);

    void SetName(const char* name) { name_.Assign(name != nullptr ? name : ""); }
    const vntString& Name() const { return name_; }
    int32_t Type() const { return type_; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t Count() const { return count_; }
    const void* Data() const { return data_.Storage(); }
    // The bytes written so far (for strings, up to the end of the last one).
    uint32_t UsedBytes() const { return data_.Position(); }

private:
    bool AppendElement(int32_t type, const void* element);

    vntString name_;
    int32_t type_ = kVraNone;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    vntBuffer data_;
    // String values: where each string starts in the storage, kNoString for
    // a slot that holds none yet. 32-bit so that every slot of a large value
    // stays reachable.
    uint32_t* stringOffsets_ = nullptr;
};

}  // namespace vanta
