#include "windows/minigame/ranking_windows.h"

CPVPRankingWnd& CPVPRankingWnd::GetInstance() {
    static CPVPRankingWnd wnd;
    return wnd;
}

CFishRankingWnd& CFishRankingWnd::GetInstance() {
    static CFishRankingWnd wnd;
    return wnd;
}

void OpenFishRankingWindow() { CFishRankingWnd::GetInstance().open = true; }
