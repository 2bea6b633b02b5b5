/*
 * Turns chat room and card game actions into lobby messages and passes the result of SendLobbyMsg
 * back unchanged. Wide texts go through a fixed-size WideText first, chat lines also through the
 * banned word check in SendRoomLine, and cards through CardArrays. Nothing is remembered between
 * calls, so entering a room before talking or playing in it is up to the caller.
 */
#include "session/lobby_room_send.h"

#include "core/text/banned_word_list.h"
#include "session/lobby_session.h"
#include "session/lobby_msg_ids.h"
#include "session/send_text.h"

int32_t SendChatroomCreate(uint8_t kind, const char16_t* title, const char16_t* text, const char16_t* password) {
    // Named locals, because the spans passed to the send are taken from them and they have to live
    // until it returns.
    const WideText<128> t(title);
    const WideText<512> x(text);
    const WideText<16> p(password);
    return SendLobbyMsg<LobbyChatroomCreateMsg>(kind, t.Span(), x.Span(), p.Span());
}

// Has no password parameter, so an update cannot carry one. Title and text use the buffer sizes of
// SendChatroomCreate, so what fits at creation fits here too.
int32_t SendChatroomUpdate(uint8_t kind, const char16_t* title, const char16_t* text) {
    const WideText<128> t(title);
    const WideText<512> x(text);
    return SendLobbyMsg<LobbyChatroomUpdateMsg>(kind, t.Span(), x.Span());
}

int32_t SendChatroomEnter(uint32_t room_id, uint8_t kind, const char16_t* password) {
    const WideText<16> p(password);
    return SendLobbyMsg<LobbyChatroomEnterMsg>(room_id, kind, p.Span());
}

int32_t SendChatroomLeave() { return SendLobbyMsg<LobbyChatroomLeaveMsg>(); }

int32_t SendChatroomListRequest(uint8_t kind, uint32_t page) {
    return SendLobbyMsg<LobbyChatroomListRequestMsg>(kind, page);
}

namespace {
// M picks the message type, which lets both kinds of room share one check and one field order.
template <class M>
int32_t SendRoomLine(const char16_t* text) {
    // Null is tested first so that the word check never receives it. The 0 is also the result of a
    // successful send, so a caller cannot tell a suppressed line from a sent one.
    if (text == nullptr || ContainsBannedWord(text, true)) return 0;
    // The field before the text goes out as a single zero byte. It is a named object because
    // ByteSpan needs an address.
    static const uint8_t kNoSpeaker = 0;
    const WideText<256> t(text);
    return SendLobbyMsg<M>(wire::ByteSpan{&kNoSpeaker, 1}, t.Span());
}
}  // namespace

int32_t SendChatroomMessage(const char16_t* text) { return SendRoomLine<LobbyChatroomMessageMsg>(text); }

int32_t SendMiniGameChatroomCreate(uint8_t kind, const char16_t* title, const char16_t* text,
                                   const char16_t* password, uint16_t setting1, uint16_t setting2,
                                   uint32_t setting3) {
    // Half the sizes of the chat room senders for title and text (64 and 256 against 128 and 512);
    // the password size is the same.
    const WideText<64> t(title);
    const WideText<256> x(text);
    const WideText<16> p(password);
    return SendLobbyMsg<LobbyMiniRoomCreateMsg>(kind, t.Span(), x.Span(), p.Span(), setting1, setting2, setting3);
}

int32_t SendMiniGameChatroomEnter(uint32_t room_id, uint8_t kind, const char16_t* password) {
    const WideText<16> p(password);
    return SendLobbyMsg<LobbyMiniRoomEnterMsg>(room_id, kind, p.Span());
}

int32_t SendMiniGameChatroomLeave() { return SendLobbyMsg<LobbyMiniRoomLeaveMsg>(); }

int32_t SendMiniGameChatroomListRequest(uint8_t kind, uint32_t page) {
    return SendLobbyMsg<LobbyMiniRoomListRequestMsg>(kind, page);
}

int32_t SendMiniGameChatroomMessage(const char16_t* text) { return SendRoomLine<LobbyMiniRoomMessageMsg>(text); }

int32_t SendMiniGameStart() { return SendLobbyMsg<LobbyMiniGameStartMsg>(); }

int32_t SendMinigameReady() { return SendLobbyMsg<LobbyMiniGameReadyMsg>(); }

namespace lobby_room_send_cards {
namespace {
// The ranks and suits of a play or trade as two byte arrays (stored bytes:
// -1 travels as 255).
struct CardArrays {
    uint8_t ranks[4] = {};
    uint8_t suits[4] = {};
    int32_t count = 0;
    // Copies at most four cards, but count keeps n as given, so callers must check the range
    // before they build spans from it. Ranks {3, -1} with n = 2 give the bytes 3, 255, 0, 0, of
    // which the first two are sent.
    CardArrays(const int8_t* r, const int8_t* s, int32_t n) : count(n) {
        for (int32_t i = 0; i < n && i < 4; ++i) {
            ranks[i] = static_cast<uint8_t>(r[i]);
            suits[i] = static_cast<uint8_t>(s[i]);
        }
    }
};
}  // namespace
}  // namespace lobby_room_send_cards

int32_t SendMinigameTrade(const int8_t* ranks, const int8_t* suits, int32_t count) {
    if (count < 0 || count > 2) return -2;
    const lobby_room_send_cards::CardArrays a(ranks, suits, count);
    return SendLobbyMsg<LobbyMiniGameTradeMsg>(wire::ByteSpan{a.ranks, count}, wire::ByteSpan{a.suits, count});
}

int32_t SendMinigamePlay(uint8_t pass, const int8_t* ranks, const int8_t* suits, int32_t count) {
    // Four is the size of the CardArrays buffers, so a larger count would make the spans run past
    // them. With 0 the pointers are not read and both spans are empty.
    if (count < 0 || count > 4) return -2;
    const lobby_room_send_cards::CardArrays a(ranks, suits, count);
    return SendLobbyMsg<LobbyMiniGamePlayMsg>(pass, wire::ByteSpan{a.ranks, count}, wire::ByteSpan{a.suits, count});
}

int32_t SendMinigameLeave() { return SendMiniGameChatroomLeave(); }
