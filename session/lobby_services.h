#pragma once
// Single lobby services: the guest-id request and its answer, and the notice
// of a finished social post.
#include <cstdint>

#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"

// 359: the protocol version and the text (UTF-8, with its zero byte).
int32_t SendLobbyGuestIdRequest(const char* text);
// 555: the time of the post (seconds since 1970, low 32 bits).
int32_t SendPostNotice(uint32_t time);
// 360: the lobby connection is closed first, then the answer is shown as the
// account server's.
int32_t OnLobbyGuestIdResult(const RecordView<LobbyGuestIdResultMsg>& msg);
// 371: the PVP ranking window gets one entry per value of the first list
// (job 156 for race 3) and is shown.
int32_t OnPvpRanking(const RecordView<LobbyPvpRankingMsg>& msg);
// 541: the fishing ranking window opens and takes the 30 places (values
// not above 0 kept as 0).
int32_t OnFishRanking(const RecordView<LobbyFishRankingMsg>& msg);
