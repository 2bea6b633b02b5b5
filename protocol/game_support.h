#pragma once
// Small routines of the game session that handlers and managers use: the end
// of a server-driven event, the sign-board text setters and the writers of
// received member tables and the DEM cost limits.
#include <cstdint>
#include <string>

#include "session/game_msg_ids.h"
#include "session/message_layout.h"

// The server-driven event as the event messages leave it. The portrait
// group of game message 1514 is the talk context of the event's talk lines
// and choice (game/npc_talk_context.h).
struct ServerEventState {
    int32_t npcValue = 0;  // the NPC value of the current event
};
ServerEventState& GetServerEventState();

// Game message 1501: posts deferred event 5 with the own player's object id
// (0 without one), clears the in-event bit of the client state word and
// forgets the event's values, the talk context of 1514 among them. Returns 0.
using GameEventEndMsg = wire::Msg<kGameMsgEventEnd>;
int32_t OnEventEnd(const RecordView<GameEventEndMsg>& msg);

// Sign-board texts: the own player's (kept by the character manager) and
// each character's sign-board and second short text; a null text stores an
// empty one.
class CCharacter;
const std::u16string& GetOwnSignBoardText();
void SetOwnSignBoardText(const std::u16string& text);
void SetCharaSignBoardText(CCharacter* chara, const char16_t* text);
void SetCharaSubText(CCharacter* chara, const char16_t* text);

// One slot of a member table that handlers fill (bond and group members).
struct MemberTableEntry {
    int32_t value1 = 0;
    std::u16string name;
    int32_t value2 = 0;
    uint8_t flag = 0;
};
inline constexpr int32_t kMemberTableSlots = 32;
struct MemberTable {
    MemberTableEntry entries[kMemberTableSlots];
};
// Copies the entry into slot `slot`; a slot outside the table is ignored.
void SetMemberTableEntry(MemberTable& table, int32_t slot, const MemberTableEntry& entry);

