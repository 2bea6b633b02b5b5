#include "app/device3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/device_resource_owners.h"
#include "app/main_wnd_proc.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "app/tests/device_test_support.h"
#include "chara/chara_manager.h"
#include "engine3d/render_target.h"
#include "core/ui/render_device.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/draw_object.h"
#include "engine3d/draw_list.h"
#include "engine3d/shader_cache.h"
#include "engine3d/toon_texture.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/clock.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_system.h"

namespace device3d_tests {

using namespace platform;
using namespace platform::gfx;

// Shared by draw objects and hooks so that their relative order is visible. The fixture empties it
// before each test body runs.
std::vector<std::string> g_events;

// A draw object that notes every device event.
class NotingDrawObject : public CDrawObject {
public:
    explicit NotingDrawObject(std::string name, bool failRestore = false)
        : name_(std::move(name)), failRestore_(failRestore) {}
    // Init and delete leave no event, so the expected lists in the tests hold only restore and
    // invalidate entries.
    bool InitDeviceObjects() override { return true; }
    bool DeleteDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override {
        g_events.push_back(name_ + " restore");
        return !failRestore_;
    }
    bool InvalidateDeviceObjects() override {
        g_events.push_back(name_ + " invalidate");
        return true;
    }

private:
    std::string name_;
    bool failRestore_;
};

// Replaces only the modes; devices, capabilities and multisample types stay those of the first
// default adapter.
HeadlessAdapter Adapter(std::vector<DisplayMode> modes) {
    HeadlessAdapter adapter = HeadlessConfig::Default().adapters[0];
    adapter.modes = std::move(modes);
    return adapter;
}

// A main window on a headless window system, the device archives and a
// Direct3D object made from a configuration the test sets.
class Device3DTest : public ::testing::Test {
protected:
    // The lambda reads config_ when CreateDirect3D asks for an object, not here, so a test can
    // still change config_ in its body before that call. Ownership of the object goes to the
    // caller; d3d_ only observes it and is null until the first creation.
    Device3DTest()
        : backend_(new HeadlessWindowBackend()), windows_(std::unique_ptr<WindowBackend>(backend_)),
          scopedWindows_(windows_), scopedClock_(clock_),
          factory_([this] {
              auto d3d = std::make_unique<HeadlessDirect3D>(config_);
              d3d_ = d3d.get();
              return d3d;
          }) {
        WindowClass wc;
        wc.name = kClassName;
        wc.proc = MainWndProc;
        windows_.RegisterClass(wc);
        // The rectangle is the wanted client area: 1124 - 100 = 1024 by 868 - 100 = 768.
        // AdjustWindowRectEx then grows it by the frame, so the client area, and with it the back
        // buffer, comes out at 1024 x 768.
        Rect rect{100, 100, 1124, 868};
        AdjustWindowRectEx(rect, kMainWindowStyle, false, 0);
        window_ = windows_.CreateWindowEx(0, kClassName, kCaption, kMainWindowStyle, rect);
        ShellState& shell = GetShellState();
        shell.mainWindow = window_;
        windows_.GetWindowRect(window_, shell.windowRect);
        windows_.GetClientRect(window_, shell.clientRect);
        // Size handling compares with and returns to the saved rectangles, so they must start out
        // equal to the real ones.
        shell.savedWindowRect = shell.windowRect;
        shell.savedClientRect = shell.clientRect;
        // The settings are global and device selection writes to them, so each test starts again
        // from 1024 x 768 at 32 bits without antialiasing.
        SettingsBlock& s = GetClientSettings().block;
        s.FullX = 1024;
        s.FullY = 768;
        s.FullBPP = 32;
        s.WinX = 1024;
        s.WinY = 768;
        s.AntiAlias = 0;
        g_events.clear();
    }
    // The release runs in the body because members are destroyed after it, and the device still
    // needs the window system and archives at that point. Hooks and shell flags are global and
    // would otherwise reach the next test.
    ~Device3DTest() override {
        ReleaseDirect3D();
        ClearDeviceResourceHooks();
        GetShellState().mainWindow = {};
        GetShellState().shutdownDone = false;
    }

    // The device list and a ready device on the main window.
    void Create() {
        // The two calls report success differently: CreateDirect3D returns 1, CreateDevice3D
        // returns 0. A failed ASSERT here leaves only this helper, not the calling test, which
        // carries on without a device.
        ASSERT_EQ(CreateDirect3D(true), 1);
        SetDeviceWindow(window_);
        ASSERT_EQ(CreateDevice3D(), 0);
    }
    // Looks the device up on every call, since a rebuild replaces it; a pointer kept across a
    // rebuild would dangle.
    HeadlessDevice* HDevice() { return dynamic_cast<HeadlessDevice*>(GetEngineDevice()); }
    bool Logged(const std::u16string& line) {
        const auto& lines = GetDeviceLogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Counts over the whole log, so a test that wants only its own lines subtracts a count taken
    // earlier.
    size_t CountLogged(const std::u16string& line) {
        const auto& lines = GetDeviceLogLines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

    // Members are built in this order and destroyed in reverse. The archives come first so that
    // they outlive everything else, backend_ must be set before windows_ takes ownership of it,
    // and each scoped object follows what it refers to.
    device_test::DeviceArchives archives_;
    HeadlessWindowBackend* backend_;
    WindowSystem windows_;
    ScopedWindowSystem scopedWindows_;
    ManualClock clock_;
    ScopedClock scopedClock_;
    HeadlessConfig config_ = HeadlessConfig::Default();
    HeadlessDirect3D* d3d_ = nullptr;
    ScopedDirect3DFactory factory_;
    WindowHandle window_;
};

TEST_F(Device3DTest, ModesBelow1024By768AreDroppedAndTheRestSortedByFormatThenSize) {
    // Four modes go in and two stay: 800 x 600 is dropped, and the two 1280 x 720 entries merge
    // because the refresh rate does not count. 1024 x 600 and 1280 x 720 stay, so a height below
    // 768 alone does not drop a mode.
    config_.adapters = {Adapter({{800, 600, 60, D3DFMT_X8R8G8B8},
                                 {1280, 720, 60, D3DFMT_X8R8G8B8},
                                 {1024, 600, 75, D3DFMT_R5G6B5},
                                 {1280, 720, 75, D3DFMT_X8R8G8B8}})};  // the same mode at another rate
    ASSERT_EQ(CreateDirect3D(true), 1);
    const DeviceInfo* device = GetCurrentDeviceInfo();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->modes.size(), 2u);
    EXPECT_EQ(device->modes[0].format, D3DFMT_R5G6B5);  // 23 before 22
    EXPECT_EQ(device->modes[1].width, 1280u);
    EXPECT_EQ(device->modes[1].depthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(device->modes[1].behavior, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_EQ(device->deviceType, D3DDEVTYPE_HAL);
}

TEST_F(Device3DTest, ListsAreClampedToTheirBounds) {
    std::vector<DisplayMode> modes;
    // Widths run from 1024 to 1323, so no mode is dropped as too small or merged as a duplicate,
    // and only the limit can shorten the list.
    for (uint32_t i = 0; i < 300; ++i) modes.push_back({1024 + i, 768, 60, D3DFMT_X8R8G8B8});
    config_.adapters.assign(12, Adapter(modes));
    ASSERT_EQ(CreateDirect3D(true), 1);
    EXPECT_EQ(GetAdapterInfos().size(), kMaxAdapters);
    EXPECT_EQ(GetCurrentDeviceInfo()->modes.size(), kMaxDistinctModes);
}

TEST_F(Device3DTest, FullScreenChoiceFallsBackToTheLastLargeModeAndItsDepth) {
    config_.adapters = {Adapter({{1024, 768, 60, D3DFMT_X8R8G8B8}, {1280, 1024, 60, D3DFMT_X8R8G8B8}})};
    // Neither mode has 16 bits, so the search finds no match and ends on index 1, the last one.
    // The choice is written back to the settings, which is why the depth turns into 32 and the
    // size into 1280 x 1024.
    GetClientSettings().block.FullBPP = 16;
    ASSERT_EQ(CreateDirect3D(true), 1);
    const DeviceInfo* device = GetCurrentDeviceInfo();
    EXPECT_EQ(device->currentMode, 1u);
    EXPECT_EQ(GetClientSettings().block.FullBPP, 32);
    EXPECT_EQ(GetClientSettings().block.FullX, 1280);
    EXPECT_EQ(GetClientSettings().block.FullY, 1024);
}

TEST_F(Device3DTest, FullScreenChoiceStopsAtTheFirstLargeModeOfTheAskedDepth) {
    ASSERT_EQ(CreateDirect3D(true), 1);
    const DeviceInfo* device = GetCurrentDeviceInfo();
    // 16-bit modes sort ahead of 32-bit ones, so this also shows that the search passes over them
    // when the settings ask for 32 bits.
    const ModeInfo& mode = device->modes[device->currentMode];
    EXPECT_EQ(mode.width, 1024u);
    EXPECT_EQ(mode.height, 768u);
    EXPECT_EQ(mode.format, D3DFMT_X8R8G8B8);
}

TEST_F(Device3DTest, VertexProcessingFollowsTheCapabilities) {
    struct Case {
        const char* name;
        uint32_t devCaps;
        uint32_t vertexShader;
        uint32_t behavior;
        size_t vertexErrors;
    };
    // Hardware processing needs both transform and lighting and vertex shaders. Without the first,
    // the shader version is never complained about; with it but without shaders, the hardware
    // attempts log an error and software is used in the end.
    const Case cases[] = {
        {"hardware with shaders", D3DDEVCAPS_HWTRANSFORMANDLIGHT, VertexShaderVersion(1, 1),
         D3DCREATE_HARDWARE_VERTEXPROCESSING, 0},
        {"no transform and lighting, no shaders", 0, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0},
        {"transform and lighting without shaders", D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0,
         D3DCREATE_SOFTWARE_VERTEXPROCESSING, 2},  // both attempts log
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_ = HeadlessConfig::Default();
        config_.adapters[0].modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
        // Keeps the HAL device alone, with a single mode, so that the number of logged errors
        // belongs to one device and mode.
        config_.adapters[0].devices.resize(1);
        config_.adapters[0].devices[0].devCaps = c.devCaps;
        config_.adapters[0].devices[0].vertexShaderVersion = c.vertexShader;
        const size_t before = CountLogged(u"VertexShaderVersion Err\n");
        ASSERT_EQ(CreateDirect3D(true), 1);
        EXPECT_EQ(GetCurrentDeviceInfo()->modes[0].behavior, c.behavior);
        EXPECT_EQ(CountLogged(u"VertexShaderVersion Err\n") - before, c.vertexErrors);
        // The next case needs a new Direct3D object, since config_ is only read when one is made.
        ReleaseDirect3D();
    }
}

TEST_F(Device3DTest, DeviceListFailuresNameTheirCause) {
    ASSERT_EQ(CreateDirect3D(true), 1);
    // The object already exists, so its own configuration is edited instead of config_. Each
    // change stays in force for the steps below: the missing mode is reported even though windowed
    // rendering is still off, so it takes precedence.
    for (DeviceCaps& caps : d3d_->Config().adapters[0].devices) caps.caps2 = 0;
    EXPECT_EQ(BuildDeviceList(), static_cast<int32_t>(0x82000004u));  // nothing renders in a window
    d3d_->Config().adapters[0].modes = {{800, 600, 60, D3DFMT_X8R8G8B8}};
    EXPECT_EQ(BuildDeviceList(), static_cast<int32_t>(0x82000003u));  // no device keeps a mode
    d3d_->Config().adapters.clear();
    EXPECT_EQ(BuildDeviceList(), static_cast<int32_t>(0x82000003u));
}

TEST_F(Device3DTest, OnlyTheReferenceDeviceInAWindowIsChosen) {
    // Clearing the flag on the first device only leaves the reference device as the one that can
    // render in a window.
    config_.adapters[0].devices[0].caps2 = 0;
    ASSERT_EQ(CreateDirect3D(true), 1);
    EXPECT_EQ(GetCurrentDeviceInfo()->deviceType, D3DDEVTYPE_REF);
}

TEST_F(Device3DTest, AChosenMultisampleLevelIsKept) {
    struct Case {
        int32_t antiAlias;
        std::vector<MultiSampleType> offered;
        MultiSampleType expected;
    };
    // Level 1 asks for 2 samples and level 2 for 4. A level that is not offered falls back to the
    // lower one that is, and to none when there is none.
    const Case cases[] = {
        {2, {D3DMULTISAMPLE_2_SAMPLES}, D3DMULTISAMPLE_2_SAMPLES},  // 4 missing: 2 stays
        {2, {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES}, D3DMULTISAMPLE_4_SAMPLES},
        {1, {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES}, D3DMULTISAMPLE_2_SAMPLES},
        {2, {}, D3DMULTISAMPLE_NONE},
        {0, {D3DMULTISAMPLE_2_SAMPLES}, D3DMULTISAMPLE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.antiAlias);
        // Both the offered types and the setting must be in place before Create, which picks the
        // multisample type for the device.
        config_.adapters[0].multiSampleTypes = c.offered;
        GetClientSettings().block.AntiAlias = c.antiAlias;
        Create();
        EXPECT_EQ(HDevice()->Parameters().multiSampleType, c.expected);
        ReleaseDirect3D();
    }
}

TEST_F(Device3DTest, CreationLoadsTheShadersSetsTheViewportAndRestoresDrawObjects) {
    // Made before the device, because creation itself must restore them. They are in the draw
    // object list from construction on; no test registers them by hand.
    NotingDrawObject first("first");
    NotingDrawObject second("second");
    Create();
    EXPECT_TRUE(IsDeviceReady());
    EXPECT_TRUE(IsDeviceActive());
    EXPECT_EQ(HDevice()->BehaviorFlags(), D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    const dxDeviceWrapper* wrapper = GetDeviceWrapper();
    // All four slots of both kinds must be filled, although the default archive holds four vertex
    // shaders and just one pixel shader file.
    for (uint32_t slot : {0u, 1u, 2u, 3u}) EXPECT_NE(dxMHVSCache::Find(slot).Get(), nullptr) << slot;
    for (uint32_t slot : {0u, 1u, 2u, 3u}) EXPECT_NE(dxMHPSCache::Find(slot).Get(), nullptr) << slot;
    EXPECT_EQ(GetDeviceViewport(), (Viewport{0, 0, 1024, 768, 0.0f, 1.0f}));
    ASSERT_NE(GetToonTexture(), nullptr);
    {
        // The ramp's texels come from TOON.BMP (every byte 0x80: grey).
        platform::gfx::LockedRect locked;
        ASSERT_EQ(GetToonTexture()->LockRect(0, &locked, nullptr, 0), 0);
        const auto* texels = static_cast<const uint32_t*>(locked.bits);
        // The bitmap has 24 bits and no alpha, so the alpha byte is filled in as 0xff and the
        // three 0x80 bytes give 0xff808080.
        EXPECT_EQ(texels[0], 0xff808080u);
        EXPECT_EQ(texels[1], 0xff808080u);
        GetToonTexture()->UnlockRect(0);
    }
    EXPECT_TRUE(IsSinglePassBlendSupported());
    EXPECT_TRUE(GetDesktop().HasFadeTexture());
    EXPECT_EQ(wrapper->modelCache.Limit(), 50'000'000u);
    EXPECT_EQ(wrapper->motionCache.Limit(), 100'000'000u);
    EXPECT_EQ(g_events, (std::vector<std::string>{"second restore", "first restore"}));  // newest first
    // Creation replaces the style the window was opened with and gives it a region; both change
    // again in full screen.
    EXPECT_EQ(windows_.GetWindowStyle(window_), kDeviceWindowedStyle);
    EXPECT_TRUE(windows_.GetWindowRegion(window_).has_value());
}

TEST_F(Device3DTest, APatternedFadeFillsItsTextureAndDrawsItOverTheDesktop) {
    Create();
    CDesktop& desktop = GetDesktop();
    desktop.SetRect(GetShellState().clientRect);
    desktop.SetCreated(true);
    ASSERT_TRUE(desktop.HasFadeTexture());
    desktop.StartFade(2, 1.0f, 0, 3);  // pattern 3 fading out: alpha grows downwards
    desktop.AdvanceFade(0.5f);
    desktop.AdvanceFade(0.0f);
    ASSERT_TRUE(GetDrawList2D().Begin());
    desktop.DrawFade();
    // Taken between Begin and End, while the texture that DrawFade selected is still the current
    // one.
    const std::shared_ptr<platform::gfx::Texture> texture = GetDrawList2D().CurrentTexture();
    GetDrawList2D().End();
    ASSERT_NE(texture, nullptr);
    platform::gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), 0);
    const auto* rows = static_cast<const uint8_t*>(locked.bits);
    const uint32_t top = *reinterpret_cast<const uint32_t*>(rows);
    // Row 255 is reached through the pitch, because a row may be longer than its texels. Both
    // texels are copied out before UnlockRect, after which the pointer may no longer be used.
    const uint32_t bottom = *reinterpret_cast<const uint32_t*>(rows + 255 * locked.pitch);
    texture->UnlockRect(0);
    EXPECT_LT(top >> 24, bottom >> 24);
    EXPECT_EQ(top & 0xffffffu, 0u);  // a black fade
    // Ten seconds is well past the fade's length of 1.0, so the fade is over before the desktop,
    // which is global, is put back to not created.
    desktop.AdvanceFade(10.0f);
    desktop.AdvanceFade(0.0f);
    desktop.SetCreated(false);
    // Released here to check that the fade texture goes too. The fixture releases again
    // afterwards, so ReleaseDirect3D must accept repeated calls.
    ReleaseDirect3D();
    EXPECT_FALSE(desktop.HasFadeTexture());
}

TEST_F(Device3DTest, OptionalShadersMayBeMissingButNotBroken) {
    device_test::DeviceFiles files;
    files.shaders["rigid_toon.vsh"] = "vs.1.1\n";
    // The archives have to be rewritten before Create, since creation reads the shaders from them.
    // Slot 1000 is filled from the added file; slot 1001 has no file and stays empty without
    // failing creation.
    ASSERT_TRUE(archives_.Rewrite(files));
    Create();
    EXPECT_NE(dxMHVSCache::Find(1000).Get(), nullptr);
    EXPECT_EQ(dxMHVSCache::Find(1001).Get(), nullptr);
    ReleaseDirect3D();

    files.shaders["rigid_toon.vsh"] = "";  // present, but yields no shader
    ASSERT_TRUE(archives_.Rewrite(files));
    // The steps of Create are written out because that helper asserts success, while here creation
    // must fail.
    ASSERT_EQ(CreateDirect3D(true), 1);
    SetDeviceWindow(window_);
    EXPECT_NE(CreateDevice3D(), 0);  // the HAL fails, then the REF fallback fails the same way
    EXPECT_TRUE(Logged(u"rigid_toon.vsh Load err\n"));
    EXPECT_FALSE(IsDeviceReady());
}

TEST_F(Device3DTest, MissingToonTextureFailsCreation) {
    device_test::DeviceFiles files;
    // The texture archive is still written and opened, only without entries, so the failure comes
    // from the missing texture and not from a missing archive.
    files.textures.clear();
    ASSERT_TRUE(archives_.Rewrite(files));
    ASSERT_EQ(CreateDirect3D(true), 1);
    SetDeviceWindow(window_);
    EXPECT_NE(CreateDevice3D(), 0);
    EXPECT_TRUE(Logged(u"toon.bmp Load err\n"));
}

TEST_F(Device3DTest, AFailingHalDeviceFallsBackToTheReferenceDevice) {
    ASSERT_EQ(CreateDirect3D(true), 1);
    SetDeviceWindow(window_);
    // Possible only after CreateDirect3D, which sets d3d_. The failure is used up by the HAL
    // attempt, so the attempt on the reference device succeeds and the call as a whole returns 0.
    d3d_->FailCreateDevice(D3DERR_NOTAVAILABLE);
    ASSERT_EQ(CreateDevice3D(), 0);
    EXPECT_EQ(GetCurrentDeviceInfo()->deviceType, D3DDEVTYPE_REF);
    EXPECT_TRUE(IsDeviceReady());
}

TEST_F(Device3DTest, LostDeviceIsLeftAloneUntilItCanBeResetThenRebuilt) {
    Create();
    // Made after the device, so no restore from creation is in the event list and the list can be
    // checked as empty while the device is lost.
    NotingDrawObject object("object");
    // A weak reference is essential: a shared one would keep the old device alive, and the rebuild
    // refuses to go on while anyone else holds it.
    std::weak_ptr<Device> first = GetDeviceWrapper()->device;
    HDevice()->SetLost(true);
    EXPECT_NE(TestDeviceCooperative(), 0);
    EXPECT_EQ(GetDeviceWrapper()->device, first.lock());  // nothing rebuilt while lost
    EXPECT_TRUE(g_events.empty());

    HDevice()->SetLost(false);  // now waiting for a reset
    EXPECT_EQ(TestDeviceCooperative(), 0);
    EXPECT_TRUE(first.expired());  // a new device, not a reset of the old one
    EXPECT_TRUE(IsDeviceReady());
    EXPECT_EQ(g_events, (std::vector<std::string>{"object invalidate", "object restore"}));
    // Once rebuilt, the device passes the test at once and no second rebuild is needed.
    EXPECT_EQ(TestDeviceCooperative(), 0);
}

// A window preview's texture goes with the lost device and is made again, at
// its size, on the device that replaces it.
TEST_F(Device3DTest, APreviewSlotsTextureIsMadeAgainWhenTheLostDeviceComesBack) {
    Create();
    ASSERT_TRUE(CCharaMngForCli::Create());
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager->GetPreviewSlot(1), nullptr);
    // A copy is changed and handed back through SetPreviewSlot, which leaves the manager and this
    // test sharing one render target.
    CCharaMngForCli::PreviewSlot slot = *manager->GetPreviewSlot(1);
    slot.target = std::make_shared<dxRenderTarget>();
    ASSERT_TRUE(slot.target->Create(GetEngineDevice(), 128, 64, platform::gfx::D3DFMT_A8R8G8B8,
                                    platform::gfx::D3DFMT_D24S8));
    manager->SetPreviewSlot(1, slot);
    const std::weak_ptr<platform::gfx::Texture> before = slot.target->GetTexture();
    // Drops the test's own reference. The texture must survive this, which shows that the manager
    // keeps the target and that its later expiry comes from the lost device alone.
    slot.target.reset();
    ASSERT_FALSE(before.expired());
    HDevice()->SetLost(true);
    EXPECT_NE(TestDeviceCooperative(), 0);
    HDevice()->SetLost(false);
    ASSERT_EQ(TestDeviceCooperative(), 0);
    const dxRenderTarget& target = *manager->GetPreviewSlot(1)->target;
    EXPECT_TRUE(before.expired()) << "the lost device's texture was let go";
    EXPECT_TRUE(target.IsCreated()) << "made again after the reset";
    EXPECT_NE(target.GetTexture(), nullptr);
    EXPECT_EQ(target.Width(), 128u);
    EXPECT_EQ(target.Height(), 64u);
    CCharaMngForCli::Destroy();
}

TEST_F(Device3DTest, RebuildRefusesWhileSomeoneStillHoldsTheOldDevice) {
    Create();
    // The second owner makes the rebuild fail, as the old device cannot go away. It is a local of
    // the test body, so it is gone before the fixture releases Direct3D.
    std::shared_ptr<Device> held = GetDeviceWrapper()->device;
    GetShellState().shutdownDone = true;  // the failure must not tear the test down
    EXPECT_EQ(RebuildDevice(), E_FAIL);
    EXPECT_TRUE(Logged(u"RebuildDevice Err\n"));
}

TEST_F(Device3DTest, MovingWithoutResizingKeepsTheDeviceAndResizingResetsIt) {
    Create();
    // Drops the calls recorded during creation, so that the counts below cover only the moves and
    // size changes.
    HDevice()->ClearCalls();
    Rect rect;
    windows_.GetWindowRect(window_, rect);
    windows_.SendMessage(window_, WM_ENTERSIZEMOVE, 0, 0);
    windows_.SetWindowPos(window_, ZOrder::kTop, rect.left + 50, rect.top + 20, 0, 0, SWP_NOSIZE);
    windows_.SendMessage(window_, WM_EXITSIZEMOVE, 0, 0);
    // Counts from the last ClearCalls on, through the current device. A reset keeps the device
    // object and its record; a rebuild would replace it and the count would start over.
    auto resets = [&] {
        const auto& calls = HDevice()->Calls();
        return std::count_if(calls.begin(), calls.end(), [](const RecordedCall& c) { return c.name == "Reset"; });
    };
    EXPECT_EQ(resets(), 0);

    windows_.SendMessage(window_, WM_ENTERSIZEMOVE, 0, 0);
    // Width and height are those of the whole window. Taking 200 and 100 off the frame takes the
    // same off the client area: 1024 - 200 = 824 and 768 - 100 = 668, the sizes expected below.
    windows_.SetWindowPos(window_, ZOrder::kTop, 0, 0, rect.Width() - 200, rect.Height() - 100, SWP_NOMOVE);
    EXPECT_EQ(windows_.SendMessage(window_, WM_EXITSIZEMOVE, 0, 0), 0);
    EXPECT_EQ(resets(), 1);
    EXPECT_TRUE(IsDeviceReady());
    EXPECT_EQ(GetBackBufferDesc().width, 824u);
    EXPECT_EQ(GetDeviceViewport().height, 668u);
    EXPECT_EQ(GetShellState().savedClientRect.Width(), 824);
}

TEST_F(Device3DTest, ASizeChangeWhoseResetFailsTwiceEndsTheClient) {
    Create();
    // Two failures are needed: the first try at the new size and the second one after the window
    // has been put back. With one, the second try would succeed.
    HDevice()->FailNext("Reset", D3DERR_INVALIDCALL, 2);
    // With the flag already set, the end of the client does not tear down what the test still
    // uses.
    GetShellState().shutdownDone = true;
    Rect rect;
    windows_.GetWindowRect(window_, rect);
    windows_.SetWindowPos(window_, ZOrder::kTop, 0, 0, rect.Width() - 100, rect.Height(), SWP_NOMOVE);
    EXPECT_EQ(HandlePossibleSizeChange(), 1);
    // The window went back to its saved place before the second try.
    Rect after;
    windows_.GetWindowRect(window_, after);
    EXPECT_EQ(after, GetShellState().savedWindowRect);
}

TEST_F(Device3DTest, ToggleSwitchesTheDisplayModeAndWindowStyleBothWays) {
    Create();
    const Rect windowed = GetShellState().savedWindowRect;
    ToggleScreenMode();
    EXPECT_TRUE(IsFullScreen());
    EXPECT_TRUE(IsDeviceReady());
    EXPECT_EQ(windows_.GetWindowStyle(window_), kDeviceFullScreenStyle);
    EXPECT_FALSE(windows_.GetWindowRegion(window_).has_value());
    // An empty value stands for the desktop's own mode, so the assertion also shows that the
    // display was switched.
    ASSERT_EQ(windows_.GetDisplaySettings(), (Size{1024, 768}));
    EXPECT_EQ(HDevice()->Parameters().backBufferWidth, 1024u);
    // In full screen the whole window counts as client area, and the move command is swallowed
    // with 1, so the window cannot be dragged away.
    EXPECT_EQ(windows_.SendMessage(window_, WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_EQ(windows_.SendMessage(window_, WM_SYSCOMMAND, SC_MOVE, 0), 1);

    ToggleScreenMode();
    EXPECT_FALSE(IsFullScreen());
    EXPECT_FALSE(windows_.GetDisplaySettings().has_value());
    EXPECT_EQ(windows_.GetWindowStyle(window_), kDeviceWindowedStyle);
    Rect rect;
    windows_.GetWindowRect(window_, rect);
    // The saved rectangle must survive the time in full screen, or the window would come back in
    // another place or size.
    EXPECT_EQ(rect, windowed);
}

TEST_F(Device3DTest, LeavingFullScreenByMinimisingRestoresTheDesktopModeAndComesBack) {
    Create();
    ToggleScreenMode();
    ASSERT_TRUE(IsFullScreen());
    std::weak_ptr<Device> before = GetDeviceWrapper()->device;
    // The low word says the window becomes inactive and the high word that it is minimised. In
    // full screen this gives the desktop its mode back.
    windows_.SendMessage(window_, WM_ACTIVATE, MakeWParam(WA_INACTIVE, 1), 0);
    EXPECT_TRUE(windows_.IsIconic(window_));
    EXPECT_FALSE(windows_.GetDisplaySettings().has_value());
    // The window is restored before it is activated, so that the activation finds a window that is
    // no longer minimised and can go back to full screen.
    windows_.ShowWindow(window_, SW_RESTORE);
    windows_.SendMessage(window_, WM_ACTIVATE, MakeWParam(WA_ACTIVE, 0), 0);
    EXPECT_EQ(windows_.GetDisplaySettings(), (Size{1024, 768}));
    EXPECT_TRUE(before.expired());  // rebuilt
    EXPECT_TRUE(IsDeviceReady());
}

TEST_F(Device3DTest, ChangeScreenModeNeedsAListedMode) {
    Create();
    // No listed mode has this size, so the call fails before anything is switched and the window
    // stays windowed.
    EXPECT_EQ(ChangeScreenMode(true, 1111, 777, 32), E_FAIL);
    EXPECT_TRUE(Logged(u"Select DeviceInfoMode Err\n"));
    EXPECT_FALSE(IsFullScreen());
    // The depth takes part in the choice: 16 bits selects the R5G6B5 entry of this size.
    ASSERT_EQ(ChangeScreenMode(true, 1280, 1024, 16), 0);
    EXPECT_TRUE(IsFullScreen());
    const DeviceInfo* device = GetCurrentDeviceInfo();
    EXPECT_EQ(device->modes[device->currentMode].format, D3DFMT_R5G6B5);
    EXPECT_EQ(windows_.GetDisplaySettings(), (Size{1280, 1024}));
    ASSERT_EQ(ChangeScreenMode(false, 1280, 720, 32), 0);
    EXPECT_FALSE(IsFullScreen());
    EXPECT_EQ(GetBackBufferDesc().width, 1280u);
    EXPECT_EQ(GetBackBufferDesc().height, 720u);
}

TEST_F(Device3DTest, OwnersAreReleasedAndRestoredInTheirOrder) {
    Create();
    // Captures the pointer by value; it points to a string literal and so stays valid for as long
    // as the hooks do.
    auto note = [](const char* name) {
        return DeviceResourceHooks{[name] { g_events.push_back(std::string(name) + " invalidate"); },
                                   [name] { g_events.push_back(std::string(name) + " restore"); }};
    };
    // Registered as chara, ring, system, but called with ring first, so the order belongs to the
    // owners and not to registration. Release is not the reverse of restore either: ring precedes
    // chara in both.
    SetDeviceResourceHooks(DeviceResourceOwner::kCharaManager, note("chara"));
    SetDeviceResourceHooks(DeviceResourceOwner::kRingInfoWnd, note("ring"));
    SetDeviceResourceHooks(DeviceResourceOwner::kSystemWnd, note("system"));
    NotingDrawObject object("object");
    g_events.clear();
    ASSERT_EQ(RebuildDevice(), 0);
    // The system window has nothing to release, only to make again.
    EXPECT_EQ(g_events, (std::vector<std::string>{"object invalidate", "ring invalidate", "chara invalidate",
                                                  "object restore", "ring restore", "chara restore",
                                                  "system restore"}));
    EXPECT_TRUE(GetDrawList2D().IsCreated());
}

TEST_F(Device3DTest, CursorAndPaintHelpersOfTheWindowProcedure) {
    Create();
    EXPECT_EQ(windows_.SendMessage(window_, WM_SETCURSOR, 0, 0), 1);
    EXPECT_FALSE(backend_->SystemCursorVisible());
    // The device shows a cursor only when the hardware cursor is in use, while the system cursor
    // is hidden in either case.
    EXPECT_EQ(HDevice()->CursorShown(), IsHardwareCursor());
    windows_.SetCursorPos({300, 400});
    // The message carries 5, 5, but the device cursor goes to 300, 400: the position is read from
    // the window system, not from the message.
    windows_.SendMessage(window_, WM_MOUSEMOVE, 0, MakeLParam(5, 5));
    EXPECT_EQ(HDevice()->CursorPosition(), (Point{300, 400}));
    const uint32_t presents = HDevice()->PresentCount();
    windows_.SendMessage(window_, WM_PAINT, 0, 0);
    EXPECT_EQ(HDevice()->PresentCount(), presents);  // a ready device draws its own frames
}

TEST_F(Device3DTest, FullScreenCommandStoresTheModeAndReleasesTheLeftButton) {
    Create();
    windows_.SetForegroundWindow(window_);
    EXPECT_EQ(windows_.SendMessage(window_, WM_COMMAND, kCommandToggleScreen, 0), 0);
    EXPECT_TRUE(GetClientSettings().block.SettingsFlags & kSettingsFullScreenOn);
    Message msg;
    // The filter admits only the button release, so other queued messages cannot satisfy the
    // check, and removing it leaves none behind for the second toggle.
    ASSERT_TRUE(windows_.PeekMessage(msg, window_, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    windows_.SendMessage(window_, WM_COMMAND, kCommandToggleScreen, 0);
    EXPECT_FALSE(GetClientSettings().block.SettingsFlags & kSettingsFullScreenOn);
}

TEST_F(Device3DTest, RenderTargetFormatPicks) {
    Create();
    // This pick is separate from the depth format stored with a display mode, which is D16 in the
    // mode list test above.
    EXPECT_EQ(PickDepthStencilFormat(D3DFMT_X8R8G8B8), D3DFMT_D24S8);
    EXPECT_EQ(PickRenderTargetTextureFormat(D3DFMT_X8R8G8B8), D3DFMT_A8R8G8B8);
    // A format without a matching texture format gives D3DFMT_UNKNOWN, which a caller has to check
    // for.
    EXPECT_EQ(PickRenderTargetTextureFormat(D3DFMT_A4R4G4B4), D3DFMT_UNKNOWN);
}

}  // namespace device3d_tests
