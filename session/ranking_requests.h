#pragma once
// Ranking requests sent over the lobby connection when their windows open.
#include <cstdint>

// Lobby messages 370 (PVP), 540 (fishing) and 560 (abyss teams, one page);
// the lobby sender's result.
int32_t SendPvpRankingRequest();
int32_t SendFishRankingRequest();
int32_t SendAbyssRankingRequest(int32_t page);

// The menu commands of the two ranking windows: each sends its request and
// counts it (the windows' tests read the counts).
void RequestPvpRanking();
void RequestFishRanking();
int32_t GetPvpRankingRequests();
int32_t GetFishRankingRequests();
