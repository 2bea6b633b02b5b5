// The motion preview: the motions a set lists, what the window shows for
// each, the learn answers, and the road from the realm's offer (7402)
// through the chosen motion (7403) and its answer (7404) back to the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chara/client_chara.h"
#include "data/item_container.h"
#include "data/motion_tables.h"
#include "core/thread/frame_timer.h"
#include "data/picture_table.h"
#include "game/item_manager.h"
#include "game/emotion_manager.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/motion_try_keeper.h"
#include "tools/realm/own_equipment.h"
#include "tools/sample_tables.h"
#include "ui/framework/msg_box.h"
#include "windows/status/motion_try_wnd.h"
#include "windows/status/tests/character_windows_fixture.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

// Set 7 holds motions 70 (once) and 71 (looping); 72 is of set 8; 73 of
// every item (set 0) in the fourth list.
constexpr const char kMotionTryRows[] =
    "7,70,137,Greeting,0,/greet,/greet,0,\r\n"
    "8,72,135,Pose,0,/pose,/pose,1,\r\n"
    "7,71,113,Rest,1,/rest,/rest,2,\r\n"
    "0,73,111,Stand,1,/stand,/stand,3,\r\n";

CMotionContainer MotionTryTable() {
    CMotionContainer table;
    EXPECT_TRUE(table.Load(kMotionTryRows, sizeof kMotionTryRows - 1));
    return table;
}

TEST(MotionTryModel, TheSetChoosesTheMotionsInListOrder) {
    const CMotionContainer table = MotionTryTable();
    struct Case {
        int32_t set;
        std::vector<int32_t> motions;
    };
    for (const Case& c : {Case{7, {70, 71}}, Case{8, {72}}, Case{9, {}}, Case{0, {70, 72, 71, 73}}, Case{-1, {70, 72, 71, 73}}})
        EXPECT_EQ(BuildMotionTryList(table, c.set), c.motions) << c.set;
    struct Wrap {
        int32_t index, delta, size, expected;
    };
    for (const Wrap& w : {Wrap{0, -1, 3, 2}, Wrap{2, 1, 3, 0}, Wrap{0, 1, 1, 0}, Wrap{0, -1, 0, 0}})
        EXPECT_EQ(WrapMotionTryIndex(w.index, w.delta, w.size), w.expected);
}

TEST(MotionTryModel, WhatTheWindowShows) {
    const CMotionContainer table = MotionTryTable();
    const auto owns71 = [](int32_t n) { return n == 71; };
    const MotionTryShown empty = DescribeMotionTry(table, kMotionTryLearnMode, {}, 0, owns71);
    EXPECT_EQ(empty.record, nullptr);
    EXPECT_EQ(empty.action, 0) << "an empty set stands";
    EXPECT_TRUE(empty.loop);
    EXPECT_FALSE(empty.okEnabled);
    EXPECT_FALSE(empty.stepEnabled);

    const MotionTryShown once = DescribeMotionTry(table, kMotionTryLearnMode, {70, 71}, 0, owns71);
    ASSERT_NE(once.record, nullptr);
    EXPECT_EQ(once.action, 137);
    EXPECT_FALSE(once.loop);
    EXPECT_TRUE(once.okShown);
    EXPECT_TRUE(once.okEnabled);
    EXPECT_TRUE(once.stepEnabled);
    EXPECT_FALSE(once.learnedShown);

    const MotionTryShown owned = DescribeMotionTry(table, kMotionTryLearnMode, {70, 71}, 1, owns71);
    EXPECT_TRUE(owned.loop);
    EXPECT_TRUE(owned.learnedShown);
    EXPECT_FALSE(owned.okEnabled) << "a motion already learned is not offered";

    const MotionTryShown unknown = DescribeMotionTry(table, kMotionTryLearnMode, {99}, 0, owns71);
    EXPECT_EQ(unknown.record, nullptr);
    EXPECT_FALSE(unknown.okEnabled);
    EXPECT_FALSE(unknown.learnedShown);
    EXPECT_FALSE(unknown.stepEnabled) << "one motion: nothing to step to";

    const MotionTryShown preview = DescribeMotionTry(table, 1, {70, 71}, 0, owns71);
    EXPECT_FALSE(preview.okShown);
    EXPECT_FALSE(preview.okEnabled);
    EXPECT_TRUE(preview.cancelAtSecond);
}

class MotionTryTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        if (CMotionContainer::Instance().FindByNumber(40) == nullptr) {
            for (const auto& [name, text] : tools::SampleGameTables()) {
                if (name == "motion.csv") CMotionContainer::Instance().Load(text.data(), text.size());
            }
        }
        ClearChatLogLines();
        // No motion owned yet (the manager lives for the process; an earlier
        // test may have learned one).
        const std::array<uint32_t, 16> none{};
        CEmotionManager::Instance().SetOwnedActions(none.data(), static_cast<int32_t>(none.size()));
    }
    void TearDown() override {
        CloseMotionTryWindow();
        CharacterWindowsTest::TearDown();
    }
    static std::u16string Text(const vanta::CCtrlBase& c) {
        const char16_t* t = c.GetText();
        return t != nullptr ? t : u"";
    }
    int32_t Sent7403() const {
        const auto& log = connection_.Peer().Log().received;
        return static_cast<int32_t>(std::count(log.begin(), log.end(), 7403));
    }
    // The log's lines since the last call.
    static std::vector<std::u16string> LogLines() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        ClearChatLogLines();
        return out;
    }
    // The player's OK on the open confirmation.
    void ConfirmLearning() {
        ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "no confirmation is open";
        hand_->Click(test_hand::NewestMsgBoxButton());
    }
    // A confirmation's OK that arrives after its time (a second box of one
    // question answered late): the box's answer to the window, as the box sends it.
    static void LateConfirmationAnswer() {
        int64_t result = 0;
        CMotionTryWindow::Instance().OnMessage(platform::WM_COMMAND, kMotionTryDialogId, kMsgBoxCtrlId, &result);
    }
};

TEST_F(MotionTryTest, TheRealmsLessonIsLearnedOnce) {
    ASSERT_TRUE(connection_.Peer().Send(realm::MotionTryKeeper::OfferRecord()));
    ASSERT_TRUE(PollUntil([] { return IsMotionTryWindowOpen(); }));
    CMotionTryWindow& window = CMotionTryWindow::Instance();
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.Mode(), kMotionTryLearnMode);
    EXPECT_EQ(window.Motions(), (std::vector<int32_t>{40, 41, 42}));
    EXPECT_EQ(Text(window.NameText()), u"Festival greeting");
    EXPECT_EQ(Text(window.LoopText()), LookupTextF("GAME_MOTIONTRY_LOOP%d", 0));
    EXPECT_TRUE(window.OkButton().IsVisible());
    EXPECT_TRUE(window.OkButton().IsEnabled());
    EXPECT_TRUE(window.NextButton().IsEnabled());
    EXPECT_FALSE(window.LearnedText().IsVisible());

    // Previous wraps to the last motion, next comes back to the second.
    PressButton(window, kMotionTryPreviousId);
    EXPECT_EQ(Text(window.NameText()), u"Victory pose");
    PressButton(window, kMotionTryNextId);
    PressButton(window, kMotionTryNextId);
    EXPECT_EQ(window.MotionIndex(), 1);
    EXPECT_EQ(Text(window.LoopText()), LookupTextF("GAME_MOTIONTRY_LOOP%d", 1));

    // OK asks; its OK sends the motion shown, and further OKs wait for the answer.
    PressButton(window, kIdOk);
    ConfirmLearning();
    const std::vector<uint8_t>* chosen = connection_.AwaitAnswer(7403);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*chosen, 2), 41);
    EXPECT_TRUE(window.RequestPending());
    EXPECT_FALSE(window.OkButton().IsEnabled());
    PressButton(window, kIdOk);
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "a disabled OK asks nothing";
    LateConfirmationAnswer();

    // The realm grants it: the window closes and logs the motion's name;
    // the motion is now owned. The request no longer pending, the closing
    // learn window tells "none" as every closing does.
    ASSERT_TRUE(PollUntil([] { return !IsMotionTryWindowOpen(); }));
    EXPECT_FALSE(window.open);
    const std::vector<uint8_t>* closing = connection_.AwaitAnswer(7403);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*closing, 2), 0xFFFF);
    ASSERT_TRUE(PollUntil([] { return CEmotionManager::Instance().IsActionOwned(41); }));
    EXPECT_EQ(connection_.Peer().MotionLesson().Learned(), (std::vector<uint16_t>{41}));
    const std::vector<std::u16string> lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"You learned the motion Rest on the grass."), lines.end());

    // Offered again: the learned motion shows the note and OK stays off.
    ASSERT_TRUE(connection_.Peer().Send(realm::MotionTryKeeper::OfferRecord()));
    ASSERT_TRUE(PollUntil([] { return IsMotionTryWindowOpen(); }));
    PressButton(window, kMotionTryNextId);
    EXPECT_TRUE(window.LearnedText().IsVisible());
    EXPECT_FALSE(window.OkButton().IsEnabled());
    PressButton(window, kIdOk);  // OK is disabled: a press does nothing
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    const int32_t before = Sent7403();
    LateConfirmationAnswer();
    EXPECT_EQ(Sent7403(), before) << "an owned motion is never sent";
}

TEST_F(MotionTryTest, ThePreviewIsACopyOfTheOwnFigureInItsEquipment) {
    // The sample items and pictures as the game loads them; the realm's
    // equipment puts the short sword into the right hand.
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "item.csv") {
            ASSERT_TRUE(CItemContainer::Instance().Load(text.data(), text.size(), 932));
        } else if (name == "itempict.csv") {
            CPictContainer::Instance().Load(text.data(), text.size(), 65001, 0);
        }
    }
    for (const std::vector<uint8_t>& record : realm::OwnEquipmentRecords()) ASSERT_TRUE(connection_.Peer().Send(record));
    ASSERT_TRUE(PollUntil([] {
        const ItemRecord* hand = CItemManager::Instance().GetEquipSlot(14);
        return hand != nullptr && hand->ItemId == 5002;
    }));

    ASSERT_TRUE(connection_.Peer().Send(realm::MotionTryKeeper::OfferRecord()));
    ASSERT_TRUE(PollUntil([] { return IsMotionTryWindowOpen(); }));
    EXPECT_EQ(CMotionTryWindow::Instance().CurrentLooks()[8].itemId, 5002) << "the right hand's sword is worn";
    const auto* outfit = dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::Get()->FindFirstPreviewChara());
    ASSERT_NE(outfit, nullptr);
    EXPECT_EQ(outfit->GetPartId(8), 5002u) << "the sword's picture is on the copy";
    const CCharacter* own = CCharaMngForCli::Get()->GetMyPlayerChara();
    ASSERT_FALSE(own->GetModelName(1).empty());
    EXPECT_EQ(outfit->GetModelName(1), own->GetModelName(1)) << "the copy keeps the own figure: a sword changes no body";
}

TEST_F(MotionTryTest, RefusalsKeepTheWindowAndAClosedChoiceIsTold) {
    OpenMotionTryWindow(kMotionTryLearnMode, static_cast<int32_t>(realm::kRealmMotionSet));
    ASSERT_TRUE(IsMotionTryWindowOpen());
    CMotionTryWindow& window = CMotionTryWindow::Instance();
    PressButton(window, kIdOk);
    ConfirmLearning();
    ASSERT_NE(connection_.AwaitAnswer(7403), nullptr);
    ASSERT_TRUE(PollUntil([] { return !IsMotionTryWindowOpen(); }));
    ASSERT_NE(connection_.AwaitAnswer(7403), nullptr) << "the closing's none";
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().MotionLesson().Declined() == 1; }));

    // The same motion again: the realm refuses (-2), the window stays open.
    OpenMotionTryWindow(kMotionTryLearnMode, static_cast<int32_t>(realm::kRealmMotionSet));
    ASSERT_TRUE(PollUntil([] { return CEmotionManager::Instance().IsActionOwned(40); }));
    PressButton(window, kMotionTryReplayId);
    EXPECT_TRUE(window.LearnedText().IsVisible());
    LogLines();
    window.OnLearnResult(-2, 40);
    EXPECT_TRUE(IsMotionTryWindowOpen());
    EXPECT_EQ(LogLines(), (std::vector<std::u16string>{u"You already know that motion."}));
    window.OnLearnResult(7, 40);
    EXPECT_TRUE(IsMotionTryWindowOpen()) << "other results change nothing";

    // Closed without a choice: 7403 with 0xFFFF.
    PressButton(window, kIdCancel);
    const std::vector<uint8_t>* none = connection_.AwaitAnswer(7403);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*none, 2), 0xFFFF);
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().MotionLesson().Declined() == 2; }));
}

TEST_F(MotionTryTest, TheWheelZoomsOnlyOverTheWindow) {
    CMotionTryWindow::Instance().Open(realm::kRealmMotionSet, u"");
    ASSERT_TRUE(IsMotionTryWindowOpen());
    CMotionTryWindow& window = CMotionTryWindow::Instance();
    SetFrameDeltaTime(0.1f);
    hand_->Click(window.NameText());  // the window has the focus, and with it the wheel
    ASSERT_NE(vanta::CCtrlBase::GetFocus(), nullptr);
    ASSERT_EQ(vanta::CCtrlBase::GetFocus()->GetOwnerWindow(), &window);
    CCamera& camera = window.GetPreviewCamera();
    const float zoom = camera.GetZoom();
    const vanta::Rect abs = window.GetAbsRect();
    hand_->Wheel(test_hand::At(abs.right + 40, abs.top + 20), -1);
    EXPECT_EQ(camera.GetZoom(), zoom) << "a turn over the field leaves the preview";
    hand_->Wheel(test_hand::At(window.NameText()), -1);
    EXPECT_NE(camera.GetZoom(), zoom) << "a turn over the window zooms it";
    SetFrameDeltaTime(0);
}

TEST_F(MotionTryTest, PreviewModeOnlyShows) {
    const int32_t before = Sent7403();
    CMotionTryWindow::Instance().Open(realm::kRealmMotionSet, u"");
    ASSERT_TRUE(IsMotionTryWindowOpen());
    CMotionTryWindow& window = CMotionTryWindow::Instance();
    EXPECT_NE(window.Mode(), kMotionTryLearnMode);
    EXPECT_FALSE(window.OkButton().IsVisible());
    vanta::Rect cancel;
    window.CancelButton().GetRect(&cancel);
    EXPECT_EQ(cancel.left, 132) << "Cancel stands at CANCELBTN2";
    PressButton(window, kMotionTryReplayId);
    EXPECT_EQ(Text(window.NameText()), u"Festival greeting");

    // An empty set: the figure stands, nothing to step to.
    CloseMotionTryWindow();
    OpenMotionTryWindow(1, 424242);
    EXPECT_TRUE(window.Motions().empty());
    EXPECT_FALSE(window.NextButton().IsEnabled());
    EXPECT_FALSE(window.OkButton().IsEnabled());
    EXPECT_EQ(Text(window.NameText()), u"");
    window.OnOK();  // no OK shows in a preview: the dialog's own rule, no press reaches it
    EXPECT_FALSE(IsMotionTryWindowOpen()) << "OK closes a preview";

    // A learn window closed unchosen afterwards: its 0xFFFF is the first and
    // only 7403 since the previews.
    OpenMotionTryWindow(kMotionTryLearnMode, 424242);
    CloseMotionTryWindow();
    const std::vector<uint8_t>* none = connection_.AwaitAnswer(7403);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*none, 2), 0xFFFF);
    EXPECT_EQ(Sent7403(), before + 1) << "preview mode never sends 7403";
}

}  // namespace
