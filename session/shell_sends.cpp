/*
 * Builds each outgoing message with a RecordBuilder, adding the fields in their wire order, and
 * hands back the sender's result. Game messages go out on the connection the game session holds at
 * that moment, while the lobby reconnect goes through SendLobbyRecord.
 */
#include "session/shell_sends.h"

#include "core/fs/code_page.h"
#include "platform/text/code_page.h"
#include "session/game_session.h"
#include "session/lobby_session.h"
#include "session/record_builder.h"

namespace {

constexpr uint16_t kGameMsgLogoutConfirm = 28;
constexpr uint16_t kGameMsgMapChangeDone = 4606;
constexpr uint16_t kGameMsgPlayMotion = 4635;
constexpr uint16_t kGameMsgLoadingHoldAck = 8202;
constexpr uint16_t kLobbyMsgReconnect = 167;
constexpr uint16_t kGameMsgChat = 1000;
constexpr int kChatTextBound = 256;

int32_t SendGame(const RecordBuilder& builder) { return builder.Send(GetGameSession().link.connection); }

}  // namespace

int32_t SendPlayMotion(uint16_t motion, uint8_t loop) {
    RecordBuilder b(kGameMsgPlayMotion);
    b.U16(motion).U8(loop);
    return SendGame(b);
}

int32_t SendLogoutConfirm() { return SendGame(RecordBuilder(kGameMsgLogoutConfirm)); }
int32_t SendMapChangeDone() { return SendGame(RecordBuilder(kGameMsgMapChangeDone)); }

int32_t SendLoadingHoldAck(uint32_t value) {
    RecordBuilder b(kGameMsgLoadingHoldAck);
    b.U32(value);
    return SendGame(b);
}

int32_t SendChat(const std::u16string& text) {
    // Converted before the record is built, because kChatTextBound counts narrow bytes and not
    // wide characters; one character can take more than one byte in a multi-byte code page.
    const platform::NarrowText narrow =
        platform::WideToMultiByte(static_cast<platform::CodePage>(GetClientCodePage()), text);
    RecordBuilder b(kGameMsgChat);
    b.Text(narrow.text.c_str(), kChatTextBound);
    return SendGame(b);
}

int32_t SendLobbyReconnect(uint8_t code) {
    RecordBuilder b(kLobbyMsgReconnect);
    b.U8(code);
    return SendLobbyRecord(b);
}
