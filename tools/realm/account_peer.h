#pragma once
// The account server of the local test realm: version 1000, challenge, login
// with a checked digest, and the server list that leads to the lobby.
#include <string>
#include <vector>

#include "tools/realm/realm_peer.h"

struct RealmServerEntry {
    std::string name;
    std::string address;  // "host:port[,host:port...]"
};

class AccountPeer : public RealmPeer {
public:
    explicit AccountPeer(int port = 0);
    // Sent after a successful login (plain or partner portal) as messages 50,
    // 51 per entry and 52.
    std::vector<RealmServerEntry> servers;

protected:
    void OnMessage(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) override;

private:
    void AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length);
    // Messages 50, 51 per entry and 52, after either login.
    void SendServerList(NmwConnHandle connection);
};
