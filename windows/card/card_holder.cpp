#include "windows/card/card_holder.h"

#include <algorithm>

CCardHolderWnd& CCardHolderWnd::Instance() {
    static CCardHolderWnd window;
    return window;
}

void CCardHolderWnd::Open(const uint8_t* slots, size_t count) {
    SetSlots(slots, count);
    open_ = true;
}

void CCardHolderWnd::SetSlots(const uint8_t* slots, size_t count) {
    std::copy_n(slots, std::min(count, kSlots), slots_.begin());
}

void CCardHolderWnd::ApplyPendingTake() {
    if (!pending_) return;
    if (pending_->cardId < kSlots) {
        uint8_t& slot = slots_[pending_->cardId];
        slot = static_cast<uint8_t>(slot > pending_->count ? slot - pending_->count : 0);
    }
    pending_.reset();
}
