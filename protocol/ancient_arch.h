/*
 * Names the fields of the ancient arch messages, builds the layouts from them and declares the
 * handlers. Tags such as StageNumber, Environment and TimeLimit are shared by several messages, so
 * a change to one reaches every layout that lists it. Some lists belong together by index, and the
 * handlers compare their counts before using them. All handlers return 0, also when they drop a
 * message.
 */
#pragma once
// The ancient arch (8101-8116): the capture and visitor lists, the start of
// a capture, its stages with their environments, entries and time limits,
// the members' stages, the clear announcements and the another-world talk.
#include <cstdint>

#include "session/message_layout.h"

namespace arch {
// Ids of captures, handed to the capture selection as the available ones.
struct Ids : wire::u32s<100> {};
// 1 opens the another-world order list, any other value the capture window.
struct Mode : wire::u8 {};
struct Value : wire::u32 {};
struct CaptureId : wire::u32 {};
struct CharacterIds : wire::u32s<8> {};
// One condition value for each entry of CharacterIds; the counts must match.
struct VisitorValues : wire::u16s<8> {};
struct HelpFlags : wire::u16 {};
struct TimeLimit : wire::u32 {};
// One-based, and checked against the number of stages in the stage and environment messages. The
// stage reset stores it unchanged as the counter.
struct StageNumber : wire::u8 {};
// Paired by index with StageEntryValues; fills gimmick section 0.
struct StageEntryIds : wire::u32s<35> {};
struct StageEntryValues : wire::bytes<35> {};
// In the stage message it is applied as received, in the environment message rounded down to a
// thousand.
struct Environment : wire::u32 {};
struct MusicId : wire::u32 {};
// Paired by index with EntryValues; fills gimmick section 1.
struct EntryIds : wire::u32s<30> {};
struct EntryValues : wire::bytes<30> {};
// Has no value list, so these gimmicks start at step 0 in section 2.
struct GimmickIds : wire::u32s<65> {};
struct CharacterId : wire::u32 {};
// The gimmick section; numbers from kSections on are rejected.
struct ListIndex : wire::u8 {};
struct EntryId : wire::u32 {};
struct EntryValue : wire::u8 {};
struct Flags : wire::u32 {};
struct Extras : wire::u32s<3> {};
struct Kind : wire::u8 {};
struct Slot : wire::u8 {};
struct ObjectId : wire::u32 {};
// Index 0 is the state, used only for kind 0. Index 1 tells whether the character is present, and
// indexes 2 to 4 go on to the cast update.
struct StateValues : wire::rep<5, wire::u8> {};
struct TalkNumber : wire::u16 {};
}  // namespace arch

using ArchVisitorIdsMsg = wire::Msg<8101, arch::Ids>;
using ArchCaptureModeMsg = wire::Msg<8102, arch::Mode, arch::Value>;
using ArchVisitorListMsg = wire::Msg<8104, arch::CaptureId, arch::CharacterIds, arch::VisitorValues>;
using ArchVisitErrorMsg = wire::Msg<8105, arch::CaptureId, arch::HelpFlags>;
using ArchCaptureStartMsg = wire::Msg<8107, arch::CaptureId, arch::TimeLimit>;
using ArchStageResetMsg = wire::Msg<8108, arch::StageNumber, arch::StageEntryIds, arch::StageEntryValues>;
using ArchStageMsg = wire::Msg<8109, arch::StageNumber, arch::Environment, arch::MusicId, arch::EntryIds,
                               arch::EntryValues, arch::GimmickIds>;
using ArchStageEnvironmentMsg = wire::Msg<8110, arch::StageNumber, arch::Environment>;
using ArchMemberStageMsg = wire::Msg<8111, arch::CharacterId, arch::StageNumber>;
using ArchTimeLimitMsg = wire::Msg<8112, arch::TimeLimit>;
using ArchEntryStateMsg =
    wire::Msg<8113, arch::ListIndex, arch::EntryId, arch::EntryValue, arch::Flags, arch::Extras>;
using ArchStageStartMsg = wire::Msg<8114, arch::TimeLimit>;
using ArchEntryDetailMsg = wire::Msg<8115, arch::Kind, arch::Slot, arch::ObjectId, arch::StateValues>;
using ArchTalkMsg = wire::Msg<8116, arch::TalkNumber>;

// The music of a stage start, and the another-world environment it sets
// (slot 2 of group 2).
constexpr int32_t kArchStageStartMusic = 1100;
// Chosen at a stage start when the capture belongs to the another world; otherwise the value below
// is used.
constexpr uint32_t kArchAnotherEnvironment = 80010000;
constexpr uint32_t kArchEnvironment = 80260000;

int32_t OnArchVisitorIds(const RecordView<ArchVisitorIdsMsg>& msg);
int32_t OnArchCaptureMode(const RecordView<ArchCaptureModeMsg>& msg);
int32_t OnArchVisitorList(const RecordView<ArchVisitorListMsg>& msg);
int32_t OnArchVisitError(const RecordView<ArchVisitErrorMsg>& msg);
int32_t OnArchCaptureStart(const RecordView<ArchCaptureStartMsg>& msg);
// Refills the gimmick lists without moving to a stage; OnArchStage does that.
int32_t OnArchStageReset(const RecordView<ArchStageResetMsg>& msg);
int32_t OnArchStage(const RecordView<ArchStageMsg>& msg);
int32_t OnArchStageEnvironment(const RecordView<ArchStageEnvironmentMsg>& msg);
int32_t OnArchMemberStage(const RecordView<ArchMemberStageMsg>& msg);
int32_t OnArchTimeLimit(const RecordView<ArchTimeLimitMsg>& msg);
// Also shows a waiting clear announcement.
int32_t OnArchEntryState(const RecordView<ArchEntryStateMsg>& msg);
int32_t OnArchStageStart(const RecordView<ArchStageStartMsg>& msg);
int32_t OnArchEntryDetail(const RecordView<ArchEntryDetailMsg>& msg);
int32_t OnArchTalk(const RecordView<ArchTalkMsg>& msg);
