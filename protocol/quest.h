/*
 * These are the field layouts of the quest messages and the handlers that take them. Each field is
 * an empty tag type, and a handler names the tag to fetch the value from the record. One tag may
 * serve several messages, so changing its wire type changes every message that lists it.
 */
#pragma once
// Quests: the offered quests for the quest list and the own player's one
// current quest, refreshed in the quest windows after every change.
#include <cstdint>

#include "session/message_layout.h"

namespace quest {
// At most 100 quest ids, one for each offer in the list.
struct Ids : wire::u32s<100> {};
struct QuestId : wire::u32 {};
struct Npcs : wire::u32s<3> {};  // client, from and to NPC
struct State : wire::u8 {};
struct Places : wire::u32s<3> {};
struct Targets : wire::u32s<3> {};
// In message 6505 these are the required counts, stored as both least and most; in 6515 they are
// the current counts.
struct Counts : wire::u32s<3> {};
// Set by the full state or alone by 6520, and kept when the quest is cleared.
struct TimeLimit : wire::u32 {};
struct Experience : wire::u64 {};
struct JobExperience : wire::u64 {};
struct Gold : wire::u32 {};
struct QuestPoints : wire::u16 {};
struct AdjustTime : wire::u32 {};
// Arrives with 6510 or alone with 6530. A full state record does not carry it, so its handler
// preserves the stored value.
struct KeptValue : wire::u32 {};
}  // namespace quest

using QuestListMsg = wire::Msg<6500, quest::Ids>;
using QuestStateMsg = wire::Msg<6505, quest::QuestId, quest::Npcs, quest::State, quest::Places, quest::Targets,
                                quest::Counts, quest::TimeLimit, quest::Experience, quest::JobExperience, quest::Gold>;
using QuestWindowMsg = wire::Msg<6506>;
using QuestPointsMsg = wire::Msg<6510, quest::QuestPoints, quest::AdjustTime, quest::KeptValue>;
using QuestCountsMsg = wire::Msg<6515, quest::Counts>;
using QuestTimeLimitMsg = wire::Msg<6520, quest::TimeLimit>;
using QuestAdjustTimeMsg = wire::Msg<6525, quest::AdjustTime>;
using QuestKeptValueMsg = wire::Msg<6530, quest::KeptValue>;
using QuestStateOnlyMsg = wire::Msg<6535, quest::State>;
using QuestClearMsg = wire::Msg<6540>;

// The return value is 0 even when a record is skipped for lack of an own player, so it does not
// show whether a change was made.
int32_t OnQuestList(const RecordView<QuestListMsg>& msg);
int32_t OnQuestState(const RecordView<QuestStateMsg>& msg);
int32_t OnQuestWindow(const RecordView<QuestWindowMsg>& msg);
int32_t OnQuestPoints(const RecordView<QuestPointsMsg>& msg);
int32_t OnQuestCounts(const RecordView<QuestCountsMsg>& msg);
int32_t OnQuestTimeLimit(const RecordView<QuestTimeLimitMsg>& msg);
int32_t OnQuestAdjustTime(const RecordView<QuestAdjustTimeMsg>& msg);
int32_t OnQuestKeptValue(const RecordView<QuestKeptValueMsg>& msg);
int32_t OnQuestStateOnly(const RecordView<QuestStateOnlyMsg>& msg);
int32_t OnQuestClear(const RecordView<QuestClearMsg>& msg);
