// The account server's receive table: one row per message id, sorted by id.
#include <iterator>

#include "session/account_session.h"
#include "session/game_dispatch.h"
#include "session/recv_row.h"

namespace {

using namespace wire;

// Each row ties a message layout to its handler. The ignored rows still spell out a layout, though
// no handler runs for them. A new row has to go in at its id's place in the order.
constexpr RecvRow kAccountRows[] = {
    HandledRow<Msg<kAccountMsgVersionAnswer, u32, u32>, OnAccountServerProtocolVersion>(),
    IgnoredRow<Msg<4, bytes<200>>>(),
    IgnoredRow<Msg<11, u32>>(),
    HandledRow<Msg<kAccountMsgChallenge, u32, u32>, OnAccountServerChallenge>(),
    HandledRow<Msg<kAccountMsgGuestLoginResult, rep<4, u32>, u8>, OnAccountGuestLoginResult>(),
    HandledRow<Msg<kAccountMsgLoginResult, rep<2, u32>, bytes<64>, bytes<32>>, OnAccountServerLoginResult>(),
    HandledRow<Msg<kAccountMsgQuery48, u32>, OnAccountMessage48>(),
    HandledRow<Msg<kAccountMsgServerListClear>, OnServerListClear>(),
    HandledRow<Msg<kAccountMsgServerListEntry, bytes<64>, bytes<512>>, OnServerListEntry>(),
    HandledRow<Msg<kAccountMsgServerListEnd>, OnServerListEnd>(),
    HandledRow<Msg<kAccountMsgGuestIdResult, u32, bytes<64>, bytes<64>, bytes<512>>, OnGuestIdResult>(),
};

// Checked at compile time, so a misplaced or doubled id stops the build.
static_assert(RecvRowsSorted(kAccountRows), "rows sorted by id, each id once");
static_assert(RecvRowsFit(kAccountRows), "every layout fits the reader's arena and value slots");

}  // namespace

// Built on the first call and shared by later ones. The row count comes from the array, so adding
// a row needs no change here.
const RecvTable& AccountRecvTable() {
    static const RecvTable table{kAccountRows, static_cast<int32_t>(std::size(kAccountRows))};
    return table;
}
