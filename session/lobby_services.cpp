#include "session/lobby_services.h"

#include "session/account_session.h"
#include "session/lobby_session.h"
#include "session/send_text.h"

int32_t SendLobbyGuestIdRequest(const char* text) {
    return SendLobbyMsg<LobbyGuestIdRequestMsg>(kLobbyProtocolVersion, TextField(text));
}

int32_t SendPostNotice(uint32_t time) { return SendLobbyMsg<LobbyPostNoticeMsg>(time); }

int32_t OnLobbyGuestIdResult(const RecordView<LobbyGuestIdResultMsg>& msg) {
    DisconnectLobbyServer();
    ApplyGuestIdResult(static_cast<int32_t>(msg.Get<LobbyGuestCode>()), msg.Get<LobbyGuestId>().Text(),
                       msg.Get<LobbyGuestPassword>().Text(), msg.Get<LobbyGuestMessage>().Text());
    return 0;
}
