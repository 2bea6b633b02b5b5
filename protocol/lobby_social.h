#pragma once
// Friends, whispers, mail and server notices over the lobby connection, and
// the name-to-id lookup of the register windows.
#include <cstdint>

#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"

// Senders: the lobby sender's result (0 sent, -1 no connection, -2 a field
// over its bound). SendWhisper sends nothing and returns 0 when the text
// holds a banned word.
int32_t SendCharaIdRequest(const char16_t* name);
int32_t SendWhisper(const char16_t* addressee, const char16_t* text);
int32_t SendFriendRequest(uint32_t character_id);
int32_t SendFriendAnswer(uint32_t answer, uint32_t character_id);
int32_t SendFriendDelete(uint32_t character_id);
int32_t SendFriendStatus(uint8_t status);
int32_t SendFriendComment(const char16_t* comment);
// Addressees (names separated by ';'), title and body already in UTF-8.
int32_t SendMail(const char* addressees, const char* title, const char* body);
int32_t SendMailRead(uint32_t mail_id);
// The time of a post to the outside social network service (seconds since
// 1970, low 32 bits), after the post succeeded (555).
int32_t SendSnsPostTime(uint32_t time);

// The friend request box of one requester (OK/Cancel, closes itself after
// 30 s); a second request from the same id leaves the open box.
void ShowFriendRequestBox(uint32_t character_id, const char16_t* name);
// The box's answer: sends 212 and closes the box. Three refusals in a row
// open the friend-block box.
void AnswerFriendRequestBox(uint32_t character_id, bool accept);
bool IsFriendBlockBoxOpen();
void ResetFriendRequestBoxes();

int32_t OnCharaIdAnswer(const RecordView<LobbyCharaIdAnswerMsg>& msg);                // 53
int32_t OnLobbyNotice(const RecordView<LobbyNoticeMsg>& msg);                         // 191
int32_t OnWhisperUndelivered(const RecordView<LobbyWhisperUndeliveredMsg>& msg);      // 202
int32_t OnWhisperReceived(const RecordView<LobbyWhisperReceivedMsg>& msg);            // 206
int32_t OnFriendRequest(const RecordView<LobbyFriendRequestedMsg>& msg);              // 211
int32_t OnFriendAdded(const RecordView<LobbyFriendAddedMsg>& msg);                    // 213
int32_t OnFriendRegisterResult(const RecordView<LobbyFriendRegisterResultMsg>& msg);  // 214
int32_t OnFriendRemoved(const RecordView<LobbyFriendRemovedMsg>& msg);                // 216
int32_t OnFriendDeleteResult(const RecordView<LobbyFriendDeleteResultMsg>& msg);      // 217
int32_t OnFriendInfo(const RecordView<LobbyFriendInfoMsg>& msg);                      // 220
int32_t OnOwnFriendComment(const RecordView<LobbyOwnFriendCommentMsg>& msg);          // 221
int32_t OnFriendLevelUpdate(const RecordView<LobbyFriendLevelMsg>& msg);              // 227
int32_t OnFriendMap(const RecordView<LobbyFriendMapMsg>& msg);                        // 232
int32_t OnFriendOnline(const RecordView<LobbyFriendOnlineMsg>& msg);                  // 237
int32_t OnFriendCommentUpdate(const RecordView<LobbyFriendCommentUpdateMsg>& msg);    // 242
int32_t OnMailSendResult(const RecordView<LobbyMailSendResultMsg>& msg);              // 246
int32_t OnMailReceived(const RecordView<LobbyMailReceivedMsg>& msg);                  // 247
