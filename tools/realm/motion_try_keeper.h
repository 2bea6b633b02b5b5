#pragma once
// The realm's motion lesson: the festival dance book's motions (motion set
// 6780: motions 40, 41 and 42) are offered to learn (7402) with
// --motion-try 1 a few seconds after the scripted map change; the chosen
// motion (7403) is granted once (7404 result 0, then its action bit, 7434),
// a motion already learned is refused (-2), and a close without a choice
// (0xFFFF) is only noted.
#include <cstdint>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmMotionSet = 6780;

class MotionTryKeeper {
public:
    static bool Handles(uint16_t id);
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    // The offer (7402).
    static std::vector<uint8_t> OfferRecord();

    const std::vector<uint16_t>& Learned() const { return learned_; }
    int32_t Declined() const { return declined_; }

private:
    std::vector<uint16_t> learned_;
    int32_t declined_ = 0;
};

}  // namespace realm
