#pragma once
// The full details of a character that came into view (the answer to the
// detail request 524): applied to the character, or, for the own player
// while a server event runs, queued in order with the event's commands.
#include <cstdint>

#include "session/message_layout.h"

namespace detail_msgs {
using namespace wire;
struct ObjectId : u32 {};
struct CharaId : u32 {};
struct Name : bytes<48> {};
struct Looks123 : rep<3, u8> {};
struct Look4 : u16 {};
struct Look5 : u8 {};
struct Look6 : u16 {};
struct Look7 : u8 {};
struct Look8 : u16 {};
struct Looks9To12 : rep<4, u8> {};  // look 9, aura flag, look 11, look 12
struct Equipment : u32s<16> {};
struct Weapons : rep<3, u16s<3>> {};  // left, right, extra graphics
struct RideItem : u32 {};
struct RideValue : u8 {};
struct PlayerValue : u32 {};
struct DisplayByte : u8 {};
struct TextA : bytes<64> {};
struct ByteA : u8 {};
struct PlayerWord : u32 {};
struct TextB : bytes<64> {};
struct ByteB : u8 {};
struct Sign : bytes<256> {};
struct SecondSign : bytes<512> {};
struct SecondSignFlag : u8 {};
struct Scale : u32 {};
struct PoseAction : u16 {};
struct EquipDisplay : u8 {};
struct ValuesCDEAndState : rep<4, u32> {};
struct Bytes39To43 : rep<5, u8> {};  // signed byte, posture, display index, F, G
struct ExtraJob : u32 {};
struct PlayerValue2 : u32 {};
struct Bond : u8 {};
struct ModelKey : u16 {};
struct ServerValue : u16 {};
struct Links : rep<3, u32s<4>> {};
struct Ignored : u32 {};
struct Seat : u32s<3> {};
struct Titles : u32s<3> {};
}  // namespace detail_msgs

using CharaDetailMsg = wire::Msg<
    525, detail_msgs::ObjectId, detail_msgs::CharaId, detail_msgs::Name, detail_msgs::Looks123, detail_msgs::Look4,
    detail_msgs::Look5, detail_msgs::Look6, detail_msgs::Look7, detail_msgs::Look8, detail_msgs::Looks9To12,
    detail_msgs::Equipment, detail_msgs::Weapons, detail_msgs::RideItem, detail_msgs::RideValue,
    detail_msgs::PlayerValue, detail_msgs::DisplayByte, detail_msgs::TextA, detail_msgs::ByteA,
    detail_msgs::PlayerWord, detail_msgs::TextB, detail_msgs::ByteB, detail_msgs::Sign, detail_msgs::SecondSign,
    detail_msgs::SecondSignFlag, detail_msgs::Scale, detail_msgs::PoseAction, detail_msgs::EquipDisplay,
    detail_msgs::ValuesCDEAndState, detail_msgs::Bytes39To43, detail_msgs::ExtraJob, detail_msgs::PlayerValue2,
    detail_msgs::Bond, detail_msgs::ModelKey, detail_msgs::ServerValue, detail_msgs::Links, detail_msgs::Ignored,
    detail_msgs::Seat, detail_msgs::Titles>;

int32_t OnCharaDetail(const RecordView<CharaDetailMsg>& msg);
