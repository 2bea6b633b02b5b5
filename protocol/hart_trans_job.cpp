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

namespace {

// The bonus parameters of a kind for the own player's class; zeros without a row.
std::array<int32_t, 5> HartTransBonus(uint8_t kind) {
    std::array<int32_t, 5> bonus{};
    const HartTransRecord* row = CHartTransContainer::Instance().Find(kind, GetOwnPlayerInfo().base.jobId);
    if (row) {
        for (size_t i = 0; i < bonus.size(); ++i) bonus[i] = row->block.values[i];
    }
    return bonus;
}

}  // namespace

int32_t OnHartTransListOpen(const RecordView<HartTransListOpenMsg>&) {
    OpenHartTransListWindow();
    return 0;
}

int32_t OnHartTransStart(const RecordView<HartTransStartMsg>& msg) {
    if (static_cast<int8_t>(msg.Get<hart_job::Result>()) < 0) {
        LogSystemLine(LookupTextF("%s", "GAME_HARTTRANSSTATUS_ERROR"));
        return 0;
    }
    const uint8_t kind = msg.Get<hart_job::Kind>();
    CHartTransStatusMng::Instance().Start(msg.Get<hart_job::EndTime>(), msg.Get<hart_job::Value>(), kind,
                                          HartTransBonus(kind));
    GetHartTransListWnd().open = false;
    return 0;
}

int32_t OnHartTransEnd(const RecordView<HartTransEndMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<hart_job::Result>());
    if (result == 0 || result == 1) LogSystemLine(LookupTextF("GAME_HARTTRANS_TRANSRELEASE_%d", result));
    CHartTransStatusMng::Instance().Reset();
    return 0;
}

int32_t OnJobSwitchOpen(const RecordView<JobSwitchOpenMsg>& msg) {
    const wire::Span<uint16_t> skills = msg.Get<hart_job::Skills>();
    const wire::ByteSpan levels = msg.Get<hart_job::SkillFlags>();
    StartJobSwitch(msg.Get<hart_job::Job>(), msg.Get<1>(), msg.Get<2>(), msg.Get<5>(), skills.data, levels.data,
                   static_cast<int32_t>(skills.count), static_cast<int32_t>(levels.count));
    return 0;
}

int32_t OnJobSwitchResult(const RecordView<JobSwitchResultMsg>& msg) {
    ShowJobSwitchError(static_cast<int32_t>(msg.Get<hart_job::SwitchResult>()));
    return 0;
}
