#pragma once
// The realm's knight war (--knight-war 1): after the map change, a step
// every twelve seconds: the entries (the group battle registration, 7000, then
// the castle war's, 4105); the battle (7004 with the war state 2, the own
// character in the east army by 7015, the free rules of 7006, a handicap,
// supply crates and the own totals) for the group battle window; the army
// standing (7041) and then the world standing (7042) for the gauge windows;
// at last the result (7020) and two prize tables (7025) for the result
// window. The windows send nothing back.
#include <cstdint>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmKnightWarMap = 10001000;  // the starting town (sample map names)

class KnightWarSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The registrations of the group battle and of the castle war.
    static Records RegistrationRecords();
    static Records CastleRecords();
    // The running battle; ownId is the own character's object id.
    static Records BattleRecords(uint32_t ownId);
    // The army standing (7041: shares, points, bonuses, the two worlds) and
    // the world standing (7042).
    static Records MilitaryGaugeRecords();
    static Records WorldGaugeRecords();
    // The result and its prize tables.
    static Records ResultRecords();
    // The next step at nowMs once the map was entered (0 before): the
    // records due, in order, each step once.
    Records Tick(uint32_t nowMs, bool mapEntered, uint32_t ownId);
    int Step() const { return step_; }

private:
    int step_ = 0;
    uint32_t dueMs_ = 0;
};

}  // namespace realm
