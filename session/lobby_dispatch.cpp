#include "session/lobby_dispatch.h"

#include <iterator>

#include "session/game_dispatch.h"
#include "session/recv_row.h"
#include "session/lobby_chara.h"
#include "session/lobby_session.h"
#include "session/record_layout.h"

namespace {

constexpr RecordField kTwoU32[] = {FU32(2)};
constexpr RecordField kFourU32[] = {FU32(4)};
constexpr RecordField kOneU32[] = {FU32()};
constexpr RecordField kOneU8[] = {FU8()};
constexpr RecordField kBytes200[] = {FBytes(200)};
constexpr RecordField kCharaList[] = {
    FStrs(31, 4),                // names
    FBytes(4, 3),                // race, form, sex
    FU16s(4), FBytes(4),         // hair style, hair colour
    FU16s(4), FBytes(4),         // second hair style and colour
    FU16s(4),                    // face
    FBytes(4, 5),                // high-race flag, three extras, job
    FU32s(4),                    // map id
    FBytes(4, 2),                // base level, job level
    FU16s(4),                    // detail number
    FBytes(4, 3),                // job levels of the other tiers
};
constexpr RecordField kEquipLists[] = {FU32s(16, 4)};
constexpr RecordField kGameServerAddress[] = {FU8(), FBytes(32), FU32()};
constexpr RecordField kLoginResult[] = {FU32(2), FBytes(64), FBytes(32)};

// Sorted by id; a handler of null reads the fields and ignores them.
constexpr RecvRow kLobbyRows[] = {
    MakeRecvRow(kLobbyMsgVersionAnswer, kTwoU32, OnLobbyServerProtocolVersion),
    MakeRecvRow(4, kBytes200, nullptr),
    MakeRecvRow(11, kOneU32, nullptr),
    MakeRecvRow(kLobbyMsgChallenge, kTwoU32, OnLobbyServerChallenge),
    MakeRecvRow(kLobbyMsgGuestLoginResult, kFourU32, OnLobbyGuestLoginResult),
    MakeRecvRow(kLobbyMsgCharaList, kCharaList, OnLobbyCharaList),
    MakeRecvRow(kLobbyMsgCharaEquipList, kEquipLists, OnLobbyCharaEquipList),
    MakeRecvRow(kLobbyMsgGameEntryReady, OnLobbyGameEntryReady),
    MakeRecvRow(kLobbyMsgServerChangeAnswer, kOneU32, OnLobbyServerChangeAnswer),
    MakeRecvRow(kLobbyMsgGameServerAddress, kGameServerAddress, OnGameServerAddress),
    MakeRecvRow(kLobbyMsgCharaCreateResult, kOneU32, OnLobbyCharaCreateResult),
    MakeRecvRow(kLobbyMsgCharaDeleteResult, kOneU8, OnLobbyCharaDeleteResult),
    MakeRecvRow(kLobbyMsgCharaSelectResult, kOneU32, OnLobbyCharaSelectResult),
    MakeRecvRow(kLobbyMsgLoginResult, kLoginResult, OnLobbyServerLoginResult),
};
constexpr RecvTable kLobbyTable{kLobbyRows, static_cast<int32_t>(std::size(kLobbyRows))};

}  // namespace

const RecvTable& LobbyRecvTable() { return kLobbyTable; }

int32_t ParseLobbyServerMessage(NmwConnHandle connection, const uint8_t* record, int32_t length) {
    return DispatchRecord(kLobbyTable, nullptr, connection, record, length);
}
