// The tutorial guide on the recording device: the server's requests come in
// through the game receive table (at once or through the event queue), keys,
// wheel turns and drags go in through the input snapshot and the desktop,
// and the guide's row, its completion report on the wire and the chat line's
// state come out.
#include "windows/login/tutorial_guide.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "services/device_resource_hooks.h"
#include "services/desktop_view.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "services/log/deferred_event_queue.h"
#include "chara/tests/chara_fixture.h"
#include "core/thread/frame_timer.h"
#include "game/server_events.h"
#include "nmw/pack.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/messages.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/texture_samples.h"
#include "windows/social/chat_input.h"

namespace {

using realm::GameRecordWriter;

constexpr int32_t kKeyA = 0x41;
constexpr int32_t kKeyB = 0x42;

class TutorialGuideTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        ReserveReadBuffer(1 << 20);
        tools::ArchiveWriter pictures;
        const auto png = [](uint32_t w, uint32_t h) {
            return tools::EncodePng(w, h, std::vector<uint32_t>(w * h, 0xFF202020));
        };
        for (int32_t code : {kKeyA, kKeyB, 1, 151}) {
            ASSERT_TRUE(pictures.Add("key_" + std::to_string(code) + ".png", png(24, 24)));
            ASSERT_TRUE(pictures.Add("key_on_" + std::to_string(code) + ".png", png(24, 24)));
        }
        ASSERT_TRUE(pictures.Add("plus.png", png(10, 24)));
        ASSERT_TRUE(pictures.Add("plus_on.png", png(10, 24)));
        ASSERT_TRUE(pictures.Add("drag.png", png(40, 24)));
        ASSERT_TRUE(pictures.Add("drag_on.png", png(40, 24)));
        WritePair(11, pictures);
        ASSERT_TRUE(LoadArchiveIndex(11));
        hand_ = std::make_unique<test_hand::Hand>();
        InitGameTasks();
        ResetInputState();
        SetFrameDeltaTime(0.1f);
        connection_.Open();
    }
    void TearDown() override {
        CloseTutorialGuideWnd();
        CTutorialMng::Instance() = CTutorialMng{};
        connection_.Close();
        ClearDeferredEvents();
        KillRootTask();
        hand_.reset();
        CharaTest::TearDown();
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    static void Count(GameRecordWriter& w, int n) {
        uint8_t prefix[9];
        const int size = nmw_pack_length(prefix, sizeof prefix, 0, static_cast<uint32_t>(n));
        w.Raw(prefix, size);
    }
    static std::vector<uint8_t> Request(const std::vector<uint32_t>& codes, uint32_t x, uint32_t y, uint8_t drag,
                                        uint8_t deferred) {
        GameRecordWriter w(1554);
        Count(w, static_cast<int>(codes.size()));
        for (uint32_t c : codes) w.U32(c);
        return w.U32(x).U32(y).U8(drag).U8(deferred).Record();
    }
    static std::vector<uint8_t> Mark(uint32_t show, uint8_t id, std::vector<uint32_t> v, uint8_t deferred) {
        GameRecordWriter w(1556);
        w.U32(show).U8(id);
        for (uint32_t x : v) w.U32(x);
        return w.U8(deferred).Record();
    }
    // One frame with those keys and the left button held (pressed and let go
    // through the test hand's window events), then the guide's draw.
    void Frame(std::initializer_list<int32_t> keys, bool leftButton = false) {
        const std::set<int32_t> now(keys);
        for (int32_t k : held_) {
            if (!now.count(k)) hand_->Backend().InjectKey(hand_->MainWindow(), static_cast<uint32_t>(k), false);
        }
        for (int32_t k : now) {
            if (!held_.count(k)) hand_->Backend().InjectKey(hand_->MainWindow(), static_cast<uint32_t>(k), true);
        }
        held_ = now;
        if (leftButton != leftHeld_) {
            Mouse(leftButton ? platform::WM_LBUTTONDOWN : platform::WM_LBUTTONUP, leftButton ? platform::MK_LBUTTON : 0);
            leftHeld_ = leftButton;
        }
        hand_->Frames(1);
        Guide().Draw();
    }
    // A mouse message at the pointer (a move, the wheel), delivered at once.
    void Mouse(uint32_t message, uint32_t keyFlags, int32_t wheel = 0, platform::Point at = {80, 120}) {
        hand_->Backend().InjectMouse(hand_->MainWindow(), message, at, keyFlags, wheel);
        hand_->Frames(0);
    }
    int32_t Sent1555() {
        nmw_poll();
        game_peer_test::PollUntil([] { return false; });
        int32_t n = 0;
        for (const auto& r : connection_.Peer().Log().records) n += r.size() >= 2 && game_peer_test::Be16(r, 0) == 1555;
        return n;
    }
    static CTutorialGuideWnd& Guide() { return CTutorialGuideWnd::Instance(); }
    static CTutorialMng& Mng() { return CTutorialMng::Instance(); }

    std::unique_ptr<test_hand::Hand> hand_;
    std::set<int32_t> held_;
    bool leftHeld_ = false;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(TutorialGuideTest, TwoKeysHeldTogetherCompleteTheStepAndTheRowLightsForHalfASecond) {
    EXPECT_EQ(Parse(Request({kKeyA, 0, kKeyB}, 300, 600, 0, 0)), 0);
    ASSERT_TRUE(IsTutorialGuideWndOpen());
    ASSERT_EQ(Mng().inputs.size(), 2u);  // the 0 is not a key
    EXPECT_FALSE(CLineChat::IsInputEnabled());
    Frame({});
    ASSERT_EQ(Guide().drawnKeys.size(), 2u);
    EXPECT_EQ(Guide().drawnKeys[0].rect, (vanta::Rect{300, 600, 324, 624}));
    ASSERT_EQ(Guide().drawnPlus.size(), 1u);
    EXPECT_EQ(Guide().drawnPlus[0].left, 326);
    EXPECT_EQ(Guide().drawnKeys[1].rect.left, 338);
    EXPECT_FALSE(Guide().drawnKeys[0].lit);

    // One after the other does not do.
    Frame({kKeyA});
    EXPECT_TRUE(Guide().drawnKeys[0].lit);
    EXPECT_FALSE(Guide().drawnKeys[1].lit);
    Frame({kKeyB});
    EXPECT_EQ(Guide().completionTimer, 0.0);
    EXPECT_EQ(Sent1555(), 0);
    // Both in one frame: reported once, the row lit while the timer runs.
    Frame({kKeyA, kKeyB});
    EXPECT_DOUBLE_EQ(Guide().completionTimer, 0.5);
    Frame({});
    EXPECT_TRUE(Guide().drawnKeys[1].lit);
    EXPECT_EQ(Sent1555(), 1);
    for (int i = 0; i < 5; ++i) Frame({});
    EXPECT_TRUE(Mng().inputs.empty());
    EXPECT_TRUE(CLineChat::IsInputEnabled());
    EXPECT_TRUE(Guide().drawnKeys.empty());
    EXPECT_EQ(Sent1555(), 1);
}

TEST_F(TutorialGuideTest, TheWheelCountRestartsWhenItTurnsAndIdlesAway) {
    EXPECT_EQ(Parse(Request({151}, 300, 600, 0, 0)), 0);
    const auto wheel = [this](int16_t delta) { Mouse(platform::WM_MOUSEWHEEL, 0, delta); };
    wheel(300);
    wheel(-400);  // the direction change restarts the count
    EXPECT_EQ(Guide().wheelTotal, -400);
    Frame({});
    EXPECT_EQ(Guide().completionTimer, 0.0);
    wheel(-200);
    Frame({});
    EXPECT_DOUBLE_EQ(Guide().completionTimer, 0.5);
    // A pause of a second forgets the count.
    Guide().completionTimer = 0;
    Guide().wheelTotal = 0;
    Mng().inputs = {{151, 0}};
    wheel(-500);
    for (int i = 0; i < 11; ++i) Frame({});
    EXPECT_EQ(Guide().wheelTotal, 0);
    EXPECT_EQ(Guide().completionTimer, 0.0);
}

TEST_F(TutorialGuideTest, ALeftButtonWithTheDragFlagNeedsASecondOfMovingWhileHeld) {
    EXPECT_EQ(Parse(Request({1}, 300, 600, 1, 0)), 0);
    ASSERT_EQ(Mng().mouseDrag, 1);
    Frame({}, true);  // held, not moved
    EXPECT_EQ(Guide().completionTimer, 0.0);
    ASSERT_EQ(Guide().drawnKeys.size(), 1u);
    EXPECT_TRUE(Guide().drawnKeys[0].drag);
    EXPECT_EQ(Guide().drawnKeys[0].rect.left, 300 + 40 / 2 - 24 / 2);  // centred on the drag picture
    const auto move = [this] { Mouse(platform::WM_MOUSEMOVE, platform::MK_LBUTTON); };
    for (int i = 0; i < 9; ++i) {
        move();
        Frame({}, true);
    }
    EXPECT_EQ(Guide().completionTimer, 0.0);  // 0.9 s of moving
    move();
    Frame({}, true);
    EXPECT_DOUBLE_EQ(Guide().completionTimer, 0.5);
}

// A device reset reloads the guide's pictures only while the guide is open.
TEST_F(TutorialGuideTest, ADeviceResetReloadsThePicturesOnlyOfAnOpenGuide) {
    RegisterTutorialGuide();
    const DeviceResourceHooks& hooks = GetDeviceResourceHooks(DeviceResourceOwner::kTutorialGuideWnd);
    ASSERT_TRUE(hooks.invalidate && hooks.restore);
    ASSERT_FALSE(IsTutorialGuideWndOpen());
    Guide().reloadTextures = 0;
    hooks.invalidate();
    hooks.restore();
    EXPECT_EQ(Guide().reloadTextures, 0) << "a closed guide loads nothing";
    EXPECT_EQ(Parse(Mark(1, 3, {0, 100, 200, 60, 2}, 0)), 0);  // a marker opens the guide
    ASSERT_TRUE(IsTutorialGuideWndOpen());
    hooks.invalidate();
    hooks.restore();
    EXPECT_EQ(Guide().reloadTextures, 1);
    SetDeviceResourceHooks(DeviceResourceOwner::kTutorialGuideWnd, {});
    SetDesktopMouseObserver(nullptr);
    UnregisterGameWindow("TutorialGuideWnd");
}

TEST_F(TutorialGuideTest, MarkersComeAtOnceOrThroughTheEventQueueAndCloseWithTheGuide) {
    EXPECT_EQ(Parse(Mark(1, 3, {0, 100, 200, 60, 2}, 0)), 0);  // an arrow of 60 pointing up
    ASSERT_TRUE(IsTutorialGuideWndOpen());
    ASSERT_EQ(Guide().markers.count(3), 1u);
    EXPECT_EQ(Guide().markers[3].x, 100);
    EXPECT_EQ(Guide().markers[3].y, 170);
    EXPECT_EQ(Parse(Mark(1, 3, {1, 10, 20, 30, 40}, 0)), 0);  // the same id: replaced by a frame
    EXPECT_EQ(Guide().markers[3].kind, 1);
    // An arrow of any length keeps its centre within the integers.
    EXPECT_EQ(Parse(Mark(1, 6, {0, 2000000000, 0, 2000000000, 0}, 0)), 0);
    EXPECT_EQ(Guide().markers[6].x, INT32_MAX);
    EXPECT_EQ(Parse(Mark(1, 4, {5, 10, 20, 30, 40}, 0)), 0);  // kind 5: ignored
    EXPECT_EQ(Guide().markers.count(4), 0u);
    EXPECT_EQ(Parse(Mark(0, 3, {0, 0, 0, 0, 0}, 0)), 0);
    RemoveTutorialMarker(6);
    EXPECT_TRUE(Guide().markers.empty());

    // Deferred: nothing until the queue runs.
    EXPECT_EQ(Parse(Mark(1, 7, {2, 50, 60, 0, 0}, 1)), 0);
    EXPECT_EQ(Parse(Request({kKeyA}, 10, 20, 0, 1)), 0);
    EXPECT_TRUE(Guide().markers.empty());
    EXPECT_TRUE(Mng().inputs.empty());
    ProcessDeferredEvents();
    ASSERT_EQ(Guide().markers.count(7), 1u);
    EXPECT_EQ(Guide().markers[7].kind, 2);
    ASSERT_EQ(Mng().inputs.size(), 1u);
    EXPECT_EQ(Guide().rowX, 10);
    EXPECT_EQ(Guide().rowY, 20);
    EXPECT_FALSE(CLineChat::IsInputEnabled());

    // A record cut short changes nothing; codes above 255 are refused.
    EXPECT_EQ(Parse(GameRecordWriter(1556).U32(1).U8(9).U32(0).Record()), 0);
    EXPECT_EQ(Guide().markers.count(9), 0u);
    AddTutorialKey(300);
    EXPECT_EQ(Mng().inputs.size(), 1u);

    CloseAllWindows(0);
    EXPECT_FALSE(IsTutorialGuideWndOpen());
    EXPECT_TRUE(Mng().inputs.empty());
    EXPECT_TRUE(Guide().markers.empty());
    EXPECT_TRUE(CLineChat::IsInputEnabled());
}

}  // namespace
