#pragma once
// The plain senders of the lobby's social messages: friends, whispers, mail
// and the name-to-id lookup. Their answers are handled in protocol/.
#include <cstdint>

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
