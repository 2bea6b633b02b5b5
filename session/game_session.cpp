#include "session/game_session.h"

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "app/logout_sequence.h"
#include "app/server_change.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "nmw/core.h"
#include "nmw/pack.h"
#include "nmw/proto.h"
#include "session/game_dispatch.h"
#include "session/sessions.h"
#include "ui/framework/msg_box.h"
#include "windows/login/chara_select.h"

namespace {

constexpr int32_t kSendNoRoom = -1;
constexpr int32_t kLampGameConnection = 2;
constexpr int32_t kLampGameLogin = 3;
constexpr uint32_t kLostBoxMs = 30000;

void SetLamp(int32_t index, int32_t state) {
    CDesktop& desktop = GetDesktop();
    if (desktop.IsCreated()) desktop.SetConnectionLamp(index, state);
}

// Builds a record of only its id.
int32_t SendEmpty(uint16_t id) {
    uint8_t record[2];
    const int n = nmw_push_u16(record, 0, sizeof record, id);
    return SendGameServerRecord(record, n);
}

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
    if (ConnectLink(s.link, host, port) != 0) return 1;
    SetLamp(kLampGameConnection, 1);
    s.npcAccess = 0;
    AdvanceConnectWaitTask(1);
    return 0;
}

void DisconnectGameServer() { DisconnectLink(GetGameSession().link); }

void LogoutGameServer() {
    GameSession& s = GetGameSession();
    SetLamp(kLampGameLogin, 0);
    if (IsLinkConnected(s.link)) {
        SendEmpty(kGameMsgLogout);
        s.link.closeRequested = 1;
    } else {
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
    if (length < 0) return length;
    if (nmw_conn_writable(conn) < length) return kSendNoRoom;
    // The room was checked; a refusal still means nothing went out.
    return nmw_send_record(conn.conn, conn.serial, record, length) < 0 ? kSendNoRoom : 0;
}

int32_t SendGameServerVersion() {
    SetGameLoginState(kSessionVersionSent);
    uint8_t record[10];
    int n = nmw_push_u16(record, 0, sizeof record, kGameMsgVersion);
    n = nmw_push_u32(record, n, sizeof record, kGameProtocolVersion);
    n = nmw_push_u32(record, n, sizeof record, kGameClientIdNumber);
    return SendGameServerRecord(record, n);
}

int32_t SendGameServerKeepAlive() { return SendEmpty(kGameMsgKeepAlive); }

int32_t SendLogoutRequest(int32_t mode) {
    uint8_t record[3];
    int n = nmw_push_u16(record, 0, sizeof record, kGameMsgLogoutRequest);
    n = nmw_push_u8(record, n, sizeof record, static_cast<uint8_t>(mode));
    return SendGameServerRecord(record, n);
}

int32_t SendCharaDetailRequest(NmwConnHandle conn, uint32_t charaId) {
    uint8_t record[6];
    int n = nmw_push_u16(record, 0, sizeof record, kGameMsgCharaDetailRequest);
    n = nmw_push_u32(record, n, sizeof record, charaId);
    return SendGameServerRecordOn(conn, record, n);
}

int OnGameServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    if (!IsValidMessageRecord(record, length)) return 0;
    return ParseGameServerMessage(conn, serial, record, length);
}

void OnGameServerClosed(conn_t*, uint32_t, int) {
    GameSession& s = GetGameSession();
    SetLamp(kLampGameConnection, 0);
    nmw_conn_clear(&s.link.connection);
    if (IsServerChangeInProgress() || s.link.closeRequested != 0) return;
    if (TaskNode* select = FindCharaSelectTask()) {
        Task_SendMessage(select, 0, kTaskMsgNotification, kCharaSelectMsgConnectionLost, 0);
    } else {
        StartLogoutSequence(0, 0);
        s.link.closeRequested = 1;
    }
    const std::u16string* text = GetTextTable().Find("GAME_SMSG_RECV_DISCONNECT_GAMESV_TEXT");
    ShowMsgBox(nullptr, text ? text->c_str() : u"", false, 0, kLostBoxMs, 0, 0, nullptr, 1);
}
