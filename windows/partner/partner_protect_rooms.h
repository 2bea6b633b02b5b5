#pragma once
// The picture window a wave announcement opens (a least version of the
// simple image window: what it shows and for how long). Main thread only.
#include <cstdint>
#include <string>

#include "ui/framework/window_record.h"

struct PartnerProtectWindows {
    WindowRecord picture;  // the picture window of a wave announcement
    std::u16string picturePath;
    uint32_t pictureMs = 0;
    int32_t pictureFade = 0;
};
PartnerProtectWindows& GetPartnerProtectWindows();
void ResetPartnerProtectRooms();
