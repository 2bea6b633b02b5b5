// The lobby server's receive table: one row per message id with its field
// layout and its handler, sorted by id.
#include <iterator>

#include "protocol/lobby_card_game.h"
#include "protocol/lobby_chara.h"
#include "protocol/lobby_emblem.h"
#include "protocol/lobby_rooms.h"
#include "protocol/lobby_services.h"
#include "protocol/lobby_social.h"
#include "session/game_dispatch.h"
#include "session/lobby_dispatch.h"
#include "session/lobby_session.h"
#include "session/record_layout.h"
#include "session/recv_row.h"

namespace {

// Each entry adds one or more value positions, and OnLobbyCharaList reads them by number through
// its CharaListValue enum. A second argument repeats the list: FBytes(4, 3) makes three lists of
// four bytes. Counted out, names are 0, race, form and sex 1 to 3, the hair and face fields 4 to
// 8, the next five byte lists 9 to 13, map id 14, the two levels 15 and 16, the detail number 17
// and the last three job levels 18 to 20. Moving an entry means changing the enum as well.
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
// Four lists of sixteen 32-bit item ids, one list per character slot, so the value position is the
// slot number. OnLobbyCharaEquipList loops over positions 0 to 3 and copies at most sixteen items
// from each. Neither this row nor the character list row names a message type; their handlers take
// the plain arguments and choose the element width themselves, so a changed width or count here
// needs the same change in the handler.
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
    HandledRow<Msg<kLobbyMsgCharaIdAnswer, u32, u32, bytes<32>>, OnCharaIdAnswer>(),
    HandledRow<Msg<kLobbyMsgCharaCreateResult, u32>, OnLobbyCharaCreateResult>(),
    HandledRow<Msg<kLobbyMsgCharaDeleteResult, u8>, OnLobbyCharaDeleteResult>(),
    HandledRow<Msg<kLobbyMsgCharaSelectResult, u32>, OnLobbyCharaSelectResult>(),
    HandledRow<Msg<kLobbyMsgNotice, u32, bytes<256>>, OnLobbyNotice>(),
    HandledRow<Msg<kLobbyMsgWhisperUndelivered, u32, bytes<32>>, OnWhisperUndelivered>(),
    HandledRow<Msg<kLobbyMsgWhisperReceived, bytes<32>, bytes<256>>, OnWhisperReceived>(),
    HandledRow<Msg<kLobbyMsgFriendRequested, u32, bytes<32>>, OnFriendRequest>(),
    HandledRow<Msg<kLobbyMsgFriendAdded, u32>, OnFriendAdded>(),
    HandledRow<Msg<kLobbyMsgFriendRegisterResult, u32>, OnFriendRegisterResult>(),
    HandledRow<Msg<kLobbyMsgFriendRemoved, u32>, OnFriendRemoved>(),
    HandledRow<Msg<kLobbyMsgFriendDeleteResult, u32>, OnFriendDeleteResult>(),
    HandledRow<Msg<kLobbyMsgFriendInfo, u32, bytes<32>, u8, u16, u16, u16, u32, u8, bytes<256>>, OnFriendInfo>(),
    HandledRow<Msg<kLobbyMsgOwnFriendComment, u8, bytes<256>>, OnOwnFriendComment>(),
    HandledRow<Msg<kLobbyMsgFriendLevel, u32, u16, u16, u16>, OnFriendLevelUpdate>(),
    HandledRow<Msg<kLobbyMsgFriendMap, u32, u32>, OnFriendMap>(),
    HandledRow<Msg<kLobbyMsgMiniGameTimeCount, u32>, OnMiniGameTimeCount>(),
    IgnoredRow<Msg<236, u32>>(),
    HandledRow<Msg<kLobbyMsgFriendOnline, u32, u8>, OnFriendOnline>(),
    IgnoredRow<Msg<241, u32>>(),
    HandledRow<Msg<kLobbyMsgFriendCommentUpdate, u32, bytes<256>>, OnFriendCommentUpdate>(),
    HandledRow<Msg<kLobbyMsgMailSendResult, u32, bytes<32>>, OnMailSendResult>(),
    HandledRow<Msg<kLobbyMsgMailReceived, u32, u32, u32, bytes<32>, bytes<256>, bytes<4096>>, OnMailReceived>(),
    IgnoredRow<Msg<249, u32>>(),
    HandledRow<Msg<kLobbyMsgRingEmblemRelay, u32>, OnLobbyRingEmblemRelay>(),
    HandledRow<Msg<kLobbyMsgRingEmblemImage, u32, u32, u8, bytes<8192>, u32>, OnRingEmblemImage>(),
    HandledRow<Msg<kLobbyMsgLoginResult, rep<2, u32>, bytes<64>, bytes<32>>, OnLobbyServerLoginResult>(),
    IgnoredRow<Msg<283, u32, u32>>(),
    HandledRow<Msg<kLobbyMsgChatroomCreateResult, u32>, OnChatroomCreateResult>(),
    HandledRow<Msg<kLobbyMsgChatroomEnterResult, u32, u32, bytes<64>, bytes<256>, u16, u8>, OnChatroomEnterResult>(),
    HandledRow<Msg<kLobbyMsgChatroomLeaveResult, u32>, OnChatroomLeaveResult>(),
    HandledRow<Msg<kLobbyMsgChatroomList, u8, u32, u32, u16s<15>, u16s<15>, bytes<15>, strs<63, 15>, strs<255, 15>>,
               OnChatroomList>(),
    HandledRow<Msg<kLobbyMsgChatroomLine, bytes<32>, bytes<256>>, OnChatroomMessage>(),
    IgnoredRow<Msg<350, bytes<20>>>(),
    IgnoredRow<Msg<355, bytes<160>>>(),
    IgnoredRow<Msg<357, bytes<400>>>(),
    HandledRow<Msg<kLobbyMsgGuestIdResult, u32, bytes<64>, bytes<64>, bytes<512>>, OnLobbyGuestIdResult>(),
    HandledRow<Msg<kLobbyMsgPvpRanking, u32s<10>, strs<31, 10>, rep<4, bytes<10>>, rep<2, u32s<10>>>, OnPvpRanking>(),
    HandledRow<Msg<kLobbyMsgMiniRoomCreateResult, u32>, OnMiniGameChatroomCreateResult>(),
    HandledRow<Msg<kLobbyMsgMiniRoomEnterResult, u32, u32, bytes<64>, bytes<256>, u16, u8, u8, u16, u16, u32>,
               OnMiniGameChatroomEnterResult>(),
    HandledRow<Msg<kLobbyMsgMiniRoomLeaveResult, u32>, OnMiniGameChatroomLeaveResult>(),
    HandledRow<Msg<kLobbyMsgMiniRoomList, u8, u32, u32, rep<4, u16s<15>>, rep<2, bytes<15>>, u32s<15>, strs<31, 15>,
                   strs<63, 15>, strs<255, 15>>,
               OnMiniGameChatroomList>(),
    HandledRow<Msg<kLobbyMsgMiniRoomLine, bytes<32>, bytes<256>>, OnMiniGameChatroomMessage>(),
    HandledRow<Msg<kLobbyMsgMiniGameError, u32>, OnMiniGameError>(),
    HandledRow<Msg<kLobbyMsgMiniGameSeat, u32, u16, bytes<32>>, OnMiniGamePlayerName>(),
    HandledRow<Msg<kLobbyMsgMiniGamePhase, u16>, OnMiniGameState>(),
    HandledRow<Msg<kLobbyMsgMiniGamePlayerCount, u16, u32>, OnMiniGameSeating>(),
    HandledRow<Msg<kLobbyMsgMiniGameSeatPlayer, u16, u16, bytes<32>, u32, u32>, OnMiniGamePlayerInfo>(),
    HandledRow<Msg<kLobbyMsgMiniGameSeatResult, u32, u16, u32, u32>, OnMiniGamePlayerRank>(),
    HandledRow<Msg<kLobbyMsgMiniGameTradeTurn, u32, u32>, OnMiniGameTradeTurn>(),
    HandledRow<Msg<kLobbyMsgMiniGameTradeResult, u32>, OnMiniGameTradeResult>(),
    HandledRow<Msg<kLobbyMsgMiniGameHand, bytes<27>, bytes<27>>, OnMiniGameOwnHand>(),
    HandledRow<Msg<kLobbyMsgMiniGamePlayResult, u32, u16, u32, u32, bytes<4>, bytes<4>>, OnMiniGamePlayResult>(),
    HandledRow<Msg<kLobbyMsgMiniGameTurn, u16, u8, u32>, OnMiniGameTurnStart>(),
    HandledRow<Msg<kLobbyMsgGift, u32, u32, bytes<32>, bytes<512>, u32s<10>, u16s<10>>, OnLobbyGift>(),
    IgnoredRow<Msg<520, bytes<4096>>>(),
    HandledRow<Msg<kLobbyMsgFishRanking, strs<31, 30>, u32s<30>>, OnFishRanking>(),
    IgnoredRow<Msg<545, bytes<128>>>(),
    HandledRow<Msg<kLobbyMsgHartTransList, u8, u32s<10>, rep<2, bytes<10>>, strs<31, 10>, strs<45, 10>, u16s<10>>,
               OnHartTransList>(),
    HandledRow<Msg<kLobbyMsgAbyssRanking, u8, u16, u32, strs<31, 10>, strs<45, 10>, u32s<10>>, OnAbyssRanking>(),
};
// The check runs at compile time, so a row put in the wrong place or an id used twice stops the
// build instead of misrouting a message at run time. A new row goes in by the number behind its
// constant, not by the constant's name or its subject: the ignored row 236 stands between the mini
// game countdown, 234, and the friend online row for that reason. Ignored rows take part in the
// order like handled ones.
static_assert(RecvRowsSorted(kLobbyRows), "rows sorted by id, each id once");
// This also fails the build, when a layout needs more room than the reader has. The rows to watch
// are those with big fields, such as the emblem image with 8192 bytes or the received mail with
// 4096 bytes of text besides its names, and those with many values, such as the character list
// with its 21 positions. Widening a field or adding a list there may need a larger reader first.
static_assert(RecvRowsFit(kLobbyRows), "every layout fits the reader's arena and value slots");
// The row count comes from the array itself, so adding or removing a row needs no second edit. The
// cast gives the signed 32-bit count that the table stores. Being constexpr, the table is built at
// compile time and is ready before any start-up code runs.
constexpr RecvTable kLobbyTable{kLobbyRows, static_cast<int32_t>(std::size(kLobbyRows))};

}  // namespace

// Hands out the one constant table by reference. It has static storage, so callers may keep the
// reference for the whole run of the program, and since nothing in it changes after the build, it
// can be read without locking.
const RecvTable& LobbyRecvTable() { return kLobbyTable; }
