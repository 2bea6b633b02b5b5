/*
 * Supplies the shared empty block and the allocation of counted blocks.
 */
#include "core/memory/sp.h"

#include <new>

#include "core/memory/mem_hooks.h"

namespace sp_detail {

SpControlBlock* Sentinel() {
    static SpControlBlock sentinel{nullptr, {0}, {0}};
    return &sentinel;
}

SpControlBlock* NewBlock(void* object) {
    void* memory = vanta::MemAlloc(sizeof(SpControlBlock), 4, nullptr);
    if (memory == nullptr) return nullptr;
    // The first owner holds one strong and one weak count, so both start at 1.
    return new (memory) SpControlBlock{object, {1}, {1}};
}

void FreeBlock(SpControlBlock* block) {
    block->~SpControlBlock();
    OperatorDelete(block);
}

}  // namespace sp_detail
