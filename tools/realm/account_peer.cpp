#include "tools/realm/account_peer.h"

#include "nmw/pack.h"

namespace {

constexpr int kAccountVersion = 1000;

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
        case 35:
            AnswerPortalLogin(connection, record, length, 36);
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
    if (!RealmPeer::AnswerLogin(connection, record, length, 36)) return;
    Send(connection, RealmRecord(50));
    for (const RealmServerEntry& s : servers) {
        RealmRecord entry(51);
        entry.Text(s.name).Text(s.address);
        Send(connection, entry);
    }
    Send(connection, RealmRecord(52));
}
