#include "windows/partner/actcube_info.h"

namespace {
ActcubeInfoRequest& Request() {
    static ActcubeInfoRequest request;
    return request;
}
}  // namespace

void OpenActcubeInfoWnd(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial) {
    if (master == nullptr) return;
    ActcubeInfoRequest& r = Request();
    r = ActcubeInfoRequest{x, y, master, serial, r.opened + 1, r.editEnds};
}

const ActcubeInfoRequest& GetActcubeInfoRequest() { return Request(); }

void EndActcubeInfoEdit() { ++Request().editEnds; }
