// The game server's receive table: one row per message id, sorted by id.
// Further ids join as rows of this table.
#include "session/game_dispatch.h"
#include "session/game_login.h"
#include "session/game_session.h"
#include "session/game_support.h"
#include "session/recv_row.h"

namespace {

constexpr RecordField kTwoU32[] = {FU32(2)};
constexpr RecordField kThreeU32[] = {FU32(3)};
// The order here fixes the indexes that OnGameServerLoginAnswer reads, so a field added in front
// shifts them.
constexpr RecordField kLoginResult[] = {FU32(), FBytes(64), FU32()};

// FindRecvRow searches by halves, so a row out of id order can make itself or others unfindable. A
// row with a null handler still has its fields read and then gives 0, which keeps a known message
// from being reported as an id without a row.
constexpr RecvRow kGameRows[] = {
    MakeRecvRow(kGameMsgVersionAnswer, kTwoU32, OnGameServerProtocolVersion),
    MakeRecvRow(kGameMsgChallengeAck, kTwoU32, nullptr),
    MakeRecvRow(kGameMsgChallenge, kTwoU32, OnGameServerHandshake),
    MakeRecvRow(kGameMsgLoginResult, kLoginResult, OnGameServerLoginAnswer),
    MakeRecvRow(kGameMsgLogoutDone, OnGameServerLogoutDone),
    MakeRecvRow(kGameMsgLoginLampOff, kThreeU32, OnGameServerLoginLampOff),
    MakeRecvRow(kGameMsgKeepAliveAnswer, nullptr),
    MakeRecvRow(kGameMsgEventEnd, OnEventEnd),
    MakeRecvRow(kGameMsgPortalLoginResult, kTwoU32, OnGameServerPortalLoginAnswer),
};

}  // namespace

const RecvTable& GameRecvTable() {
    // The count is taken from the array, so a new row needs no second change.
    static const RecvTable table{kGameRows, static_cast<int32_t>(sizeof kGameRows / sizeof kGameRows[0])};
    return table;
}
