/*
 * Holds a pending distribution of points over six rows and decides when the server hears of it.
 * Up, Down and the held buttons in Update change added_ and allocated_ together, so allocated_
 * stays the sum of added_, and Row derives from both what is shown and which buttons work. Update
 * sends delayed previews, StepDown an immediate one once nothing is pending, and Send the final
 * request, which leaves the state alone until Commit or Cancel clears it.
 */
#include "windows/partner/partner_guidance.h"

#include "session/game_send.h"

namespace partner_guidance {
namespace {

// Adds the arrays row by row and keeps the low eight bits of each sum: 40 and 3 give 43, while a
// sum of 260 would go out as 4.
PartnerGuidanceBytes LowBytes(const std::array<int32_t, kPartnerGuidanceRows>& a,
                              const std::array<int32_t, kPartnerGuidanceRows>& b) {
    PartnerGuidanceBytes bytes{};
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) bytes[i] = static_cast<uint8_t>((a[i] + b[i]) & 0xFF);
    return bytes;
}

bool ValidRow(int32_t row) { return row >= 0 && row < kPartnerGuidanceRows; }

}  // namespace
}  // namespace partner_guidance

PartnerGuidanceSends DefaultPartnerGuidanceSends() {
    PartnerGuidanceSends sends;
    sends.preview = [](int32_t serial, const PartnerGuidanceBytes& values) {
        return SendPartnerStatusPreview(serial, values.data());
    };
    sends.allot = [](int32_t serial, int32_t transformed, const PartnerGuidanceBytes& added) {
        return SendPartnerStatusAllot(serial, transformed, added.data());
    };
    return sends;
}

PartnerGuidanceSends& GetPartnerGuidanceSends() {
    static PartnerGuidanceSends sends = DefaultPartnerGuidanceSends();
    return sends;
}

// Leaves working_ alone, so a caller that wants Row to show the new values must also call
// TakeConfirmed.
void PartnerGuidance::Refresh(int32_t points, const std::array<int32_t, kPartnerGuidanceRows>& values) {
    points_ = points;
    confirmed_ = values;
    edited_ = allocated_ > 0;
}

void PartnerGuidance::TakeConfirmed() { working_ = confirmed_; }

void PartnerGuidance::Commit(int32_t points, const std::array<int32_t, kPartnerGuidanceRows>& values) {
    points_ = points;
    confirmed_ = values;
    working_ = values;
    added_.fill(0);
    allocated_ = 0;
    edited_ = false;
}

bool PartnerGuidance::Up(int32_t row) {
    // upEnabled implies points_ > allocated_, so a step cannot spend more points than there are.
    if (!partner_guidance::ValidRow(row) || !Row(row).upEnabled) return false;
    ++added_[row];
    ++allocated_;
    edited_ = true;
    return true;
}

bool PartnerGuidance::Down(int32_t row, int32_t partnerSerial, uint32_t now) {
    if (!partner_guidance::ValidRow(row) || allocated_ <= 0 || added_[row] <= 0) return false;
    StepDown(row, partnerSerial, now);
    return true;
}

void PartnerGuidance::StepDown(int32_t row, int32_t partnerSerial, uint32_t now) {
    --added_[row];
    --allocated_;
    if (allocated_ == 0) {
        // Everything taken back: the confirmed values are previewed at once.
        SendPreview(confirmed_, partnerSerial, now);
    } else {
        edited_ = true;
    }
}

void PartnerGuidance::SendPreview(const std::array<int32_t, kPartnerGuidanceRows>& base, int32_t partnerSerial,
                                  uint32_t now) {
    // Clearing the flag and restarting the delay here keeps Update from repeating the same preview
    // every frame.
    edited_ = false;
    previewAt_ = now;
    const PartnerGuidanceSends& sends = GetPartnerGuidanceSends();
    // A preview that cannot be sent is sent again after the next change.
    if (sends.preview) sends.preview(partnerSerial, partner_guidance::LowBytes(base, added_));
}

void PartnerGuidance::Update(float frameSeconds, const std::array<bool, kPartnerGuidanceRows>& upHeld,
                             const std::array<bool, kPartnerGuidanceRows>& downHeld, int32_t partnerSerial,
                             uint32_t now) {
    bool anyHeld = false;
    // All held rows share this timer, and a call yields one step at most. With frames of 0.016 s
    // the first step comes at 0.528 s, past 0.525, and leaves 0.503; the next frame reaches only
    // 0.519, the one after steps again at 0.535.
    auto repeats = [&] {
        held_ += frameSeconds;
        if (held_ > kPartnerGuidanceHoldStart && held_ > kPartnerGuidanceHoldStart + kPartnerGuidanceHoldStep) {
            held_ -= kPartnerGuidanceHoldStep;
            return true;
        }
        return false;
    };
    if (PointsLeft() > 0) {
        for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
            // Row is asked again for each row, because a step in an earlier row may have used the
            // last point.
            if (!upHeld[i] || !Row(i).upEnabled) continue;
            anyHeld = true;
            if (repeats()) {
                ++added_[i];
                ++allocated_;
                edited_ = true;
            }
        }
    }
    if (allocated_ > 0) {
        for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) {
            if (!downHeld[i] || !Row(i).downEnabled) continue;
            anyHeld = true;
            if (repeats() && added_[i] > 0) StepDown(i, partnerSerial, now);
        }
    }
    // Letting go, or holding only disabled buttons, makes the next hold wait the full start time
    // again.
    if (!anyHeld) held_ = 0.0f;
    // The delay runs from the last preview sent: after one at 1000, a change goes out at 1601 at
    // the earliest. The unsigned difference stays right when the clock wraps.
    if (edited_ && now - previewAt_ > kPartnerGuidancePreviewMs) SendPreview(working_, partnerSerial, now);
}

// Sends only the added points, not the totals. False means nothing was pending, no sender is set
// or the sender returned a negative result.
bool PartnerGuidance::Send(int32_t partnerSerial, bool transformed) const {
    if (allocated_ <= 0) return false;
    const PartnerGuidanceSends& sends = GetPartnerGuidanceSends();
    if (!sends.allot) return false;
    PartnerGuidanceBytes added{};
    for (int32_t i = 0; i < kPartnerGuidanceRows; ++i) added[i] = static_cast<uint8_t>(added_[i] & 0xFF);
    return sends.allot(partnerSerial, transformed ? 1 : 0, added) >= 0;
}

void PartnerGuidance::Cancel() {
    working_ = confirmed_;
    added_.fill(0);
    allocated_ = 0;
    edited_ = false;
}

PartnerGuidanceRow PartnerGuidance::Row(int32_t row) const {
    PartnerGuidanceRow out;
    if (!partner_guidance::ValidRow(row)) return out;
    const int32_t added = added_[row];
    out.value = added + working_[row];
    // Without points both buttons stay off, though the value is still filled in.
    if (points_ <= 0) return out;
    if (added > 0) {
        out.raised = true;
        out.upEnabled = points_ > allocated_ && out.value < kPartnerGuidanceMax;
        out.downEnabled = true;
    } else {
        out.upEnabled = confirmed_[row] < kPartnerGuidanceMax && points_ > allocated_;
    }
    return out;
}
