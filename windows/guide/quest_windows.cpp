#include "windows/guide/quest_windows.h"

#include "chara/quest_state.h"

CQuestListWnd& CQuestListWnd::Instance() {
    static CQuestListWnd window;
    return window;
}

void CQuestListWnd::ReplaceOffered(const uint32_t* ids, int32_t count) {
    offered_.clear();
    for (int32_t i = 0; i < count; ++i) offered_.push_back({ids[i], -1});
}

void CQuestListWnd::Reset() { *this = CQuestListWnd{}; }

CQuestInfoWnd& CQuestInfoWnd::Instance() {
    static CQuestInfoWnd window;
    return window;
}

void CQuestInfoWnd::Show(const QuestState& state) {
    shown = &state;
    detailRedraws += 2;
}

void CQuestInfoWnd::Reset() { *this = CQuestInfoWnd{}; }

void RefreshQuestWindows() {
    CQuestInfoWnd& info = CQuestInfoWnd::Instance();
    if (info.exists) info.Show(GetOwnQuestState());
    CQuestListWnd::Instance().Rebuild();
}
