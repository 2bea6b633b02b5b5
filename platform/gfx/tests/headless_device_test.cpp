/*
 * Exercises the headless Direct3D implementation through the same interface a client uses, then
 * checks the result through its recording and failure hooks. The fixture installs a window system
 * with one client window, and tests create devices on it that take their back buffer size from
 * that window. Calls made on a device are logged with arguments, target and result, so a test can
 * drive the plain Device pointer and read the log through LastDevice(), which gives the same
 * object. Other tests change the adapter configuration, inject errors or mark the device lost, and
 * check which calls are refused and what state remains.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/headless_direct3d.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_system.h"

namespace {

using namespace platform;
using namespace platform::gfx;

// A headless window system with one 800 x 600 client window.
class DeviceTest : public ::testing::Test {
protected:
    // installed_ is built from windows_, so windows_ has to be declared first. Destruction runs in
    // reverse: d3d_ goes first, then the installation ends, then the window system itself is
    // destroyed.
    DeviceTest()
        : windows_(std::make_unique<HeadlessWindowBackend>()), installed_(windows_) {
        // The class is registered under the name that CreateWindowEx asks for below, so this has
        // to come first.
        windows_.RegisterClass({u"VYR", 0, nullptr});
        Rect rect{0, 0, 800, 600};
        // Grows the rectangle from client size to outer size for the style used at creation.
        // Without this step the frame would be taken out of the 800 x 600 and the back buffer
        // sizes expected below would be smaller.
        AdjustWindowRectEx(rect, 0x00CA0000, false, 0);
        window_ = windows_.CreateWindowEx(0, u"VYR", u"vyr", 0x00CA0000, rect);
    }

    // Leaves the back buffer size and format at their defaults, so that device creation or a reset
    // fills them in from the window and the desktop.
    PresentParameters Windowed() const {
        PresentParameters p;
        p.windowed = true;
        p.swapEffect = D3DSWAPEFFECT_DISCARD;
        p.deviceWindow = window_;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = D3DFMT_D16;
        return p;
    }

    // Takes the parameters by value, so the sizes filled in by creation are lost to the caller; a
    // test that needs them calls d3d_.CreateDevice itself. The check is an EXPECT because ASSERT
    // macros cannot be used in a function that returns a value, so a failure here still returns
    // the pointer.
    std::shared_ptr<Device> CreateDevice(PresentParameters p) {
        std::shared_ptr<Device> device;
        EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_,
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &p, &device),
                  D3D_OK);
        return device;
    }

    // Reduces recorded calls to their names in call order, so a whole scene can be compared with
    // one list.
    static std::vector<std::string> Names(const std::vector<RecordedCall>& calls) {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.name);
        return names;
    }

    WindowSystem windows_;
    ScopedWindowSystem installed_;
    WindowHandle window_;
    HeadlessDirect3D d3d_;
};

// The version must match exactly: even the next higher number yields a null pointer rather than an
// interface.
TEST(Direct3DCreate, OnlyTheClientsInterfaceVersion) {
    EXPECT_NE(Direct3DCreate(D3D_SDK_VERSION), nullptr);
    EXPECT_EQ(Direct3DCreate(D3D_SDK_VERSION + 1), nullptr);
}

TEST_F(DeviceTest, AdaptersModesAndFormatChecksComeFromTheConfiguration) {
    ASSERT_EQ(d3d_.GetAdapterCount(), 1u);
    DisplayMode desktop;
    ASSERT_EQ(d3d_.GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop, (DisplayMode{1920, 1080, 60, D3DFMT_X8R8G8B8}));
    // The mode count is also the bound for the index: modes - 1 is the last valid one and modes
    // itself is refused. Adapter 1 is refused as well, because the count above is 1.
    const uint32_t modes = d3d_.GetAdapterModeCount(0);
    ASSERT_GT(modes, 0u);
    DisplayMode mode;
    EXPECT_EQ(d3d_.EnumAdapterModes(0, modes - 1, &mode), D3D_OK);
    EXPECT_EQ(d3d_.EnumAdapterModes(0, modes, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_.EnumAdapterModes(1, 0, &mode), D3DERR_INVALIDCALL);

    DeviceCaps caps;
    ASSERT_EQ(d3d_.GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.caps2 & D3DCAPS2_CANRENDERWINDOWED);
    // The low two bytes hold the major and minor version, so 0x0101 is 1.1. The high half marks
    // the shader kind, 0xFFFE for vertex and 0xFFFF for pixel, and the constants must keep it for
    // the comparison to work.
    EXPECT_GE(caps.vertexShaderVersion, 0xFFFE0101u);
    EXPECT_GE(caps.pixelShaderVersion, 0xFFFF0101u);

    EXPECT_EQ(d3d_.CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false), D3D_OK);
    // A4R4G4B4 is refused as a display and back buffer format, yet the table below accepts it for
    // a plain texture. The two queries answer separate questions.
    EXPECT_EQ(d3d_.CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4, false), D3DERR_NOTAVAILABLE);
    struct FormatCase {
        uint32_t usage;
        Format format;
        HResult expected;
    };
    // Each usage has its own set of formats. D16, for instance, is refused here with usage 0,
    // although it serves as a depth format elsewhere in these tests.
    const FormatCase formats[] = {
        {D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3D_OK},      {D3DUSAGE_DEPTHSTENCIL, D3DFMT_D32, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3D_OK},   {D3DUSAGE_RENDERTARGET, D3DFMT_A1R5G5B5, D3DERR_NOTAVAILABLE},
        {0, D3DFMT_A4R4G4B4, D3D_OK},                        {0, D3DFMT_D16, D3DERR_NOTAVAILABLE},
    };
    for (const auto& c : formats) {
        EXPECT_EQ(d3d_.CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, D3DRTYPE_TEXTURE, c.format),
                  c.expected)
            << c.format;
    }
    EXPECT_EQ(d3d_.CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16), D3D_OK);
    EXPECT_EQ(d3d_.CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true, D3DMULTISAMPLE_4_SAMPLES),
              D3D_OK);
    // The cast makes a sample count of 8, which is reported as not available, whereas 4 samples
    // are accepted just above.
    EXPECT_EQ(d3d_.CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true, MultiSampleType(8)),
              D3DERR_NOTAVAILABLE);
}

TEST_F(DeviceTest, AWindowedDeviceTakesItsBackBufferFromTheWindow) {
    PresentParameters p = Windowed();
    std::shared_ptr<Device> device;
    // Calls the interface directly instead of the fixture's helper, because the values written
    // back into p are what the next checks read.
    ASSERT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_MIXED_VERTEXPROCESSING, &p, &device), D3D_OK);
    EXPECT_EQ(p.backBufferWidth, 800u);
    EXPECT_EQ(p.backBufferHeight, 600u);
    EXPECT_EQ(p.backBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.backBufferCount, 1u);
    std::shared_ptr<Surface> back;
    ASSERT_EQ(device->GetBackBuffer(0, &back), D3D_OK);
    EXPECT_EQ(back->GetDesc().width, 800u);
    Viewport viewport;
    device->GetViewport(&viewport);
    // A new device starts with a viewport over the entire back buffer and the full depth range
    // from 0 to 1.
    EXPECT_EQ(viewport, (Viewport{0, 0, 800, 600, 0.0f, 1.0f}));
    EXPECT_EQ(d3d_.LastDevice().get(), device.get());

    struct Case {
        uint32_t behavior;
        bool windowed;
        Format depth;
        HResult expected;
    };
    const Case cases[] = {
        {0, true, D3DFMT_D16, D3DERR_INVALIDCALL},  // no vertex processing chosen
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING, true, D3DFMT_D16,
         D3DERR_INVALIDCALL},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, true, D3DFMT_D32, D3DERR_INVALIDCALL},  // unusable depth format
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, false, D3DFMT_D16, D3DERR_INVALIDCALL},  // 0 x 0 is no mode
    };
    for (const Case& c : cases) {
        // Creation can write into its parameters, so each row starts from a new set and differs
        // from a valid request only in the fields of the case.
        PresentParameters q = Windowed();
        q.windowed = c.windowed;
        q.autoDepthStencilFormat = c.depth;
        std::shared_ptr<Device> refused;
        EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, c.behavior, &q, &refused), c.expected);
        // The output pointer must stay null after a refusal.
        EXPECT_EQ(refused, nullptr);
    }

    // The injected error applies to one creation only: the first call returns it, and the second,
    // with the same arguments, succeeds.
    d3d_.FailCreateDevice(D3DERR_NOTAVAILABLE);
    PresentParameters q = Windowed();
    std::shared_ptr<Device> refused;
    EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &q, &refused),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &q, &refused),
              D3D_OK);
}

TEST_F(DeviceTest, WithoutWindowedRenderingOrHardwareProcessingCreationIsRefused) {
    // Config() hands out a reference, so clearing the capability bits here changes what the later
    // CreateDevice calls check against.
    DeviceCaps& hal = d3d_.Config().adapters[0].devices[0];
    hal.caps2 = 0;
    hal.devCaps = 0;
    PresentParameters p = Windowed();
    std::shared_ptr<Device> device;
    EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
              D3DERR_NOTAVAILABLE);
    // Without windowed mode the window no longer supplies the size, so a display mode has to be
    // named in full. The two calls that follow share that mode and differ only in vertex
    // processing, which isolates the hardware flag as the cause of the refusal.
    p.windowed = false;
    p.backBufferWidth = 1024;
    p.backBufferHeight = 768;
    p.backBufferFormat = D3DFMT_R5G6B5;
    EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_.CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
}

// One frame as the client draws it: clear the back buffer, open the scene,
// clear two preview targets by binding each in turn, set the 2D states, close
// the scene and present.
TEST_F(DeviceTest, RecordsWhatEachSceneDrewAndOnWhichTarget) {
    auto device = CreateDevice(Windowed());
    // A raw pointer is enough because device shares ownership of the same object and lives to the
    // end of the test.
    auto* headless = d3d_.LastDevice().get();
    std::shared_ptr<Texture> previews[2];
    for (auto& preview : previews) {
        ASSERT_EQ(device->CreateTexture(256, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &preview),
                  D3D_OK);
    }
    std::shared_ptr<Surface> depth;
    ASSERT_EQ(device->CreateDepthStencilSurface(256, 256, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    // Drops what was logged during setup, so that the indices used below count from SetViewport:
    // calls[0] is the viewport and calls[1] the clear of the back buffer.
    headless->ClearCalls();

    const Color colors[2] = {0xFF101010, 0xFFEADB90};
    ASSERT_EQ(device->SetViewport({0, 0, 800, 600, 0.0f, 1.0f}), D3D_OK);
    ASSERT_EQ(device->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // Keeps the original pair of surfaces so the loop can bind them again after each preview. The
    // getters leave no entry in the log, as the expected list of names shows.
    std::shared_ptr<Surface> back, backDepth;
    device->GetRenderTarget(&back);
    device->GetDepthStencilSurface(&backDepth);
    for (int i = 0; i < 2; ++i) {
        std::shared_ptr<Surface> surface;
        ASSERT_EQ(previews[i]->GetSurfaceLevel(0, &surface), D3D_OK);
        ASSERT_EQ(device->SetRenderTarget(surface, depth), D3D_OK);
        Viewport viewport;
        device->GetViewport(&viewport);
        // Nobody sets a viewport here: it was 800 wide before the binding and follows the 256 x
        // 256 surface by itself.
        EXPECT_EQ(viewport.width, 256u) << "binding a target covers it with the viewport";
        ASSERT_EQ(device->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colors[i], 1.0f, 0), D3D_OK);
        ASSERT_EQ(device->SetRenderTarget(back, backDepth), D3D_OK);
    }
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Binds a texture and then unbinds it, so the log holds one entry with an id and one for null.
    device->SetTexture(0, previews[1]);
    device->SetTexture(0, nullptr);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ASSERT_EQ(device->Present(), D3D_OK);

    EXPECT_EQ(headless->PresentCount(), 1u);
    // A scene runs from BeginScene to EndScene with both included. The viewport and clear before
    // it and the Present after it are therefore absent from the names.
    const auto scenes = headless->Scenes();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(Names(scenes[0]),
              (std::vector<std::string>{"BeginScene", "SetRenderTarget", "Clear", "SetRenderTarget", "SetRenderTarget",
                                        "Clear", "SetRenderTarget", "SetRenderState", "SetTextureStageState",
                                        "SetTexture", "SetTexture", "EndScene"}));
    const auto& calls = headless->Calls();
    const RecordedCall& backClear = calls[1];
    EXPECT_EQ(backClear.name, "Clear");
    EXPECT_EQ(backClear.target, headless->BackBufferId());
    // The second value is the flags, target 1 plus depth 2 giving 3, and the third is the color.
    // The depth value of 1.0 is logged separately among the floats.
    EXPECT_EQ(backClear.args, (std::vector<uint64_t>{0, 3, 0xFF000000, 0}));
    EXPECT_EQ(backClear.floats, (std::vector<float>{1.0f}));
    for (int i = 0; i < 2; ++i) {
        auto* texture = static_cast<HeadlessTexture*>(previews[i].get());
        EXPECT_EQ(texture->Level(0)->LastClearColor(), colors[i]);
        // Finds the clear by the id of the surface it hit, not by position, which proves that the
        // binding in force at the time was recorded with the call.
        const auto clear = std::find_if(calls.begin(), calls.end(), [&](const RecordedCall& c) {
            return c.name == "Clear" && c.target == texture->Level(0)->Id();
        });
        // Has to be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(clear, calls.end());
        EXPECT_EQ(clear->args[2], colors[i]);
    }
    // Entries 9 and 10 are the two SetTexture calls. The arguments are the stage and the texture
    // id, with 0 logged for a null texture.
    EXPECT_EQ(scenes[0][9].args, (std::vector<uint64_t>{0, static_cast<HeadlessTexture*>(previews[1].get())->Id()}));
    EXPECT_EQ(scenes[0][10].args, (std::vector<uint64_t>{0, 0}));
    // Starts at 1 so that reading 0 proves the getter wrote the value.
    uint32_t value = 1;
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, 0u);
}

TEST_F(DeviceTest, InjectedFailuresAndSceneOrderErrors) {
    auto device = CreateDevice(Windowed());
    auto headless = d3d_.LastDevice();
    // Without a count one call fails. The error is returned in place of the call's work, so no
    // scene is open afterwards and EndScene has nothing to close.
    headless->FailNext("BeginScene", E_FAIL);
    EXPECT_EQ(device->BeginScene(), E_FAIL);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL) << "the failed scene never opened";
    EXPECT_EQ(device->BeginScene(), D3D_OK) << "one failure only";
    // A second BeginScene and a Present are refused while the scene is open, and neither closes
    // it: the EndScene that follows still succeeds.
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Present(), D3DERR_INVALIDCALL) << "no present inside a scene";
    EXPECT_EQ(device->EndScene(), D3D_OK);

    // With a count of 2, exactly the next two presents fail and the third goes through.
    headless->FailNext("Present", D3DERR_DEVICELOST, 2);
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(), D3D_OK);
    // Only successful presents are counted. Four were attempted in this test, one inside the scene
    // and two with the injected error, which leaves 1.
    EXPECT_EQ(headless->PresentCount(), 1u);
    EXPECT_EQ(headless->Calls().back().result, D3D_OK);
    // Failed calls are logged too, each with the result it returned, so the entry before the last
    // one still shows the lost device.
    EXPECT_EQ(headless->Calls()[headless->Calls().size() - 2].result, D3DERR_DEVICELOST);
}

TEST_F(DeviceTest, ALostDeviceWaitsForAResetWithEveryDefaultPoolResourceReleased) {
    auto device = CreateDevice(Windowed());
    auto headless = d3d_.LastDevice();
    std::shared_ptr<Texture> target;
    ASSERT_EQ(device->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    std::shared_ptr<Texture> managed;
    ASSERT_EQ(device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
    // Asking for 0 levels builds the full chain: 64, 32, 16, 8, 4, 2 and 1 make 7.
    EXPECT_EQ(managed->GetLevelCount(), 7u);
    // Moves a state away from its default, so that the check after the reset has something to
    // detect.
    device->SetRenderState(D3DRS_FOGENABLE, 1);

    // While the device is lost, a reset is refused with the same code as a present; the client can
    // only poll.
    headless->SetLost(true);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(), D3DERR_DEVICELOST);
    PresentParameters p = Windowed();
    EXPECT_EQ(device->Reset(&p), D3DERR_DEVICELOST);

    // Ending the loss does not make the device usable. It reports that it needs a reset until one
    // succeeds, and a refused reset leaves it in that condition.
    headless->SetLost(false);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL) << "the render target is still held";
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    // Drops the reference that blocked the reset. The managed texture is deliberately kept.
    target.reset();
    // The size is the outer one: the frame takes 6 from the width and 29 from the height, so 1030
    // x 797 leaves a client area of 1024 x 768.
    windows_.SetWindowPos(window_, ZOrder::kTop, 0, 0, 1030, 797, SWP_NOMOVE | SWP_NOACTIVATE);
    // Starts again with unset sizes, so that the reset reads them from the resized window.
    p = Windowed();
    ASSERT_EQ(device->Reset(&p), D3D_OK) << "managed textures survive a reset";
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(p.backBufferWidth, 1024u);
    EXPECT_EQ(p.backBufferHeight, 768u);
    uint32_t fog = 1;
    device->GetRenderState(D3DRS_FOGENABLE, &fog);
    EXPECT_EQ(fog, 0u) << "a reset restores the default states";
    EXPECT_EQ(device->Present(), D3D_OK);
}

TEST_F(DeviceTest, InvalidCallsAreRefusedAndChangeNothing) {
    PresentParameters p = Windowed();
    // With no automatic depth buffer, the depth clear in the table below has nothing to clear and
    // must fail.
    p.enableAutoDepthStencil = false;
    auto device = CreateDevice(p);
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Surface> surface;
    // The calls run while this array is being initialized, in the order listed, and the loop below
    // only compares the stored results. Some numbers sit just past a limit: a viewport from 700
    // with width 200 ends at 900 on a target 800 wide, and 8 levels exceed the 7 that a 64 x 64
    // texture can have.
    const std::pair<const char*, HResult> cases[] = {
        {"clear without flags", device->Clear({}, 0, 0, 1.0f, 0)},
        {"clear depth without a depth buffer", device->Clear({}, D3DCLEAR_ZBUFFER, 0, 1.0f, 0)},
        {"clear depth out of range", device->Clear({}, D3DCLEAR_TARGET, 0, 2.0f, 0)},
        {"render state beyond the last", device->SetRenderState(kRenderStateCount, 1)},
        {"stage beyond the last", device->SetTextureStageState(kTextureStageCount, D3DTSS_COLOROP, 1)},
        {"stage state beyond the last", device->SetTextureStageState(0, kTextureStageStateCount, 1)},
        {"texture stage beyond the last", device->SetTexture(kTextureStageCount, nullptr)},
        {"viewport outside the target", device->SetViewport({700, 0, 200, 600, 0.0f, 1.0f})},
        {"viewport depth reversed", device->SetViewport({0, 0, 800, 600, 1.0f, 0.0f})},
        {"managed render target",
         device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)},
        {"depth texture", device->CreateTexture(64, 64, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &texture)},
        {"too many levels", device->CreateTexture(64, 64, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)},
        {"empty texture", device->CreateTexture(0, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)},
        {"unusable depth format",
         device->CreateDepthStencilSurface(64, 64, D3DFMT_D32, D3DMULTISAMPLE_NONE, &surface)},
    };
    for (const auto& [what, result] : cases) EXPECT_EQ(result, D3DERR_INVALIDCALL) << what;
    // One check covers the refused creations together, since they share these output pointers.
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(surface, nullptr);
    // A render target format the adapter lacks gives a different code from a malformed request, so
    // callers can tell the two apart.
    EXPECT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, &texture),
              D3DERR_NOTAVAILABLE);

    // Binding: a plain texture is no target, a smaller depth buffer does not fit.
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    texture->GetSurfaceLevel(0, &surface);
    EXPECT_EQ(device->SetRenderTarget(surface, nullptr), D3DERR_INVALIDCALL);
    std::shared_ptr<Surface> smallDepth;
    ASSERT_EQ(device->CreateDepthStencilSurface(64, 64, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &smallDepth), D3D_OK);
    // With a null target the back buffer stays bound, so the 64 x 64 depth buffer is measured
    // against 800 x 600.
    EXPECT_EQ(device->SetRenderTarget(nullptr, smallDepth), D3DERR_INVALIDCALL);
    std::shared_ptr<Surface> current;
    device->GetRenderTarget(&current);
    // The cast is valid because the device comes from HeadlessDirect3D; comparing ids shows that
    // neither refused binding replaced the back buffer.
    EXPECT_EQ(static_cast<HeadlessSurface*>(current.get())->Id(), d3d_.LastDevice()->BackBufferId());
    Viewport viewport;
    device->GetViewport(&viewport);
    // Confirms that the refused viewports and bindings above left the original viewport in place.
    EXPECT_EQ(viewport, (Viewport{0, 0, 800, 600, 0.0f, 1.0f}));
    uint32_t state = 0;
    EXPECT_EQ(device->GetRenderState(kRenderStateCount, &state), D3DERR_INVALIDCALL);
}

}  // namespace
