/*
 * Describes the wire layout of these messages and declares their handlers. Small tag types give a
 * field its wire type and size, and a message alias joins the message number with its tags in wire
 * order. A handler then reads a field from the record view by tag, so reordering the tags in an
 * alias changes which bytes a handler sees.
 */
#pragma once
// Server values for information windows: the theater list, the world gauge,
// the monster stamp book and the monster guide.
#include <cstdint>

#include "session/message_layout.h"

namespace info_msgs {
// A repeated field is read by index, as in Get<Pair>(1); both theater list messages use it.
struct Pair : wire::rep<2, wire::u32> {};
struct Title : wire::bytes<128> {};
struct Text : wire::bytes<128> {};
struct TheaterId : wire::u32 {};
// A list arrives with its own count, which the handler checks before indexing; 4 is the most it
// takes.
struct GaugeValues : wire::u32s<4> {};
struct GaugeA : wire::u32 {};
struct GaugeWords : wire::u16s<2> {};
// Index 0 goes with GaugeA as the second world; indexes 1 to 4 are the knight war group ids.
struct GaugeTail : wire::rep<5, wire::u32> {};  // B, C, D, E, F
// Shared by both stamp messages, whose handlers accept only 0 and 1.
struct CardId : wire::u32 {};
struct Stamps : wire::u16s<11> {};
struct StampRow : wire::u8 {};
struct StampIndex : wire::u8 {};
struct GuideFlags : wire::u32s<130> {};
struct GuideEntry : wire::u32 {};
struct SearchByte : wire::u8 {};
struct SearchWord : wire::u32 {};
// Event number posted when the awaited theater is ready.
inline constexpr int32_t kDeferredTheaterReady = 25;
}  // namespace info_msgs

using TheaterListMsg = wire::Msg<6810, info_msgs::Pair>;
using TheaterEntryMsg = wire::Msg<6811, info_msgs::Pair, info_msgs::Title, info_msgs::Text>;
using TheaterReadyMsg = wire::Msg<6812, info_msgs::TheaterId>;
using WorldGaugeMsg =
    wire::Msg<7042, info_msgs::GaugeValues, info_msgs::GaugeA, info_msgs::GaugeWords, info_msgs::GaugeTail>;
using StampCardMsg = wire::Msg<7100, info_msgs::CardId, info_msgs::Stamps>;
using StampResultMsg = wire::Msg<7105, info_msgs::CardId, info_msgs::StampRow, info_msgs::StampIndex>;
using MonsterGuideFlagsMsg = wire::Msg<8840, info_msgs::GuideFlags>;
using MonsterGuideEntryMsg = wire::Msg<8841, info_msgs::GuideEntry>;
using MonsterGuideSearchMsg = wire::Msg<8842, info_msgs::SearchByte, info_msgs::SearchWord>;

int32_t OnTheaterList(const RecordView<TheaterListMsg>& msg);
int32_t OnTheaterEntry(const RecordView<TheaterEntryMsg>& msg);
int32_t OnTheaterReady(const RecordView<TheaterReadyMsg>& msg);
int32_t OnWorldGauge(const RecordView<WorldGaugeMsg>& msg);
int32_t OnStampCard(const RecordView<StampCardMsg>& msg);
int32_t OnStampResult(const RecordView<StampResultMsg>& msg);
int32_t OnMonsterGuideFlags(const RecordView<MonsterGuideFlagsMsg>& msg);
int32_t OnMonsterGuideEntry(const RecordView<MonsterGuideEntryMsg>& msg);
int32_t OnMonsterGuideSearch(const RecordView<MonsterGuideSearchMsg>& msg);
