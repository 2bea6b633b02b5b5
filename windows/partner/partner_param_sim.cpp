/*
 * Keeps the six-value allotment of the partner simulation and works out the parameters that follow
 * from it. Points move between pool and values through Change, which Repeat also uses for held
 * buttons. SimulatePartnerParams starts from a partner's level row, adds form bonuses, status
 * formulas and type parameters, caps the sums, applies the reliance row and then limits some of
 * the results again. PartnerBaseInfoOf turns a table row into display texts. Only the allotment
 * keeps state between calls; the other functions work from their arguments and the tables.
 */
#include "windows/partner/partner_param_sim.h"

#include <algorithm>

#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "data/partner_tables.h"

namespace partner_param_sim {
namespace {

constexpr int32_t kSimMaxLevel = 110;
constexpr float kSimRepeatDelay = 0.5f;
constexpr float kSimRepeatStep = 0.005f;
constexpr int32_t kSimKindBits = 10;

std::u16string SimNumber(int64_t value) {
    // Digits and a minus sign are ASCII, so widening char by char gives valid UTF-16.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Output k (2..25; 15 and 16 are critical and its evasion, 22 and 23 magic
// hit and evasion) with the reliance row's words for it.
int32_t SimReliance(const PartnerRelianceParams* row, int32_t k, int32_t y) {
    // Without a reliance row the value passes through unchanged. Otherwise y = 200 with percent 10
    // and add 5 gives 225; the arrays start at output 1, hence k - 1.
    if (row == nullptr) return y;
    return y + (row->percent[k - 1] * y) / 100 + row->add[k - 1];
}

}  // namespace
}  // namespace partner_param_sim

using namespace partner_param_sim;

void PartnerStatusAllotment::Change(int32_t index, int32_t delta) {
    if (index < 0 || index >= 6) return;
    int32_t d = delta;
    // The pool limits are applied first and the value limits second, which can only shrink the
    // step further, so the pool limit still holds. With pool 3, value 99 and delta 5 the step
    // becomes 3, then 1, leaving pool 2 and value 100.
    if (pool_ - d > kPartnerSimPool) d = pool_ - kPartnerSimPool;
    if (pool_ - d < 0) d = pool_;
    int32_t& p = values_[static_cast<size_t>(index)];
    if (p + d > kPartnerSimStatusMax) d = kPartnerSimStatusMax - p;
    if (p + d < 0) d = -p;
    pool_ -= d;
    p += d;
}

bool PartnerStatusAllotment::UpEnabled(int32_t index) const {
    // An index out of range is clamped here, while Change ignores it.
    return pool_ > 0 && values_[static_cast<size_t>(std::clamp(index, 0, 5))] < kPartnerSimStatusMax;
}

bool PartnerStatusAllotment::DownEnabled(int32_t index) const {
    return values_[static_cast<size_t>(std::clamp(index, 0, 5))] > 0;
}

bool PartnerStatusAllotment::Repeat(float frameSeconds, const std::array<bool, 6>& upHeld,
                                    const std::array<bool, 6>& downHeld) {
    bool anyHeld = false;
    bool changed = false;
    const auto step = [&](int32_t index, int32_t delta) {
        anyHeld = true;
        // Each held, enabled button adds the frame time, so two buttons fill the shared timer
        // twice as fast. A button steps at most once per call, once the timer is past 0.505 s, and
        // time left over is kept for the next frames.
        repeatTimer_ += frameSeconds;
        if (repeatTimer_ > kSimRepeatDelay && repeatTimer_ > kSimRepeatDelay + kSimRepeatStep) {
            repeatTimer_ -= kSimRepeatStep;
            const int32_t before = values_[static_cast<size_t>(index)];
            Change(index, delta);
            changed = changed || values_[static_cast<size_t>(index)] != before;
        }
    };
    for (int32_t i = 0; i < 6; ++i) {
        // Enabled is asked again for each button, after the earlier steps of the same frame: the
        // last pool point goes to the lowest held index.
        if (upHeld[static_cast<size_t>(i)] && UpEnabled(i)) step(i, +1);
        if (downHeld[static_cast<size_t>(i)] && DownEnabled(i)) step(i, -1);
    }
    // A held button at its limit is not enabled and does not count, so on its own it lets the
    // timer reset and the delay start over.
    if (!anyHeld) repeatTimer_ = 0.0f;
    return changed;
}

void PartnerStatusAllotment::Reset() {
    pool_ = kPartnerSimPool;
    values_.fill(0);
    repeatTimer_ = 0.0f;
}

PartnerSimBaseInfo PartnerBaseInfoOf(const PartnerTableRow& row) {
    PartnerSimBaseInfo info;
    // The partner kind is the key of the partner type table, read as a signed byte.
    const auto type = static_cast<int8_t>(row.partnerKind);
    const CUnionPetTypeContainer& types = CUnionPetTypeContainer::Instance();
    info.values[0] = SimNumber(row.value14);
    info.values[1] = SimNumber(row.value12);
    info.values[2] = SimNumber(row.value13);
    info.values[3] = SimNumber(row.value9);
    info.values[4] = types.GetName(type);
    const int32_t kinds = types.GetKindFlags(type);
    for (int32_t bit = 0; bit < kSimKindBits; ++bit) {
        // The texts of the set bits are joined, lowest bit first: flags 5 give text 0 followed by
        // text 2.
        if ((kinds >> bit) & 1) info.values[5] += LookupTextF("GAME_ITEM_PARTNER_KIND_STR_%d", bit);
    }
    // Must be read before the "-" goes in, or it would never be true.
    info.noKind = info.values[5].empty();
    if (info.noKind) info.values[5] = u"-";
    info.values[6] = LookupTextF("GAME_ITEM_PARTNER_ATKTYPE%d", row.attackType);
    return info;
}

int32_t PartnerSimLevel(const std::u16string& text) {
    int64_t n = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        // The cap keeps a long run of digits from overflowing. Reading stops at the first
        // non-digit, so "12a" gives 12, and an empty text or "-5" ends as 1 after the clamp.
        n = std::min<int64_t>(n * 10 + (c - u'0'), 1000000);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(n, 1, kSimMaxLevel));
}

PartnerSimResult SimulatePartnerParams(const PartnerSimInput& in, const CPartnerParamContainer& tables) {
    PartnerSimResult out;
    const PartnerLevelParams* levels = tables.FindLevelParams(in.partnerId);
    if (levels == nullptr) return out;
    // Rows are indexed by the level itself, so the clamp keeps the access inside 1..110.
    const int32_t* s = levels->levels[std::clamp(in.level, 1, kSimMaxLevel)];  // S(k) at s[k - 1]
    const PartnerBonusParams* bonus = in.transformed ? tables.FindTalewindBonus(in.partnerId, in.level) : nullptr;
    std::array<int64_t, 26> x{};
    // x is indexed by output number; slots 0 and 1 stay unused.
    for (size_t k = 2; k < x.size(); ++k) x[k] = s[k - 1] + (bonus != nullptr ? bonus->bonus[k - 1] : 0);
    const int64_t p0 = in.status[0], p1 = in.status[1], p2 = in.status[2], p3 = in.status[3], p4 = in.status[4],
                  p5 = in.status[5];
    const auto sq = [](int64_t v) { return v * v; };
    // Each division truncates on its own, so terms must not be merged. p0 = 100 adds 100 + 2 * (14
    // + 100) = 328 here.
    x[4] += sq(p0 / 10) + 2 * (p0 / 7 + p0);
    x[5] += sq(p0 / 8) + 3 * p0;
    x[6] += 5 * p0 + ((p0 + 15) / 10) * ((p0 + 10) / 10);
    x[7] += sq((p1 + 4) / 8) + 2 * p1;
    x[8] += sq((p1 + 5) / 7) + 2 * p1;
    x[3] += sq(p1 / 10) + 2 * p1;
    x[2] += 3 * sq(p2 / 5) + 10 * p2;
    x[11] += 2 * p2;
    // The squared part makes later points worth less: p2 = 100 adds 1 - 25 + 50 = 26.
    x[20] += p2 / 100 - sq(p2 / 2) / 100 + p2 / 2;
    x[12] += (40 * p3) / 21;
    x[21] += p3 / 100 - sq(p3 / 4) / 100 + p3 / 4;
    x[25] += 6 * p3 - sq(p3) / 100;
    x[9] += (11 * p4) / 10 + sq(p4 / 10);
    x[10] += sq(p4 / 10) + p4;
    x[13] += (11 * p5) / 10 + sq(p5 / 10);
    x[14] += sq(p5 / 10) + p5;
    x[24] += 6 * p5 - sq(p5) / 100;
    for (int32_t i = 0; i < 6; ++i) {
        for (int32_t j = 1; j <= 18; ++j) {
            // Type parameters 1..18 feed outputs 2..19, once for each status value.
            x[static_cast<size_t>(j + 1)] += tables.GetTypeParam(in.partnerType, i, j, in.status[static_cast<size_t>(i)]);
        }
    }
    std::array<int64_t, 26> y = x;
    // These caps come before reliance, which can lift a value past them: 600 is cut to 500, and 10
    // percent reliance then makes it 550.
    for (size_t k : {size_t{9}, size_t{10}, size_t{13}, size_t{14}}) y[k] = std::min<int64_t>(x[k], 500);
    y[24] = std::min<int64_t>(x[24], 775);
    y[25] = std::min<int64_t>(x[25], 775);
    y[15] = std::min<int64_t>(x[15], 120);
    y[16] = std::min<int64_t>(x[16], 120);
    // The cap of 40 holds for the untransformed form only; the later limit of 90 holds for both.
    if (!in.transformed) {
        y[20] = std::min<int64_t>(x[20], 40);
        y[21] = std::min<int64_t>(x[21], 40);
    }
    // Magic hit and evasion: their own values (S22, S23 and the form's
    // bonuses), capped at 400.
    y[22] = std::min<int64_t>(x[22], 400);
    y[23] = std::min<int64_t>(x[23], 400);
    const PartnerRelianceParams* reliance = tables.FindReliance(in.reliance);
    std::array<int32_t, 26> z{};
    for (int32_t k = 2; k <= 25; ++k) {
        z[static_cast<size_t>(k)] = SimReliance(reliance, k, static_cast<int32_t>(y[static_cast<size_t>(k)]));
    }
    out.computed = true;
    out.params[0] = std::clamp(z[2], 1, 100000);
    out.params[1] = std::clamp(z[3], 1, 35000);
    out.params[2] = std::clamp(z[4], 1, 35000);
    // Outputs 5..8 go to params 3..6.
    for (int32_t i = 3; i <= 6; ++i) out.params[static_cast<size_t>(i)] = z[static_cast<size_t>(i + 2)];
    out.params[7] = z[9];
    out.params[8] = z[10];
    out.params[9] = z[11];
    out.params[10] = std::min(z[20], 90);
    out.params[11] = z[12];
    out.params[12] = std::min(z[21], 90);
    out.params[13] = z[13];
    out.params[14] = z[14];
    out.params[15] = std::min(z[24], 800);
    out.params[16] = std::min(z[25], 850);
    out.magicHit = z[22];
    out.magicEvasion = z[23];
    out.critical = z[15];
    out.criticalEvasion = z[16];
    out.hpRecovery = std::min(z[17], 300);
    out.mpRecovery = std::min(z[18], 300);
    out.spRecovery = std::min(z[19], 300);
    return out;
}
