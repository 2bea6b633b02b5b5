#pragma once
// The quest windows as the quest messages drive them (least version): the
// offered-quest list of the list window, the copy of the quest state the
// information window shows, and how often each was refreshed.
#include <cstdint>
#include <vector>

struct QuestState;

struct OfferedQuest {
    uint32_t questId = 0;
    int32_t state = -1;
};

class CQuestListWnd {
public:
    static CQuestListWnd& Instance();
    void ReplaceOffered(const uint32_t* ids, int32_t count);
    const std::vector<OfferedQuest>& Offered() const { return offered_; }
    // The list rebuilt from the current state (the quest refresh).
    void Rebuild() { ++rebuilds_; }
    void RefreshTimer() { ++timerRefreshes_; }
    int32_t Rebuilds() const { return rebuilds_; }
    int32_t TimerRefreshes() const { return timerRefreshes_; }
    void Reset();

private:
    std::vector<OfferedQuest> offered_;
    int32_t rebuilds_ = 0;
    int32_t timerRefreshes_ = 0;
};

class CQuestInfoWnd {
public:
    static CQuestInfoWnd& Instance();
    bool exists = false;
    // The state as last copied and the redraws of its two detail controls.
    const QuestState* shown = nullptr;
    int32_t detailRedraws = 0;
    void Show(const QuestState& state);
    void Reset();
};

// The quest refresh after every change of the own quest state: the open
// information window copies the state and redraws its details, and the
// list is rebuilt.
void RefreshQuestWindows();
