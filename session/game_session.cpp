/*
 * Keeps one game-server session for the whole process and runs its connection through the generic
 * link helpers. A connect resets the per-connection state, incoming records pass a validity check
 * on their way to the message parser, and a close ends in OnGameServerClosed. Logging out sends a
 * message and sets closeRequested, and that flag later tells the close callback that the loss was
 * expected, so that it shows no message box.
 */
#include "session/game_session.h"

#include "core/text/text_table.h"
#include "nmw/core.h"
#include "nmw/pack.h"
#include "nmw/proto.h"
#include "services/desktop_view.h"
#include "services/logout_request.h"
#include "services/server_change_view.h"
#include "session/game_dispatch.h"
#include "session/game_send_layouts.h"
#include "session/sessions.h"
#include "session/session_views.h"

namespace {

constexpr int32_t kLampGameConnection = 2;
constexpr int32_t kLampGameLogin = 3;
constexpr uint32_t kLostBoxMs = 30000;

void SetLamp(int32_t index, int32_t state) { SetConnectionLamp(index, state); }

}  // namespace

GameSession& GetGameSession() {
    static GameSession session;
    return session;
}

int32_t CreateGameServerContext(int32_t options) {
    return CreateLinkContext(GetGameSession().link, options, kGameParseCount, OnGameServerClosed, OnGameServerRecord);
}

void DestroyGameServerContext() { DestroyLinkContext(GetGameSession().link); }
bool HasGameServerContext() { return GetGameSession().link.context != nullptr; }

int32_t ConnectGameServer(const char* host, int32_t port) {
    GameSession& s = GetGameSession();
    // On failure nothing below runs, so the lamp, npcAccess and lastMove keep their earlier
    // values.
    if (ConnectLink(s.link, host, port) != 0) return 1;
    SetLamp(kLampGameConnection, 1);
    s.npcAccess = 0;
    // Puts sent back to false, so a move from the previous connection does not count as the last
    // one sent.
    s.lastMove = GameMoveFilter{};
    NotifyConnectWaitProgress(1);
    return 0;
}

void DisconnectGameServer() { DisconnectLink(GetGameSession().link); }

void LogoutGameServer() {
    GameSession& s = GetGameSession();
    SetLamp(kLampGameLogin, 0);
    if (IsLinkConnected(s.link)) {
        SendGameMsg<LogoutMsg>();
        s.link.closeRequested = 1;
    } else {
        // With no connection no close callback will follow, so the connection lamp goes out here;
        // otherwise OnGameServerClosed turns it off.
        SetLamp(kLampGameConnection, 0);
    }
}

bool IsGameServerConnected() { return IsLinkConnected(GetGameSession().link); }
bool IsGameServerWritable() { return IsLinkWritable(GetGameSession().link); }

int32_t GetGameLoginState() { return GetSessionStateBlock().gameState; }
void SetGameLoginState(int32_t state) { GetSessionStateBlock().gameState = state; }

int32_t GetGameServerTime() {
    return GetGameSession().clockBase + static_cast<int32_t>(GetSessionStateBlock().runningTime);
}

int32_t SendGameServerRecord(const uint8_t* record, int32_t length) {
    return SendGameServerRecordOn(GetGameSession().link.connection, record, length);
}

int32_t SendGameServerRecordOn(NmwConnHandle conn, const uint8_t* record, int32_t length) {
    return SendRecordBytes(conn, record, length);
}

int32_t SendGameServerVersion() {
    // Set before the send and not put back if the send fails; the caller sees that in the result.
    SetGameLoginState(kSessionVersionSent);
    return SendGameMsg<VersionMsg>(kGameProtocolVersion, kGameClientIdNumber);
}

int32_t SendGameServerKeepAlive() { return SendGameMsg<KeepAliveMsg>(); }

int32_t SendLogoutRequest(int32_t mode) { return SendGameMsg<LogoutRequestMsg>(mode); }

int32_t SendCharaDetailRequest(NmwConnHandle conn, uint32_t charaId) {
    return SendGameMsgOn<CharaDetailRequestMsg>(conn, charaId);
}

int OnGameServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    if (!IsValidMessageRecord(record, length)) return 0;
    return ParseGameServerMessage(conn, serial, record, length);
}

void OnGameServerClosed(conn_t* conn, uint32_t serial, int) {
    GameSession& s = GetGameSession();
    // The close of a connection that a reconnect already replaced changes
    // nothing, as for the account and lobby links.
    if (!IsLinkConnection(s.link, conn, serial)) return;
    SetLamp(kLampGameConnection, 0);
    // Done before the early return below, so an expected close also leaves no old handle for the
    // senders to write to.
    nmw_conn_clear(&s.link.connection);
    if (IsServerChangeRunning() || s.link.closeRequested != 0) return;
    // When character select takes the notice, no logout is requested and closeRequested stays 0;
    // the box is shown in both cases.
    if (!NotifyCharaSelect(kCharaSelectMsgConnectionLost)) {
        RequestLogout(0, 0);
        s.link.closeRequested = 1;
    }
    const std::u16string* text = GetTextTable().Find("GAME_SMSG_RECV_DISCONNECT_GAMESV_TEXT");
    ShowSessionMsgBox(text ? *text : std::u16string(), false, kLostBoxMs);
}
