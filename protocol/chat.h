#pragma once
// What players and the server say: chat lines of every channel, sign-board
// texts, system announcements and numbered system texts, reward lines,
// pop-up texts, and the NPC talk lines an event feeds to the talk window.
// Received texts are shown as text: they never become a format.
#include <cstdint>

#include "session/message_layout.h"

namespace chat {
struct Speaker : wire::u32 {};
struct Text : wire::bytes<256> {};
struct Name : wire::bytes<48> {};
struct Code : wire::u16 {};
struct Channel : wire::u8 {};
struct Number : wire::u32 {};
struct ObjectId : wire::u32 {};
struct ValueA : wire::u16 {};
struct ValueB : wire::u16 {};
struct ValueC : wire::u32 {};
struct Extra : wire::u16 {};
struct Texts : wire::strs<255, 48> {};
struct Delay : wire::u32 {};
struct ShowTime : wire::u32 {};
}  // namespace chat

using ChatMsg = wire::Msg<1001, chat::Speaker, chat::Text>;
using SystemAnnounceMsg = wire::Msg<1005, chat::Text>;
using SystemMessageMsg = wire::Msg<1010, chat::Code>;
using UnitRewardMsg = wire::Msg<1011, chat::Code, wire::rep<3, wire::u64>>;
using TalkClearMsg = wire::Msg<1015>;
using TalkLineMsg =
    wire::Msg<1016, chat::ObjectId, chat::ValueA, chat::Text, chat::ValueB, chat::Name, chat::ValueC>;
using TalkLinesMsg = wire::Msg<1017, chat::ObjectId, chat::ValueA, chat::Texts, chat::ValueB, chat::Name,
                               chat::ValueC, chat::Extra>;
using TalkEndMsg = wire::Msg<1018>;
using BlowTextMsg = wire::Msg<1020, chat::ObjectId, chat::Text, chat::Delay, chat::ShowTime>;
using PartyChatMsg = wire::Msg<1031, chat::Name, chat::Text>;
using RingChatMsg = wire::Msg<1041, chat::Name, chat::Text>;
using SignBoardTextMsg = wire::Msg<1051, chat::ObjectId, chat::Text>;
using ChannelChatMsg = wire::Msg<1055, chat::Name, chat::Text>;
using JobChatMsg = wire::Msg<1061, chat::Channel, chat::Name, chat::Text>;
using PopUpTextMsg = wire::Msg<1062, chat::Number>;
using PPRoomChatMsg = wire::Msg<1064, chat::Channel, chat::Name, chat::Text>;

int32_t OnChat(const RecordView<ChatMsg>& msg);
int32_t OnSystemAnnounce(const RecordView<SystemAnnounceMsg>& msg);
int32_t OnSystemMessage(const RecordView<SystemMessageMsg>& msg);
int32_t OnUnitReward(const RecordView<UnitRewardMsg>& msg);
int32_t OnTalkClear(const RecordView<TalkClearMsg>& msg);
int32_t OnTalkLine(const RecordView<TalkLineMsg>& msg);
int32_t OnTalkLines(const RecordView<TalkLinesMsg>& msg);
int32_t OnTalkEnd(const RecordView<TalkEndMsg>& msg);
int32_t OnBlowText(const RecordView<BlowTextMsg>& msg);
int32_t OnPartyChat(const RecordView<PartyChatMsg>& msg);
int32_t OnRingChat(const RecordView<RingChatMsg>& msg);
int32_t OnSignBoardText(const RecordView<SignBoardTextMsg>& msg);
int32_t OnChannelChat(const RecordView<ChannelChatMsg>& msg);
int32_t OnJobChat(const RecordView<JobChatMsg>& msg);
int32_t OnPopUpText(const RecordView<PopUpTextMsg>& msg);
int32_t OnPPRoomChat(const RecordView<PPRoomChatMsg>& msg);

// The chat channels of the log and balloons that these lines use.
constexpr int32_t kChatChannelParty = -3;
constexpr int32_t kChatChannelRing = -5;
constexpr int32_t kChatChannelNamed = -11;
constexpr int32_t kChatChannelPPRoom = -13;
// The text key of a system message code (0..39), null for any other code;
// codes 27 and 28 give the empty key.
const char* SystemMessageKey(int32_t code);
