/*
 * Imitates a Direct3D adapter and device in system memory, so that graphics code can run without a
 * display and its calls can be examined afterwards. HeadlessDirect3D answers capability queries
 * from a configuration, and CreateDevice validates the request before building a HeadlessDevice. A
 * typical device call looks for a queued failure, validates its arguments, changes the shared
 * state or the surfaces, and appends an entry to the call log. Locks, clears and copies work on
 * real bytes, while draws store only the vertices and indices they would read. A device marked
 * lost needs a successful Reset before it draws or presents again.
 */
#include "platform/gfx/headless_direct3d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/gfx/surface_format.h"
#include "platform/window/window_system.h"

namespace platform::gfx {
namespace {

bool Contains(const std::vector<Format>& formats, Format format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}


// No multisampling is accepted on any adapter, so the configured list names just the extra types.
bool MultiSampleSupported(const HeadlessAdapter& adapter, MultiSampleType type) {
    return type == D3DMULTISAMPLE_NONE || std::find(adapter.multiSampleTypes.begin(), adapter.multiSampleTypes.end(),
                                                    type) != adapter.multiSampleTypes.end();
}

// Fills in what the caller left to the device and checks the rest.
HResult ResolveParameters(const HeadlessAdapter& adapter, PresentParameters& p) {
    // Windowed and full-screen requests follow different rules: a window may leave size and format
    // open, while a full-screen request must name a listed mode completely. The parameters are
    // filled in place, so after a failure they can already be partly changed; Reset passes a copy
    // for that reason.
    if (p.windowed) {
        if (p.backBufferWidth == 0 || p.backBufferHeight == 0) {
            Rect client;
            if (!GetWindowSystem().GetClientRect(p.deviceWindow, client)) return D3DERR_INVALIDCALL;
            // A zero is replaced on its own, so a caller can fix the width and leave the height to
            // the window. A minimised or empty client area still gives a back buffer of 1 pixel,
            // because a surface of size 0 would have no storage.
            if (p.backBufferWidth == 0) p.backBufferWidth = static_cast<uint32_t>(std::max(client.Width(), 1));
            if (p.backBufferHeight == 0) p.backBufferHeight = static_cast<uint32_t>(std::max(client.Height(), 1));
        }
        if (p.backBufferFormat == D3DFMT_UNKNOWN) p.backBufferFormat = adapter.desktopMode.format;
    } else {
        const bool listed = std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](const DisplayMode& m) {
            return m.width == p.backBufferWidth && m.height == p.backBufferHeight && m.format == p.backBufferFormat;
        });
        // Size and format have to match the same entry; the refresh rate is not compared.
        if (!listed) return D3DERR_INVALIDCALL;
    }
    // This has to follow the defaults above, since an unknown windowed format has only now been
    // replaced by that of the desktop.
    if (!Contains(adapter.displayFormats, p.backBufferFormat)) return D3DERR_INVALIDCALL;
    if (p.enableAutoDepthStencil && !Contains(adapter.depthFormats, p.autoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (!MultiSampleSupported(adapter, p.multiSampleType)) return D3DERR_INVALIDCALL;
    if (p.backBufferCount == 0) p.backBufferCount = 1;
    return D3D_OK;
}

}  // namespace

// Gives code outside this file the same resolution rules that device creation and Reset apply, as
// the helper itself is local.
HResult ResolvePresentParameters(const HeadlessAdapter& adapter, PresentParameters& parameters) {
    return ResolveParameters(adapter, parameters);
}

// Describes one adapter with a hardware and a reference device of equal abilities. The lists are
// what the Check functions consult, so adding a format here is enough to make them report it.
HeadlessConfig HeadlessConfig::Default() {
    HeadlessAdapter adapter;
    adapter.identifier.driver = "headless";
    adapter.identifier.description = "Headless recording adapter";
    adapter.desktopMode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    for (Format format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        // Five sizes for each of the two display formats, ten modes in all, grouped by format.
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
    // Copied only after all fields of hal are set, so the two entries differ in the device type
    // alone.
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

// ---- surfaces, textures and buffers ----

namespace {

// Checks a lock or copy rectangle against the surface; compressed surfaces
// take whole 4 x 4 blocks.
bool RectInside(const SurfaceDesc& desc, const Rect& r) {
    // Empty and inverted rectangles are refused along with negative origins. That also makes the
    // conversions to unsigned in the next test harmless.
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top) return false;
    if (static_cast<uint32_t>(r.right) > desc.width || static_cast<uint32_t>(r.bottom) > desc.height) return false;
    if (IsCompressedFormat(desc.format)) {
        // A right or bottom edge off the block grid is allowed only where it is the edge of the
        // surface: on a level 10 pixels wide, a rectangle from 8 to 10 passes and one from 4 to 6
        // does not.
        const bool aligned = r.left % 4 == 0 && r.top % 4 == 0 &&
                             (r.right % 4 == 0 || static_cast<uint32_t>(r.right) == desc.width) &&
                             (r.bottom % 4 == 0 || static_cast<uint32_t>(r.bottom) == desc.height);
        if (!aligned) return false;
    }
    return true;
}

Rect WholeSurface(const SurfaceDesc& desc) {
    return Rect{0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
}

// Byte offset of a rectangle's first unit in a surface of that pitch.
size_t RectOffset(const SurfaceDesc& desc, uint32_t pitch, const Rect& r) {
    const bool blocks = IsCompressedFormat(desc.format);
    // Compressed surfaces are addressed in blocks: left 8 and top 4 become block column 2 of block
    // row 1, which is one pitch plus two units. Callers pass rectangles that RectInside has
    // accepted, so the divisions leave no remainder.
    const uint32_t x = blocks ? r.left / 4 : r.left;
    const uint32_t y = blocks ? r.top / 4 : r.top;
    return size_t{y} * pitch + size_t{x} * FormatUnitBytes(desc.format);
}

}  // namespace

HeadlessSurface::HeadlessSurface(uint32_t id, SurfaceDesc desc, bool lockable)
    : id_(id), desc_(desc), lockable_(lockable), pitch_(SurfacePitch(desc.format, desc.width)),
      bytes_(SurfaceByteSize(desc.format, desc.width, desc.height)) {}

// Hands out a pointer straight into the surface's storage, so writes take effect at once and
// Unlock copies nothing. One lock may be open at a time, whatever rectangles are involved. Rows of
// the locked area are a full surface pitch apart, not the width of the rectangle. The flags are
// ignored.
HResult HeadlessSurface::LockRect(LockedRect* locked, const Rect* rect, uint32_t) {
    if (!locked || !lockable_ || locked_) return D3DERR_INVALIDCALL;
    const Rect r = rect ? *rect : WholeSurface(desc_);
    if (!RectInside(desc_, r)) return D3DERR_INVALIDCALL;
    locked->pitch = static_cast<int32_t>(pitch_);
    locked->bits = bytes_.data() + RectOffset(desc_, pitch_, r);
    locked_ = true;
    return D3D_OK;
}

HResult HeadlessSurface::UnlockRect() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

// Puts the four bytes together lowest first: bytes 10 20 30 FF in hexadecimal read as FF302010,
// alpha on top. Positions outside the surface, and formats without 4-byte pixels, give 0, which a
// caller cannot tell from a pixel that is really 0.
uint32_t HeadlessSurface::Pixel32(uint32_t x, uint32_t y) const {
    if (FormatUnitBytes(desc_.format) != 4 || IsCompressedFormat(desc_.format) || x >= desc_.width ||
        y >= desc_.height) {
        return 0;
    }
    const uint8_t* p = bytes_.data() + size_t{y} * pitch_ + size_t{x} * 4;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Clips to the surface first, so a rectangle reaching from -5 to 10 fills 0 to 10, and one that
// lies wholly outside leaves the loops with nothing to do.
void HeadlessSurface::Fill(const Rect& rect, Color color) {
    Rect r = rect;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min<int32_t>(r.right, static_cast<int32_t>(desc_.width));
    r.bottom = std::min<int32_t>(r.bottom, static_cast<int32_t>(desc_.height));
    const uint32_t unit = FormatUnitBytes(desc_.format);
    uint8_t pixel[4];
    // Compressed formats, and those EncodeColor cannot write, keep their contents unchanged.
    if (IsCompressedFormat(desc_.format) || !EncodeColor(desc_.format, color, pixel)) return;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* row = bytes_.data() + size_t(y) * pitch_;
        for (int32_t x = r.left; x < r.right; ++x) std::copy(pixel, pixel + unit, row + size_t(x) * unit);
    }
}

HResult HeadlessTexture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
    *desc = levels_[level]->GetDesc();
    return D3D_OK;
}

// The caller receives shared ownership of the level, so the surface stays usable after the texture
// itself is released.
HResult HeadlessTexture::GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>* surface) {
    if (level >= levels_.size() || !surface) return D3DERR_INVALIDCALL;
    *surface = levels_[level];
    return D3D_OK;
}

// The lock state lives in the level's surface. Different levels can therefore be locked together,
// and locking through the texture conflicts with a lock taken on that same level through
// GetSurfaceLevel.
HResult HeadlessTexture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[level]->LockRect(locked, rect, flags);
}

HResult HeadlessTexture::UnlockRect(uint32_t level) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    return levels_[level]->UnlockRect();
}

// Gives direct access to the buffer's bytes from offset on, one lock at a time. A size of 0 stands
// for the rest of the buffer: offset 60 in a buffer of 100 bytes covers 40. An offset equal to the
// size passes and covers nothing.
template <class Base>
HResult HeadlessBuffer<Base>::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) {
    if (!data || locked_ || offset > desc_.size) return D3DERR_INVALIDCALL;
    if (size == 0) size = desc_.size - offset;
    // Written as a subtraction because offset + size could wrap around in 32 bits; the offset test
    // above guarantees that the difference does not.
    if (size > desc_.size - offset) return D3DERR_INVALIDCALL;
    const bool dynamic = desc_.usage & D3DUSAGE_DYNAMIC;
    // Discard and no-overwrite are accepted only on buffers created as dynamic, and never both
    // together.
    if ((flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) && !dynamic) return D3DERR_INVALIDCALL;
    if ((flags & D3DLOCK_DISCARD) && (flags & D3DLOCK_NOOVERWRITE)) return D3DERR_INVALIDCALL;
    // No contents are thrown away on a discard; the counters just let the locking pattern be
    // examined. They are touched only after the whole request has been accepted.
    if (flags & D3DLOCK_DISCARD) ++discards_;
    if (flags & D3DLOCK_NOOVERWRITE) ++noOverwrites_;
    *data = bytes_.data() + offset;
    locked_ = true;
    return D3D_OK;
}

template <class Base>
HResult HeadlessBuffer<Base>::Unlock() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

// The template's members are defined in this source file, so both versions have to be instantiated
// here for other files to link against them.
template class HeadlessBuffer<VertexBuffer>;
template class HeadlessBuffer<IndexBuffer>;

// ---- the Direct3D object ----

const HeadlessAdapter* HeadlessDirect3D::Adapter(uint32_t adapter) const {
    // The pointer leads into the configuration and is good only as long as this object lives and
    // its adapter list is not altered.
    return adapter < config_.adapters.size() ? &config_.adapters[adapter] : nullptr;
}

// Null means either an unknown adapter or a device type the adapter lacks; GetDeviceCaps calls
// Adapter again to tell the two apart.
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

// Modes are numbered across all formats in the order of the configuration, so a caller walks from
// 0 to GetAdapterModeCount - 1 and filters by format itself.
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

// The result codes separate a malformed question from a negative answer: an unknown adapter or
// device type is an invalid call, a format missing from the display list is merely not available.
// Whether the device would be windowed makes no difference.
HResult HeadlessDirect3D::CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat,
                                          Format backBufferFormat, bool) {
    const HeadlessAdapter* a = Adapter(adapter);
    if (!a || !Caps(adapter, type)) return D3DERR_INVALIDCALL;
    if (!Contains(a->displayFormats, displayFormat) || !Contains(a->displayFormats, backBufferFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

// The usage decides which list answers, with depth-stencil looked at before render target. Without
// either, any known format that is not a depth format is reported as available, whatever the
// resource type.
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

// The surface format may come from the display, render target or depth list. The sample count is
// then checked per adapter, so every listed format supports the same types.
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

// Each format is checked against its own list and no pairing is excluded: any listed depth format
// goes with any listed target.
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

// The ordinal is stamped into the caller's copy because the configured entries do not depend on
// their position in the adapter list.
HResult HeadlessDirect3D::GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) {
    const DeviceCaps* found = Caps(adapter, type);
    if (!caps) return D3DERR_INVALIDCALL;
    if (!found) return Adapter(adapter) ? D3DERR_NOTAVAILABLE : D3DERR_INVALIDCALL;
    *caps = *found;
    caps->adapterOrdinal = adapter;
    return D3D_OK;
}

// Carries out the validation for CreateDevice without building anything, so it can also serve code
// that makes another kind of device. The outputs are optional and written only on success; they
// point into this object's configuration. The parameters are completed in place on the way.
HResult HeadlessDirect3D::CheckCreateDevice(uint32_t adapter, DeviceType type, uint32_t behaviorFlags,
                                            PresentParameters* parameters, const HeadlessAdapter** adapterOut,
                                            const DeviceCaps** capsOut) {
    if (!parameters) return D3DERR_INVALIDCALL;
    // A queued failure is used up before anything else is validated, so it is reported even for a
    // request that would have been refused for its own faults.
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
    // Exactly one kind of vertex processing must be chosen: none gives a count of 0 and two give
    // 2, and both are refused.
    if (std::popcount(behaviorFlags & kVertexProcessing) != 1) return D3DERR_INVALIDCALL;
    // Mixed processing needs the hardware as well, so it is held to the same capability as the
    // pure hardware mode.
    if ((behaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) &&
        !(caps->devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
        return D3DERR_INVALIDCALL;
    }
    if (parameters->windowed && !(caps->caps2 & D3DCAPS2_CANRENDERWINDOWED)) return D3DERR_NOTAVAILABLE;
    if (const HResult result = ResolveParameters(*a, *parameters); Failed(result)) return result;
    if (adapterOut) *adapterOut = a;
    if (capsOut) *capsOut = caps;
    return D3D_OK;
}

HResult HeadlessDirect3D::CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                                       uint32_t behaviorFlags, PresentParameters* parameters,
                                       std::shared_ptr<Device>* device) {
    if (!parameters || !device) return D3DERR_INVALIDCALL;
    const HeadlessAdapter* a = nullptr;
    const DeviceCaps* caps = nullptr;
    if (const HResult result = CheckCreateDevice(adapter, type, behaviorFlags, parameters, &a, &caps);
        Failed(result)) {
        return result;
    }
    const CreationParameters creation{adapter, type, focusWindow, behaviorFlags};
    auto created = std::make_shared<HeadlessDevice>(*a, *caps, creation, *parameters);
    // Has to come before the move below, which empties created.
    lastDevice_ = created;
    *device = std::move(created);
    return D3D_OK;
}

// Adds to the queue instead of replacing it: a call with count 2 followed by one with count 1
// makes the next three creations fail, in that order.
void HeadlessDirect3D::FailCreateDevice(HResult result, uint32_t count) {
    createFailures_.insert(createFailures_.end(), count, result);
}

// ---- the device ----

namespace {

uint64_t VerticesOf(PrimitiveType type, uint32_t primitives) { return VerticesOfPrimitives(type, primitives); }

// Yields 0 both for a null buffer and for one of another implementation. Callers that must tell
// them apart also test the pointer: null unbinds, a foreign buffer is refused.
template <class T>
uint32_t BufferId(const std::shared_ptr<T>& buffer) {
    const auto* headless = dynamic_cast<const HeadlessBuffer<T>*>(buffer.get());
    return headless ? headless->Id() : 0;
}

uint32_t TextureId(const Texture* texture) {
    const auto* headless = dynamic_cast<const HeadlessTexture*>(texture);
    return headless ? headless->Id() : 0;
}

// The floats of count constant registers, for the call log.
std::vector<float> ConstantValues(const void* data, uint32_t count, uint32_t limit) {
    std::vector<float> values;
    // The count is tested before any memory is read, because the log entry is prepared even for
    // calls that turn out to be invalid. Such a call is logged without floats.
    if (data && count <= limit) {
        values.resize(size_t{count} * 4);
        std::memcpy(values.data(), data, values.size() * sizeof(float));
    }
    return values;
}

// Reads the sixteen elements as one run starting at the first, so the log holds them row after
// row.
std::vector<float> Floats(const Matrix& m) { return std::vector<float>(&m.m[0][0], &m.m[0][0] + 16); }

// The lowest and highest index a run of indices uses.
std::pair<uint32_t, uint32_t> IndexRange(const uint8_t* indices, uint32_t count, uint32_t size) {
    // Copying 2 or 4 bytes into a zeroed 32-bit value handles both index sizes; for 2-byte indices
    // this relies on a little-endian processor. An empty run gives 0 and 0 rather than the
    // starting value of low.
    uint32_t low = UINT32_MAX, high = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        std::memcpy(&value, indices + size_t{i} * size, size);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return {count ? low : 0, high};
}

}  // namespace

// The back buffer must exist before the object is used, since BackBufferId reads it without a
// test. Reset later repeats the same two steps in the same order.
HeadlessDevice::HeadlessDevice(const HeadlessAdapter& adapter, const DeviceCaps& caps,
                               const CreationParameters& creation, const PresentParameters& parameters)
    : DeviceBase(adapter, caps, creation, parameters) {
    CreateSwapChain();
    ResetStates();
}

uint32_t HeadlessDevice::IdOf(const Surface* surface) {
    const auto* headless = dynamic_cast<const HeadlessSurface*>(surface);
    return headless ? headless->Id() : 0;
}

uint32_t HeadlessDevice::BackBufferId() const { return backBuffer_->Id(); }

// Any format with a known unit size can be stored, as a texture here is nothing more than an array
// of bytes.
bool HeadlessDevice::TextureFormatSupported(Format format) const { return FormatUnitBytes(format) != 0; }

// Null when no target is bound or when the bound surface is not a headless one.
std::shared_ptr<HeadlessSurface> HeadlessDevice::CurrentTarget() const {
    return std::dynamic_pointer_cast<HeadlessSurface>(target_);
}

// Numbers come from a single counter that textures and buffers draw on too, so an identifier in
// the log names one object whatever its kind.
std::shared_ptr<HeadlessSurface> HeadlessDevice::NewSurface(SurfaceDesc desc, bool lockable) {
    return std::make_shared<HeadlessSurface>(nextId_++, desc, lockable);
}

// Makes one back buffer, whatever count was asked for, and binds it together with the optional
// depth surface. Neither is handed to TrackDefaultPool, unlike surfaces the application creates,
// since the device itself holds on to them while Reset checks for leftovers.
HResult HeadlessDevice::CreateSwapChain() {
    SurfaceDesc desc;
    desc.format = parameters_.backBufferFormat;
    desc.usage = D3DUSAGE_RENDERTARGET;
    desc.multiSampleType = parameters_.multiSampleType;
    desc.width = parameters_.backBufferWidth;
    desc.height = parameters_.backBufferHeight;
    constexpr uint32_t kLockableBackBuffer = 0x00000001;
    backBuffer_ = NewSurface(desc, (parameters_.flags & kLockableBackBuffer) != 0);
    autoDepth_.reset();
    if (parameters_.enableAutoDepthStencil) {
        // The description is reused, so the depth surface takes its size and sample type from the
        // back buffer, as surfaces bound together need.
        desc.format = parameters_.autoDepthStencilFormat;
        desc.usage = D3DUSAGE_DEPTHSTENCIL;
        autoDepth_ = NewSurface(desc, desc.format == D3DFMT_D16_LOCKABLE);
    }
    target_ = backBuffer_;
    depth_ = autoDepth_;
    return D3D_OK;
}

// Takes one queued failure for the method, if there is one. The mutex is released on return,
// before the caller goes on to Record, which takes it again.
std::optional<HResult> HeadlessDevice::InjectedFailure(const std::string& method) {
    std::lock_guard lock(logMutex_);
    auto it = failures_.find(method);
    if (it == failures_.end() || it->second.empty()) return std::nullopt;
    const HResult result = it->second.front();
    it->second.pop_front();
    return result;
}

// Appends one log entry and passes the result through, so a method can log and return in one
// statement. The target's identifier is read at this moment: a call that changes the target is
// logged with the new one.
HResult HeadlessDevice::Record(std::string name, std::vector<uint64_t> args, std::vector<float> floats,
                               HResult result) {
    std::lock_guard lock(logMutex_);
    calls_.push_back(RecordedCall{std::move(name), std::move(args), std::move(floats), IdOf(target_.get()), result,
                                  {}, {}});
    return result;
}

// For setters whose result is computed by the caller: a queued failure takes its place in both the
// log and the return value. The lookup has to precede the move of the name.
HResult HeadlessDevice::RecordState(std::string name, std::vector<uint64_t> args, std::vector<float> floats,
                                    HResult result) {
    if (auto failure = InjectedFailure(name)) result = *failure;
    return Record(std::move(name), std::move(args), std::move(floats), result);
}

// Failures are kept per method name and used first in, first out. FailNext("Present", result, 2)
// makes two calls to Present fail and lets the third run normally. The name must match the string
// the method itself passes to InjectedFailure.
void HeadlessDevice::FailNext(const std::string& method, HResult result, uint32_t count) {
    std::lock_guard lock(logMutex_);
    auto& queue = failures_[method];
    queue.insert(queue.end(), count, result);
}

// Ending the loss does not make the device usable: it moves on to the state in which Reset is
// accepted, and only a successful Reset leads from there to operational. Calling it with false on
// a device that is not lost changes nothing.
void HeadlessDevice::SetLost(bool lost) {
    if (lost) {
        status_ = Status::kLost;
    } else if (status_ == Status::kLost) {
        status_ = Status::kNotReset;
    }
}

// Cuts the log into one list per successful BeginScene, with the opening and closing calls
// included. Calls between scenes are left out, failed calls inside a scene are kept, and a scene
// that has not ended yet runs to the end of the log.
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

// Polled often by applications waiting for a device, and left out of the log.
HResult HeadlessDevice::TestCooperativeLevel() {
    if (auto failure = InjectedFailure("TestCooperativeLevel")) return *failure;
    switch (status_) {
        case Status::kLost: return D3DERR_DEVICELOST;
        case Status::kNotReset: return D3DERR_DEVICENOTRESET;
        case Status::kOperational: break;
    }
    return D3D_OK;
}

// Gives up the bindings, resolves the new parameters and rebuilds the swap chain with default
// states. It is refused inside a scene and while the device is still lost; the not-reset state is
// the one it is meant to leave.
HResult HeadlessDevice::Reset(PresentParameters* parameters) {
    // Reads the parameters only when it runs, so a successful reset logs the resolved size while a
    // refused one logs what the caller asked for: a windowed request of 0 x 0 appears with the
    // client size if it succeeds.
    auto finish = [&](HResult result) {
        return Record("Reset", {parameters ? parameters->backBufferWidth : 0u,
                                parameters ? parameters->backBufferHeight : 0u}, {}, result);
    };
    if (auto failure = InjectedFailure("Reset")) return finish(*failure);
    if (!parameters || inScene_) return finish(D3DERR_INVALIDCALL);
    if (status_ == Status::kLost) return finish(D3DERR_DEVICELOST);
    // The device lets go of what it holds; everything else in the default
    // pool must already be gone.
    target_.reset();
    // A target or depth surface made by the application loses the device's reference here, while
    // the swap chain's own surfaces stay alive through backBuffer_ and autoDepth_.
    depth_.reset();
    DeviceState kept = state_.Current();
    state_.Reset(DeviceState{});
    const bool stillHeld = DefaultPoolHeld();
    // Resolving a copy leaves the caller's parameters untouched unless the reset succeeds.
    PresentParameters resolved = *parameters;
    HResult result = stillHeld ? D3DERR_INVALIDCALL : ResolveParameters(adapter_, resolved);
    if (Failed(result)) {
        // The old swap chain is still in place, so its surfaces are bound again, even if the
        // application had set others before the call.
        target_ = backBuffer_;
        depth_ = autoDepth_;
        state_.Reset(std::move(kept));
        // A failed reset leaves the device unusable until a reset succeeds.
        status_ = Status::kNotReset;
        return finish(result);
    }
    *parameters = resolved;
    parameters_ = resolved;
    CreateSwapChain();
    ResetStates();
    status_ = Status::kOperational;
    return finish(D3D_OK);
}

// Refused between BeginScene and EndScene, and in both non-operational states with the same
// lost-device code. Only a present that succeeds is counted.
HResult HeadlessDevice::Present() {
    if (auto failure = InjectedFailure("Present")) return Record("Present", {}, {}, *failure);
    if (inScene_) return Record("Present", {}, {}, D3DERR_INVALIDCALL);
    if (status_ != Status::kOperational) return Record("Present", {}, {}, D3DERR_DEVICELOST);
    ++presents_;
    return Record("Present", {parameters_.presentationInterval}, {}, D3D_OK);
}

// There is a single back buffer, so index 0 is the one accepted.
HResult HeadlessDevice::GetBackBuffer(uint32_t index, std::shared_ptr<Surface>* surface) {
    if (index != 0 || !surface) return D3DERR_INVALIDCALL;
    *surface = backBuffer_;
    return D3D_OK;
}

// Only the colour target has its pixels changed; depth and stencil values are checked and logged
// but nothing is written for them.
HResult HeadlessDevice::Clear(std::span<const Rect> rects, uint32_t flags, Color color, float z, uint32_t stencil) {
    auto finish = [&](HResult result) {
        return Record("Clear", {rects.size(), flags, color, stencil}, {z}, result);
    };
    if (auto failure = InjectedFailure("Clear")) return finish(*failure);
    if (const HResult r = CheckClear(flags, z); Failed(r)) return finish(r);
    if (flags & D3DCLEAR_TARGET) {
        if (auto* surface = dynamic_cast<HeadlessSurface*>(target_.get())) {
            surface->NoteClear(color);
            // Clearing is confined to the viewport. With a viewport from 0 to 100, a rectangle
            // from 50 to 200 fills 50 to 100, and one beyond the viewport turns inside out and
            // fills nothing.
            const Viewport& v = state_.Current().viewport;
            const Rect area{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y), static_cast<int32_t>(v.x + v.width),
                            static_cast<int32_t>(v.y + v.height)};
            // An empty list stands for the whole viewport; the loop below then has nothing to
            // visit.
            if (rects.empty()) {
                surface->Fill(area, color);
            }
            for (const Rect& r : rects) {
                surface->Fill(Rect{std::max(r.left, area.left), std::max(r.top, area.top),
                                   std::min(r.right, area.right), std::min(r.bottom, area.bottom)},
                              color);
            }
        }
    }
    return finish(D3D_OK);
}

// A queued failure returns before the scene state is touched, so the device does not count as
// being inside a scene afterwards. EndScene mirrors this: after an injected failure the scene is
// still open.
HResult HeadlessDevice::BeginScene() {
    if (auto failure = InjectedFailure("BeginScene")) return Record("BeginScene", {}, {}, *failure);
    return Record("BeginScene", {}, {}, BeginSceneState());
}

HResult HeadlessDevice::EndScene() {
    if (auto failure = InjectedFailure("EndScene")) return Record("EndScene", {}, {}, *failure);
    return Record("EndScene", {}, {}, EndSceneState());
}

// Three steps in a fixed order: the injected failure, the check against the device, and only then
// the change of state. An early return therefore leaves the old viewport in force.
HResult HeadlessDevice::SetViewport(const Viewport& v) {
    auto finish = [&](HResult result) {
        return Record("SetViewport", {v.x, v.y, v.width, v.height}, {v.minZ, v.maxZ}, result);
    };
    if (auto failure = InjectedFailure("SetViewport")) return finish(*failure);
    if (const HResult r = CheckViewport(v); Failed(r)) return finish(r);
    return finish(state_.SetViewport(v));
}

// The change is made only after the lookup has found no queued failure, so an injected failure
// leaves the old value in place. SetTextureStageState and SetTexture work the same way.
HResult HeadlessDevice::SetRenderState(uint32_t state, uint32_t value) {
    if (auto failure = InjectedFailure("SetRenderState")) return Record("SetRenderState", {state, value}, {}, *failure);
    return Record("SetRenderState", {state, value}, {}, state_.SetRenderState(state, value));
}

HResult HeadlessDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    const std::vector<uint64_t> args{stage, type, value};
    if (auto failure = InjectedFailure("SetTextureStageState")) return Record("SetTextureStageState", args, {}, *failure);
    return Record("SetTextureStageState", args, {}, state_.SetTextureStageState(stage, type, value));
}

HResult HeadlessDevice::SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    // Taken before the texture is moved into the state, after which the pointer would be empty.
    const uint32_t id = TextureId(texture.get());
    auto finish = [&](HResult result) { return Record("SetTexture", {stage, id}, {}, result); };
    if (auto failure = InjectedFailure("SetTexture")) return finish(*failure);
    // A texture that exists but has no identifier belongs to another implementation. A null
    // texture passes and unbinds the stage.
    if (texture && id == 0) return finish(D3DERR_INVALIDCALL);
    return finish(state_.SetTexture(stage, std::move(texture)));
}

// Builds a surface for every level and wraps them in a texture. Each outcome is logged, with
// identifier 0 when nothing was made, and the caller's pointer is written only on success.
HResult HeadlessDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                      Pool pool, std::shared_ptr<Texture>* texture) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateTexture", {width, height, levels, usage, format, pool, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateTexture")) return finish(*failure, 0);
    if (!texture) return finish(D3DERR_INVALIDCALL, 0);
    if (const HResult r = CheckTexture(width, height, levels, usage, format, pool); Failed(r)) return finish(r, 0);
    // Render targets in video memory cannot be read back by the processor.
    const bool lockable = !((usage & D3DUSAGE_RENDERTARGET) && pool == D3DPOOL_DEFAULT);
    // The texture takes its number before its levels do: if the next one is 10, a texture with
    // three levels becomes 10 and its levels 11, 12 and 13.
    const uint32_t id = nextId_++;
    std::vector<std::shared_ptr<HeadlessSurface>> surfaces;
    for (uint32_t level = 0; level < levels; ++level) {
        SurfaceDesc desc;
        desc.format = format;
        desc.type = D3DRTYPE_SURFACE;
        desc.usage = usage;
        desc.pool = pool;
        // Each level halves both sides but never goes below one pixel: 8 x 2 is followed by 4 x 1,
        // 2 x 1 and 1 x 1.
        desc.width = std::max(width >> level, 1u);
        desc.height = std::max(height >> level, 1u);
        surfaces.push_back(NewSurface(desc, lockable));
    }
    // Levels are tracked one by one because a caller can keep a level alive without its texture.
    // This must happen before the vector is moved into the texture.
    for (const auto& surface : surfaces) TrackDefaultPool(surface, pool);
    auto created = std::make_shared<HeadlessTexture>(id, std::move(surfaces));
    TrackDefaultPool(created, pool);
    *texture = std::move(created);
    return finish(D3D_OK, id);
}

// The surface always belongs to the default pool and is tracked, so it has to be released before a
// Reset can succeed. Only the lockable 16-bit format allows the processor to reach its bytes.
HResult HeadlessDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                                  MultiSampleType multiSample, std::shared_ptr<Surface>* surface) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateDepthStencilSurface", {width, height, format, multiSample, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateDepthStencilSurface")) return finish(*failure, 0);
    if (!surface) return finish(D3DERR_INVALIDCALL, 0);
    if (const HResult r = CheckDepthSurface(width, height, format, multiSample); Failed(r)) return finish(r, 0);
    SurfaceDesc desc;
    desc.format = format;
    desc.usage = D3DUSAGE_DEPTHSTENCIL;
    desc.multiSampleType = multiSample;
    desc.width = width;
    desc.height = height;
    auto created = NewSurface(desc, format == D3DFMT_D16_LOCKABLE);
    TrackDefaultPool(created, D3DPOOL_DEFAULT);
    // Read before the move below leaves created empty.
    const uint32_t id = created->Id();
    *surface = std::move(created);
    return finish(D3D_OK, id);
}

// Tracked in the default pool like depth surfaces. Lockability is the caller's choice here, once
// CheckRenderTargetSurface has agreed to the combination.
HResult HeadlessDevice::CreateRenderTarget(uint32_t width, uint32_t height, Format format,
                                           MultiSampleType multiSample, bool lockable,
                                           std::shared_ptr<Surface>* surface) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateRenderTarget", {width, height, format, multiSample, lockable ? 1u : 0u, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateRenderTarget")) return finish(*failure, 0);
    if (!surface) return finish(D3DERR_INVALIDCALL, 0);
    if (const HResult r = CheckRenderTargetSurface(width, height, format, multiSample, lockable); Failed(r)) {
        return finish(r, 0);
    }
    SurfaceDesc desc;
    desc.format = format;
    desc.usage = D3DUSAGE_RENDERTARGET;
    desc.multiSampleType = multiSample;
    desc.width = width;
    desc.height = height;
    auto created = NewSurface(desc, lockable);
    TrackDefaultPool(created, D3DPOOL_DEFAULT);
    const uint32_t id = created->Id();
    *surface = std::move(created);
    return finish(D3D_OK, id);
}

// Lives in system memory: it can always be locked and is not tracked, so keeping one does not
// stand in the way of Reset.
HResult HeadlessDevice::CreateImageSurface(uint32_t width, uint32_t height, Format format,
                                           std::shared_ptr<Surface>* surface) {
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateImageSurface", {width, height, format, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateImageSurface")) return finish(*failure, 0);
    if (!surface) return finish(D3DERR_INVALIDCALL, 0);
    if (const HResult r = CheckImageSurface(width, height, format); Failed(r)) return finish(r, 0);
    SurfaceDesc desc;
    desc.format = format;
    desc.pool = D3DPOOL_SYSTEMMEM;
    desc.width = width;
    desc.height = height;
    auto created = NewSurface(desc, true);
    const uint32_t id = created->Id();
    *surface = std::move(created);
    return finish(D3D_OK, id);
}

// Copies rectangles between two different surfaces of one format, without scaling or conversion.
// An empty rectangle list means the whole source, and an empty point list puts each rectangle at
// the same position in the destination. The work is done in two passes, so a refused call leaves
// the destination as it was.
HResult HeadlessDevice::CopyRects(std::shared_ptr<Surface> source, std::span<const Rect> sourceRects,
                                  std::shared_ptr<Surface> destination, std::span<const Point> destinationPoints) {
    auto* src = dynamic_cast<HeadlessSurface*>(source.get());
    auto* dst = dynamic_cast<HeadlessSurface*>(destination.get());
    auto finish = [&](HResult result) {
        return Record("CopyRects", {IdOf(src), sourceRects.size(), IdOf(dst), destinationPoints.size()}, {}, result);
    };
    if (auto failure = InjectedFailure("CopyRects")) return finish(*failure);
    // Foreign and null surfaces both arrive here as null. Using one surface as source and
    // destination is refused, which also keeps memcpy from seeing overlapping ranges.
    if (!src || !dst || src == dst || src->Locked() || dst->Locked()) return finish(D3DERR_INVALIDCALL);
    const SurfaceDesc sd = src->GetDesc();
    const SurfaceDesc dd = dst->GetDesc();
    if (sd.format != dd.format || IsDepthFormat(sd.format) || sd.multiSampleType != D3DMULTISAMPLE_NONE ||
        dd.multiSampleType != D3DMULTISAMPLE_NONE) {
        return finish(D3DERR_INVALIDCALL);
    }
    // Points and rectangles are paired by position, so the counts must agree. Points without any
    // rectangle are refused too, even a single one for a whole-surface copy.
    if (!destinationPoints.empty() && destinationPoints.size() != sourceRects.size()) {
        return finish(D3DERR_INVALIDCALL);
    }
    const Rect whole = WholeSurface(sd);
    const std::span<const Rect> rects = sourceRects.empty() ? std::span<const Rect>(&whole, 1) : sourceRects;
    // Every rectangle is checked before anything is copied.
    for (size_t i = 0; i < rects.size(); ++i) {
        const Point at = destinationPoints.empty() ? Point{rects[i].left, rects[i].top} : destinationPoints[i];
        Rect target{at.x, at.y, at.x + rects[i].Width(), at.y + rects[i].Height()};
        // The destination has to pass the same test as the source, so for compressed formats the
        // target point must lie on the block grid as well.
        if (!RectInside(sd, rects[i]) || !RectInside(dd, target)) return finish(D3DERR_INVALIDCALL);
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        const Point at = destinationPoints.empty() ? Point{r.left, r.top} : destinationPoints[i];
        const Rect target{at.x, at.y, at.x + r.Width(), at.y + r.Height()};
        // Measured in rows of units rather than pixels: for DXT1 with its 8-byte blocks, an 8 x 8
        // rectangle is 2 rows of 16 bytes.
        const uint32_t rowBytes = SurfacePitch(sd.format, static_cast<uint32_t>(r.Width()));
        const uint32_t rows = SurfaceRows(sd.format, static_cast<uint32_t>(r.Height()));
        const uint8_t* from = src->Bytes().data() + RectOffset(sd, src->Pitch(), r);
        uint8_t* to = dst->Bytes().data() + RectOffset(dd, dst->Pitch(), target);
        for (uint32_t row = 0; row < rows; ++row) {
            // Each side advances by its own pitch, since the surfaces may differ in width, and
            // only the bytes of the rectangle are copied so that its neighbours survive.
            std::memcpy(to + size_t{row} * dst->Pitch(), from + size_t{row} * src->Pitch(), rowBytes);
        }
    }
    return finish(D3D_OK);
}

HResult HeadlessDevice::SetRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depthStencil) {
    // The identifiers are read before the pointers are replaced or moved, so the log shows what
    // the caller passed: 0 for a null colour surface even though the current target is kept.
    const uint64_t colorId = IdOf(color.get());
    const uint64_t depthId = IdOf(depthStencil.get());
    auto finish = [&](HResult result) { return Record("SetRenderTarget", {colorId, depthId}, {}, result); };
    if (auto failure = InjectedFailure("SetRenderTarget")) return finish(*failure);
    // The two arguments treat null differently: a null colour surface keeps the current one, while
    // a null depth surface leaves the device without depth.
    if (!color) color = target_;
    if (!color || IdOf(color.get()) == 0 || (depthStencil && IdOf(depthStencil.get()) == 0)) {
        return finish(D3DERR_INVALIDCALL);
    }
    if (const HResult r = CheckTargets(color.get(), depthStencil.get()); Failed(r)) return finish(r);
    const SurfaceDesc colorDesc = color->GetDesc();
    target_ = std::move(color);
    depth_ = std::move(depthStencil);
    // A change of target sets the viewport back to the full surface, so a viewport set beforehand
    // is lost and has to be set again. The size was read before color was moved away.
    state_.Mutable().viewport = Viewport{0, 0, colorDesc.width, colorDesc.height, 0.0f, 1.0f};
    return finish(D3D_OK);
}

// Writes the pointer even when nothing is bound, so the caller gets null together with the
// not-found result. GetDepthStencilSurface does the same, which is the normal answer for a device
// without depth.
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

// Reports a preset number of passes rather than analysing the texture stages. The number is logged
// even when the call fails, but handed to the caller only on success.
HResult HeadlessDevice::ValidateDevice(uint32_t* passes) {
    auto finish = [&](HResult result) { return Record("ValidateDevice", {validatePasses_}, {}, result); };
    if (auto failure = InjectedFailure("ValidateDevice")) return finish(*failure);
    if (!passes) return finish(D3DERR_INVALIDCALL);
    if (status_ != Status::kOperational) return finish(D3DERR_DEVICELOST);
    *passes = validatePasses_;
    return finish(D3D_OK);
}

// Returns the previous visibility, not the new one, so a caller can restore it later.
bool HeadlessDevice::ShowCursor(bool show) {
    const bool before = cursorShown_;
    cursorShown_ = show;
    Record("ShowCursor", {show ? 1u : 0u}, {}, D3D_OK);
    return before;
}

void HeadlessDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags) {
    cursorPosition_ = Point{x, y};
    // The detour through 32 bits keeps negative coordinates short in the log: -1 appears as
    // 4294967295 and not as a sign-extended 64-bit value.
    Record("SetCursorPosition", {static_cast<uint64_t>(static_cast<uint32_t>(x)),
                                 static_cast<uint64_t>(static_cast<uint32_t>(y)), flags},
           {}, D3D_OK);
}

// Accepts only a picture in 32-bit ARGB whose hot spot lies inside it: for a picture 32 wide, 31
// is the last valid column. The device then keeps the picture alive through its own reference.
HResult HeadlessDevice::SetCursorProperties(uint32_t hotX, uint32_t hotY, std::shared_ptr<Surface> picture) {
    auto finish = [&](HResult result) {
        return Record("SetCursorProperties", {hotX, hotY, IdOf(picture.get())}, {}, result);
    };
    if (auto failure = InjectedFailure("SetCursorProperties")) return finish(*failure);
    if (!picture || picture->GetDesc().format != D3DFMT_A8R8G8B8) return finish(D3DERR_INVALIDCALL);
    const SurfaceDesc desc = picture->GetDesc();
    if (hotX >= desc.width || hotY >= desc.height) return finish(D3DERR_INVALIDCALL);
    cursorPicture_ = std::move(picture);
    return finish(D3D_OK);
}

// Builds a new object instead of returning the one that made the device. It knows this device's
// adapter alone, under ordinal 0, and starts with no creation failures queued.
HResult HeadlessDevice::GetDirect3D(std::unique_ptr<Direct3D>* direct3d) {
    if (!direct3d) return D3DERR_INVALIDCALL;
    HeadlessConfig config;
    config.adapters.push_back(adapter_);
    *direct3d = std::make_unique<HeadlessDirect3D>(std::move(config));
    return D3D_OK;
}

// ---- fixed-function state ----

HResult HeadlessDevice::SetTransform(uint32_t type, const Matrix& matrix) {
    return RecordState("SetTransform", {type}, Floats(matrix), state_.SetTransform(type, matrix));
}

HResult HeadlessDevice::MultiplyTransform(uint32_t type, const Matrix& matrix) {
    return RecordState("MultiplyTransform", {type}, Floats(matrix), state_.MultiplyTransform(type, matrix));
}

// The log keeps the diffuse colour and the power, in that order; the other material colours reach
// the state but not the log.
HResult HeadlessDevice::SetMaterial(const Material& m) {
    return RecordState("SetMaterial", {}, {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a, m.power},
                       state_.SetMaterial(m));
}

// Only the index and the type of the light are logged; its position, colours and attenuation have
// to be read from the state.
HResult HeadlessDevice::SetLight(uint32_t index, const Light& light) {
    return RecordState("SetLight", {index, light.type}, {}, state_.SetLight(index, light));
}

HResult HeadlessDevice::LightEnable(uint32_t index, bool enable) {
    return RecordState("LightEnable", {index, enable ? 1u : 0u}, {}, state_.LightEnable(index, enable));
}

HResult HeadlessDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    // The log values are copied only from a plane that exists, so a null plane gives an entry
    // without floats, and the state object decides on the result.
    std::vector<float> values = plane ? std::vector<float>(plane, plane + 4) : std::vector<float>{};
    return RecordState("SetClipPlane", {index}, std::move(values), state_.SetClipPlane(index, plane));
}

// ---- buffers and draws ----

HResult HeadlessDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                           std::shared_ptr<VertexBuffer>* buffer) {
    // Logs the request together with the new identifier, or 0 when no buffer was made. The length,
    // usage and pool reach the description only after CheckVertexBuffer has accepted them.
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateVertexBuffer", {length, usage, fvf, pool, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateVertexBuffer")) return finish(*failure, 0);
    if (!buffer) return finish(D3DERR_INVALIDCALL, 0);
    if (const HResult r = CheckVertexBuffer(length, usage, fvf, pool); Failed(r)) return finish(r, 0);
    auto created = std::make_shared<HeadlessVertexBuffer>(
        nextId_++, BufferDesc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    TrackDefaultPool(created, pool);
    const uint32_t id = created->Id();
    *buffer = std::move(created);
    return finish(D3D_OK, id);
}

HResult HeadlessDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                          std::shared_ptr<IndexBuffer>* buffer) {
    // Follows the steps of CreateVertexBuffer, except that the description carries the index
    // format, which the draw calls later use to find the index size, and no vertex format.
    auto finish = [&](HResult result, uint32_t id) {
        return Record("CreateIndexBuffer", {length, usage, format, pool, id}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateIndexBuffer")) return finish(*failure, 0);
    if (!buffer) return finish(D3DERR_INVALIDCALL, 0);
    if (const HResult r = CheckIndexBuffer(length, usage, format, pool); Failed(r)) return finish(r, 0);
    auto created = std::make_shared<HeadlessIndexBuffer>(
        nextId_++, BufferDesc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length, 0});
    TrackDefaultPool(created, pool);
    const uint32_t id = created->Id();
    *buffer = std::move(created);
    return finish(D3D_OK, id);
}

HResult HeadlessDevice::SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    // Held in a local because the buffer is moved within the same call that logs it, and C++
    // leaves the order in which arguments are evaluated open.
    const uint32_t id = BufferId(buffer);
    if (buffer && id == 0) return RecordState("SetStreamSource", {stream, 0, stride}, {}, D3DERR_INVALIDCALL);
    return RecordState("SetStreamSource", {stream, id, stride}, {},
                       state_.SetStreamSource(stream, std::move(buffer), stride));
}

HResult HeadlessDevice::SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) {
    const uint32_t id = BufferId(buffer);
    // Refused before the state sees it, so the earlier index buffer remains bound. The entry shows
    // identifier 0, as it would for a null buffer, but with a failed result.
    if (buffer && id == 0) return RecordState("SetIndices", {0, baseVertexIndex}, {}, D3DERR_INVALIDCALL);
    return RecordState("SetIndices", {id, baseVertexIndex}, {}, state_.SetIndices(std::move(buffer), baseVertexIndex));
}

// Adds the device's status to the shared draw checks. The status comes first, so a lost device
// reports the loss whatever else may be wrong with the draw.
HResult HeadlessDevice::CheckDraw(PrimitiveType type, uint32_t primitiveCount) {
    if (status_ != Status::kOperational) return D3DERR_DEVICELOST;
    return DeviceBase::CheckDraw(type, primitiveCount);
}

// The single place where draws enter the log. A queued failure replaces even a successful result,
// and vertex and index bytes are stored only with draws that succeed.
HResult HeadlessDevice::RecordDraw(std::string name, std::vector<uint64_t> args, HResult result,
                                   std::vector<uint8_t> vertices, std::vector<uint8_t> indices) {
    if (auto failure = InjectedFailure(name)) result = *failure;
    std::lock_guard lock(logMutex_);
    calls_.push_back(RecordedCall{std::move(name), std::move(args), {}, IdOf(target_.get()), result,
                                  Succeeded(result) ? std::move(vertices) : std::vector<uint8_t>{},
                                  Succeeded(result) ? std::move(indices) : std::vector<uint8_t>{}});
    return result;
}

// Copies the drawn range of stream 0 into the log after making sure that every stream can supply
// it. The layout is dereferenced only once CheckDraw has succeeded.
HResult HeadlessDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    const std::vector<uint64_t> args{type, startVertex, primitiveCount};
    HResult result = CheckDraw(type, primitiveCount);
    if (Failed(result)) return RecordDraw("DrawPrimitive", args, result);
    const uint64_t count = VerticesOf(type, primitiveCount);
    const VertexLayout& layout = *CurrentLayout();
    // Every stream the layout reads must hold the vertices drawn.
    for (const VertexElement& element : layout.elements) {
        const StreamBinding& s = state_.Current().streams[element.stream];
        const auto* buffer = dynamic_cast<const HeadlessVertexBuffer*>(s.buffer.get());
        // The end of the range has to fit: 6 vertices from vertex 10 at a stride of 32 need 16 *
        // 32 = 512 bytes. The count is a 64-bit value, which keeps the product from wrapping. A
        // buffer that is still locked cannot be drawn from.
        if (!buffer || s.stride == 0 || buffer->Locked() ||
            (startVertex + count) * s.stride > buffer->GetDesc().size) {
            return RecordDraw("DrawPrimitive", args, D3DERR_INVALIDCALL);
        }
    }
    const StreamBinding& s0 = state_.Current().streams[0];
    std::vector<uint8_t> bytes;
    // Only stream 0 is captured. If the layout reads other streams alone and nothing is bound
    // here, the draw still succeeds and is logged without vertex bytes.
    if (const auto* buffer = dynamic_cast<const HeadlessVertexBuffer*>(s0.buffer.get())) {
        const auto first = buffer->Bytes().begin() + static_cast<ptrdiff_t>(startVertex * s0.stride);
        bytes.assign(first, first + static_cast<ptrdiff_t>(count * s0.stride));
    }
    return RecordDraw("DrawPrimitive", args, D3D_OK, std::move(bytes));
}

// Validates from the outside in: the device and the index buffer, the run of indices, their
// values, and at last the vertices they reach. Each stage relies on the one before, as the indices
// may be read only once they are known to lie inside the buffer.
HResult HeadlessDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                             uint32_t startIndex, uint32_t primitiveCount) {
    const std::vector<uint64_t> args{type, minIndex, vertexCount, startIndex, primitiveCount};
    HResult result = CheckDraw(type, primitiveCount);
    const DeviceState& st = state_.Current();
    const auto* indexBuffer = dynamic_cast<const HeadlessIndexBuffer*>(st.indices.get());
    if (Succeeded(result) && (!indexBuffer || indexBuffer->Locked() || vertexCount == 0)) result = D3DERR_INVALIDCALL;
    if (Failed(result)) return RecordDraw("DrawIndexedPrimitive", args, result);
    const uint32_t size = IndexSize(indexBuffer->GetDesc().format);
    const uint64_t count = VerticesOf(type, primitiveCount);
    // Tested before IndexRange runs, because that function reads count indices without a limit of
    // its own.
    if ((startIndex + count) * size > indexBuffer->GetDesc().size) {
        return RecordDraw("DrawIndexedPrimitive", args, D3DERR_INVALIDCALL);
    }
    const uint8_t* indices = indexBuffer->Bytes().data() + size_t{startIndex} * size;
    const auto [low, high] = IndexRange(indices, static_cast<uint32_t>(count), size);
    // The indices must stay inside the range the caller named, and the
    // vertices they reach inside every stream read.
    if (low < minIndex || high >= uint64_t{minIndex} + vertexCount) {
        return RecordDraw("DrawIndexedPrimitive", args, D3DERR_INVALIDCALL);
    }
    for (const VertexElement& element : CurrentLayout()->elements) {
        const StreamBinding& s = st.streams[element.stream];
        const auto* buffer = dynamic_cast<const HeadlessVertexBuffer*>(s.buffer.get());
        // The base vertex is added to the highest index, and 1 more because that index is itself
        // drawn: base 100 and highest index 9 need room for 110 vertices.
        if (!buffer || s.stride == 0 || buffer->Locked() ||
            (uint64_t{st.baseVertexIndex} + high + 1) * s.stride > buffer->GetDesc().size) {
            return RecordDraw("DrawIndexedPrimitive", args, D3DERR_INVALIDCALL);
        }
    }
    const StreamBinding& s0 = st.streams[0];
    std::vector<uint8_t> bytes;
    if (const auto* buffer = dynamic_cast<const HeadlessVertexBuffer*>(s0.buffer.get())) {
        // The capture holds only the vertices from the lowest to the highest index used, but the
        // indices are logged unchanged. With base 100 and indices 4 to 9, it starts at vertex 104,
        // so a reader of the log must subtract 4 from each index to find its vertex.
        const auto first = buffer->Bytes().begin() + static_cast<ptrdiff_t>((st.baseVertexIndex + low) * s0.stride);
        bytes.assign(first, first + static_cast<ptrdiff_t>((high - low + 1) * s0.stride));
    }
    return RecordDraw("DrawIndexedPrimitive", args, D3D_OK, std::move(bytes),
                      std::vector<uint8_t>(indices, indices + count * size));
}

// The vertices come from the caller's own memory, which need only last for this call, so they are
// copied at once. Their number follows from the primitive type and count, and there is no size to
// check it against.
HResult HeadlessDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                        uint32_t stride) {
    const std::vector<uint64_t> args{type, primitiveCount, stride};
    HResult result = CheckDraw(type, primitiveCount);
    if (Succeeded(result) && (!vertices || stride == 0)) result = D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    if (Succeeded(result)) {
        const auto* first = static_cast<const uint8_t*>(vertices);
        bytes.assign(first, first + VerticesOf(type, primitiveCount) * stride);
        state_.UnbindAfterUserPointerDraw(false);
    }
    return RecordDraw("DrawPrimitiveUP", args, result, std::move(bytes));
}

// Both arrays come from the caller, so only the indices can be checked, against the range named in
// the arguments; the caller vouches for the length of both arrays.
HResult HeadlessDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                               uint32_t primitiveCount, const void* indices, Format indexFormat,
                                               const void* vertices, uint32_t stride) {
    const std::vector<uint64_t> args{type, minIndex, vertexCount, primitiveCount, indexFormat, stride};
    HResult result = CheckDraw(type, primitiveCount);
    const uint32_t size = IndexSize(indexFormat);
    // A size of 0 marks a format that is not an index format, which must be caught before
    // IndexRange copies by that size.
    if (Succeeded(result) && (!indices || !vertices || stride == 0 || size == 0 || vertexCount == 0)) {
        result = D3DERR_INVALIDCALL;
    }
    if (Failed(result)) return RecordDraw("DrawIndexedPrimitiveUP", args, result);
    const uint64_t count = VerticesOf(type, primitiveCount);
    const auto* indexBytes = static_cast<const uint8_t*>(indices);
    const auto [low, high] = IndexRange(indexBytes, static_cast<uint32_t>(count), size);
    if (low < minIndex || high >= uint64_t{minIndex} + vertexCount) {
        return RecordDraw("DrawIndexedPrimitiveUP", args, D3DERR_INVALIDCALL);
    }
    // The vertex pointer refers to vertex 0, so the capture skips to minIndex: with a stride of
    // 16, minimum 2 and count 3 it holds bytes 32 to 79. Unlike DrawIndexedPrimitive, it covers
    // the whole named range, so logged indices are relative to minIndex rather than to the lowest
    // one used.
    const auto* first = static_cast<const uint8_t*>(vertices) + size_t{minIndex} * stride;
    std::vector<uint8_t> vertexBytes(first, first + size_t{vertexCount} * stride);
    state_.UnbindAfterUserPointerDraw(true);
    return RecordDraw("DrawIndexedPrimitiveUP", args, D3D_OK, std::move(vertexBytes),
                      std::vector<uint8_t>(indexBytes, indexBytes + count * size));
}

// ---- shaders ----

HResult HeadlessDevice::CreateVertexShader(std::span<const uint32_t> declaration, const ShaderProgram* program,
                                           uint32_t* handle, uint32_t usage) {
    // The declaration is logged by its length and the program only as present or absent, since a
    // null program is a valid way to ask for fixed-function processing.
    auto finish = [&](HResult result, uint32_t made) {
        return Record("CreateVertexShader", {declaration.size(), program ? 1u : 0u, usage, made}, {}, result);
    };
    if (auto failure = InjectedFailure("CreateVertexShader")) return finish(*failure, 0);
    // The result is kept in a local so that the handle is read only after a success; on failure it
    // may be null or unwritten, and 0 is logged.
    const HResult result = AddVertexShader(declaration, program, usage, handle);
    return finish(result, Succeeded(result) ? *handle : 0u);
}

// The handle is checked and selected by SelectVertexShader before RecordState is entered, so the
// log entry already carries its verdict.
HResult HeadlessDevice::SetVertexShader(uint32_t handle) {
    return RecordState("SetVertexShader", {handle}, {}, SelectVertexShader(handle));
}

// Goes directly to Record, so failures queued under this name are not looked up. DeletePixelShader
// behaves the same way.
HResult HeadlessDevice::DeleteVertexShader(uint32_t handle) {
    return Record("DeleteVertexShader", {handle}, {}, RemoveVertexShader(handle));
}

HResult HeadlessDevice::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    // Registers hold four floats, so a count of 2 logs 8 values. A count above the register limit
    // is logged without values and left for the state object to judge.
    return RecordState("SetVertexShaderConstant", {reg, count}, ConstantValues(data, count, kVertexShaderConstantCount),
                       state_.SetVertexShaderConstant(reg, data, count));
}

HResult HeadlessDevice::CreatePixelShader(const ShaderProgram& program, uint32_t* handle) {
    // Only the handle is logged, so a reader of the log links a program to its later uses through
    // that number.
    auto finish = [&](HResult result, uint32_t made) { return Record("CreatePixelShader", {made}, {}, result); };
    if (auto failure = InjectedFailure("CreatePixelShader")) return finish(*failure, 0);
    const HResult result = AddPixelShader(program, handle);
    return finish(result, Succeeded(result) ? *handle : 0u);
}

HResult HeadlessDevice::SetPixelShader(uint32_t handle) {
    return RecordState("SetPixelShader", {handle}, {}, SelectPixelShader(handle));
}

HResult HeadlessDevice::DeletePixelShader(uint32_t handle) {
    return Record("DeletePixelShader", {handle}, {}, RemovePixelShader(handle));
}

HResult HeadlessDevice::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    // Works like the vertex version but with the smaller pixel register limit, which decides
    // whether the values may be copied for the log.
    return RecordState("SetPixelShaderConstant", {reg, count}, ConstantValues(data, count, kPixelShaderConstantCount),
                       state_.SetPixelShaderConstant(reg, data, count));
}

// ---- state blocks ----

HResult HeadlessDevice::BeginStateBlock() { return RecordState("BeginStateBlock", {}, {}, state_.BeginStateBlock()); }

HResult HeadlessDevice::EndStateBlock(uint32_t* token) {
    // Runs as a statement of its own because the token below is valid only after a success, and
    // the arguments of a single call could be evaluated in either order.
    const HResult result = state_.EndStateBlock(token);
    return RecordState("EndStateBlock", {Succeeded(result) ? *token : 0u}, {}, result);
}

HResult HeadlessDevice::CreateStateBlock(StateBlockType type, uint32_t* token) {
    const HResult result = state_.CreateStateBlock(type, token);
    // The token is logged next to the block type so that later apply, capture and delete entries
    // can be matched to this one.
    return RecordState("CreateStateBlock", {type, Succeeded(result) ? *token : 0u}, {}, result);
}

// Restoring a block changes many states at once but leaves a single entry in the log, so following
// the log alone requires knowing what the block had recorded.
HResult HeadlessDevice::ApplyStateBlock(uint32_t token) {
    return RecordState("ApplyStateBlock", {token}, {}, state_.ApplyStateBlock(token));
}

// Refreshes the stored values of an existing block from the current state; the token stays the
// same.
HResult HeadlessDevice::CaptureStateBlock(uint32_t token) {
    return RecordState("CaptureStateBlock", {token}, {}, state_.CaptureStateBlock(token));
}

HResult HeadlessDevice::DeleteStateBlock(uint32_t token) {
    return RecordState("DeleteStateBlock", {token}, {}, state_.DeleteStateBlock(token));
}

}  // namespace platform::gfx
