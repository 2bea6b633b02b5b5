#pragma once
// The lobby server of the local test realm: version 1018, challenge, login
// with a checked digest, the character list, creation and deletion,
// selection and the address of the game server.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/realm_peer.h"

struct RealmCharacter {
    std::string name;
    uint8_t race = 0;
    uint8_t sex = 0;
    uint8_t job = 1;
    uint32_t mapId = 10010000;
    uint8_t baseLevel = 1;
    std::vector<uint32_t> equipment;
};

class LobbyPeer : public RealmPeer {
public:
    explicit LobbyPeer(int port = 0);
    // Up to four characters, sent as messages 40 and 41 after the login.
    std::vector<RealmCharacter> characters;
    // The game server handed out for every map; an empty host answers "not
    // found" (flags 0x80).
    std::string gameHost = "127.0.0.1";
    int gamePort = 0;

protected:
    void OnMessage(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) override;

private:
    void AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length);
    void SendCharacterList(NmwConnHandle connection);
    void AnswerSelect(NmwConnHandle connection, const uint8_t* record, int length);
    // 160: a free slot below four and a name give the new character (result
    // 0, then the lists again); anything else -93.
    void AnswerCreate(NmwConnHandle connection, const uint8_t* record, int length);
    // 165: the key must be the MD5 text of an account's password (result 0,
    // the character removed and the lists sent again); else -100.
    void AnswerDelete(NmwConnHandle connection, const uint8_t* record, int length);
    void AnswerGameServer(NmwConnHandle connection);
};
