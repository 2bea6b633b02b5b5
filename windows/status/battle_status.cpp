#include "windows/status/battle_status.h"

namespace {
int32_t g_battleStatusOpens = 0;
std::vector<int32_t> g_infoUpdates;
std::vector<int32_t> g_infoCloses;
}  // namespace

void OpenBattleStatusWnd() { ++g_battleStatusOpens; }
int32_t GetBattleStatusWndOpenCount() { return g_battleStatusOpens; }

void UpdateCharaInfoWndsFor(int32_t objectId) { g_infoUpdates.push_back(objectId); }
const std::vector<int32_t>& GetCharaInfoWndUpdates() { return g_infoUpdates; }

void CloseCharaInfoWndsFor(int32_t objectId) { g_infoCloses.push_back(objectId); }
const std::vector<int32_t>& GetCharaInfoWndCloses() { return g_infoCloses; }

void ResetStatusWindowRecords() {
    g_battleStatusOpens = 0;
    g_infoUpdates.clear();
    g_infoCloses.clear();
}
