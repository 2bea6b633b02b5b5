#include "windows/item/refortify_session.h"

#include <algorithm>

#include "data/item_container.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/refortify_window.h"

int32_t ReFortifyCategoryOf(int32_t code) {
    auto in = [code](int32_t low, int32_t high) { return code >= low && code <= high; };
    if (in(93, 109) || in(112, 121) || code == 130) return 0;
    if (in(54, 61) || code == 63 || code == 64 || in(67, 81) || code == 127) return 1;
    if (in(122, 125)) return 2;
    return -1;
}

ReFortifySession& ReFortifySession::Instance() {
    static ReFortifySession session;
    return session;
}

void ReFortifySession::SetItemList(const uint32_t* serials, int32_t count) {
    const size_t n = serials != nullptr && count > 0 ? std::min(static_cast<size_t>(count), kMaxSerials) : 0;
    serials_.assign(serials, serials + n);
    chosenSerial_ = 0;
    category_ = 0;
    OpenReFortifyListWnd();
    CloseReFortifyWnd();
}

int32_t ReFortifySession::ChooseItem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= serials_.size()) return -1;
    chosenSerial_ = serials_[static_cast<size_t>(index)];
    const int32_t sent = SendReFortifySelect(static_cast<int32_t>(chosenSerial_));
    const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(chosenSerial_));
    if (item != nullptr && item->Master != nullptr) category_ = ReFortifyCategoryOf(item->Master->kind);
    return sent;
}
