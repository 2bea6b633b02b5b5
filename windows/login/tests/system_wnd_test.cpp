#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "services/device_formats.h"
#include "services/device_resource_hooks.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "media/sound_options.h"
#include "media/voice_manager.h"
#include "services/util/option_accessors.h"
#include "platform/os/process.h"
#include "session/game_session.h"
#include "session/sessions.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/login/privilege_wnd.h"
#include "windows/login/system_options.h"
#include "windows/login/system_wnd.h"
#include "windows/login/tests/login_fixture.h"
#include "windows/social/log_window.h"

namespace {

namespace fs = std::filesystem;

class SystemWndTest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        path_ = fs::temp_directory_path() / ("vyr_system_wnd_" + std::to_string(platform::GetProcessId()) + ".ini");
        fs::remove(path_);
        savedPath_ = GetSettingsPath();
        SetSettingsPath(path_.string());
        InitClientSettings(u"");  // the file's defaults
    }
    void TearDown() override {
        CloseSystemWnd();
        SetSettingsPath(savedPath_);
        fs::remove(path_);
        LoginScreenTest::TearDown();
    }
    static CSystemWnd& Window() { return CSystemWnd::Instance(); }
    static CSystemMng& Mng() { return GetSystemMng(); }
    void SelectTab(int32_t tab) { hand_->Click(test_hand::TabOf(Window().tabs, tab)); }
    // The row's next-value arrow, the rows wheeled down until the row shows:
    // the arrows belong to the selectors shown, counted from the first row shown.
    void Next(int32_t tab, int32_t row) {
        for (int32_t turns = 0; turns < 64 && row >= Window().scrollPos[static_cast<size_t>(tab)] + kSystemVisibleRows;
             ++turns) {
            hand_->Wheel(Window(), -1);
        }
        int32_t n = 0;
        for (int32_t i = Window().scrollPos[static_cast<size_t>(tab)]; i < row; ++i) {
            n += Mng().Rows(tab)[static_cast<size_t>(i)].kind == OptionRowKind::Selector;
        }
        ClickControl(Window(), kSystemFirstArrowId + 2 * n);
    }
    static SettingsBlock& Block() { return GetClientSettings().block; }

    fs::path path_;
    std::string savedPath_;
};

TEST_F(SystemWndTest, OpensByNameWithItsFourTabsOfRows) {
    ASSERT_TRUE(RunWindowAction("OpenSystemWnd"));  // command 1000 and the shell's caption icon
    ASSERT_TRUE(IsSystemWndOpen());
    EXPECT_EQ(Mng().Rows(0).size(), 61u);
    EXPECT_EQ(Mng().Rows(1).size(), 31u);
    EXPECT_EQ(Mng().Rows(2).size(), 6u);
    EXPECT_EQ(Mng().Rows(3).size(), 10u);
    EXPECT_EQ(Mng().Rows(0)[22].tooltipKey, "GAME_SYS_TIP_D_1_13");
    EXPECT_EQ(Mng().Rows(1)[4].tooltipKey, "GAME_SYS_TIP_O_1_4");
    EXPECT_TRUE(Mng().Rows(0)[0].tooltipKey.empty());
    EXPECT_EQ(Mng().List(17).labels.front(), u"Default Skin");
    // Thirteen visible rows: the first selectors got their arrows.
    EXPECT_TRUE(Window().arrows[0].IsVisible());
    ASSERT_TRUE(RunWindowAction("ToggleSystemWnd"));
    EXPECT_FALSE(IsSystemWndOpen());
    ASSERT_TRUE(RunWindowAction("ToggleSystemWnd"));
    EXPECT_TRUE(IsSystemWndOpen());
}

TEST_F(SystemWndTest, OkSavesEveryChangedRowAndARestartReadsThem) {
    OpenSystemWnd();
    ASSERT_TRUE(IsSystemWndOpen());
    const int32_t winSnap = Mng().Rows(1)[11].value;
    SelectTab(1);
    Next(1, 11);  // WinSnap
    SelectTab(2);
    Window().sliders[0].SetPos(80, 0);  // the sound-effect volume
    Window().ReadControls();
    EXPECT_FLOAT_EQ(GetSoundEffectVolume(), 0.8f);  // heard at once
    Next(2, 2);  // the music row
    SelectTab(3);
    Next(3, 3);  // SNSHideMy
    SelectTab(0);
    Mng().ApplyPreset(0);  // the low quality preset
    ClickControl(Window(), kSystemOkId);
    EXPECT_FALSE(IsSystemWndOpen());

    // A restart: the settings come from the file again.
    GetClientSettings() = ClientSettings{};
    InitClientSettings(u"");
    EXPECT_EQ(Block().SEVol, 80);
    EXPECT_EQ((Block().SettingsFlags & kSettingsWinSnap) != 0, winSnap == 1);  // stored inverted
    EXPECT_NE(Block().SettingsFlags & kSettingsBGMOn, 0u);  // stored inverted
    EXPECT_EQ(Block().RenderRangeMapObj, 13);
    EXPECT_EQ(Block().ShadowType, 0);
    OpenSystemWnd();
    EXPECT_EQ(Mng().Rows(2)[1].value, 80);
    EXPECT_EQ(Mng().Rows(3)[3].value, 0);  // SNSHideMy stored as 1
    EXPECT_EQ(Mng().Rows(0)[7].value, 13);
}

TEST_F(SystemWndTest, CancelDiscardsAndReturnsThePreviewedVolumes) {
    Block().SEVol = 40;
    SetSoundEffectVolume(40);
    OpenSystemWnd();
    SelectTab(2);
    Window().sliders[0].SetPos(90, 0);
    Window().ReadControls();
    EXPECT_FLOAT_EQ(GetSoundEffectVolume(), 0.9f);
    ClickControl(Window(), kSystemCancelId);
    EXPECT_FLOAT_EQ(GetSoundEffectVolume(), 0.4f);
    EXPECT_EQ(Block().SEVol, 40);
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SystemWndTest, ApplyKeepsTheWindowAndRefusedValuesSnapBack) {
    Block().TargetLock = 7;  // out of range: reset as soon as the window opens
    OpenSystemWnd();
    EXPECT_EQ(Block().TargetLock, 0);
    Block().Balloon = 1;  // the display time row is ignored while balloons are off
    const uint32_t balloonBits = Block().SettingsFlags & (kSettingsBalloonShort | kSettingsBalloonNormal | kSettingsBalloonLong);
    Next(0, 18);
    ClickControl(Window(), kSystemApplyId);
    EXPECT_TRUE(IsSystemWndOpen());
    EXPECT_EQ(Block().SettingsFlags & (kSettingsBalloonShort | kSettingsBalloonNormal | kSettingsBalloonLong),
              balloonBits);
    EXPECT_EQ(Mng().Rows(0)[18].value, Mng().Rows(0)[18].applied);
    EXPECT_TRUE(fs::exists(path_));
}

// The shell's display change as the windows meet it: the screen takes the new
// size, the adapter goes on with its second device (a full-screen switch can
// change devices) and the device's owners are restored.
std::vector<AdapterInfo>& SwitchingAdapters() {
    static std::vector<AdapterInfo> adapters;
    return adapters;
}

const std::vector<AdapterInfo>& CurrentAdapters() { return SwitchingAdapters(); }

void ResetSwitchingAdapters() {
    AdapterInfo adapter;
    adapter.desktopMode.width = 1280;
    adapter.desktopMode.height = 1024;
    DeviceInfo device;
    device.canDoWindowed = 1;
    device.modes = {ModeInfo{800, 600, platform::gfx::D3DFMT_X8R8G8B8},
                    ModeInfo{1280, 1024, platform::gfx::D3DFMT_X8R8G8B8}};
    adapter.devices.push_back(device);
    device.modes.push_back(ModeInfo{1024, 768, platform::gfx::D3DFMT_X8R8G8B8});
    adapter.devices.push_back(device);
    SwitchingAdapters() = {adapter};
}

int32_t ChangeModeAndRestoreOwners(bool, int32_t width, int32_t height, int32_t) {
    GetDesktop().SetRect(platform::Rect{0, 0, width, height});
    SwitchingAdapters().front().currentDevice = 1;
    if (const auto& restore = GetDeviceResourceHooks(DeviceResourceOwner::kSystemWnd).restore) restore();
    return 0;
}

// Puts the screen and the device queries back however the test ends.
struct ScreenKept {
    platform::Rect screen = GetDesktop().GetRect();
    ~ScreenKept() {
        SetDeviceFormatQueries(DeviceFormatQueries{});
        GetDesktop().SetRect(screen);
    }
};

TEST_F(SystemWndTest, ADisplayChangeBuildsTheOpenWindowAgainFromTheNewDevice) {
    ScreenKept kept;
    DeviceFormatQueries queries;
    ResetSwitchingAdapters();
    queries.adapters = CurrentAdapters;
    queries.changeScreenMode = ChangeModeAndRestoreOwners;
    SetDeviceFormatQueries(queries);
    GetDesktop().SetRect(platform::Rect{0, 0, 1280, 1024});
    Block().WinX = 1280;
    Block().WinY = 1024;
    OpenSystemWnd();
    ASSERT_TRUE(IsSystemWndOpen());
    Window().SetWindowPos(0, 1280 - Window().Width() - 10, 1024 - Window().Height() - 10, 0, 0, vanta::kNoSize);
    ASSERT_EQ(Mng().Rows(0)[2].value, 1);
    ASSERT_EQ(Mng().List(0).count, 2);
    Next(0, 2);  // 1280 x 1024 -> 800 x 600
    ClickControl(Window(), kSystemApplyId);

    EXPECT_EQ(Block().WinX, 800);
    ASSERT_TRUE(IsSystemWndOpen());
    const platform::Rect placed = Window().GetAbsRect();
    EXPECT_LE(placed.right, 800);
    EXPECT_LE(placed.bottom, 600);
    EXPECT_EQ(Mng().List(0).count, 3);  // the new device's modes
    EXPECT_EQ(Mng().Rows(0)[2].value, 0);
    // OK closes the rebuilt window as it would the first.
    ClickControl(Window(), kSystemOkId);
    EXPECT_FALSE(IsSystemWndOpen());
}

// The tooltip and voice switches take effect with the apply, both ways.
TEST_F(SystemWndTest, TooltipsAndVoicesFollowTheirRowsAtOnce) {
    vanta::CToolTip* tips = Desktop().ToolTip();
    ASSERT_NE(tips, nullptr);
    tips->SetEnabled(1);
    Block().SettingsFlags &= ~kSettingsToolTip;
    Block().SettingsFlags2 |= kSettings2VCOn;
    GetVoiceManager().SetMute(0);
    OpenSystemWnd();
    ASSERT_EQ(Mng().Rows(0)[19].value, 0);
    Next(0, 19);  // tooltips off
    SelectTab(2);
    ASSERT_EQ(Mng().Rows(2)[4].value, 0);
    Next(2, 4);  // voices off
    ClickControl(Window(), kSystemApplyId);
    EXPECT_FALSE(tips->IsEnabled());
    EXPECT_TRUE(GetVoiceManager().IsMuted());
    Next(2, 4);  // voices on again
    SelectTab(0);
    Next(0, 19);  // tooltips on again
    ClickControl(Window(), kSystemOkId);
    EXPECT_TRUE(tips->IsEnabled());
    EXPECT_FALSE(GetVoiceManager().IsMuted()) << "a voice switched back on is heard";
}

// The wheel scrolls the rows with the pointer over them, not elsewhere on
// the screen while the window is active.
TEST_F(SystemWndTest, TheWheelScrollsTheRowsOnlyOverThem) {
    OpenSystemWnd();
    ASSERT_EQ(Window().scrollPos[0], 0);
    const vanta::Rect r = Window().GetAbsRect();
    const int32_t outsideX = r.right + 20 < Desktop().Width() ? r.right + 20 : r.left - 20;
    hand_->Wheel(test_hand::At(outsideX, (r.top + r.bottom) / 2), -1);
    EXPECT_EQ(Window().scrollPos[0], 0) << "beside the window";
    hand_->Wheel(test_hand::At((r.left + r.right) / 2, r.top + 20), -1);
    EXPECT_EQ(Window().scrollPos[0], 0) << "above the rows, over the tabs";
    hand_->Wheel(Window().scrollBar, -1);
    EXPECT_EQ(Window().scrollPos[0], 1);
}

// Apply opens the posting icon only while logged in to the game server, and
// the posting switch closes it whatever the login.
TEST_F(SystemWndTest, ApplyOpensThePostingIconOnlyWhileLoggedInToTheGameServer) {
    int32_t opened = 0;
    int32_t closed = 0;
    RegisterWindowAction("OpenPostIconWnd", [&opened] { ++opened; });
    RegisterWindowAction("ClosePostIconWnd", [&closed] { ++closed; });
    const int32_t login = GetGameLoginState();
    OpenSystemWnd();
    SetGameLoginState(0);
    ClickControl(Window(), kSystemApplyId);
    EXPECT_EQ(opened, 0) << "no game server login";
    SetGameLoginState(kSessionLoggedIn);
    ClickControl(Window(), kSystemApplyId);
    EXPECT_EQ(opened, 1);
    Block().OptionValues[43] = 1;  // "SNS": posting off
    ClickControl(Window(), kSystemApplyId);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    Block().OptionValues[43] = 0;
    SetGameLoginState(login);
    RegisterWindowAction("OpenPostIconWnd", [] {});
    RegisterWindowAction("ClosePostIconWnd", [] {});
}

TEST_F(SystemWndTest, TheWindowAlphasReachEveryWindowsFrameColours) {
    OpenSystemWnd();
    CSystemWnd& w = Window();
    ASSERT_EQ(Block().InactiveWinAlpha, 192);
    ASSERT_EQ(Block().ActiveWinAlpha, 255);
    w.Draw();
    EXPECT_EQ(w.backColour, 0xC0C0C0C0u) << "the file's inactive alpha 192";
    EXPECT_EQ(w.activeColour, 0xFFFFFFFFu);
    // The first two sliders of the display tab are the inactive and the
    // active alpha: a press right of a thumb raises it by one, left lowers it.
    const auto pressBeside = [&](vanta::CSlider& slider, int32_t side) {
        const vanta::Rect r = slider.GetAbsRect();
        hand_->Click(test_hand::At(side > 0 ? r.right - 1 : r.left + 1, (r.top + r.bottom) / 2));
    };
    for (int i = 0; i < 3; ++i) pressBeside(w.sliders[0], +1);
    for (int i = 0; i < 2; ++i) pressBeside(w.sliders[1], -1);
    ClickControl(w, kSystemApplyId);
    ASSERT_EQ(Block().InactiveWinAlpha, 195);
    ASSERT_EQ(Block().ActiveWinAlpha, 253);
    w.Draw();
    EXPECT_EQ(w.backColour, 0xC3C3C3C3u) << "inactive alpha 195";
    EXPECT_EQ(w.activeColour, 0xFDFDFDFDu) << "active alpha 253";
    // A window that keeps the active look takes the active alpha for both.
    w.activeLook = 1;
    w.Draw();
    EXPECT_EQ(w.backColour, 0xFDFDFDFDu);
    w.activeLook = 0;
}

TEST_F(SystemWndTest, TheLogFontSizeReachesTheOpenLogWindow) {
    const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
    const int32_t sizes[4] = {10, 12, 14, 16};
    const bool bitmap[4] = {};
    vanta::CreateFontSlots(faces, sizes, bitmap);
    RegisterChatLogWindow();
    ASSERT_TRUE(RunWindowAction("OpenChatLogWnd"));
    const CLogWin& log = CLogWin::Instance();
    constexpr int32_t kSlotOfSize[] = {1, 2, 0};  // a size past these keeps the font
    ASSERT_EQ(Block().LogFontSize, 0);
    EXPECT_EQ(log.bodyFont, vanta::GetTexFont(1)) << "size 0, the file's default, is font slot 1";
    OpenSystemWnd();
    constexpr int32_t kLogFontRow = 14;
    const int32_t choices = Mng().List(Mng().Rows(0)[kLogFontRow].list).count;
    ASSERT_GE(choices, 3);
    const CdxTexFont* expected = log.bodyFont;
    for (int32_t step = 1; step <= choices; ++step) {
        const int32_t size = step % choices;
        Next(0, kLogFontRow);
        ClickControl(Window(), kSystemApplyId);
        EXPECT_EQ(Block().LogFontSize, size);
        if (size < 3) expected = vanta::GetTexFont(kSlotOfSize[size]);
        EXPECT_EQ(log.bodyFont, expected) << "size " << size;
    }
    EXPECT_EQ(log.bodyFont, vanta::GetTexFont(1));
    CloseChatLogWnd();
    RegisterWindowAction("RefreshLogFontSize", nullptr);
    RegisterWindowAction("OpenChatLogWnd", nullptr);
    UnregisterGameWindow("LogWin");
    vanta::DestroyFontSlots();
}

// The glyph quads of one drawing of the window.
std::vector<vanta::DrawQuad2D> SystemWndGlyphQuads(CSystemWnd& window) {
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    window.Draw();
    list.End();
    std::vector<vanta::DrawQuad2D> glyphs;
    bool glyphPage = false;
    for (const vanta::DrawCommand2D& c : list.Recorded()) {
        if (c.kind == vanta::DrawCommand2D::Kind::Texture) glyphPage = c.texture.glyphs != nullptr;
        if (c.kind == vanta::DrawCommand2D::Kind::Quads && glyphPage) glyphs.insert(glyphs.end(), c.quads.begin(), c.quads.end());
    }
    return glyphs;
}

// The client's window stands away from the screen's corner (the hand's main
// window): the labels and values are still drawn inside the options window,
// in its rows.
TEST_F(SystemWndTest, TextsAreDrawnInTheirRowsWhereverTheClientWindowStands) {
    const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
    const int32_t sizes[4] = {10, 12, 12, 12};
    const bool bitmap[4] = {};
    vanta::CreateFontSlots(faces, sizes, bitmap);
    ASSERT_TRUE(RunWindowAction("OpenSystemWnd"));
    const vanta::Rect client = Window().GetAbsRect();
    vanta::Rect outer{};  // with the caption, where the title is written
    Window().GetWindowRect(&outer);
    const std::vector<vanta::DrawQuad2D> glyphs = SystemWndGlyphQuads(Window());
    // The title, the heading, thirteen row labels and the values of the visible rows.
    ASSERT_GT(glyphs.size(), 100u) << "the sample texts give every row a label";
    for (const vanta::DrawQuad2D& q : glyphs) {
        EXPECT_GE(q.x, outer.left);
        EXPECT_LE(q.x + q.width, outer.right + 1);
        EXPECT_GE(q.y, outer.top);
        EXPECT_LE(q.y, outer.bottom);
    }
    // The heading starts at the window's (9, 28), the first row's label at (9, 72).
    const auto startsAt = [&](int32_t x, int32_t y) {
        return std::any_of(glyphs.begin(), glyphs.end(), [&](const vanta::DrawQuad2D& q) {
            return q.x == static_cast<float>(client.left + x) && q.y == static_cast<float>(client.top + y);
        });
    };
    EXPECT_TRUE(startsAt(9, 28));
    EXPECT_TRUE(startsAt(9, 72));
    CloseSystemWnd();
    vanta::DestroyFontSlots();
}

TEST_F(SystemWndTest, ThePrivilegeNoticeOpensOnceAndIsCentred) {
    ASSERT_TRUE(RunWindowAction("TogglePrivilegeWnd"));  // the shortcut menu's entry
    ASSERT_TRUE(IsPrivilegeWndOpen());
    CPrivilegeWnd& w = CPrivilegeWnd::Instance();
    EXPECT_EQ(w.Width(), 280);
    EXPECT_EQ(w.rect.left, (1024 - 280) / 2);
    EXPECT_EQ(std::u16string(w.text.GetText()), Text("GAME_PRIVILEGEWND_OTP"));
    w.SetWindowPos(0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(RunWindowAction("TogglePrivilegeWnd"));  // open again: centred again
    EXPECT_EQ(w.rect.left, (1024 - 280) / 2);
    EXPECT_TRUE(IsPrivilegeWndOpen());
    ClosePrivilegeWnd();
    EXPECT_FALSE(IsPrivilegeWndOpen());
}

TEST(SystemOptions, SwitchingFullScreenMovesTheResolutionRowToTheFullScreenList) {
    GetClientSettings() = ClientSettings{};
    CSystemMng mng;
    DisplayModeSource display;
    display.modes = {{800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}, {1280, 1024, 32}, {2560, 1440, 32}};
    display.desktopWidth = 1920;
    display.desktopHeight = 1080;
    mng.Build(display);
    EXPECT_EQ(mng.List(0).count, 5);
    EXPECT_EQ(mng.List(1).count, 3);  // distinct sizes within the desktop
    EXPECT_EQ(mng.Rows(0)[2].list, 1);
    mng.SelectNextChoice(0, 0);  // row 1: windowed -> full screen
    EXPECT_EQ(mng.Rows(0)[1].value, 1);
    EXPECT_EQ(mng.Rows(0)[2].list, 0);
    EXPECT_EQ(mng.Rows(0)[2].value, 1);  // the first window size of at least 1024 x 768
    EXPECT_EQ(mng.Rows(0)[2].applied, -1);
    // An empty list does not move: list 25 has no items, list 7 one.
    EXPECT_EQ(mng.List(25).count, 0);
    EXPECT_EQ(mng.List(7).count, 1);
    EXPECT_EQ(mng.List(19).count, 4);
}

TEST(SystemOptions, TooltipKeysFollowTheLabelKeys) {
    EXPECT_EQ(SystemOptionTooltipKey("GAME_SYS_RENDER1_4"), "GAME_SYS_TIP_D_0_4");
    EXPECT_EQ(SystemOptionTooltipKey("GAME_SYS_CTRL_17"), "GAME_SYS_TIP_O_0_17");
    EXPECT_EQ(SystemOptionTooltipKey("GAME_SYS_SND_5"), "GAME_SYS_TIP_S_0_5");
    EXPECT_EQ(SystemOptionTooltipKey("GAME_SYS_SNS_9"), "GAME_SYS_TIP_SNS_0_9");
    EXPECT_EQ(SystemOptionTooltipKey("GAME_SYS_RENDER_TAG0"), "");
}

}  // namespace
