/*
 * Keeps the offer and the choice in one static object; each step stores its state before it opens
 * the window for it.
 */
#include "windows/item/fusion_release_session.h"

#include <algorithm>

#include "windows/item/fusion_windows.h"
#include "windows/item/item_choice_list.h"

FusionReleaseSession& FusionReleaseSession::Instance() {
    static FusionReleaseSession session;
    return session;
}

void FusionReleaseSession::SetItemList(const uint32_t* serials, int32_t count) {
    // Null or a count of zero or less gives n = 0 and empties the list; a count of 130 is cut to
    // 100.
    const size_t n = serials != nullptr && count > 0 ? std::min(static_cast<size_t>(count), kMaxSerials) : 0;
    serials_.assign(serials, serials + n);
    chosenSerial_ = 0;
    OpenFusionReleaseListWnd();
}

bool FusionReleaseSession::ChooseItem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= serials_.size()) return false;
    chosenSerial_ = serials_[static_cast<size_t>(index)];
    OpenFusionReleaseWnd();
    return true;
}
