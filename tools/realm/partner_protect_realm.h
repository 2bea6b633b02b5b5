#pragma once
// The realm's partner-protect rooms: two rooms wait on the list (Rosa's
// "Gate keepers" without a password, Ivo's "Quiet well" with the password
// "fox"); the player may view and join them or open a room of his own. In a
// room, getting ready (the master is always ready) takes it to a short
// stage: the start (9079), two waves with a respawn wait between them, and
// the cleared result (9082).
// Everything the client sends is kept for the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmProtectOpenRoomId = 31;
inline constexpr uint32_t kRealmProtectLockedRoomId = 32;
inline constexpr const char* kRealmProtectPassword = "fox";
inline constexpr uint32_t kRealmProtectRewardItemId = 5001;

struct PartnerProtectHeard {
    uint16_t id = 0;
    std::vector<std::string> texts;  // byte arrays without their zero byte
    std::vector<uint32_t> values;    // the numbers in order
};

class PartnerProtectRealm {
public:
    static bool Handles(uint16_t id);
    // The list's first page, unasked (9050).
    static std::vector<uint8_t> ReloadRecord();
    // The answers to a record of the client; ownId and ownName are the
    // entering character's.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, uint32_t ownId,
                                             const std::string& ownName);
    // The stage's first half (start, first wave, points, a respawn wait) and
    // its second half (the last wave and the cleared result).
    static std::vector<std::vector<uint8_t>> StageStartRecords();
    static std::vector<std::vector<uint8_t>> StageEndRecords();
    const std::vector<PartnerProtectHeard>& Heard() const { return heard_; }
    bool InRoom() const { return inRoom_; }
    int32_t ResultCloses() const { return resultCloses_; }

private:
    std::vector<uint8_t> ListRecord() const;
    std::vector<uint8_t> MembersRecord(uint32_t roomId) const;

    std::vector<PartnerProtectHeard> heard_;
    bool inRoom_ = false;
    bool master_ = false;
    uint32_t roomId_ = 0;
    std::string roomName_;
    int32_t resultCloses_ = 0;
};

}  // namespace realm
