#pragma once
// The realm's another-world group (--another-group 1): after the scripted
// map change the game server offers the captures 31, 32 and 34 (8101),
// makes the character the leader of a group of kind 2 for four on the Rift of
// embers (9181) with
// Brandt and Marla (9188) and opens the order list (8102, leader). The
// leader's capture choice (9202) is taken (9203) and both members then mark
// themselves ready (9199); the start (9200) is answered (9201), as are the
// own ready mark (9197 -> 9198), removing a member (9195 -> 9196) and
// leaving (9189 -> 9190).
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmAnotherGroupId = 1660;
inline constexpr uint32_t kRealmAnotherBrandtId = 1661;
inline constexpr uint32_t kRealmAnotherMarlaId = 1662;
inline constexpr uint8_t kRealmAnotherGroupKind = 2;
inline constexpr uint8_t kRealmAnotherGroupCapacity = 4;

class AnotherGroupKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    static Records OpeningRecords();
    // The answers to a client's group record; empty for other records.
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    uint32_t ChosenCapture() const { return chosen_; }
    int32_t Starts() const { return starts_; }

private:
    uint32_t chosen_ = 0;
    int32_t starts_ = 0;
};

}  // namespace realm
