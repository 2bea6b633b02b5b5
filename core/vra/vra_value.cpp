/*
 * Implements an array of typed elements in one block whose size is fixed by SetType, which has to
 * succeed before elements can be appended. Each append writes at the buffer's position and then
 * raises count_, which stays within capacity_. Strings share that block but vary in length, so a
 * second array records where each one starts, and GetString goes through it.
 */
#include "core/vra/vra_value.h"

#include <cstring>
#include <new>

#include "core/memory/mem_hooks.h"
#include "core/memory/str_funcs.h"

namespace vanta {

namespace {

// Cannot be mistaken for a real offset: a string block is a multiple of 256 bytes, hence at most
// 0xFFFFFF00 long.
constexpr uint32_t kNoString = 0xFFFFFFFFu;
// Indexed by type code, so the order must follow VraType from kVraInt8 to kVraMatrix.
constexpr uint32_t kElementSizes[] = {1, 2, 4, 4, 8, 12, 16, 16, 16, 64};

}  // namespace

uint32_t VraElementSize(int32_t type) {
    if (type >= kVraInt8 && type <= kVraMatrix) return kElementSizes[type];
    // The 0 for an unknown code is what makes SetType refuse it.
    return type == kVraString ? kVraStringSlot : 0;
}

vntVRAValue::vntVRAValue(const char* name) { SetName(name); }

vntVRAValue::~vntVRAValue() { Reset(); }

void* vntVRAValue::operator new(size_t size) {
    void* block = MemAlloc(size, 4, nullptr);
    // An operator new that can throw must not return null, so a failed allocation becomes an
    // exception.
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void vntVRAValue::operator delete(void* block) { MemFree(block, 4, nullptr); }

void vntVRAValue::Reset() {
    type_ = kVraNone;
    count_ = 0;
    capacity_ = 0;
    data_.Free();
    MemFree(stringOffsets_, 4, nullptr);
    // Cleared so that a later Reset or the destructor does not free the same array again. The name
    // survives a Reset.
    stringOffsets_ = nullptr;
}

bool vntVRAValue::SetType(int32_t type, uint32_t n) {
    if (n == 0) return false;
    // Same type and capacity: the block is kept and only rewound, so refilling a value costs no
    // allocation.
    if (type != kVraNone && type == type_ && n == capacity_) {
        count_ = 0;
        data_.Seek(0);
    } else {
        Reset();
        // Computed in 64 bits so that an oversized request is refused instead of wrapping:
        // 100000000 matrices would need 6400000000 bytes.
        const uint64_t bytes = uint64_t{VraElementSize(type)} * n;
        if (bytes == 0 || bytes > UINT32_MAX) return false;
        if (!data_.Alloc(static_cast<uint32_t>(bytes))) return false;
        if (type == kVraString) {
            stringOffsets_ = static_cast<uint32_t*>(MemAlloc(size_t{n} * sizeof(uint32_t), 4, nullptr));
            if (stringOffsets_ == nullptr) {
                data_.Free();
                return false;
            }
        }
        // Set only after both allocations have succeeded; until then the value stays untyped from
        // the Reset above.
        type_ = type;
        capacity_ = n;
    }
    // Needed on the reuse path too, or GetString would still find the previous strings.
    if (type_ == kVraString)
        for (uint32_t i = 0; i < capacity_; ++i) stringOffsets_[i] = kNoString;
    return true;
}

bool vntVRAValue::AppendElement(int32_t type, const void* element) {
    // The exact type is required because the element's byte size comes from it. The count rises
    // only after a successful write.
    if (type_ != type || count_ >= capacity_) return false;
    if (!data_.Write(element, VraElementSize(type))) return false;
    ++count_;
    return true;
}

bool vntVRAValue::AppendInt8(int8_t value) { return AppendElement(kVraInt8, &value); }
bool vntVRAValue::AppendInt16(int16_t value) { return AppendElement(kVraInt16, &value); }
bool vntVRAValue::AppendInt32(int32_t value) { return AppendElement(kVraInt32, &value); }
bool vntVRAValue::AppendFloat(float value) { return AppendElement(kVraFloat, &value); }
bool vntVRAValue::AppendVector2(const vntFloat2& value) { return AppendElement(kVraVector2, value.v); }
bool vntVRAValue::AppendVector3(const vntFloat3& value) { return AppendElement(kVraVector3, value.v); }
bool vntVRAValue::AppendVector4(const vntFloat4& value) { return AppendElement(kVraVector4, value.v); }
bool vntVRAValue::AppendVector4i(const vntInt4& value) { return AppendElement(kVraVector4i, value.v); }
bool vntVRAValue::AppendQuat(const vntFloat4& value) { return AppendElement(kVraQuat, value.v); }
bool vntVRAValue::AppendMatrix(const vntFloat4x4& value) { return AppendElement(kVraMatrix, value.m); }

bool vntVRAValue::AppendString(const char* text) {
    if (type_ != kVraString || count_ >= capacity_ || text == nullptr) return false;
    const size_t length = StrLen(text);
    // 255 characters and the terminator just fill the 256 bytes reserved per string, so capacity_
    // strings fit whatever their lengths.
    if (length >= kVraStringSlot) return false;
    // Strings follow each other without gaps: after "ab" at offset 0, "cde" starts at 3 and the
    // position ends at 7.
    const uint32_t offset = data_.Position();
    if (!data_.Write(text, static_cast<uint32_t>(length) + 1)) return false;
    stringOffsets_[count_++] = offset;
    return true;
}

bool vntVRAValue::AppendRaw(const void* source, uint32_t size, uint32_t n) {
    // Written as a subtraction because count_ + n could overflow, while count_ never exceeds
    // capacity_.
    if (n > capacity_ - count_) return false;
    const uint64_t bytes = uint64_t{size} * n;
    if (bytes > UINT32_MAX || (bytes != 0 && source == nullptr)) return false;
    if (!data_.Write(source, static_cast<uint32_t>(bytes))) return false;
    count_ += n;
    return true;
}

const char* vntVRAValue::GetString(int32_t i) const {
    // Bounded by the capacity, not the count; slots not yet filled are caught by the kNoString
    // test. The pointer leads into the value's own block and ends with it.
    if (type_ != kVraString || i < 0 || static_cast<uint32_t>(i) >= capacity_) return nullptr;
    const uint32_t offset = stringOffsets_[i];
    if (offset == kNoString) return nullptr;
    return reinterpret_cast<const char*>(data_.Storage()) + offset;
}

bool vntVRAValue::SetInt32(uint32_t i, int32_t value) {
    if (type_ != kVraInt32 || i >= count_) return false;
    // Overwrites in place without moving the buffer's position, so later appends still go to the
    // end.
    std::memcpy(data_.Storage() + size_t{i} * sizeof(int32_t), &value, sizeof(value));
    return true;
}

bool vntVRAValue::CopyFrom(const vntVRAValue& other) {
    // Copying onto itself must not reach SetType, which would empty the value.
    if (&other == this) return type_ != kVraNone && capacity_ != 0;
    if (!SetType(other.type_, other.capacity_)) return false;
    std::memcpy(data_.Storage(), other.data_.Storage(), data_.Size());
    // The position has to match the copied contents, or the next append would overwrite them.
    data_.Seek(other.data_.Position());
    if (type_ == kVraString)
        std::memcpy(stringOffsets_, other.stringOffsets_, size_t{other.count_} * sizeof(uint32_t));
    count_ = other.count_;
    return true;
}

}  // namespace vanta
