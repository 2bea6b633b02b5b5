#include "game/player_actions.h"

namespace {
int32_t g_actionMode = 0;
std::u16string g_lastBalloon;
int32_t g_balloons = 0;
}  // namespace

bool IsPlayerInActionMode() { return g_actionMode != 0; }
void SetPlayerActionMode(int32_t mode) { g_actionMode = mode; }
void ResetPlayerActionState() { g_actionMode = 0; }

void ShowChatBalloon(int32_t, const std::u16string& text, int32_t, int32_t, int32_t) {
    g_lastBalloon = text;
    ++g_balloons;
}
const std::u16string& GetLastChatBalloonText() { return g_lastBalloon; }
int32_t GetChatBalloonCount() { return g_balloons; }
