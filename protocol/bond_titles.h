/*
 * Declares seven received messages and their handlers. The field types are empty tags, and each
 * message type ties a number to an ordered list of them, so the order of the tags is the order of
 * the fields in the record. A handler gets a read-only view of its own message type, which keeps
 * records with the same layout, such as 9546 and 9547, from being passed to the wrong handler.
 */
#pragma once
// The own player's bond list and count, and the character titles: the
// titles shown over players, the title manager's tables and lists.
#include <cstdint>

#include "session/message_layout.h"

namespace bond_title_msgs {
struct CharaId : wire::u32 {};
struct Name : wire::bytes<48> {};
// The wire type is unsigned, so a removal arrives as 255 and becomes -1 only after the cast to i8.
struct Position : wire::u8 {};  // read as i8; -1 removes
struct ValueA : wire::u32 {};
struct ValueB : wire::u8 {};
struct Value : wire::u32 {};
struct BondValue : wire::u32 {};
struct Count : wire::u8 {};  // read as i8
struct Result : wire::u8 {};
struct ShownTitles : wire::u32s<4> {};
struct PlayerTitles : wire::u32s<3> {};
struct TitleIds : wire::u32s<20> {};
// Two lists of 64-bit values, each with the same capacity of 20 as the title ids beside them.
struct TitleValues : wire::rep<2, wire::u64s<20>> {};
struct Flags1 : wire::u64s<3> {};
struct Values1 : wire::u64s<20> {};
struct Flags2 : wire::u64s<10> {};
struct Values2 : wire::u64s<20> {};
}  // namespace bond_title_msgs

using BondListMsg = wire::Msg<8171, bond_title_msgs::CharaId, bond_title_msgs::Name, bond_title_msgs::Position,
                              bond_title_msgs::ValueA, bond_title_msgs::ValueB>;
using BondCountMsg = wire::Msg<8172, bond_title_msgs::Value, bond_title_msgs::BondValue, bond_title_msgs::Count>;
using TitleSetMsg = wire::Msg<9241, bond_title_msgs::Result, bond_title_msgs::ShownTitles>;
using PlayerTitlesMsg = wire::Msg<9242, bond_title_msgs::CharaId, bond_title_msgs::PlayerTitles>;
using TitleTableBMsg = wire::Msg<9546, bond_title_msgs::TitleIds, bond_title_msgs::TitleValues>;
using TitleTableAMsg = wire::Msg<9547, bond_title_msgs::TitleIds, bond_title_msgs::TitleValues>;
using TitleFlagsMsg = wire::Msg<9545, bond_title_msgs::Flags1, bond_title_msgs::Values1, bond_title_msgs::Flags2,
                                bond_title_msgs::Values2>;

int32_t OnBondList(const RecordView<BondListMsg>& msg);
int32_t OnBondCount(const RecordView<BondCountMsg>& msg);
int32_t OnTitleSet(const RecordView<TitleSetMsg>& msg);
int32_t OnPlayerTitles(const RecordView<PlayerTitlesMsg>& msg);
// Table B has the lower number, 9546, and table A 9547; with equal layouts, swapping the two would
// still compile.
int32_t OnTitleTableB(const RecordView<TitleTableBMsg>& msg);
int32_t OnTitleTableA(const RecordView<TitleTableAMsg>& msg);
int32_t OnTitleFlags(const RecordView<TitleFlagsMsg>& msg);
