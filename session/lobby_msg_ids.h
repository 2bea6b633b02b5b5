/*
 * Ties lobby message numbers to compile-time field layouts: the enums give the numbers, and each
 * wire::Msg alias pairs one with its fields in wire order. A field is either a plain wire type or
 * an empty struct derived from one; the struct adds no data but is a type of its own, so fields of
 * equal width can be told apart. Reordering or resizing a field therefore changes the protocol.
 * Several field structs serve more than one group, so they must stay declared above the later
 * aliases that use them.
 */
#pragma once
// Lobby message ids, each named once, and the layouts of the messages the
// client sends to the lobby server (one row per id).
#include <cstdint>

#include "session/message_layout.h"

// Lobby message ids (client to server).
enum : uint16_t {
    // The enums are unnamed and unscoped, so each name lands in the global namespace and must be
    // unique across all groups. The compiler does not object to two names with the same number, so
    // check the other enums before adding one.
    kLobbyMsgVersion = 1,
    kLobbyMsgKeepAlive = 10,
    kLobbyMsgLogin = 31,
    kLobbyMsgGameLoginNotice = 42,
    // Has no fields, so the id is the whole request; the answer, 49, carries only WaitFlag.
    kLobbyMsgServerChangeRequest = 48,
    // Sends one u32; 51 brings back the found flag, host and port.
    kLobbyMsgGameServerRequest = 50,
    kLobbyMsgPortalLogin = 280,
};
// Lobby message ids (server to client).
enum : uint16_t {
    kLobbyMsgVersionAnswer = 2,
    kLobbyMsgChallenge = 30,
    // Starts with the same result and account number as 281, but goes on with two limit values
    // where 281 has a key and a detail block, so the two layouts cannot be swapped.
    kLobbyMsgGuestLoginResult = 32,
    // Carries no fields; its arrival is all the information there is.
    kLobbyMsgGameEntryReady = 43,
    kLobbyMsgServerChangeAnswer = 49,
    kLobbyMsgGameServerAddress = 51,
    kLobbyMsgLoginResult = 281,
};

// Ring emblems: 261 is relayed to the game server as its message 6878.
enum : uint16_t {
    kLobbyMsgRingEmblemUploaded = 260,
    kLobbyMsgRingEmblemRelay = 261,
    // Sends the ring id with an emblem version; 266 repeats both around the image, so an answer
    // can be matched to its ring without remembering the request.
    kLobbyMsgRingEmblemRequest = 265,
    kLobbyMsgRingEmblemImage = 266,
};

// Ranking requests (client to server).
enum : uint16_t {
    // This request and 540 have no fields, while 560 carries a u16. The answers are one number
    // higher, 371, 541 and 561, and are declared in later groups.
    kLobbyMsgPvpRankingRequest = 370,
    kLobbyMsgFishRankingRequest = 540,
    kLobbyMsgAbyssRankingRequest = 560,
};

// Character messages (both directions).
enum : uint16_t {
    kLobbyMsgCharaList = 40,
    kLobbyMsgCharaEquipList = 41,
    kLobbyMsgCharaCreate = 160,
    // Each result here is its request's number plus one: 160 gives 161, 165 gives 166 and 167
    // gives 168. Their contents differ: create returns field::Result, delete a one-byte
    // DeleteResult, and select a MapId with no separate result field.
    kLobbyMsgCharaCreateResult = 161,
    kLobbyMsgCharaDelete = 165,
    kLobbyMsgCharaDeleteResult = 166,
    kLobbyMsgCharaSelect = 167,
    kLobbyMsgCharaSelectResult = 168,
};

using LobbyVersionMsg = wire::Msg<kLobbyMsgVersion, wire::u32, wire::u32>;
using LobbyKeepAliveMsg = wire::Msg<kLobbyMsgKeepAlive, wire::u32>;
using LobbyGameLoginNoticeMsg = wire::Msg<kLobbyMsgGameLoginNotice, wire::u32>;
using LobbyServerChangeRequestMsg = wire::Msg<kLobbyMsgServerChangeRequest>;
using LobbyGameServerRequestMsg = wire::Msg<kLobbyMsgGameServerRequest, wire::u32>;
using LobbyCharaCreateMsg = wire::Msg<kLobbyMsgCharaCreate, wire::u8, wire::bytes<32>, wire::u8, wire::u8, wire::u16,
                                      wire::u8, wire::u16>;
using LobbyCharaDeleteMsg = wire::Msg<kLobbyMsgCharaDelete, wire::u8, wire::bytes<256>>;
using LobbyCharaSelectMsg = wire::Msg<kLobbyMsgCharaSelect, wire::u8>;
using LobbyPvpRankingRequestMsg = wire::Msg<kLobbyMsgPvpRankingRequest>;
using LobbyFishRankingRequestMsg = wire::Msg<kLobbyMsgFishRankingRequest>;
using LobbyAbyssRankingRequestMsg = wire::Msg<kLobbyMsgAbyssRankingRequest, wire::u16>;
using LobbyPortalLoginMsg = wire::Msg<kLobbyMsgPortalLogin, wire::bytes<64>, wire::bytes<64>, wire::u32, wire::u8>;

// Layouts of the received messages the session handles, with named fields.
struct LobbyAccountNumber : wire::u32 {};
// Same width as LobbyGuestLimitTime, which follows it in message 32; only the separate types keep
// the two from being mixed up.
struct LobbyGuestLimitKind : wire::u32 {};
struct LobbyGuestLimitTime : wire::u32 {};
struct LobbyLoginKey : wire::bytes<64> {};
struct LobbyLoginDetail : wire::bytes<32> {};
struct WaitFlag : wire::u32 {};
// Comes before the host and port, which are part of the layout whatever this byte holds, so test
// it before using them.
struct ServerFound : wire::u8 {};
// A fixed 32 bytes, so a longer host name does not fit.
struct ServerHost : wire::bytes<32> {};
// Four bytes on the wire although a TCP port number needs only two; narrowing it would shorten the
// record.
struct ServerPort : wire::u32 {};
// Shared by the character select result (168), the friend info (220) and the friend map update
// (232); a change here changes all three.
struct MapId : wire::u32 {};
struct DeleteResult : wire::u8 {};
using LobbyVersionAnswerMsg = wire::Msg<kLobbyMsgVersionAnswer, field::Version, wire::u32>;
using LobbyChallengeMsg = wire::Msg<kLobbyMsgChallenge, field::Challenge1, field::Challenge2>;
using LobbyGuestLoginResultMsg = wire::Msg<kLobbyMsgGuestLoginResult, field::Result, LobbyAccountNumber,
                                           LobbyGuestLimitKind, LobbyGuestLimitTime>;
using LobbyGameEntryReadyMsg = wire::Msg<kLobbyMsgGameEntryReady>;
using LobbyServerChangeAnswerMsg = wire::Msg<kLobbyMsgServerChangeAnswer, WaitFlag>;
using LobbyGameServerAddressMsg = wire::Msg<kLobbyMsgGameServerAddress, ServerFound, ServerHost, ServerPort>;
using LobbyLoginResultMsg = wire::Msg<kLobbyMsgLoginResult, field::Result, LobbyAccountNumber, LobbyLoginKey,
                                      LobbyLoginDetail>;
using LobbyCharaCreateResultMsg = wire::Msg<kLobbyMsgCharaCreateResult, field::Result>;
using LobbyCharaDeleteResultMsg = wire::Msg<kLobbyMsgCharaDeleteResult, DeleteResult>;
using LobbyCharaSelectResultMsg = wire::Msg<kLobbyMsgCharaSelectResult, MapId>;
using LobbyRingEmblemRelayMsg = wire::Msg<kLobbyMsgRingEmblemRelay, wire::u32>;

// Ring emblems.
struct RingId : wire::u32 {};
struct EmblemFlag : wire::u8 {};
// The largest single field in these layouts; a buffer for message 266 needs these 8192 bytes plus
// the fields around them.
struct EmblemImage : wire::bytes<8192> {};
// Travels both ways: second in request 265 and last in answer 266.
struct EmblemVersion : wire::u32 {};
using LobbyRingEmblemUploadedMsg = wire::Msg<kLobbyMsgRingEmblemUploaded, RingId>;
using LobbyRingEmblemRequestMsg = wire::Msg<kLobbyMsgRingEmblemRequest, RingId, EmblemVersion>;
using LobbyRingEmblemImageMsg =
    wire::Msg<kLobbyMsgRingEmblemImage, field::Result, RingId, EmblemFlag, EmblemImage, EmblemVersion>;

// Friends, whispers, mail and notices (both directions).
enum : uint16_t {
    // Looks a character up by name; 53 returns a result, the id and the name. Friend requests and
    // deletions take only an id, so a bare name has to be resolved first.
    kLobbyMsgCharaIdRequest = 52,
    kLobbyMsgCharaIdAnswer = 53,
    kLobbyMsgNotice = 191,
    // Has the same two fields as 206, a name and a text, so the id alone tells an outgoing whisper
    // from a received one. 202 returns a result and the name, but not the text.
    kLobbyMsgWhisper = 201,
    kLobbyMsgWhisperUndelivered = 202,
    kLobbyMsgWhisperReceived = 206,
    kLobbyMsgFriendRequest = 210,
    kLobbyMsgFriendRequested = 211,
    // Puts a plain u32 before the CharacterId. Both have the same width, so values passed in the
    // wrong order would still compile.
    kLobbyMsgFriendAnswer = 212,
    kLobbyMsgFriendAdded = 213,
    kLobbyMsgFriendRegisterResult = 214,
    kLobbyMsgFriendDelete = 215,
    // Names the removed friend by id, whereas 217 carries only a result and does not say which
    // friend it concerns.
    kLobbyMsgFriendRemoved = 216,
    kLobbyMsgFriendDeleteResult = 217,
    // Carries a friend's full entry. Later messages update parts of it by CharacterId: 227 job and
    // levels, 232 map, 237 online flag, 242 comment. A field added here may need an update message
    // too.
    kLobbyMsgFriendInfo = 220,
    // Has a status and a text but no CharacterId, since it concerns the player's own entry. The
    // client sends the two separately, as 235 and 240.
    kLobbyMsgOwnFriendComment = 221,
    kLobbyMsgFriendLevel = 227,
    kLobbyMsgFriendMap = 232,
    kLobbyMsgFriendStatus = 235,
    kLobbyMsgFriendOnline = 237,
    kLobbyMsgFriendComment = 240,
    kLobbyMsgFriendCommentUpdate = 242,
    kLobbyMsgMail = 245,
    kLobbyMsgMailSendResult = 246,
    // Brings the whole mail, body included, so reading it needs no second fetch; 248 sends back
    // only the MailId.
    kLobbyMsgMailReceived = 247,
    kLobbyMsgMailRead = 248,
};

struct CharacterId : wire::u32 {};
// Used for players in whispers, friends, mail, rooms, gifts and minigame seats, so its width is
// part of all those layouts.
struct PlayerName : wire::bytes<32> {};
// The common 256-byte text for whispers, notices, comments, mail and rooms. Longer texts have
// their own types, such as MailBody and GiftText.
struct LobbyText : wire::bytes<256> {};
struct NoticeKind : wire::u32 {};
struct FriendStatus : wire::u8 {};
// Job, base level and job level follow one another in this order in both 220 and 227. All three
// are u16, so a swap would not show up as a size error.
struct FriendJob : wire::u16 {};
struct FriendBaseLevel : wire::u16 {};
struct FriendJobLevel : wire::u16 {};
struct OnlineFlag : wire::u8 {};
struct MailId : wire::u32 {};
struct MailTime : wire::u32 {};
struct MailValue : wire::u32 {};
// At 4096 bytes this makes up most of a mail record in either direction.
struct MailBody : wire::bytes<4096> {};
using LobbyCharaIdRequestMsg = wire::Msg<kLobbyMsgCharaIdRequest, PlayerName>;
using LobbyWhisperMsg = wire::Msg<kLobbyMsgWhisper, PlayerName, LobbyText>;
using LobbyFriendRequestMsg = wire::Msg<kLobbyMsgFriendRequest, CharacterId>;
using LobbyFriendAnswerMsg = wire::Msg<kLobbyMsgFriendAnswer, wire::u32, CharacterId>;
using LobbyFriendDeleteMsg = wire::Msg<kLobbyMsgFriendDelete, CharacterId>;
using LobbyFriendStatusMsg = wire::Msg<kLobbyMsgFriendStatus, FriendStatus>;
using LobbyFriendCommentMsg = wire::Msg<kLobbyMsgFriendComment, LobbyText>;
using LobbyMailMsg = wire::Msg<kLobbyMsgMail, wire::bytes<320>, LobbyText, MailBody>;
using LobbyMailReadMsg = wire::Msg<kLobbyMsgMailRead, MailId>;

using LobbyCharaIdAnswerMsg = wire::Msg<kLobbyMsgCharaIdAnswer, field::Result, CharacterId, PlayerName>;
using LobbyNoticeMsg = wire::Msg<kLobbyMsgNotice, NoticeKind, LobbyText>;
using LobbyWhisperUndeliveredMsg = wire::Msg<kLobbyMsgWhisperUndelivered, field::Result, PlayerName>;
using LobbyWhisperReceivedMsg = wire::Msg<kLobbyMsgWhisperReceived, PlayerName, LobbyText>;
using LobbyFriendRequestedMsg = wire::Msg<kLobbyMsgFriendRequested, CharacterId, PlayerName>;
using LobbyFriendAddedMsg = wire::Msg<kLobbyMsgFriendAdded, CharacterId>;
using LobbyFriendRegisterResultMsg = wire::Msg<kLobbyMsgFriendRegisterResult, field::Result>;
using LobbyFriendRemovedMsg = wire::Msg<kLobbyMsgFriendRemoved, CharacterId>;
using LobbyFriendDeleteResultMsg = wire::Msg<kLobbyMsgFriendDeleteResult, field::Result>;
using LobbyFriendInfoMsg = wire::Msg<kLobbyMsgFriendInfo, CharacterId, PlayerName, FriendStatus, FriendJob, FriendBaseLevel,
                                     FriendJobLevel, MapId, OnlineFlag, LobbyText>;
using LobbyOwnFriendCommentMsg = wire::Msg<kLobbyMsgOwnFriendComment, FriendStatus, LobbyText>;
using LobbyFriendLevelMsg = wire::Msg<kLobbyMsgFriendLevel, CharacterId, FriendJob, FriendBaseLevel, FriendJobLevel>;
using LobbyFriendMapMsg = wire::Msg<kLobbyMsgFriendMap, CharacterId, MapId>;
using LobbyFriendOnlineMsg = wire::Msg<kLobbyMsgFriendOnline, CharacterId, OnlineFlag>;
using LobbyFriendCommentUpdateMsg = wire::Msg<kLobbyMsgFriendCommentUpdate, CharacterId, LobbyText>;
using LobbyMailSendResultMsg = wire::Msg<kLobbyMsgMailSendResult, field::Result, PlayerName>;
using LobbyMailReceivedMsg =
    wire::Msg<kLobbyMsgMailReceived, MailId, MailTime, MailValue, PlayerName, LobbyText, MailBody>;

// Chat rooms and minigame rooms (both directions).
enum : uint16_t {
    kLobbyMsgChatroomCreate = 300,
    kLobbyMsgChatroomCreateResult = 301,
    // Repeats the create fields without RoomPassword, so an update cannot carry a new password.
    kLobbyMsgChatroomUpdate = 302,
    kLobbyMsgChatroomEnter = 305,
    kLobbyMsgChatroomEnterResult = 306,
    kLobbyMsgChatroomLeave = 310,
    kLobbyMsgChatroomLeaveResult = 311,
    kLobbyMsgChatroomListRequest = 315,
    // Holds 15 rooms as parallel arrays, not as 15 records: room i is element i of every array.
    // Arrays must keep the same length, or the rows no longer line up.
    kLobbyMsgChatroomList = 316,
    kLobbyMsgChatroomMessage = 320,
    kLobbyMsgChatroomLine = 321,
    kLobbyMsgMiniRoomCreate = 380,
    kLobbyMsgMiniRoomCreateResult = 381,
    // Ends in a plain 64-byte field, unlike chat room entry (305), which uses the 16-byte
    // RoomPassword. Putting RoomPassword here would shorten the record by 48 bytes.
    kLobbyMsgMiniRoomEnter = 385,
    kLobbyMsgMiniRoomEnterResult = 386,
    kLobbyMsgMiniRoomLeave = 387,
    kLobbyMsgMiniRoomLeaveResult = 388,
    kLobbyMsgMiniRoomListRequest = 390,
    // Uses the same parallel-array scheme as 316 with more columns, again 15 rows, and the same
    // kind, page and page count in front.
    kLobbyMsgMiniRoomList = 391,
    kLobbyMsgMiniRoomMessage = 395,
    kLobbyMsgMiniRoomLine = 396,
    kLobbyMsgMiniGameStart = 410,
    kLobbyMsgMiniGameError = 411,
};

// Shared by chat rooms and minigame rooms, like the title, password and page types; the message id
// tells which sort of room is meant.
struct RoomKind : wire::u8 {};
struct RoomTitle : wire::bytes<64> {};
struct RoomPassword : wire::bytes<16> {};
struct RoomId : wire::u32 {};
struct RoomMembers : wire::u16 {};
struct OwnerFlag : wire::u8 {};
// Sent in a list request and returned in the list just before RoomPages, which has the same width.
struct RoomPage : wire::u32 {};
struct RoomPages : wire::u32 {};
// Appears only in the minigame enter result (386); the create request (380) sends the three
// settings without it.
struct MiniMode : wire::u8 {};
// The three settings keep the order u16, u16, u32 in both 380 and 386, so what a creator sends
// lines up with what an entering player receives.
struct MiniSetting1 : wire::u16 {};
struct MiniSetting2 : wire::u16 {};
struct MiniSetting3 : wire::u32 {};
using LobbyChatroomCreateMsg = wire::Msg<kLobbyMsgChatroomCreate, RoomKind, RoomTitle, LobbyText, RoomPassword>;
using LobbyChatroomUpdateMsg = wire::Msg<kLobbyMsgChatroomUpdate, RoomKind, RoomTitle, LobbyText>;
using LobbyChatroomEnterMsg = wire::Msg<kLobbyMsgChatroomEnter, RoomId, RoomKind, RoomPassword>;
using LobbyChatroomLeaveMsg = wire::Msg<kLobbyMsgChatroomLeave>;
using LobbyChatroomListRequestMsg = wire::Msg<kLobbyMsgChatroomListRequest, RoomKind, RoomPage>;
using LobbyChatroomMessageMsg = wire::Msg<kLobbyMsgChatroomMessage, PlayerName, LobbyText>;
using LobbyMiniRoomCreateMsg = wire::Msg<kLobbyMsgMiniRoomCreate, RoomKind, RoomTitle, LobbyText, RoomPassword,
                                         MiniSetting1, MiniSetting2, MiniSetting3>;
using LobbyMiniRoomEnterMsg = wire::Msg<kLobbyMsgMiniRoomEnter, RoomId, RoomKind, wire::bytes<64>>;
using LobbyMiniRoomLeaveMsg = wire::Msg<kLobbyMsgMiniRoomLeave>;
using LobbyMiniRoomListRequestMsg = wire::Msg<kLobbyMsgMiniRoomListRequest, RoomKind, RoomPage>;
using LobbyMiniRoomMessageMsg = wire::Msg<kLobbyMsgMiniRoomMessage, PlayerName, LobbyText>;
using LobbyMiniGameStartMsg = wire::Msg<kLobbyMsgMiniGameStart>;

using LobbyChatroomCreateResultMsg = wire::Msg<kLobbyMsgChatroomCreateResult, field::Result>;
using LobbyChatroomEnterResultMsg =
    wire::Msg<kLobbyMsgChatroomEnterResult, field::Result, RoomId, RoomTitle, LobbyText, RoomMembers, OwnerFlag>;
using LobbyChatroomLeaveResultMsg = wire::Msg<kLobbyMsgChatroomLeaveResult, field::Result>;
using LobbyChatroomListMsg = wire::Msg<kLobbyMsgChatroomList, RoomKind, RoomPage, RoomPages, wire::u16s<15>,
                                       wire::u16s<15>, wire::bytes<15>, wire::strs<63, 15>, wire::strs<255, 15>>;
using LobbyChatroomLineMsg = wire::Msg<kLobbyMsgChatroomLine, PlayerName, LobbyText>;
using LobbyMiniRoomCreateResultMsg = wire::Msg<kLobbyMsgMiniRoomCreateResult, field::Result>;
using LobbyMiniRoomEnterResultMsg =
    wire::Msg<kLobbyMsgMiniRoomEnterResult, field::Result, RoomId, RoomTitle, LobbyText, RoomMembers, OwnerFlag,
              MiniMode, MiniSetting1, MiniSetting2, MiniSetting3>;
using LobbyMiniRoomLeaveResultMsg = wire::Msg<kLobbyMsgMiniRoomLeaveResult, field::Result>;
using LobbyMiniRoomListMsg =
    wire::Msg<kLobbyMsgMiniRoomList, RoomKind, RoomPage, RoomPages, wire::u16s<15>, wire::u16s<15>, wire::u16s<15>,
              wire::u16s<15>, wire::bytes<15>, wire::bytes<15>, wire::u32s<15>, wire::strs<31, 15>,
              wire::strs<63, 15>, wire::strs<255, 15>>;
using LobbyMiniRoomLineMsg = wire::Msg<kLobbyMsgMiniRoomLine, PlayerName, LobbyText>;
using LobbyMiniGameErrorMsg = wire::Msg<kLobbyMsgMiniGameError, field::Result>;

// Guest ids, the posting notice and the lists of single features.
enum : uint16_t {
    // Sends a version and a text; 360 returns a code, an id, a password and a message in one
    // record.
    kLobbyMsgGuestIdRequest = 359,
    kLobbyMsgGuestIdResult = 360,
    // Answers 370 with ten rows in parallel arrays; the fish ranking (541) has thirty rows, so the
    // two cannot share a row count.
    kLobbyMsgPvpRanking = 371,
    kLobbyMsgGift = 500,
    kLobbyMsgFishRanking = 541,
    kLobbyMsgHartTransListRequest = 550,
    kLobbyMsgHartTransList = 551,
    kLobbyMsgPostNotice = 555,
    kLobbyMsgAbyssRanking = 561,
};
// A type of its own, not field::Result, so a handler has to read this code by this name.
struct LobbyGuestCode : wire::u32 {};
struct LobbyGuestId : wire::bytes<64> {};
struct LobbyGuestPassword : wire::bytes<64> {};
struct LobbyGuestMessage : wire::bytes<512> {};
using LobbyGuestIdRequestMsg = wire::Msg<kLobbyMsgGuestIdRequest, field::Version, LobbyText>;
using LobbyGuestIdResultMsg =
    wire::Msg<kLobbyMsgGuestIdResult, LobbyGuestCode, LobbyGuestId, LobbyGuestPassword, LobbyGuestMessage>;
using LobbyPostNoticeMsg = wire::Msg<kLobbyMsgPostNotice, wire::u32>;

// Gifts (500): ten places of item ids and counts; only places with an item
// id count.
struct GiftId : wire::u32 {};
struct GiftTime : wire::u32 {};  // seconds since 1970
struct GiftText : wire::bytes<512> {};
// Place i pairs with place i of GiftCounts. Ids 501, 0, 607 with counts 3, 9, 1 mean three of 501
// and one of 607; the 9 belongs to an empty place and is ignored.
struct GiftItems : wire::u32s<10> {};
struct GiftCounts : wire::u16s<10> {};
using LobbyGiftMsg = wire::Msg<kLobbyMsgGift, GiftId, GiftTime, PlayerName, GiftText, GiftItems, GiftCounts>;

// The status-transfer list: the search (550) and one page of answers (551).
struct ListPage : wire::u16 {};
// Leads both the status-transfer list (551) and the abyss ranking (561).
struct ListResult : wire::u8 {};
struct HartTransFlag : wire::u8 {};
// The search range is sent as two single bytes, so neither bound can exceed 255.
struct LowestLevel : wire::u8 {};
struct HighestLevel : wire::u8 {};
struct JobTab : wire::u8 {};
// A fixed 100 ids, and RingMemberIds a fixed 50, so a search carries 400 and 200 bytes of ids
// however few are in use.
struct FriendIds : wire::u32s<100> {};
struct RingMemberIds : wire::u32s<50> {};
// Entry i of this array belongs with entry i of the other arrays in 551. That answer has no page
// number, unlike 561, so the page asked for must be remembered by the requester.
struct HartTransIds : wire::u32s<10> {};
struct HartTransBytes1 : wire::bytes<10> {};
struct HartTransBytes2 : wire::bytes<10> {};
// Ten names, shared with the abyss ranking together with RankTexts; changing the row count here
// changes both messages and must be matched in their other arrays.
struct RankNames : wire::strs<31, 10> {};
struct RankTexts : wire::strs<45, 10> {};
struct HartTransValues : wire::u16s<10> {};
using LobbyHartTransListRequestMsg = wire::Msg<kLobbyMsgHartTransListRequest, ListPage, HartTransFlag, LowestLevel,
                                               HighestLevel, JobTab, FriendIds, RingMemberIds>;
using LobbyHartTransListMsg = wire::Msg<kLobbyMsgHartTransList, ListResult, HartTransIds, HartTransBytes1,
                                        HartTransBytes2, RankNames, RankTexts, HartTransValues>;

// The abyss team ranking, one page of ten (561; asked for with 560).
struct RankTotal : wire::u32 {};
// Four bytes per row, where the status-transfer list uses the two-byte HartTransValues.
struct RankValues : wire::u32s<10> {};
using LobbyAbyssRankingMsg =
    wire::Msg<kLobbyMsgAbyssRanking, ListResult, ListPage, RankTotal, RankNames, RankTexts, RankValues>;

// The card minigame (both directions).
enum : uint16_t {
    // Lies numerically among the friend messages, between 232 and 235, so a range of ids does not
    // identify a feature.
    kLobbyMsgMiniGameTimeCount = 234,
    kLobbyMsgMiniGameReady = 412,
    kLobbyMsgMiniGameSeat = 413,
    kLobbyMsgMiniGamePhase = 415,
    kLobbyMsgMiniGamePlayerCount = 416,
    kLobbyMsgMiniGameSeatPlayer = 417,
    kLobbyMsgMiniGameSeatResult = 418,
    kLobbyMsgMiniGameTradeTurn = 425,
    // Sends two 2-byte arrays. The hand (428) has two of 27 bytes, and a play (430) a leading u8
    // and two of 4. The arrays in each pair have equal length and type, so only their position
    // tells them apart.
    kLobbyMsgMiniGameTrade = 426,
    kLobbyMsgMiniGameTradeResult = 427,
    kLobbyMsgMiniGameHand = 428,
    kLobbyMsgMiniGamePlay = 430,
    // Returns two 4-byte arrays like those in 430, after the seat and three plain u32 values.
    kLobbyMsgMiniGamePlayResult = 431,
    kLobbyMsgMiniGameTurn = 433,
};
// Marks the seat among neighbouring plain numbers. Its position varies: first in 433, second in
// 413, 417, 418 and 431, so find it by type and not by a fixed index.
struct Seat16 : wire::u16 {};
using LobbyMiniGameReadyMsg = wire::Msg<kLobbyMsgMiniGameReady>;
using LobbyMiniGameTradeMsg = wire::Msg<kLobbyMsgMiniGameTrade, wire::bytes<2>, wire::bytes<2>>;
using LobbyMiniGamePlayMsg = wire::Msg<kLobbyMsgMiniGamePlay, wire::u8, wire::bytes<4>, wire::bytes<4>>;
using LobbyMiniGameTimeCountMsg = wire::Msg<kLobbyMsgMiniGameTimeCount, wire::u32>;
using LobbyMiniGameSeatMsg = wire::Msg<kLobbyMsgMiniGameSeat, field::Result, Seat16, PlayerName>;
using LobbyMiniGamePhaseMsg = wire::Msg<kLobbyMsgMiniGamePhase, wire::u16>;
using LobbyMiniGamePlayerCountMsg = wire::Msg<kLobbyMsgMiniGamePlayerCount, wire::u16, wire::u32>;
using LobbyMiniGameSeatPlayerMsg =
    wire::Msg<kLobbyMsgMiniGameSeatPlayer, wire::u16, Seat16, PlayerName, wire::u32, wire::u32>;
using LobbyMiniGameSeatResultMsg = wire::Msg<kLobbyMsgMiniGameSeatResult, wire::u32, Seat16, wire::u32, wire::u32>;
using LobbyMiniGameTradeTurnMsg = wire::Msg<kLobbyMsgMiniGameTradeTurn, wire::u32, wire::u32>;
using LobbyMiniGameTradeResultMsg = wire::Msg<kLobbyMsgMiniGameTradeResult, field::Result>;
using LobbyMiniGameHandMsg = wire::Msg<kLobbyMsgMiniGameHand, wire::bytes<27>, wire::bytes<27>>;
using LobbyMiniGamePlayResultMsg = wire::Msg<kLobbyMsgMiniGamePlayResult, wire::u32, Seat16, wire::u32, wire::u32,
                                         wire::bytes<4>, wire::bytes<4>>;
using LobbyMiniGameTurnMsg = wire::Msg<kLobbyMsgMiniGameTurn, Seat16, wire::u8, wire::u32>;

using LobbyPvpRankingMsg = wire::Msg<kLobbyMsgPvpRanking, wire::u32s<10>, wire::strs<31, 10>, wire::bytes<10>,
                                     wire::bytes<10>, wire::bytes<10>, wire::bytes<10>, wire::u32s<10>, wire::u32s<10>>;
using LobbyFishRankingMsg = wire::Msg<kLobbyMsgFishRanking, wire::strs<31, 30>, wire::u32s<30>>;
