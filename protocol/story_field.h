/*
 * Defines the typed fields of the story field records, binds them to message numbers and declares
 * the handlers. Handlers fetch fields by tag, with an index for repeated ones, so a record's tag
 * list and its handler must change together. Records with the same tags share code: 7357 and 9152
 * for the formation and orders, 7364 and 9153 for a unit's status. A room state marked as deferred
 * passes through event 56 and is applied by RunStoryFieldRoomStateEvent.
 */
#pragma once
// The story field messages: the target pair (7290, 7291), the story field
// index map (7350, 7351), the room state (7352), visitors (7354, 7355), the
// phases, entries and units (7357 to 7364), the another-world talk line
// (7365) and the unit windows' answers (9151 to 9160).
#include <cstdint>
#include <vector>

#include "session/message_layout.h"

namespace story_field {
struct ValueA : wire::u32 {};
struct ValueB : wire::u32 {};
struct Values : wire::u32s<100> {};
struct RoomA : wire::u8 {};
struct RoomB : wire::u16 {};
struct RoomC : wire::u32 {};
// Nonzero sends the room state through the event queue; 0 applies it at once.
struct Deferred : wire::u8 {};
// A general number whose meaning depends on the record: the time in 7359 and 7360, the points in
// 7361, a row's value in 7362, and a number for the visitor window in 7354.
struct Value : wire::u32 {};
struct CharaIds : wire::u32s<8> {};
// Parallel to CharaIds, one value per visitor; the handler drops the record when the two do not
// match.
struct VisitorValues : wire::u16s<8> {};
struct FieldId : wire::u32 {};
// Bits 1, 2 and 4 each add a help line; 0 means that no text is shown at all.
struct HelpFlags : wire::u16 {};
// Read in this order as the field id, the remaining time and the field points.
struct PhaseValues : wire::rep<3, wire::u32> {};  // X, V, W
// Nine places, matched one to one by BytesA and BytesB, which hold two attribute bytes for each
// member.
struct Members : wire::u32s<9> {};
struct BytesA : wire::bytes<9> {};
struct BytesB : wire::bytes<9> {};
// Three lists of up to three bytes, one byte per unit: reaction, battle and move orders, in that
// order.
struct BytesCDE : wire::rep<3, wire::bytes<3>> {};
// Only the third value has a condition: music is taken when it is above 0 and the time warning has
// not been given.
struct Summary : wire::rep<3, wire::u32> {};  // S1, S2, BGM
struct EntryIds : wire::u32s<90> {};
// One state byte for each id in EntryIds; the counts must match.
struct EntryBytes : wire::bytes<90> {};
// Rows of the second kind. They have no byte list, so their count is independent of EntryIds.
struct MoreIds : wire::u32s<95> {};
struct Kind : wire::u8 {};
struct EntryId : wire::u32 {};
struct EntryByte : wire::u8 {};
struct EntryValues : wire::u32s<3> {};
// The kind of the cast entry; kind 1 makes the handler ignore the first of the CharaBytes.
struct CharaA : wire::u8 {};
struct CharaB : wire::u8 {};
struct CharaId : wire::u32 {};
// The second byte is the presence: 0 closes the object's information windows.
struct CharaBytes : wire::rep<5, wire::u8> {};  // D, state, F, G, H
// Read as a signed unit number; a value outside the unit range drops the record with a log line.
struct Slot : wire::u8 {};
struct SlotValues : wire::rep<3, wire::u32> {};
// Bytes 3 to 5 are the three health values; byte 0 is read as signed, bytes 1 and 2 as unsigned.
struct SlotBytes : wire::rep<6, wire::u8> {};
struct Line : wire::u16 {};
struct Setting1 : wire::u8 {};
struct Setting2 : wire::u32 {};
struct Setting3 : wire::u8 {};
struct Setting4 : wire::u8 {};
// Result 0 means accepted, and only then are the last three bytes used, as the unit's new orders.
struct Answer : wire::rep<5, wire::u8> {};  // result, slot, C, D, E
// Shared by 9157 and 9160. Both start with result and unit; only 9160 also reads the last two
// bytes, as status values.
struct MoveAnswer : wire::rep<4, wire::u8> {};
struct TimerEntry : wire::u8 {};
// Read as signed, so 65535 means -1.
struct TimerValue : wire::u16 {};
}  // namespace story_field

using TargetPairMsg = wire::Msg<7290, story_field::ValueA, story_field::ValueB>;
using TargetPairClearMsg = wire::Msg<7291>;
using StoryFieldListClearMsg = wire::Msg<7350>;
using StoryFieldListMsg = wire::Msg<7351, story_field::Values>;
using StoryFieldRoomStateMsg =
    wire::Msg<7352, story_field::RoomA, story_field::RoomB, story_field::RoomC, story_field::Deferred>;
using StoryFieldVisitorsMsg =
    wire::Msg<7354, story_field::Value, story_field::CharaIds, story_field::VisitorValues>;
using StoryFieldVisitErrorMsg = wire::Msg<7355, story_field::FieldId, story_field::HelpFlags>;
using StoryFieldUnitsMsg = wire::Msg<7357, story_field::PhaseValues, story_field::Members, story_field::BytesA,
                                     story_field::BytesB, story_field::BytesCDE>;
using StoryFieldInfoMsg = wire::Msg<7358, story_field::Summary, story_field::EntryIds, story_field::EntryBytes,
                                    story_field::MoreIds>;
using StoryFieldStartMsg = wire::Msg<7359, story_field::Value>;
using StoryFieldPhaseMsg = wire::Msg<7360, story_field::Value>;
using StoryFieldPhase2Msg = wire::Msg<7361, story_field::Value>;
using StoryFieldEntryAddMsg = wire::Msg<7362, story_field::Kind, story_field::EntryId, story_field::EntryByte,
                                        story_field::Value, story_field::EntryValues>;
using StoryFieldEntryMsg =
    wire::Msg<7363, story_field::CharaA, story_field::CharaB, story_field::CharaId, story_field::CharaBytes>;
using StoryFieldUnitSlotMsg =
    wire::Msg<7364, story_field::Slot, story_field::SlotValues, story_field::SlotBytes>;
using AnotherTalkLineMsg = wire::Msg<7365, story_field::Line>;
using StoryFieldUnitSettingMsg = wire::Msg<9151, story_field::Setting1, story_field::Setting2,
                                           story_field::Setting3, story_field::Setting4>;
using StoryFieldUnitTableMsg = wire::Msg<9152, story_field::Members, story_field::BytesA, story_field::BytesB,
                                         story_field::BytesCDE>;
using StoryFieldUnitSlot2Msg =
    wire::Msg<9153, story_field::Slot, story_field::SlotValues, story_field::SlotBytes>;
using StoryFieldUnitThinkMsg = wire::Msg<9155, story_field::Answer>;
using StoryFieldUnitMoveMsg = wire::Msg<9157, story_field::MoveAnswer>;
using StoryFieldUnitTimerMsg = wire::Msg<9158, story_field::TimerEntry, story_field::TimerValue>;
using StoryFieldUnitStateMsg = wire::Msg<9160, story_field::MoveAnswer>;

// The deferred event of a room state, and the music a story field starts with.
constexpr int32_t kEventStoryFieldRoomState = 56;
constexpr int32_t kStoryFieldStartMusic = 1100;

// The deferred room state's executor: applies it and completes the command.
void RunStoryFieldRoomStateEvent(const std::vector<int64_t>& values);

int32_t OnTargetPair(const RecordView<TargetPairMsg>& msg);
int32_t OnTargetPairClear(const RecordView<TargetPairClearMsg>& msg);
int32_t OnStoryFieldListClear(const RecordView<StoryFieldListClearMsg>& msg);
int32_t OnStoryFieldList(const RecordView<StoryFieldListMsg>& msg);
// Applies the state itself or posts it for RunStoryFieldRoomStateEvent, depending on Deferred.
int32_t OnStoryFieldRoomState(const RecordView<StoryFieldRoomStateMsg>& msg);
int32_t OnStoryFieldVisitors(const RecordView<StoryFieldVisitorsMsg>& msg);
int32_t OnStoryFieldVisitError(const RecordView<StoryFieldVisitErrorMsg>& msg);
// Also clears the flag that keeps OnStoryFieldInfo from taking the field's music.
int32_t OnStoryFieldUnits(const RecordView<StoryFieldUnitsMsg>& msg);
int32_t OnStoryFieldInfo(const RecordView<StoryFieldInfoMsg>& msg);
int32_t OnStoryFieldStart(const RecordView<StoryFieldStartMsg>& msg);
int32_t OnStoryFieldPhase(const RecordView<StoryFieldPhaseMsg>& msg);
int32_t OnStoryFieldPhase2(const RecordView<StoryFieldPhase2Msg>& msg);
int32_t OnStoryFieldEntryAdd(const RecordView<StoryFieldEntryAddMsg>& msg);
int32_t OnStoryFieldEntry(const RecordView<StoryFieldEntryMsg>& msg);
int32_t OnStoryFieldUnitSlot(const RecordView<StoryFieldUnitSlotMsg>& msg);
int32_t OnAnotherTalkLine(const RecordView<AnotherTalkLineMsg>& msg);
int32_t OnStoryFieldUnitSetting(const RecordView<StoryFieldUnitSettingMsg>& msg);
int32_t OnStoryFieldUnitTable(const RecordView<StoryFieldUnitTableMsg>& msg);
int32_t OnStoryFieldUnitSlot2(const RecordView<StoryFieldUnitSlot2Msg>& msg);
int32_t OnStoryFieldUnitThink(const RecordView<StoryFieldUnitThinkMsg>& msg);
int32_t OnStoryFieldUnitMove(const RecordView<StoryFieldUnitMoveMsg>& msg);
int32_t OnStoryFieldUnitTimer(const RecordView<StoryFieldUnitTimerMsg>& msg);
// Supplies full health and no revive countdown itself, since the record holds neither.
int32_t OnStoryFieldUnitState(const RecordView<StoryFieldUnitStateMsg>& msg);
