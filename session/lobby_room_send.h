#pragma once
// The senders of the lobby's chat room and minigame room messages: the lobby
// sender's result. The line senders send nothing and return 0 for a text
// with a banned word.
#include <cstdint>

int32_t SendChatroomCreate(uint8_t kind, const char16_t* title, const char16_t* text, const char16_t* password);
int32_t SendChatroomUpdate(uint8_t kind, const char16_t* title, const char16_t* text);
int32_t SendChatroomEnter(uint32_t room_id, uint8_t kind, const char16_t* password);
int32_t SendChatroomLeave();
int32_t SendChatroomListRequest(uint8_t kind, uint32_t page);
int32_t SendChatroomMessage(const char16_t* text);
int32_t SendMiniGameChatroomCreate(uint8_t kind, const char16_t* title, const char16_t* text,
                                   const char16_t* password, uint16_t setting1, uint16_t setting2,
                                   uint32_t setting3);
int32_t SendMiniGameChatroomEnter(uint32_t room_id, uint8_t kind, const char16_t* password);
int32_t SendMiniGameChatroomLeave();
// 390: one page of the minigame rooms of a type.
int32_t SendMiniGameChatroomListRequest(uint8_t kind, uint32_t page);
int32_t SendMiniGameChatroomMessage(const char16_t* text);
int32_t SendMiniGameStart();
// The card game: ready (412), the cards given in a trade (426, at most two),
// a play or a pass (430, at most four cards), leaving the room (387). -2 and
// nothing sent for too many cards.
int32_t SendMinigameReady();
int32_t SendMinigameTrade(const int8_t* ranks, const int8_t* suits, int32_t count);
int32_t SendMinigamePlay(uint8_t pass, const int8_t* ranks, const int8_t* suits, int32_t count);
int32_t SendMinigameLeave();
