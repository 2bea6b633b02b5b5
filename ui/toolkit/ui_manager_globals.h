#pragma once
// The three resource managers of the interface: one parts manager, one layout
// manager and one animation manager for the whole program. The application
// makes them (of its own classes) among its first steps and destroys them
// among its last; in between everything reaches them through these accessors,
// which answer null before creation and after destruction.
#include <new>
#include <utility>

#include "core/memory/mem_hooks.h"
#include "ui/toolkit/ui_animation_manager.h"
#include "ui/toolkit/ui_layout_manager.h"
#include "ui/toolkit/ui_parts_manager.h"

namespace vanta {

vntUIPartsManager* GetUIPartsManager();
vntUILayoutManager* GetUILayoutManager();
vntUIAnimationManager* GetUIAnimationManager();

// Each runs the manager's destructor, returns its memory to the engine
// allocator and clears the accessor; nothing when there is none.
void DestroyUIPartsManager();
void DestroyUILayoutManager();
void DestroyUIAnimationManager();

// The slots behind the accessors, for the application's create operations.
vntUIPartsManager*& UIPartsManagerSlot();
vntUILayoutManager*& UILayoutManagerSlot();
vntUIAnimationManager*& UIAnimationManagerSlot();

// Fills an empty slot with a T built in memory of the engine allocator (the
// slot stays null when that memory cannot be had); a filled slot is kept.
template <typename T, typename Base>
void CreateInSlot(Base*& slot) {
    if (slot != nullptr) return;
    void* block = MemAlloc(sizeof(T), 4, nullptr);
    if (block == nullptr) return;
    try {
        slot = new (block) T();
    } catch (const std::bad_alloc&) {
        MemFree(block, 4, nullptr);
    }
}

// Destroys the object of a slot filled by CreateInSlot and clears the slot.
template <typename Base>
void DestroySlot(Base*& slot) {
    Base* object = std::exchange(slot, nullptr);
    if (object == nullptr) return;
    object->~Base();
    MemFree(object, 4, nullptr);
}

}  // namespace vanta
