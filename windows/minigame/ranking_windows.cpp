/*
 * Supplies the one shared ranking window, built on the first call.
 */
#include "windows/minigame/ranking_windows.h"

CPVPRankingWnd& CPVPRankingWnd::GetInstance() {
    static CPVPRankingWnd wnd;
    return wnd;
}
