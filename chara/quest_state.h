#pragma once
// The own player's one current quest: a fixed record that the quest messages
// fill and the quest windows show. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

// Quest states of the record.
inline constexpr uint8_t kQuestStateNone = 0;
inline constexpr uint8_t kQuestStateRunning = 1;
inline constexpr uint8_t kQuestStateReport = 2;
inline constexpr uint8_t kQuestStateBackToGiver = 3;
inline constexpr uint8_t kQuestStatePreview = 4;

// Quest kinds of the quest table.
inline constexpr int32_t kQuestKindSubjugate = 1;
inline constexpr int32_t kQuestKindGather = 2;
inline constexpr int32_t kQuestKindTransport = 4;

struct QuestState {
    int32_t questId = 0;  // 0: none
    uint8_t state = kQuestStateNone;
    int32_t clientNpc = 0;
    int32_t fromNpc = 0;  // transport quests: who hands out the goods
    int32_t toNpc = 0;    // transport quests: who receives them
    std::array<int32_t, 3> places{};   // map ids, 0 = none
    std::array<int32_t, 3> targets{};  // monster or item ids, 0 = none
    std::array<int32_t, 3> leastCounts{};
    std::array<int32_t, 3> mostCounts{};
    std::array<int32_t, 3> currentCounts{};
    int32_t questPoints = 0;
    int32_t timeLimit = 0;  // minutes; negative: no limit
    int32_t adjustTime = 0;
    int32_t keptValue = 0;
    int32_t expReward = 0;
    int32_t jobExpReward = 0;
    int32_t goldReward = 0;

    friend bool operator==(const QuestState&, const QuestState&) = default;
};

QuestState& GetOwnQuestState();

// The quests the server offers for the quest list, in offer order; the row
// is the list row showing the quest, -1 while the filter hides it.
struct QuestOffer {
    int32_t questId = 0;
    int32_t row = -1;
};
std::vector<QuestOffer>& GetQuestOfferList();
