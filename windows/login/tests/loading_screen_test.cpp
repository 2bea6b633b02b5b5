// The loading screen's holds and window, and the scene chosen for it.
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "data/misc_tables.h"
#include "data/picture_table.h"
#include "services/shell_state.h"
#include "windows/login/loading_model.h"
#include "windows/login/loading_screen.h"
#include "windows/login/tests/login_fixture.h"

namespace {

// Shared ground for the loading screen's tests: two scene records, one picture and a character
// manager on top of the login desktop. Each test starts with the window closed and no hold, but
// with a character already posed, because closing the screen prepares the next scene.
class LoadingScreenTest : public LoginScreenTest {
protected:
    // The base SetUp calls this while it builds the text table, so sceneCount_ must hold its value
    // before that SetUp runs.
    std::string ExtraTexts() const override { return "GAME_LOADING_BG_NUM,\"" + sceneCount_ + "\"\r\n"; }
    void SetUp() override {
        LoginScreenTest::SetUp();
        if (CCharaMngForCli::Get() == nullptr) {
            ASSERT_TRUE(CCharaMngForCli::Create());
        }
        // Each row holds scene, picture, scale, x, y, z and action: scene 0 stands at (1, 2, 3) at
        // scale 1.5 with action 0, scene 1 at the origin with action 137.
        const std::string rows = "0,41174001,1.5,1,2,3,0\r\n1,40001,1,0,0,0,137\r\n";
        ASSERT_TRUE(CLoadModelContainer::Instance().Load(rows.data(), rows.size()));
        const std::string pictures = "40001,,,,,03_12_00\r\n";
        ASSERT_TRUE(CPictContainer::Instance().Load(pictures.data(), pictures.size(), 65001, 0));
        // No hold at the start: a close of the closed screen (another
        // test's tear-down) leaves -1, which one opening and release undo.
        OpenLoadingScreen();
        ReleaseLoadingScreen();
        ASSERT_EQ(GetLoadingScreenHolds(), 0);
    }
    // The screen closes first, while the manager that holds its character still exists.
    void TearDown() override {
        CloseLoadingScreen();
        GetClientSettings().block.OptionValues[35] = 0;
        if (CCharaMngForCli::Get() != nullptr) CCharaMngForCli::Destroy();
        LoginScreenTest::TearDown();
    }
    // Needs a living manager; the result is null when no character is prepared.
    static CClientBaseChara* PreparedChara() {
        return dynamic_cast<CClientBaseChara*>(CCharaMngForCli::Get()->FindLoadingModelChara());
    }
    // A member rather than a constant, so that a derived fixture can set another count before the
    // texts load.
    std::string sceneCount_ = "1";
};

TEST_F(LoadingScreenTest, HoldsKeepTheWindowUntilTheLastRelease) {
    OpenLoadingScreen();
    OpenLoadingScreen();
    EXPECT_EQ(GetLoadingScreenHolds(), 2);
    ASSERT_TRUE(GetLoadingModel().IsCreated());
    EXPECT_EQ(GetLoadingModel().id, kLoadingWindowId);
    EXPECT_EQ(GetLoadingModel().rect, (vanta::Rect{0, 0, 1024, 768}));
    EXPECT_EQ(GetLoadingModel().passThrough, 1);  // clicks fall through
    ReleaseLoadingScreen();
    EXPECT_TRUE(IsLoadingScreenCreated());
    ReleaseLoadingScreen();
    EXPECT_FALSE(IsLoadingScreenCreated());
    EXPECT_FALSE(GetLoadingModel().IsCreated());
    EXPECT_EQ(GetLoadingScreenHolds(), 0);

    ReleaseLoadingScreen();  // without an open: nothing but the count
    // Only an upper bound is checked: a release without an open may leave the count at zero or
    // below.
    EXPECT_LE(GetLoadingScreenHolds(), 0);
    EXPECT_FALSE(IsLoadingScreenCreated());
}

TEST_F(LoadingScreenTest, CloseOnAClosedScreenLeavesMinusOne) {
    CloseLoadingScreen();
    EXPECT_EQ(GetLoadingScreenHolds(), -1);
    OpenLoadingScreen();
    // From -1 the open counts up to 0, yet the window exists: a count of 0 alone does not tell
    // that the screen is closed.
    EXPECT_EQ(GetLoadingScreenHolds(), 0);
    EXPECT_TRUE(IsLoadingScreenCreated());
    ReleaseLoadingScreen();
    EXPECT_FALSE(IsLoadingScreenCreated());
    OpenLoadingScreen();
    OpenLoadingScreen();
    CloseLoadingScreen();  // whatever the holds
    EXPECT_FALSE(IsLoadingScreenCreated());
    EXPECT_EQ(GetLoadingScreenHolds(), 0);
    // Unlike the last release, which leaves a character ready for the next opening, this close
    // drops it from the window and the manager alike.
    EXPECT_EQ(GetLoadingModel().Chara(), nullptr);
    EXPECT_EQ(PreparedChara(), nullptr) << "the prepared character leaves the view too";
}

TEST_F(LoadingScreenTest, TheNextScreensCharacterWaitsFromTheLastClose) {
    OpenLoadingScreen();
    ReleaseLoadingScreen();
    CClientBaseChara* prepared = PreparedChara();
    ASSERT_NE(prepared, nullptr) << "the close chose the next scene and posed its character";
    EXPECT_EQ(GetLoadingModel().Chara(), prepared);
    // Hidden on purpose, so that the show code 16 below can only come from the opening.
    prepared->SetShowFlag(0);
    OpenLoadingScreen();
    EXPECT_EQ(GetLoadingModel().Chara(), prepared) << "the prepared character is the one shown";
    EXPECT_EQ(prepared->GetShowCode(), 16);
    EXPECT_EQ(GetLoadingModel().Camera().GetMode(), 23);
    EXPECT_EQ(GetLoadingModel().Camera().GetViewportWidth(), 2400);
}

TEST_F(LoadingScreenTest, OneSceneIsSceneZeroWithoutDigits) {
    OpenLoadingScreen();
    EXPECT_EQ(GetLoadingModel().GetSceneIndex(), 0);
    const std::string& path = GetLoadingModel().BackgroundPath();
    // Either picture size will do; what counts is that no scene number stands in the name.
    EXPECT_TRUE(path == "data/sprite/interface/nowload_BGBASE_1280_960.bmp" ||
                path == "data/sprite/interface/nowload_BGBASE.bmp")
        << path;
}

TEST_F(LoadingScreenTest, SceneRecordPosesTheCharacter) {
    CLoadingModel& model = GetLoadingModel();
    // Motion 7 may play as 9 where the weapon rule is off.
    std::vector<int32_t> idle(std::begin(kLoadingIdleMotions), std::end(kLoadingIdleMotions));
    idle.push_back(9);
    // Scene 0 has action 0, so the motion comes from the idle set and may differ between rounds;
    // repeating the choice checks several of them.
    for (int i = 0; i < 10; ++i) {
        model.ChooseLoadingScene(0);
        CClientBaseChara* chara = model.Chara();
        ASSERT_NE(chara, nullptr);
        EXPECT_EQ(chara, PreparedChara()) << "window character 320013";
        EXPECT_FLOAT_EQ(chara->GetCurrentScale(), 1.5f);
        EXPECT_EQ(chara->GetShowCode(), 16);
        EXPECT_NE(std::find(idle.begin(), idle.end(), chara->GetMotion()), idle.end()) << chara->GetMotion();
    }
    model.ChooseLoadingScene(1);
    ASSERT_NE(model.Chara(), nullptr);
    EXPECT_EQ(model.Chara()->GetPartName(0), "03_12_00") << "picture 40001's look";
    EXPECT_EQ(model.Chara()->GetMotionName(), "137") << "the record's action";
    // The scene is chosen again after the switch, and the character still exists, only without its
    // part names.
    GetClientSettings().block.OptionValues[35] = 1;  // the render setting without the model
    model.ChooseLoadingScene(1);
    ASSERT_NE(model.Chara(), nullptr);
    EXPECT_EQ(model.Chara()->GetPartName(0), "") << "picture 0: no look applied";
    model.ChooseLoadingScene(7);  // no record: the background only
    // The index keeps the requested 7 even without a record, while the character of the previous
    // scene is removed.
    EXPECT_EQ(model.GetSceneIndex(), 7);
    EXPECT_EQ(model.Chara(), nullptr);
    EXPECT_EQ(PreparedChara(), nullptr);
}

// The character is placed for the client area's shape: the target (4:3) is
// stretched over a 16:9 area, so x and z shrink by 0.75.
TEST_F(LoadingScreenTest, TheCharacterKeepsItsProportionsOnAWideClientArea) {
    const platform::Rect kept = GetShellState().clientRect;
    // The factor is (4/3) / (1600/900) = 0.75.
    GetShellState().clientRect = platform::Rect{0, 0, 1600, 900};
    CLoadingModel& model = GetLoadingModel();
    model.ChooseLoadingScene(0);
    ASSERT_NE(model.Chara(), nullptr);
    // The draw pass applies the factor: scale 1.5 becomes 1.125 in x and z, position x goes from 1
    // to 0.75 and z from 3 to 2.25, while y keeps 1.5 and 2.
    model.DrawPass(4);
    const Vector3 scale = model.Chara()->GetScaleVec();
    EXPECT_FLOAT_EQ(scale.x, 1.125f);
    EXPECT_FLOAT_EQ(scale.y, 1.5f);
    EXPECT_FLOAT_EQ(scale.z, 1.125f);
    const Vector3 at = model.Chara()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 0.75f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 2.25f);
    // The client area is shared shell state, so later tests need the old one back.
    GetShellState().clientRect = kept;
}

class LoadingSceneCountTest : public LoadingScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The count is set before the base SetUp, which loads it into the text table; set afterwards,
    // the tests would run with "1".
    void SetUp() override {
        sceneCount_ = GetParam();
        LoadingScreenTest::SetUp();
    }
};

TEST_P(LoadingSceneCountTest, NoPositiveCountMeansSceneZero) {
    for (int i = 0; i < 10; ++i) {
        // With -1 the model picks the scene itself; ten rounds give a varying pick the chance to
        // show.
        GetLoadingModel().ChooseLoadingScene(-1);
        EXPECT_EQ(GetLoadingModel().GetSceneIndex(), 0);
    }
}

// Zero, a negative number, an empty text and a text that is no number all have to end at scene 0.
INSTANTIATE_TEST_SUITE_P(Counts, LoadingSceneCountTest, ::testing::Values("0", "-3", "", "x"));

}  // namespace
