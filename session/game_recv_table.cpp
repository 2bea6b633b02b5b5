// The game server's receive table: one row per message id, sorted by id.
// Further ids join as rows of this table.
#include "session/game_dispatch.h"
#include "session/game_login.h"
#include "session/game_session.h"
#include "session/game_support.h"

namespace {

constexpr RecordField kTwoU32[] = {FU32(2)};
constexpr RecordField kThreeU32[] = {FU32(3)};
constexpr RecordField kLoginResult[] = {FU32(), FBytes(64), FU32()};

constexpr RecvRow kGameRows[] = {
    {kGameMsgVersionAnswer, kTwoU32, 1, OnGameServerProtocolVersion},
    {kGameMsgChallengeAck, kTwoU32, 1, nullptr},
    {kGameMsgChallenge, kTwoU32, 1, OnGameServerHandshake},
    {kGameMsgLoginResult, kLoginResult, 3, OnGameServerLoginAnswer},
    {kGameMsgLogoutDone, nullptr, 0, OnGameServerLogoutDone},
    {kGameMsgLoginLampOff, kThreeU32, 1, OnGameServerLoginLampOff},
    {kGameMsgKeepAliveAnswer, nullptr, 0, nullptr},
    {kGameMsgEventEnd, nullptr, 0, OnEventEnd},
    {kGameMsgPortalLoginResult, kTwoU32, 1, OnGameServerPortalLoginAnswer},
};

}  // namespace

const RecvTable& GameRecvTable() {
    static const RecvTable table{kGameRows, static_cast<int32_t>(sizeof kGameRows / sizeof kGameRows[0])};
    return table;
}
