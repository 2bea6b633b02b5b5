#pragma once
// The equipment try-on window beside the shop browser, as far as the shop
// browser uses it: the request to open it with an item on its preview.
#include <cstdint>

struct TryOnRequest {
    int32_t mode = 0;
    int32_t itemId = 0;
    int32_t count = 0;  // requests so far
};

// Opens the try-on window (mode 4: beside the browser) and puts the item on
// its preview model.
void OpenTryOnWindow(int32_t mode, int32_t itemId);
// The last request.
const TryOnRequest& GetTryOnRequest();
