#pragma once
// The realm's transmigration: the view is opened (7901, choosing mode, no
// item claimed yet) when the client asks (7900) and, with --transmigration
// 1, unasked a few seconds after the scripted map change; a confirmed
// choice (7902) is kept, a claimed privilege item (7903) granted (7904)
// and a level asked for (7905) granted one at a time up to 110 (7906).
#include <cstdint>
#include <vector>

namespace realm {

class TransMigrationKeeper {
public:
    static bool Handles(uint16_t id);
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    // The view's opening record (7901).
    std::vector<uint8_t> OpenRecord() const;

    // The last confirmed choice (7902): the three ids; empty before one.
    const std::vector<uint8_t>& Chosen() const { return chosen_; }
    const std::vector<uint8_t>& Claimed() const { return claimed_; }
    uint8_t Level() const { return level_; }

private:
    std::vector<uint8_t> chosen_;
    std::vector<uint8_t> claimed_;
    uint8_t level_ = 100;
};

}  // namespace realm
