#include "windows/partner/partner_protect_rooms.h"

PartnerProtectRooms& GetPartnerProtectRooms() {
    static PartnerProtectRooms rooms;
    return rooms;
}

PartnerProtectWindows& GetPartnerProtectWindows() {
    static PartnerProtectWindows windows;
    return windows;
}

void ResetPartnerProtectRooms() {
    GetPartnerProtectRooms() = PartnerProtectRooms{};
    GetPartnerProtectWindows() = PartnerProtectWindows{};
}
