/*
 * Turns a partner's parameter block into the values, colours and texts a status display needs. One
 * table ties a shown row both to its place in the block and to its column in the level sync row,
 * so PartnerCapsOf and PartnerParamValue agree row by row, and PartnerShownParams compares their
 * results. The remaining functions format rank, trust and meal time. No state is kept; the meal
 * timer gets the clock passed in.
 */
#include "windows/partner/partner_detail_values.h"

#include <cstdio>

#include "data/war_order_tables.h"
#include "services/ingame_utils.h"

namespace partner_detail_values {
namespace {

enum class DetailSource { V, H, AttackH, AttackDefenceH };

struct DetailParamSource {
    DetailSource source;
    int32_t index;
    int32_t capColumn;  // column of the sync row
};

// Row order is the display order. V reads params.values and H reads params.status. The cap column
// need not equal the index: row 13 reads status 17 but column 16, so change the two numbers
// separately.
constexpr DetailParamSource kDetailParamSources[kPartnerParamRows] = {
    {DetailSource::V, 0, 2},   {DetailSource::V, 1, 3},   {DetailSource::V, 2, 4},   {DetailSource::AttackH, 0, 5},
    {DetailSource::AttackDefenceH, 3, 6}, {DetailSource::H, 7, 7}, {DetailSource::H, 8, 8},  {DetailSource::H, 13, 13},
    {DetailSource::H, 14, 14}, {DetailSource::H, 10, 10}, {DetailSource::H, 9, 9},   {DetailSource::H, 12, 12},
    {DetailSource::H, 11, 11}, {DetailSource::H, 17, 16}, {DetailSource::H, 18, 17}, {DetailSource::H, 24, 24},
    {DetailSource::H, 25, 25},
};

// The 26 used 16-bit values of the block.
int32_t DetailStatusValue(const PartnerParams& params, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(params.status.size())) return 0;
    return params.status[static_cast<size_t>(index)];
}

// A cap of 0 is a real cap; a negative one means no cap.
uint32_t DetailCapColour(int32_t value, int32_t cap) {
    return cap >= 0 && value >= cap ? kPartnerCapColour : kPartnerTextColour;
}

std::u16string DetailAscii(const char* text) {
    std::u16string out;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended.
    for (const char* c = text; *c != 0; ++c) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return out;
}

}  // namespace
}  // namespace partner_detail_values

using namespace partner_detail_values;

PartnerSyncCaps PartnerCapsOf(const SyncRecord* row) {
    PartnerSyncCaps caps;
    if (row == nullptr) return caps;
    caps.level = row->syncLevel;
    for (int32_t i = 0; i < kPartnerParamRows; ++i) {
        const int32_t column = kDetailParamSources[i].capColumn;
        // The stored values start at column 2, so row 0 with column 2 reads values[0].
        caps.params[static_cast<size_t>(i)] = row->values[column - 2];
    }
    return caps;
}

bool PartnerParamValue(const PartnerParams& params, int32_t row, int32_t* value) {
    if (row < 0 || row >= kPartnerParamRows || value == nullptr) return false;
    const DetailParamSource& s = kDetailParamSources[row];
    switch (s.source) {
        case DetailSource::V:
            *value = params.values[static_cast<size_t>(s.index)];
            return true;
        case DetailSource::H:
            *value = DetailStatusValue(params, s.index);
            return true;
        case DetailSource::AttackH:
        case DetailSource::AttackDefenceH: {
            // Attack types 1..3 (blow, slash, stab) index the three attack
            // values and, three further on, the three defence values.
            const int32_t type = params.attackType;
            // Slash (2) reads status 1 for row 3 and status 4 for row 4; a type outside the range
            // makes both rows dashes.
            if (type < 1 || type > 3) return false;
            *value = DetailStatusValue(params, s.index + type - 1);
            return true;
        }
    }
    return false;
}

PartnerShownValue PartnerShownLevel(const PartnerParams& params, const PartnerSyncCaps& caps) {
    PartnerShownValue shown;
    shown.value = static_cast<int8_t>(params.level);
    if (caps.level >= 0 && caps.level <= shown.value) {
        shown.value = caps.level;
        shown.colour = kPartnerCapColour;
    }
    return shown;
}

std::array<PartnerShownValue, kPartnerParamRows> PartnerShownParams(const PartnerParams& confirmed,
                                                                    const PartnerParams* preview,
                                                                    const PartnerSyncCaps& caps, bool ride) {
    std::array<PartnerShownValue, kPartnerParamRows> rows{};
    for (int32_t i = 0; i < kPartnerParamRows; ++i) {
        PartnerShownValue& shown = rows[static_cast<size_t>(i)];
        const int32_t cap = caps.params[static_cast<size_t>(i)];
        int32_t base = 0;
        if (!PartnerParamValue(confirmed, i, &base)) {
            shown.dash = true;
            continue;
        }
        int32_t value = base;
        // If the preview has no value for the row, value keeps the confirmed one.
        if (preview != nullptr) PartnerParamValue(*preview, i, &value);
        shown.value = value;
        // Raised wins over capped; an unraised preview value is still checked against the cap.
        shown.colour = preview != nullptr && value > base ? kPartnerRaisedColour : DetailCapColour(value, cap);
    }
    if (ride) {
        for (const int32_t i : {1, 2}) rows[static_cast<size_t>(i)] = PartnerShownValue{0, kPartnerGreyColour, true};
    }
    return rows;
}

PartnerRankPicture PartnerRankPictureOf(int32_t rank) {
    PartnerRankPicture picture;
    picture.tens = rank >= 10 ? rank / 10 : 0;
    picture.units = rank % 10;
    // Units run from 1 to 10, not 0 to 9: rank 25 gives 2 and 5, rank 30 gives 2 and 10, rank 0
    // gives 0 and 10.
    if (picture.units <= 0) {
        picture.tens = picture.tens > 0 ? picture.tens - 1 : 0;
        picture.units = 10;
    }
    if (picture.tens > 10) picture.tens = 10;
    return picture;
}

std::u16string PartnerTrustMultiplierText(int16_t rateHundredths) {
    if (rateHundredths < 1) return u"\u00D71.00";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(rateHundredths) * 0.01f));
    return u"\u00D7" + DetailAscii(text);
}

std::u16string PartnerMealTimerText(int32_t secondsLeft, uint32_t arrivedMs, uint32_t nowMs) {
    // Unsigned subtraction stays right when the millisecond clock wraps between arrival and now.
    const uint32_t elapsed = (nowMs - arrivedMs) / 1000u;
    const int64_t remaining = static_cast<int64_t>(secondsLeft) - static_cast<int64_t>(elapsed);
    if (secondsLeft < 0 || remaining <= 0) return u"-- : --";
    const Dhms parts = SecondsToDHMS(static_cast<uint32_t>(remaining));
    int32_t hours = static_cast<int32_t>(parts.hours);
    int32_t minutes = static_cast<int32_t>(parts.minutes);
    // 3599 seconds are 59 minutes and 59 seconds, which round up to 60 and carry to "01 : 00".
    if (parts.seconds > 0) ++minutes;
    if (minutes >= 60) {
        ++hours;
        minutes = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", hours, minutes);
    return DetailAscii(text);
}

// The result is truncated: 1000 fills 76 pixels, while 13 gives 0.988 and so no fill.
int32_t PartnerTrustFillWidth(int32_t trust) { return static_cast<int32_t>(static_cast<float>(trust) * 0.001f * 76.0f); }
