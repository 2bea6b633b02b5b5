#pragma once
// What the partner status window shows of the partner record: the level and
// the seventeen parameters with the colours of an active level sync and of a
// pending guidance allocation, the rank picture, the trust multiplier and the
// meal timer. Plain functions a test drives without a device.
#include <array>
#include <cstdint>
#include <string>

#include "chara/partner_tables.h"

struct SyncRecord;

constexpr int32_t kPartnerParamRows = 17;

// Colours of the window's values.
inline constexpr uint32_t kPartnerTextColour = 0xFF86411F;
inline constexpr uint32_t kPartnerCapColour = 0xFFFF00FF;
inline constexpr uint32_t kPartnerRaisedColour = 0xFF0099FF;
inline constexpr uint32_t kPartnerWhite = 0xFFFFFFFF;
inline constexpr uint32_t kPartnerGreyColour = 0xFF5F5F5F;
inline constexpr uint32_t kPartnerWarningColour = 0xFFFF0033;

struct PartnerShownValue {
    int32_t value = 0;
    uint32_t colour = kPartnerTextColour;
    bool dash = false;  // shown as "-" (a ride partner's rows, no attack type)
    bool operator==(const PartnerShownValue&) const = default;
};

// The caps of an active level sync: the level cap and one cap per parameter;
// -1 (no cap) everywhere without a sync row.
struct PartnerSyncCaps {
    int32_t level = -1;
    std::array<int32_t, kPartnerParamRows> params{};
    PartnerSyncCaps() { params.fill(-1); }
};
PartnerSyncCaps PartnerCapsOf(const SyncRecord* row);

// The value of parameter row i of a parameter block. The attack rows (3 and
// 4) take the values of the partner's attack type (1 blow, 2 slash, 3 stab);
// a partner without one has no value there (false).
bool PartnerParamValue(const PartnerParams& params, int32_t row, int32_t* value);

// The level as shown: the sync's cap in the cap colour once the level reaches it.
PartnerShownValue PartnerShownLevel(const PartnerParams& params, const PartnerSyncCaps& caps);

// The seventeen rows. Without a preview the confirmed values with the cap
// colour; with one the previewed values, raised ones in the raised colour.
// A ride partner's rows 1 and 2 are greyed dashes.
std::array<PartnerShownValue, kPartnerParamRows> PartnerShownParams(const PartnerParams& confirmed,
                                                                    const PartnerParams* preview,
                                                                    const PartnerSyncCaps& caps, bool ride);

// The rank picture (0..10) and how many stars (units - 1) the rank value gives.
struct PartnerRankPicture {
    int32_t tens = 0;
    int32_t units = 10;
    bool operator==(const PartnerRankPicture&) const = default;
};
PartnerRankPicture PartnerRankPictureOf(int32_t rank);

// "×1.00" below a rate of 1, else the rate in hundredths with two decimals.
std::u16string PartnerTrustMultiplierText(int16_t rateHundredths);

// The meal timer: hours and minutes left ("-- : --" when none is left),
// seconds rounded up to the next minute.
std::u16string PartnerMealTimerText(int32_t secondsLeft, uint32_t arrivedMs, uint32_t nowMs);

// The trust gauge's fill width for a trust of 0..1000 on a 76-pixel gauge.
int32_t PartnerTrustFillWidth(int32_t trust);
