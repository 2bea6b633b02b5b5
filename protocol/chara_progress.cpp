/*
 * Applies level-ups to players in view and spreads the own player's point balance. A level-up sets
 * the level of the player it names and may play an effect; for the own player it also rewrites
 * class levels, experience and the ring entry, then refreshes the windows that show them. A point
 * update hands one balance to three holders and may add a log line.
 */
#include "protocol/chara_progress.h"

#include <array>
#include <string>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "chara/player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "protocol/system_line.h"
#include "session/server_link.h"
#include "ui/framework/main_win.h"
#include "ui/framework/window_actions.h"
#include "windows/login/login_bonus_wnd.h"
#include "windows/charge_shop/point_shop_manager.h"

namespace {

// The kinds a level-up message is tested for; with another kind the values are stored without an
// effect.
constexpr uint8_t kLevelUp = 1;
constexpr uint8_t kJobLevelUp = 2;
constexpr int32_t kLevelUpEffect = 9905;
constexpr int32_t kJobLevelUpEffect = 9910;
constexpr size_t kNoticeChars = 128;

// The windows that show what a level-up changes.
void RefreshLevelWindows() {
    RefreshStatusWindows();
    RunWindowAction("RefreshSkillWnd");
    RunWindowAction("RefreshFriendWnd");
    RunWindowAction("RefreshRingWnd");
    RunWindowAction("RefreshSynthesisWnd");
    RunWindowAction("RefreshReinforceWnd");
    RunWindowAction("RefreshPotentialForceWnd");
    RunWindowAction("RefreshCardAssemblyWnd");
    RunWindowAction("RefreshCardExtensionWnd");
}

void ApplyOwnLevelUp(const RecordView<CharaLevelUpMsg>& msg) {
    using namespace progress_msgs;
    OwnPlayerInfo& info = GetOwnPlayerInfo();
    info.base.level = msg.Get<Levels>(0);
    // The class levels: the four job tiers' and the joint job's.
    std::array<int16_t, 5> classLevels{};
    // Each class value is kept twice: in the player's info as received, and as a signed 16-bit
    // level for SetOwnClassLevels.
    for (int k = 0; k < 5; ++k) {
        info.classValues[static_cast<size_t>(k)] = msg.Get<ClassValues>(k);
        classLevels[static_cast<size_t>(k)] = static_cast<int16_t>(msg.Get<ClassValues>(k));
    }
    SetOwnClassLevels(classLevels);
    // The job level belongs to the class the player is in now.
    SetOwnCurrentJobLevel(msg.Get<Levels>(1));
    info.holdings.baseExp = msg.Get<Experience>(0);
    info.holdings.jobExp = msg.Get<Experience>(1);
    info.levelValues = {static_cast<int64_t>(msg.Get<WideValues>(0)), static_cast<int64_t>(msg.Get<WideValues>(1))};
    // The ring list's own entry shows the job and levels.
    const CharaBaseInfo& base = info.base;
    // Reads the level from info.base rather than from the message, so it must come after the
    // stores above.
    CRingMng::GetInstance().UpdateMyEntry(static_cast<int32_t>(GetMyPlayerEntryValues().characterId), base.jobId,
                                          base.level,
                                          {base.jobLevel, base.firstTierLevel, base.secondTierLevel, base.thirdTierLevel});
    RefreshLevelWindows();
    // A job level-up gives no status point notice, and neither does a base level-up of the race
    // kRaceDem.
    if (msg.Get<Kind>() == kLevelUp && info.base.race != kRaceDem) RunWindowAction("SetStatusPointNotice");
}

}  // namespace

int32_t OnCharaLevelUp(const RecordView<CharaLevelUpMsg>& msg) {
    using namespace progress_msgs;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const auto id = static_cast<int32_t>(msg.Get<CharaId>());
    CPlayer* player = manager ? manager->FindPlayer(id) : nullptr;
    // With no manager or an unknown id nothing is changed, and the window refresh at the end is
    // skipped too.
    if (player == nullptr) return 0;
    const uint8_t kind = msg.Get<Kind>();
    // The manager cannot be null from here on, since the player was found through it.
    if (kind == kLevelUp) manager->PlayEffectOnChara(id, kLevelUpEffect);
    if (kind == kJobLevelUp) manager->PlayEffectOnChara(id, kJobLevelUpEffect);
    // The character's own level feeds its name plate and the level rules.
    player->GetBaseInfo().level = msg.Get<Levels>(0);
    if (player == manager->GetMyPlayerChara()) ApplyOwnLevelUp(msg);
    RunWindowAction("RefreshHartTransStatusWnd");
    return 0;
}

int32_t OnPointUpdate(const RecordView<PointUpdateMsg>& msg) {
    using namespace progress_msgs;
    const uint32_t points = msg.Get<Points>();
    // The entry values, the login bonus window and the point shop each hold the balance, so all
    // three are updated together.
    GetMyPlayerEntryValues().points = points;
    CLoginBonusCountWnd::SetCount(points);
    OnPointShopPointUpdate(static_cast<int32_t>(points));
    const auto kind = static_cast<int8_t>(msg.Get<PointKind>());
    // Kinds 0, 1 and negative ones stay silent; byte 0xFF reads as -1. Kind 2 logs the text
    // GAME_NCPOINT_UPDATE2 with the value filled in.
    if (kind > 1) {
        const std::u16string text = FillTextArguments(LookupTextF("GAME_NCPOINT_UPDATE%d", kind),
                                                      {TextArgument::Number(msg.Get<Value>())});
        AddLogMessage(kSystemLogChannel, text.c_str());
    }
    return 0;
}

int32_t OnNotice7336(const RecordView<Notice7336Msg>& msg) {
    using namespace progress_msgs;
    (void)ReceivedText(msg.Get<Text>().Text(), kNoticeChars);
    return 0;
}
