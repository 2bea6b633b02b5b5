/*
 * Implements the type-record walk and the atomic counting behind the engine's shared objects,
 * whose storage comes from the engine's plain allocation hooks.
 */
#include "core/memory/ref_object.h"

#include <new>

#include "core/memory/mem_hooks.h"

namespace vanta {

bool IsKindOf(const vntTypeInfo* start, const vntTypeInfo* wanted) {
    for (const vntTypeInfo* info = start; info != nullptr; info = info->base)
        if (info == wanted) return true;
    return false;
}

int32_t vntRefObject::AddRef() { return refCount_.fetch_add(1) + 1; }

int32_t vntRefObject::Release() {
    // fetch_sub yields the previous count, so exactly one of several concurrent releases sees 0
    // and deletes.
    int32_t left = refCount_.fetch_sub(1) - 1;
    if (left == 0) {
        Delete();
        return 0;
    }
    return left;
}

void vntRefObject::Delete() { delete this; }

void* vntRefObject::operator new(size_t size) {
    void* block = MemAlloc(size, 4, nullptr);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void vntRefObject::operator delete(void* block) { MemFree(block, 4, nullptr); }

}  // namespace vanta
