#include "platform/gfx/headless_direct3d.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/window/window_system.h"

namespace platform::gfx {
namespace {

bool Contains(const std::vector<Format>& formats, Format format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

bool IsDepthFormat(Format format) { return format >= D3DFMT_D16_LOCKABLE && format <= D3DFMT_D16; }

bool HasStencil(Format format) {
    return format == D3DFMT_D24S8 || format == D3DFMT_D15S1 || format == D3DFMT_D24X4S4;
}

bool MultiSampleSupported(const HeadlessAdapter& adapter, MultiSampleType type) {
    return type == D3DMULTISAMPLE_NONE || std::find(adapter.multiSampleTypes.begin(), adapter.multiSampleTypes.end(),
                                                    type) != adapter.multiSampleTypes.end();
}

// Fills in what the caller left to the device and checks the rest.
HResult ResolveParameters(const HeadlessAdapter& adapter, PresentParameters& p) {
    if (p.windowed) {
        if (p.backBufferWidth == 0 || p.backBufferHeight == 0) {
            Rect client;
            if (!GetWindowSystem().GetClientRect(p.deviceWindow, client)) return D3DERR_INVALIDCALL;
            if (p.backBufferWidth == 0) p.backBufferWidth = static_cast<uint32_t>(std::max(client.Width(), 1));
            if (p.backBufferHeight == 0) p.backBufferHeight = static_cast<uint32_t>(std::max(client.Height(), 1));
        }
        if (p.backBufferFormat == D3DFMT_UNKNOWN) p.backBufferFormat = adapter.desktopMode.format;
    } else {
        const bool listed = std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](const DisplayMode& m) {
            return m.width == p.backBufferWidth && m.height == p.backBufferHeight && m.format == p.backBufferFormat;
        });
        if (!listed) return D3DERR_INVALIDCALL;
    }
    if (!Contains(adapter.displayFormats, p.backBufferFormat)) return D3DERR_INVALIDCALL;
    if (p.enableAutoDepthStencil && !Contains(adapter.depthFormats, p.autoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (!MultiSampleSupported(adapter, p.multiSampleType)) return D3DERR_INVALIDCALL;
    if (p.backBufferCount == 0) p.backBufferCount = 1;
    return D3D_OK;
}

}  // namespace

HeadlessConfig HeadlessConfig::Default() {
    HeadlessAdapter adapter;
    adapter.identifier.driver = "headless";
    adapter.identifier.description = "Headless recording adapter";
    adapter.desktopMode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    for (Format format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        for (auto [w, h] : {std::pair{800u, 600u}, {1024u, 768u}, {1280u, 720u}, {1280u, 1024u}, {1920u, 1080u}}) {
            adapter.modes.push_back({w, h, 60, format});
        }
    }
    DeviceCaps hal;
    hal.deviceType = D3DDEVTYPE_HAL;
    hal.caps2 = D3DCAPS2_CANRENDERWINDOWED;
    hal.devCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    hal.vertexShaderVersion = VertexShaderVersion(1, 1);
    hal.pixelShaderVersion = PixelShaderVersion(1, 1);
    hal.maxTextureWidth = hal.maxTextureHeight = 4096;
    hal.maxSimultaneousTextures = 4;
    DeviceCaps ref = hal;
    ref.deviceType = D3DDEVTYPE_REF;
    adapter.devices = {hal, ref};
    adapter.displayFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    adapter.renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    adapter.multiSampleTypes = {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES};
    HeadlessConfig config;
    config.adapters.push_back(std::move(adapter));
    return config;
}

// ---- textures ----

HeadlessTexture::HeadlessTexture(uint32_t id, std::vector<std::shared_ptr<HeadlessSurface>> levels)
    : id_(id), levels_(std::move(levels)), locked_(levels_.size(), false) {
    for (const auto& level : levels_) {
        const SurfaceDesc desc = level->GetDesc();
        bytes_.emplace_back(size_t{TextureRowPitch(desc.format, desc.width)} * TextureRowCount(desc.format, desc.height));
    }
}

uint32_t HeadlessTexture::Pitch(uint32_t level) const {
    const SurfaceDesc desc = levels_.at(level)->GetDesc();
    return TextureRowPitch(desc.format, desc.width);
}

HResult HeadlessTexture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t) {
    if (failLocks_ > 0) {
        --failLocks_;
        return D3DERR_INVALIDCALL;
    }
    if (level >= levels_.size() || !locked || locked_[level]) return D3DERR_INVALIDCALL;
    const SurfaceDesc desc = levels_[level]->GetDesc();
    const uint32_t pitch = Pitch(level);
    if (pitch == 0) return D3DERR_INVALIDCALL;
    size_t offset = 0;
    if (rect) {
        const bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
                            rect->top < rect->bottom && static_cast<uint32_t>(rect->right) <= desc.width &&
                            static_cast<uint32_t>(rect->bottom) <= desc.height;
        if (!inside || IsCompressedFormat(desc.format)) return D3DERR_INVALIDCALL;
        offset = size_t{static_cast<uint32_t>(rect->top)} * pitch +
                 size_t{static_cast<uint32_t>(rect->left)} * (pitch / desc.width);
    }
    locked->pitch = static_cast<int32_t>(pitch);
    locked->bits = bytes_[level].data() + offset;
    locked_[level] = true;
    return D3D_OK;
}

HResult HeadlessTexture::UnlockRect(uint32_t level) {
    if (level >= levels_.size() || !locked_[level]) return D3DERR_INVALIDCALL;
    locked_[level] = false;
    return D3D_OK;
}

HResult HeadlessTexture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
    *desc = levels_[level]->GetDesc();
    return D3D_OK;
}

HResult HeadlessTexture::GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>* surface) {
    if (level >= levels_.size() || !surface) return D3DERR_INVALIDCALL;
    *surface = levels_[level];
    return D3D_OK;
}

// ---- the Direct3D object ----

const HeadlessAdapter* HeadlessDirect3D::Adapter(uint32_t adapter) const {
    return adapter < config_.adapters.size() ? &config_.adapters[adapter] : nullptr;
}

const DeviceCaps* HeadlessDirect3D::Caps(uint32_t adapter, DeviceType type) const {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a) return nullptr;
    for (const DeviceCaps& caps : a->devices) {
        if (caps.deviceType == type) return &caps;
    }
    return nullptr;
}

HResult HeadlessDirect3D::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier* identifier) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !identifier) return D3DERR_INVALIDCALL;
    *identifier = a->identifier;
    return D3D_OK;
}

uint32_t HeadlessDirect3D::GetAdapterModeCount(uint32_t adapter) {
    const HeadlessAdapter* a = Adapter(adapter);
    return a ? static_cast<uint32_t>(a->modes.size()) : 0;
}

HResult HeadlessDirect3D::EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* displayMode) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !displayMode || mode >= a->modes.size()) return D3DERR_INVALIDCALL;
    *displayMode = a->modes[mode];
    return D3D_OK;
}

HResult HeadlessDirect3D::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* displayMode) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !displayMode) return D3DERR_INVALIDCALL;
    *displayMode = a->desktopMode;
    return D3D_OK;
}

HResult HeadlessDirect3D::CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat,
                                          Format backBufferFormat, bool) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !Caps(adapter, type)) return D3DERR_INVALIDCALL;
    if (!Contains(a->displayFormats, displayFormat) || !Contains(a->displayFormats, backBufferFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

HResult HeadlessDirect3D::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                            ResourceType, Format checkFormat) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !Caps(adapter, type)) return D3DERR_INVALIDCALL;
    if (!Contains(a->displayFormats, adapterFormat)) return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL) return Contains(a->depthFormats, checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_RENDERTARGET) {
        return Contains(a->renderTargetFormats, checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    return checkFormat != D3DFMT_UNKNOWN && !IsDepthFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HResult HeadlessDirect3D::CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format surfaceFormat, bool,
                                                     MultiSampleType multiSample) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !Caps(adapter, type)) return D3DERR_INVALIDCALL;
    if (!Contains(a->displayFormats, surfaceFormat) && !Contains(a->renderTargetFormats, surfaceFormat) &&
        !Contains(a->depthFormats, surfaceFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return MultiSampleSupported(*a, multiSample) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HResult HeadlessDirect3D::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                                 Format renderTargetFormat, Format depthStencilFormat) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !Caps(adapter, type)) return D3DERR_INVALIDCALL;
    const bool target = Contains(a->displayFormats, renderTargetFormat) ||
                        Contains(a->renderTargetFormats, renderTargetFormat);
    if (!Contains(a->displayFormats, adapterFormat) || !target || !Contains(a->depthFormats, depthStencilFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

HResult HeadlessDirect3D::GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) {
    const DeviceCaps* found = Caps(adapter, type);
    if (!caps) return D3DERR_INVALIDCALL;
    if (!found) return Adapter(adapter) ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL;
    *caps = *found;
    caps->adapterOrdinal = adapter;
    return D3D_OK;
}

HResult HeadlessDirect3D::CreateDevice(uint32_t adapter, DeviceType type, WindowHandle, uint32_t behaviorFlags,
                                       PresentParameters* parameters, std::shared_ptr<Device>* device) {
    if (!parameters || !device) return D3DERR_INVALIDCALL;
    if (!createFailures_.empty()) {
        const HResult result = createFailures_.front();
        createFailures_.pop_front();
        return result;
    }
    const HeadlessAdapter* a = Adapter(adapter);
    const DeviceCaps* caps = Caps(adapter, type);
    if (!a || !caps) return D3DERR_INVALIDCALL;
    constexpr uint32_t kVertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                           D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;
    if (std::popcount(behaviorFlags & kVertexProcessing) != 1) return D3DERR_INVALIDCALL;
    if ((behaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) &&
        !(caps->devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
        return D3DERR_INVALIDCALL;
    }
    if (parameters->windowed && !(caps->caps2 & D3DCAPS2_CANRENDERWINDOWED)) return D3DERR_NOTAVAILABLE;
    if (const HResult result = ResolveParameters(*a, *parameters); Failed(result)) return result;
    auto created = std::make_shared<HeadlessDevice>(*a, *caps, behaviorFlags, *parameters);
    lastDevice_ = created;
    *device = std::move(created);
    return D3D_OK;
}

void HeadlessDirect3D::FailCreateDevice(HResult result, uint32_t count) {
    createFailures_.insert(createFailures_.end(), count, result);
}

// ---- the device ----

HeadlessDevice::HeadlessDevice(const HeadlessAdapter& adapter, const DeviceCaps& caps, uint32_t behaviorFlags,
                               const PresentParameters& parameters)
    : adapter_(adapter), caps_(caps), behaviorFlags_(behaviorFlags), parameters_(parameters) {
    CreateSwapChain();
    ResetStates();
}

uint32_t HeadlessDevice::IdOf(const Surface* surface) {
    const auto* headless = dynamic_cast<const HeadlessSurface*>(surface);
    return headless ? headless->Id() : 0;
}

uint32_t HeadlessDevice::BackBufferId() const { return backBuffer_->Id(); }

std::shared_ptr<HeadlessSurface> HeadlessDevice::NewSurface(SurfaceDesc desc) {
    return std::make_shared<HeadlessSurface>(nextId_++, desc);
}

HResult HeadlessDevice::CreateSwapChain() {
    SurfaceDesc desc;
    desc.format = parameters_.backBufferFormat;
    desc.usage = D3DUSAGE_RENDERTARGET;
    desc.multiSampleType = parameters_.multiSampleType;
    desc.width = parameters_.backBufferWidth;
    desc.height = parameters_.backBufferHeight;
    backBuffer_ = NewSurface(desc);
    autoDepth_.reset();
    if (parameters_.enableAutoDepthStencil) {
        desc.format = parameters_.autoDepthStencilFormat;
        desc.usage = D3DUSAGE_DEPTHSTENCIL;
        autoDepth_ = NewSurface(desc);
    }
    target_ = backBuffer_;
    depth_ = autoDepth_;
    return D3D_OK;
}

void HeadlessDevice::ResetStates() {
    std::fill(std::begin(renderStates_), std::end(renderStates_), 0u);
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    renderStates_[D3DRS_ZENABLE] = parameters_.enableAutoDepthStencil ? 1 : 0;
    renderStates_[D3DRS_FILLMODE] = D3DFILL_SOLID;
    renderStates_[D3DRS_SHADEMODE] = 2;  // Gouraud
    renderStates_[D3DRS_ZWRITEENABLE] = 1;
    renderStates_[D3DRS_LASTPIXEL] = 1;
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_ZFUNC] = 4;      // less or equal
    renderStates_[D3DRS_ALPHAFUNC] = 8;  // always
    renderStates_[37] = one;             // fog end
    renderStates_[38] = one;             // fog density
    renderStates_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    renderStates_[D3DRS_CLIPPING] = 1;
    renderStates_[D3DRS_LIGHTING] = 1;
    renderStates_[141] = 1;  // colour vertex
    renderStates_[142] = 1;  // local viewer
    renderStates_[145] = 1;  // diffuse from the first vertex colour
    renderStates_[146] = 2;  // specular from the second vertex colour
    renderStates_[154] = one;  // point size
    renderStates_[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    renderStates_[162] = 0xFFFFFFFF;  // multisample mask
    renderStates_[164] = one;         // patch segments
    renderStates_[D3DRS_COLORWRITEENABLE] = 0xF;
    renderStates_[D3DRS_BLENDOP] = 1;  // add
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        uint32_t* s = stageStates_[stage];
        std::fill(s, s + kTextureStageStateCount, 0u);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = 1;  // wrap
        s[25] = 1;                                    // wrap in w
        s[D3DTSS_MAGFILTER] = s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[21] = 1;  // anisotropy
        s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        textures_[stage].reset();
    }
    viewport_ = Viewport{0, 0, parameters_.backBufferWidth, parameters_.backBufferHeight, 0.0f, 1.0f};
}

void HeadlessDevice::TrackDefaultPool(const std::shared_ptr<void>& resource, Pool pool) {
    if (pool != D3DPOOL_DEFAULT) return;
    std::erase_if(defaultPool_, [](const std::weak_ptr<void>& w) { return w.expired(); });
    defaultPool_.push_back(resource);
}

std::optional<HResult> HeadlessDevice::InjectedFailure(const std::string& method) {
    auto it = failures_.find(method);
    if (it == failures_.end() || it->second.empty()) return std::nullopt;
    const HResult result = it->second.front();
    it->second.pop_front();
    return result;
}

HResult HeadlessDevice::Record(std::string name, std::vector<uint64_t> args, std::vector<float> floats,
                               HResult result) {
    calls_.push_back(RecordedCall{std::move(name), std::move(args), std::move(floats), IdOf(target_.get()), result, {}});
    return result;
}

void HeadlessDevice::FailNext(const std::string& method, HResult result, uint32_t count) {
    auto& queue = failures_[method];
    queue.insert(queue.end(), count, result);
}

void HeadlessDevice::SetLost(bool lost) {
    if (lost) {
        state_ = State::kLost;
    } else if (state_ == State::kLost) {
        state_ = State::kNotReset;
    }
}

std::vector<std::vector<RecordedCall>> HeadlessDevice::Scenes() const {
    std::vector<std::vector<RecordedCall>> scenes;
    bool open = false;
    for (const RecordedCall& call : calls_) {
        if (call.name == "BeginScene" && Succeeded(call.result)) {
            scenes.emplace_back();
            open = true;
        }
        if (!open) continue;
        scenes.back().push_back(call);
        if (call.name == "EndScene" && Succeeded(call.result)) open = false;
    }
    return scenes;
}

HResult HeadlessDevice::TestCooperativeLevel() {
    if (auto failure = InjectedFailure("TestCooperativeLevel")) return *failure;
    switch (state_) {
        case State::kLost: return D3DERR_DEVICELOST;
        case State::kNotReset: return D3DERR_DEVICENOTRESET;
        case State::kOperational: break;
    }
    return D3D_OK;
}

HResult HeadlessDevice::Reset(PresentParameters* parameters) {
    auto finish = [&](HResult result) {
        return Record("Reset", {parameters ? parameters->backBufferWidth : 0u,
                                parameters ? parameters->backBufferHeight : 0u}, {}, result);
    };
    if (auto failure = InjectedFailure("Reset")) return finish(*failure);
    if (!parameters || inScene_) return finish(D3DERR_INVALIDCALL);
    if (state_ == State::kLost) return finish(D3DERR_DEVICELOST);
    // The device lets go of what it holds; everything else in the default
    // pool must already be gone.
    target_.reset();
    depth_.reset();
    for (auto& texture : textures_) texture.reset();
    for (auto& stream : streams_) stream = StreamBinding{};
    indices_.reset();
    const bool stillHeld = std::any_of(defaultPool_.begin(), defaultPool_.end(),
                                       [](const std::weak_ptr<void>& w) { return !w.expired(); });
    PresentParameters resolved = *parameters;
    HResult result = stillHeld ? D3DERR_INVALIDCALL : ResolveParameters(adapter_, resolved);
    if (Failed(result)) {
        target_ = backBuffer_;
        depth_ = autoDepth_;
        // A failed reset leaves the device unusable until a reset succeeds.
        state_ = State::kNotReset;
        return finish(result);
    }
    *parameters = resolved;
    parameters_ = resolved;
    CreateSwapChain();
    ResetStates();
    state_ = State::kOperational;
    return finish(D3D_OK);
}

HResult HeadlessDevice::Present() {
    if (auto failure = InjectedFailure("Present")) return Record("Present", {}, {}, *failure);
    if (inScene_) return Record("Present", {}, {}, D3DERR_INVALIDCALL);
    if (state_ != State::kOperational) return Record("Present", {}, {}, D3DERR_DEVICELOST);
    ++presents_;
    return Record("Present", {}, {}, D3D_OK);
}

HResult HeadlessDevice::GetBackBuffer(uint32_t index, std::shared_ptr<Surface>* surface) {
    if (index != 0 || !surface) return D3DERR_INVALIDCALL;
    *surface = backBuffer_;
    return D3D_OK;
}

HResult HeadlessDevice::Clear(std::span<const Rect> rects, uint32_t flags, Color color, float z, uint32_t stencil) {
    auto finish = [&](HResult result) {
        return Record("Clear", {rects.size(), flags, color, stencil}, {z}, result);
    };
    if (auto failure = InjectedFailure("Clear")) return finish(*failure);
    constexpr uint32_t kAll = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if (flags == 0 || (flags & ~kAll) != 0 || !(z >= 0.0f && z <= 1.0f)) return finish(D3DERR_INVALIDCALL);
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_) return finish(D3DERR_INVALIDCALL);
    if ((flags & D3DCLEAR_STENCIL) && !HasStencil(depth_->GetDesc().format)) return finish(D3DERR_INVALIDCALL);
    if (flags & D3DCLEAR_TARGET) {
        if (auto* surface = dynamic_cast<HeadlessSurface*>(target_.get())) surface->NoteClear(color);
    }
    return finish(D3D_OK);
}

HResult HeadlessDevice::BeginScene() {
    if (auto failure = InjectedFailure("BeginScene")) return Record("BeginScene", {}, {}, *failure);
    if (inScene_) return Record("BeginScene", {}, {}, D3DERR_INVALIDCALL);
    inScene_ = true;
    return Record("BeginScene", {}, {}, D3D_OK);
}

HResult HeadlessDevice::EndScene() {
    if (auto failure = InjectedFailure("EndScene")) return Record("EndScene", {}, {}, *failure);
    if (!inScene_) return Record("EndScene", {}, {}, D3DERR_INVALIDCALL);
    inScene_ = false;
    return Record("EndScene", {}, {}, D3D_OK);
}

HResult HeadlessDevice::SetViewport(const Viewport& v) {
    auto finish = [&](HResult result) {
        return Record("SetViewport", {v.x, v.y, v.width, v.height}, {v.minZ, v.maxZ}, result);
    };
    if (auto failure = InjectedFailure("SetViewport")) return finish(*failure);
    const SurfaceDesc target = target_ ? target_->GetDesc() : SurfaceDesc{};
    const bool inside = uint64_t{v.x} + v.width <= target.width && uint64_t{v.y} + v.height <= target.height;
    const bool depthRange = v.minZ >= 0.0f && v.maxZ <= 1.0f && v.minZ <= v.maxZ;
    if (!inside || !depthRange || v.width == 0 || v.height == 0) return finish(D3DERR_INVALIDCALL);
    viewport_ = v;
    return finish(D3D_OK);
}

HResult HeadlessDevice::GetViewport(Viewport* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HResult HeadlessDevice::SetRenderState(uint32_t state, uint32_t value) {
    auto finish = [&](HResult result) { return Record("SetRenderState", {state, value}, {}, result); };
    if (auto failure = InjectedFailure("SetRenderState")) return finish(*failure);
    if (state >= kRenderStateCount) return finish(D3DERR_INVALIDCALL);
    renderStates_[state] = value;
    return finish(D3D_OK);
}

HResult HeadlessDevice::GetRenderState(uint32_t state, uint32_t* value) {
    if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HResult HeadlessDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    auto finish = [&](HResult result) { return Record("SetTextureStageState", {stage, type, value}, {}, result); };
    if (auto failure = InjectedFailure("SetTextureStageState")) return finish(*failure);
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount) return finish(D3DERR_INVALIDCALL);
    stageStates_[stage][type] = value;
    return finish(D3D_OK);
}

HResult HeadlessDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) {
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount || !value) return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HResult HeadlessDevice::SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    const auto* headless = dynamic_cast<const HeadlessTexture*>(texture.get());
    auto finish = [&](HResult result) {
        return Record("SetTexture", {stage, headless ? headless->Id() : 0u}, {}, result);
    };
    if (auto failure = InjectedFailure("SetTexture")) return finish(*failure);
    if (stage >= kTextureStageCount || (texture && !headless)) return finish(D3DERR_INVALIDCALL);
    textures_[stage] = std::move(texture);
    return finish(D3D_OK);
}

HResult HeadlessDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                      Pool pool, std::shared_ptr<Texture>* texture) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateTexture", {width, height, levels, usage, format, pool, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateTexture")) return finish(*failure, 0);
    if (!texture || width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) {
        return finish(D3DERR_INVALIDCALL, 0);
    }
    if ((usage & D3DUSAGE_DEPTHSTENCIL) || format == D3DFMT_UNKNOWN || IsDepthFormat(format)) {
        return finish(D3DERR_INVALIDCALL, 0);
    }
    if (TextureRowPitch(format, 1) == 0) return finish(D3DERR_INVALIDCALL, 0);
    if (std::find(refusedFormats_.begin(), refusedFormats_.end(), format) != refusedFormats_.end()) {
        return finish(D3DERR_NOTAVAILABLE, 0);
    }
    if ((caps_.textureCaps & D3DPTEXTURECAPS_POW2) && (!std::has_single_bit(width) || !std::has_single_bit(height))) {
        return finish(D3DERR_INVALIDCALL, 0);
    }
    if (usage & D3DUSAGE_RENDERTARGET) {
        if (pool != D3DPOOL_DEFAULT) return finish(D3DERR_INVALIDCALL, 0);
        if (!Contains(adapter_.renderTargetFormats, format)) return finish(D3DERR_NOTAVAILABLE, 0);
    }
    const uint32_t chain = std::bit_width(std::max(width, height));
    if (levels == 0) levels = chain;
    if (levels > chain) return finish(D3DERR_INVALIDCALL, 0);
    const uint32_t id = nextId_++;
    std::vector<std::shared_ptr<HeadlessSurface>> surfaces;
    for (uint32_t level = 0; level < levels; ++level) {
        SurfaceDesc desc;
        desc.format = format;
        desc.type = D3DRTYPE_SURFACE;
        desc.usage = usage;
        desc.pool = pool;
        desc.width = std::max(width >> level, 1u);
        desc.height = std::max(height >> level, 1u);
        surfaces.push_back(NewSurface(desc));
    }
    for (const auto& surface : surfaces) TrackDefaultPool(surface, pool);
    auto created = std::make_shared<HeadlessTexture>(id, std::move(surfaces));
    TrackDefaultPool(created, pool);
    *texture = std::move(created);
    return finish(D3D_OK, id);
}

HResult HeadlessDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                                  MultiSampleType multiSample, std::shared_ptr<Surface>* surface) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateDepthStencilSurface", {width, height, format, multiSample, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateDepthStencilSurface")) return finish(*failure, 0);
    if (!surface || width == 0 || height == 0 || !Contains(adapter_.depthFormats, format) ||
        !MultiSampleSupported(adapter_, multiSample)) {
        return finish(D3DERR_INVALIDCALL, 0);
    }
    SurfaceDesc desc;
    desc.format = format;
    desc.usage = D3DUSAGE_DEPTHSTENCIL;
    desc.multiSampleType = multiSample;
    desc.width = width;
    desc.height = height;
    auto created = NewSurface(desc);
    TrackDefaultPool(created, D3DPOOL_DEFAULT);
    const uint32_t id = created->Id();
    *surface = std::move(created);
    return finish(D3D_OK, id);
}

HResult HeadlessDevice::SetRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depthStencil) {
    const uint64_t colorId = IdOf(color.get());
    const uint64_t depthId = IdOf(depthStencil.get());
    auto finish = [&](HResult result) { return Record("SetRenderTarget", {colorId, depthId}, {}, result); };
    if (auto failure = InjectedFailure("SetRenderTarget")) return finish(*failure);
    if (!color) color = target_;
    if (!color || IdOf(color.get()) == 0 || !(color->GetDesc().usage & D3DUSAGE_RENDERTARGET)) {
        return finish(D3DERR_INVALIDCALL);
    }
    const SurfaceDesc colorDesc = color->GetDesc();
    if (depthStencil) {
        const SurfaceDesc depthDesc = depthStencil->GetDesc();
        if (IdOf(depthStencil.get()) == 0 || !(depthDesc.usage & D3DUSAGE_DEPTHSTENCIL) ||
            depthDesc.width < colorDesc.width || depthDesc.height < colorDesc.height) {
            return finish(D3DERR_INVALIDCALL);
        }
    }
    target_ = std::move(color);
    depth_ = std::move(depthStencil);
    viewport_ = Viewport{0, 0, colorDesc.width, colorDesc.height, 0.0f, 1.0f};
    return finish(D3D_OK);
}

HResult HeadlessDevice::GetRenderTarget(std::shared_ptr<Surface>* surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = target_;
    return target_ ? D3D_OK : D3DERR_NOTFOUND;
}

HResult HeadlessDevice::GetDepthStencilSurface(std::shared_ptr<Surface>* surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = depth_;
    return depth_ ? D3D_OK : D3DERR_NOTFOUND;
}

HResult HeadlessDevice::ValidateDevice(uint32_t* passes) {
    auto finish = [&](HResult result) { return Record("ValidateDevice", {validatePasses_}, {}, result); };
    if (auto failure = InjectedFailure("ValidateDevice")) return finish(*failure);
    if (!passes) return finish(D3DERR_INVALIDCALL);
    if (state_ != State::kOperational) return finish(D3DERR_DEVICELOST);
    *passes = validatePasses_;
    return finish(D3D_OK);
}

bool HeadlessDevice::ShowCursor(bool show) {
    const bool before = cursorShown_;
    cursorShown_ = show;
    Record("ShowCursor", {show ? 1u : 0u}, {}, D3D_OK);
    return before;
}

void HeadlessDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags) {
    cursorPosition_ = Point{x, y};
    Record("SetCursorPosition", {static_cast<uint64_t>(static_cast<uint32_t>(x)),
                                 static_cast<uint64_t>(static_cast<uint32_t>(y)), flags},
           {}, D3D_OK);
}

}  // namespace platform::gfx

namespace platform::gfx {

// ---- what the engine draws with ----

HResult HeadlessDevice::GetCreationParameters(CreationParameters* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    parameters->adapter = caps_.adapterOrdinal;
    parameters->deviceType = caps_.deviceType;
    parameters->focusWindow = parameters_.deviceWindow;
    parameters->behaviorFlags = behaviorFlags_;
    return D3D_OK;
}

HResult HeadlessDevice::GetDeviceCaps(DeviceCaps* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HResult HeadlessDevice::SetTransform(uint32_t state, const Matrix& matrix) {
    transforms_[state] = matrix;
    return Record("SetTransform", {state}, {&matrix.m[0][0], &matrix.m[0][0] + 16}, D3D_OK);
}

HResult HeadlessDevice::GetTransform(uint32_t state, Matrix* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    auto it = transforms_.find(state);
    *matrix = it == transforms_.end() ? Matrix::Identity() : it->second;
    return D3D_OK;
}

HResult HeadlessDevice::SetLight(uint32_t index, const Light& light) {
    return Record("SetLight", {index, light.type},
                  {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a, light.direction.x,
                   light.direction.y, light.direction.z},
                  D3D_OK);
}

HResult HeadlessDevice::LightEnable(uint32_t index, bool enable) {
    return Record("LightEnable", {index, enable ? 1u : 0u}, {}, D3D_OK);
}

HResult HeadlessDevice::SetMaterial(const Material& material) {
    return Record("SetMaterial", {}, {material.diffuse.r, material.diffuse.a, material.power}, D3D_OK);
}

HResult HeadlessDevice::BeginStateBlock() {
    if (recordingBlock_) return Record("BeginStateBlock", {}, {}, D3DERR_INVALIDCALL);
    recordingBlock_ = true;
    return Record("BeginStateBlock", {}, {}, D3D_OK);
}

HResult HeadlessDevice::EndStateBlock(uint32_t* token) {
    if (!recordingBlock_ || !token) return Record("EndStateBlock", {}, {}, D3DERR_INVALIDCALL);
    recordingBlock_ = false;
    *token = nextId_++;
    stateBlocks_.push_back(*token);
    return Record("EndStateBlock", {*token}, {}, D3D_OK);
}

HResult HeadlessDevice::DeleteStateBlock(uint32_t token) {
    const auto it = std::find(stateBlocks_.begin(), stateBlocks_.end(), token);
    if (it == stateBlocks_.end()) return Record("DeleteStateBlock", {token}, {}, D3DERR_INVALIDCALL);
    stateBlocks_.erase(it);
    return Record("DeleteStateBlock", {token}, {}, D3D_OK);
}

HResult HeadlessDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                           std::shared_ptr<VertexBuffer>* buffer) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateVertexBuffer", {length, usage, fvf, pool, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateVertexBuffer")) return finish(*failure, 0);
    if (!buffer || length == 0) return finish(D3DERR_INVALIDCALL, 0);
    auto created = std::make_shared<HeadlessBuffer>(nextId_++, BufferDesc{D3DFMT_VERTEXDATA, usage, pool, length, fvf});
    TrackDefaultPool(created, pool);
    const uint32_t id = created->Id();
    *buffer = std::move(created);
    return finish(D3D_OK, id);
}

HResult HeadlessDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                          std::shared_ptr<IndexBuffer>* buffer) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateIndexBuffer", {length, usage, format, pool, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateIndexBuffer")) return finish(*failure, 0);
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return finish(D3DERR_INVALIDCALL, 0);
    }
    auto created = std::make_shared<HeadlessIndexBuffer>(nextId_++, BufferDesc{format, usage, pool, length, 0});
    TrackDefaultPool(created, pool);
    const uint32_t id = created->Id();
    *buffer = std::move(created);
    return finish(D3D_OK, id);
}

namespace {
uint32_t BufferId(const Buffer* buffer) {
    if (const auto* vb = dynamic_cast<const HeadlessBuffer*>(buffer)) return vb->Id();
    if (const auto* ib = dynamic_cast<const HeadlessIndexBuffer*>(buffer)) return ib->Id();
    return 0;
}
}  // namespace

HResult HeadlessDevice::SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    const uint32_t id = BufferId(buffer.get());
    if (stream >= 4 || (buffer && id == 0)) return Record("SetStreamSource", {stream, id, stride}, {}, D3DERR_INVALIDCALL);
    streams_[stream] = StreamBinding{std::move(buffer), stride};
    return Record("SetStreamSource", {stream, id, stride}, {}, D3D_OK);
}

HResult HeadlessDevice::SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) {
    const uint32_t id = BufferId(buffer.get());
    if (buffer && id == 0) return Record("SetIndices", {id, baseVertexIndex}, {}, D3DERR_INVALIDCALL);
    indices_ = std::move(buffer);
    return Record("SetIndices", {id, baseVertexIndex}, {}, D3D_OK);
}

namespace {
// Assembly text opens with its version token after optional blank lines and
// comments ("//" or ";").
bool OpensWith(std::string_view text, std::string_view prefix) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == ';' || text.substr(i, 2) == "//") {
            const size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            break;
        }
    }
    return text.substr(i, prefix.size()) == prefix;
}
}  // namespace

HResult HeadlessDevice::CreateVertexShader(std::span<const uint32_t> declaration, std::string_view text,
                                           uint32_t* handle, uint32_t usage) {
    auto finish = [&](HResult result, uint32_t made) {
        return Record("CreateVertexShader", {made, usage}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateVertexShader")) return finish(*failure, 0);
    const bool ended = !declaration.empty() && declaration.back() == D3DVSD_END;
    if (!handle || !ended || !OpensWith(text, "vs.")) return finish(D3DERR_INVALIDCALL, 0);
    *handle = nextShader_++ << 1 | 1;
    vertexShaders_[*handle] = HeadlessShader{{declaration.begin(), declaration.end()}, std::string(text), usage};
    return finish(D3D_OK, *handle);
}

HResult HeadlessDevice::DeleteVertexShader(uint32_t handle) {
    const bool known = vertexShaders_.erase(handle) != 0;
    return Record("DeleteVertexShader", {handle}, {}, known ? D3D_OK : D3DERR_INVALIDCALL);
}

HResult HeadlessDevice::GetVertexShaderDeclaration(uint32_t handle, std::vector<uint32_t>* tokens) {
    auto it = vertexShaders_.find(handle);
    if (!tokens || it == vertexShaders_.end()) return D3DERR_INVALIDCALL;
    *tokens = it->second.declaration;
    return D3D_OK;
}

HResult HeadlessDevice::SetVertexShader(uint32_t handleOrFvf) {
    const bool shader = (handleOrFvf & 1) != 0;
    if (shader && vertexShaders_.count(handleOrFvf) == 0) {
        return Record("SetVertexShader", {handleOrFvf}, {}, D3DERR_INVALIDCALL);
    }
    vertexShader_ = handleOrFvf;
    return Record("SetVertexShader", {handleOrFvf}, {}, D3D_OK);
}

HResult HeadlessDevice::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    if (!data) return Record("SetVertexShaderConstant", {reg, count}, {}, D3DERR_INVALIDCALL);
    const auto* f = static_cast<const float*>(data);
    return Record("SetVertexShaderConstant", {reg, count}, {f, f + size_t{count} * 4}, D3D_OK);
}

HResult HeadlessDevice::CreatePixelShader(std::string_view text, uint32_t* handle) {
    auto finish = [&](HResult result, uint32_t made) { return Record("CreatePixelShader", {made}, {}, result); };
    if (auto failure = InjectedFailure("CreatePixelShader")) return finish(*failure, 0);
    if (!handle || !OpensWith(text, "ps.")) return finish(D3DERR_INVALIDCALL, 0);
    *handle = nextShader_++ << 1 | 1;
    pixelShaders_[*handle] = HeadlessShader{{}, std::string(text), 0};
    return finish(D3D_OK, *handle);
}

HResult HeadlessDevice::DeletePixelShader(uint32_t handle) {
    const bool known = pixelShaders_.erase(handle) != 0;
    return Record("DeletePixelShader", {handle}, {}, known ? D3D_OK : D3DERR_INVALIDCALL);
}

HResult HeadlessDevice::SetPixelShader(uint32_t handle) {
    if (handle != 0 && pixelShaders_.count(handle) == 0) {
        return Record("SetPixelShader", {handle}, {}, D3DERR_INVALIDCALL);
    }
    pixelShader_ = handle;
    return Record("SetPixelShader", {handle}, {}, D3D_OK);
}

HResult HeadlessDevice::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    if (!data) return Record("SetPixelShaderConstant", {reg, count}, {}, D3DERR_INVALIDCALL);
    const auto* f = static_cast<const float*>(data);
    return Record("SetPixelShaderConstant", {reg, count}, {f, f + size_t{count} * 4}, D3D_OK);
}

HResult HeadlessDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    RecordedCall call{"DrawPrimitive", {type, startVertex, primitiveCount}, {}, IdOf(target_.get()), D3D_OK, {}};
    const auto* vb = dynamic_cast<const HeadlessBuffer*>(streams_[0].buffer.get());
    const uint64_t stride = streams_[0].stride;
    const uint64_t count = PrimitiveVertexCount(type, primitiveCount);
    const uint64_t begin = startVertex * stride;
    if (!vb || stride == 0 || vb->Locked() || begin + count * stride > vb->Bytes().size()) {
        call.result = D3DERR_INVALIDCALL;
    } else {
        call.data.assign(vb->Bytes().begin() + static_cast<ptrdiff_t>(begin),
                         vb->Bytes().begin() + static_cast<ptrdiff_t>(begin + count * stride));
    }
    calls_.push_back(std::move(call));
    return calls_.back().result;
}

HResult HeadlessDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                             uint32_t startIndex, uint32_t primitiveCount) {
    RecordedCall call{"DrawIndexedPrimitive", {type, minIndex, vertexCount, startIndex, primitiveCount}, {},
                      IdOf(target_.get()), D3D_OK, {}};
    const auto* vb = dynamic_cast<const HeadlessBuffer*>(streams_[0].buffer.get());
    const auto* ib = dynamic_cast<const HeadlessIndexBuffer*>(indices_.get());
    const uint64_t stride = streams_[0].stride;
    const uint64_t begin = uint64_t{minIndex} * stride;
    const uint64_t end = begin + uint64_t{vertexCount} * stride;
    const uint64_t indexEnd = (uint64_t{startIndex} + PrimitiveVertexCount(type, primitiveCount)) * 2;
    if (!vb || !ib || stride == 0 || vb->Locked() || end > vb->Bytes().size() || indexEnd > ib->Bytes().size()) {
        call.result = D3DERR_INVALIDCALL;
    } else {
        call.data.assign(vb->Bytes().begin() + static_cast<ptrdiff_t>(begin),
                         vb->Bytes().begin() + static_cast<ptrdiff_t>(end));
    }
    calls_.push_back(std::move(call));
    return calls_.back().result;
}

HResult HeadlessDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                        uint32_t stride) {
    RecordedCall call{"DrawPrimitiveUP", {type, primitiveCount, stride}, {}, IdOf(target_.get()), D3D_OK, {}};
    if (!vertices || stride == 0) {
        call.result = D3DERR_INVALIDCALL;
    } else {
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        call.data.assign(bytes, bytes + size_t{PrimitiveVertexCount(type, primitiveCount)} * stride);
    }
    streams_[0] = StreamBinding{};
    calls_.push_back(std::move(call));
    return calls_.back().result;
}

HResult HeadlessDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                               uint32_t primitiveCount, const void* indices, Format indexFormat,
                                               const void* vertices, uint32_t stride) {
    RecordedCall call{"DrawIndexedPrimitiveUP", {type, minIndex, vertexCount, primitiveCount, indexFormat, stride},
                      {}, IdOf(target_.get()), D3D_OK, {}};
    if (!indices || !vertices || stride == 0 || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
        call.result = D3DERR_INVALIDCALL;
    } else {
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        call.data.assign(bytes + size_t{minIndex} * stride, bytes + (size_t{minIndex} + vertexCount) * stride);
    }
    streams_[0] = StreamBinding{};
    indices_.reset();
    calls_.push_back(std::move(call));
    return calls_.back().result;
}

}  // namespace platform::gfx
