#pragma once
// Chat rooms and minigame rooms over the lobby connection: the room the
// player is in, the senders and the handlers of the room messages.
#include <cstdint>
#include <string>

#include "session/lobby_msg_ids.h"
#include "session/lobby_room_send.h"
#include "session/message_layout.h"
#include "game/member_manager.h"

// The room the player is in: the member lists' records.
using RoomInfo = ChatRoomInfo;
RoomInfo& ChatroomInfo();
RoomInfo& MiniGameRoomInfo();

// The minigame side: the current room id and the game windows' settings.
struct MiniGameSetting {
    int32_t roomId = 0;
    int16_t roomId16 = 0;
    uint8_t mode = 0;
    int32_t members = 0;
    int32_t setting2 = 0;
    uint32_t setting3 = 0;
    int32_t optionValue = 0;  // the stake of setting 2's game count (0 when the type has none)
    int32_t minigameKind = 0;
};
MiniGameSetting& GetMiniGameSetting();

// The recruitment board's page request on its chat room tab: skipped while a
// request is pending.
int32_t RequestChatroomPage(uint32_t page);

int32_t OnChatroomCreateResult(const RecordView<LobbyChatroomCreateResultMsg>& msg);          // 301
int32_t OnChatroomEnterResult(const RecordView<LobbyChatroomEnterResultMsg>& msg);            // 306
int32_t OnChatroomLeaveResult(const RecordView<LobbyChatroomLeaveResultMsg>& msg);            // 311
int32_t OnChatroomList(const RecordView<LobbyChatroomListMsg>& msg);                          // 316
int32_t OnChatroomMessage(const RecordView<LobbyChatroomLineMsg>& msg);                       // 321
int32_t OnMiniGameChatroomCreateResult(const RecordView<LobbyMiniRoomCreateResultMsg>& msg);  // 381
int32_t OnMiniGameChatroomEnterResult(const RecordView<LobbyMiniRoomEnterResultMsg>& msg);    // 386
int32_t OnMiniGameChatroomLeaveResult(const RecordView<LobbyMiniRoomLeaveResultMsg>& msg);    // 388
int32_t OnMiniGameChatroomList(const RecordView<LobbyMiniRoomListMsg>& msg);                  // 391
int32_t OnMiniGameChatroomMessage(const RecordView<LobbyMiniRoomLineMsg>& msg);               // 396
int32_t OnMiniGameError(const RecordView<LobbyMiniGameErrorMsg>& msg);                        // 411
