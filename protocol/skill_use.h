#pragma once
// Skill use answers from the server: the start of a character's skill (or
// why the own request was refused), its cancellation, the per-target results
// for the effect presentation, the ground-cell effects of an area skill and
// the area results.
#include <cstdint>

#include "session/message_layout.h"

namespace skill_msgs {
struct SkillId : wire::u16 {};
struct Result : wire::u8 {};  // read as i8
struct Caster : wire::u32 {};
struct StartValues : wire::rep<2, wire::u32> {};  // cast time, target
struct StartBytes : wire::rep<2, wire::u8> {};    // cell x, cell y
struct Key : wire::u8 {};
struct LastByte : wire::u8 {};
struct CharaId : wire::u32 {};
struct Ignored : wire::u8 {};
struct ResultBytes : wire::bytes<32> {};
struct Extra : wire::u32 {};
struct Targets : wire::u32s<32> {};
struct CellBytes : wire::rep<2, wire::u8> {};
struct ValueLists : wire::rep<3, wire::u64s<32>> {};
struct Words : wire::u32s<32> {};
struct CellLists : wire::rep<2, wire::bytes<25>> {};  // x, y
struct Layers : wire::rep<7, wire::bytes<25>> {};
struct AreaKey : wire::u32 {};
}  // namespace skill_msgs

using SkillStartMsg = wire::Msg<5001, skill_msgs::SkillId, skill_msgs::Result, skill_msgs::Caster,
                                skill_msgs::StartValues, skill_msgs::StartBytes, skill_msgs::Key, skill_msgs::LastByte>;
using SkillCancelMsg = wire::Msg<5002, skill_msgs::CharaId, skill_msgs::Ignored>;
using SkillResultMsg =
    wire::Msg<5005, skill_msgs::SkillId, skill_msgs::ResultBytes, skill_msgs::Caster, skill_msgs::Targets,
              skill_msgs::CellBytes, skill_msgs::ValueLists, skill_msgs::Words, skill_msgs::Key>;
using SkillResultExMsg =
    wire::Msg<5010, skill_msgs::SkillId, skill_msgs::ResultBytes, skill_msgs::Caster, skill_msgs::Extra,
              skill_msgs::Targets, skill_msgs::CellBytes, skill_msgs::ValueLists, skill_msgs::Words, skill_msgs::Key>;
using SkillResultDeferredMsg =
    wire::Msg<5015, skill_msgs::SkillId, skill_msgs::ResultBytes, skill_msgs::Caster, skill_msgs::Targets,
              skill_msgs::CellBytes, skill_msgs::ValueLists, skill_msgs::Words, skill_msgs::Key>;
using SkillCellEffectsMsg = wire::Msg<5020, skill_msgs::SkillId, skill_msgs::CellLists, skill_msgs::Layers>;
using SkillAreaResultMsg =
    wire::Msg<5040, skill_msgs::AreaKey, skill_msgs::Targets, skill_msgs::ValueLists, skill_msgs::Words>;

int32_t OnSkillStart(const RecordView<SkillStartMsg>& msg);
int32_t OnSkillCancel(const RecordView<SkillCancelMsg>& msg);
int32_t OnSkillResult(const RecordView<SkillResultMsg>& msg);
int32_t OnSkillResultEx(const RecordView<SkillResultExMsg>& msg);
int32_t OnSkillResultDeferred(const RecordView<SkillResultDeferredMsg>& msg);
int32_t OnSkillCellEffects(const RecordView<SkillCellEffectsMsg>& msg);
int32_t OnSkillAreaResult(const RecordView<SkillAreaResultMsg>& msg);

// The ground effect of a layer value of 5020; -1 for none.
int32_t CellLayerEffect(uint8_t value);
