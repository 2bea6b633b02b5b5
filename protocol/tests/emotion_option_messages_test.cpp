// Emotion, motion try, face change, transmigration, castle war, military
// gauge and option records through the game receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/ingame_utils.h"
#include "services/log/deferred_event_queue.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/task/task.h"
#include "data/talewind_tables.h"
#include "effect/effect_manager.h"
#include "effect/hit_effects.h"
#include "field/camera.h"
#include "field/env_slots.h"
#include "game/emotion_manager.h"
#include "game/tests/game_fixture.h"
#include "game/item_manager.h"
#include "protocol/emotion_options.h"
#include "protocol/tests/game_message_helpers.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/status_feature_records.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_world.h"
#include "windows/shop/face_change_view.h"
#include "windows/status/status_feature_windows.h"
#include "windows/status/trans_migration_wnd.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/war/knight_war_gauge.h"
#include "windows/war/knight_war.h"

namespace {

using message_test::Lines;
using message_test::Parse;

using realm::ScalarRecord;

// Each row is a key and its quoted text. Several keys end in the signed code of a reply, so they
// decide which error a test can see: a status byte of 133 is -123 as a signed byte and finds
// GAME_TRANSMIG_ADD_ERR-123.
constexpr char kEmotionOptionTexts[] =
    "GAME_MOTIONTRY_TITLE,\"Try\"\n"
    "GAME_MOTIONTRY_ERR-2,\"try -2\"\n"
    "GAME_FACECHANGEVIEW_USE_ERR_0,\"no face change\"\n"
    "GAME_TRANSMIG_ADD_ERR-123,\"add -123\"\n"
    "GAME_TRANSMIG_REWARD_ERR-1,\"reward -1\"\n"
    "GAME_SMSG_CSWAR_DRAW,\"draw\"\n"
    "GAME_SMSG_CSWAR_WIN,\"win\"\n"
    "GAME_SMSG_CSWAR_LOSE,\"lose\"\n"
    "GAME_MILITARYGAGEWND_TITLE,\"Gauge\"\n";

// The handlers under test write to process-wide singletons, so SetUp puts those back to a known
// state before a test and TearDown clears what could reach the next one. The fixture brings its
// own desktop only when none is installed yet.
class EmotionOptionMessagesTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadTexts(kEmotionOptionTexts);
        InitGameTasks();
        // Sixteen words of 32 bits hold the flags 0 to 511, the same range the first test walks
        // through. Zero words mean that nothing is owned at the start.
        const uint32_t none[16] = {};
        CEmotionManager::Instance().SetOwnedEmotions(none, 16);
        CEmotionManager::Instance().SetOwnedActions(none, 16);
        CloseMotionTryWindow();
        CFaceChangeViewWnd::Instance().Reset();
        // A desktop left by an earlier test is used as it is. In that case desktop_ stays
        // uncreated, which TearDown has to respect.
        if (vanta::CCtrlBase::GetDesktop() == nullptr) {
            // The transmigration view is a real window: it needs a desktop.
            vanta::CCtrlDesktop::SetInstance(&desktop_);
            // A failed assertion here ends SetUp, and gtest then skips the test body but still
            // runs TearDown.
            ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                      nullptr, 0),
                      1);
        }
        CloseTransMigrationWindows();
        GetKnightWarGauge() = KnightWarGauge{};
        GetCastleWarRegInfo() = CastleWarRegInfo{};
        ResetAnotherWorld();
        GetTalewindRewardExpTable().clear();
        GetDeferredEventQueue().Reset();
        ClearChatLogLines();
    }
    // The transmigration windows live on the desktop, so they are closed before it is destroyed.
    void TearDown() override {
        CloseTransMigrationWindows();
        CloseMotionTryWindow();
        // Only a desktop created by this fixture is destroyed; one that was found in place belongs
        // to someone else.
        if (desktop_.IsCreated()) desktop_.Destroy();
        GetDeferredEventQueue().Reset();
        ReleaseMyPlayer();
        KillRootTask();
        GetOwnPlayerInfo() = OwnPlayerInfo{};
        GetTalewindRewardExpTable().clear();
        GetTextTable().Clear();
    }
    // Feeds the default character record through the receive table, so the own player comes in the
    // way it does in the game. Tests call it only at the point where they need one, because some
    // of them first check the behaviour without an own player. A failed assertion leaves this
    // helper, not the calling test.
    static void EnterOwnPlayer() {
        realm::EnteringCharacter own;
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
    }
    vanta::CCtrlDesktop desktop_;
};

// Single-flag records (7401, 7434) add one bit, while word records (7400, 7430) overwrite the
// words they carry. Each bad record is aimed at a flag whose state would show if the record had
// been applied.
TEST_F(EmotionOptionMessagesTest, OwnedEmotionAndActionBits) {
    CEmotionManager& m = CEmotionManager::Instance();
    EXPECT_EQ(Parse(ScalarRecord(7401, {{2, 600}})), 0);
    for (int n = 0; n < 512; ++n) ASSERT_FALSE(m.IsEmotionOwned(n)) << "bit 600 changes nothing";
    // Flag 33 is bit 1 of word 1, so the one-word record that follows can replace word 0 without
    // touching it.
    EXPECT_EQ(Parse(ScalarRecord(7401, {{2, 33}})), 0);
    EXPECT_TRUE(m.IsEmotionOwned(33));

    EXPECT_EQ(Parse(realm::EmotionWordsRecord(7400, {0x1})), 0);
    EXPECT_TRUE(m.IsEmotionOwned(0));
    EXPECT_TRUE(m.IsEmotionOwned(33)) << "the words after the received ones are kept";
    // All words are zero, so applying even the first of them would clear flag 0. That it survives
    // shows that the whole record is dropped and not just its excess.
    EXPECT_EQ(Parse(realm::EmotionWordsRecord(7400, std::vector<uint32_t>(17, 0))), 0);
    EXPECT_TRUE(m.IsEmotionOwned(0)) << "17 words are over the layout: dropped";

    EXPECT_EQ(Parse(ScalarRecord(7434, {{1, 0x80}, {4, 40}})), 0);
    EXPECT_FALSE(m.IsActionOwned(40)) << "the error flag sets nothing";
    // Read as a signed number this is -16, which an upper limit of 511 alone would let through.
    EXPECT_EQ(Parse(ScalarRecord(7434, {{1, 0}, {4, 0xFFFFFFF0u}})), 0);
    EXPECT_FALSE(m.IsActionOwned(0)) << "a bit past 511 sets nothing, not bit 0";
    EXPECT_EQ(Parse(ScalarRecord(7434, {{1, 0}, {4, 40}})), 0);
    EXPECT_TRUE(m.IsActionOwned(40));
    EXPECT_EQ(Parse(realm::EmotionWordsRecord(7430, {0, 0, 0, 0})), 0);
    EXPECT_TRUE(m.IsActionOwned(40)) << "four words are over set A's layout";
    // Word 1 is replaced by 0x4, which is flag 32 + 2 = 34. Flag 40 is bit 8 of the same word, so
    // it goes out with the replacement.
    EXPECT_EQ(Parse(realm::EmotionWordsRecord(7430, {0, 0x4})), 0);
    EXPECT_FALSE(m.IsActionOwned(40));
    EXPECT_TRUE(m.IsActionOwned(34));
}

// Walks the motion try window through closed, opened by 7402, refused and accepted, then the face
// change view through refused, opened and asked for again while open. The last part checks the
// bytes a face record leaves in the deferred queue.
TEST_F(EmotionOptionMessagesTest, MotionTryAndFaceChange) {
    EXPECT_EQ(Parse(ScalarRecord(7404, {{4, 1}, {2, 5}})), 0);
    EXPECT_FALSE(CMotionTryWindow::Instance().open) << "a result for a closed window does nothing";
    EXPECT_EQ(Parse(ScalarRecord(7402, {{4, 5}})), 0);
    CMotionTryWindow& window = CMotionTryWindow::Instance();
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.Mode(), kMotionTryLearnMode);
    EXPECT_EQ(window.MotionSet(), 5);
    // A negative result picks the text by its code, ends the pending request and leaves the window
    // open for another try. The result 1 further down closes it.
    EXPECT_EQ(Parse(ScalarRecord(7404, {{4, static_cast<uint32_t>(-2)}, {2, 5}})), 0);
    // Lines() gives only the lines added since the last call, so each comparison covers just the
    // records parsed in between.
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"try -2"}));
    EXPECT_TRUE(window.open);
    EXPECT_FALSE(window.RequestPending());
    EXPECT_EQ(Parse(ScalarRecord(7404, {{4, 1}, {2, 5}})), 0);
    EXPECT_FALSE(window.open);

    EXPECT_EQ(Parse(ScalarRecord(7411, {{1, 0xFF}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"no face change"}));
    // A negative item opens nothing, so the view is still closed when the next record asks for
    // kind 0.
    EXPECT_EQ(Parse(ScalarRecord(7431, {{4, static_cast<uint32_t>(-1)}})), 0);
    EXPECT_FALSE(CFaceChangeViewWnd::Instance().IsOpen());
    EXPECT_EQ(Parse(ScalarRecord(7411, {{1, 0}})), 0);
    EXPECT_TRUE(CFaceChangeViewWnd::Instance().IsOpen());
    EXPECT_EQ(CFaceChangeViewWnd::Instance().Kind(), 0);
    EXPECT_FALSE(CFaceChangeViewWnd::Instance().PreviewOnly());
    // The item number is stored even though the open view keeps its kind.
    EXPECT_EQ(Parse(ScalarRecord(7431, {{4, 3}})), 0);
    EXPECT_EQ(CFaceChangeViewWnd::Instance().Kind(), 0) << "an open view stays in its kind";
    EXPECT_EQ(GetFaceChangeItem(), 3);
    CloseFaceChangeViewWnd();

    EXPECT_EQ(Parse(ScalarRecord(7415, {{4, 77}, {2, 0xFFFE}})), 0);
    // SetUp emptied the queue, so the front entry comes from this test.
    DeferredEvent* e = GetDeferredEventQueue().Front();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 39);
    // The layout is three little-endian 32-bit values: 0, the character id 77 and the face. The
    // face arrives in 16 bits and is widened with its sign, so 0xFFFE becomes -2, stored as FE FF
    // FF FF.
    const uint8_t expected[12] = {0, 0, 0, 0, 77, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(e->data, e->data + 12), std::vector<uint8_t>(expected, expected + 12));
}

// The records are ignored until an own player exists. After that the view takes its level from the
// own player, replies with status 0 change the data, and negative ones only print their text.
TEST_F(EmotionOptionMessagesTest, Transmigration) {
    EXPECT_EQ(Parse(realm::TransMigrationInfoRecord(1, {3, 4})), 0);
    EXPECT_FALSE(IsTransMigrationViewWndOpen()) << "ignored without an own player";
    EnterOwnPlayer();
    // The level is set before the record is parsed, because the view shows the own player's level
    // of that moment.
    GetOwnPlayerInfo().base.level = 40;
    EXPECT_EQ(Parse(realm::TransMigrationInfoRecord(1, {3, 4})), 0);
    CTransMigrationViewWnd& view = CTransMigrationViewWnd::Instance();
    ASSERT_TRUE(IsTransMigrationViewWndOpen());
    EXPECT_EQ(view.Mode(), 1) << "the browse mode";
    EXPECT_EQ(view.Level(), 40);
    EXPECT_EQ(view.OwnedRewards(), (std::vector<int32_t>{3, 4}));
    // The status byte 0xFF is -1 as a signed byte. Reward 9 is not added here; the same record
    // with status 0 adds it.
    EXPECT_EQ(Parse(ScalarRecord(7904, {{1, 0xFF}, {1, 9}, {4, 0}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"reward -1"}));
    EXPECT_EQ(Parse(ScalarRecord(7904, {{1, 0}, {1, 9}, {4, 0}})), 0);
    EXPECT_EQ(view.OwnedRewards(), (std::vector<int32_t>{3, 4, 9}));

    // Starts below the level 3 sent next, so an error that still took the level over would show.
    GetOwnPlayerInfo().transmigrationLevel = 2;
    EXPECT_EQ(Parse(ScalarRecord(7906, {{1, 133}, {1, 3}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"add -123"}));
    EXPECT_EQ(GetOwnPlayerInfo().transmigrationLevel, 2) << "an error keeps the level";

    GetTalewindRewardExpTable() = {{3, 500}};  // reaching level 3 costs 500
    // Each accepted record for level 3 costs 500, also when the level is already reached: 1200
    // becomes 700, then 200, and the third would give -300 but stops at 0.
    GetAnotherTalewindBook().experiencePool = 1200;
    EXPECT_EQ(Parse(ScalarRecord(7906, {{1, 0}, {1, 3}})), 0);
    EXPECT_EQ(GetOwnPlayerInfo().transmigrationLevel, 3);
    EXPECT_EQ(view.Level(), 3);
    EXPECT_EQ(GetAnotherTalewindBook().experiencePool, 700);
    EXPECT_EQ(Parse(ScalarRecord(7906, {{1, 0}, {1, 3}})), 0);
    EXPECT_EQ(Parse(ScalarRecord(7906, {{1, 0}, {1, 3}})), 0);
    EXPECT_EQ(GetAnotherTalewindBook().experiencePool, 0) << "the pool stops at 0";
}

TEST_F(EmotionOptionMessagesTest, CastleWarRegistrationAndResult) {
    EXPECT_EQ(Parse(ScalarRecord(4110, {{4, 0}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"draw"})) << "a draw is told even without an own player";
    // A decided war needs a team to compare with, so without an own player nothing is printed.
    EXPECT_EQ(Parse(ScalarRecord(4110, {{4, 2}})), 0);
    EXPECT_TRUE(Lines().empty());
    EnterOwnPlayer();
    // With these team bits the result 2 is a win and the result 1 a loss.
    GetOwnPlayerInfo().base.teamBits = 0x6;
    EXPECT_EQ(Parse(ScalarRecord(4110, {{4, 2}})), 0);
    EXPECT_EQ(Parse(ScalarRecord(4110, {{4, 1}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"win", u"lose"}));

    // The record keeps every value sent, the end mark -1 too (the window's
    // road is the war windows' test).
    for (const int32_t seconds : {0, -2, -1, 4}) {
        EXPECT_EQ(Parse(ScalarRecord(4105, {{4, static_cast<uint32_t>(seconds)}, {4, 7}, {4, 8}})), 0);
        EXPECT_EQ(GetCastleWarRegInfo().seconds, seconds);
        EXPECT_EQ(GetCastleWarRegInfo().countB, 8);
    }
}

// Shares are parts of 10000, rounded down, and the rest of the rounding goes to the group named by
// the record. The second and third records change only some inputs, to reach the cases without a
// group and without any value.
TEST_F(EmotionOptionMessagesTest, MilitaryGaugeSharesAndOptionFlags) {
    realm::MilitaryGauge g;
    // The sum is 3, so each 1 gives 10000 / 3 = 3333 and 1 is left over. Group 2 is the second
    // entry, which becomes 3334 and brings the total to 10000.
    g.values = {1, 1, 1, 0};
    g.kind = 2;
    // The fifth and sixth values feed the two worlds in swapped order: 12 gives world1 and 7 gives
    // world2. The two pairs below are swapped as well, pair2 coming first in worldBonuses.
    g.six = {1, 2, 3, 4, 7, 12};
    g.pair1 = {10, 11};
    g.pair2 = {20, 21};
    EXPECT_EQ(Parse(realm::MilitaryGaugeRecord(g)), 0);
    const KnightWarGauge& data = GetKnightWarGauge();
    EXPECT_EQ(data.shares, (std::array<int32_t, 4>{3333, 3334, 3333, 0})) << "the rest goes to this message's group 2";
    EXPECT_EQ(data.group, 2);
    EXPECT_EQ(data.armyBits, 1);
    EXPECT_EQ(data.exerciseBits2, 4);
    EXPECT_EQ(data.world1, 2) << "12 mod 5";
    EXPECT_EQ(data.world2, 2) << "7 mod 5";
    EXPECT_EQ(data.worldBonuses, (std::array<int32_t, 4>{20, 21, 10, 11}));
    g.kind = 0;
    EXPECT_EQ(Parse(realm::MilitaryGaugeRecord(g)), 0);
    EXPECT_EQ(data.shares, (std::array<int32_t, 4>{3333, 3333, 3333, 0})) << "no group: the rest stays out";
    g.values = {0, 0, 0, 0};
    // 0xFFFFFFFF is -1 when signed, and -1 % 5 is -1 in C++. An unsigned remainder would be 0, so
    // the check tells the two apart.
    g.six = {0, 0, 0, 0, 0, 0xFFFFFFFFu};
    EXPECT_EQ(Parse(realm::MilitaryGaugeRecord(g)), 0);
    EXPECT_EQ(data.shares, (std::array<int32_t, 4>{0, 0, 0, 0})) << "all zero: no division";
    EXPECT_EQ(data.world1, -1) << "the remainder of a signed value";

    EXPECT_EQ(Parse(ScalarRecord(6751, {{4, 0x55}})), 0);
    EXPECT_EQ(GetPlayerOptionFlags(), 0x55u);
}

// 3900: a point number over the object, 800 ms late (at once for ids
// 110000..119999), grown with the camera distance while the environment in
// force is of a kind-17 map.
TEST_F(EmotionOptionMessagesTest, PointNumbersFollowTheMapKindOfTheEnvironmentInForce) {
    EnterOwnPlayer();
    const realm::EnteringCharacter own;
    GetMainCamera().Init();
    const float distance = GetMainCamera().GetDistance();
    ASSERT_GT(distance, 1000.0f) << "numbers grow only beyond 1000";
    CEffectManager& effects = CEffectManager::Instance();
    // Sends one number and returns the newest pending entry. The return type is deduced as a
    // value, so the entry is a copy that stays usable while later calls add to the list.
    const auto shown = [&](uint32_t number) {
        const size_t before = effects.PendingNumberCount();
        EXPECT_EQ(Parse(ScalarRecord(3900, {{4, own.objectId}, {4, number}, {1, 9}})), 0);
        EXPECT_EQ(effects.PendingNumberCount(), before + 1);
        return effects.PendingNumbers().back();
    };
    // Without this an environment left by another test could already make the first number grow.
    ClearPendingEnvironmentValues();
    const PendingNumber plain = shown(42);
    EXPECT_EQ(plain.baseId, 8910);
    EXPECT_EQ(plain.owner, static_cast<int32_t>(own.objectId));
    EXPECT_EQ(plain.number, 42);
    EXPECT_FLOAT_EQ(plain.delay, 800.0f);
    EXPECT_EQ(plain.suffixId, 8920);
    EXPECT_FLOAT_EQ(plain.size, 1.0f);

    ApplyEnvironmentValue(110500000u, 0, 0);  // a kind-17 environment
    const PendingNumber grown = shown(7);
    EXPECT_FLOAT_EQ(grown.size, HitSizeFactor(17, distance));
    EXPECT_GT(grown.size, 1.0f);

    // The camera has not moved, so the return to size 1 comes from the map kind alone.
    ApplyEnvironmentValue(80260000u, 0, 1);  // kind 11
    EXPECT_FLOAT_EQ(shown(7).size, 1.0f);
    ClearPendingEnvironmentValues();
    // The numbers are still pending in the shared effect manager and would otherwise be carried
    // into the next test.
    effects.ClearAll();
}

}  // namespace
