/*
 * Gives each message its number and its ordered list of field tags, by which the handlers read the
 * values. A tag can serve several messages with a different meaning in each, so changing its width
 * changes all of them. The handlers return 0 on success and failure alike.
 */
#pragma once
// The own player's skill lists, the answers to learning, deleting and
// raising a skill, and the dual job's data, answer and skills.
#include <cstdint>

#include "session/message_layout.h"

namespace skills {
struct Ids100 : wire::u16s<100> {};
// Three byte columns parallel to Ids100: entry i of a column belongs to skill i.
struct Bytes100 : wire::rep<3, wire::bytes<100>> {};
// Values 1 to 3 are told apart by the handler; 0 and those above 3 are treated alike.
struct Selector : wire::u8 {};
struct Stored : wire::u8 {};
struct Skill : wire::u16 {};
struct Points : wire::rep<4, wire::u16> {};
// Zero means success for learning, deleting and raising; for 8913 a set top bit means failure.
struct Result : wire::u8 {};
struct Ignored : wire::u8 {};
struct Ids5 : wire::u16s<5> {};
struct Ids10 : wire::u16s<10> {};
struct Levels10 : wire::bytes<10> {};
struct Ids15 : wire::u16s<15> {};
// Job numbers in the low byte for 8910, skill ids for 8916.
struct Ids12 : wire::u16s<12> {};
struct Levels12 : wire::bytes<12> {};
struct Mode : wire::u8 {};
struct Current : wire::u16 {};
// Read when Mode is 1.
struct Values10 : wire::u16s<10> {};
// First number of the error text key when 8913 reports a failure.
struct Value : wire::u8 {};
struct Level : wire::u8 {};
}  // namespace skills

using SkillListMsg = wire::Msg<550, skills::Ids100, skills::Bytes100, skills::Selector, skills::Stored>;
using SkillLearnResultMsg = wire::Msg<552, skills::Skill, skills::Points, skills::Result>;
using SkillDeleteResultMsg = wire::Msg<554, skills::Skill, skills::Points, skills::Result>;
using SkillLevelUpResultMsg = wire::Msg<556, skills::Skill, skills::Points, skills::Ignored, skills::Result>;
using SkillList5Msg = wire::Msg<557, skills::Ids5>;
using SkillList3Msg = wire::Msg<558, skills::Ids10, skills::Levels10>;
using SkillList4Msg = wire::Msg<559, skills::Ids15>;
using DualJobInfoMsg =
    wire::Msg<8910, skills::Mode, skills::Ids12, skills::Levels12, skills::Current, skills::Values10>;
using DualJobChangeResultMsg = wire::Msg<8913, skills::Value, skills::Result>;
using DualJobSkillListMsg = wire::Msg<8914, skills::Ids10, skills::Levels10>;
using DualJobSkillLevelMsg = wire::Msg<8915, skills::Skill, skills::Level>;
using DualJobSkillTableMsg = wire::Msg<8916, skills::Ids12, skills::Levels12>;

int32_t OnSkillList(const RecordView<SkillListMsg>& msg);
int32_t OnSkillLearnResult(const RecordView<SkillLearnResultMsg>& msg);
int32_t OnSkillDeleteResult(const RecordView<SkillDeleteResultMsg>& msg);
int32_t OnSkillLevelUpResult(const RecordView<SkillLevelUpResultMsg>& msg);
int32_t OnSkillList5(const RecordView<SkillList5Msg>& msg);
int32_t OnSkillList3(const RecordView<SkillList3Msg>& msg);
int32_t OnSkillList4(const RecordView<SkillList4Msg>& msg);
int32_t OnDualJobInfo(const RecordView<DualJobInfoMsg>& msg);
int32_t OnDualJobChangeResult(const RecordView<DualJobChangeResultMsg>& msg);
int32_t OnDualJobSkillList(const RecordView<DualJobSkillListMsg>& msg);
int32_t OnDualJobSkillLevel(const RecordView<DualJobSkillLevelMsg>& msg);
int32_t OnDualJobSkillTable(const RecordView<DualJobSkillTableMsg>& msg);
