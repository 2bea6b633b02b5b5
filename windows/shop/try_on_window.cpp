/*
 * Keeps the latest try-on request in one global that each new request overwrites.
 */
#include "windows/shop/try_on_window.h"

namespace {

TryOnRequest g_request;

}  // namespace

void OpenTryOnWindow(int32_t mode, int32_t itemId) {
    g_request.mode = mode;
    g_request.itemId = itemId;
    ++g_request.count;
}

const TryOnRequest& GetTryOnRequest() { return g_request; }
