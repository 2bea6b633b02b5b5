#pragma once
// The game server's side of the friend window's lists: the party (an
// invitation accepted, a player invited and joining, leaving, expelling,
// renaming, the drop rule), the block list (registered by name, removed by
// id), the ring (the own ring with members at the map entry, rights edited)
// as records for the client. Each client record gets its answers; records
// this does not know get none.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>


namespace realm {

inline constexpr uint32_t kRealmPartyId = 77;
inline constexpr uint32_t kRealmRingId = 42;
inline constexpr char kRealmRingName[] = "Oakshield";

// The own character as the lists name it.
struct SocialOwn {
    uint32_t characterId = 1;
    std::string name = "Rowan";
    uint32_t mapId = 0;
    uint8_t cellX = 0, cellY = 0;
};

struct RealmMember {
    uint32_t id = 0;
    std::string name;
};

class SocialLists {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The answers to one client record of the own character.
    Records Answer(const std::vector<uint8_t>& record, const SocialOwn& own);
    // The own ring and its members, sent once the character is on the map.
    Records RingRecords(const SocialOwn& own) const;

    const std::vector<RealmMember>& Party() const { return party_; }
    const std::string& PartyName() const { return partyName_; }
    const std::vector<RealmMember>& Blocked() const { return blocked_; }
    uint32_t LastRights() const { return lastRights_; }

private:
    Records JoinParty(uint32_t leaderId, const std::string& leaderName, const SocialOwn& own);
    Records AddMember(const RealmMember& member, uint32_t ownId);
    std::vector<RealmMember> party_;  // the leader first
    std::string partyName_;
    uint8_t dropRule_ = 0;
    std::vector<RealmMember> blocked_;
    uint32_t nextBlockId_ = 9001;
    uint32_t lastRights_ = 0;
};

}  // namespace realm
