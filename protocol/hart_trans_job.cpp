/*
 * Hands the Hart transfer and job switch messages to their windows, converting field types on the
 * way and keeping no state here.
 */
#include "protocol/hart_trans_job.h"

#include <array>

#include "services/log/log_lines.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "protocol/system_line.h"
#include "windows/minigame/hart_trans_list.h"
#include "windows/minigame/hart_trans_status.h"
#include "windows/status/job_switch.h"

int32_t OnHartTransListOpen(const RecordView<HartTransListOpenMsg>&) {
    ShowHartTransList();
    return 0;
}

int32_t OnHartTransStart(const RecordView<HartTransStartMsg>& msg) {
    // The top bit marks a failure, so 0x80 to 0xFF log the error and start nothing, while 0 to
    // 0x7F go on to the transfer.
    if ((msg.Get<hart_job::Result>() & 0x80) != 0) {
        LogSystemLine(LookupTextF("%s", "GAME_HARTTRANSSTATUS_ERROR"));
        return 0;
    }
    StartHartTrans(static_cast<int32_t>(msg.Get<hart_job::EndTime>()), static_cast<int16_t>(msg.Get<hart_job::Value>()),
                   static_cast<int8_t>(msg.Get<hart_job::Kind>()));
    return 0;
}

int32_t OnHartTransEnd(const RecordView<HartTransEndMsg>& msg) {
    EndHartTrans(msg.Get<hart_job::Result>());
    return 0;
}

int32_t OnJobSwitchOpen(const RecordView<JobSwitchOpenMsg>& msg) {
    const wire::Span<uint16_t> skills = msg.Get<hart_job::Skills>();
    const wire::ByteSpan levels = msg.Get<hart_job::SkillFlags>();
    // Positions count from the job at 0, so values 1, 2 and 5 are passed on and values 3 and 4 are
    // not. The two lists keep separate counts, since their received lengths may differ.
    StartJobSwitch(msg.Get<hart_job::Job>(), msg.Get<1>(), msg.Get<2>(), msg.Get<5>(), skills.data, levels.data,
                   static_cast<int32_t>(skills.count), static_cast<int32_t>(levels.count));
    return 0;
}

int32_t OnJobSwitchResult(const RecordView<JobSwitchResultMsg>& msg) {
    ShowJobSwitchError(static_cast<int32_t>(msg.Get<hart_job::SwitchResult>()));
    return 0;
}
