/*
 * Plays the lobby server for a connected client: a record is dispatched by its id to a handler,
 * which checks the fields it needs, updates state held in memory and sends its answer. A
 * successful login, and a character created or deleted, is followed by the character list; the
 * slot then selected is remembered so that SelectedCharacterEntry can describe that character. The
 * game-login notice sets off what the client did not ask for: friends, card rooms and waiting
 * post. Rooms, friends and accounts live in vectors the handlers share, so what one record changes
 * shows in the answers to later ones. Card play goes to cardTable, whose records are sent in the
 * order it returns them.
 */
#include "tools/realm/lobby_peer.h"

#include <algorithm>
#include <sstream>

#include "nmw/pack.h"
#include "session/lobby_msg_ids.h"
#include "tools/realm/shop_keeper.h"

namespace {

// The constructor hands this to RealmPeer. AnswerGuestId compares with the same number written
// out, so the two have to change together.
constexpr int kLobbyVersion = 1018;
// The answer to a keep-alive: the client's link counts as idle, and is closed
// after five minutes, while nothing arrives from the server.
constexpr uint16_t kLobbyKeepAliveAnswer = 11;
constexpr size_t kSlots = 4;
// SelectedCharacterEntry gives slot n the object id kOwnObjectIdBase + n. The range must hold
// exactly kSlots ids, or the last slot would fall outside it.
static_assert(realm::kOwnObjectIdBase + kSlots - 1 == realm::kOwnObjectIdLast);
// Caps the columns of the equipment list. SelectedCharacterEntry does not apply it and passes on
// all the equipment.
constexpr size_t kEquipPerSlot = 16;
// Create results travel as a U32 in two's complement, so -93 leaves as 0xFFFFFFA3.
constexpr int32_t kCreateRefused = -93;
constexpr int32_t kCreateSlotTaken = -99;
constexpr int32_t kCreateNameTaken = -98;
constexpr int32_t kCreateNameTooShort = -97;
// A single byte on the wire: -100 leaves as 156.
constexpr int8_t kWrongDeleteKey = -100;
// Page length of the partner and abyss lists and also the depth of the PVP ranking, so
// kPvpChallengers needs at least this many names.
constexpr size_t kListPage = 10;
constexpr size_t kFishPlaces = 30;
constexpr size_t kFriendIdsMax = 100;
constexpr size_t kRingIdsMax = 50;

// Places count from 0: place 0 scores 1000, place 9 scores 910. The subtraction is unsigned, so
// place must not go above 100.
uint32_t RankScore(size_t place) { return static_cast<uint32_t>(1000 - 10 * place); }

}  // namespace

LobbyPeer::LobbyPeer(int port) : RealmPeer(port, kLobbyVersion) {}

// An id without a case gets no answer. The room, card game and ranking handlers serve several ids
// each and therefore receive the id as well.
void LobbyPeer::OnMessage(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) {
    switch (id) {
        case kLobbyMsgVersion:
            AnswerVersion(connection, record, length, kLobbyMsgVersionAnswer, kLobbyMsgChallenge);
            break;
        case kLobbyMsgLogin:
            AnswerLogin(connection, record, length);
            break;
        case kLobbyMsgPortalLogin:
            // RealmPeer sends the login result under the id passed here; the character list
            // follows only when it returns true, as in AnswerLogin.
            if (AnswerPortalLogin(connection, record, length, kLobbyMsgLoginResult)) SendCharacterList(connection);
            break;
        case kLobbyMsgCharaCreate:
            AnswerCreate(connection, record, length);
            break;
        case kLobbyMsgCharaDelete:
            AnswerDelete(connection, record, length);
            break;
        case kLobbyMsgCharaSelect:
            AnswerSelect(connection, record, length);
            break;
        case kLobbyMsgGameServerRequest:
            AnswerGameServer(connection);
            break;
        case kLobbyMsgKeepAlive:
            Send(connection, RealmRecord(kLobbyKeepAliveAnswer).U32(0));
            break;
        // When ScriptedFault returns true it has taken the place of the ready record, yet the
        // sends after it still happen. The order of the two card settings matters: SendCardRoom
        // puts a room into minirooms_, and AddCardLobbyRooms does nothing unless that list is
        // empty, so with both set just the single room appears.
        case kLobbyMsgGameLoginNotice: {
            RealmRecord ready(kLobbyMsgGameEntryReady);
            if (!ScriptedFault(RealmStage::LoginNotice, connection, ready)) Send(connection, ready);
            SendStartFriends(connection);
            if (cardRoom) SendCardRoom(connection);
            if (cardLobby) AddCardLobbyRooms();
            SendWaitingPost(connection);
            break;
        }
        // The id is noted in mailRead and nothing is sent back; a record too short to hold it is
        // ignored. The post notice below works the same way.
        case kLobbyMsgMailRead: {
            uint32_t mail = 0;
            if (nmw_get_u32(record, length, 2, &mail) >= 0) mailRead.push_back(mail);
            break;
        }
        case kLobbyMsgPostNotice: {
            uint32_t time = 0;
            if (nmw_get_u32(record, length, 2, &time) >= 0) snsPostTimes.push_back(time);
            break;
        }
        case kLobbyMsgRingEmblemRequest:
            AnswerEmblem(connection, record, length);
            break;
        case kLobbyMsgCharaIdRequest:
            AnswerIdLookup(connection, record, length);
            break;
        case kLobbyMsgWhisper:
            AnswerWhisper(connection, record, length);
            break;
        case kLobbyMsgFriendRequest:
            AnswerFriendRequest(connection, record, length);
            break;
        case kLobbyMsgFriendDelete:
            AnswerFriendDelete(connection, record, length);
            break;
        case kLobbyMsgMail:
            AnswerMail(connection, record, length);
            break;
        case kLobbyMsgChatroomCreate:
        case kLobbyMsgChatroomUpdate:
        case kLobbyMsgChatroomEnter:
        case kLobbyMsgChatroomLeave:
        case kLobbyMsgChatroomListRequest:
        case kLobbyMsgChatroomMessage:
        case kLobbyMsgMiniRoomCreate:
        case kLobbyMsgMiniRoomEnter:
        case kLobbyMsgMiniRoomLeave:
        case kLobbyMsgMiniRoomListRequest:
        case kLobbyMsgMiniRoomMessage:
            AnswerRoom(connection, id, record, length);
            break;
        case kLobbyMsgMiniGameStart:
        case kLobbyMsgMiniGameReady:
        case kLobbyMsgMiniGameTrade:
        case kLobbyMsgMiniGamePlay:
            AnswerCardGame(connection, id, record, length);
            break;
        case kLobbyMsgGuestIdRequest:
            AnswerGuestId(connection, record, length);
            break;
        case kLobbyMsgPvpRankingRequest:
        case kLobbyMsgFishRankingRequest:
            AnswerRanking(connection, id, record, length);
            break;
        case kLobbyMsgHartTransListRequest:
            AnswerHartTransList(connection, record, length);
            break;
        case kLobbyMsgAbyssRankingRequest:
            AnswerAbyssRanking(connection, record, length);
            break;
        case kLobbyMsgServerChangeRequest:
            Send(connection, RealmRecord(kLobbyMsgServerChangeAnswer).U32(0));
            break;
        default:
            break;  // keep-alive (10) and the rest are only recorded
    }
}

// The base class judges the login and reports it under the result id given here. On false the
// handler stops, so a refused client gets no character list.
void LobbyPeer::AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length) {
    if (!RealmPeer::AnswerLogin(connection, record, length, kLobbyMsgLoginResult)) return;
    SendCharacterList(connection);
}

// Sends two records laid out by column: one array per attribute, with index i meaning slot i in
// each. A freed slot in the middle keeps its place as an entry without a name, so the later
// characters stay at their own index.
void LobbyPeer::SendCharacterList(NmwConnHandle connection) {
    const size_t n = std::min(characters.size(), kSlots);
    std::vector<std::string> names;
    // The zero columns fill attributes for which no character value is sent. They need n entries
    // like the others to keep the columns the same length.
    std::vector<uint8_t> race, sex, job, level, jobLevel, colour, zero(n, 0);
    std::vector<uint16_t> hair, face, zero16(n, 0);
    std::vector<uint32_t> maps;
    for (size_t i = 0; i < n; ++i) {
        names.push_back(characters[i].name);
        race.push_back(characters[i].race);
        sex.push_back(characters[i].sex);
        hair.push_back(characters[i].hair);
        colour.push_back(characters[i].hairColor);
        face.push_back(characters[i].face);
        job.push_back(characters[i].job);
        level.push_back(characters[i].baseLevel);
        jobLevel.push_back(characters[i].jobLevel);
        maps.push_back(characters[i].mapId);
    }
    RealmRecord list(kLobbyMsgCharaList);
    // The order of these calls is the order of the fields on the wire. Moving or dropping one
    // shifts all that follow it.
    list.Strings(names).Bytes(race.data(), static_cast<int>(n)).Bytes(zero.data(), static_cast<int>(n));
    list.Bytes(sex.data(), static_cast<int>(n)).U16s(hair).Bytes(colour.data(), static_cast<int>(n));
    list.U16s(zero16).Bytes(zero.data(), static_cast<int>(n)).U16s(face);
    for (int i = 0; i < 4; ++i) list.Bytes(zero.data(), static_cast<int>(n));  // high race, three extras
    list.Bytes(job.data(), static_cast<int>(n)).U32s(maps).Bytes(level.data(), static_cast<int>(n));
    list.Bytes(jobLevel.data(), static_cast<int>(n)).U16s(zero16);
    for (int i = 0; i < 3; ++i) list.Bytes(zero.data(), static_cast<int>(n));
    Send(connection, list);

    size_t items = 0;
    // The column length is the longest equipment among the characters, at most kEquipPerSlot, and
    // shorter ones are padded with 0. With two characters of 3 and 5 items, four columns of 5 ids
    // go out: the first ends in two zeros, and those of slots 2 and 3 are all zeros.
    for (size_t i = 0; i < n; ++i) items = std::max(items, std::min(characters[i].equipment.size(), kEquipPerSlot));
    RealmRecord equipment(kLobbyMsgCharaEquipList);
    // Runs over kSlots rather than n, so four columns are sent even when fewer characters exist.
    for (size_t s = 0; s < kSlots; ++s) {
        std::vector<uint32_t> ids(items, 0);
        if (s < n) std::copy_n(characters[s].equipment.begin(), std::min(items, characters[s].equipment.size()), ids.begin());
        equipment.U32s(ids);
    }
    Send(connection, equipment);
}

// A short record or a slot out of range is answered with map 0 and leaves selectedSlot as it was,
// so an earlier valid choice stays in force.
void LobbyPeer::AnswerSelect(NmwConnHandle connection, const uint8_t* record, int length) {
    uint8_t slot = 0;
    uint32_t map_id = 0;
    if (nmw_get_u8(record, length, 2, &slot) >= 0 && slot < characters.size() && slot < kSlots) {
        map_id = characters[slot].mapId;
        selectedSlot = slot;
    }
    RealmRecord answer(kLobbyMsgCharaSelectResult);
    answer.U32(map_id);
    if (!ScriptedFault(RealmStage::Select, connection, answer)) Send(connection, answer);
}

// Builds the entry from the slot AnswerSelect stored. Slot 2 gives object id kOwnObjectIdBase + 2
// and character id 3, as character ids start at 1. Fields not set here keep the defaults of
// EnteringCharacter.
realm::EnteringCharacter LobbyPeer::SelectedCharacterEntry() const {
    realm::EnteringCharacter entry;
    // The upper bound is tested again because AnswerDelete may have shortened the list since the
    // selection. Without a usable slot the caller gets a default entry.
    if (selectedSlot < 0 || static_cast<size_t>(selectedSlot) >= characters.size()) return entry;
    const RealmCharacter& chara = characters[static_cast<size_t>(selectedSlot)];
    entry.objectId = realm::kOwnObjectIdBase + static_cast<uint32_t>(selectedSlot);
    entry.characterId = 1 + static_cast<uint32_t>(selectedSlot);
    entry.name = chara.name;
    entry.looks[0] = chara.race;
    entry.looks[2] = chara.sex;
    entry.mapId = chara.mapId;
    entry.equipment = chara.equipment;
    entry.money = realm::kRealmStartGold;
    entry.values.level = chara.baseLevel;
    entry.values.jobLevel = chara.jobLevel;
    entry.values.jobId = chara.job;
    entry.values.jointJobId = chara.jointJob;
    entry.values.tierLevels = chara.tierLevels;
    return entry;
}

void LobbyPeer::AnswerGameServer(NmwConnHandle connection) {
    RealmRecord answer(kLobbyMsgGameServerAddress);
    // The leading byte is 0x80 when no host is set and 0 otherwise. The host text and port follow
    // in both cases, so the record keeps one shape.
    answer.U8(gameHost.empty() ? 0x80 : 0).Text(gameHost).U32(static_cast<uint32_t>(gamePort));
    if (!ScriptedFault(RealmStage::GameServer, connection, answer)) Send(connection, answer);
}

// Creates a character in a free slot. Success sends result 0 and then the whole list again; a
// refusal sends just its code and changes nothing.
void LobbyPeer::AnswerCreate(NmwConnHandle connection, const uint8_t* record, int length) {
    uint8_t slot = 0;
    std::string name;
    RealmCharacter c;
    int pos = nmw_get_u8(record, length, 2, &slot);
    // ReadRealmText moves pos past the name. Seven bytes then follow at fixed distances: race at
    // 0, sex at 1, hair in two bytes at 2, hair colour at 4 and face in two bytes at 5. The &&
    // chain stops at the first failed read, so a failed pos is not used as an offset.
    const bool read = pos >= 0 && ReadRealmText(record, length, &pos, &name, 32) &&
                      nmw_get_u8(record, length, pos, &c.race) >= 0 && nmw_get_u8(record, length, pos + 1, &c.sex) >= 0 &&
                      nmw_get_u16(record, length, pos + 2, &c.hair) >= 0 &&
                      nmw_get_u8(record, length, pos + 4, &c.hairColor) >= 0 &&
                      nmw_get_u16(record, length, pos + 5, &c.face) >= 0;
    int32_t result = 0;
    // The first test that fails decides the code. The slot bound comes before the slot is used as
    // an index, and a one-letter name for an occupied slot is answered with -99, not -97.
    if (!read || slot >= kSlots || c.race > 3 || c.sex > 1) {
        result = kCreateRefused;
    } else if (slot < characters.size() && !characters[slot].name.empty()) {
        result = kCreateSlotTaken;
    } else if (name.size() < 2) {
        result = kCreateNameTooShort;
    } else if (std::any_of(characters.begin(), characters.end(), [&](const RealmCharacter& o) { return o.name == name; })) {
        result = kCreateNameTaken;
    }
    if (result != 0) {
        Send(connection, RealmRecord(kLobbyMsgCharaCreateResult).U32(static_cast<uint32_t>(result)));
        return;
    }
    c.name = name;
    // Slots skipped over are filled with nameless characters, which the test above still treats as
    // free. Creating in slot 2 of an empty list makes it three long, with 0 and 1 open. The vector
    // may reallocate here, so pointers into characters do not survive.
    if (characters.size() <= slot) characters.resize(slot + 1u, RealmCharacter{});
    characters[slot] = c;
    Send(connection, RealmRecord(kLobbyMsgCharaCreateResult).U32(0));
    SendCharacterList(connection);
}

void LobbyPeer::AnswerDelete(NmwConnHandle connection, const uint8_t* record, int length) {
    uint8_t slot = 0;
    std::string key;
    int pos = nmw_get_u8(record, length, 2, &slot);
    bool known = false;
    // The key has to equal RealmMd5Hex of a password in accounts. A record that cannot be read
    // leaves known false.
    if (pos >= 0 && ReadRealmText(record, length, &pos, &key, 256)) {
        for (const RealmAccount& a : accounts) known = known || key == RealmMd5Hex(a.password);
    }
    // A wrong key, a slot out of range and an empty slot share one answer, so the client cannot
    // tell them apart.
    if (!known || slot >= characters.size() || characters[slot].name.empty()) {
        Send(connection, RealmRecord(kLobbyMsgCharaDeleteResult).U8(static_cast<uint8_t>(kWrongDeleteKey)));
        return;
    }
    // The slot is cleared instead of erased, because erasing would move later characters to other
    // slots and so to other object ids. Nameless entries are then trimmed from the end: of three
    // characters, deleting slot 1 keeps the length at 3, and deleting slot 2 after that brings it
    // down to 1.
    characters[slot] = RealmCharacter{};
    while (!characters.empty() && characters.back().name.empty()) characters.pop_back();
    Send(connection, RealmRecord(kLobbyMsgCharaDeleteResult).U8(0));
    SendCharacterList(connection);
}

void LobbyPeer::AnswerEmblem(NmwConnHandle connection, const uint8_t* record, int length) {
    uint32_t ring = 0;
    uint32_t version = 0;
    if (nmw_get_u32(record, length, 2, &ring) < 0 || nmw_get_u32(record, length, 6, &version) < 0) return;
    RealmRecord answer(kLobbyMsgRingEmblemImage);
    const auto it = emblems.find(ring);
    if (it == emblems.end()) {
        // An unknown ring gets status 1, an empty image and the version the client asked about.
        answer.U32(1).U32(ring).U8(0).Bytes("", 0).U32(version);
    } else {
        const Emblem& e = it->second;
        // The stored image goes out whatever version the client named, together with the version
        // it belongs to.
        answer.U32(0).U32(ring).U8(0).Bytes(e.image.data(), static_cast<int>(e.image.size())).U32(e.version);
    }
    Send(connection, answer);
}

// Gives the first match, or nullptr when there is none. The pointer leads into players and holds
// only until that vector changes.
const LobbyPeer::Player* LobbyPeer::FindPlayer(const std::string& name) const {
    for (const Player& p : players) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const LobbyPeer::Player* LobbyPeer::FindPlayer(uint32_t id) const {
    for (const Player& p : players) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// A known name is answered with 0 and its id, an unknown one with -1 and id 0. The name is
// repeated in both answers.
void LobbyPeer::AnswerIdLookup(NmwConnHandle connection, const uint8_t* record, int length) {
    int pos = 2;
    std::string name;
    if (!ReadRealmText(record, length, &pos, &name, 32)) return;
    const Player* p = FindPlayer(name);
    Send(connection, RealmRecord(kLobbyMsgCharaIdAnswer).U32(p != nullptr ? 0 : static_cast<uint32_t>(-1))
                         .U32(p != nullptr ? p->id : 0).Text(name));
}

void LobbyPeer::AnswerWhisper(NmwConnHandle connection, const uint8_t* record, int length) {
    int pos = 2;
    std::string to;
    std::string text;
    if (!ReadRealmText(record, length, &pos, &to, 32) || !ReadRealmText(record, length, &pos, &text, 256)) return;
    // Noted before the lookup, so whispersHeard also holds whispers that could not be delivered.
    whispersHeard.emplace_back(to, text);
    if (FindPlayer(to) == nullptr) {
        Send(connection, RealmRecord(kLobbyMsgWhisperUndelivered).U32(static_cast<uint32_t>(-1)).Text(to));
        return;
    }
    // The text comes straight back under the addressee's name, so a whisper to a known player
    // produces an incoming one.
    Send(connection, RealmRecord(kLobbyMsgWhisperReceived).Text(to).Text(text));
}

void LobbyPeer::SendStartFriends(NmwConnHandle connection) {
    for (const StartFriend& f : startFriends) {
        // Skipping ids already in friends_ keeps a repeated game-login notice from announcing a
        // friend twice. A start friend deleted in between is no longer in the list and is
        // announced again.
        if (std::find(friends_.begin(), friends_.end(), f.id) != friends_.end()) continue;
        friends_.push_back(f.id);
        Send(connection, RealmRecord(kLobbyMsgFriendAdded).U32(f.id));
        Send(connection, RealmRecord(kLobbyMsgFriendInfo).U32(f.id).Text(f.name).U8(0).U16(f.job).U16(f.level)
                             .U16(f.jobLevel).U32(f.mapId).U8(f.state).Text(f.comment));
    }
}

// Delivers the configured mail and gifts on the first call. The flag is kept in the peer, not per
// connection, so a later notice, even on another connection, brings nothing more.
void LobbyPeer::SendWaitingPost(NmwConnHandle connection) {
    if (postDelivered_) return;
    postDelivered_ = true;
    for (const WaitingMail& m : waitingMail) {
        Send(connection, RealmRecord(kLobbyMsgMailReceived).U32(m.id).U32(m.time).U32(0).Text(m.from).Text(m.subject)
                             .Text(m.body));
    }
    for (const WaitingGift& g : waitingGifts) {
        // Items and counts are parallel arrays: entry i of one belongs to entry i of the other.
        Send(connection, RealmRecord(kLobbyMsgGift).U32(g.id).U32(g.time).Text(g.from).Text(g.message).U32s(g.items)
                             .U16s(g.counts));
    }
}

// Accepts a known player at once, without asking anyone. Success sends three records in order:
// friend added, friend details, result 0.
void LobbyPeer::AnswerFriendRequest(NmwConnHandle connection, const uint8_t* record, int length) {
    uint32_t id = 0;
    if (nmw_get_u32(record, length, 2, &id) < 0) return;
    const Player* p = FindPlayer(id);
    if (p == nullptr || std::find(friends_.begin(), friends_.end(), id) != friends_.end()) {
        // A null p means the id is unknown and gives -4; otherwise the branch was taken because
        // the player is already a friend, which gives -2.
        Send(connection, RealmRecord(kLobbyMsgFriendRegisterResult).U32(static_cast<uint32_t>(p ? -2 : -4)));
        return;
    }
    friends_.push_back(id);
    Send(connection, RealmRecord(kLobbyMsgFriendAdded).U32(id));
    // Same field order as in SendStartFriends, but with fixed details apart from id and name: job
    // 11, level 20, job level 5, map 10010000, state 1.
    Send(connection, RealmRecord(kLobbyMsgFriendInfo).U32(id).Text(p->name).U8(0).U16(11).U16(20).U16(5)
                         .U32(10010000).U8(1).Text("hello"));
    Send(connection, RealmRecord(kLobbyMsgFriendRegisterResult).U32(0));
}

void LobbyPeer::AnswerFriendDelete(NmwConnHandle connection, const uint8_t* record, int length) {
    uint32_t id = 0;
    if (nmw_get_u32(record, length, 2, &id) < 0) return;
    const auto it = std::find(friends_.begin(), friends_.end(), id);
    // An id that is not in the list is answered with -1 and no removal record; otherwise the
    // removal goes out before result 0.
    if (it == friends_.end()) {
        Send(connection, RealmRecord(kLobbyMsgFriendDeleteResult).U32(static_cast<uint32_t>(-1)));
        return;
    }
    friends_.erase(it);
    Send(connection, RealmRecord(kLobbyMsgFriendRemoved).U32(id));
    Send(connection, RealmRecord(kLobbyMsgFriendDeleteResult).U32(0));
}

void LobbyPeer::AnswerMail(NmwConnHandle connection, const uint8_t* record, int length) {
    int pos = 2;
    std::string to;
    std::string title;
    std::string body;
    if (!ReadRealmText(record, length, &pos, &to, 320) || !ReadRealmText(record, length, &pos, &title, 256) ||
        !ReadRealmText(record, length, &pos, &body, 4096)) {
        return;
    }
    std::istringstream names(to);
    std::string name;
    bool to_self = false;
    // Recipients are separated by semicolons, and empty pieces are skipped, so a trailing
    // semicolon does no harm. The first unknown name ends the request with -1 and that name.
    // Delivery waits until the loop is through, so a list of the own name and then an unknown one
    // delivers nothing.
    while (std::getline(names, name, ';')) {
        if (name.empty()) continue;
        // The own name is compared first, so it need not be among players.
        if (name == ownName) {
            to_self = true;
        } else if (FindPlayer(name) == nullptr) {
            Send(connection, RealmRecord(kLobbyMsgMailSendResult).U32(static_cast<uint32_t>(-1)).Text(name));
            return;
        }
    }
    Send(connection, RealmRecord(kLobbyMsgMailSendResult).U32(0).Text(""));
    if (to_self) {
        // Only mail to oneself comes back, under a fresh id and a fixed time. Mail to other
        // players ends with the result above.
        Send(connection, RealmRecord(kLobbyMsgMailReceived).U32(nextMailId_++).U32(1700000000).U32(0).Text(ownName)
                             .Text(title).Text(body));
    }
}

void LobbyPeer::AddChatroom(const std::string& title, const std::string& text, const std::string& password) {
    Room room;
    room.password = password;
    // Ids start at 1, which leaves 0 in chatroomIn_ to mean no room. Taking them from the vector's
    // size keeps them unique only as long as rooms are not erased.
    room.id = static_cast<uint32_t>(chatrooms_.size()) + 1;
    room.title = title;
    room.text = text;
    chatrooms_.push_back(room);
}

// Serves chat rooms and mini rooms with one set of cases. The id picks the list, minirooms_ or
// chatrooms_, and the answer ids; mini rooms add fields for size, games and rules.
void LobbyPeer::AnswerRoom(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) {
    // Relies on the numbering: the mini room ids handled here must lie at or above the create id,
    // and the chat room ids below it.
    const bool mini = id >= kLobbyMsgMiniRoomCreate;
    std::vector<Room>& rooms = mini ? minirooms_ : chatrooms_;
    const uint16_t enter_answer = mini ? kLobbyMsgMiniRoomEnterResult : kLobbyMsgChatroomEnterResult;
    // Sends the successful enter record. The owner byte is 1 for the room's creator and 0 for
    // someone who joins.
    auto entered = [&](const Room& room, uint8_t owner) {
        RealmRecord r(enter_answer);
        r.U32(0).U32(room.id).Text(room.title).Text(room.text).U16(room.players).U8(owner);
        if (mini) r.U8(0).U16(room.maxPlayers).U16(room.games).U32(room.rules);
        Send(connection, r);
    };
    int pos = 2;
    std::string speaker;
    std::string text;
    uint32_t room_id = 0;
    uint8_t kind = 0;
    switch (id) {
        case kLobbyMsgChatroomCreate:
        case kLobbyMsgMiniRoomCreate: {
            Room room;
            room.id = static_cast<uint32_t>(rooms.size()) + 1;
            // Texts start at 3; the byte at offset 2 is passed over unread.
            pos = 3;
            if (!ReadRealmText(record, length, &pos, &room.title, 64) ||
                !ReadRealmText(record, length, &pos, &room.text, 256) ||
                !ReadRealmText(record, length, &pos, &room.password, 16)) {
                return;
            }
            room.owner = ownName;
            if (mini) {
                uint16_t size = 0, games = 0;
                uint32_t rules = 0;
                // The three values are taken together or not at all. If the record ends early, the
                // room is still created with the defaults of Room.
                if (nmw_get_u16(record, length, pos, &size) >= 0 && nmw_get_u16(record, length, pos + 2, &games) >= 0 &&
                    nmw_get_u32(record, length, pos + 4, &rules) >= 0) {
                    room.maxPlayers = size;
                    room.games = games;
                    room.rules = rules;
                }
            }
            if (mini) room.players = 2;  // Brandt sits down at once
            rooms.push_back(room);
            // The create result goes first, then the enter record, so the creator is in the room
            // without a separate enter request.
            Send(connection, RealmRecord(mini ? kLobbyMsgMiniRoomCreateResult : kLobbyMsgChatroomCreateResult).U32(0));
            entered(room, 1);
            if (mini) {
                // The owner starts the series from the room window; Brandt is the other player.
                Send(connection, RealmRecord(kLobbyMsgMiniRoomLine).Text(cardTable.opponentName).Text("Count me in. Start when you like."));
            }
            if (!mini) {
                chatroomIn_ = room.id;
                chatroomsEntered.push_back(room.title);
            }
            break;
        }
        case kLobbyMsgChatroomUpdate: {
            std::string title;
            pos = 3;
            if (!ReadRealmText(record, length, &pos, &title, 64) || !ReadRealmText(record, length, &pos, &text, 256)) {
                return;
            }
            for (Room& r : chatrooms_) {
                // Updates the room the player is in. Ids start at 1, so after leaving, when
                // chatroomIn_ is 0, no room matches and no answer is sent.
                if (r.id != chatroomIn_) continue;
                r.title = title;
                r.text = text;
                // Reuses the enter record with 2 in its first field, where a normal entry has 0.
                Send(connection, RealmRecord(kLobbyMsgChatroomEnterResult).U32(2).U32(r.id).Text(title).Text(text).U16(1).U8(1));
            }
            break;
        }
        case kLobbyMsgChatroomEnter:
        case kLobbyMsgMiniRoomEnter: {
            // The room id fills offsets 2 to 5, the byte at 6 is passed over, and the password
            // text starts at 7.
            pos = 7;
            if (nmw_get_u32(record, length, 2, &room_id) < 0 || !ReadRealmText(record, length, &pos, &text, 64)) return;
            const Room* found = nullptr;
            for (const Room& r : rooms) found = r.id == room_id ? &r : found;
            // An unknown room and a password that does not match get the same code, -4.
            if (found == nullptr || found->password != text) {
                RealmRecord r(enter_answer);
                r.U32(static_cast<uint32_t>(-4)).U32(room_id).Text("").Text("").U16(0).U8(0);
                // A refusal has the same layout as a success, so the extra mini room fields must
                // be there too.
                if (mini) r.U8(0).U16(0).U16(0).U32(0);
                Send(connection, r);
                return;
            }
            // This table has its own entry path, which sends the enter record itself and starts
            // the game; calling entered as well would send that record twice.
            if (found->brandtTable) {
                EnterBrandtTable(connection, *found);
                break;
            }
            entered(*found, 0);
            if (!mini) {
                chatroomIn_ = found->id;
                chatroomsEntered.push_back(found->title);
            }
            break;
        }
        case kLobbyMsgChatroomLeave:
            chatroomIn_ = 0;
            Send(connection, RealmRecord(kLobbyMsgChatroomLeaveResult).U32(0));
            break;
        case kLobbyMsgMiniRoomLeave:
            Send(connection, RealmRecord(kLobbyMsgMiniRoomLeaveResult).U32(0));
            break;
        case kLobbyMsgChatroomListRequest:
        case kLobbyMsgMiniRoomListRequest: {
            uint32_t page = 0;
            // Kind and page are just repeated in the answer. All the rooms are sent whatever page
            // is asked for.
            if (nmw_get_u8(record, length, 2, &kind) < 0 || nmw_get_u32(record, length, 3, &page) < 0) return;
            std::vector<uint16_t> ids, members, sizes, games;
            std::vector<uint8_t> flags;
            std::vector<uint32_t> rules;
            std::vector<std::string> titles, texts, owners;
            for (const Room& r : rooms) {
                ids.push_back(static_cast<uint16_t>(r.id));
                members.push_back(r.players);
                sizes.push_back(r.maxPlayers);
                games.push_back(r.games);
                rules.push_back(r.rules);
                flags.push_back(r.password.empty() ? 0 : 1);
                titles.push_back(r.title);
                texts.push_back(r.text);
                // Rooms without an owner, such as the one from SendCardRoom, are listed under the
                // player's own name.
                owners.push_back(r.owner.empty() ? ownName : r.owner);
            }
            const int n = static_cast<int>(ids.size());
            RealmRecord list(mini ? kLobbyMsgMiniRoomList : kLobbyMsgChatroomList);
            list.U8(kind).U32(page).U32(1).U16s(ids);
            // The mini room list carries extra columns between the ids and the titles. Each column
            // has one entry per room, in the order of the ids.
            if (mini) {
                const std::vector<uint8_t> closed(ids.size(), 0);
                list.U16s(sizes).U16s(members).U16s(games);
                list.Bytes(flags.data(), n).Bytes(closed.data(), n).U32s(rules);
                list.Strings(owners);
            } else {
                list.U16s(members).Bytes(flags.data(), n);
            }
            list.Strings(titles).Strings(texts);
            Send(connection, list);
            break;
        }
        case kLobbyMsgChatroomMessage:
        case kLobbyMsgMiniRoomMessage:
            // The speaker is read to bring pos to the text; the line sent back carries ownName
            // instead.
            if (!ReadRealmText(record, length, &pos, &speaker, 32) || !ReadRealmText(record, length, &pos, &text, 256)) {
                return;
            }
            Send(connection, RealmRecord(mini ? kLobbyMsgMiniRoomLine : kLobbyMsgChatroomLine).Text(ownName).Text(text));
            break;
        default:
            break;
    }
}

void LobbyPeer::AnswerGuestId(NmwConnHandle connection, const uint8_t* record, int length) {
    uint32_t version = 0;
    int pos = 6;
    std::string text;
    if (nmw_get_u32(record, length, 2, &version) < 0 || !ReadRealmText(record, length, &pos, &text, 256)) return;
    if (version != 1018) {
        Send(connection, RealmRecord(kLobbyMsgGuestIdResult).U32(static_cast<uint32_t>(-1)).Text("").Text("").Text(""));
        return;
    }
    // The counter is raised before use, so from 0 the first id is guest1. The new account joins
    // accounts, where AnswerDelete looks for passwords as well.
    const std::string id = "guest" + std::to_string(++guestIds_);
    accounts.push_back({id, "pw" + id});
    Send(connection, RealmRecord(kLobbyMsgGuestIdResult).U32(0).Text(id).Text("pw" + id).Text("Welcome, " + text));
}

namespace lobby_peer_cards {
namespace {

// Two byte arrays of ranks and suits from offset pos; false when malformed.
bool ReadRealmCards(const uint8_t* record, int length, int pos, int cap, std::vector<RealmCard>& cards) {
    // Both buffers hold four bytes, so cap must not exceed 4; the callers pass 2 and 4. The counts
    // go in as capacity and come out as the number read. Cards are appended only when both arrays
    // are equally long, so a failure leaves the vector untouched.
    uint8_t ranks[4] = {};
    uint8_t suits[4] = {};
    int n1 = cap;
    int n2 = cap;
    const int next = nmw_get_bytes(record, length, pos, ranks, &n1);
    if (next < 0 || nmw_get_bytes(record, length, next, suits, &n2) < 0 || n1 != n2) return false;
    for (int i = 0; i < n1; ++i) cards.push_back({ranks[i], suits[i]});
    return true;
}

}  // namespace
}  // namespace lobby_peer_cards

void LobbyPeer::AnswerCardGame(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) {
    std::vector<RealmRecord> answers;
    // Refreshed on each request, so the table works with the current name even if ownName was
    // changed after the last one.
    cardTable.playerName = ownName;
    switch (id) {
        case kLobbyMsgMiniGameStart:
            answers = cardTable.Start();
            break;
        case kLobbyMsgMiniGameReady:
            answers = cardTable.Ready();
            break;
        case kLobbyMsgMiniGameTrade: {
            std::vector<RealmCard> cards;
            // A trade holds at most two cards, starting at offset 2. A malformed one is answered
            // with -3, whereas a malformed play below is dropped without an answer.
            if (!lobby_peer_cards::ReadRealmCards(record, length, 2, 2, cards)) {
                answers = {RealmRecord(kLobbyMsgMiniGameTradeResult).U32(static_cast<uint32_t>(-3))};
                break;
            }
            answers = cardTable.Trade(cards);
            break;
        }
        case kLobbyMsgMiniGamePlay: {
            uint8_t pass = 0;
            std::vector<RealmCard> cards;
            // The pass byte comes first, so the cards start at 3; up to four may be played
            // together.
            if (nmw_get_u8(record, length, 2, &pass) < 0 || !lobby_peer_cards::ReadRealmCards(record, length, 3, 4, cards)) return;
            answers = cardTable.Play(pass, cards);
            break;
        }
        default:
            break;
    }
    for (const RealmRecord& r : answers) Send(connection, r);
}

// Puts the player into a card room without a request. The owner byte is 1, so it is up to the
// player to start the game, unlike at the table of EnterBrandtTable, where the cards are dealt on
// entry.
void LobbyPeer::SendCardRoom(NmwConnHandle connection) {
    const uint32_t id = static_cast<uint32_t>(minirooms_.size() + 1);
    Room room;
    room.id = id;
    room.title = "Card table";
    room.text = "A round with Brandt";
    room.maxPlayers = 2;
    room.players = 2;
    minirooms_.push_back(room);
    // Written out field by field in the layout that AnswerRoom uses for mini rooms: players 2,
    // owner 1, a zero byte, size 2, games 1, rules 0.
    Send(connection, RealmRecord(kLobbyMsgMiniRoomEnterResult).U32(0).U32(id).Text("Card table").Text("A round with Brandt")
                         .U16(2).U8(1).U8(0).U16(2).U16(1).U32(0));
    Send(connection, RealmRecord(kLobbyMsgMiniRoomLine).Text(cardTable.opponentName).Text("Shall we play a round?"));
}

void LobbyPeer::AddCardLobbyRooms() {
    // Keeps a repeated notice from adding the tables again. It also makes the fixed ids 1 and 2
    // fit the numbering by size, so a room created next becomes 3.
    if (!minirooms_.empty()) return;
    Room table;
    table.id = 1;
    table.title = "Card table";
    table.text = "A round with Brandt";
    table.owner = cardTable.opponentName;
    table.maxPlayers = 2;
    table.games = 3;
    table.rules = 0x4;  // runs count
    table.brandtTable = true;
    minirooms_.push_back(table);
    Room locked;
    locked.id = 2;
    locked.title = "High stakes";
    locked.text = "Friends only";
    // With a password set, the list flags this room with 1, and entering with another text is
    // refused with -4.
    locked.password = "ace";
    locked.owner = "Marla";
    locked.maxPlayers = 4;
    locked.games = 5;
    locked.rules = 0x3;
    minirooms_.push_back(locked);
}

// The player sits down at Brandt's table; Brandt, its owner, deals at once.
void LobbyPeer::EnterBrandtTable(NmwConnHandle connection, const Room& room) {
    // The room is taken by reference from minirooms_, so nothing here may add to that vector
    // before the last use. The owner byte is 0, since the opponent owns the table.
    Send(connection, RealmRecord(kLobbyMsgMiniRoomEnterResult).U32(0).U32(room.id).Text(room.title).Text(room.text)
                         .U16(2).U8(0).U8(0).U16(room.maxPlayers).U16(room.games).U32(room.rules));
    Send(connection, RealmRecord(kLobbyMsgMiniRoomLine).Text(cardTable.opponentName).Text("Welcome! I'll deal."));
    // This path does not pass through AnswerCardGame, so the name has to be set here before Start.
    cardTable.playerName = ownName;
    for (const RealmRecord& r : cardTable.Start()) Send(connection, r);
}

// Both rankings list the players in their stored order, without sorting, and fill up to a fixed
// length. The request's contents are not read.
void LobbyPeer::AnswerRanking(NmwConnHandle connection, uint16_t id, const uint8_t*, int) {
    std::vector<std::string> names;
    std::vector<uint32_t> scores;
    // The PVP ranking is always ten deep: challengers of the realm follow its players.
    static constexpr const char* kPvpChallengers[] = {"Ardent", "Brisk", "Cinder", "Dusk", "Ember",
                                                      "Flint", "Gale", "Hollow", "Ivy", "Jolt"};
    const bool fish = id == kLobbyMsgFishRankingRequest;
    const size_t places = fish ? kFishPlaces : kListPage;
    for (size_t i = 0; i < places; ++i) {
        // Fish places beyond the players get an empty name and score 0. PVP places take the
        // challenger at the same index, not from the start: with three players, the fourth place
        // is Dusk.
        names.push_back(i < players.size() ? players[i].name : fish ? std::string() : kPvpChallengers[i]);
        scores.push_back(i < players.size() || !fish ? RankScore(i) : 0);
    }
    if (id == kLobbyMsgFishRankingRequest) {
        Send(connection, RealmRecord(kLobbyMsgFishRanking).Strings(names).U32s(scores));
        return;
    }
    // Ranks in list order (the first two share rank 1), one DEM (race 3)
    // in fourth place, levels falling down the list and a bonus for each.
    std::vector<uint32_t> ranks, bonuses;
    std::vector<uint8_t> races, levels, jobLevels, jobs;
    for (size_t i = 0; i < places; ++i) {
        // Gives 1, 1, 2, 3 and so on up to 9 for ten places.
        ranks.push_back(i == 0 ? 1u : static_cast<uint32_t>(i));
        races.push_back(i == 3 ? 3 : static_cast<uint8_t>(i % 2));
        // For ten places levels run from 60 down to 42, job levels from 30 to 21 and bonuses from
        // 100 to 10. The bonus would reach 0 at an eleventh place and wrap after that.
        levels.push_back(static_cast<uint8_t>(60 - 2 * i));
        jobLevels.push_back(static_cast<uint8_t>(30 - i));
        jobs.push_back(static_cast<uint8_t>(1 + i % 3));
        bonuses.push_back(static_cast<uint32_t>(100 - 10 * i));
    }
    const int n = static_cast<int>(places);
    Send(connection, RealmRecord(kLobbyMsgPvpRanking).U32s(ranks).Strings(names).Bytes(races.data(), n)
                         .Bytes(levels.data(), n).Bytes(jobLevels.data(), n).Bytes(jobs.data(), n).U32s(scores)
                         .U32s(bonuses));
}

// Answers a search for partners with one page of players, taken by position. The level range and
// job tab do not filter anyone; they shape the values reported so that these fit the request.
void LobbyPeer::AnswerHartTransList(NmwConnHandle connection, const uint8_t* record, int length) {
    uint16_t page = 0;
    uint8_t head[4] = {};  // flag, lowest level, highest level, job tab
    uint32_t friends[kFriendIdsMax] = {};
    uint32_t ring[kRingIdsMax] = {};
    int friendCount = static_cast<int>(kFriendIdsMax);
    int ringCount = static_cast<int>(kRingIdsMax);
    int pos = nmw_get_u16(record, length, 2, &page);
    // A failed read leaves pos negative, and the later steps pass it on, so the single test after
    // the arrays covers them all.
    for (uint8_t& b : head) pos = pos < 0 ? pos : nmw_get_u8(record, length, pos, &b);
    // The count goes in as the capacity of the array and comes out as the number read, which is
    // what named searches.
    if (pos >= 0) pos = nmw_get_u32_array(record, length, pos, friends, &friendCount);
    if (pos >= 0) pos = nmw_get_u32_array(record, length, pos, ring, &ringCount);
    if (pos < 0) return;
    // A reversed range gets status 1 and empty columns. Stopping here also keeps span at 1 or
    // more, which the remainder in the loop needs.
    if (head[1] > head[2]) {
        Send(connection, RealmRecord(kLobbyMsgHartTransList).U8(1).U32s({}).Bytes(nullptr, 0).Bytes(nullptr, 0)
                             .Strings({}).Strings({}).U16s({}));
        return;
    }
    // Tells whether an id was among the friend or ring ids the client sent; such players get a
    // different text.
    auto named = [&](uint32_t id) {
        return std::find(friends, friends + friendCount, id) != friends + friendCount ||
               std::find(ring, ring + ringCount, id) != ring + ringCount;
    };
    std::vector<uint32_t> ids;
    std::vector<uint8_t> bytes1;
    std::vector<uint8_t> bytes2;
    std::vector<std::string> names;
    std::vector<std::string> texts;
    std::vector<uint16_t> values;
    constexpr uint8_t kAnyJob = 0xFF;
    constexpr uint8_t kJobClasses = 5;
    const int span = head[2] - head[1] + 1;
    // Pages count from 0, so page 2 starts at player 20. A page past the end runs no step and is
    // answered with status 0 and empty columns, unlike in AnswerAbyssRanking. A level range of 20
    // to 22 has span 3, so player 4 is reported at 20 + 4 % 3 = 21.
    for (size_t i = page * kListPage; i < players.size() && ids.size() < kListPage; ++i) {
        ids.push_back(players[i].id);
        // A level inside the range asked for, the job class of the tab (or one of the five).
        bytes1.push_back(static_cast<uint8_t>(head[1] + static_cast<int>(i) % span));
        // With kAnyJob the classes 0 to 4 take turns; any other tab value is repeated for each
        // player.
        bytes2.push_back(head[3] == kAnyJob ? static_cast<uint8_t>(i % kJobClasses) : head[3]);
        names.push_back(players[i].name);
        texts.push_back(named(players[i].id) ? "An old friend" : "Looking for a partner");
        // Position in the whole list, counted from 1 and continuing across pages.
        values.push_back(static_cast<uint16_t>(i + 1));
    }
    const int n = static_cast<int>(ids.size());
    Send(connection, RealmRecord(kLobbyMsgHartTransList).U8(0).U32s(ids).Bytes(bytes1.data(), n)
                         .Bytes(bytes2.data(), n).Strings(names).Strings(texts).U16s(values));
}

void LobbyPeer::AnswerAbyssRanking(NmwConnHandle connection, const uint8_t* record, int length) {
    uint16_t page = 0;
    if (nmw_get_u16(record, length, 2, &page) < 0) return;
    const size_t first = page * kListPage;
    const auto total = static_cast<uint32_t>(players.size());
    // A page past the end gets status 1 but still carries page and total. With ten players, page 1
    // starts at 10 and is refused. Page 0 is exempt, so an empty realm gets status 0 and empty
    // lists.
    if (first >= players.size() && first > 0) {
        Send(connection, RealmRecord(kLobbyMsgAbyssRanking).U8(1).U16(page).U32(total).Strings({}).Strings({})
                             .U32s({}));
        return;
    }
    std::vector<std::string> names;
    std::vector<std::string> texts;
    std::vector<uint32_t> scores;
    for (size_t i = first; i < players.size() && names.size() < kListPage; ++i) {
        names.push_back(players[i].name);
        texts.push_back("team of " + players[i].name);
        // Scored by place in the whole ranking, so page 1 starts at 900 instead of 1000.
        scores.push_back(RankScore(i));
    }
    Send(connection, RealmRecord(kLobbyMsgAbyssRanking).U8(0).U16(page).U32(total).Strings(names).Strings(texts)
                         .U32s(scores));
}
