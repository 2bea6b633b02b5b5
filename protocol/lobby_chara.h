#pragma once
// Character list, creation, deletion and selection through the lobby.
#include <cstdint>

#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"

struct RecordArgs;

// Race whose job is shown as kDemJob in the character list.
constexpr uint8_t kDemRace = 3;
constexpr uint8_t kDemJob = 156;

int32_t SendLobbyCharaCreate(int32_t slot, const char16_t* name, uint8_t race, uint8_t sex, int32_t hair_style,
                             uint8_t hair_color, uint16_t face);
// The key goes out as its lower-case MD5 hex text, or as typed with the
// partner-portal login on a partner tab.
int32_t SendLobbyCharaDelete(int32_t slot, const char16_t* key);
int32_t SendLobbyCharaSelect(int32_t slot);

int32_t OnLobbyCharaList(const RecordArgs& args);          // 40
int32_t OnLobbyCharaEquipList(const RecordArgs& args);     // 41
int32_t OnLobbyCharaCreateResult(const RecordView<LobbyCharaCreateResultMsg>& msg);  // 161
int32_t OnLobbyCharaDeleteResult(const RecordView<LobbyCharaDeleteResultMsg>& msg);  // 166
int32_t OnLobbyCharaSelectResult(const RecordView<LobbyCharaSelectResultMsg>& msg);  // 168
