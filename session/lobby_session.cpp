/*
 * Runs the client's side of the lobby connection on one LobbySession object. A context is created
 * first, then the link is connected; the server's challenge has to arrive before the login is
 * sent, and the login result opens the character selection or drops the connection. Records come
 * in through OnLobbyServerRecord, which passes valid ones to the parser, and the On... handlers
 * react to them. Later messages hand the player over to a game server, using the slot and map id
 * stored here beforehand. The lamps and LobbyLoginState show the progress to the rest of the
 * client.
 */
#include "session/lobby_session.h"

#include "services/desktop_view.h"
#include "services/guest_limit.h"
#include "services/logout_request.h"
#include "services/server_change_view.h"
#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "nmw/proto.h"
#include "session/entry_ready_send.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "session/lobby_dispatch.h"
#include "session/login_result_text.h"
#include "session/record_layout.h"
#include "session/send_text.h"
#include "session/server_link.h"
#include "session/sessions.h"
#include "session/session_views.h"

namespace {

// State of the one lobby session. The slot and the map id are set from outside through the
// accessors below and read when the server's messages arrive.
struct LobbySession {
    ServerLink link;
    int8_t selectedSlot = 0;
    int32_t serverChangeMapId = 0;
};

LobbySession& LobbySessionState() {
    static LobbySession session;
    return session;
}

constexpr size_t kMessageChars = 256;

void SetLobbyLamp(int32_t index, int32_t state) { SetConnectionLamp(index, state); }

// Login result of messages 281 and 32.
int32_t LobbyLoginResult(NmwConnHandle connection, int32_t result, const uint8_t* key, int32_t key_length,
                         const char* message) {
    if (result == 0) {
        SetLobbyLamp(kLampLobbyLogin, 2);
        LobbyLoginState() = kSessionLoggedIn;
        StoreLoginKey(key, key_length);
        // The fade is left out when the player is coming out of a game server or back to the
        // character selection.
        if (!IsLeavingGameServerNow() && !IsBackFromCharaSelect()) StartScreenFade(2, 1.0f, 0, 0);
        CreateCharaSelect();
        ClearChatLogLines();
        ClearJobChatLogLines();
        return 0;
    }
    ShowSessionBox(LoginResultText(result, ReceivedText(message, kMessageChars).c_str()));
    LobbyLoginState() = kSessionRefused;
    SetLobbyLamp(kLampLobbyLogin, 0);
    // Drops the connection the message came in on, which is passed along as a handle.
    DropConnection(connection);
    return 0;
}

}  // namespace

int32_t& LobbyLoginState() { return GetSessionStateBlock().lobbyState; }
int8_t GetSelectedCharaSlot() { return LobbySessionState().selectedSlot; }
void SetSelectedCharaSlot(int8_t slot) { LobbySessionState().selectedSlot = slot; }
int32_t& LobbyServerChangeMapId() { return LobbySessionState().serverChangeMapId; }

namespace {
// Function-local static, so the listener can be set during start-up whatever the order in which
// other static objects are built.
LobbyContextListener& ContextListener() {
    static LobbyContextListener listener = nullptr;
    return listener;
}
}  // namespace

void SetLobbyContextListener(LobbyContextListener listener) { ContextListener() = listener; }

int32_t CreateLobbyServerContext(int32_t options) {
    // The listener hears this before the context exists, so HasLobbyServerContext can still be
    // false inside it, and it is called whatever CreateLinkContext returns.
    if (ContextListener()) ContextListener()(true);
    return CreateLinkContext(LobbySessionState().link, options, kLobbyParseCount, OnLobbyServerClosed, OnLobbyServerRecord);
}

void DestroyLobbyServerContext() {
    // Told before the context is destroyed, while the link can still be used.
    if (ContextListener()) ContextListener()(false);
    DestroyLinkContext(LobbySessionState().link);
}
bool HasLobbyServerContext() { return LobbySessionState().link.context != nullptr; }

int32_t ConnectLobbyServer(const char* host, int32_t port) {
    // Any failure of ConnectLink is reported as 1, and the lamp then keeps its state.
    if (ConnectLink(LobbySessionState().link, host, port) != 0) return 1;
    SetLobbyLamp(kLampLobbyConnection, 1);
    return 0;
}

// Touches the connection lamp but neither the login lamp nor LobbyLoginState; callers that need
// those changed do it themselves.
void DisconnectLobbyServer() {
    DisconnectLink(LobbySessionState().link);
    SetLobbyLamp(kLampLobbyConnection, 0);
}

int32_t LogoutLobbyServer() {
    SetLobbyLamp(kLampLobbyLogin, 0);
    // Set before the disconnect, so that whatever the disconnect sets off already finds the close
    // marked as requested.
    LobbySessionState().link.closeRequested = 1;
    DisconnectLobbyServer();
    return 0;
}

bool IsLobbyServerConnected() { return IsLinkConnected(LobbySessionState().link); }
bool IsLobbyServerWritable() { return IsLinkWritable(LobbySessionState().link); }
bool IsLobbyServerClosing() {
    const ServerLink& link = LobbySessionState().link;
    // Both conditions are needed: dropped alone stays true for a handle that is no longer valid,
    // and a valid handle alone may be a live connection.
    return link.dropped != 0 && nmw_conn_is_valid(link.connection);
}

NmwConnHandle LobbyConnection() { return LobbySessionState().link.connection; }

int32_t SendLobbyServerVersion() { return SendLobbyMsg<LobbyVersionMsg>(kLobbyProtocolVersion, kLobbyClientId); }

int32_t SendLobbyServerLogin(const char* user_id, const char* password_text, const uint8_t hardware_address[6],
                             uint32_t token_flag) {
    SetLobbyLamp(kLampLobbyLogin, 1);
    return SendLinkLogin(LobbySessionState().link, kLobbyMsgLogin, user_id, password_text, hardware_address, token_flag);
}

int32_t SendLobbyPortalLogin(const char* user_id, const char* password_text, char letter, uint8_t code) {
    SetLobbyLamp(kLampLobbyLogin, 1);
    return SendLobbyMsg<LobbyPortalLoginMsg>(TextField(user_id), TextField(password_text),
                                             static_cast<int32_t>(static_cast<signed char>(letter)), code);
}

int32_t SendLobbyServerKeepAlive() { return SendLobbyMsg<LobbyKeepAliveMsg>(0); }

int32_t SendLobbyGameLoginNotice(int32_t slot) { return SendLobbyMsg<LobbyGameLoginNoticeMsg>(slot); }

int32_t SendLobbyServerChangeRequest() { return SendLobbyMsg<LobbyServerChangeRequestMsg>(); }

int32_t SendLobbyGameServerRequest(uint32_t map_id) { return SendLobbyMsg<LobbyGameServerRequestMsg>(map_id); }

int OnLobbyServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    // Malformed records are discarded here with 0, so the parser and the handlers behind it work
    // on checked records only.
    if (!IsValidMessageRecord(record, length)) return 0;
    return ParseLobbyServerMessage(NmwConnHandle{conn, serial}, record, length);
}

void OnLobbyServerClosed(conn_t* conn, uint32_t serial, int) {
    ServerLink& link = LobbySessionState().link;
    // A close can be reported for a connection that is no longer the link's. Pointer and serial
    // are both compared, and without this test such a report would turn off the lamps of the
    // current connection.
    if (!IsLinkConnection(link, conn, serial)) return;
    SetLobbyLamp(kLampLobbyConnection, 0);
    SetLobbyLamp(kLampLobbyLogin, 0);
    ReportLinkClosed(link);
}

int32_t OnLobbyServerProtocolVersion(const RecordView<LobbyVersionAnswerMsg>& msg) {
    // A matching version needs no action, since the login goes on with the server's challenge.
    if (msg.Get<field::Version>() != kLobbyProtocolVersion) {
        ShowSessionBox(LookupTextF("GAME_SMSG_LOGIN_ERR_PROTO_VERSION"));
        DisconnectLobbyServer();
        // Written after the disconnect so that refused is the state that remains.
        LobbyLoginState() = kSessionRefused;
    }
    return 0;
}

int32_t OnLobbyServerChallenge(const RecordView<LobbyChallengeMsg>& msg) {
    // The pair is kept in the link, where SendLinkLogin works with it. A login sent before this
    // point would have no challenge to answer.
    TakeChallenge(LobbySessionState().link, static_cast<int32_t>(msg.Get<field::Challenge1>()),
                  static_cast<int32_t>(msg.Get<field::Challenge2>()));
    LobbyLoginState() = kSessionLoginUnderWay;
    return 0;
}

int32_t OnLobbyServerLoginResult(const RecordView<LobbyLoginResultMsg>& msg) {
    const wire::ByteSpan key = msg.Get<LobbyLoginKey>();
    return LobbyLoginResult(msg.Connection(), static_cast<int32_t>(msg.Get<field::Result>()), key.data, key.count,
                            msg.Get<LobbyLoginDetail>().Text());
}

int32_t OnLobbyGuestLoginResult(const RecordView<LobbyGuestLoginResultMsg>& msg) {
    // A guest answer brings neither key nor message, so a refusal is explained by the result code
    // alone. The limit below is set whether or not the login was accepted.
    LobbyLoginResult(msg.Connection(), static_cast<int32_t>(msg.Get<field::Result>()), nullptr, 0, "");
    SetGuestIdLimit(msg.Get<LobbyGuestLimitKind>(), static_cast<int32_t>(msg.Get<LobbyGuestLimitTime>()));
    return 0;
}

int32_t OnLobbyRingEmblemRelay(const RecordView<LobbyRingEmblemRelayMsg>&) {
    SendRingEmblemRequest();
    return 0;
}

int32_t OnLobbyGameEntryReady(const RecordView<LobbyGameEntryReadyMsg>&) {
    // The answer goes to the game server, not the lobby. The slot must have been set with
    // SetSelectedCharaSlot by then; otherwise slot 0 is sent.
    SendGameEntryReady(LobbySessionState().selectedSlot, IsServerChangeRunning());
    return 0;
}

int32_t OnLobbyServerChangeAnswer(const RecordView<LobbyServerChangeAnswerMsg>& msg) {
    // As long as the server says wait, the same request is repeated. The first answer with flag 0
    // leads to the request for the recorded map, so LobbyServerChangeMapId has to be set before
    // the sequence starts.
    if (msg.Get<WaitFlag>() != 0) {
        SendLobbyServerChangeRequest();
    } else {
        SendLobbyGameServerRequest(static_cast<uint32_t>(LobbySessionState().serverChangeMapId));
    }
    return 0;
}

int32_t OnGameServerAddress(const RecordView<LobbyGameServerAddressMsg>& msg) {
    NotifyConnectWaitProgress(0);
    // Read before the connection attempt, so that both ways of failing are judged by the state in
    // which the message arrived.
    const bool selecting = IsCharaSelectRunning();
    // A negative flag means no server: a byte of 255 is read as -1, while 0 to 127 count as found.
    const bool not_found = static_cast<int8_t>(msg.Get<ServerFound>()) < 0;
    if (not_found) {
        ShowSessionBox(LookupTextF("GAME_LOGIN_NOT_FOUND_GMSV"));
    } else if (ConnectGameServer(msg.Get<ServerHost>().Text(), static_cast<int32_t>(msg.Get<ServerPort>())) != 1) {
        NotifyCharaSelect(kCharaSelectMsgGameConnecting);
        return 0;
    }
    if (selecting) {
        ShowSessionBox(LookupTextF("GAME_SMSG_CONNECTERROR_SAVER"));
        DisconnectGameServer();
        NotifyCharaSelect(kCharaSelectMsgConnectionLost);
    }
    // Reported with or without a running character selection, so that a waiting connection display
    // learns of the failure too.
    NotifyConnectWaitFailed();
    return 0;
}
