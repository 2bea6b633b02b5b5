/*
 * Routes server messages on emotions, faces, transmigration and war to the managers, records and
 * windows that use them. Changes of owned emotions and actions go into CEmotionManager and then
 * through EmotionsChanged, which rebuilds the manager's order and refreshes the icons. Where a
 * window depends on stored data, the data is set before the window is opened or refreshed.
 * Refusals become system lines whose text key may carry the result code. Every handler returns 0,
 * for ignored messages too.
 */
#include "protocol/emotion_options.h"

#include <string>
#include <vector>

#include "services/ingame_utils.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "chara/own_player_info.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/motion_tables.h"
#include "data/talewind_tables.h"
#include "effect/effect_manager.h"
#include "effect/hit_effects.h"
#include "game/emotion_manager.h"
#include "game/server_events.h"
#include "game/item_manager.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_world.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/equip_window.h"
#include "windows/status/status_feature_windows.h"
#include "windows/status/trans_migration_wnd.h"
#include "windows/war/group_battle_reg_wnd.h"
#include "windows/war/knight_war_gauge.h"
#include "windows/war/knight_war_gauge_wnd.h"
#include "windows/war/knight_war.h"

namespace {

// Upper bound for a single owned bit. It matches the full emotion set of 16 words with 32 bits
// each, so valid bits run from 0 to 511.
constexpr int32_t kEmotionBits = 512;
// The top bit of a byte. With it set, the byte is negative as int8_t: 0xFF reads as -1.
constexpr uint8_t kErrorBit = 0x80;
constexpr int32_t kMotionDraw = 159;
constexpr int32_t kMotionWin = 137;
constexpr int32_t kMotionLose = 158;
constexpr int32_t kWinEffect = 9909;

// After every change of the owned emotions and actions.
void EmotionsChanged() {
    // The rebuild comes first so that the icons are refreshed from the new state. The hook is
    // optional; without one only the rebuild happens.
    CEmotionManager::Instance().RebuildKeepingOrder();
    if (const auto& refresh = GetEmotionHooks().refreshIcons) refresh();
}

void RefreshAnotherWorldWindows() {
    RefreshTransMigrationAddWnd();
    RefreshAnotherBookForms();
}

}  // namespace

int32_t OnEmotionSetB(const RecordView<EmotionSetBMsg>& msg) {
    const wire::Span<uint32_t> words = msg.Get<emotion_opt::WordsB>();
    CEmotionManager::Instance().SetOwnedEmotions(words.data, words.count);
    EmotionsChanged();
    return 0;
}

int32_t OnEmotionBitB(const RecordView<EmotionBitBMsg>& msg) {
    const int32_t bit = msg.Get<emotion_opt::Bit16>();
    if (bit >= kEmotionBits) return 0;
    CEmotionManager::Instance().AddOwnedEmotion(bit);
    EmotionsChanged();
    return 0;
}

int32_t OnEmotionSetA(const RecordView<EmotionSetAMsg>& msg) {
    const wire::Span<uint32_t> words = msg.Get<emotion_opt::WordsA>();
    CEmotionManager::Instance().SetOwnedActions(words.data, words.count);
    EmotionsChanged();
    return 0;
}

int32_t OnEmotionBitA(const RecordView<EmotionBitAMsg>& msg) {
    const uint32_t bit = msg.Get<emotion_opt::Bit32>();
    // The bound is checked while the bit is still unsigned, so 0xFFFFFFFF fails it instead of
    // slipping through as -1 after the cast. A message with the error bit set leaves the owned
    // actions as they are.
    if ((msg.Get<emotion_opt::Flags8>() & kErrorBit) != 0 || bit >= kEmotionBits) return 0;
    CEmotionManager::Instance().AddOwnedAction(static_cast<int32_t>(bit));
    EmotionsChanged();
    return 0;
}

int32_t OnMotionTryOpen(const RecordView<MotionTryOpenMsg>& msg) {
    OpenMotionTryWindow(kMotionTryLearnMode, static_cast<int32_t>(msg.Get<emotion_opt::Motion>()));
    return 0;
}

int32_t OnMotionTryResult(const RecordView<MotionTryResultMsg>& msg) {
    CMotionTryWindow::Instance().OnLearnResult(static_cast<int32_t>(msg.Get<emotion_opt::Result>()),
                                               msg.Get<emotion_opt::Motion16>());
    return 0;
}

int32_t OnFaceChangeViewAnswer(const RecordView<FaceChangeViewAnswerMsg>& msg) {
    // Only two values have an effect: -1 prints the refusal and 0 opens the view. Any other value
    // is ignored.
    const auto result = static_cast<int8_t>(msg.Get<emotion_opt::Result8>());
    if (result == -1) {
        LogSystemLine(LookupTextF("GAME_FACECHANGEVIEW_USE_ERR_0"));
    } else if (result == 0) {
        // The face ticket in use (its use asked for this answer) is the item the view offers.
        CCharaMngForCli* manager = CCharaMngForCli::Get();
        const CClientBaseChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
        // The item in use is offered only if there is one (0 or more) and the view is not open
        // yet, so an open view keeps its item. The open call below runs in either case.
        if (me != nullptr && me->GetItemInUse() >= 0 && !CFaceChangeViewWnd::Instance().IsOpen())
            SetFaceChangeItem(me->GetItemInUse());
        OpenFaceChangeViewWnd(0, false);
    }
    return 0;
}

int32_t OnCharaFace(const RecordView<CharaFaceMsg>& msg) {
    using namespace emotion_opt;
    // The 16-bit face is sign-extended before it becomes an event word: 0xFFFF turns into -1 and
    // is posted as 0xFFFFFFFF, while 12 stays 12.
    const auto face = static_cast<int32_t>(static_cast<int16_t>(msg.Get<Face>()));
    EventWords().Word(0).Word(msg.Get<PlayerId>()).Word(static_cast<uint32_t>(face)).Post(COMM_CHG_FACE);
    return 0;
}

int32_t OnFaceChangeViewOpen(const RecordView<FaceChangeViewOpenMsg>& msg) {
    const auto value = static_cast<int32_t>(msg.Get<emotion_opt::Value>());
    // A negative value is ignored, which keeps the item set earlier. Otherwise the item is set
    // before the view opens, so the view can start with it.
    if (value < 0) return 0;
    SetFaceChangeItem(value);
    OpenFaceChangeViewWnd(1, false);
    return 0;
}

int32_t OnTransMigrationInfo(const RecordView<TransMigrationInfoMsg>& msg) {
    using namespace emotion_opt;
    if (CCharaMngForCli::GetMyPlayer() == nullptr) return 0;
    // Layout and level matter only when the window has to be opened; an open one just gets the new
    // rewards. The level is the transmigration value if that is above 0, else the base level: 0
    // and 150 give 150.
    if (!IsTransMigrationViewWndOpen()) {
        const CharaBaseInfo& base = GetOwnPlayerInfo().base;
        const int32_t level = base.transmigrationValue > 0 ? base.transmigrationValue : base.level;
        OpenTransMigrationViewWnd(msg.Get<Layout>(), level);
    }
    const wire::ByteSpan rewards = msg.Get<Rewards>();
    CTransMigrationViewWnd::Instance().SetOwnedRewards(rewards.data, rewards.count);
    CTransMigrationViewWnd::Instance().Refresh();
    return 0;
}

int32_t OnTransMigrationRewardResult(const RecordView<TransMigrationRewardResultMsg>& msg) {
    using namespace emotion_opt;
    const auto result = static_cast<int8_t>(msg.Get<Result8>());
    if (result < 0) {
        // The minus sign stays in the key: result -2 looks up GAME_TRANSMIG_REWARD_ERR-2.
        LogSystemLine(LookupTextF("GAME_TRANSMIG_REWARD_ERR%d", result));
        return 0;
    }
    // With the window closed there is nothing to update; OnTransMigrationInfo hands over the owned
    // rewards when it opens the window.
    if (!IsTransMigrationViewWndOpen()) return 0;
    CTransMigrationViewWnd::Instance().AddOwnedReward(msg.Get<Reward>());
    CTransMigrationViewWnd::Instance().Refresh();
    return 0;
}

int32_t OnTransMigrationResult(const RecordView<TransMigrationResultMsg>& msg) {
    using namespace emotion_opt;
    const uint8_t result = msg.Get<Result8>();
    if ((result & kErrorBit) != 0) {
        LogSystemLine(LookupTextF("GAME_TRANSMIG_ADD_ERR%d", static_cast<int8_t>(result)));
        return 0;
    }
    const uint8_t level = msg.Get<Level>();
    GetOwnPlayerInfo().transmigrationLevel = level;
    if (IsTransMigrationViewWndOpen()) CTransMigrationViewWnd::Instance().SetLevel(level);
    // The level reached costs the talewind experience the table asks of it;
    // the pool never goes below 0.
    const int64_t cost = GetTalewindNextExp(GetTalewindRewardExpTable(), level - 1);
    int64_t& pool = GetAnotherTalewindBook().experiencePool;
    pool = pool > cost ? pool - cost : 0;
    RefreshAnotherWorldWindows();
    return 0;
}

int32_t OnCastleWarRegistration(const RecordView<CastleWarRegistrationMsg>& msg) {
    const auto seconds = static_cast<int32_t>(msg.Get<0>(0));
    const auto countA = static_cast<int32_t>(msg.Get<0>(1));
    const auto countB = static_cast<int32_t>(msg.Get<0>(2));
    // Seconds of -1 close the window. Any other negative value is stored without opening it, and 0
    // or more is stored before the window opens, so the new numbers are there for it.
    if (seconds == -1) {
        // The window's close zeroes the record: the end mark is stored after it.
        CloseCSWarRegWnd();
        SetCastleWarRegInfo(seconds, countA, countB);
        return 0;
    }
    SetCastleWarRegInfo(seconds, countA, countB);
    if (seconds >= 0) OpenCSWarRegWnd();
    return 0;
}

int32_t OnCastleWarResult(const RecordView<CastleWarResultMsg>& msg) {
    const uint32_t winners = msg.Get<emotion_opt::WinnerBits>();
    // No winner bit at all means a draw. This test precedes the player check, so a draw is
    // reported even without an own player, while a win or defeat needs one.
    if (winners == 0) {
        SendPlayMotion(kMotionDraw, 1);
        LogSystemLine(LookupTextF("GAME_SMSG_CSWAR_DRAW"));
        return 0;
    }
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    if (own == nullptr) return 0;
    // One shared bit is enough: winners 6 with team bits 4 is a win, and with team bits 1 a
    // defeat.
    if ((winners & GetOwnPlayerInfo().base.teamBits) != 0) {
        SendPlayMotion(kMotionWin, 1);
        const auto id = static_cast<int32_t>(own->GetObjectId());
        CEffectManager::Instance().PlayEffectWithTarget(kWinEffect, own->GetPosition(), id, id, 1, -1.0f, true,
                                                        nullptr);
        LogSystemLine(LookupTextF("GAME_SMSG_CSWAR_WIN"));
    } else {
        SendPlayMotion(kMotionLose, 1);
        LogSystemLine(LookupTextF("GAME_SMSG_CSWAR_LOSE"));
    }
    return 0;
}

int32_t OnMilitaryGauge(const RecordView<MilitaryGaugeMsg>& msg) {
    KnightWarGauge& g = GetKnightWarGauge();
    const wire::Span<uint32_t> values = msg.Get<emotion_opt::GaugeValues>();
    const std::vector<uint32_t> points(values.data, values.data + values.count);
    // Must be set before the shares, whose calculation takes the group.
    g.group = static_cast<int8_t>(msg.Get<emotion_opt::Kind>());
    // The rounding rest goes to the group this message names.
    g.shares = KnightWarShares(points, g.group);
    g.pointA = static_cast<int32_t>(msg.Get<1>());
    g.pointB = static_cast<int32_t>(msg.Get<2>());
    g.armyBits = static_cast<int32_t>(msg.Get<4>(0));
    g.exerciseBits = static_cast<int32_t>(msg.Get<4>(1));
    g.armyBits2 = static_cast<int32_t>(msg.Get<4>(2));
    g.exerciseBits2 = static_cast<int32_t>(msg.Get<4>(3));
    // The last two of the six words name the worlds in reverse order: word 4 is world 2 and word 5
    // is world 1.
    g.world2 = KnightWarWorldNumber(msg.Get<4>(4));
    g.world1 = KnightWarWorldNumber(msg.Get<4>(5));
    const wire::Span<uint16_t> x = msg.Get<5>();
    const wire::Span<uint16_t> y = msg.Get<6>();
    // Reads 0 past the end of a short list. The second list fills the first two bonuses: x {1, 2}
    // and y {3} give {3, 0, 1, 2}.
    const auto at = [](const wire::Span<uint16_t>& s, int32_t i) { return i < s.count ? int32_t{s[i]} : 0; };
    g.worldBonuses = {at(y, 0), at(y, 1), at(x, 0), at(x, 1)};
    OpenMilitaryGageWnd();
    return 0;
}

int32_t OnCharaNumber(const RecordView<CharaNumberMsg>& msg) {
    using namespace emotion_opt;
    ShowPointNumber(static_cast<int32_t>(msg.Get<CharaId>()), static_cast<int32_t>(msg.Get<Number>()), 0);
    return 0;
}

int32_t OnPlayerOptionFlags(const RecordView<PlayerOptionFlagsMsg>& msg) {
    // The flags are stored first so that the equip window's slots are refreshed under the new
    // ones.
    SetPlayerOptionFlags(msg.Get<emotion_opt::OptionFlags>());
    RefreshEquipWindowSlots();
    return 0;
}
