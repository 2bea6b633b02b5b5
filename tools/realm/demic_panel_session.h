#pragma once
// The realm's DEM chip panel: the panel's data (7750, 486 released cells and
// the first extra page), two saved pages (7754: page 0 with an engage chip
// and the sample bar chip, page 1 empty) and the opening (7755); then the
// answers to the panel's requests: an edit start (7756) and a page save
// (7758) are granted and the saved page is kept, an engage change (7762) is
// granted, an estimate (7760) is answered with fifteen values (7761).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint16_t kRealmDemicReleasedCells = 486;
inline constexpr uint16_t kRealmDemicBarChip = 2;  // the sample chip table's bar

std::vector<std::vector<uint8_t>> DemicPanelOpeningRecords();

class DemicPanelSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The answers to a panel request; nothing for other records.
    Records Answer(const std::vector<uint8_t>& record);
    // The realm's line for a panel request, empty for other records.
    static std::string Describe(const std::vector<uint8_t>& record);
    // The chip ids of each page as last saved (or sent).
    const std::array<std::vector<uint16_t>, 8>& Pages() const { return pages_; }
    int32_t Closes() const { return closes_; }

private:
    std::array<std::vector<uint16_t>, 8> pages_{};
    int32_t closes_ = 0;
};

}  // namespace realm
