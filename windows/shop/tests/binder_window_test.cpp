// The face and hair binders: how a slot shows and whether it asks, the
// hair slots' countdown, the held turn buttons, and the windows opened by
// their chat commands on the own character: the slot characters with the
// stored looks, the confirmation and the slot request, the turning of one
// slot, the time panel and the closers that let the characters go.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <cmath>
#include <string>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "core/thread/frame_timer.h"
#include "game/player_actions.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "services/window_registry.h"
#include "windows/shop/binder_model.h"
#include "windows/shop/binder_windows.h"
#include "windows/shop/tests/shop_preview_fixture.h"

namespace {

float TurnedRadians(const Quaternion& q) { return 2.0f * std::atan2(q.y, q.w); }

TEST(BinderModelTest, SlotLooksAndQuestions) {
    struct FaceCase {
        int16_t face;
        bool shade, change, asks;
    };
    for (const FaceCase& c : {FaceCase{0, false, true, false}, FaceCase{57, false, true, false},
                              FaceCase{-1, true, false, true}}) {
        const BinderSlotLook look = FaceBinderSlotLook(c.face);
        EXPECT_EQ(look.shade, c.shade) << c.face;
        EXPECT_EQ(look.change, c.change) << c.face;
        EXPECT_EQ(look.action, !c.change) << c.face;
        EXPECT_EQ(look.shadowView, c.shade) << c.face;
        EXPECT_EQ(look.actionImages[0], 2746);
        EXPECT_EQ(FaceBinderSlotAsks(c.face), c.asks) << c.face;
    }
    struct HairCase {
        uint8_t inUse;
        int32_t remaining;
        bool running;
        int32_t firstImage;
    };
    const HairCase hairCases[] = {
        {1, 90061, true, 2400},  // running: the change button and the time panel
        {1, 0, false, 2403},     // in use, its time run out: renew
        {1, -5, false, 2403},
        {0, 50, false, 2400},    // not in use
        {2, 50, false, 2400},    // only flag 1 is in use
    };
    for (const HairCase& c : hairCases) {
        HairBinderSlot slot;
        slot.inUse = c.inUse;
        slot.remaining = c.remaining;
        const BinderSlotLook look = HairBinderSlotLook(slot);
        SCOPED_TRACE(testing::Message() << int(c.inUse) << " " << c.remaining);
        EXPECT_EQ(HairBinderSlotRunning(slot), c.running);
        EXPECT_EQ(look.change, c.running);
        EXPECT_EQ(look.timePanel, c.running);
        EXPECT_EQ(look.shade, !c.running);
        EXPECT_EQ(look.action, !c.running);
        EXPECT_EQ(HairBinderSlotAsks(slot), !c.running);
        if (!c.running) {
            EXPECT_EQ(look.actionImages, (std::array<int32_t, 5>{c.firstImage, c.firstImage + 2, c.firstImage + 1,
                                                                 c.firstImage, c.firstImage}));
        }
    }
    HairBinderSlot day{0, 0, 1, 86400 + 3600 + 60 + 1, 0};
    const TimeSplit shown = HairBinderTimeShown(day);
    EXPECT_EQ(shown.days, 1u);
    EXPECT_EQ(shown.hours, 1u);
    EXPECT_EQ(shown.minutes, 1u);
}

TEST(BinderModelTest, CountdownCatchesUpOneSecondAFrame) {
    HairBinderSlot slot{3, 4, 1, 100, 10'000};
    EXPECT_FALSE(CountDownHairBinderSlot(slot, 11'000)) << "a second to the tick: not later yet";
    EXPECT_TRUE(CountDownHairBinderSlot(slot, 11'001));
    EXPECT_EQ(slot.remaining, 99);
    EXPECT_EQ(slot.lastTick, 11'000u) << "the last tick moves a second, not to now";
    // A frame of three seconds: one second a frame until the tick caught up.
    const uint32_t now = 14'001;
    int32_t frames = 0;
    while (CountDownHairBinderSlot(slot, now)) ++frames;
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(slot.remaining, 96);
    EXPECT_EQ(slot.lastTick, 14'000u);

    HairBinderSlot stopped{0, 0, 0, 100, 0};
    EXPECT_FALSE(CountDownHairBinderSlot(stopped, 50'000)) << "not in use";
    HairBinderSlot last{0, 0, 1, 1, 0};
    EXPECT_TRUE(CountDownHairBinderSlot(last, 5'000));
    EXPECT_EQ(last.remaining, 0);
    EXPECT_FALSE(CountDownHairBinderSlot(last, 9'000)) << "nothing below zero";
    // The system timer wraps after 2^32 ms; the count goes on across it.
    HairBinderSlot wrapping{0, 0, 1, 10, 0xFFFFFF00u};
    EXPECT_TRUE(CountDownHairBinderSlot(wrapping, 0x00000400u));
    EXPECT_EQ(wrapping.lastTick, 0xFFFFFF00u + 1000u);
    EXPECT_EQ(wrapping.remaining, 9);
}

TEST(BinderModelTest, TurnsAndCameras) {
    EXPECT_FLOAT_EQ(BinderTurnAngle(false, true, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(BinderTurnAngle(true, false, 0.5f), -0.5f);
    EXPECT_FLOAT_EQ(BinderTurnAngle(true, true, 0.5f), 0.0f) << "both buttons cancel out";
    EXPECT_FLOAT_EQ(BinderTurnAngle(false, false, 0.5f), 0.0f);
    // Half a second of the left button turns the character by one radian,
    // and turns add up.
    Quaternion q = TurnBinderRotation(Quaternion{}, 0.5f);
    EXPECT_NEAR(TurnedRadians(q), 1.0f, 1e-5f);
    q = TurnBinderRotation(q, -0.25f);
    EXPECT_NEAR(TurnedRadians(q), 0.5f, 1e-5f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);

    const PreviewCameraSetup face = FaceBinderCamera(1);
    EXPECT_EQ(face.mode, 20);
    EXPECT_FLOAT_EQ(face.zoom, 0.0f);
    EXPECT_FLOAT_EQ(face.target.y, 140.0f);
    EXPECT_FLOAT_EQ(FaceBinderCamera(0).target.y, 120.0f);
    const PreviewCameraSetup hair = HairBinderCamera(3);
    EXPECT_EQ(hair.mode, 9);
    EXPECT_FLOAT_EQ(hair.yaw, 100.0f);
    EXPECT_FLOAT_EQ(hair.target.x, -20.0f);
    EXPECT_FLOAT_EQ(hair.target.y, 105.0f);
    EXPECT_FLOAT_EQ(HairBinderCamera(1).target.y, 135.0f);
}

class BinderWindowTest : public ShopPreviewFixture {
protected:
    void SetUp() override {
        ShopPreviewFixture::SetUp();
        ResetBinderSlots();
        RegisterBinderWindows();
        platform::SetClock(&clock_);
        clock_.SetSeconds(100.0);
    }
    void TearDown() override {
        CloseFaceBinderWnd();
        CloseHairBinderWnd();
        ResetBinderSlots();
        SetFrameDeltaTime(0.0f);
        platform::SetClock(nullptr);
        ShopPreviewFixture::TearDown();
    }
    static CClientBaseChara* Chara(int32_t id) {
        return dynamic_cast<CClientBaseChara*>(CCharaMngForCli::Get()->FindWindowCharaById(id));
    }
    static int16_t OwnFace() {
        return dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::GetMyPlayer())->GetBaseInfo().face;
    }
    platform::ManualClock clock_;
};

TEST_F(BinderWindowTest, TheFaceBinderShowsItsFacesAndAsksForAnEmptySlot) {
    EnterWithBag();
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_facebinder"));
    CFaceBinderWnd& w = CFaceBinderWnd::Instance();
    ASSERT_TRUE(w.IsOpen());
    // The start-up slots hold face 0: four change buttons, no shade.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(w.ChangeShown(i)) << i;
        EXPECT_FALSE(w.ActionShown(i)) << i;
        EXPECT_FALSE(w.ShadeShown(i)) << i;
        ASSERT_NE(Chara(320008 + i), nullptr) << i;
        EXPECT_EQ(Chara(320008 + i)->GetBaseInfo().face, 0) << i;
    }
    w.Close();
    EXPECT_EQ(Chara(320008), nullptr) << "the closer lets the characters go";

    GetFaceBinderSlotTable() = {7, -1, 9, 11};
    OpenFaceBinderWnd();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_TRUE(w.ShadeShown(1));
    EXPECT_TRUE(w.ActionShown(1));
    EXPECT_FALSE(w.ChangeShown(1));
    EXPECT_EQ(Chara(320009)->GetBaseInfo().face, OwnFace()) << "an empty slot wears the own face";
    EXPECT_EQ(Chara(320010)->GetBaseInfo().face, 9);

    // A stored face is requested at once.
    hand_->Click(test_hand::ControlById(w, CFaceBinderWnd::kFirstButton + 2));
    EXPECT_EQ(w.RequestedSlot(), 2);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    // The empty slot asks; Cancel requests nothing and keeps the binder.
    hand_->Click(test_hand::ControlById(w, CFaceBinderWnd::kFirstButton + 1));
    EXPECT_EQ(w.SelectedSlot(), 1);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Keep the face you wear now in this page of the binder?");
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_EQ(w.RequestedSlot(), 2);
    EXPECT_TRUE(w.IsOpen()) << "the box's Cancel is not the binder's";
    hand_->Click(test_hand::ControlById(w, CFaceBinderWnd::kFirstButton + 1));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_EQ(w.RequestedSlot(), 1);
    hand_->Click(test_hand::ControlById(w, CFaceBinderWnd::kFirstButton + 4));  // a turn button
    EXPECT_EQ(w.RequestedSlot(), 1);
}

TEST_F(BinderWindowTest, AHeldTurnButtonTurnsItsSlotOnly) {
    EnterWithBag();
    OpenFaceBinderWnd();
    CFaceBinderWnd& w = CFaceBinderWnd::Instance();
    ASSERT_TRUE(w.IsOpen());
    w.LeftButton(2).state = 1;
    SetFrameDeltaTime(0.5f);
    w.Update();
    EXPECT_NEAR(TurnedRadians(Chara(320010)->GetRotation()), 1.0f, 1e-4f);
    EXPECT_NEAR(TurnedRadians(Chara(320009)->GetRotation()), 0.0f, 1e-6f) << "the other slots stay";
    w.RightButton(2).state = 1;
    w.Update();
    EXPECT_NEAR(TurnedRadians(Chara(320010)->GetRotation()), 1.0f, 1e-4f) << "both held: no turn";
    w.LeftButton(2).state = 0;
    SetFrameDeltaTime(0.25f);
    w.Update();
    EXPECT_NEAR(TurnedRadians(Chara(320010)->GetRotation()), 0.5f, 1e-4f);
}

TEST_F(BinderWindowTest, TheHairBinderCountsDownAndKeepsItsCharactersUntilItsCloser) {
    EnterWithBag();
    HairBinderSlots& slots = GetHairBinderSlots();
    slots[0] = HairBinderSlot{12, 3, 1, 86400 + 3600 + 60 + 1, 100'000};
    slots[1] = HairBinderSlot{14, -1, 1, 0, 0};
    slots[2] = HairBinderSlot{15, 2, 1, 1, 100'000};
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_hairbinder"));
    CHairBinderWnd& w = CHairBinderWnd::Instance();
    ASSERT_TRUE(w.IsOpen());
    EXPECT_EQ(GetBusyWindowState(), 14) << "an open hair binder keeps the player busy";
    EXPECT_EQ(Chara(320000)->GetBaseInfo().hairStyle, 12);
    EXPECT_EQ(Chara(320000)->GetBaseInfo().secondHairStyle, 3);
    EXPECT_TRUE(w.ChangeShown(0));
    EXPECT_TRUE(w.TimePanelShown(0));
    EXPECT_EQ(w.TimeShown(0).days, 1u);
    EXPECT_EQ(w.TimeShown(0).hours, 1u);
    EXPECT_EQ(w.TimeShown(0).minutes, 1u);
    // Slot 1 ran out before the window was built: renew, no time panel.
    EXPECT_TRUE(w.ActionShown(1));
    EXPECT_TRUE(w.ShadeShown(1));
    EXPECT_FALSE(w.TimePanelShown(1));
    EXPECT_EQ(w.ActionButton(1).normalImage, 2403);
    EXPECT_EQ(w.ActionButton(3).normalImage, 2400) << "a slot never used";

    // Slot 2 runs out while the window is open: its panel goes, its button stays.
    clock_.SetSeconds(101.5);
    w.Update();
    EXPECT_EQ(slots[2].remaining, 0);
    EXPECT_EQ(slots[0].remaining, 86400 + 3600 + 60);
    EXPECT_FALSE(w.TimePanelShown(2));
    EXPECT_TRUE(w.ChangeShown(2));
    // A running slot's change button requests at once; a stopped one asks.
    hand_->Click(test_hand::ControlById(w, CHairBinderWnd::kFirstButton));
    EXPECT_EQ(w.RequestedSlot(), 0);
    hand_->Click(test_hand::ControlById(w, CHairBinderWnd::kFirstButton + 3));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Keep the hair you wear now in this page of the binder?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_EQ(w.RequestedSlot(), 3);

    // The close icon destroys the window; the characters stay until the closer.
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    EXPECT_FALSE(w.IsOpen());
    EXPECT_EQ(GetBusyWindowState(), 0);
    for (int32_t i = 0; i < 4; ++i) EXPECT_NE(Chara(320000 + i), nullptr) << i;
    CloseGameWindow("HairBinderWnd");
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Chara(320000 + i), nullptr) << i;
    EXPECT_EQ(slots[0].remaining, 86400 + 3600 + 60) << "the slots outlive the window";
}

}  // namespace
