/*
 * Implements the shared bookkeeping of a device: it answers state queries, validates resource and
 * draw requests, and keeps the shader tables and the scene flag. Most getters read the current
 * state in state_, which ResetStates fills from the creation and present parameters. The Check
 * methods judge requests against the caps, the adapter's lists or the current targets and state,
 * and answer with a result code. Shaders are first added to a table, then selected by handle, and
 * a draw is accepted only inside a scene with a usable vertex layout.
 */
#include "platform/gfx/device_base.h"

#include <algorithm>
#include <bit>

#include "platform/gfx/surface_format.h"

namespace platform::gfx {
namespace {

bool Listed(const std::vector<Format>& formats, Format format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// No multisampling passes even when the adapter lists no types, so plain surfaces need no entry in
// its list.
bool Listed(const std::vector<MultiSampleType>& types, MultiSampleType type) {
    return type == D3DMULTISAMPLE_NONE || std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

DeviceBase::DeviceBase(const HeadlessAdapter& adapter, const DeviceCaps& caps, const CreationParameters& creation,
                       const PresentParameters& parameters)
    : adapter_(adapter), caps_(caps), creation_(creation), parameters_(parameters) {}

HResult DeviceBase::GetViewport(Viewport* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = state_.Current().viewport;
    return D3D_OK;
}

HResult DeviceBase::GetRenderState(uint32_t state, uint32_t* value) {
    if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
    *value = state_.Current().renderStates[state];
    return D3D_OK;
}

HResult DeviceBase::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) {
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount || !value) return D3DERR_INVALIDCALL;
    *value = state_.Current().stageStates[stage][type];
    return D3D_OK;
}

HResult DeviceBase::GetTexture(uint32_t stage, std::shared_ptr<Texture>* texture) {
    if (stage >= kTextureStageCount || !texture) return D3DERR_INVALIDCALL;
    *texture = state_.Current().textures[stage];
    return D3D_OK;
}

HResult DeviceBase::GetDeviceCaps(DeviceCaps* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HResult DeviceBase::GetCreationParameters(CreationParameters* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    *parameters = creation_;
    return D3D_OK;
}

HResult DeviceBase::GetTransform(uint32_t type, Matrix* matrix) { return state_.GetTransform(type, matrix); }

HResult DeviceBase::GetMaterial(Material* material) {
    if (!material) return D3DERR_INVALIDCALL;
    *material = state_.Current().material;
    return D3D_OK;
}

HResult DeviceBase::GetLight(uint32_t index, Light* light) { return state_.GetLight(index, light); }

HResult DeviceBase::GetLightEnable(uint32_t index, bool* enable) { return state_.GetLightEnable(index, enable); }

HResult DeviceBase::GetClipPlane(uint32_t index, float plane[4]) { return state_.GetClipPlane(index, plane); }

HResult DeviceBase::GetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer>* buffer, uint32_t* stride) {
    if (stream >= kMaxStreams || !buffer || !stride) return D3DERR_INVALIDCALL;
    *buffer = state_.Current().streams[stream].buffer;
    *stride = state_.Current().streams[stream].stride;
    return D3D_OK;
}

HResult DeviceBase::GetIndices(std::shared_ptr<IndexBuffer>* buffer, uint32_t* baseVertexIndex) {
    if (!buffer || !baseVertexIndex) return D3DERR_INVALIDCALL;
    *buffer = state_.Current().indices;
    *baseVertexIndex = state_.Current().baseVertexIndex;
    return D3D_OK;
}

HResult DeviceBase::GetVertexShader(uint32_t* handle) {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = state_.Current().vertexShader;
    return D3D_OK;
}

HResult DeviceBase::GetPixelShader(uint32_t* handle) {
    if (!handle) return D3DERR_INVALIDCALL;
    *handle = state_.Current().pixelShader;
    return D3D_OK;
}

HResult DeviceBase::GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) {
    return state_.GetVertexShaderConstant(reg, data, count);
}

HResult DeviceBase::GetPixelShaderConstant(uint32_t reg, void* data, uint32_t count) {
    return state_.GetPixelShaderConstant(reg, data, count);
}

// The pointer leads into the table, so it must not be kept past RemoveVertexShader for the same
// handle. FVF codes are not in the table and give null.
const VertexShaderEntry* DeviceBase::VertexShader(uint32_t handle) const {
    auto it = vertexShaders_.find(handle);
    return it == vertexShaders_.end() ? nullptr : &it->second;
}

const ShaderProgram* DeviceBase::PixelShader(uint32_t handle) const {
    auto it = pixelShaders_.find(handle);
    return it == pixelShaders_.end() ? nullptr : &it->second;
}

// Builds a complete fresh state, so a new back buffer size has to be in parameters_ first. A 640
// by 480 back buffer gives a viewport of that size at 0, 0.
void DeviceBase::ResetStates() {
    const Viewport viewport{0, 0, parameters_.backBufferWidth, parameters_.backBufferHeight, 0.0f, 1.0f};
    DeviceState state = DeviceState::Defaults(parameters_.enableAutoDepthStencil, viewport);
    state.vertexShader = D3DFVF_XYZ;
    // Only the pure software flag starts this at 1; hardware and mixed devices start at 0.
    state.renderStates[D3DRS_SOFTWAREVERTEXPROCESSING] =
        (creation_.behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? 1 : 0;
    state_.Reset(std::move(state));
}

// The levels argument is read and written: 0 asks for the full mip chain and is replaced by its
// length. The order of the tests decides which code a request with several faults gets.
HResult DeviceBase::CheckTexture(uint32_t width, uint32_t height, uint32_t& levels, uint32_t usage, Format format,
                                 Pool pool) const {
    if (width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) {
        return D3DERR_INVALIDCALL;
    }
    if ((usage & D3DUSAGE_DEPTHSTENCIL) || IsDepthFormat(format) || !TextureFormatSupported(format)) {
        return D3DERR_INVALIDCALL;
    }
    if (Listed(adapter_.unsupportedTextureFormats, format)) return D3DERR_NOTAVAILABLE;
    if ((caps_.textureCaps & D3DPTEXTURECAPS_POW2) && (!std::has_single_bit(width) || !std::has_single_bit(height))) {
        return D3DERR_INVALIDCALL;
    }
    if (usage & D3DUSAGE_RENDERTARGET) {
        if (pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
        if (!Listed(adapter_.renderTargetFormats, format)) return D3DERR_NOTAVAILABLE;
    }
    // The larger side halves down to 1, so a 256 by 64 texture has bit_width(256) = 9 levels, and
    // asking for 10 is refused.
    const uint32_t chain = std::bit_width(std::max(width, height));
    if (levels == 0) levels = chain;
    return levels > chain ? D3DERR_INVALIDCALL : D3D_OK;
}

// An fvf of 0 means the buffer has no declared vertex format and skips the size test. With
// D3DFVF_XYZ | D3DFVF_DIFFUSE a vertex takes 16 bytes, so a length of 12 is refused.
HResult DeviceBase::CheckVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool) const {
    if (length == 0 || ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED)) return D3DERR_INVALIDCALL;
    // An FVF buffer holds at least one vertex.
    if (fvf != 0 && (!LayoutFromFvf(fvf) || length < GetFvfVertexSize(fvf))) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// An index size of 0 marks a format that is not an index format.
HResult DeviceBase::CheckIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool) const {
    if (IndexSize(format) == 0 || length < IndexSize(format) || ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED)) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

// A format missing from the adapter's depth list is an invalid call here, whereas
// CheckRenderTargetSurface reports a missing format as not available.
HResult DeviceBase::CheckDepthSurface(uint32_t width, uint32_t height, Format format,
                                      MultiSampleType multiSample) const {
    if (width == 0 || height == 0 || !Listed(adapter_.depthFormats, format) ||
        !Listed(adapter_.multiSampleTypes, multiSample)) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HResult DeviceBase::CheckRenderTargetSurface(uint32_t width, uint32_t height, Format format,
                                             MultiSampleType multiSample, bool lockable) const {
    if (width == 0 || height == 0 || !Listed(adapter_.multiSampleTypes, multiSample) ||
        (lockable && multiSample != D3DMULTISAMPLE_NONE)) {
        return D3DERR_INVALIDCALL;
    }
    if (!Listed(adapter_.renderTargetFormats, format) && !Listed(adapter_.displayFormats, format)) {
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

HResult DeviceBase::CheckImageSurface(uint32_t width, uint32_t height, Format format) const {
    if (width == 0 || height == 0 || FormatUnitBytes(format) == 0 || IsDepthFormat(format)) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HResult DeviceBase::CheckViewport(const Viewport& v) const {
    const SurfaceDesc target = TargetDesc();
    // The sums are made in 64 bits: in 32 bits, x = 0xFFFFFFFF with width 2 would wrap to 1 and
    // pass.
    const bool inside = uint64_t{v.x} + v.width <= target.width && uint64_t{v.y} + v.height <= target.height;
    const bool depthRange = v.minZ >= 0.0f && v.maxZ <= 1.0f && v.minZ <= v.maxZ;
    return inside && depthRange && v.width != 0 && v.height != 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

HResult DeviceBase::CheckClear(uint32_t flags, float z) const {
    constexpr uint32_t kAll = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    // The negated range test refuses NaN as well. z has to be valid even when only the colour
    // target is cleared.
    if (flags == 0 || (flags & ~kAll) != 0 || !(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
    const Format depth = DepthFormat();
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && depth == D3DFMT_UNKNOWN) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !HasStencil(depth)) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HResult DeviceBase::CheckTargets(const Surface* color, const Surface* depth) {
    if (!color || !(color->GetDesc().usage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
    if (!depth) return D3D_OK;
    const SurfaceDesc c = color->GetDesc();
    const SurfaceDesc d = depth->GetDesc();
    if (!(d.usage & D3DUSAGE_DEPTHSTENCIL) || d.width < c.width || d.height < c.height) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Odd handles take the layout stored with the shader; even ones are FVF codes decoded on demand.
// Null makes CheckDraw refuse the draw. A pointer to an FVF layout holds only until a call with
// another code replaces the cached one.
const VertexLayout* DeviceBase::CurrentLayout() {
    const uint32_t handle = state_.Current().vertexShader;
    if (handle & 1) {
        const VertexShaderEntry* shader = VertexShader(handle);
        return shader ? &shader->layout : nullptr;
    }
    // Only the last code is cached. A code that fails to decode is remembered too, so it is not
    // parsed again at every draw.
    if (handle != fvfLayoutCode_) {
        fvfLayout_ = LayoutFromFvf(handle);
        fvfLayoutCode_ = handle;
    }
    return fvfLayout_ && !fvfLayout_->elements.empty() ? &*fvfLayout_ : nullptr;
}

// Refuses draws outside BeginSceneState and EndSceneState, and while a state block is being
// recorded.
HResult DeviceBase::CheckDraw(PrimitiveType type, uint32_t primitiveCount) {
    if (!inScene_ || state_.Recording() || type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN ||
        primitiveCount == 0 || !CurrentLayout()) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t pixel = state_.Current().pixelShader;
    return pixel == 0 || PixelShader(pixel) ? D3D_OK : D3DERR_INVALIDCALL;
}

HResult DeviceBase::AddVertexShader(std::span<const uint32_t> declaration, const ShaderProgram* program,
                                    uint32_t usage, uint32_t* handle) {
    const auto layout = LayoutFromDeclaration(declaration);
    if (!handle || !layout || (program && program->type != ShaderType::kVertex)) return D3DERR_INVALIDCALL;
    const bool software =
        (usage & D3DUSAGE_SOFTWAREPROCESSING) || (creation_.behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    // The version limit applies to hardware vertex processing only; software processing, chosen
    // for the device or for this shader, passes over it.
    if (program && !software && program->version > caps_.vertexShaderVersion) return D3DERR_INVALIDCALL;
    // Counts the tokens up to and including the first end token, hence the plus one: a stream, a
    // register and an end token give 3.
    const size_t words =
        static_cast<size_t>(std::find(declaration.begin(), declaration.end(), D3DVSD_END()) - declaration.begin()) + 1;
    VertexShaderEntry entry{std::vector<uint32_t>(declaration.begin(), declaration.begin() + words), *layout,
                            program ? std::optional<ShaderProgram>(*program) : std::nullopt, usage};
    // Odd handles never look like FVF codes.
    const uint32_t made = nextShader_++ << 1 | 1;
    vertexShaders_.emplace(made, std::move(entry));
    *handle = made;
    return D3D_OK;
}

HResult DeviceBase::SelectVertexShader(uint32_t handle) {
    const bool known = (handle & 1) ? vertexShaders_.contains(handle) : LayoutFromFvf(handle).has_value();
    return known ? state_.SetVertexShader(handle) : D3DERR_INVALIDCALL;
}

HResult DeviceBase::RemoveVertexShader(uint32_t handle) {
    if (vertexShaders_.erase(handle) == 0) return D3DERR_INVALIDCALL;
    // A deleted shader no longer draws; the device falls back to no shader.
    if (state_.Current().vertexShader == handle) state_.Mutable().vertexShader = 0;
    return D3D_OK;
}

HResult DeviceBase::AddPixelShader(const ShaderProgram& program, uint32_t* handle) {
    if (!handle || program.type != ShaderType::kPixel || program.version > caps_.pixelShaderVersion) {
        return D3DERR_INVALIDCALL;
    }
    // Shares the counter with vertex shaders but uses it unshifted, since pixel handles live in
    // their own table and need no mark in the low bit. With the counter at 5, a pixel shader gets
    // 5 and a vertex shader would get 11.
    const uint32_t made = nextShader_++;
    pixelShaders_.emplace(made, program);
    *handle = made;
    return D3D_OK;
}

HResult DeviceBase::SelectPixelShader(uint32_t handle) {
    return handle == 0 || pixelShaders_.contains(handle) ? state_.SetPixelShader(handle) : D3DERR_INVALIDCALL;
}

HResult DeviceBase::RemovePixelShader(uint32_t handle) {
    if (pixelShaders_.erase(handle) == 0) return D3DERR_INVALIDCALL;
    // Otherwise the state would name a handle that is gone, and CheckDraw would refuse every draw
    // until another was selected.
    if (state_.Current().pixelShader == handle) state_.Mutable().pixelShader = 0;
    return D3D_OK;
}

// Scenes do not nest: a second begin without an end fails and leaves the open scene as it was.
HResult DeviceBase::BeginSceneState() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HResult DeviceBase::EndSceneState() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

// Keeps weak references, so tracking a resource does not extend its life.
void DeviceBase::TrackDefaultPool(const std::shared_ptr<void>& resource, Pool pool) {
    if (pool != D3DPOOL_DEFAULT) return;
    std::lock_guard lock(poolMutex_);
    // Dropping dead entries on each addition keeps the list from growing with resources long since
    // released.
    std::erase_if(defaultPool_, [](const std::weak_ptr<void>& w) { return w.expired(); });
    defaultPool_.push_back(resource);
}

// True while some tracked default pool resource is still owned by someone; Direct3D requires these
// to be released before a reset.
bool DeviceBase::DefaultPoolHeld() {
    std::lock_guard lock(poolMutex_);
    std::erase_if(defaultPool_, [](const std::weak_ptr<void>& w) { return w.expired(); });
    return !defaultPool_.empty();
}

}  // namespace platform::gfx
