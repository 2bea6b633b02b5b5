/*
 * Sends the lobby's friend, whisper, mail and name lookup messages, each as one SendLobbyMsg call
 * whose result is returned as it is. Names, whispers and comments arrive as wide text and pass
 * through WideText, while mail is already UTF-8 and goes out as TextField. No state is kept here.
 */
#include "session/lobby_social_send.h"

#include "core/text/banned_word_list.h"
#include "session/lobby_msg_ids.h"
#include "session/lobby_session.h"
#include "session/send_text.h"

namespace {

// Null counts as free of banned words, so a whisper without text is still sent, unlike a room
// line, which is dropped.
bool WhisperHasBannedWord(const char16_t* text) { return text != nullptr && ContainsBannedWord(text, true); }

}  // namespace

int32_t SendCharaIdRequest(const char16_t* name) {
    const WideText<256> n(name);
    return SendLobbyMsg<LobbyCharaIdRequestMsg>(n.Span());
}

int32_t SendWhisper(const char16_t* addressee, const char16_t* text) {
    // The check sees the caller's whole text, before it is put into the sized buffer.
    if (WhisperHasBannedWord(text)) return 0;
    const WideText<256> a(addressee);
    const WideText<256> t(text);
    return SendLobbyMsg<LobbyWhisperMsg>(a.Span(), t.Span());
}

int32_t SendFriendRequest(uint32_t character_id) { return SendLobbyMsg<LobbyFriendRequestMsg>(character_id); }
int32_t SendFriendAnswer(uint32_t answer, uint32_t character_id) {
    return SendLobbyMsg<LobbyFriendAnswerMsg>(answer, character_id);
}
int32_t SendFriendDelete(uint32_t character_id) { return SendLobbyMsg<LobbyFriendDeleteMsg>(character_id); }
int32_t SendFriendStatus(uint8_t status) { return SendLobbyMsg<LobbyFriendStatusMsg>(status); }

int32_t SendFriendComment(const char16_t* comment) {
    const WideText<256> c(comment);
    return SendLobbyMsg<LobbyFriendCommentMsg>(c.Span());
}

int32_t SendMail(const char* addressees, const char* title, const char* body) {
    return SendLobbyMsg<LobbyMailMsg>(TextField(addressees), TextField(title), TextField(body));
}

int32_t SendMailRead(uint32_t mail_id) { return SendLobbyMsg<LobbyMailReadMsg>(mail_id); }
// Sends the same message type as SendPostNotice, so calling both for one post would report it
// twice.
int32_t SendSnsPostTime(uint32_t time) { return SendLobbyMsg<LobbyPostNoticeMsg>(time); }
