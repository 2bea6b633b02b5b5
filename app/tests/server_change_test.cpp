/*
 * Drives the move from one game server to another through its numbered states, together with the
 * flight effect that can come first, the leaving of a game server and the pictures of the leave
 * screen. The tests start a change or a leave, then run frames until the awaited state is reached,
 * and hand in themselves the counter steps and the target cell that a server's answers stand for.
 * The desktop fade, the map request, the message boxes and the leave state are global, so the
 * fixtures put them in order around a test. The picture tests have a fixture of their own, which
 * records the 2D draw commands and reads the rectangles back.
 */
#include "app/server_change.h"
#include "windows/login/loading_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "services/input_snapshot.h"
#include "app/map_change.h"
#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "app/tests/scene_test_support.h"
#include "engine3d/draw_list.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/camera.h"
#include "field/castle_models.h"
#include "field/ground_model.h"
#include "field/map_change_request.h"
#include "field/map_services.h"
#include "game/ground_items.h"
#include "game/member_lists.h"
#include "game/player_actions.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "session/tests/game_peer_connection.h"
#include "tools/texture_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "windows/login/startup_task.h"

namespace {

// Message boxes and the leave state outlive a test, so they are cleared here and not left to the
// next one. The requested map is one on which a change starts with the fade; a test that wants the
// flight requests another map first.
class ServerChangeTest : public scene_test::SceneTest {
protected:
    ServerChangeTest() {
        CloseAllMsgBoxes();
        RequestMapLoad(10020001, 0xff, 0, 0);
    }
    ~ServerChangeTest() override {
        CloseAllMsgBoxes();
        ClearLeaveState();
    }

    // Gives null both when there is no game task and when the task has no such child. A check for
    // null therefore does not prove that the game task still lives; a test that needs this asks
    // GetGameTask itself.
    TaskNode* FindGameChild(int32_t id) const {
        TaskNode* game = GetGameTask();
        return game ? Task_Find(game->firstChild, kTagPeld, id) : nullptr;
    }
};

TEST_F(ServerChangeTest, FailedNewConnectionIsReportedAndReturnsToLogin) {
    GetDesktop().StartFade(1, 0.1f, 0, 0);  // fading in: the change fades out first
    StartServerChange(0, 0);
    ASSERT_TRUE(IsServerChangeInProgress());
    EXPECT_EQ(GetServerChangeState(), 1);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 2);

    // The fade-out ends, the old connection is gone for 555 ms: the lobby is asked.
    ASSERT_TRUE(FramesUntil([] { return GetServerChangeState() == 3; }, 40));
    AdvanceServerChangeCounter(1);  // out of order: ignored
    AdvanceServerChangeCounter(0);  // the lobby named the new server
    AdvanceServerChangeCounter(1);  // the connect attempt ended without a connection
    // The failure is handled in a later frame, not inside the counter call, so the box is awaited
    // for up to five frames. No frame runs after it appears, so the checks below also demand that
    // the change task is gone and the login screen stands by then.
    ASSERT_TRUE(FramesUntil([] { return !GetOpenMsgBoxes().empty(); }, 5));
    EXPECT_FALSE(IsServerChangeInProgress());
    EXPECT_EQ(FindGameChild(kServerChangeTaskId), nullptr);
    TaskNode* game = GetGameTask();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(Task_Find(game->firstChild, kTagTorv, kStartupTaskId), nullptr);  // the login screen
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);  // and the player is told
    EXPECT_TRUE(GetOpenMsgBoxes()[0]->modal);
    EXPECT_FALSE(IsMapChangeInProgress());
}

TEST_F(ServerChangeTest, AskingTheLobbyStartsTheOldServersWorldOver) {
    // The result tells whether this test made the manager. Only then is it destroyed at the end;
    // one that existed before is left in place.
    const bool ownManager = CCharaMngForCli::Create();
    ASSERT_NE(CCharaMngForCli::Get(), nullptr);
    // Everything set from here to the rosters is non-zero or non-empty, so that the zeros and
    // empty lists found later can only come from the reset.
    CCharaMngForCli::Get()->SetTargetPair(7, 8);
    CCharaMngForCli::Get()->SetLevelSync(5, 6);
    CCharaMngForCli::Get()->AddTimedItem(1, 901, 10, 70);
    AddGroundItem(1, 4001, 2, 3, 1, 0, 0, 0, u"", 0);
    for (MemberRoster* roster : {&GetPartyMembers(), &GetAbyssTeamMembers(), &GetPartnerProtectMembers()})
        roster->Add(42);
    const char* const windows[] = {"ResetBonusStateWnd", "CancelTranceTextWnd", "CancelSignBoardTextWnd"};
    std::vector<std::string> ran;
    // The actions keep a reference to the local list, so they must be unregistered before it goes
    // out of scope. The list records the order as well as the calls, and the comparison below
    // holds the reset to that order.
    for (const char* name : windows) RegisterWindowAction(name, [&ran, name] { ran.push_back(name); });

    StartServerChange(0, 0);
    ASSERT_TRUE(FramesUntil([] { return GetServerChangeState() == 3; }, 40));
    EXPECT_EQ(ran, (std::vector<std::string>{"ResetBonusStateWnd", "CancelTranceTextWnd", "CancelSignBoardTextWnd"}));
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(0), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetTargetPair(1), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetLevelSyncId(), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetPetLevelSync(), 0);
    EXPECT_TRUE(CCharaMngForCli::Get()->GetTimedItems().empty());
    EXPECT_EQ(GroundItemCount(), 0u);  // the old map's items are gone
    for (MemberRoster* roster : {&GetPartyMembers(), &GetAbyssTeamMembers(), &GetPartnerProtectMembers()})
        EXPECT_EQ(roster->Count(), 0);

    for (const char* name : windows) RegisterWindowAction(name, nullptr);
    // The change still waits for the lobby in state 3. It is aborted and given a frame to end
    // while the character manager still exists.
    AbortServerChange();
    Frame();
    if (ownManager) CCharaMngForCli::Destroy();
}

TEST_F(ServerChangeTest, TheNewServersLoginEntersTheMapWithNothingOfTheOldServerPending) {
    game_peer_test::GamePeerConnection connection;
    connection.Open();
    // The manager is given the address of this local object, so the pointer has to be set back to
    // null before the test returns.
    CMyPlayerChara me;
    me.SetLongRangeState(2);  // a long-range attack on its way
    CCharaMngForCli::SetMyPlayer(&me);
    SetReservedSkill(33);
    SetAwaitingAttackResult(1);

    StartServerChange(0, 0);
    // Cell 4, 5 and direction 6 have to be stored before step 5 is entered, because the single
    // frame after it already turns them into the map change request. Entering the step by hand
    // skips the fade, the wait and the lobby.
    SetServerChangeTarget(4, 5, 6);
    EnterServerChangeStep5();  // the new server accepted the log-in
    Frame();
    EXPECT_FALSE(IsServerChangeInProgress());
    EXPECT_EQ(FindGameChild(kServerChangeTaskId), nullptr);
    EXPECT_EQ(me.GetLongRangeState(), 0);
    EXPECT_EQ(GetReservedSkill(), 0);
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
    const MapChangeRequest& r = GetMapChange();
    EXPECT_NE(r.state, 0);  // the map is entered again
    EXPECT_EQ(r.cellX, 4);
    EXPECT_EQ(r.cellY, 5);
    EXPECT_EQ(r.direction, 6);

    // The request is global and still pending here; without the cancel it would reach into the
    // next test.
    CancelMapChange();
    CCharaMngForCli::SetMyPlayer(nullptr);
    connection.Close();
}

TEST_F(ServerChangeTest, LobbyRefusalAbortsToTheStartScreen) {
    StartServerChange(0, 0);
    Frame();
    AbortServerChange();
    Frame();
    EXPECT_FALSE(IsServerChangeInProgress());
    EXPECT_EQ(FindGameChild(kServerChangeTaskId), nullptr);
    // No check follows: the test passes if the call returns with no change task to act on.
    AbortServerChange();  // nothing runs any more
}

TEST_F(ServerChangeTest, MapOfKindNineFliesFirst) {
    RequestMapLoad(70020001, 0xff, 0, 0);  // a flying-garden map
    StartServerChange(0, 1);
    EXPECT_EQ(GetServerChangeState(), 6);
    Frame();
    EXPECT_EQ(GetServerChangeState(), 7);
    EXPECT_NE(FindGameChild(kServerChangeEffectTaskId), nullptr);
    EXPECT_FALSE(IsServerChangeEffectDone());

    // Kind 0 would begin in state 1 with a fade, so the unchanged 7 shows that the second start
    // was ignored altogether.
    StartServerChange(0, 0);  // one change at a time
    EXPECT_EQ(GetServerChangeState(), 7);
}

TEST_F(ServerChangeTest, OnlyKindsOneAndTwoOnAGardenMapFlyAndABlackScreenIsNotFadedAgain) {
    struct Case {
        int32_t mapId;
        int32_t kind;
        bool black;
        int32_t state;     // after the start
        int32_t fadeMode;  // 2: fading out
    };
    // A flight needs both the garden map and kind 1 or 2: map 70020001 with kind 3 starts in state
    // 1 and fades, and so does kind 1 on map 10020001. In the last row the screen is black
    // already, so state 1 is entered but the fade mode stays 0.
    const Case cases[] = {
        {70020001, 1, false, 6, 0}, {70020001, 2, false, 6, 0}, {70020001, 0, false, 1, 2},
        {70020001, 3, false, 1, 2}, {10020001, 1, false, 1, 2}, {10020001, 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        RequestMapLoad(c.mapId, 0xff, 0, 0);
        // Mode 2 run to its end leaves the screen black, mode 1 leaves it clear. Ending the fade
        // at once brings the mode to 0, so a mode of 2 after the start was set by the change
        // itself.
        GetDesktop().StartFade(c.black ? 2 : 1, 0.1f, 0, 0);
        desktop_test::EndDesktopFade();
        ASSERT_EQ(GetDesktop().GetFadeAlpha() >= 1.0f, c.black);
        StartServerChange(0, c.kind);
        EXPECT_EQ(GetServerChangeState(), c.state) << c.mapId << " kind " << c.kind;
        EXPECT_EQ(GetDesktop().GetFadeMode(), c.fadeMode) << c.mapId << " kind " << c.kind;
        // Killing the task and then removing the dead ones ends the change before the next row; a
        // change still running would make the next start do nothing.
        Task_Kill(FindGameChild(kServerChangeTaskId));
        Task_RemoveDead(GetRootTask());
        EXPECT_FALSE(IsServerChangeInProgress());
    }
}

TEST_F(ServerChangeTest, ClickCutsTheFlightToOneSecondOnlyBeforeItsLastSecond) {
    struct Case {
        float clickAt;    // seconds into the flight
        float endsAfter;  // seconds into the flight
    };
    // The uncut flight lasts nine seconds. A click at 2.0 leaves one second, so it ends at 3.0; a
    // click at 8.5 comes when only half a second is left and must not lengthen it to 9.5.
    for (const Case c : {Case{2.0f, 3.0f}, Case{8.5f, 9.0f}}) {
        desktop_test::EndDesktopFade();
        CreateServerChangeEffectTask(0);
        ASSERT_TRUE(FramesUntil([] { return GetDesktop().GetFadeMode() == 0; }, 100));
        Frame();  // the flight starts: eye at the path's start
        desktop_test::EndDesktopFade();
        float t = 0;
        bool clicked = false;
        // The limit of 12 seconds lies beyond the full flight, so a flight that never ends fails
        // the check on t and does not hang the test.
        while (!IsServerChangeEffectDone() && t < 12.0f) {
            const bool click = !clicked && t >= c.clickAt;
            // The button is down for one pass only and released after it, with the key states
            // updated both times, so the flight sees a single fresh click and not a held button.
            GetRawInput().mouseButtons[0] = click ? 1 : 0;
            UpdateKeyStates();
            clicked = clicked || click;
            Task_ExecTree(GetGameTask());
            SetFrameDeltaTime(0.1f);
            t += 0.1f;
            GetRawInput().mouseButtons[0] = 0;
            UpdateKeyStates();
        }
        // Time advances in steps of 0.1 s, so the tolerance allows two steps and a little
        // rounding.
        EXPECT_NEAR(t, c.endsAfter, 0.21f) << c.clickAt;
        KillServerChangeEffectTask();
        Task_RemoveDead(GetRootTask());
    }
}

TEST_F(ServerChangeTest, TheFlightSetsTheGardenMoving) {
    CGroundModelForCli* const previous = GetGroundModel();
    CGroundModelForCli ground;
    // The instance now points at a local object. The effect is killed and the previous model put
    // back before this one is destroyed.
    SetGroundModelInstance(&ground);
    CGardenModelSet& garden = ground.GetGardenModels();
    CreateServerChangeEffectTask(0);
    ASSERT_TRUE(FramesUntil([] { return GetDesktop().GetFadeMode() == 0; }, 100));
    EXPECT_EQ(garden.GetMotion(), 0);  // still fading out
    Frame();                           // the flight starts
    EXPECT_EQ(garden.GetMotion(), 121);
    EXPECT_TRUE(garden.IsMotionLooping());
    KillServerChangeEffectTask();
    SetGroundModelInstance(previous);
}

TEST_F(ServerChangeTest, FlightPathEndsAtItsControlPoints) {
    float p[3];
    // The second argument runs from 0 at the start of a path to 1 at its end. The ends are
    // compared exactly, because the path must meet its control points there; the middle of path 5
    // is calculated, so it gets a tolerance.
    ServerChangeFlightPoint(0, 0.0f, p);
    EXPECT_EQ(p[0], 3000.0f);
    EXPECT_EQ(p[2], -5000.0f);
    ServerChangeFlightPoint(13, 1.0f, p);
    EXPECT_EQ(p[0], -1000.0f);
    EXPECT_EQ(p[2], 30000.0f);
    ServerChangeFlightPoint(5, 0.5f, p);  // a straight path: the middle
    EXPECT_NEAR(p[2], 0.0f, 1e-2f);
}

TEST_F(ServerChangeTest, SpecialExitMapFliesBeforeLeaving) {
    RequestMapLoad(kSpecialExitMapId, 0xff, 0, 0);
    LeaveGameServer(3, 1);
    EXPECT_TRUE(IsLeavingGameServer());
    EXPECT_TRUE(IsSpecialLeave());
    EXPECT_EQ(GetLeaveStep(), 0);
    EXPECT_NE(FindGameChild(kServerChangeEffectTaskId), nullptr);
    // Drops the first leave, which still waits in step 0 for its flight, so that the next call
    // starts from nothing.
    ClearLeaveState();

    RequestMapLoad(10020001, 0xff, 0, 0);
    // The entry is there to be removed: a count of 0 after the reset would prove nothing with a
    // table that was empty from the start.
    ASSERT_TRUE(GetAccountServerTable().Add(u"Realm", u"127.0.0.1:7001"));
    LeaveGameServer(3, 1);  // any other map: at once
    EXPECT_FALSE(IsSpecialLeave());
    EXPECT_EQ(GetLeaveStep(), 1);
    Frame();
    EXPECT_EQ(GetLeaveStep(), 2);  // reset and disconnected
    EXPECT_EQ(GetAccountServerTable().count, 0u);  // the server list is asked for again
    Frame();
    EXPECT_EQ(GetLeaveStep(), 3);  // no connection left: the account server is told
}

// The leave screen's pictures on a headless device, read from loose files
// of a scratch folder (the working directory while the test runs).
class LeaveScreenPicturesTest : public engine_test::EngineTest {
protected:
    // The pictures are opened by relative paths, so the working directory itself is moved to the
    // scratch folder. The process id in its name keeps test runs that go on at the same time
    // apart.
    LeaveScreenPicturesTest() {
        old_ = std::filesystem::current_path();
        root_ = std::filesystem::temp_directory_path() / ("leave_pictures_" + std::to_string(platform::GetProcessId()));
        std::filesystem::create_directories(root_ / "data/sprite/interface");
        std::filesystem::current_path(root_);
        EXPECT_TRUE(GetDrawList2D().Create(1 << 16, 1024));
    }
    // The old working directory is restored before the folder is deleted, since Windows does not
    // remove a directory that a process is working in.
    ~LeaveScreenPicturesTest() override {
        GetDrawList2D().Release();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(root_);
        WideScreenFlag = 0;
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test then fails
    // again where it looks for the picture.
    static void WritePicture(const std::string& name, uint32_t width, uint32_t height) {
        const std::vector<uint8_t> bmp = tools::EncodeBmp24(width, height, tools::SamplePicture(width, height));
        ASSERT_TRUE(platform::WriteFileAtomically("data/sprite/interface/" + name, std::string(bmp.begin(), bmp.end())));
    }
    // Draws the pictures over an 800 x 600 client area and reads back what
    // the 2D list recorded.
    static void DrawOn800By600(const LeaveScreenPictures& pictures, std::vector<std::vector<float>>* quads,
                               std::vector<std::vector<uint32_t>>* states) {
        ASSERT_TRUE(GetDrawList2D().Begin());
        DrawLeaveScreenPictures(pictures, platform::Rect{0, 0, 800, 600});
        Recorded(quads, states);
        GetDrawList2D().End();
    }
    // Destination rectangles (x, y, width, height) of the recorded quads and
    // the recorded stage states (stage, state, value).
    static void Recorded(std::vector<std::vector<float>>* quads, std::vector<std::vector<uint32_t>>* states) {
        // Length in bytes of a whole record, its four-byte tag included, indexed by the tag. The
        // walk below steps by these lengths, so a changed record layout must be entered here or
        // every later record is read from the wrong place.
        static constexpr uint32_t kSizes[] = {4, 8, 12, 16, 4, 40, 44, 32, 36, 16, 20, 16, 8};
        GetDrawList2D().CloseQuadRun();
        const auto s = GetDrawList2D().Commands();
        for (size_t at = 0; at + 4 <= s.size(); at += kSizes[s[at]]) {
            uint32_t w[4] = {};
            // Copies at most four words of the payload and never more than the record holds: a
            // record of 12 bytes gives two words, one of 40 is cut to four, and a bare tag of 4
            // gives none, with the rest of w staying zero.
            std::memcpy(w, s.data() + at + 4, std::min<size_t>(16, kSizes[s[at]] - 4));
            if (s[at] == tag2d::kRectDepth) {
                quads->push_back({std::bit_cast<float>(w[0]), std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2]),
                                  std::bit_cast<float>(w[3])});
            } else if (s[at] == tag2d::kStageState) {
                states->push_back({w[0], w[1], w[2]});
            }
        }
    }

    std::filesystem::path old_, root_;
};

TEST_F(LeaveScreenPicturesTest, BackgroundFillsTheClientAreaAndTheCornersHoldTheirPictures) {
    WideScreenFlag = 0;  // a 4:3 screen: the 1280 x 960 background
    // The two backgrounds differ in size so that the loaded width tells them apart: 64 means that
    // the 1280 x 960 file was chosen, 16 the other one.
    WritePicture("nowload_BGBASE02_1280_960.bmp", 64, 48);
    WritePicture("nowload_BGBASE02.bmp", 16, 9);
    WritePicture("nowload_BG1.bmp", 32, 16);
    WritePicture("nowload_logo.bmp", 20, 10);
    LeaveScreenPictures pictures;
    LoadLeaveScreenPictures(pictures, 2);
    ASSERT_TRUE(pictures.background && pictures.background->IsLoaded());
    EXPECT_EQ(pictures.background->Width(), 64);
    EXPECT_EQ(pictures.background->ColorKey(), 0xFFFF00FFu);
    ASSERT_TRUE(pictures.logo && pictures.logo->IsLoaded());

    std::vector<std::vector<float>> quads;
    std::vector<std::vector<uint32_t>> states;
    DrawOn800By600(pictures, &quads, &states);
    // The order of the quads is the drawing order, the background first so that it does not cover
    // the others. The corner pictures keep their own size: 600 - 16 gives 584 for the left one,
    // 800 - 20 and 600 - 10 give 780 and 590 for the right one.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0], (std::vector<float>{0, 0, 800, 600}));    // stretched over the client area
    EXPECT_EQ(quads[1], (std::vector<float>{0, 584, 32, 16}));    // bottom-left
    EXPECT_EQ(quads[2], (std::vector<float>{780, 590, 20, 10}));  // bottom-right
    using namespace platform::gfx;
    EXPECT_EQ(states, (std::vector<std::vector<uint32_t>>{{0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
                                                         {0, D3DTSS_MINFILTER, D3DTEXF_LINEAR}}));
}

TEST_F(LeaveScreenPicturesTest, MissingPicturesStayEmptyAndAreNotDrawn) {
    WideScreenFlag = 1;
    WritePicture("nowload_BGBASE02_1280_960.bmp", 64, 48);  // only the 4:3 one exists
    LeaveScreenPictures pictures;
    LoadLeaveScreenPictures(pictures, 2);
    // The picture objects exist even when their files do not, so drawing has to go by IsLoaded and
    // not by the pointer alone. The 4:3 background is not used in place of the wide one.
    EXPECT_FALSE(pictures.background->IsLoaded());
    EXPECT_FALSE(pictures.decoration->IsLoaded());
    std::vector<std::vector<float>> quads;
    std::vector<std::vector<uint32_t>> states;
    DrawOn800By600(pictures, &quads, &states);
    EXPECT_TRUE(quads.empty());
}

TEST(LeaveBackground, NumberZeroNamesTheFileWithoutDigits) {
    char path[96];
    EXPECT_STREQ(LeaveBackgroundPath(0, false, path), "data/sprite/interface/nowload_BGBASE.bmp");
    EXPECT_STREQ(LeaveBackgroundPath(3, false, path), "data/sprite/interface/nowload_BGBASE03.bmp");
    EXPECT_STREQ(LeaveBackgroundPath(0, true, path), "data/sprite/interface/nowload_BGBASE_1280_960.bmp");
}

}  // namespace
