/*
 * Small lookups and conversions with little state: only the player's option flags are kept between
 * calls. The colour functions share flag 8, and ApplyTextFlagsForColor writes it into a control.
 */
#include "services/ingame_utils.h"

#include <algorithm>
#include <array>

#include "ui/toolkit/ctrl_base.h"

namespace {

constexpr std::array<int32_t, 5> kCodePages = {932, 949, 874, 950, 950};

constexpr std::array<uint32_t, 20> kStandardTextColours = {
    0xff86411f, 0xff0f285a, 0xff5f5f5f, 0xff505050, 0xff404040, 0xffff0033, 0xff0099ff,
    0xffff0000, 0xff000000, 0xff00aa00, 0xff009999, 0xffff00ff, 0xffff3c64, 0xffff5454,
    0xffff3a3a, 0xffff6600, 0xff4bf100, 0xff3a6eff, 0xff9933ff, 0xffff53f0};
constexpr uint32_t kWhite = 0xffffffff;
constexpr int32_t kTextFlagOtherColour = 8;

uint32_t g_playerOptionFlags = 0;

}  // namespace

int32_t GetCodePageByIndex(int32_t index) {
    // Indexes 3 and 4 share page 950, so a page cannot be turned back into its index.
    return index >= 0 && index < static_cast<int32_t>(kCodePages.size()) ? kCodePages[index] : -1;
}

int32_t TextFlagsForColor(uint32_t argb) {
    const bool standard =
        std::find(kStandardTextColours.begin(), kStandardTextColours.end(), argb) != kStandardTextColours.end();
    return standard ? 0 : kTextFlagOtherColour;
}

// Red is in the standard table, so it must be tested before the general rule, which would give 0.
int32_t TextFlagsForRed(uint32_t argb) { return argb == 0xffff0000 ? kTextFlagOtherColour : TextFlagsForColor(argb); }

int32_t TextFlagsForWhite(uint32_t argb) { return argb == kWhite ? kTextFlagOtherColour : 0; }

uint32_t GetPlayerOptionFlags() { return g_playerOptionFlags; }
void SetPlayerOptionFlags(uint32_t flags) { g_playerOptionFlags = flags; }

int32_t WeaponClassOfType(int32_t weaponType, bool bowFlagItem) {
    switch (weaponType) {
        case 0:
            return 0xa00;
        case 2: case 6: case 7: case 8:
            return bowFlagItem ? 0xa03 : 0xa01;
        // Types 5 and 18 have no case and give 0, like any number outside the list.
        case 1: case 3: case 4: case 14: case 15: case 19:
            return 0xa01;
        case 9: case 16: case 17:
            return 0xa04;
        case 10: case 11: case 12: case 13: case 20: case 21:
            return 0xa02;
        default:
            return 0;
    }
}

Dhms SecondsToDHMS(uint32_t s) {
    // Each remainder drops the larger units: 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds.
    return Dhms{static_cast<int32_t>(s / 86400), static_cast<int32_t>((s % 86400) / 3600),
                static_cast<int32_t>((s % 3600) / 60), static_cast<int32_t>(s % 60)};
}

int32_t ApplyTextFlagsForColor(vanta::CCtrl* control) {
    if (control == nullptr || !control->IsCreated()) return 0;
    const int32_t flag = TextFlagsForColor(control->textColour);
    // Clears bit 8 before setting it, so a control changed back to a standard colour loses it: 0x9
    // becomes 0x1. With no flags word nothing is stored, but the flag is still returned.
    if (uint32_t* flags = control->TextFlags()) {
        *flags = (*flags & ~static_cast<uint32_t>(kTextFlagOtherColour)) | static_cast<uint32_t>(flag);
    }
    return flag;
}
