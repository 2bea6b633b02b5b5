// The castle equipment window: the realm's part result fills a slot through
// its handler and a double click sends the take-off the realm reads; parts
// of other kinds are refused here. The castle view windows: the trigger in
// castle camera mode, the fixed views, the flights, the target kept inside
// the castle and the way back to the trigger.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "field/camera.h"
#include "field/castle_models.h"
#include "field/free_camera.h"
#include "field/ground_model.h"
#include "tools/garden_samples.h"
#include "tools/item_samples.h"
#include "tools/realm/game_peer.h"
#include "windows/castle/fcastle_equip_view_wnds.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Runs the castle equipment and view windows the way the server and a player reach them: records
// sent by the connection's peer, clicks of a simulated hand, and the windows' own update call. The
// fixture loads texts and item rows, starts the game tasks and registers the windows before a test
// begins. The ground model, the main camera and the view flight are shared by the whole process,
// so SetUp swaps in an own ground model and resets the flight, and TearDown puts the ground model
// and the camera mode back. Server records arrive asynchronously, so tests poll for a visible
// effect before they check details.
class FCastleEquipViewTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::GardenSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // Item 6513 is added to the garden rows so that one refusal below meets an item that
        // exists in the table but has no castle kind, a different case from an unknown id.
        const std::string items =
            tools::GardenSampleItemRows() + tools::FullItemRow({{0, "6513"}, {2, "1"}, {3, "Booth"}, {5, "FF_BOOTH"}});
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        InitGameTasks();
        RegisterFCastleEquipViewWindows();
        // The old pointer must be kept before the swap: ground_ dies with the fixture, and the
        // global pointer would dangle if TearDown did not restore it.
        previous_ = GetGroundModel();
        SetGroundModelInstance(&ground_);
        // A test that ended in the middle of a flight would leave its values here. A preset of -1
        // lies outside the flights 0 to 2, so the later check for 0 shows that the mode button
        // chose it.
        GetCastleViewFlight().running = 0;
        GetCastleViewFlight().presetIndex = -1;
    }
    void TearDown() override {
        CloseFCastleEquipWnd();
        CloseFCastleViewWnds();
        SetGroundModelInstance(previous_);
        GetMainCamera().SetMode(kCameraModeDefault);
        KillRootTask();
        ItemWindowFixture::TearDown();
    }
    CGroundModelForCli ground_;
    CGroundModelForCli* previous_ = nullptr;
};

TEST_F(FCastleEquipViewTest, ThePartResultFillsASlotAndADoubleClickTakesItOff) {
    OpenFCastleEquipWnd();
    CFCastleEquipWnd& w = CFCastleEquipWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.Slot(0).master, nullptr);
    // 8253: the hall floor (kind 38) set; the handler refreshes the window.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8253).U32(0).U32(6511).U16(0).U16(0).U16(0).Record()));
    // The slot's item pointer serves as the signal that the handler has run; reading the slot
    // right after Send could still find it empty.
    ASSERT_TRUE(PollUntil([&w] { return w.Slot(0).master != nullptr; }));
    EXPECT_EQ(w.Slot(0).master->id, 6511);
    EXPECT_EQ(w.Slot(1).master, nullptr);
    hand_->DoubleClick(w.Slot(1));  // empty: nothing
    hand_->DoubleClick(w.Slot(0));
    const std::vector<uint8_t>* off = connection_.AwaitAnswer(8252);
    ASSERT_NE(off, nullptr);
    // The payload starts after two leading bytes and holds the item id as a big-endian 32-bit
    // number.
    EXPECT_EQ(Be32(*off, 2), 6511u);
    // This is a reference to the peer's log, not a copy, so the count at the end of the test also
    // covers what arrived after this line.
    const auto& ids = connection_.Peer().Log().received;
    // The double click on the empty slot came first, so a request from it would already be in the
    // log and make this 2.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 8252), 1);

    struct Case {
        int32_t kind, position;
    };
    // 37 and 40 lie just outside the two accepted kinds and give -1. The position is not the slot
    // index: the kind 38 part above sits in slot 0, yet its position is 2.
    for (const Case& c : {Case{38, 2}, Case{39, 3}, Case{40, -1}, Case{37, -1}})
        EXPECT_EQ(GetFCastlePartPosition(c.kind), c.position) << c.kind;
    EXPECT_FALSE(FCastleUnequipItem(6513)) << "a booth is no castle part";
    EXPECT_FALSE(FCastleUnequipItem(999999)) << "no such item";
    EXPECT_FALSE(FCastleEquipItem(424242)) << "not owned";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 8250), 0);
}

TEST_F(FCastleEquipViewTest, TheServersWindowMenuCommandOpensTheEquipmentAtItsPlace) {
    // 1542: open (1) or close (0) the menu's window 34 at x, y; not deferred.
    const auto menu = [this](uint32_t open, uint32_t x, uint32_t y) {
        return connection_.Peer().Send(realm::GameRecordWriter(1542).U32(open).U32(34).U32(x).U32(y).U8(0).Record());
    };
    ASSERT_TRUE(menu(1, 240, 160));
    ASSERT_TRUE(PollUntil([] { return IsFCastleEquipWndOpen(); }));
    CFCastleEquipWnd& w = CFCastleEquipWnd::Instance();
    EXPECT_EQ(w.rect.left, 240) << "at the menu's place";
    EXPECT_EQ(w.rect.top, 160);
    ASSERT_TRUE(menu(0, 0, 0));
    ASSERT_TRUE(PollUntil([] { return !IsFCastleEquipWndOpen(); }));
}

TEST_F(FCastleEquipViewTest, TheTriggerOpensTheViewsAndTheCloseButtonReturnsToIt) {
    GetMainCamera().SetMode(3);
    UpdateFCastleViewWnds();
    EXPECT_FALSE(IsFCastleViewTriggerOpen()) << "not in castle mode";
    GetMainCamera().SetMode(12);
    UpdateFCastleViewWnds();
    ASSERT_TRUE(IsFCastleViewTriggerOpen());
    // One click does three things: it switches the camera to flight mode, closes the trigger and
    // opens the operation window.
    hand_->Click(test_hand::ControlById(CFCastleViewTriggerWnd::Instance(), CFCastleViewTriggerWnd::kButtonId));
    EXPECT_EQ(GetMainCamera().GetMode(), kCameraModeCastleFlight);
    EXPECT_FALSE(IsFCastleViewTriggerOpen());
    ASSERT_TRUE(IsFCastleViewOperationOpen());
    CFCastleViewOperationWnd& w = CFCastleViewOperationWnd::Instance();
    EXPECT_FALSE(w.Button(CFCastleViewOperationWnd::kNextFlightId).IsVisible()) << "fixed views first";

    struct View {
        int32_t id;
        float yawDeg, pitchDeg;
    };
    // The table is in degrees and the camera in radians, so 90 is compared as about 1.5708. The
    // steep views stop at 89, since at 90 the view would run along the vertical axis and its yaw
    // would lose its meaning.
    for (const View& v : {View{8912, 180, 0}, View{8913, 90, 0}, View{8914, 270, 0}, View{8915, 0, 0}, View{8916, 0, 89},
                          View{8917, 0, -89}}) {
        hand_->Click(test_hand::ControlById(w, v.id));
        EXPECT_NEAR(GetMainCamera().GetYaw(), v.yawDeg * 3.14159265f / 180.0f, 1e-4) << v.id;
        EXPECT_NEAR(GetMainCamera().GetPitch(), v.pitchDeg * 3.14159265f / 180.0f, 1e-4) << v.id;
    }

    // Flights: next from flight 2 wraps to 0, back from 0 to 2.
    hand_->Click(test_hand::ControlById(w, CFCastleViewOperationWnd::kModeId));
    CastleViewFlight& flight = GetCastleViewFlight();
    EXPECT_EQ(flight.running, 1);
    EXPECT_EQ(flight.presetIndex, 0);
    EXPECT_FALSE(w.Button(8912).IsEnabled());
    EXPECT_TRUE(w.Button(CFCastleViewOperationWnd::kNextFlightId).IsVisible());
    EXPECT_EQ(w.Label().textColour, 0xFF505050u);
    hand_->Click(test_hand::ControlById(w, CFCastleViewOperationWnd::kPreviousFlightId));
    EXPECT_EQ(flight.presetIndex, 2);
    hand_->Click(test_hand::ControlById(w, CFCastleViewOperationWnd::kNextFlightId));
    EXPECT_EQ(flight.presetIndex, 0);
    // Back to fixed views: the target stays inside the castle.
    flight.position = Vector3{4000, 10, -5000};
    // Each axis is limited by itself: x goes from 4000 to 3250 and z from -5000 to -4100.
    hand_->Click(test_hand::ControlById(w, CFCastleViewOperationWnd::kModeId));
    EXPECT_EQ(flight.running, 0);
    EXPECT_EQ(flight.position.x, 3250);
    EXPECT_EQ(flight.position.z, -4100);
    EXPECT_TRUE(w.Button(8912).IsEnabled());

    hand_->Click(test_hand::ControlById(w, CFCastleViewOperationWnd::kCloseId));
    EXPECT_FALSE(IsFCastleViewOperationOpen());
    // The camera has to return to 12 and not to some other mode, because the trigger is open only
    // in castle mode.
    EXPECT_EQ(GetMainCamera().GetMode(), 12);
    EXPECT_TRUE(IsFCastleViewTriggerOpen());
    // Leaving castle mode closes the views.
    GetMainCamera().SetMode(3);
    UpdateFCastleViewWnds();
    EXPECT_FALSE(IsFCastleViewTriggerOpen());
}

}  // namespace
