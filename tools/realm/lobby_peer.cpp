#include "tools/realm/lobby_peer.h"

#include <algorithm>

#include "nmw/pack.h"
#include "session/lobby_msg_ids.h"

namespace {

constexpr int kLobbyVersion = 1018;
constexpr size_t kSlots = 4;
constexpr size_t kEquipPerSlot = 16;
constexpr int32_t kCreateRefused = -93;
constexpr int8_t kWrongDeleteKey = -100;

}  // namespace

LobbyPeer::LobbyPeer(int port) : RealmPeer(port, kLobbyVersion) {}

void LobbyPeer::OnMessage(NmwConnHandle connection, uint16_t id, const uint8_t* record, int length) {
    switch (id) {
        case kLobbyMsgVersion:
            AnswerVersion(connection, record, length, kLobbyMsgVersionAnswer, kLobbyMsgChallenge);
            break;
        case kLobbyMsgLogin:
            AnswerLogin(connection, record, length);
            break;
        case kLobbyMsgPortalLogin:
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
        case kLobbyMsgGameLoginNotice: {
            RealmRecord ready(kLobbyMsgGameEntryReady);
            if (!ScriptedFault(RealmStage::LoginNotice, connection, ready)) Send(connection, ready);
            break;
        }
        case kLobbyMsgServerChangeRequest:
            Send(connection, RealmRecord(kLobbyMsgServerChangeAnswer).U32(0));
            break;
        default:
            break;  // keep-alive (10) and the rest are only recorded
    }
}

void LobbyPeer::AnswerLogin(NmwConnHandle connection, const uint8_t* record, int length) {
    if (!RealmPeer::AnswerLogin(connection, record, length, kLobbyMsgLoginResult)) return;
    SendCharacterList(connection);
}

void LobbyPeer::SendCharacterList(NmwConnHandle connection) {
    const size_t n = std::min(characters.size(), kSlots);
    std::vector<std::string> names;
    std::vector<uint8_t> race, sex, job, level, zero(n, 0);
    std::vector<uint16_t> zero16(n, 0);
    std::vector<uint32_t> maps;
    for (size_t i = 0; i < n; ++i) {
        names.push_back(characters[i].name);
        race.push_back(characters[i].race);
        sex.push_back(characters[i].sex);
        job.push_back(characters[i].job);
        level.push_back(characters[i].baseLevel);
        maps.push_back(characters[i].mapId);
    }
    RealmRecord list(kLobbyMsgCharaList);
    list.Strings(names).Bytes(race.data(), static_cast<int>(n)).Bytes(zero.data(), static_cast<int>(n));
    list.Bytes(sex.data(), static_cast<int>(n)).U16s(zero16).Bytes(zero.data(), static_cast<int>(n));
    list.U16s(zero16).Bytes(zero.data(), static_cast<int>(n)).U16s(zero16);
    for (int i = 0; i < 4; ++i) list.Bytes(zero.data(), static_cast<int>(n));  // high race, three extras
    list.Bytes(job.data(), static_cast<int>(n)).U32s(maps).Bytes(level.data(), static_cast<int>(n));
    list.Bytes(zero.data(), static_cast<int>(n)).U16s(zero16);
    for (int i = 0; i < 3; ++i) list.Bytes(zero.data(), static_cast<int>(n));
    Send(connection, list);

    size_t items = 0;
    for (size_t i = 0; i < n; ++i) items = std::max(items, std::min(characters[i].equipment.size(), kEquipPerSlot));
    RealmRecord equipment(kLobbyMsgCharaEquipList);
    for (size_t s = 0; s < kSlots; ++s) {
        std::vector<uint32_t> ids(items, 0);
        if (s < n) std::copy_n(characters[s].equipment.begin(), std::min(items, characters[s].equipment.size()), ids.begin());
        equipment.U32s(ids);
    }
    Send(connection, equipment);
}

void LobbyPeer::AnswerSelect(NmwConnHandle connection, const uint8_t* record, int length) {
    uint8_t slot = 0;
    uint32_t map_id = 0;
    if (nmw_get_u8(record, length, 2, &slot) >= 0 && slot < characters.size() && slot < kSlots) {
        map_id = characters[slot].mapId;
    }
    RealmRecord answer(kLobbyMsgCharaSelectResult);
    answer.U32(map_id);
    if (!ScriptedFault(RealmStage::Select, connection, answer)) Send(connection, answer);
}

void LobbyPeer::AnswerGameServer(NmwConnHandle connection) {
    RealmRecord answer(kLobbyMsgGameServerAddress);
    answer.U8(gameHost.empty() ? 0x80 : 0).Text(gameHost).U32(static_cast<uint32_t>(gamePort));
    if (!ScriptedFault(RealmStage::GameServer, connection, answer)) Send(connection, answer);
}

void LobbyPeer::AnswerCreate(NmwConnHandle connection, const uint8_t* record, int length) {
    uint8_t slot = 0;
    std::string name;
    RealmCharacter c;
    int pos = nmw_get_u8(record, length, 2, &slot);
    const bool read = pos >= 0 && ReadRealmText(record, length, &pos, &name, 32) &&
                      nmw_get_u8(record, length, pos, &c.race) >= 0 && nmw_get_u8(record, length, pos + 1, &c.sex) >= 0;
    const bool free = slot < kSlots && slot >= characters.size();
    if (!read || !free || name.empty()) {
        Send(connection, RealmRecord(kLobbyMsgCharaCreateResult).U32(static_cast<uint32_t>(kCreateRefused)));
        return;
    }
    c.name = name;
    characters.push_back(c);
    Send(connection, RealmRecord(kLobbyMsgCharaCreateResult).U32(0));
    SendCharacterList(connection);
}

void LobbyPeer::AnswerDelete(NmwConnHandle connection, const uint8_t* record, int length) {
    uint8_t slot = 0;
    std::string key;
    int pos = nmw_get_u8(record, length, 2, &slot);
    bool known = false;
    if (pos >= 0 && ReadRealmText(record, length, &pos, &key, 256)) {
        for (const RealmAccount& a : accounts) known = known || key == RealmMd5Hex(a.password);
    }
    if (!known || slot >= characters.size()) {
        Send(connection, RealmRecord(kLobbyMsgCharaDeleteResult).U8(static_cast<uint8_t>(kWrongDeleteKey)));
        return;
    }
    characters.erase(characters.begin() + slot);
    Send(connection, RealmRecord(kLobbyMsgCharaDeleteResult).U8(0));
    SendCharacterList(connection);
}
