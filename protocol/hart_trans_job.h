#pragma once
// The Hart transfer (a timed transfer with the soul status bonus of its
// kind) and the job switch offer and its result.
#include <cstdint>

#include "session/message_layout.h"

namespace hart_job {
struct Result : wire::u8 {};
struct EndTime : wire::u32 {};
struct Value : wire::u16 {};
struct Kind : wire::u8 {};
struct Job : wire::u16 {};
struct Skills : wire::u16s<100> {};
struct SkillFlags : wire::bytes<100> {};
struct SwitchResult : wire::u32 {};
}  // namespace hart_job

using HartTransListOpenMsg = wire::Msg<8880>;
using HartTransStartMsg = wire::Msg<8883, hart_job::Result, hart_job::EndTime, hart_job::Value, hart_job::Kind>;
using HartTransEndMsg = wire::Msg<8885, hart_job::Result>;
// Job, value 1, value 2, value 3, value 4, value 5, skills, skill flags.
using JobSwitchOpenMsg = wire::Msg<700, hart_job::Job, wire::u8, wire::u8, wire::u32, wire::u32, wire::u16,
                                   hart_job::Skills, hart_job::SkillFlags>;
using JobSwitchResultMsg = wire::Msg<704, hart_job::SwitchResult>;

int32_t OnHartTransListOpen(const RecordView<HartTransListOpenMsg>& msg);
int32_t OnHartTransStart(const RecordView<HartTransStartMsg>& msg);
int32_t OnHartTransEnd(const RecordView<HartTransEndMsg>& msg);
int32_t OnJobSwitchOpen(const RecordView<JobSwitchOpenMsg>& msg);
int32_t OnJobSwitchResult(const RecordView<JobSwitchResultMsg>& msg);
