#include "tools/realm/account_peer.h"

#include "nmw/pack.h"

namespace {

constexpr int kAccountVersion = 1000;
constexpr uint32_t kRealmAccountNumber = 4242;

}  // namespace

AccountPeer::AccountPeer(int port) : RealmPeer(port, kAccountVersion) {}

void AccountPeer::OnMessage(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) {
    switch (id) {
        case 1:
            AnswerVersion(connection, record, length, 2, 30);
            break;
        case 31:
            AnswerLogin(connection, record, length);
            break;
        case 53: {  // guest id request: the realm hands out no guest ids
            RealmRecord answer(54);
            answer.U32(static_cast<uint32_t>(-999)).Text("").Text("").Text("guest ids are not offered here");
            Send(connection, answer);
            break;
        }
        default:
            break;  // keep-alive (10) and the notices 47 and 49 are only recorded
    }
}

void AccountPeer::AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length) {
    const int32_t result = CheckLoginRecord(connection, record, length);
    RealmRecord answer(36);
    answer.U32(static_cast<uint32_t>(result)).U32(kRealmAccountNumber).Text(result == 0 ? loginKey : "").Text("");
    if (ScriptedFault(RealmStage::Login, connection, answer)) return;
    Send(connection, answer);
    if (result != 0) return;
    Send(connection, RealmRecord(50));
    for (const RealmServerEntry& s : servers) {
        RealmRecord entry(51);
        entry.Text(s.name).Text(s.address);
        Send(connection, entry);
    }
    Send(connection, RealmRecord(52));
}
