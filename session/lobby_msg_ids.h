#pragma once
// Lobby message ids, each named once, and the layouts of the messages the
// client sends to the lobby server (one row per id).
#include <cstdint>

#include "session/message_layout.h"

// Lobby message ids (client to server).
enum : uint16_t {
    kLobbyMsgVersion = 1,
    kLobbyMsgKeepAlive = 10,
    kLobbyMsgLogin = 31,
    kLobbyMsgGameLoginNotice = 42,
    kLobbyMsgServerChangeRequest = 48,
    kLobbyMsgGameServerRequest = 50,
    kLobbyMsgPortalLogin = 280,
};
// Lobby message ids (server to client).
enum : uint16_t {
    kLobbyMsgVersionAnswer = 2,
    kLobbyMsgChallenge = 30,
    kLobbyMsgGuestLoginResult = 32,
    kLobbyMsgGameEntryReady = 43,
    kLobbyMsgServerChangeAnswer = 49,
    kLobbyMsgGameServerAddress = 51,
    kLobbyMsgLoginResult = 281,
};

// Character messages (both directions).
enum : uint16_t {
    kLobbyMsgCharaList = 40,
    kLobbyMsgCharaEquipList = 41,
    kLobbyMsgCharaCreate = 160,
    kLobbyMsgCharaCreateResult = 161,
    kLobbyMsgCharaDelete = 165,
    kLobbyMsgCharaDeleteResult = 166,
    kLobbyMsgCharaSelect = 167,
    kLobbyMsgCharaSelectResult = 168,
};

using LobbyVersionMsg = wire::Msg<kLobbyMsgVersion, wire::u32, wire::u32>;
using LobbyKeepAliveMsg = wire::Msg<kLobbyMsgKeepAlive, wire::u32>;
using LobbyGameLoginNoticeMsg = wire::Msg<kLobbyMsgGameLoginNotice, wire::u32>;
using LobbyServerChangeRequestMsg = wire::Msg<kLobbyMsgServerChangeRequest>;
using LobbyGameServerRequestMsg = wire::Msg<kLobbyMsgGameServerRequest, wire::u32>;
using LobbyCharaCreateMsg = wire::Msg<kLobbyMsgCharaCreate, wire::u8, wire::bytes<32>, wire::u8, wire::u8, wire::u16,
                                      wire::u8, wire::u16>;
using LobbyCharaDeleteMsg = wire::Msg<kLobbyMsgCharaDelete, wire::u8, wire::bytes<256>>;
using LobbyCharaSelectMsg = wire::Msg<kLobbyMsgCharaSelect, wire::u8>;
using LobbyPortalLoginMsg = wire::Msg<kLobbyMsgPortalLogin, wire::bytes<64>, wire::bytes<64>, wire::u32, wire::u8>;
