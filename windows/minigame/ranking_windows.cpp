#include "windows/minigame/ranking_windows.h"

CFishRankingWnd& CFishRankingWnd::GetInstance() {
    static CFishRankingWnd wnd;
    return wnd;
}

void OpenFishRankingWindow() { CFishRankingWnd::GetInstance().open = true; }
