#pragma once
// The realm's recapture war (--recapture 1): after the map change it sends
// the war timer (7117, half an hour) and four contested maps with their
// gauges and owners (7115); the player's own map is one of them, so the
// recapture gauge window shows it first. Then every few seconds the gauges
// move on (7115 again) until the last map is taken back.
#include <array>
#include <cstdint>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmRecaptureSeconds = 30 * 60;
inline constexpr std::array<uint32_t, 4> kRealmRecaptureMaps{10010000, 22198001, 10011000, 22199000};

class RecaptureWar {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The timer and the first state of the four maps.
    Records OpeningRecords() const;
    // The next step: each map not yet held gains ten percent; a map at 100
    // changes hands. Empty once all are held.
    Records Advance();
    const std::array<uint8_t, 4>& Gauges() const { return gauges_; }
    const std::array<uint8_t, 4>& Owners() const { return owners_; }
    std::vector<uint8_t> ListRecord() const;

private:
    std::array<uint8_t, 4> gauges_{64, 100, 35, 12};
    std::array<uint8_t, 4> owners_{1, 1, 0, 0};
};

}  // namespace realm
