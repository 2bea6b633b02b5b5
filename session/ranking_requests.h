#pragma once
// Ranking requests sent over the lobby connection when their windows open.
#include <cstdint>

void RequestPvpRanking();
void RequestFishRanking();
// Requests made so far (for the windows' tests).
int32_t GetPvpRankingRequests();
int32_t GetFishRankingRequests();
