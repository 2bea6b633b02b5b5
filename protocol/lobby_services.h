#pragma once
// Single lobby services: the guest-id request and its answer, the notice of
// a finished social post, rankings, the status-transfer list and gifts.
#include <cstdint>
#include <vector>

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

// 550: the search of the status-transfer list; more than 100 friend ids or
// 50 ring member ids give -2.
int32_t SendHartTransListRequest(uint16_t page, uint8_t flag, uint8_t lowest_level, uint8_t highest_level,
                                 uint8_t job_tab, const uint32_t* friend_ids, int32_t friend_count,
                                 const uint32_t* ring_member_ids, int32_t ring_member_count);
// The list window's search: the friend list's ids (when withFriends) and
// the given ring members' ids go out with the page, flag, level range and
// job filter.
struct HartTransSearch {
    uint16_t page = 0;
    uint8_t flag = 0;
    uint8_t lowestLevel = 1;
    uint8_t highestLevel = 1;
    uint8_t jobTab = 0;
    bool withFriends = true;
    std::vector<uint32_t> ringMemberIds;
};
int32_t RequestHartTransList(const HartTransSearch& search);
// 551: a result of 0 replaces the list's entries and opens (or refreshes) its window.
int32_t OnHartTransList(const RecordView<LobbyHartTransListMsg>& msg);
// 561: the manager takes the page; a result of 0 fills it and opens the
// ranking window.
int32_t OnAbyssRanking(const RecordView<LobbyAbyssRankingMsg>& msg);
// 500: the gift goes to the gift list (a gift id held already is ignored).
int32_t OnLobbyGift(const RecordView<LobbyGiftMsg>& msg);
