/*
 * Gives the message handlers one shared replacement window, one combination window and one pending
 * flag, each a function-local static built on first use.
 */
#include "windows/card/iris_card_windows.h"

namespace {

bool& CombinePending() {
    static bool pending = false;
    return pending;
}

}  // namespace

CIrisCardReplaceWnd& CIrisCardReplaceWnd::Instance() {
    static CIrisCardReplaceWnd window;
    return window;
}

// Overwrites the item even when the window is already open; the counters and a waiting clear
// request carry over.
void CIrisCardReplaceWnd::OpenForItem(uint32_t serial, uint32_t itemId, bool locked, const Slots& slots) {
    open_ = true;
    slots_ = slots;
    itemSerial_ = serial;
    itemId_ = itemId;
    locked_ = locked;
}

void CIrisCardReplaceWnd::ClearSlots() {
    clearRequested_ = false;
    ++slotClears_;
}

CIrisCardMultiSysWnd& CIrisCardMultiSysWnd::Instance() {
    static CIrisCardMultiSysWnd window;
    return window;
}

void SetCardCombinePending(bool pending) { CombinePending() = pending; }
bool IsCardCombinePending() { return CombinePending(); }
