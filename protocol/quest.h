#pragma once
// Quests: the offered-quest list and the own player's current quest state
// (targets and counts, kind, flags, timer and progress), shown by the quest
// windows after every change.
#include <cstdint>

#include "session/message_layout.h"

namespace quest {
struct Ids : wire::u32s<100> {};
struct QuestId : wire::u32 {};
struct Targets : wire::u32s<3> {};
struct Kind : wire::u8 {};
struct Counts : wire::u32s<3> {};
struct ValueA : wire::u32 {};
struct ValueB : wire::u64 {};
struct ValueC : wire::u64 {};
struct ValueD : wire::u32 {};
struct TimerValue : wire::u16 {};
struct Time : wire::u32 {};
struct Progress : wire::u32 {};
struct Flags : wire::u32 {};
}  // namespace quest

using QuestListMsg = wire::Msg<6500, quest::Ids>;
// Targets, kind, then current counts, required counts and target values.
using QuestStateMsg = wire::Msg<6505, quest::QuestId, quest::Targets, quest::Kind, wire::rep<3, wire::u32s<3>>,
                                quest::ValueA, quest::ValueB, quest::ValueC, quest::ValueD>;
using QuestListEndMsg = wire::Msg<6506>;
using QuestTimerMsg = wire::Msg<6510, quest::TimerValue, quest::Time, quest::Progress>;
using QuestCountsMsg = wire::Msg<6515, quest::Counts>;
using QuestFlagsMsg = wire::Msg<6520, quest::Flags>;
using QuestTimeMsg = wire::Msg<6525, quest::Time>;
using QuestProgressMsg = wire::Msg<6530, quest::Progress>;
using QuestKindMsg = wire::Msg<6535, quest::Kind>;
using QuestClearMsg = wire::Msg<6540>;

int32_t OnQuestList(const RecordView<QuestListMsg>& msg);
int32_t OnQuestState(const RecordView<QuestStateMsg>& msg);
int32_t OnQuestListEnd(const RecordView<QuestListEndMsg>& msg);
int32_t OnQuestTimer(const RecordView<QuestTimerMsg>& msg);
int32_t OnQuestCounts(const RecordView<QuestCountsMsg>& msg);
int32_t OnQuestFlags(const RecordView<QuestFlagsMsg>& msg);
int32_t OnQuestTime(const RecordView<QuestTimeMsg>& msg);
int32_t OnQuestProgress(const RecordView<QuestProgressMsg>& msg);
int32_t OnQuestKind(const RecordView<QuestKindMsg>& msg);
int32_t OnQuestClear(const RecordView<QuestClearMsg>& msg);
