/*
 * Sends the ranking requests over the lobby connection and keeps running counts of the PVP and
 * fishing menu commands.
 */
#include "session/ranking_requests.h"

#include "session/lobby_session.h"

namespace {
int32_t g_pvpRequests = 0;
int32_t g_fishRequests = 0;
}  // namespace

int32_t SendPvpRankingRequest() { return SendLobbyMsg<LobbyPvpRankingRequestMsg>(); }
int32_t SendFishRankingRequest() { return SendLobbyMsg<LobbyFishRankingRequestMsg>(); }
int32_t SendAbyssRankingRequest(int32_t page) { return SendLobbyMsg<LobbyAbyssRankingRequestMsg>(page); }

void RequestPvpRanking() {
    // Counted before the send, whose result is dropped, so a failed send counts too.
    ++g_pvpRequests;
    SendPvpRankingRequest();
}

void RequestFishRanking() {
    ++g_fishRequests;
    SendFishRankingRequest();
}

int32_t GetPvpRankingRequests() { return g_pvpRequests; }
int32_t GetFishRankingRequests() { return g_fishRequests; }
