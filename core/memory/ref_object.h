#pragma once
// vanta::vntRefObject: the engine's reference-counted base. The count starts
// at 0; the creator or first owner calls AddRef, and the Release that brings
// it back to 0 deletes the object. Engine objects are allocated through
// vanta::MemAlloc (the class's operator new) and freed through vanta::MemFree.
//
// vanta::vntTypeInfo: the record of a class taking part in is-a tests.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vanta {

struct vntTypeInfo {
    const char* name;
    const vntTypeInfo* base;
};

// Follows the base records from start until wanted is met.
bool IsKindOf(const vntTypeInfo* start, const vntTypeInfo* wanted);

inline constexpr vntTypeInfo kStreamTypeInfo{"vntStream", nullptr};
inline constexpr vntTypeInfo kFileStreamTypeInfo{"vntFileStream", &kStreamTypeInfo};
inline constexpr vntTypeInfo kMemStreamTypeInfo{"vntMemStream", &kStreamTypeInfo};
inline constexpr vntTypeInfo kControllerTypeInfo{"vntController", nullptr};
inline constexpr vntTypeInfo kUIControllerBaseTypeInfo{"vntUIControllerBase", &kControllerTypeInfo};

class vntRefObject {
public:
    vntRefObject() = default;
    // A copy is a new object: it starts with its own count of 0.
    vntRefObject(const vntRefObject&) : refCount_(0) {}
    vntRefObject& operator=(const vntRefObject&) { return *this; }
    virtual ~vntRefObject() = default;

    // Returns the new count.
    virtual int32_t AddRef();
    // Returns the remaining count; 0 means the object was deleted.
    virtual int32_t Release();
    // Destroys the object and returns its memory to vanta::MemFree.
    virtual void Delete();

    int32_t RefCount() const { return refCount_.load(); }

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    std::atomic<int32_t> refCount_{0};
};

}  // namespace vanta
