#include "tools/realm/account_peer.h"

#include "nmw/pack.h"
#include "session/account_msg_ids.h"
#include "session/lobby_msg_ids.h"

namespace {

constexpr int kAccountVersion = 1000;
// The answer to a keep-alive: the client's link counts as idle, and is closed
// after five minutes, while nothing arrives from the server.
constexpr uint16_t kAccountKeepAliveAnswer = 11;

}  // namespace

AccountPeer::AccountPeer(int port) : RealmPeer(port, kAccountVersion) { traceServer = realm::RecordServer::Account; }

void AccountPeer::OnMessage(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) {
    switch (id) {
        case kAccountMsgVersion:
            AnswerVersion(connection, record, length, kAccountMsgVersionAnswer, kAccountMsgChallenge);
            break;
        case kAccountMsgLogin:
            AnswerLogin(connection, record, length);
            break;
        case kAccountMsgPortalLogin:
            if (AnswerPortalLogin(connection, record, length, kAccountMsgLoginResult)) SendServerList(connection);
            break;
        case kAccountMsgGuestIdRequest: {  // guest id request: the realm hands out no guest ids
            if (script.dropAt == RealmStage::GuestId) {
                Drop(connection);
                break;
            }
            RealmRecord answer(kAccountMsgGuestIdResult);
            answer.U32(static_cast<uint32_t>(-999)).Text("").Text("").Text("guest ids are not offered here");
            Send(connection, answer);
            break;
        }
        case kLobbyMsgGuestIdRequest:  // the lobby's request, when both connections come here
            if (script.dropAt == RealmStage::GuestId) Drop(connection);
            break;
        case kAccountMsgKeepAlive:
            Send(connection, RealmRecord(kAccountKeepAliveAnswer).U32(0));
            break;
        default:
            break;  // the notices 47 and 49 are only recorded
    }
}

void AccountPeer::AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length) {
    if (RealmPeer::AnswerLogin(connection, record, length, kAccountMsgLoginResult)) SendServerList(connection);
}

void AccountPeer::SendServerList(NmwConnHandle connection) {
    Send(connection, RealmRecord(kAccountMsgServerListClear));
    for (const RealmServerEntry& s : servers) {
        RealmRecord entry(kAccountMsgServerListEntry);
        entry.Text(s.name).Text(s.address);
        Send(connection, entry);
    }
    Send(connection, RealmRecord(kAccountMsgServerListEnd));
    if (script.dropAt == RealmStage::WorldList) Drop(connection);
}
