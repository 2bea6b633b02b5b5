#pragma once
// The game peer's answers to what the player does on the scripted field:
// an attack or a skill on a monster (the hit with its damage, the monster's hit points
// falling, its death, the item it drops and, a little later, its body
// leaving), the pick-up of an item it dropped (the item goes into the
// inventory) and sitting down and standing up again (the motion lock and
// the sitting pose, then their release and the standing motion).
//
// It follows the monsters and ground items the peer shows by reading every
// record the peer sends (monster appearances, moves and leaves, ground
// items), so it answers for whatever the field script placed.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace realm {

// What the monsters drop: the sample item table's "Healing potion".
inline constexpr uint32_t kCombatDropItem = 5001;
inline constexpr uint32_t kCombatDropGroundIdBase = 1000000300;
inline constexpr uint32_t kCombatDropSerialBase = 7001;
// A dead monster's body leaves this long after its death.
inline constexpr uint32_t kCombatBodyLeaveMs = 2500;
// The own character's status word 0 bit while it sits (the motion lock) and
// the motion it sits in.
inline constexpr uint32_t kSitStatusBit = 0x100000;
inline constexpr uint16_t kSitMotion = 3;
inline constexpr uint16_t kStandMotion = 1;

// The answer to a pick-up that succeeded: the result (2022, -1), the item
// leaving the ground (2015, picked by the picker) and the item in the
// inventory (2021, the body store, identified).
std::vector<std::vector<uint8_t>> PickedUpRecords(uint32_t groundId, uint32_t itemId, uint32_t serial,
                                                  uint32_t pickerId);

class FieldCombat {
public:
    // The side of the map in cells, for the cells of the moves it reads.
    void SetMapSide(uint16_t side) { mapSide_ = side == 0 ? 64 : side; }
    using Send = std::function<bool(const std::vector<uint8_t>&)>;

    // The own character's object id (the attacker, picker and sitter).
    void SetOwnId(uint32_t id) { ownId_ = id; }
    uint32_t OwnId() const { return ownId_; }
    // Reads a record the peer sent to the client.
    void Observe(const std::vector<uint8_t>& record);
    // Answers a client record (3999 attack, 4999 skill use, 2020 pick-up, 5050 sit) of the
    // own character; false for other records and for a pick-up of an item
    // it does not know.
    bool Answer(const uint8_t* record, int length, const Send& send);
    // Sends the bodies' leaves that are due (kCombatBodyLeaveMs after the
    // first tick that follows each death).
    void Tick(uint32_t nowMs, const Send& send);

    struct Monster {
        uint8_t cellX = 0, cellY = 0;
        uint64_t hp = 0, maxHp = 0;
    };
    const std::map<uint32_t, Monster>& Monsters() const { return monsters_; }
    bool Sitting() const { return sitting_; }
    int32_t Kills() const { return kills_; }
    int32_t PickUps() const { return pickUps_; }

    // The damage of an attack from its random value (18 to 25).
    static uint64_t DamageOf(uint16_t random);
    // A skill's damage: the attack's and six more for each level.
    static uint64_t SkillDamageOf(uint16_t random, uint8_t level);
    int32_t SkillsLanded() const { return skillsLanded_; }

private:
    struct GroundItem {
        uint32_t itemId = 0;
        uint8_t cellX = 0, cellY = 0;
        bool dropped = false;  // dropped by a monster here (else shown by another script)
    };
    struct Leave {
        uint32_t monsterId;
        bool timed = false;  // atMs set (by the first tick after the death)
        uint32_t atMs = 0;
    };
    void Attack(uint32_t ownId, uint32_t target, uint16_t random, const Send& send);
    // A skill on a monster: its start (5001) and its hit (5005), then the
    // monster's hit points as after an attack; on anything else (or a dead
    // monster) the start is refused, which frees the client's skill use.
    void UseSkill(uint32_t ownId, uint16_t skill, uint32_t target, uint8_t level, uint16_t random, const Send& send);
    // The monster's hit points after a hit and, when they are gone, its
    // death, its drop and its body's leave.
    void TakeHit(uint32_t target, Monster& m, const Send& send);
    bool PickUp(uint32_t ownId, uint32_t groundId, const Send& send);
    void Sit(uint32_t ownId, const Send& send);

    std::map<uint32_t, Monster> monsters_;
    std::map<uint32_t, GroundItem> groundItems_;
    std::vector<Leave> leaves_;
    uint16_t mapSide_ = 64;
    uint32_t ownId_ = 0;
    bool sitting_ = false;
    int32_t kills_ = 0;
    int32_t pickUps_ = 0;
    int32_t skillsLanded_ = 0;
};

}  // namespace realm
