#include "windows/card/card_info.h"

namespace {
CardInfoRequest& Request() {
    static CardInfoRequest request;
    return request;
}
}  // namespace

void OpenCardInfoWnd(int32_t cardItemId) {
    CardInfoRequest& r = Request();
    r = CardInfoRequest{cardItemId, r.opened + 1};
}

const CardInfoRequest& GetCardInfoRequest() { return Request(); }
