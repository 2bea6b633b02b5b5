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

// Relayed to the game server as its message 6878 (server to client).
enum : uint16_t {
    kLobbyMsgRingEmblemRelay = 261,
};

// Ranking requests (client to server).
enum : uint16_t {
    kLobbyMsgPvpRankingRequest = 370,
    kLobbyMsgFishRankingRequest = 540,
    kLobbyMsgAbyssRankingRequest = 560,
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
using LobbyPvpRankingRequestMsg = wire::Msg<kLobbyMsgPvpRankingRequest>;
using LobbyFishRankingRequestMsg = wire::Msg<kLobbyMsgFishRankingRequest>;
using LobbyAbyssRankingRequestMsg = wire::Msg<kLobbyMsgAbyssRankingRequest, wire::u16>;
using LobbyPortalLoginMsg = wire::Msg<kLobbyMsgPortalLogin, wire::bytes<64>, wire::bytes<64>, wire::u32, wire::u8>;

// Layouts of the received messages the session handles, with named fields.
struct LobbyAccountNumber : wire::u32 {};
struct LobbyGuestLimitKind : wire::u32 {};
struct LobbyGuestLimitTime : wire::u32 {};
struct LobbyLoginKey : wire::bytes<64> {};
struct LobbyLoginDetail : wire::bytes<32> {};
struct WaitFlag : wire::u32 {};
struct ServerFound : wire::u8 {};
struct ServerHost : wire::bytes<32> {};
struct ServerPort : wire::u32 {};
struct MapId : wire::u32 {};
struct DeleteResult : wire::u8 {};
using LobbyVersionAnswerMsg = wire::Msg<kLobbyMsgVersionAnswer, field::Version, wire::u32>;
using LobbyChallengeMsg = wire::Msg<kLobbyMsgChallenge, field::Challenge1, field::Challenge2>;
using LobbyGuestLoginResultMsg = wire::Msg<kLobbyMsgGuestLoginResult, field::Result, LobbyAccountNumber,
                                           LobbyGuestLimitKind, LobbyGuestLimitTime>;
using LobbyGameEntryReadyMsg = wire::Msg<kLobbyMsgGameEntryReady>;
using LobbyServerChangeAnswerMsg = wire::Msg<kLobbyMsgServerChangeAnswer, WaitFlag>;
using LobbyGameServerAddressMsg = wire::Msg<kLobbyMsgGameServerAddress, ServerFound, ServerHost, ServerPort>;
using LobbyLoginResultMsg = wire::Msg<kLobbyMsgLoginResult, field::Result, LobbyAccountNumber, LobbyLoginKey,
                                      LobbyLoginDetail>;
using LobbyCharaCreateResultMsg = wire::Msg<kLobbyMsgCharaCreateResult, field::Result>;
using LobbyCharaDeleteResultMsg = wire::Msg<kLobbyMsgCharaDeleteResult, DeleteResult>;
using LobbyCharaSelectResultMsg = wire::Msg<kLobbyMsgCharaSelectResult, MapId>;
using LobbyRingEmblemRelayMsg = wire::Msg<kLobbyMsgRingEmblemRelay, wire::u32>;
