#pragma once
// The card details window's opener. The window itself is not built yet: the
// opener keeps the card it was last asked for. Main thread only.
#include <cstdint>

struct CardInfoRequest {
    int32_t itemId = 0;
    uint32_t opened = 0;  // requests so far
};

// Opens the card details window for the card, or refreshes it when open.
void OpenCardInfoWnd(int32_t cardItemId);
const CardInfoRequest& GetCardInfoRequest();
