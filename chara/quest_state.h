#pragma once
// The own player's current quest: one fixed block that the quest messages
// fill and the quest windows show. Main thread only.
#include <array>
#include <cstdint>

struct QuestState {
    uint32_t questId = 0;
    uint8_t kind = 0;
    std::array<uint32_t, 3> targetIds{};
    std::array<uint32_t, 3> counts{};
    std::array<uint32_t, 3> required{};
    std::array<uint32_t, 3> targetValues{};      // as shown
    std::array<uint32_t, 3> baseTargetValues{};  // the base copy
    uint32_t valueA = 0;
    uint64_t valueB = 0;
    uint64_t valueC = 0;
    uint32_t valueD = 0;
    uint32_t flags = 0;
    // Set apart from the state message: the timer value, the time T and the
    // progress P.
    uint16_t timerValue = 0;
    uint32_t time = 0;
    uint32_t progress = 0;
};

QuestState& GetOwnQuestState();
