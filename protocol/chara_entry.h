#pragma once
// The own character's entry on a game server (message 511): the largest
// record the game server sends. It creates the own player, stores what the
// server keeps of it, finishes a server change and tells the character
// selection that the game may start.
#include <cstdint>

#include "session/game_msg_ids.h"
#include "session/message_layout.h"

namespace chara_entry {
struct Ids : wire::rep<3, wire::u32> {};  // object id, character id, value 3
struct BattleKind : wire::u8 {};
struct Name : wire::bytes<48> {};
struct MapId : wire::u32 {};
struct Place : wire::rep<3, wire::u8> {};    // cell x, cell y, direction code
struct Status : wire::rep<8, wire::u32> {};  // values 22 to 29
struct Value30 : wire::u16 {};
struct List1 : wire::u16s<8> {};
struct List2 : wire::u16s<20> {};
struct Value35 : wire::u32 {};
struct Value36 : wire::u8 {};
struct Money : wire::u64 {};
struct Points : wire::u32 {};
struct PointResetSeconds : wire::u32 {};
struct Value40 : wire::u8 {};
struct Equipment : wire::u32s<16> {};
struct KnightWarFlag : wire::u8 {};  // the world holds a knight war (not 0)
struct HandAndValues : wire::rep<4, wire::u32> {};  // hand value, values 48 to 50
struct LookByte : wire::u8 {};
struct Value52 : wire::u8 {};
struct CreateValue1 : wire::u32 {};
struct CreateValue2 : wire::u32 {};
struct CreateValue3 : wire::u8 {};
struct Flags : wire::u32 {};
struct TitleId : wire::u16 {};
struct Values : wire::u32s<4> {};
}  // namespace chara_entry

using MyCharacterInfoMsg = wire::Msg<
    kGameMsgMyCharacterInfo, chara_entry::Ids, chara_entry::BattleKind, chara_entry::Name, wire::rep<3, wire::u8>, wire::u16, wire::u8,
    wire::u16, wire::u8, wire::u16, wire::rep<4, wire::u8>, chara_entry::MapId, chara_entry::Place,
    chara_entry::Status, chara_entry::Value30, chara_entry::List1, chara_entry::List2, wire::u16s<100>,
    wire::bytes<100>, chara_entry::Value35, chara_entry::Value36, chara_entry::Money, chara_entry::Points,
    chara_entry::PointResetSeconds, chara_entry::Value40, chara_entry::Equipment, wire::rep<3, wire::u16s<3>>,
    wire::u32, chara_entry::KnightWarFlag, chara_entry::HandAndValues, chara_entry::LookByte, chara_entry::Value52,
    chara_entry::CreateValue1, chara_entry::CreateValue2, chara_entry::CreateValue3, chara_entry::Flags,
    chara_entry::TitleId, wire::u64, chara_entry::Values>;

// The point-reset notice is shown when the reset lies at most this far ahead.
constexpr uint32_t kPointResetNoticeSeconds = 604800;

int32_t OnMyCharacterInfo(const RecordView<MyCharacterInfoMsg>& msg);

// The client-wide values the entry keeps: the battle kind and the character
// flags (bit 0 also on its own).
struct OwnEntryValues {
    int8_t battleKind = 0;
    uint32_t charaFlags = 0;
    bool flagBit0 = false;
    bool pointNoticeShown = false;  // once per client start
};
const OwnEntryValues& GetOwnEntryValues();
// Back to the state of a fresh start (tests).
void ResetOwnEntryValues();
// The title shown over the own player (its text from the title table).
void ShowOwnTitle(uint32_t titleId);
