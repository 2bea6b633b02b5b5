#pragma once
// The lobby server of the local test realm: version 1018, challenge, login
// with a checked digest, the character list, creation and deletion,
// selection and the address of the game server.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/realm/card_table.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/realm_peer.h"

struct RealmCharacter {
    std::string name;
    uint8_t race = 0;
    uint8_t sex = 0;
    // The job the game server enters the character with (and the lobby's
    // list shows).
    uint8_t job = 0;
    uint32_t mapId = 10010000;
    // The levels the game server enters the character with.
    uint8_t baseLevel = realm::OwnStatusValues{}.level;
    std::vector<uint32_t> equipment;
    uint16_t hair = 0;
    uint8_t hairColor = 1;  // a colour with a name ("GAME_CHRMAKE_HAIRCL_01")
    uint16_t face = 0;
    uint8_t jobLevel = realm::OwnStatusValues{}.jobLevel;
    // The levels of the four job tiers; the job level goes to the tier of the
    // job (or to the joint job while one is set).
    std::array<uint8_t, 4> tierLevels = realm::OwnStatusValues{}.tierLevels;
    uint8_t jointJob = 0;  // 41 or 42; 0 without one
};

class LobbyPeer : public RealmPeer {
public:
    explicit LobbyPeer(int port = 0);
    // Up to four characters by slot (an empty name is a free slot), sent as
    // messages 40 and 41 after the login; creation fills a free slot and
    // deletion frees one for the rest of the run.
    std::vector<RealmCharacter> characters;
    // The game server handed out for every map; an empty host answers "not
    // found" (flags 0x80).
    std::string gameHost = "127.0.0.1";
    int gamePort = 0;
    // Ring emblems by ring id: version and image bytes. A request (265) for a
    // ring held here is answered with its image (266, result 0, flag 0); for
    // any other ring with result 1 at the asked version.
    struct Emblem {
        uint32_t version = 0;
        std::string image;
    };
    std::map<uint32_t, Emblem> emblems;
    // Other players of the world. A whisper to one comes back from them as
    // an answer (206) with the same text; their ids answer the id lookup
    // (53); a friend request for one is accepted (213, then 220); mail to
    // them is delivered (246 with 0). Unknown names and ids are refused.
    struct Player {
        uint32_t id = 0;
        std::string name;
    };
    std::vector<Player> players;
    // Friends the player has when the game starts (sent after the game login
    // notice, 213 and 220 each): state 0 is off line.
    struct StartFriend {
        uint32_t id = 0;
        std::string name;
        uint8_t state = 0;
        uint16_t job = 0, level = 0, jobLevel = 0;
        uint32_t mapId = 0;
        std::string comment;
    };
    std::vector<StartFriend> startFriends;
    // Mail and gifts waiting for the player, delivered once after the game
    // login notice (247 and 500 each).
    struct WaitingMail {
        uint32_t id = 0;
        uint32_t time = 0;
        std::string from, subject, body;
    };
    std::vector<WaitingMail> waitingMail;
    struct WaitingGift {
        uint32_t id = 0;
        uint32_t time = 0;
        std::string from, message;
        std::vector<uint32_t> items;
        std::vector<uint16_t> counts;
    };
    std::vector<WaitingGift> waitingGifts;
    // The read notices (248) the client sent, in order.
    std::vector<uint32_t> mailRead;
    // The times the client reported for its posts to the social service (555).
    std::vector<uint32_t> snsPostTimes;
    // A chat room of the world that the client finds in the list (id 1, ...);
    // with a password, an entry must give it.
    void AddChatroom(const std::string& title, const std::string& text, const std::string& password = "");
    struct Room {
        uint32_t id = 0;
        std::string title;
        std::string text;
        std::string password;
        // Minigame rooms: the owner, room size, players, games per series,
        // rules; Brandt's table seats the player against him on entry.
        std::string owner;
        uint16_t maxPlayers = 4;
        uint16_t players = 1;
        uint16_t games = 0;
        uint32_t rules = 0;
        bool brandtTable = false;
    };
    // The minigame rooms the client finds in its room list.
    const std::vector<Room>& Minirooms() const { return minirooms_; }
    // The minigame lobby lists two rooms after the game login: Brandt's card
    // table (joining it deals a game against him) and Marla's room with the
    // password "ace".
    bool cardLobby = false;
    void AddCardLobbyRooms();
    // The chat rooms as the client made, changed and listed them.
    const std::vector<Room>& Chatrooms() const { return chatrooms_; }
    // The titles of the chat rooms the client entered (made or joined), in order.
    std::vector<std::string> chatroomsEntered;
    // The whispers the client sent (addressee, text), in order.
    std::vector<std::pair<std::string, std::string>> whispersHeard;
    // Mail addressed to this name comes back to the client (247).
    std::string ownName = "Rowan";
    // The card game of the minigame room: the player against Brandt.
    RealmCardTable cardTable;
    // After the game login the player sits in the game room "Card table"
    // (as its owner) where Brandt greets them.
    bool cardRoom = false;
    // The slot of the last selection request (167) that named a character,
    // or -1.
    int selectedSlot = -1;
    // What the game server hands over for the selected character (its name,
    // looks and map; object id kOwnObjectIdBase + slot); the default
    // character without a selection.
    realm::EnteringCharacter SelectedCharacterEntry() const;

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
    void AnswerEmblem(NmwConnHandle connection, const uint8_t* record, int length);
    void AnswerIdLookup(NmwConnHandle connection, const uint8_t* record, int length);
    void AnswerWhisper(NmwConnHandle connection, const uint8_t* record, int length);
    void AnswerFriendRequest(NmwConnHandle connection, const uint8_t* record, int length);
    void AnswerFriendDelete(NmwConnHandle connection, const uint8_t* record, int length);
    void AnswerMail(NmwConnHandle connection, const uint8_t* record, int length);
    // Rooms: a created room is entered by its maker as owner; lines are
    // sent back to the room (from ownName); lists hold every room; the
    // owner's change (302) renames the room the client is in (306, result 2).
    void AnswerRoom(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length);
    uint32_t chatroomIn_ = 0;
    std::vector<Room> chatrooms_;
    std::vector<Room> minirooms_;
    // 359: a new guest account ("guest<n>", password "pwguest<n>") for a
    // client of version 1018; -1 for another version.
    void AnswerGuestId(NmwConnHandle connection, const uint8_t* record, int length);
    int guestIds_ = 0;
    // The card game room's table (410 start, 412 ready, 426 trade, 430 play).
    void AnswerCardGame(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length);
    void SendCardRoom(NmwConnHandle connection);
    void EnterBrandtTable(NmwConnHandle connection, const Room& room);
    // Rankings and lists, all drawn from `players` in their order: the PVP
    // ranking (370 → 371, ten deep: the realm's challengers follow the
    // players; the first two share rank 1, the fourth is a DEM), the fishing ranking (540 → 541, 30 places), the
    // status-transfer list (550 → 551, ten a page; levels inside the range
    // asked, the job class of the tab asked (every class for all), "An old
    // friend" for a friend or ring member named in the search; a
    // range whose lowest level is above its highest is refused with 1) and
    // the abyss team ranking (560 → 561, ten a page, total = players; a page
    // past the end is refused with 1).
    void AnswerRanking(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length);
    void AnswerHartTransList(NmwConnHandle connection, const uint8_t* record, int length);
    void AnswerAbyssRanking(NmwConnHandle connection, const uint8_t* record, int length);
    const Player* FindPlayer(const std::string& name) const;
    void SendStartFriends(NmwConnHandle connection);
    void SendWaitingPost(NmwConnHandle connection);
    bool postDelivered_ = false;
    const Player* FindPlayer(uint32_t id) const;
    std::vector<uint32_t> friends_;
    uint32_t nextMailId_ = 1;
};
