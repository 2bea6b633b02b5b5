#pragma once
// The realm's partner AI: the ember fox's two rule sets and the action
// cubes it owns. A simple AI type (8576) for the worn partner is taken and
// answered (8577; the fifth type is refused). A request (8578) for the worn
// partner is answered with the sets and the cube lists (8579); a saved set
// (8580) is kept and accepted (8581); the window's close (8582) needs no
// answer; a discarded cube (8584) leaves the lists and the rules (8585).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace realm {

// The action cubes (partner_actcube.csv rows of the sample data).
inline constexpr uint16_t kRealmCubeLowHealth = 101;   // condition, value and target set by the player
inline constexpr uint16_t kRealmCubeEnemyNear = 102;   // condition with its own value and target
inline constexpr uint16_t kRealmCubeAlways = 103;      // condition
inline constexpr uint16_t kRealmCubeFireBite = 111;    // action
inline constexpr uint16_t kRealmCubeHowl = 113;        // action the fox is not yet trusted enough for
inline constexpr uint16_t kRealmCubeGuardUp = 112;     // action of type 2
inline constexpr uint16_t kRealmCubeCharm = 121;       // other

// The simple AI types the fox may take (0..3; it gives 1 in its information).
inline constexpr uint8_t kRealmSimpleAITypes = 4;

struct RealmAIRule {
    uint16_t condition = 0;
    uint8_t value = 0;
    uint8_t code = 0;
    uint16_t action = 0;
    uint16_t seconds = 0;
    bool enabled = false;
};

struct RealmAISet {
    std::array<RealmAIRule, 10> rules{};
    uint8_t simpleMode = 0;
};

class OwnPartnerAI {
public:
    OwnPartnerAI();
    static bool Handles(uint16_t id);
    // The answers to 8576, 8578, 8580, 8582 and 8584 (empty for other ids or a record
    // that names another partner).
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, uint32_t partnerSerial);

    const RealmAISet& Set(int index) const { return sets_[static_cast<size_t>(index & 1)]; }
    int Saves() const { return saves_; }
    int Closes() const { return closes_; }
    uint8_t SimpleType() const { return simpleType_; }
    int SimpleTypeAsks() const { return simpleTypeAsks_; }
    const std::array<std::vector<uint16_t>, 4>& CubeLists() const { return cubes_; }

private:
    std::vector<uint8_t> DataRecord() const;

    std::array<RealmAISet, 2> sets_{};
    std::array<std::vector<uint16_t>, 4> cubes_{};
    int saves_ = 0;
    int closes_ = 0;
    uint8_t simpleType_ = 1;
    int simpleTypeAsks_ = 0;
};

// The realm's one partner AI (the game server's side of the worn partner;
// set back to the fox's own rules whenever the partner's records go out).
OwnPartnerAI& RealmPartnerAI();

}  // namespace realm
