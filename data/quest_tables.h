#pragma once
// Quests and the details of their tasks (subjugate, gather, transport).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct QuestRecord {
    int32_t id = 0;
    std::u16string name;
    int32_t kind = 0;
    int32_t detailId = 0;
    int32_t timeLimit = 0;  // negative: no limit
    int32_t rewardItemId = 0;  // -1: a reward whose item the file leaves unnamed
    int32_t rewardItemCount = 0;
    int32_t value11 = 0, value12 = 0, value13 = 0;
};

struct QuestDetailRecord {
    int32_t id = 0;
    int32_t kind = 0;  // 1 subjugate, 2 gather, 4 transport
    int32_t param1 = 0;
    int32_t expKind = 0;
    int32_t expValue = 0;
    int32_t param2 = 0;
    int32_t jobExpKind = 0;
    int32_t jobExpValue = 0;
    int32_t param3 = 0, param4 = 0, param5 = 0;
    int32_t materialReward = 0;
    int32_t epReward = 0;
    int32_t cpReward = 0;
    int32_t extra[3] = {};
    int32_t targetIds[3] = {};
    int32_t targetMin[3] = {};
    int32_t targetMax[3] = {};
    int32_t transportValue1 = 0, transportValue2 = 0;
    int32_t gatherOption = 0;
};

class CQuestContainer {
public:
    // Empties the quest map when the text holds a row.
    bool LoadQuests(const char* text, size_t size);
    // The detail files add to (and overwrite within) one detail map.
    bool LoadTransport(const char* text, size_t size);
    bool LoadGather(const char* text, size_t size);
    bool LoadSubjugate(const char* text, size_t size);
    void ClearDetails() { details_.clear(); }
    const QuestRecord* FindQuest(int32_t id) const;
    const QuestDetailRecord* FindDetail(int32_t id) const;
    static CQuestContainer& Instance();

private:
    std::map<int32_t, QuestRecord> quests_;
    std::map<int32_t, QuestDetailRecord> details_;
};
