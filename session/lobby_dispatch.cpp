#include "session/lobby_dispatch.h"

#include <iterator>

#include "session/game_dispatch.h"
#include "session/recv_row.h"
#include "session/lobby_chara.h"
#include "session/lobby_session.h"
#include "session/record_layout.h"

namespace {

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

using namespace wire;

// Sorted by id; a handler of null reads the fields and ignores them.
constexpr RecvRow kLobbyRows[] = {
    HandledRow<Msg<kLobbyMsgVersionAnswer, rep<2, u32>>, OnLobbyServerProtocolVersion>(),
    IgnoredRow<Msg<4, bytes<200>>>(),
    IgnoredRow<Msg<11, u32>>(),
    HandledRow<Msg<kLobbyMsgChallenge, rep<2, u32>>, OnLobbyServerChallenge>(),
    HandledRow<Msg<kLobbyMsgGuestLoginResult, rep<4, u32>>, OnLobbyGuestLoginResult>(),
    MakeRecvRow(kLobbyMsgCharaList, kCharaList, OnLobbyCharaList),
    MakeRecvRow(kLobbyMsgCharaEquipList, kEquipLists, OnLobbyCharaEquipList),
    HandledRow<Msg<kLobbyMsgGameEntryReady>, OnLobbyGameEntryReady>(),
    HandledRow<Msg<kLobbyMsgServerChangeAnswer, u32>, OnLobbyServerChangeAnswer>(),
    HandledRow<Msg<kLobbyMsgGameServerAddress, u8, bytes<32>, u32>, OnGameServerAddress>(),
    HandledRow<Msg<kLobbyMsgCharaCreateResult, u32>, OnLobbyCharaCreateResult>(),
    HandledRow<Msg<kLobbyMsgCharaDeleteResult, u8>, OnLobbyCharaDeleteResult>(),
    HandledRow<Msg<kLobbyMsgCharaSelectResult, u32>, OnLobbyCharaSelectResult>(),
    HandledRow<Msg<kLobbyMsgRingEmblemRelay, u32>, OnLobbyRingEmblemRelay>(),
    HandledRow<Msg<kLobbyMsgLoginResult, rep<2, u32>, bytes<64>, bytes<32>>, OnLobbyServerLoginResult>(),
};
static_assert(RecvRowsSorted(kLobbyRows), "rows sorted by id, each id once");
constexpr RecvTable kLobbyTable{kLobbyRows, static_cast<int32_t>(std::size(kLobbyRows))};

}  // namespace

const RecvTable& LobbyRecvTable() { return kLobbyTable; }

int32_t ParseLobbyServerMessage(NmwConnHandle connection, const uint8_t* record, int32_t length) {
    return DispatchRecord(kLobbyTable, nullptr, connection, record, length);
}
