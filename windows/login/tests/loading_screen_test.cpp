// The loading screen's holds and window, and the scene chosen for it.
#include "data/misc_tables.h"
#include "windows/login/loading_model.h"
#include "windows/login/loading_screen.h"
#include "windows/login/tests/login_fixture.h"

namespace {

class LoadingScreenTest : public LoginScreenTest {
protected:
    std::string ExtraTexts() const override { return "GAME_LOADING_BG_NUM,\"" + sceneCount_ + "\"\r\n"; }
    void SetUp() override {
        LoginScreenTest::SetUp();
        const std::string rows = "0,41174001,1.5,1,2,3,0\r\n1,40001,1,0,0,0,137\r\n";
        ASSERT_TRUE(CLoadModelContainer::Instance().Load(rows.data(), rows.size()));
        // No hold at the start: a close of the closed screen (another
        // test's tear-down) leaves -1, which one opening and release undo.
        OpenLoadingScreen();
        ReleaseLoadingScreen();
        ASSERT_EQ(GetLoadingScreenHolds(), 0);
    }
    void TearDown() override {
        CloseLoadingScreen();
        LoginScreenTest::TearDown();
    }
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
    EXPECT_LE(GetLoadingScreenHolds(), 0);
    EXPECT_FALSE(IsLoadingScreenCreated());
}

TEST_F(LoadingScreenTest, CloseOnAClosedScreenLeavesMinusOne) {
    CloseLoadingScreen();
    EXPECT_EQ(GetLoadingScreenHolds(), -1);
    OpenLoadingScreen();
    EXPECT_EQ(GetLoadingScreenHolds(), 0);
    EXPECT_TRUE(IsLoadingScreenCreated());
    ReleaseLoadingScreen();
    EXPECT_FALSE(IsLoadingScreenCreated());
    OpenLoadingScreen();
    OpenLoadingScreen();
    CloseLoadingScreen();  // whatever the holds
    EXPECT_FALSE(IsLoadingScreenCreated());
    EXPECT_EQ(GetLoadingScreenHolds(), 0);
    EXPECT_EQ(GetLoadingModel().Chara(), nullptr);
}

TEST_F(LoadingScreenTest, OneSceneIsSceneZeroWithoutDigits) {
    OpenLoadingScreen();
    EXPECT_EQ(GetLoadingModel().GetSceneIndex(), 0);
    const std::string& path = GetLoadingModel().BackgroundPath();
    EXPECT_TRUE(path == "data/sprite/interface/nowload_BGBASE_1280_960.bmp" ||
                path == "data/sprite/interface/nowload_BGBASE.bmp")
        << path;
}

TEST_F(LoadingScreenTest, SceneRecordPosesTheCharacter) {
    CLoadingModel& model = GetLoadingModel();
    for (int i = 0; i < 30; ++i) {
        model.ChooseLoadingScene(0);
        ASSERT_NE(model.Chara(), nullptr);
        EXPECT_GE(model.Chara()->pictureId, kLoadingRandomPicture);
        EXPECT_LT(model.Chara()->pictureId, kLoadingRandomPicture + kLoadingRandomPictureCount);
        EXPECT_FLOAT_EQ(model.Chara()->scale, 1.5f);
        const std::vector<int32_t> idle = {1, 3, 4, 12, 6, 7, 26, 29, 30, 34};
        EXPECT_NE(std::find(idle.begin(), idle.end(), model.Chara()->idleMotion), idle.end());
    }
    model.ChooseLoadingScene(1);
    EXPECT_EQ(model.Chara()->pictureId, 40001);
    EXPECT_EQ(model.Chara()->motion, 137);
    GetClientSettings().block.OptionValues[35] = 1;  // the render setting without the model
    model.ChooseLoadingScene(1);
    EXPECT_EQ(model.Chara()->pictureId, 0);
    model.ChooseLoadingScene(7);  // no record: the background only
    EXPECT_EQ(model.GetSceneIndex(), 7);
    EXPECT_EQ(model.Chara(), nullptr);
}

class LoadingSceneCountTest : public LoadingScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        sceneCount_ = GetParam();
        LoadingScreenTest::SetUp();
    }
};

TEST_P(LoadingSceneCountTest, NoPositiveCountMeansSceneZero) {
    for (int i = 0; i < 10; ++i) {
        GetLoadingModel().ChooseLoadingScene(-1);
        EXPECT_EQ(GetLoadingModel().GetSceneIndex(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LoadingSceneCountTest, ::testing::Values("0", "-3", "", "x"));

}  // namespace
