#include "windows/minigame/hart_trans_status.h"

CHartTransStatusMng& CHartTransStatusMng::Instance() {
    static CHartTransStatusMng manager;
    return manager;
}

void CHartTransStatusMng::Start(uint32_t end, uint16_t v, uint8_t k, const std::array<int32_t, 5>& b) {
    active = true;
    endTime = end;
    value = v;
    kind = k;
    bonus = b;
    iconOpen = true;
}

void CHartTransStatusMng::Reset() {
    active = false;
    endTime = 0;
    value = 0;
    kind = 0;
    bonus = {};
    iconOpen = false;
    statusWndOpen = false;
    ++windowUpdates;
}
