/*
 * Holds one pointer per resource manager in a function-local static that starts as null. The slot
 * functions return it by reference, so creation can fill it and DestroySlot can clear it, while
 * the Get functions hand out a plain copy.
 */
#include "ui/toolkit/ui_manager_globals.h"

namespace vanta {

vntUIPartsManager*& UIPartsManagerSlot() {
    static vntUIPartsManager* manager = nullptr;
    return manager;
}

vntUILayoutManager*& UILayoutManagerSlot() {
    static vntUILayoutManager* manager = nullptr;
    return manager;
}

vntUIAnimationManager*& UIAnimationManagerSlot() {
    static vntUIAnimationManager* manager = nullptr;
    return manager;
}

vntUIPartsManager* GetUIPartsManager() { return UIPartsManagerSlot(); }
vntUILayoutManager* GetUILayoutManager() { return UILayoutManagerSlot(); }
vntUIAnimationManager* GetUIAnimationManager() { return UIAnimationManagerSlot(); }

void DestroyUIPartsManager() { DestroySlot(UIPartsManagerSlot()); }
void DestroyUILayoutManager() { DestroySlot(UILayoutManagerSlot()); }
void DestroyUIAnimationManager() { DestroySlot(UIAnimationManagerSlot()); }

}  // namespace vanta
