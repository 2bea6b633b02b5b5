#pragma once
// The realm's end of an offence war (--war-result 1): after the map change
// the war timer runs (7117) with two war orders (7120: the east gate to take,
// the bridge announced; the areas the player enters are noted, 7123) and,
// twelve seconds later, the end of the contested maps (7114 with none: the
// war order windows close) and the offence result
// comes (7110: grade 0, CP, experience and job experience); twelve seconds
// later the capture that follows is offered (7111). The player's yes (7112)
// is granted (7113) and the fort's recovery announced (7110 of kind 2).
#include <cstdint>
#include <vector>

namespace realm {

class WarResultSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    static std::vector<uint8_t> OrdersRecord();
    static std::vector<uint8_t> ResultRecord();
    static std::vector<uint8_t> ReceptionRecord();
    // The answer to the capture reception (7112): granted, then the recovery.
    static Records ReceptionAnswerRecords();
    // The records due at nowMs once the map was entered, each step once.
    Records Tick(uint32_t nowMs, bool mapEntered);

private:
    int step_ = 0;
    uint32_t dueMs_ = 0;
};

}  // namespace realm
