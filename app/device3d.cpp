/*
 * Finds the usable Direct3D devices, creates one for the client window and keeps it working
 * through resizes, device loss and screen mode changes. CreateDirect3D builds the device list,
 * SetDeviceWindow names the window, and CreateDevice3D then runs InitDeviceEnvironment, which
 * creates the device, loads the shaders and restores the resources. Teardown goes the other way:
 * invalidate, delete, release. The functions share one DeviceState, whose ready flag is off while
 * the device is being replaced or reset. A new window size needs just a reset, while lost devices
 * and mode changes go through RebuildDevice.
 */
#include "app/device3d.h"

#include <cstring>
#include <algorithm>
#include <memory>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/device_resource_owners.h"
#include "app/error_box.h"
#include "app/loading_task.h"
#include "app/logout_sequence.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "chara/chara_manager.h"
#include "core/archive/data_archive.h"
#include "core/archive/fixed_shaders.h"
#include "core/fs/base_directory.h"
#include "core/fs/client_log.h"
#include "core/fs/read_buffer.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "core/ui/render_device.h"
#include "engine3d/bitmap_pixels.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"
#include "engine3d/draw_object.h"
#include "engine3d/shader_cache.h"
#include "engine3d/toon_texture.h"
#include "services/device_formats.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/imm_wnd.h"

using platform::gfx::D3DBLEND_INVSRCALPHA;
using platform::gfx::D3DBLEND_SRCALPHA;
using platform::gfx::D3DCAPS2_CANRENDERWINDOWED;
using platform::gfx::D3DCLEAR_TARGET;
using platform::gfx::D3DCLEAR_ZBUFFER;
using platform::gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING;
using platform::gfx::D3DCREATE_MIXED_VERTEXPROCESSING;
using platform::gfx::D3DCREATE_MULTITHREADED;
using platform::gfx::D3DCREATE_SOFTWARE_VERTEXPROCESSING;
using platform::gfx::D3DCULL_NONE;
using platform::gfx::D3DDEVCAPS_HWTRANSFORMANDLIGHT;
using platform::gfx::D3DDEVTYPE_HAL;
using platform::gfx::D3DDEVTYPE_REF;
using platform::gfx::D3DENUM_NO_WHQL_LEVEL;
using platform::gfx::D3DERR_DEVICELOST;
using platform::gfx::D3DERR_DEVICENOTRESET;
using platform::gfx::D3DFILL_SOLID;
using platform::gfx::D3DFMT_A1R5G5B5;
using platform::gfx::D3DFMT_A8R8G8B8;
using platform::gfx::D3DFMT_D15S1;
using platform::gfx::D3DFMT_D16;
using platform::gfx::D3DFMT_D24S8;
using platform::gfx::D3DFMT_D24X4S4;
using platform::gfx::D3DFMT_D24X8;
using platform::gfx::D3DFMT_D32;
using platform::gfx::D3DFMT_R5G6B5;
using platform::gfx::D3DFMT_R8G8B8;
using platform::gfx::D3DFMT_UNKNOWN;
using platform::gfx::D3DFMT_X1R5G5B5;
using platform::gfx::D3DFMT_X8R8G8B8;
using platform::gfx::D3DMULTISAMPLE_2_SAMPLES;
using platform::gfx::D3DMULTISAMPLE_4_SAMPLES;
using platform::gfx::D3DPOOL_MANAGED;
using platform::gfx::D3DRS_ALPHABLENDENABLE;
using platform::gfx::D3DRS_CLIPPING;
using platform::gfx::D3DRS_CLIPPLANEENABLE;
using platform::gfx::D3DRS_CULLMODE;
using platform::gfx::D3DRS_DESTBLEND;
using platform::gfx::D3DRS_EDGEANTIALIAS;
using platform::gfx::D3DRS_FILLMODE;
using platform::gfx::D3DRS_FOGENABLE;
using platform::gfx::D3DRS_INDEXEDVERTEXBLENDENABLE;
using platform::gfx::D3DRS_LASTPIXEL;
using platform::gfx::D3DRS_MULTISAMPLEANTIALIAS;
using platform::gfx::D3DRS_SRCBLEND;
using platform::gfx::D3DRS_STENCILENABLE;
using platform::gfx::D3DRS_VERTEXBLEND;
using platform::gfx::D3DRS_ZENABLE;
using platform::gfx::D3DRTYPE_SURFACE;
using platform::gfx::D3DRTYPE_TEXTURE;
using platform::gfx::D3DSWAPEFFECT_DISCARD;
using platform::gfx::D3DTA_DIFFUSE;
using platform::gfx::D3DTA_TEXTURE;
using platform::gfx::D3DTEXF_NONE;
using platform::gfx::D3DTEXF_POINT;
using platform::gfx::D3DTOP_DISABLE;
using platform::gfx::D3DTOP_MODULATE;
using platform::gfx::D3DTSS_ALPHAARG1;
using platform::gfx::D3DTSS_ALPHAARG2;
using platform::gfx::D3DTSS_ALPHAOP;
using platform::gfx::D3DTSS_COLORARG1;
using platform::gfx::D3DTSS_COLORARG2;
using platform::gfx::D3DTSS_COLOROP;
using platform::gfx::D3DTSS_MAGFILTER;
using platform::gfx::D3DTSS_MINFILTER;
using platform::gfx::D3DTSS_MIPFILTER;
using platform::gfx::D3DTSS_TEXCOORDINDEX;
using platform::gfx::D3DTSS_TEXTURETRANSFORMFLAGS;
using platform::gfx::D3DTTFF_DISABLE;
using platform::gfx::D3DUSAGE_DEPTHSTENCIL;
using platform::gfx::D3DUSAGE_RENDERTARGET;
using platform::gfx::D3D_SDK_VERSION;
using platform::gfx::Device;
using platform::gfx::DeviceCaps;
using platform::gfx::DeviceType;
using platform::gfx::Direct3D;
using platform::gfx::Direct3DCreate;
using platform::gfx::DisplayMode;
using platform::gfx::E_FAIL;
using platform::gfx::Failed;
using platform::gfx::Format;
using platform::gfx::HResult;
using platform::gfx::LockedRect;
using platform::gfx::MultiSampleType;
using platform::gfx::PresentParameters;
using platform::gfx::Succeeded;
using platform::gfx::Surface;
using platform::gfx::SurfaceDesc;
using platform::gfx::Texture;
using platform::gfx::Viewport;

namespace {

constexpr ArchiveId kShaderArchive = 17;
constexpr ArchiveId kMapContextArchive = 24;
constexpr ArchiveId kOtherTextureArchive = 113;
constexpr int32_t kErrorBoxReferenceDevice = 3;
// RebuildDevice's result when something still holds the old device after its release.
constexpr int32_t kRebuildReferencesRemain = 2;
constexpr uint32_t kMinShaderVersion = 0xFFFE0101;
// Pixel shader version 1.1 in Direct3D's encoding. Below it LoadFixedShaders leaves out the pixel
// shaders and still loads the vertex shaders.
constexpr uint32_t kMinEnginePixelShader = 0xFFFF0101;
constexpr uint64_t kModelCacheLimit = 50'000'000;
constexpr uint64_t kMotionCacheLimit = 100'000'000;
// A shader id minus this is its index in GlobalShaders.
constexpr uint32_t kFirstGlobalShader = 1000;
constexpr size_t kLogLinesKept = 64;

struct DeviceState {
    std::unique_ptr<Direct3D> direct3D;
    std::shared_ptr<Device> device;
    std::vector<AdapterInfo> adapters;
    // Index into adapters. CurrentAdapter checks it against the list, which may be empty.
    uint32_t currentAdapter = 0;
    // Says whether the client is shown in a window. It is kept apart from DeviceInfo::windowed,
    // which decides how the Direct3D device itself is created.
    int32_t windowedMode = 1;
    bool useDepthBuffer = true;
    // Set once a device with its shaders and resources stands, and left set during a rebuild;
    // ready is the flag that drops while resources are away.
    bool active = false;
    bool ready = false;
    // Kept after creation because ResetDeviceForSize hands it to Reset again with a changed back
    // buffer size.
    PresentParameters present;
    SurfaceDesc backBuffer;
    Viewport viewport;
    platform::WindowHandle window;
    bool hasRegion = false;
    // The full-screen mode left when the client was minimised from it.
    uint32_t rememberedWidth = 0;
    uint32_t rememberedHeight = 0;
    Format rememberedFormat = D3DFMT_UNKNOWN;
    bool minimisedFromFullscreen = false;
    std::vector<std::u16string> logLines;
};

void InstallDeviceFormatQueries();

// The device state; made on first use, when the world's format queries
// (services/device_formats.h) start to be answered from it.
DeviceState& DeviceGlobals() {
    static DeviceState state;
    // The comma expression runs the installation once, on the first call. The installer may only
    // pass on function pointers: a call to DeviceGlobals from inside it would re-enter this
    // initialisation, which is undefined.
    static const bool queriesInstalled = (InstallDeviceFormatQueries(), true);
    (void)queriesInstalled;
    return state;
}

void DeviceLog(const char16_t* text) {
    WriteClientLog(text, 1, 0);
    std::vector<std::u16string>& lines = DeviceGlobals().logLines;
    // Drops the oldest line at 64, so the list holds the latest messages for GetDeviceLogLines.
    if (lines.size() >= kLogLinesKept) lines.erase(lines.begin());
    lines.emplace_back(text);
}

platform::WindowSystem& Windows() { return platform::GetWindowSystem(); }

// Null before the list is built and after it is cleared. The pointer leads into the vector, so it
// must not be kept across BuildDeviceList or ReleaseDirect3D.
AdapterInfo* CurrentAdapter() {
    DeviceState& d = DeviceGlobals();
    return d.currentAdapter < d.adapters.size() ? &d.adapters[d.currentAdapter] : nullptr;
}

// Follows the current adapter's own device index; null when either index is out of range.
DeviceInfo* CurrentDevice() {
    AdapterInfo* adapter = CurrentAdapter();
    if (!adapter || adapter->currentDevice >= adapter->devices.size()) return nullptr;
    return &adapter->devices[adapter->currentDevice];
}

// Last step of the chain from adapter over device to mode. Null if one of them is absent, which
// callers test before using a size.
const ModeInfo* CurrentMode() {
    const DeviceInfo* device = CurrentDevice();
    if (!device || device->currentMode >= device->modes.size()) return nullptr;
    return &device->modes[device->currentMode];
}

bool Is16BitFormat(Format f) { return f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5; }
bool Is32BitFormat(Format f) { return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R8G8B8; }
// Every depth other than 16 is taken as 32, and the 24-bit format counts as 32 too.
bool FormatMatchesBits(Format f, int32_t bits) { return bits == 16 ? Is16BitFormat(f) : Is32BitFormat(f); }

// Format descending (as a signed number), then width, then height ascending.
bool CompareDisplayModes(const DisplayMode& a, const DisplayMode& b) {
    const auto fa = static_cast<int32_t>(a.format);
    const auto fb = static_cast<int32_t>(b.format);
    if (fa != fb) return fa > fb;
    // Within one format the sizes rise, so the first mode ChooseFullScreenMode finds large enough
    // in that format is also the narrowest.
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
}

// The modes of at least 1024 wide or 768 high, each size and format once,
// and their formats with the desktop format first.
void CollectModes(Direct3D& d3d, uint32_t adapter, Format desktopFormat, std::vector<DisplayMode>& modes,
                  std::vector<Format>& formats) {
    formats.assign(1, desktopFormat);
    for (uint32_t i = 0, n = d3d.GetAdapterModeCount(adapter); i < n && modes.size() < kMaxDistinctModes; ++i) {
        DisplayMode mode;
        if (Failed(d3d.EnumAdapterModes(adapter, i, &mode))) continue;
        // A mode is dropped only when both sides are too small: 800 by 600 goes, while 1280 by 720
        // stays for its width.
        if (mode.width < 1024 && mode.height < 768) continue;
        // The refresh rate is not compared, so the same size at 60 and at 75 Hz becomes one entry.
        const bool known = std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
            return m.width == mode.width && m.height == mode.height && m.format == mode.format;
        });
        if (known) continue;
        const bool newFormat = std::find(formats.begin(), formats.end(), mode.format) == formats.end();
        // When the format list is full, a mode in a further format is skipped, while modes in the
        // formats already listed are still taken.
        if (newFormat && formats.size() >= kMaxFormats) continue;
        if (newFormat) formats.push_back(mode.format);
        // The entry stands for all refresh rates of this size, so it names none.
        mode.refreshRate = 0;
        modes.push_back(mode);
    }
    std::stable_sort(modes.begin(), modes.end(), CompareDisplayModes);
}

// Both versions are tested before returning, so that the log names both when both are too low.
bool PassesShaderTest(const DeviceCaps& caps) {
    bool ok = true;
    if (caps.vertexShaderVersion < kMinShaderVersion) {
        DeviceLog(u"VertexShaderVersion Err\n");
        ok = false;
    }
    if (caps.pixelShaderVersion < kMinShaderVersion) {
        DeviceLog(u"PixelShaderVersion Err\n");
        ok = false;
    }
    return ok;
}

uint32_t ChooseBehavior(const DeviceCaps& caps) {
    if (caps.devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        if (PassesShaderTest(caps)) return D3DCREATE_HARDWARE_VERTEXPROCESSING;
        if (PassesShaderTest(caps)) return D3DCREATE_MIXED_VERTEXPROCESSING;
    }
    // Reached without hardware transform and lighting, or when the shader versions fail the test.
    return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
}

// A format the device accepted, with the vertex processing and depth format that modes of this
// format will take over.
struct ConfirmedFormat {
    Format format;
    uint32_t behavior;
    Format depth;
};

// Walks the modes for the full-screen mode of the settings; without a mode
// of the asked depth, the settings take the size and depth of the one found.
void ChooseFullScreenMode(DeviceInfo& device) {
    SettingsBlock& s = GetClientSettings().block;
    bool matched = false;
    for (uint32_t i = 0; i < device.modes.size(); ++i) {
        const ModeInfo& mode = device.modes[i];
        // Negative settings count as 0. Cast directly, -1 would become 4294967295 and rule out
        // every mode.
        if (mode.width < static_cast<uint32_t>(std::max(s.FullX, 0)) ||
            mode.height < static_cast<uint32_t>(std::max(s.FullY, 0))) {
            continue;
        }
        // Remembered before the depth is tested, so without a full match the last mode that is
        // large enough stays chosen.
        device.currentMode = i;
        if (FormatMatchesBits(mode.format, s.FullBPP)) {
            matched = true;
            break;
        }
    }
    if (matched || device.modes.empty()) return;
    const ModeInfo& mode = device.modes[device.currentMode];
    // Writes the shared client settings, so GetFullScreenModeSize and the next device built start
    // from the changed values. Asked for 32 bits where the large enough modes are all 16-bit,
    // FullBPP becomes 16.
    s.FullX = static_cast<int32_t>(mode.width);
    s.FullY = static_cast<int32_t>(mode.height);
    s.FullBPP = Is32BitFormat(mode.format) ? 32 : 16;
}

bool BuildDevice(Direct3D& d3d, uint32_t adapter, DeviceType type, const AdapterInfo& info,
                 const std::vector<DisplayMode>& modes, const std::vector<Format>& formats, DeviceInfo& device) {
    device = DeviceInfo{};
    device.deviceType = type;
    // Without capabilities nothing below can be decided; the caller drops the device.
    if (Failed(d3d.GetDeviceCaps(adapter, type, &device.caps))) return false;
    device.description = type == D3DDEVTYPE_HAL ? u"HAL" : u"REF";
    std::vector<ConfirmedFormat> confirmed;
    for (Format f : formats) {
        // Asks for full-screen use with the same format for display and back buffer.
        if (Failed(d3d.CheckDeviceType(adapter, type, f, f, false))) continue;
        const uint32_t behavior = ChooseBehavior(device.caps);
        Format depth = D3DFMT_UNKNOWN;
        // When a depth buffer is wanted, a format without a matching depth format is left out, and
        // its modes go with it in the loop below.
        if (DeviceGlobals().useDepthBuffer && !FindDepthStencilFormat(adapter, type, f, &depth)) continue;
        confirmed.push_back({f, behavior, depth});
    }
    for (const DisplayMode& mode : modes) {
        if (device.modes.size() >= kMaxModesPerDevice) break;
        // Each mode takes behaviour and depth from the confirmed entry of its format; modes in
        // other formats are not offered.
        auto it = std::find_if(confirmed.begin(), confirmed.end(),
                               [&](const ConfirmedFormat& c) { return c.format == mode.format; });
        if (it == confirmed.end()) continue;
        device.modes.push_back({mode.width, mode.height, mode.format, it->behavior, it->depth});
    }
    // Needs the finished mode list, since it stores an index into it.
    ChooseFullScreenMode(device);
    // A window is drawn in the desktop's format, so windowed use needs that format confirmed as
    // well as the capability bit.
    const bool desktopConfirmed = std::any_of(confirmed.begin(), confirmed.end(), [&](const ConfirmedFormat& c) {
        return c.format == info.desktopMode.format;
    });
    if (desktopConfirmed && (device.caps.caps2 & D3DCAPS2_CANRENDERWINDOWED)) {
        device.canDoWindowed = 1;
        device.windowed = 1;
    }
    // A device without modes is refused even if it could draw in a window, because
    // InitDeviceEnvironment needs a current mode.
    return !device.modes.empty();
}

// The outer window rectangle for a client area of this size at 0, 0. Left and top come out
// negative by the border and caption, so callers use its width and height for the size.
platform::Rect FrameForClient(int32_t width, int32_t height) {
    platform::Rect rect{0, 0, width, height};
    platform::AdjustWindowRectEx(rect, kDeviceWindowedStyle, false, 0);
    return rect;
}

void ApplyWindowStyle() {
    DeviceState& d = DeviceGlobals();
    if (!d.window) return;
    if (d.windowedMode) {
        Windows().SetWindowStyle(d.window, kDeviceWindowedStyle);
    } else {
        // A region cut for the windowed client area would go on clipping the full-screen window.
        RemoveWindowRegion(d.window);
        Windows().SetWindowStyle(d.window, kDeviceFullScreenStyle);
    }
}

void PlaceWindow(const platform::Rect& rect) {
    DeviceState& d = DeviceGlobals();
    if (!d.window) return;
    Windows().SetWindowPos(d.window, platform::ZOrder::kNoTopMost, rect.left, rect.top, rect.Width(),
                           rect.Height(), platform::SWP_SHOWWINDOW);
}

// Refreshes the shared rectangles from the window; without a window they keep their values.
void ReadWindowRects() {
    DeviceState& d = DeviceGlobals();
    ShellState& shell = GetShellState();
    if (!d.window) return;
    Windows().GetWindowRect(d.window, shell.windowRect);
    Windows().GetClientRect(d.window, shell.clientRect);
}

// The saved pair is the last accepted size. HandlePossibleSizeChange compares against it, and a
// failed reset or a return from full screen goes back to it.
void SaveWindowRects() {
    ShellState& shell = GetShellState();
    shell.savedWindowRect = shell.windowRect;
    shell.savedClientRect = shell.clientRect;
}

void ReadBackBufferDesc() {
    DeviceState& d = DeviceGlobals();
    std::shared_ptr<Surface> surface;
    // On failure the previous description stays in place.
    if (d.device && Succeeded(d.device->GetBackBuffer(0, &surface)) && surface) d.backBuffer = surface->GetDesc();
}

// Multisampling of the settings' anti-aliasing level. The level chosen is
// kept: 4 samples where the device has them, else 2, else the device's own.
MultiSampleType ChooseMultiSample(const DeviceInfo& device, const ModeInfo& mode, MultiSampleType own) {
    const int32_t antiAlias = GetClientSettings().block.AntiAlias;
    // Levels other than 1 and 2 leave the device's own choice alone.
    if (antiAlias != 1 && antiAlias != 2) return own;
    DeviceState& d = DeviceGlobals();
    const auto supports = [&](MultiSampleType type) {
        // Support depends on the display format and on windowed use, so it is asked for the
        // current mode and not remembered.
        return Succeeded(d.direct3D->CheckDeviceMultiSampleType(d.currentAdapter, device.deviceType, mode.format,
                                                                device.windowed != 0, type));
    };
    MultiSampleType chosen = own;
    if (supports(D3DMULTISAMPLE_2_SAMPLES)) chosen = D3DMULTISAMPLE_2_SAMPLES;
    // Tested second so that 4 samples replace 2. Level 1 never gets here, and level 2 on a device
    // without 4 samples keeps the 2 found above.
    if (antiAlias == 2 && supports(D3DMULTISAMPLE_4_SAMPLES)) chosen = D3DMULTISAMPLE_4_SAMPLES;
    return chosen;
}

// Gives up this state's reference only. The device lives on while another shared pointer holds it,
// which RebuildDevice checks for.
void ReleaseDevice() {
    DeviceState& d = DeviceGlobals();
    d.device.reset();
}

// The contents land in the shared read buffer, so they must be used before the next read. An empty
// file counts as a failure.
bool ReadToBuffer(ArchiveId archive, const char* name, uint32_t* size) {
    return ReadArchiveFileToBuffer(archive, name, size) && *size > 0;
}

// The fixed shader slots of the engine's caches, filled from shader texts.
class EngineShaderSlots final : public ShaderTextTarget {
public:
    bool SetVertexShaderFromText(int32_t slot, const uint8_t* text, uint32_t size,
                                 std::span<const VertexElement>) override {
        // Indexed by slot: 0 rigid, 1 blend, 2 rigid with colour, 3 blend with colour. The
        // declaration passed in is ignored in favour of this table.
        static constexpr std::span<const uint32_t> (*kDeclarations[])() = {
            RigidDeclaration, BlendDeclaration, RigidColorDeclaration, BlendColorDeclaration};
        // Guards the four-entry table before it is indexed.
        if (slot < 0 || slot > 3) return false;
        return dxMHVSCache::SetSlot(static_cast<uint32_t>(slot), Text(text, size), kDeclarations[slot](), 0);
    }
    bool SetPixelShaderFromText(int32_t slot, const uint8_t* text, uint32_t size) override {
        return slot >= 0 && dxMHPSCache::SetSlot(static_cast<uint32_t>(slot), Text(text, size));
    }
    // A view into the caller's text, without a copy. Null text gives an empty view whatever the
    // size says.
    static std::string_view Text(const uint8_t* text, uint32_t size) {
        return {reinterpret_cast<const char*>(text), text ? size : 0};
    }
};

// The shaders 1000-1007, held from device set-up until device deletion.
std::array<dxMHVSCache, 8>& GlobalShaders() {
    static std::array<dxMHVSCache, 8> shaders;
    return shaders;
}

bool CreateGlobalShader(int32_t id, const uint8_t* text, uint32_t size) {
    // One declaration for each id from 1000 to 1007 in order. A new global shader needs an entry
    // here and a place in the GlobalShaders array.
    static constexpr std::span<const uint32_t> (*kDeclarations[])() = {
        RigidDeclaration,      BlendDeclaration,      RigidColorDeclaration, RigidColorDeclaration,
        RigidColorDeclaration, BlendColorDeclaration, RigidColorDeclaration, RigidColorDeclaration};
    // An id below 1000 gives a negative difference, which turns into a huge unsigned index and
    // fails the bounds test: 999 becomes the largest size_t.
    const auto index = static_cast<size_t>(id - static_cast<int32_t>(kFirstGlobalShader));
    if (index >= GlobalShaders().size()) return false;
    dxMHVSCache made = dxMHVSCache::Create(static_cast<uint32_t>(id), EngineShaderSlots::Text(text, size),
                                           kDeclarations[index](), 0);
    GlobalShaders()[index] = made;
    return made.Get() != nullptr;
}

bool CreateShadowContext(const char* name, const uint8_t* text, uint32_t size) {
    // The context cache belongs to the device wrapper, so this works only after LoadFixedShaders
    // has created the wrapper.
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (!wrapper || !text) return false;
    return wrapper->contextCache.LoadFromMemory(name, reinterpret_cast<const char*>(text), size).Get() != nullptr;
}

void ReleaseGlobalShaders() {
    for (dxMHVSCache& shader : GlobalShaders()) shader.Release();
}

// Fills slots 0 to 3 of both caches. The pixel slots all come from blend.psh and are skipped on a
// device without the needed pixel shaders. The first file that cannot be loaded ends the work with
// false.
bool LoadRequiredShaders(bool pixelShaders) {
    EngineShaderSlots slots;
    if (!LoadFixedVertexShader0(kShaderArchive, "rigid.vsh", slots)) return false;
    if (pixelShaders && !LoadFixedPixelShader0(kShaderArchive, "blend.psh", slots)) return false;
    if (!LoadFixedVertexShader1(kShaderArchive, "blend.vsh", slots)) return false;
    if (pixelShaders && !LoadFixedPixelShader1(kShaderArchive, "blend.psh", slots)) return false;
    if (!LoadFixedVertexShader2(kShaderArchive, "rigid_color.vsh", slots)) return false;
    uint32_t size = 0;
    if (pixelShaders && !ReadToBuffer(kShaderArchive, "blend.psh", &size)) return false;
    // The text is handed on at once, because the next read replaces the buffer.
    if (pixelShaders) slots.SetPixelShaderFromText(2, GetReadBuffer(), size);
    if (!ReadToBuffer(kShaderArchive, "blend_color.vsh", &size)) return false;
    slots.SetVertexShaderFromText(3, GetReadBuffer(), size, {});
    if (pixelShaders && !ReadToBuffer(kShaderArchive, "blend.psh", &size)) return false;
    if (pixelShaders) slots.SetPixelShaderFromText(3, GetReadBuffer(), size);
    return true;
}

struct OptionalShader {
    const char* file;
    int32_t id;  // 0: the shadow render context
    const char16_t* error;
};

// A missing file is accepted, but one that exists and cannot be read or built fails the whole
// device set-up.
constexpr OptionalShader kOptionalShaders[] = {
    {"rigid_toon.vsh", 1000, u"rigid_toon.vsh Load err\n"},
    {"blend_toon.vsh", 1001, u"blend_toon.vsh Load err\n"},
    {"rigid_color_nolight.vsh", 1003, u"rigid_color_nolight.vsh Load err\n"},
    {"rigid_color_shadow.vsh", 1002, u"rigid_color_shadow.vsh Load err\n"},
    {"rigid_color_nolight_noalpha.vsh", 1007, u"rigid_color_nolight_noalpha.vsh Load err\n"},
    {"rigid_color_second_sdw.vsh", 1006, u"rigid_color_second_sdw.vsh Load err\n"},
    {"MAP_COLOR_SECOND_PASS_SDW.CT", 0, u"MAP_COLOR_SECOND_PASS_SDW.CT Load err\n"},
    {"rigid_toon_color.vsh", 1004, u"rigid_toon_color.vsh Load err\n"},
    {"blend_toon_color.vsh", 1005, u"blend_toon_color.vsh Load err\n"},
};

bool LoadOptionalShaders() {
    for (const OptionalShader& shader : kOptionalShaders) {
        // Id 0 marks the shadow render context, which lies in another archive and is built by
        // CreateShadowContext; the others become global shaders.
        const ArchiveId archive = shader.id == 0 ? kMapContextArchive : kShaderArchive;
        if (!FileExists(archive, shader.file)) continue;
        uint32_t size = 0;
        bool ok = ReadToBuffer(archive, shader.file, &size);
        if (ok) {
            ok = shader.id == 0 ? CreateShadowContext(shader.file, GetReadBuffer(), size)
                                : CreateGlobalShader(shader.id, GetReadBuffer(), size);
        }
        if (!ok) {
            DeviceLog(shader.error);
            return false;
        }
    }
    return true;
}

// Copies the decoded texels into the texture's top level, row by row.
bool FillTexture(Texture& texture, const BitmapPixels& pixels) {
    LockedRect locked;
    if (Failed(texture.LockRect(0, &locked, nullptr, 0)) || !locked.bits) return false;
    auto* base = static_cast<uint8_t*>(locked.bits);
    for (uint32_t y = 0; y < pixels.height; ++y) {
        // Rows are copied one at a time because the texture's pitch may be larger than a row. A
        // width of 100 takes 400 bytes, and with a pitch of 512 row 2 starts at byte 1024.
        std::memcpy(base + static_cast<size_t>(locked.pitch) * y, &pixels.argb[size_t{y} * pixels.width],
                    size_t{pixels.width} * sizeof(uint32_t));
    }
    texture.UnlockRect(0);
    return true;
}

bool LoadToonTexture() {
    DeviceState& d = DeviceGlobals();
    uint32_t size = 0;
    BitmapPixels pixels;
    // The order matters: the decoder works on the read buffer that the call before it has just
    // filled.
    if (!d.device || !ReadToBuffer(kOtherTextureArchive, "TOON.BMP", &size) ||
        !DecodeBitmapPixels(GetReadBuffer(), size, &pixels)) {
        return false;
    }
    std::shared_ptr<Texture> texture;
    // FillTexture runs only if the texture was created. On either failure the local pointer frees
    // the texture again.
    if (Failed(d.device->CreateTexture(pixels.width, pixels.height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                       &texture)) ||
        !FillTexture(*texture, pixels)) {
        return false;
    }
    return SetToonTexture(std::move(texture));
}

// The window for a full-screen mode, or back at its windowed place.
void PlaceWindowForMode() {
    DeviceState& d = DeviceGlobals();
    ShellState& shell = GetShellState();
    // Relies on windowedMode being switched already. The saved rectangles come from before full
    // screen, so the window returns to its old size and place.
    if (d.windowedMode) {
        shell.windowRect = shell.savedWindowRect;
        shell.clientRect = shell.savedClientRect;
        PlaceWindow(shell.windowRect);
    } else if (const ModeInfo* mode = CurrentMode()) {
        PlaceWindow(platform::Rect{0, 0, static_cast<int32_t>(mode->width), static_cast<int32_t>(mode->height)});
    }
}

// Also reads the switched windowedMode. An empty setting gives the screen back its own mode, and
// the size is then not used.
void ChangeDisplayForMode(int32_t width, int32_t height) {
    if (DeviceGlobals().windowedMode) {
        Windows().ChangeDisplaySettings(std::nullopt);
    } else {
        Windows().ChangeDisplaySettings(platform::Size{width, height});
    }
}

}  // namespace

// ---- device list ----

int32_t CreateDirect3D(bool useDepthBuffer) {
    DeviceState& d = DeviceGlobals();
    // Stored before the list is built, because BuildDevice reads it to decide whether a format
    // needs a depth format.
    d.useDepthBuffer = useDepthBuffer;
    // OpenGL draws into the device window when the window backend offers a
    // surface for it; otherwise the device records.
    d.direct3D = Direct3DCreate(D3D_SDK_VERSION, {platform::gfx::GfxBackend::kOpenGL});
    if (!d.direct3D) return 0;
    const int32_t result = BuildDeviceList();
    if (result != 0) {
        ShowDirect3DError(result, nullptr);
        // Without a usable device the interface goes too, so a later CreateDevice3D is refused.
        d.direct3D.reset();
        return 0;
    }
    return 1;
}

// Returns 0 with a windowed device selected, or an error code. Pointers obtained earlier from
// CurrentAdapter, CurrentDevice or CurrentMode are dead after this.
int32_t BuildDeviceList() {
    DeviceState& d = DeviceGlobals();
    d.adapters.clear();
    if (!d.direct3D) return kErrNoDirect3DDevice;
    Direct3D& d3d = *d.direct3D;
    for (uint32_t a = 0, n = d3d.GetAdapterCount(); a < n && d.adapters.size() < kMaxAdapters; ++a) {
        AdapterInfo info;
        // An adapter that does not report its identity or desktop mode is left out of the list.
        if (Failed(d3d.GetAdapterIdentifier(a, D3DENUM_NO_WHQL_LEVEL, &info.identifier)) ||
            Failed(d3d.GetAdapterDisplayMode(a, &info.desktopMode))) {
            continue;
        }
        std::vector<DisplayMode> modes;
        std::vector<Format> formats;
        CollectModes(d3d, a, info.desktopMode.format, modes, formats);
        // Hardware comes before the reference device, so the search below meets an adapter's
        // hardware device first.
        for (DeviceType type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
            if (info.devices.size() >= kMaxDevicesPerAdapter) break;
            DeviceInfo device;
            if (BuildDevice(d3d, a, type, info, modes, formats, device)) info.devices.push_back(std::move(device));
        }
        if (!info.devices.empty()) d.adapters.push_back(std::move(info));
    }
    if (d.adapters.empty()) return kErrNoDirect3DDevice;
    // The first device able to draw in a window wins, in list order, and the client starts
    // windowed.
    for (uint32_t a = 0; a < d.adapters.size(); ++a) {
        for (uint32_t i = 0; i < d.adapters[a].devices.size(); ++i) {
            if (!d.adapters[a].devices[i].windowed) continue;
            d.currentAdapter = a;
            d.adapters[a].currentDevice = i;
            d.windowedMode = 1;
            // The user is told about the reference device, but it is still accepted.
            if (d.adapters[a].devices[i].deviceType == D3DDEVTYPE_REF) {
                ShowDirect3DError(kErrorBoxReferenceDevice, nullptr);
            }
            return 0;
        }
    }
    return kErrNoWindowedDevice;
}

// Takes the first candidate that exists as a depth surface and also fits the target format. The
// order of the list is thus the preference, with D16 first. result may be null when only the
// answer matters.
bool FindDepthStencilFormat(uint32_t adapter, DeviceType type, Format target, Format* result) {
    DeviceState& d = DeviceGlobals();
    constexpr Format kCandidates[] = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
    if (d.direct3D) {
        for (Format f : kCandidates) {
            if (Succeeded(d.direct3D->CheckDeviceFormat(adapter, type, target, D3DUSAGE_DEPTHSTENCIL,
                                                        D3DRTYPE_SURFACE, f)) &&
                Succeeded(d.direct3D->CheckDepthStencilMatch(adapter, type, target, target, f))) {
                if (result) *result = f;
                return true;
            }
        }
    }
    DeviceLog(u"FindDepthStencilFormat Err\n");
    return false;
}

// ---- creation ----

int32_t CreateDevice3D() {
    DeviceState& d = DeviceGlobals();
    // CreateDirect3D and SetDeviceWindow have to come first.
    if (!d.direct3D || !d.window) return E_FAIL;
    const int32_t result = InitDeviceEnvironment();
    if (result != 0) return result;
    // Set last, when shaders and resources are in place, since the other functions take ready as
    // leave to use the device.
    d.ready = true;
    return 0;
}

// Creates the device for the current adapter, device and mode. If a hardware device fails, it
// selects the reference device of the first adapter and starts once more.
int32_t InitDeviceEnvironment() {
    DeviceState& d = DeviceGlobals();
    ShellState& shell = GetShellState();
    DeviceInfo* device = CurrentDevice();
    const ModeInfo* mode = CurrentMode();
    AdapterInfo* adapter = CurrentAdapter();
    if (!d.direct3D || !device || !mode || !adapter) return E_FAIL;
    ApplyWindowStyle();

    // A minimised window has no useful client size, so the settings' windowed size stands in for
    // the back buffer and the window placement.
    const bool minimised = d.window && Windows().IsIconic(d.window);
    const SettingsBlock& s = GetClientSettings().block;
    // Built afresh from the current device, mode and window on each creation.
    d.present = PresentParameters{};
    d.present.windowed = device->windowed != 0;
    d.present.backBufferCount = 1;
    d.present.multiSampleType = device->windowed ? device->multiSampleWindowed : device->multiSampleFullscreen;
    d.present.swapEffect = D3DSWAPEFFECT_DISCARD;
    d.present.enableAutoDepthStencil = d.useDepthBuffer;
    d.present.autoDepthStencilFormat = mode->depthStencilFormat;
    d.present.deviceWindow = d.window;
    d.present.backBufferWidth = static_cast<uint32_t>(minimised ? s.WinX : shell.clientRect.Width());
    d.present.backBufferHeight = static_cast<uint32_t>(minimised ? s.WinY : shell.clientRect.Height());
    d.present.backBufferFormat = adapter->desktopMode.format;
    // The device's own value set above serves as the fallback when the settings ask for no
    // anti-aliasing or the wanted level is not supported.
    d.present.multiSampleType = ChooseMultiSample(*device, *mode, d.present.multiSampleType);

    std::shared_ptr<Device> created;
    HResult result = d.direct3D->CreateDevice(d.currentAdapter, device->deviceType, d.window,
                                              mode->behavior | D3DCREATE_MULTITHREADED, &d.present, &created);
    if (Succeeded(result)) {
        d.device = std::move(created);
        if (d.windowedMode) {
            if (minimised) {
                const platform::Rect frame = FrameForClient(s.WinX, s.WinY);
                PlaceWindow(platform::Rect{0, 0, frame.Width(), frame.Height()});
            } else {
                PlaceWindow(shell.windowRect);
                SetClientRegion(d.window);
            }
        }
        // Must come before LoadFixedShaders, which takes the viewport and the desktop size from
        // this description.
        ReadBackBufferDesc();
        // Shaders first, because loading them creates the device wrapper that
        // RestoreDeviceResources needs.
        if (LoadFixedShaders() == 0 && RestoreDeviceResources() == 0) {
            d.active = true;
            return 0;
        }
        // A half-finished set-up is undone completely, so that the fallback below starts without a
        // device.
        InvalidateDeviceResources();
        DeleteDeviceResources();
        ReleaseDevice();
        result = E_FAIL;
    }
    // Only a hardware device gets a replacement. This also ends the recursion, as a reference
    // device that fails returns here.
    if (device->deviceType != D3DDEVTYPE_HAL || d.adapters.empty()) return result;
    d.currentAdapter = 0;
    AdapterInfo& first = d.adapters[0];
    for (uint32_t i = 0; i < first.devices.size(); ++i) {
        if (first.devices[i].deviceType != D3DDEVTYPE_REF) continue;
        first.currentDevice = i;
        d.windowedMode = first.devices[i].windowed;
        break;
    }
    const DeviceInfo* fallback = CurrentDevice();
    // Without a reference device on the first adapter the original failure is returned.
    if (!fallback || fallback->deviceType != D3DDEVTYPE_REF) return result;
    PlaceWindow(shell.windowRect);
    SetClientRegion(d.window);
    ApplyWindowStyle();
    ShowDirect3DError(kErrorBoxReferenceDevice, nullptr);
    return InitDeviceEnvironment();
}

int32_t LoadFixedShaders() {
    DeviceState& d = DeviceGlobals();
    LockKeeper_LoadAndContainer lock;
    // The wrapper owns the caches filled below, so it has to exist before the first shader is
    // loaded.
    if (!dxCreateDeviceWrapper(d.device)) return E_FAIL;
    dxDeviceWrapper& wrapper = *GetDeviceWrapper();
    wrapper.SetBasePath(GetBaseDirectory() + "\\data");
    wrapper.modelCache.SetLimit(kModelCacheLimit);
    wrapper.motionCache.SetLimit(kMotionCacheLimit);

    const bool pixelShaders = wrapper.caps.pixelShaderVersion >= kMinEnginePixelShader;
    if (!LoadRequiredShaders(pixelShaders)) return E_FAIL;
    if (!LoadOptionalShaders()) return E_FAIL;

    // Covers the whole back buffer and is kept, so that SetFullViewport can return to it after
    // drawing into a part.
    d.viewport = Viewport{0, 0, d.backBuffer.width, d.backBuffer.height, 0.0f, 1.0f};
    d.device->SetViewport(d.viewport);
    // While the window is minimised the desktop keeps the rectangle it had.
    if (!(d.window && Windows().IsIconic(d.window))) {
        GetDesktop().SetRect(platform::Rect{0, 0, static_cast<int32_t>(d.backBuffer.width),
                                            static_cast<int32_t>(d.backBuffer.height)});
    }
    return 0;
}

// Second half of the set-up, also run after a plain Reset, which keeps the shaders.
// InvalidateDeviceResources is its counterpart, so what is added here needs its release there.
int32_t RestoreDeviceResources() {
    LockKeeper_LoadAndContainer lock;
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    // The wrapper is restored before the shared buffers are made, and a failure skips what
    // follows.
    if (!wrapper || !wrapper->Restore() || !CreateSharedDeviceBuffers()) return E_FAIL;
    RestoreAllDeviceObjects();
    RestoreDeviceResourceOwners(GetLocalSystemSwitches().npcGraphDraw);
    // The toon texture is required: without it the set-up fails, though the objects above are
    // already restored. InitDeviceEnvironment then invalidates them again.
    if (!LoadToonTexture()) {
        DeviceLog(u"toon.bmp Load err\n");
        return E_FAIL;
    }
    ProbeSinglePassBlend();
    CCharaLoadManager::Instance().Enable();
    GetDesktop().CreateFadeTexture();
    return 0;
}

// Releases what stands in the way of a Reset while shaders and wrapper stay. A full teardown calls
// DeleteDeviceResources after it.
int32_t InvalidateDeviceResources() {
    ReleaseSharedDeviceBuffers();
    CCharaLoadManager::Instance().Stop();
    InvalidateAllDeviceObjects();
    InvalidateDeviceResourceOwners(GetLocalSystemSwitches().npcGraphDraw);
    GetDesktop().ReleaseFadeTexture();
    return 0;
}

// Drops what survives a Reset: toon texture, device objects, global shaders and the wrapper. It
// runs while the device still exists, and afterwards LoadFixedShaders must run again before the
// resources can be restored.
int32_t DeleteDeviceResources() {
    ReleaseToonTexture();
    DeleteAllDeviceObjects();
    ReleaseGlobalShaders();
    if (dxDeviceWrapper* wrapper = GetDeviceWrapper()) wrapper->Invalidate();
    dxDestroyDeviceWrapper();
    return 0;
}

// ---- recovery ----

int32_t RebuildDevice() {
    DeviceState& d = DeviceGlobals();
    // Waits for the worker jobs first, so that none is still at work while the resources are taken
    // away.
    if (JobManager* jobs = JobManager::GetInstance()) jobs->WaitAllIdle();
    ReleaseLogoutGolemModel();
    d.ready = false;
    InvalidateDeviceResources();
    DeleteDeviceResources();
    // The weak pointer shows after the release whether the old device is really gone. If another
    // holder remains, no second device is made for the window and the rebuild fails.
    std::weak_ptr<Device> old = d.device;
    ReleaseDevice();
    const int32_t result = old.expired() ? InitDeviceEnvironment() : kRebuildReferencesRemain;
    if (result == 0) {
        RebuildLogoutGolemModel();
        d.ready = true;
        return 0;
    }
    DeviceLog(u"RebuildDevice Err\n");
    // Failure here ends the client, so a caller has nothing left to repair.
    ShutdownClient(result, nullptr);
    return E_FAIL;
}

// Resets the device with the size the caller has put into the present parameters. The old size is
// the one to go back to; the device and its shaders are kept.
int32_t ResetDeviceForSize(int32_t oldWidth, int32_t oldHeight) {
    DeviceState& d = DeviceGlobals();
    ShellState& shell = GetShellState();
    if (!d.device) return E_FAIL;
    InvalidateDeviceResources();
    HResult result = d.device->Reset(&d.present);
    // The second try needs a window and a real old size. It puts window, shared rectangles and
    // back buffer back together, so that they agree.
    if (Failed(result) && oldWidth > 0 && oldHeight > 0 && d.windowedMode) {
        d.present.backBufferWidth = static_cast<uint32_t>(oldWidth);
        d.present.backBufferHeight = static_cast<uint32_t>(oldHeight);
        shell.clientRect = shell.savedClientRect;
        shell.windowRect = shell.savedWindowRect;
        PlaceWindow(shell.windowRect);
        SetClientRegion(d.window);
        result = d.device->Reset(&d.present);
    }
    if (Failed(result)) return result;
    // The viewport has to follow the size the device really has now, which after the second try is
    // the old one.
    ReadBackBufferDesc();
    d.viewport = Viewport{0, 0, d.backBuffer.width, d.backBuffer.height, 0.0f, 1.0f};
    return RestoreDeviceResources();
}

// Returns 0 when the device can be drawn with. E_FAIL also covers states that may pass, such as a
// device still lost.
int32_t TestDeviceCooperative() {
    DeviceState& d = DeviceGlobals();
    if (!d.active || !d.ready || !d.device) return E_FAIL;
    const HResult result = d.device->TestCooperativeLevel();
    if (Succeeded(result)) return 0;
    // A lost device cannot be recovered yet, and during loading the recovery waits until the
    // loading is complete.
    if (result == D3DERR_DEVICELOST || !IsLoadingComplete()) return E_FAIL;
    if (result != D3DERR_DEVICENOTRESET) return result;
    if (d.windowedMode) {
        // The desktop's format may have changed while the device was lost. The new one is stored
        // in the adapter, where InitDeviceEnvironment reads it for the back buffer.
        if (AdapterInfo* adapter = CurrentAdapter();
            adapter && Succeeded(d.direct3D->GetAdapterDisplayMode(d.currentAdapter, &adapter->desktopMode))) {
            d.present.backBufferFormat = adapter->desktopMode.format;
        }
    }
    return RebuildDevice();
}

// Compares the client area with the last saved one and resets the device if they differ, for
// example from 1024 by 768 to 1280 by 720. Returns 1 only after a failed reset has shut the client
// down.
int32_t HandlePossibleSizeChange() {
    DeviceState& d = DeviceGlobals();
    ShellState& shell = GetShellState();
    if (!d.windowedMode || !d.active) return 0;
    ReadWindowRects();
    const int32_t oldWidth = shell.savedClientRect.Width();
    const int32_t oldHeight = shell.savedClientRect.Height();
    // Moving the window leaves the size alone and needs no reset.
    if (shell.clientRect.Width() == oldWidth && shell.clientRect.Height() == oldHeight) return 0;
    d.ready = false;
    d.present.backBufferWidth = static_cast<uint32_t>(shell.clientRect.Width());
    d.present.backBufferHeight = static_cast<uint32_t>(shell.clientRect.Height());
    const int32_t result = ResetDeviceForSize(oldWidth, oldHeight);
    if (result != 0) {
        ShutdownClient(result, nullptr);
        return 1;
    }
    d.ready = true;
    // Saved after the success only, because ResetDeviceForSize needs the old rectangles to go back
    // to.
    SaveWindowRects();
    return 0;
}

// ---- screen modes ----

void ToggleScreenMode() {
    DeviceState& d = DeviceGlobals();
    DeviceInfo* device = CurrentDevice();
    const ModeInfo* mode = CurrentMode();
    AdapterInfo* adapter = CurrentAdapter();
    if (!device || !mode || !adapter) return;
    // A device that cannot draw in a window cannot simply be switched; another one has to be
    // found.
    if (!d.windowedMode && !device->canDoWindowed) {
        SwitchToWindowedDevice();
        return;
    }
    d.ready = false;
    vanta::CIMMWnd::HideStatusWindow(d.window.id);
    // Stays 1 in both directions: the Direct3D device is created as a windowed one, and full
    // screen comes from the window style, the window size and the display mode.
    device->windowed = 1;
    d.windowedMode = d.windowedMode ? 0 : 1;
    // Follows the flip above, as do the display change and the placement below, because these
    // helpers read windowedMode.
    ApplyWindowStyle();
    const ShellState& shell = GetShellState();
    if (d.windowedMode) {
        d.present.backBufferWidth = static_cast<uint32_t>(shell.savedClientRect.Width());
        d.present.backBufferHeight = static_cast<uint32_t>(shell.savedClientRect.Height());
        d.present.backBufferFormat = adapter->desktopMode.format;
    } else {
        d.present.backBufferWidth = mode->width;
        d.present.backBufferHeight = mode->height;
        d.present.backBufferFormat = mode->format;
    }
    ChangeDisplayForMode(static_cast<int32_t>(mode->width), static_cast<int32_t>(mode->height));
    PlaceWindowForMode();
    RebuildDevice();
}

// Applies a size and a window or full-screen choice. The wanted mode is looked up before anything
// is changed, so an unknown size returns E_FAIL with the screen as it was.
int32_t ChangeScreenMode(bool fullScreen, int32_t width, int32_t height, int32_t bitsPerPixel) {
    DeviceState& d = DeviceGlobals();
    ShellState& shell = GetShellState();
    DeviceInfo* device = CurrentDevice();
    if (!device || !d.window) return E_FAIL;
    if (fullScreen) {
        int32_t chosen = -1;
        for (uint32_t i = 0; i < device->modes.size(); ++i) {
            const ModeInfo& m = device->modes[i];
            if (static_cast<int32_t>(m.width) != width || static_cast<int32_t>(m.height) != height) continue;
            // The size must match exactly, the depth only if possible: without a mode of the
            // wanted depth the last one of this size is used.
            chosen = static_cast<int32_t>(i);
            if (FormatMatchesBits(m.format, bitsPerPixel)) break;
        }
        if (chosen < 0) {
            DeviceLog(u"Select DeviceInfoMode Err\n");
            return E_FAIL;
        }
        device->currentMode = static_cast<uint32_t>(chosen);
    }
    platform::WindowSystem& ws = Windows();
    constexpr uint32_t kKeepPlace = platform::SWP_NOACTIVATE | platform::SWP_NOZORDER;
    if (fullScreen) {
        ws.SetWindowPos(d.window, platform::ZOrder::kTop, 0, 0, width, height, kKeepPlace);
    } else {
        const platform::Rect frame = FrameForClient(width, height);
        ws.SetWindowPos(d.window, platform::ZOrder::kTop, frame.left, frame.top, frame.Width(), frame.Height(),
                        kKeepPlace);
        // The system may grant less than was asked for. The smaller of both counts, so a wish for
        // 1080 lines with 1000 granted continues with 1000.
        platform::Rect client;
        ws.GetClientRect(d.window, client);
        width = std::min(width, client.Width());
        height = std::min(height, client.Height());
    }
    // Updated before the rebuild, because InitDeviceEnvironment takes the back buffer size from
    // these rectangles.
    ws.GetWindowRect(d.window, shell.windowRect);
    shell.clientRect = platform::Rect{0, 0, width, height};
    SaveWindowRects();
    // Read before windowedMode is changed below.
    const bool wasFullScreen = d.windowedMode == 0;
    if (wasFullScreen && !fullScreen && !device->canDoWindowed) return SwitchToWindowedDevice();
    if (wasFullScreen != fullScreen) {
        d.ready = false;
        vanta::CIMMWnd::HideStatusWindow(d.window.id);
        device->windowed = 1;
        d.windowedMode = fullScreen ? 0 : 1;
        ApplyWindowStyle();
    }
    d.present.backBufferWidth = static_cast<uint32_t>(width);
    d.present.backBufferHeight = static_cast<uint32_t>(height);
    if (const AdapterInfo* adapter = CurrentAdapter()) d.present.backBufferFormat = adapter->desktopMode.format;
    int32_t result = RebuildDevice();
    ChangeDisplayForMode(width, height);
    if (result != 0) {
        // Falls back to the windowed size of the settings at the present place and tries the
        // rebuild again. The caller still gets the first error.
        const SettingsBlock& s = GetClientSettings().block;
        const platform::Rect frame = FrameForClient(s.WinX, s.WinY);
        ws.SetWindowPos(d.window, platform::ZOrder::kTop, 0, 0, frame.Width(), frame.Height(),
                        platform::SWP_NOMOVE | kKeepPlace);
        ReadWindowRects();
        SaveWindowRects();
        RebuildDevice();
        DeviceLog(u"RebuildDevice Err\n");
        return result;
    }
    if (!fullScreen) {
        const platform::Rect work = ws.WorkArea();
        const int32_t w = shell.windowRect.Width();
        const int32_t h = shell.windowRect.Height();
        // Centres the window in the work area. A width of 1920 with a window of 1296 gives 312; a
        // window wider than the area would give a negative place and is set to 0.
        ws.SetWindowPos(d.window, platform::ZOrder::kTop, std::max(0, (work.Width() - w) / 2),
                        std::max(0, (work.Height() - h) / 2), w, h, platform::SWP_NOSIZE | kKeepPlace);
        // The window has moved, so its rectangles are read and saved again.
        ReadWindowRects();
        SaveWindowRects();
        SetClientRegion(d.window);
    }
    return 0;
}

int32_t SwitchToWindowedDevice() {
    DeviceState& d = DeviceGlobals();
    const DeviceInfo* device = CurrentDevice();
    // Nothing to do, and no rebuild, when the current device can already draw in a window.
    if (device && device->canDoWindowed) return 0;
    for (uint32_t a = 0; a < d.adapters.size(); ++a) {
        for (uint32_t i = 0; i < d.adapters[a].devices.size(); ++i) {
            DeviceInfo& candidate = d.adapters[a].devices[i];
            if (!candidate.canDoWindowed) continue;
            // Adapter, device and mode flags are all switched before the rebuild, which works from
            // the current selection.
            d.currentAdapter = a;
            d.adapters[a].currentDevice = i;
            candidate.windowed = 1;
            d.windowedMode = 1;
            return RebuildDevice() == 0 ? 0 : E_FAIL;
        }
    }
    return E_FAIL;
}

void LeaveFullscreenMinimised() {
    DeviceState& d = DeviceGlobals();
    const ModeInfo* mode = CurrentMode();
    // Ignored in a window and when already minimised this way, so the remembered mode is not
    // overwritten. windowedMode stays 0, which ReenterFullscreen relies on.
    if (d.windowedMode || d.minimisedFromFullscreen || !mode) return;
    d.rememberedWidth = mode->width;
    d.rememberedHeight = mode->height;
    d.rememberedFormat = mode->format;
    d.minimisedFromFullscreen = true;
    Windows().ChangeDisplaySettings(std::nullopt);
    Windows().ShowWindow(d.window, platform::SW_MINIMIZE);
}

// Counterpart of LeaveFullscreenMinimised; without a preceding call there it does nothing.
void ReenterFullscreen() {
    DeviceState& d = DeviceGlobals();
    if (d.windowedMode || !d.minimisedFromFullscreen) return;
    d.minimisedFromFullscreen = false;
    const auto width = static_cast<int32_t>(d.rememberedWidth);
    const auto height = static_cast<int32_t>(d.rememberedHeight);
    // The window gets its full-screen size before the rebuild creates the device for it.
    Windows().SetWindowPos(d.window, platform::ZOrder::kTop, 0, 0, width, height, platform::SWP_SHOWWINDOW);
    d.present.backBufferWidth = d.rememberedWidth;
    d.present.backBufferHeight = d.rememberedHeight;
    d.present.backBufferFormat = d.rememberedFormat;
    ApplyWindowStyle();
    RebuildDevice();
    Windows().ChangeDisplaySettings(platform::Size{width, height});
}

// ---- state and accessors ----

bool IsDeviceReady() { return DeviceGlobals().ready; }
bool IsDeviceActive() { return DeviceGlobals().active; }
bool IsFullScreen() { return DeviceGlobals().windowedMode == 0; }

void ReleaseDirect3D() {
    DeviceState& d = DeviceGlobals();
    // Both flags go first, so that functions testing them leave the device alone during the
    // teardown.
    d.active = false;
    d.ready = false;
    // Resources before the device, and the device before the interface that made it.
    if (d.device) {
        InvalidateDeviceResources();
        DeleteDeviceResources();
        ReleaseDevice();
    }
    d.direct3D.reset();
    // A full-screen client gives the screen its own mode back when it ends.
    if (!d.windowedMode) Windows().ChangeDisplaySettings(std::nullopt);
    // Returns the selection to its starting values, so CreateDirect3D and SetDeviceWindow must run
    // again before a new device.
    d.adapters.clear();
    d.currentAdapter = 0;
    d.windowedMode = 1;
    d.minimisedFromFullscreen = false;
    d.hasRegion = false;
    d.window = {};
}

void SetDeviceWindow(platform::WindowHandle window) { DeviceGlobals().window = window; }

void SetClientRegion(platform::WindowHandle window) {
    DeviceState& d = DeviceGlobals();
    // Full screen has no border to cut away.
    if (d.windowedMode == 0) return;
    platform::WindowSystem& ws = Windows();
    platform::Rect windowRect;
    platform::Rect clientRect;
    if (!ws.GetWindowRect(window, windowRect) || !ws.GetClientRect(window, clientRect)) return;
    platform::Point origin{0, 0};
    ws.ClientToScreen(window, origin);
    // A region is given relative to the window's corner. With the window at 100, 100 and the
    // client area starting at 108, 131 it begins at 8, 31, and a client of 1024 by 768 ends at
    // 1032, 799.
    const int32_t left = origin.x - windowRect.left;
    const int32_t top = origin.y - windowRect.top;
    ws.SetWindowRegion(window, platform::Rect{left, top, left + clientRect.Width(), top + clientRect.Height()});
    d.hasRegion = true;
}

void RemoveWindowRegion(platform::WindowHandle window) {
    Windows().SetWindowRegion(window, std::nullopt);
    DeviceGlobals().hasRegion = false;
}

Format PickDepthStencilFormat(Format adapterFormat) {
    DeviceState& d = DeviceGlobals();
    if (!d.direct3D) return D3DFMT_UNKNOWN;
    // The first supported format wins, with 24-bit depth before 16-bit. The question goes to the
    // first adapter's hardware device, whatever device is current.
    for (Format f : {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D15S1, D3DFMT_D16}) {
        if (Succeeded(d.direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                                    D3DRTYPE_SURFACE, f))) {
            return f;
        }
    }
    return D3DFMT_UNKNOWN;
}

Format PickRenderTargetTextureFormat(Format adapterFormat) {
    DeviceState& d = DeviceGlobals();
    if (!d.direct3D) return D3DFMT_UNKNOWN;
    // Formats with alpha are preferred over those without, and within each kind 32-bit comes
    // before 16-bit.
    for (Format f : {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5}) {
        if (Succeeded(d.direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, D3DUSAGE_RENDERTARGET,
                                                    D3DRTYPE_TEXTURE, f))) {
            return f;
        }
    }
    return D3DFMT_UNKNOWN;
}

namespace {

// Hands out pointers and calls none of these functions, since it runs inside the first call of
// DeviceGlobals.
void InstallDeviceFormatQueries() {
    DeviceFormatQueries queries;
    queries.depthStencilFormat = &PickDepthStencilFormat;
    queries.renderTargetTextureFormat = &PickRenderTargetTextureFormat;
    queries.backBufferDesc = &GetBackBufferDesc;
    queries.adapters = &GetAdapterInfos;
    queries.currentAdapter = &GetCurrentAdapter;
    queries.fullScreen = &IsFullScreen;
    queries.changeScreenMode = &ChangeScreenMode;
    queries.refreshMouseCursor = &RefreshMouseCursor;
    SetDeviceFormatQueries(queries);
}

}  // namespace

void SetDeviceActiveFlag() { DeviceGlobals().active = true; }

void PresentWhileDevicePaused() {
    DeviceState& d = DeviceGlobals();
    // Works only in the gap where a device exists but is not ready, and only in a window, so that
    // it can still show its last picture.
    if (d.device && !d.ready && d.windowedMode) d.device->Present();
}

bool ShowDeviceCursorForWindow() {
    DeviceState& d = DeviceGlobals();
    // False means nothing was changed and the cursor is left to the caller.
    if (!d.active || !d.ready) return false;
    Windows().ShowSystemCursor(false);
    if (d.device) d.device->ShowCursor(IsHardwareCursor());
    return true;
}

void RefreshMouseCursor() {
    if (!IsHardwareCursor()) return;
    Windows().ShowSystemCursor(false);
    if (DeviceState& d = DeviceGlobals(); d.device) d.device->ShowCursor(true);
}

void MoveDeviceCursorToMouse() {
    DeviceState& d = DeviceGlobals();
    // The device draws the cursor only in hardware cursor mode; otherwise there is no device
    // cursor to move.
    if (!d.active || !d.ready || !d.device || !IsHardwareCursor()) return;
    const platform::Point cursor = Windows().GetCursorPos();
    d.device->SetCursorPosition(cursor.x, cursor.y, 0);
}

SurfaceDesc GetBackBufferDesc() { return DeviceGlobals().backBuffer; }
const DeviceInfo* GetCurrentDeviceInfo() { return CurrentDevice(); }
// A reference to the live list, which changes when the list is rebuilt or released.
const std::vector<AdapterInfo>& GetAdapterInfos() { return DeviceGlobals().adapters; }
uint32_t GetCurrentAdapter() { return DeviceGlobals().currentAdapter; }
Viewport GetDeviceViewport() { return DeviceGlobals().viewport; }
const PresentParameters& GetPresentParameters() { return DeviceGlobals().present; }
// Stays owned by the device state; null before creation and after release.
Direct3D* GetDirect3D() { return DeviceGlobals().direct3D.get(); }
const std::vector<std::u16string>& GetDeviceLogLines() { return DeviceGlobals().logLines; }

// Compares the size only, so one mode in either colour depth is enough.
bool DeviceHasDisplayMode(int32_t width, int32_t height) {
    const DeviceInfo* device = CurrentDevice();
    if (!device) return false;
    return std::any_of(device->modes.begin(), device->modes.end(), [&](const ModeInfo& m) {
        return static_cast<int32_t>(m.width) == width && static_cast<int32_t>(m.height) == height;
    });
}

void GetFullScreenModeSize(int32_t* width, int32_t* height) {
    // The size from the settings, which ChooseFullScreenMode may have adjusted, and not that of
    // the current mode. Both pointers must be valid.
    const SettingsBlock& s = GetClientSettings().block;
    *width = s.FullX;
    *height = s.FullY;
}

// ---- per-frame use ----

void SetFullViewport() {
    DeviceState& d = DeviceGlobals();
    if (d.device) d.device->SetViewport(d.viewport);
}

void ClearDeviceTarget(uint32_t argb, float depth, uint32_t stencil) {
    DeviceState& d = DeviceGlobals();
    if (!d.device) return;
    // Clearing depth without a depth buffer would make the whole call fail. The stencil flag is
    // not set, so the stencil value has no effect.
    const uint32_t flags = D3DCLEAR_TARGET | (d.useDepthBuffer ? D3DCLEAR_ZBUFFER : 0);
    d.device->Clear({}, flags, argb, depth, stencil);
}

// False without a device or when the scene could not be started; Direct3D expects DeviceEndScene
// only after a successful start.
bool DeviceBeginScene() {
    DeviceState& d = DeviceGlobals();
    return d.device && Succeeded(d.device->BeginScene());
}

void DeviceEndScene() {
    if (DeviceGlobals().device) DeviceGlobals().device->EndScene();
}

void DevicePresent() {
    if (DeviceGlobals().device) DeviceGlobals().device->Present();
}

