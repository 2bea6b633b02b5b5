// The fusion release window: the road from the realm's smith (his list)
// through the list window, the three icons, the question and the cast to
// the request the realm reads (8151), its answer (8152) closing both
// windows, and the ends of the session (5133, 8153).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/realm/smith_improve.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/fusion_windows.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/tests/improve_test_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_window_fixture.h"
#include "windows/item/tests/smith_test_steps.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

class FusionReleaseTest : public SmithWindowFixture {
protected:
    void SetUp() override {
        SmithWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        FusionReleaseSession::Instance().Reset();
    }
    void TearDown() override {
        CloseFusionReleaseWnd();
        CloseFusionReleaseListWnd();
        SmithWindowFixture::TearDown();
    }
    // The smith's list, the row chosen: the window opens at once.
    void SmithReleases(int32_t row) {
        ReceiveBag();
        for (const std::vector<uint8_t>& r : smith_test::SmithChoice(session_, realm::kSmithChoiceFusionRelease)) {
            const int id = r[0] << 8 | r[1];
            if (id == 2023 || id == 8150) {
                ASSERT_TRUE(connection_.Peer().Send(r));
            }
        }
        ASSERT_TRUE(PollUntil([] { return IsFusionReleaseListWndOpen(); }));
        hand_->Click(test_hand::ListRow(CFusionReleaseListWnd::Instance().List(), row));
        ClickButton(CFusionReleaseListWnd::Instance(), kIdOk);
        ASSERT_TRUE(IsFusionReleaseWndOpen());
    }
    // The player's answer in the window's question box.
    void Answer(CFusionReleaseWnd&, int32_t id) { AnswerBox(id); }
};

TEST_F(FusionReleaseTest, TheFusedItemComesFreeAfterTheQuestionAndTheCast) {
    SmithReleases(0);
    CFusionReleaseWnd& w = CFusionReleaseWnd::Instance();
    EXPECT_EQ(w.Icon(0).serial, 1253);
    EXPECT_EQ(w.Icon(0).attachedItemId, 6106) << "the item with its fused item";
    EXPECT_EQ(w.Icon(1).serial, 1253);
    EXPECT_EQ(w.Icon(1).attachedItemId, 0) << "the item after the release";
    ASSERT_NE(w.Icon(2).master, nullptr);
    EXPECT_EQ(w.Icon(2).master->id, 6106) << "the fused item alone";
    EXPECT_EQ(w.Icon(2).serial, 0);
    EXPECT_FALSE(CFusionReleaseListWnd::Instance().IsVisible());

    // Cancel in the question brings the window back; nothing goes out.
    ClickButton(w, kIdOk);
    ASSERT_TRUE(w.QuestionOpen());
    EXPECT_FALSE(w.IsVisible());
    Answer(w, kIdCancel);
    EXPECT_TRUE(w.IsVisible());
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();

    w.OnCommand(kFusionReleaseOkCommand);  // the window's OK command, as a caller other than its button sends it
    Answer(w, kFusionReleaseAnswer);
    EXPECT_FALSE(w.IsVisible());
    clock_.SetSeconds(106.0);
    w.Update();
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8151);
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(sent->size(), 6u);
    EXPECT_EQ(Be32(*sent, 2), 1253u);

    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsFusionReleaseWndOpen() && !IsFusionReleaseListWndOpen(); }));
    const LogLineList& lines = GetChatLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::u16string(lines.back()->text), u"The fused item is free again.");
    ASSERT_NE(CItemManager::Instance().FindItem(1253), nullptr);
    EXPECT_EQ(CItemManager::Instance().FindItem(1253)->Value1, 0u) << "the vest carries nothing now";
    ASSERT_NE(CItemManager::Instance().FindItem(1255), nullptr) << "the freed cloak";
    EXPECT_EQ(CItemManager::Instance().FindItem(1255)->ItemId, 6106u);
    EXPECT_NE(connection_.AwaitAnswer(8153), nullptr) << "the list's close ends its session";
}

// The captions over the item before and after the release start at the left
// of their boxes.
TEST_F(FusionReleaseTest, TheCaptionsStandAtTheLeftOfTheirBoxes) {
    vanta_test::ScopedHeadlessFontSlots slots;
    SmithReleases(0);
    CFusionReleaseWnd& w = CFusionReleaseWnd::Instance();
    vanta::GetUiCommandList().Begin();
    w.Paint();
    vanta::GetUiCommandList().End();
    for (int32_t k = 0; k < 2; ++k) {
        const vanta::Rect box = w.Caption(k).GetAbsRect();
        float left = static_cast<float>(box.right);
        for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                const float midY = q.y + q.height / 2;
                if (q.colour == 0xFF86411Fu && q.x >= box.left && q.x < box.right && midY >= box.top && midY < box.bottom) {
                    left = std::min(left, q.x);
                }
            }
        }
        ASSERT_LT(left, static_cast<float>(box.right)) << "caption " << k << " draws";
        EXPECT_LT(left, static_cast<float>(box.left + 8)) << "caption " << k;
    }
    CloseFusionReleaseWnd();  // before the font slots go
}

TEST_F(FusionReleaseTest, CancelGoesBackToTheListAndClosingTheWindowAloneSendsItsEnd) {
    SmithReleases(1);
    ClickButton(CFusionReleaseWnd::Instance(), kIdCancel);
    EXPECT_FALSE(IsFusionReleaseWndOpen());
    EXPECT_TRUE(CFusionReleaseListWnd::Instance().IsVisible()) << "back to the list";
    EXPECT_EQ(connection_.AwaitAnswer(5133), nullptr);
    // The list's OK again, then the list closes under the window.
    ClickButton(CFusionReleaseListWnd::Instance(), kIdOk);
    ASSERT_TRUE(IsFusionReleaseWndOpen());
    CloseFusionReleaseListWnd();
    EXPECT_NE(connection_.AwaitAnswer(8153), nullptr);
    CloseFusionReleaseWnd();
    EXPECT_NE(connection_.AwaitAnswer(5133), nullptr) << "the window closed with no list ends the release";
}

}  // namespace
