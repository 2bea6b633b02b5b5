/*
 * Calculations for the character info display that keep no state: each result depends on the
 * arguments alone, so they can be called in any order. Values that cannot be used, such as a zero
 * maximum or no time left, get a plain default instead of an error.
 */
#include "windows/status/chara_info_model.h"

#include <algorithm>
#include <cmath>

int32_t CharaInfoGaugeRows(CharaInfoKind kind) {
    switch (kind) {
        case CharaInfoKind::kPartyMember:
        case CharaInfoKind::kFormerMember:
        case CharaInfoKind::kOwnPartner:
            return 3;
        case CharaInfoKind::kOwnPlayer:
        case CharaInfoKind::kMonster:
        case CharaInfoKind::kOtherPet:
        case CharaInfoKind::kOwnPet:
        case CharaInfoKind::kOther:
        case CharaInfoKind::kCombatNpc:
            return 1;
        default:
            return 0;
    }
}

// The first match wins, so the order of the tests matters: flags 0x24 give a monster although a
// pet bit is set as well.
CharaInfoKind CharaInfoKindOfFlags(uint32_t flags, bool ownPet, bool ownPartner) {
    if ((flags & 0x4) != 0) return CharaInfoKind::kMonster;
    if ((flags & 0x8) != 0) return CharaInfoKind::kObject;
    if ((flags & 0xC0) != 0) return CharaInfoKind::kGolem;
    if ((flags & 0x30) != 0) return ownPet ? CharaInfoKind::kOwnPet : CharaInfoKind::kOtherPet;
    if ((flags & 0x40000) != 0) return ownPartner ? CharaInfoKind::kOwnPartner : CharaInfoKind::kOtherPet;
    if ((flags & 0x200000) != 0) return CharaInfoKind::kCombatNpc;
    return CharaInfoKind::kOther;
}

int32_t CharaInfoPercent(int64_t value, int64_t maximum) {
    if (maximum <= 0) return 0;
    // Values beyond what a percentage needs are capped first so the product cannot overflow.
    const int64_t v = std::clamp<int64_t>(value, 0, maximum);
    const __int128 p = static_cast<__int128>(v) * 100 / maximum;
    return static_cast<int32_t>(std::min<__int128>(p, 100));
}

int32_t CharaInfoIconsPerRow(int32_t width) {
    const int32_t w = std::clamp(width, kCharaInfoWndWidth, kCharaInfoWndMaxWidth);
    // At the minimum width the numerator is -2. Division truncates toward zero, so the result is
    // still one icon as long as the step is more than 2.
    return std::min(kCharaInfoIcons, (w - kCharaInfoWndWidth - 2) / kCharaInfoIconStep + 1);
}

int32_t CharaInfoNextIconPage(int32_t count, int32_t perRow, int32_t page, bool reset) {
    if (count < 1 || perRow < 1) return page;
    if (count <= perRow) return 0;
    // Index of the last page: 10 icons at 4 per row give 2, while 8 give 1 because the exact fit
    // needs no extra page. Stepping past it returns to page 0.
    const int32_t last = count / perRow - (count % perRow == 0 ? 1 : 0);
    const int32_t next = page + 1;
    return reset || next > last ? 0 : next;
}

uint32_t CharaInfoPageInterval(int32_t perRow) { return perRow <= 1 ? 1000u : 2000u; }

platform::Point CharaInfoFreePosition(int32_t x, int32_t y, bool cascade, const std::vector<platform::Point>& taken) {
    for (int32_t k = 0; k < kCharaInfoSlots; ++k) {
        // The cascade starts at (-72, -8) from the given point and moves 19 pixels both ways per
        // try; otherwise windows stack downward. With every try taken, the given point itself is
        // returned.
        const platform::Point p = cascade ? platform::Point{x + 19 * k - 72, y + 19 * k - 8}
                                          : platform::Point{x, y + kCharaInfoWndHeight * k};
        if (std::none_of(taken.begin(), taken.end(), [&p](const platform::Point& t) { return t.x == p.x && t.y == p.y; }))
            return p;
    }
    return platform::Point{x, y};
}

int32_t CharaInfoExSegments(int64_t hp, int64_t maxHp) {
    if (maxHp <= 0 || hp <= 0) return 0;
    const float ratio = static_cast<float>(hp) / static_cast<float>(maxHp);
    // Rounding up keeps one segment lit while any life is left: 1 of 1000 gives 1, 501 of 1000
    // gives 6.
    return std::clamp(static_cast<int32_t>(std::ceil(ratio * 10.0f)), 0, 10);
}

CharaInfoHealTime CharaInfoPartnerHealTime(int32_t seconds, uint32_t receivedTick, uint32_t nowTick) {
    CharaInfoHealTime view;
    if (seconds < 1 || receivedTick == 0) return view;
    const int64_t remaining = static_cast<int64_t>(seconds) - static_cast<int64_t>((nowTick - receivedTick) / 1000);
    if (remaining <= 0) return view;
    int64_t days = remaining / 86400;
    int64_t hours = remaining % 86400 / 3600;
    int64_t minutes = remaining % 3600 / 60;
    // Started minutes count as whole ones. With 3599 seconds left, 59 becomes 60 and carries over
    // to 1 hour and 0 minutes, giving key 100 and 60 minutes.
    if (remaining % 60 != 0) ++minutes;
    if (minutes == 60) {
        minutes = 0;
        ++hours;
    }
    view.none = false;
    view.key = static_cast<int32_t>(hours * 100 + minutes);
    // An hour or more reads as the whole minutes left.
    const int64_t total = days * 1440 + hours * 60 + minutes;
    view.minutes = static_cast<int32_t>(std::max<int64_t>(total, 1));
    return view;
}
