#include "session/ranking_requests.h"

namespace {
int32_t g_pvpRequests = 0;
int32_t g_fishRequests = 0;
}  // namespace

// The lobby message set is not built yet: the requests are counted only.
void RequestPvpRanking() { ++g_pvpRequests; }
void RequestFishRanking() { ++g_fishRequests; }
int32_t GetPvpRankingRequests() { return g_pvpRequests; }
int32_t GetFishRankingRequests() { return g_fishRequests; }
