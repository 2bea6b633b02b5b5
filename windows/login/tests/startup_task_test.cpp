// The opening and startup scenes: the logo's 90 frames, the fades, the login
// dialog the startup task owns and ends with, and the startup selection
// dialog of the guest-id edition.
#include <filesystem>

#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/settings_store.h"
#include "windows/login/opening.h"
#include "windows/login/tests/login_fixture.h"
#include "platform/os/process.h"

namespace {

// A killed task is only flagged and stays linked until Task_RemoveDead sweeps it, so a task with
// kTaskDead set counts as gone here. Tests can then ask whether a scene has ended without sweeping
// first.
TaskNode* FindScene(int32_t id) {
    TaskNode* task = Task_Find(GetGameTask()->firstChild, kTagTorv, id);
    return task != nullptr && (task->flags & kTaskDead) == 0 ? task : nullptr;
}

void Exec(TaskNode* task) { task->exec(task); }

// Runs the desktop's fade to its end.
void FinishFade() {
    // The three steps add up to 6.0, which the tests rely on to outlast both the 0.01 fade of
    // SetUp and the opening's own fade-out.
    for (int i = 0; i < 3; ++i) GetDesktop().AdvanceFade(2.0f);
}

// Gives each test its own base directory and settings file, no memory of an earlier selection
// dialog, and a screen with no fade running.
class StartupTest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder;
        // remove_all then clears what an earlier process with the same id left.
        base_ = ::testing::TempDir() + "/startup_base_" + std::to_string(platform::GetProcessId());
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_);
        vanta::vntFileLoader::Create();
        SetBaseDirectory(base_.c_str());
        SettingsStore::Init(nullptr, "vyrwnd");
        // The tests write settings, so stop here unless the ini file lies in the temporary folder.
        // This needs SetBaseDirectory to have run before Init.
        ASSERT_NE(SettingsStore::GetIniPath().find(base_), std::string::npos);
        ResetStartupSelectShown();
        GetDesktop().StartFade(1, 0.01f, 0, 0);  // a clear screen
        FinishFade();
    }
    void TearDown() override {
        // A test that stops early can leave the selection dialog open, so it goes before the base
        // class tears down the screen.
        if (CStartupSelectDlg* select = GetStartupSelectDlg()) select->Destroy();
        LoginScreenTest::TearDown();
        vanta::vntFileLoader::Destroy();
    }
    std::string base_;
};

TEST_F(StartupTest, LogoShowsNinetyFramesThenFadesToTheLoginScreen) {
    TaskNode* opening = FindScene(kOpeningTaskId);
    ASSERT_NE(opening, nullptr);
    EXPECT_NE(ClientStateWord & 2u, 0u);  // out of the game
    // Runs 89 frames, one short of the limit, to show that the step changes on the 90th and not
    // earlier.
    for (int frame = 0; frame < kOpeningLogoFrames - 1; ++frame) Exec(opening);
    EXPECT_EQ(GetOpeningStep(), 0);
    Exec(opening);  // the 90th frame
    EXPECT_EQ(GetOpeningStep(), 1);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 0);
    Exec(opening);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 2);  // fading out
    Exec(opening);
    EXPECT_EQ(FindScene(kStartupTaskId), nullptr);  // not before the fade has ended
    FinishFade();
    // With the fade over, one more run hands over: the opening is dead and the startup task and
    // its login dialog exist.
    Exec(opening);
    EXPECT_EQ(FindScene(kOpeningTaskId), nullptr);
    ASSERT_NE(FindScene(kStartupTaskId), nullptr);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 1);  // fading in
    ASSERT_NE(GetLoginDlg(), nullptr);
    EXPECT_EQ(GetLoginDlg()->id, kLoginDlgId);
    EXPECT_TRUE(GetLoginDlg()->IsVisible());
}

TEST_F(StartupTest, LoginDialogEndingWithOkEndsTheStartupTask) {
    TaskNode* startup = CreateStartupTask();
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 0);  // the screen was clear: no fade
    ASSERT_NE(GetLoginDlg(), nullptr);
    GetLoginDlg()->EndDialog(kIdOk);
    // Read the flag through startup before Task_RemoveDead, which takes the dead task out of the
    // list.
    EXPECT_NE(startup->flags & kTaskDead, 0);
    EXPECT_EQ(GetStartupTask(), nullptr);
    Task_RemoveDead(GetGameTask()->firstChild);
    EXPECT_EQ(GetLoginDlg(), nullptr);
}

class GuestEditionStartupTest : public StartupTest {
protected:
    std::string ExtraTexts() const override { return "GAME_GUESTID_ENABLE,\"1\"\r\n"; }
};

TEST_F(GuestEditionStartupTest, SelectionDialogComesFirstOncePerProcess) {
    CreateStartupTask();
    CStartupSelectDlg* select = GetStartupSelectDlg();
    ASSERT_NE(select, nullptr);
    CLoginDlg* login = GetLoginDlg();
    ASSERT_NE(login, nullptr);
    // Both dialogs are created together; the login dialog stays hidden until the selection is
    // answered.
    EXPECT_FALSE(login->IsVisible());
    login->ShowWindow(1);  // forced hidden: showing has no effect
    EXPECT_FALSE(login->IsVisible());
    EXPECT_TRUE(login->GuestIdButton().IsVisible());

    ClickControl(*select, kStartupCheckBoxId);
    EXPECT_EQ(select->CheckBox().state, 1) << "ticked";
    ClickControl(*select, kStartupToLoginId);
    EXPECT_EQ(GetStartupSelectDlg(), nullptr);
    EXPECT_TRUE(login->IsVisible());
    EXPECT_EQ(ReadSettingInt("StartupDlg", "chk", 0), 1);

    // Back at the login screen later in the same process: straight to the login.
    Task_Kill(GetStartupTask());
    Task_RemoveDead(GetGameTask()->firstChild);
    // Clears the saved tick, so that only the process-wide mark can keep the selection dialog
    // away.
    WriteSettingInt("StartupDlg", "chk", 0);
    CreateStartupTask();
    EXPECT_EQ(GetStartupSelectDlg(), nullptr);
    EXPECT_TRUE(GetLoginDlg()->IsVisible());
}

TEST_F(GuestEditionStartupTest, GuestButtonOpensTheGuestWindowInstead) {
    CreateStartupTask();
    ASSERT_NE(GetStartupSelectDlg(), nullptr);
    ClickControl(*GetStartupSelectDlg(), kStartupToGuestId);
    EXPECT_EQ(GetStartupSelectDlg(), nullptr);
    EXPECT_NE(GetGuestIDCreateWnd(), nullptr);
    EXPECT_FALSE(GetLoginDlg()->IsVisible());
}

TEST_F(GuestEditionStartupTest, DoNotOpenAgainKeepsTheSelectionAway) {
    // The reverse case: SetUp has reset the process-wide mark, so only the saved tick can suppress
    // the dialog.
    WriteSettingInt("StartupDlg", "chk", 1);
    CreateStartupTask();
    EXPECT_EQ(GetStartupSelectDlg(), nullptr);
    EXPECT_TRUE(GetLoginDlg()->IsVisible());
}

}  // namespace
