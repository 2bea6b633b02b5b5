/*
 * Holds the single picture-window record and resets it together with the state of
 * CPartnerProtectMng.
 */
#include "windows/partner/partner_protect_rooms.h"

#include "game/partner_protect.h"

PartnerProtectWindows& GetPartnerProtectWindows() {
    static PartnerProtectWindows windows;
    return windows;
}

void ResetPartnerProtectRooms() {
    CPartnerProtectMng::Reset();
    GetPartnerProtectWindows() = PartnerProtectWindows{};
}
