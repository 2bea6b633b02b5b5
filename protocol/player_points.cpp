/*
 * Writes received points, ranks, levels and jobs into the character objects and the own player's
 * shared values, then has the windows that show them redrawn. The refresh calls carry no data, so
 * the values have to be stored before them. OnPlayerBaseValues and OnPlayerDualJob depend on each
 * other through those shared values: one brings the dual-job value, the other the index it is
 * recorded under, and either may come first. Each handler returns 0, also when it drops a message
 * because the character is not there.
 */
#include "protocol/player_points.h"

#include <string>

#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_values.h"
#include "chara/player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "game/member_manager.h"
#include "protocol/system_line.h"
#include "ui/framework/main_win.h"
#include "ui/framework/window_actions.h"

namespace {

// While the stored rank is -1, TellRankChange stays silent, so a first rank is stored without
// being told as a change.
constexpr int32_t kNoRankYet = -1;
constexpr int32_t kChampEffect = 9942;
constexpr int32_t kNoticeNoDualJobValue = 4;
constexpr int32_t kNoticeDualJobLeft = 7;
// The holdings words message 560 fills: the first storage's payload and
// capacity use and their limits, all in tenths.
constexpr int32_t kPayloadWord = 0;
// The four slots lie 4 apart, and each limit is 8 above its use: 0 goes with 8, and 4 with 12.
constexpr int32_t kCapacityWord = 4;
constexpr int32_t kPayloadLimitWord = 8;
constexpr int32_t kCapacityLimitWord = 12;

// Both ends count: 1 and 10 are ranked, while 0, 11 and kNoRankYet are not.
bool Ranked(int32_t rank) { return rank >= 1 && rank <= 10; }

// The key goes in as an argument of "%s", so a percent sign in it is not taken as a format.
void Line(const char* key) { AddLogMessage(kSystemLogChannel, LookupTextF("%s", key).c_str()); }

// The own player's rank change, told in system lines.
void TellRankChange(CMyPlayerChara& me, int32_t stored, int32_t rank) {
    if (rank == stored || stored == kNoRankYet) return;
    // Falling out of the ten gives two lines. From 3 to 15 it is RANKDOWN and LOSTCHAMP; from 3 to
    // 0 the first line is OUTOFRANKDOWN instead.
    if (Ranked(stored) && !Ranked(rank)) {
        Line(rank != 0 ? "GAME_FIELDCHAMP_RANKDOWN" : "GAME_FIELDCHAMP_OUTOFRANKDOWN");
        Line("GAME_FIELDCHAMP_LOSTCHAMP");
    } else if (Ranked(stored) && Ranked(rank)) {
        // A smaller number is the better rank: 5 to 2 is a rise, 2 to 5 a fall. Equal ranks have
        // already returned above.
        Line(rank < stored ? "GAME_FIELDCHAMP_RANKUP" : "GAME_FIELDCHAMP_RANKDOWN");
    } else if (Ranked(rank)) {
        // Entering the ten, as from 0 or 12 to 4, names the new rank and is the one case that
        // plays the effect. A move between two unranked values, such as 12 to 15, matches no
        // branch and tells nothing.
        const std::u16string text =
            FillTextArguments(LookupTextF("GAME_FIELDCHAMP_RANKIN"), {TextArgument::Number(rank)});
        AddLogMessage(kSystemLogChannel, text.c_str());
        Line("GAME_FIELDCHAMP_GETCHAMP");
        CCharaMngForCli::Get()->PlayEffectOnChara(me.GetObjectIdSigned(), kChampEffect);
    }
}

// The status windows include the dual-job status window.
void RefreshDualJobWindows() {
    RefreshStatusWindows();
    RunWindowAction("RefreshSkillWnd");
}

}  // namespace

int32_t OnPlayerPoints(const RecordView<PlayerPointsMsg>& msg) {
    using namespace points_msgs;
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 0;
    HoldingsBlock& h = me->GetHoldings();
    h.SetWord(kPayloadWord, static_cast<int32_t>(msg.Get<Points>(0)));
    h.SetWord(kCapacityWord, static_cast<int32_t>(msg.Get<Points>(1)));
    // The limits arrive in the opposite order to the uses: index 2 is the capacity limit and index
    // 3 the payload limit.
    const auto capacityLimit = static_cast<int32_t>(msg.Get<Points>(2));
    const auto payloadLimit = static_cast<int32_t>(msg.Get<Points>(3));
    // Either limit differing rewrites both; the two uses above are written with every message.
    if (payloadLimit != h.Word(kPayloadLimitWord) || capacityLimit != h.Word(kCapacityLimitWord)) {
        h.SetWord(kCapacityLimitWord, capacityLimit);
        h.SetWord(kPayloadLimitWord, payloadLimit);
    }
    RefreshStatusWindows();
    RunWindowAction("RefreshGolemWarehouse");
    return 0;
}

int32_t OnFieldChampRank(const RecordView<FieldChampRankMsg>& msg) {
    using namespace points_msgs;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CPlayer* player = manager ? manager->FindPlayer(static_cast<int32_t>(msg.Get<CharaId>())) : nullptr;
    if (player == nullptr) return 0;
    // The signed cast turns a received 0xFFFFFFFF into -1, which is kNoRankYet.
    const auto rank = static_cast<int32_t>(msg.Get<Rank>());
    // Has to run before SetRank: it compares the old rank with the new one, and after the store
    // the two would be equal and nothing would be told.
    if (player == manager->GetMyPlayerChara()) TellRankChange(*manager->GetMyPlayerChara(), player->GetRank(), rank);
    player->SetRank(rank);
    return 0;
}

int32_t OnPlayerBaseValues(const RecordView<PlayerBaseValuesMsg>& msg) {
    using namespace points_msgs;
    if (OwnPlayerChara() == nullptr) return 0;
    OwnPlayerValues& values = GetOwnPlayerValues();
    // All six bytes are kept here, though the level calls below use the first five.
    for (int k = 0; k < 6; ++k) values.baseBytes[static_cast<size_t>(k)] = msg.Get<BaseBytes>(k);
    for (int k = 0; k < 5; ++k) values.baseWords[static_cast<size_t>(k)] = msg.Get<BaseWords>(k);
    // The first five bytes are the base level and the levels of the job tiers.
    SetOwnJobLevels({msg.Get<BaseBytes>(0), msg.Get<BaseBytes>(1), msg.Get<BaseBytes>(2), msg.Get<BaseBytes>(3),
                     msg.Get<BaseBytes>(4)});
    // The friend list's own entry (when the player lists itself) takes the
    // same five levels and the job.
    CFriendlistMng::GetInstance().SetFriendLevels(
        GetMyPlayerEntryValues().characterId, msg.Get<BaseBytes>(0),
        {msg.Get<BaseBytes>(1), msg.Get<BaseBytes>(2), msg.Get<BaseBytes>(3), msg.Get<BaseBytes>(4)},
        static_cast<int16_t>(GetOwnPlayerInfo().base.jobId));
    values.dualJobValue = msg.Get<ValueG>();
    // Records under the index now stored, which OnPlayerDualJob sets, so the value must be
    // assigned first.
    values.RecordDualJobValue(values.dualJobIndex);
    RefreshDualJobWindows();
    RunWindowAction("RefreshFriendWnd");
    RunWindowAction("RefreshHartTransStatusWnd");
    return 0;
}

int32_t OnPlayerDualJob(const RecordView<PlayerDualJobMsg>& msg) {
    using namespace points_msgs;
    if (OwnPlayerChara() == nullptr) return 0;
    OwnPlayerValues& values = GetOwnPlayerValues();
    values.dualJobPair = {msg.Get<Pair>(0), msg.Get<Pair>(1)};
    // The job change: the job and the joint job (0 without one).
    SetOwnJob(static_cast<int32_t>(msg.Get<Pair>(0)), static_cast<int32_t>(msg.Get<Pair>(1)));
    const uint16_t index = msg.Get<DualJobIndex>();
    // Depends on the new pair alone, so each message with a joint job of 0 adds this notice again.
    if (values.dualJobPair[1] == 0) values.notices.push_back(kNoticeNoDualJobValue);
    // Needs the old index, so it stands before the assignment below. From 2 to 0 adds the notice;
    // 2 to 1 or 0 to 0 does not.
    if (values.dualJobIndex > 0 && index == 0) values.notices.push_back(kNoticeDualJobLeft);
    values.dualJobIndex = index;
    values.RecordDualJobValue(index);
    // The ring list's own entry shows the new job.
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    // This message carries no levels, so they come from the stored base info; SetOwnJob above must
    // already have run for the job to be the new one.
    CRingMng::GetInstance().UpdateMyEntry(static_cast<int32_t>(GetMyPlayerEntryValues().characterId), base.jobId,
                                          base.level,
                                          {base.jobLevel, base.firstTierLevel, base.secondTierLevel, base.thirdTierLevel});
    RefreshDualJobWindows();
    RunWindowAction("RefreshPartnerDetailWnd");
    RunWindowAction("RefreshPartnerProtectWnd");
    RunWindowAction("RefreshTitleWindows");
    return 0;
}

int32_t OnPlayerValue(const RecordView<PlayerValueMsg>& msg) {
    using namespace points_msgs;
    // On a non-zero result the earlier noticeBits stay as they were.
    if (msg.Get<Result>() == 0 && OwnPlayerChara() != nullptr) GetOwnPlayerValues().noticeBits = msg.Get<Value>();
    return 0;
}

int32_t OnDailyDungeonFlag(const RecordView<DailyDungeonFlagMsg>& msg) {
    using namespace points_msgs;
    // Bit 0 alone decides: 5 sets the flag, 6 clears it.
    GetOwnPlayerValues().dailyDungeonFlag = (msg.Get<Flags>() & 1) != 0;
    RunWindowAction("RefreshShortcutMenu");
    return 0;
}

int32_t OnPlayerValueB(const RecordView<PlayerValueBMsg>& msg) {
    using namespace points_msgs;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Works for any player found by id, not just the own one; an unknown id is ignored.
    if (CPlayer* player = manager ? manager->FindPlayer(static_cast<int32_t>(msg.Get<CharaId>())) : nullptr)
        player->GetBattleInfo().playerValue = msg.Get<Value>();
    return 0;
}
