/*
 * Keeps the drawing state in plain memory and builds state blocks from it. The setters refuse
 * out-of-range arguments before touching anything, write through Target() and, when Mask() gives a
 * mask, mark what they wrote, so a block is a set of values plus a mask of the parts that count.
 * The getters read current_, so they do not show values being recorded. Blocks come from a
 * recording or from StateMask::For followed by StateBlock::Capture, and applying one runs Capture
 * with the roles swapped. They stay in blocks_ under their tokens until deleted or until Reset.
 */
#include "platform/gfx/device_state.h"

#include <bit>
#include <cstring>

namespace platform::gfx {
namespace {

// Render states held by a D3DSBT_PIXELSTATE block. The shade mode and the fog start, end and
// density are also in kVertexRenderStates, so either kind of block restores them. Entries must
// stay below kRenderStateCount, because bitset::set throws std::out_of_range past the end.
constexpr uint32_t kPixelRenderStates[] = {
    D3DRS_ZENABLE, D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_LINEPATTERN, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE,
    D3DRS_LASTPIXEL, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ZFUNC, D3DRS_ALPHAREF, D3DRS_ALPHAFUNC,
    D3DRS_DITHERENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY,
    D3DRS_EDGEANTIALIAS, D3DRS_ZBIAS, D3DRS_STENCILENABLE, D3DRS_STENCILFAIL, D3DRS_STENCILZFAIL,
    D3DRS_STENCILPASS, D3DRS_STENCILFUNC, D3DRS_STENCILREF, D3DRS_STENCILMASK, D3DRS_STENCILWRITEMASK,
    D3DRS_TEXTUREFACTOR, D3DRS_WRAP0, D3DRS_WRAP0 + 1, D3DRS_WRAP0 + 2, D3DRS_WRAP0 + 3, D3DRS_WRAP0 + 4,
    D3DRS_WRAP0 + 5, D3DRS_WRAP0 + 6, D3DRS_WRAP0 + 7, D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP,
};

// Render states held by a D3DSBT_VERTEXSTATE block. A state left out of both lists is kept only by
// D3DSBT_ALL blocks and by recordings that set it.
constexpr uint32_t kVertexRenderStates[] = {
    D3DRS_SHADEMODE, D3DRS_SPECULARENABLE, D3DRS_CULLMODE, D3DRS_FOGENABLE, D3DRS_FOGCOLOR, D3DRS_FOGTABLEMODE,
    D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_RANGEFOGENABLE, D3DRS_AMBIENT, D3DRS_COLORVERTEX,
    D3DRS_FOGVERTEXMODE, D3DRS_CLIPPING, D3DRS_LIGHTING, D3DRS_NORMALIZENORMALS, D3DRS_LOCALVIEWER,
    D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE, D3DRS_DIFFUSEMATERIALSOURCE,
    D3DRS_SPECULARMATERIALSOURCE, D3DRS_VERTEXBLEND, D3DRS_CLIPPLANEENABLE, D3DRS_SOFTWAREVERTEXPROCESSING,
    D3DRS_POINTSIZE, D3DRS_POINTSIZE_MIN, D3DRS_POINTSPRITEENABLE, D3DRS_POINTSCALEENABLE, D3DRS_POINTSCALE_A,
    D3DRS_POINTSCALE_B, D3DRS_POINTSCALE_C, D3DRS_MULTISAMPLEANTIALIAS, D3DRS_MULTISAMPLEMASK,
    D3DRS_PATCHEDGESTYLE, D3DRS_PATCHSEGMENTS, D3DRS_POINTSIZE_MAX, D3DRS_INDEXEDVERTEXBLENDENABLE,
    D3DRS_TWEENFACTOR,
};

// The parameters of a light that is enabled before it was ever set: white, directional, shining
// along +z. LightEnable and StateBlock::ApplyTo both use it, so a light gets the same defaults
// whether it is enabled directly or through a block.
Light DefaultLight() {
    Light light;
    light.type = D3DLIGHT_DIRECTIONAL;
    light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.direction = {0.0f, 0.0f, 1.0f};
    return light;
}

// Compares count with the room left instead of adding reg and count, because the sum could wrap:
// reg 1 with count 0xFFFFFFFF would add up to 0. Testing reg < limit first keeps the subtraction
// from wrapping. With a limit of 8, reg 6 accepts a count of 2 but not 3; a count of 0 is refused.
bool RegistersFit(uint32_t reg, uint32_t count, uint32_t limit) {
    return count > 0 && reg < limit && count <= limit - reg;
}

}  // namespace

// Row by column product. With Direct3D's row vectors, v * (a * b) applies a first and b second, so
// the order of the operands matters to callers.
Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

// The order must match DeviceState::World and TextureMatrix, which compute the same slots by hand.
// With eight texture stages, D3DTS_TEXTURE0 + 3 gives slot 5 and D3DTS_WORLD + 1 gives 2 + 8 + 1 =
// 11. A world index of kMaxWorldMatrices or more has no slot.
std::optional<uint32_t> TransformSlot(uint32_t type) {
    if (type == D3DTS_VIEW) return 0u;
    if (type == D3DTS_PROJECTION) return 1u;
    if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) return 2 + (type - D3DTS_TEXTURE0);
    if (type >= D3DTS_WORLD && type < D3DTS_WORLD + kMaxWorldMatrices) return 2 + kTextureStageCount + (type - D3DTS_WORLD);
    return std::nullopt;
}

// Only states with a nonzero default need a line here, since the arrays of DeviceState start
// zeroed; fog, alpha blending and the stencil test therefore begin switched off.
DeviceState DeviceState::Defaults(bool depthEnabled, const Viewport& viewport) {
    DeviceState s;
    // Render states are 32-bit integers, so float-valued ones hold the bits of the float: 1.0f is
    // stored as 0x3F800000. Assigning 1 instead would be read back as a tiny denormal.
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    auto& rs = s.renderStates;
    rs[D3DRS_ZENABLE] = depthEnabled ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = one;
    rs[D3DRS_FOGDENSITY] = one;
    rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = one;
    rs[D3DRS_POINTSIZE_MAX] = std::bit_cast<uint32_t>(64.0f);
    rs[D3DRS_POINTSCALE_A] = one;
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    rs[D3DRS_PATCHSEGMENTS] = one;
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        auto& t = s.stageStates[stage];
        // Only stage 0 is active at first. D3DTOP_DISABLE at stage 1 ends the texture cascade
        // there, so enabling a later stage has no effect until those before it are enabled too.
        t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        t[D3DTSS_COLORARG0] = t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        t[D3DTSS_TEXCOORDINDEX] = stage;
        t[D3DTSS_ADDRESSU] = t[D3DTSS_ADDRESSV] = t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        t[D3DTSS_MAGFILTER] = t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        t[D3DTSS_MAXANISOTROPY] = 1;
        t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (Matrix& m : s.transforms) m = Matrix::Identity();
    s.viewport = viewport;
    return s;
}

// Builds the mask for a predefined block type. D3DSBT_ALL runs all three branches; textures,
// transforms, material, clip planes, viewport, streams and indices belong to it alone.
StateMask StateMask::For(StateBlockType type, const DeviceState& state) {
    StateMask mask;
    const bool all = type == D3DSBT_ALL;
    const bool pixel = all || type == D3DSBT_PIXELSTATE;
    const bool vertex = all || type == D3DSBT_VERTEXSTATE;
    if (all) {
        mask.renderStates.set();
        for (auto& stage : mask.stageStates) stage.set();
        mask.textures.set();
        mask.transforms.set();
        mask.material = true;
        mask.clipPlanes.set();
        mask.viewport = true;
        mask.streams.set();
        mask.indices = true;
    }
    // For D3DSBT_ALL the state bits below are already set, but the pixel shader and its constants
    // are marked only here, so this branch has to run for it as well.
    if (pixel) {
        for (uint32_t rs : kPixelRenderStates) mask.renderStates.set(rs);
        for (auto& stage : mask.stageStates) {
            // Stage state types are numbered from 1. The two skipped types concern texture
            // coordinates and go with the vertex states below.
            for (uint32_t t = 1; t < kTextureStageStateCount; ++t) {
                if (t != D3DTSS_TEXCOORDINDEX && t != D3DTSS_TEXTURETRANSFORMFLAGS) stage.set(t);
            }
        }
        mask.pixelShader = true;
        mask.pixelConstants.set();
    }
    if (vertex) {
        for (uint32_t rs : kVertexRenderStates) mask.renderStates.set(rs);
        for (auto& stage : mask.stageStates) {
            stage.set(D3DTSS_TEXCOORDINDEX);
            stage.set(D3DTSS_TEXTURETRANSFORMFLAGS);
        }
        // Lights are sparse, so the mask takes the indices known at this moment. A light first set
        // after the block is created stays outside it, even when the block is captured again.
        for (const auto& [index, slot] : state.lights) {
            mask.lights.insert(index);
            mask.lightEnables.insert(index);
        }
        mask.vertexShader = true;
        mask.vertexConstants.set();
    }
    return mask;
}

// Copies the masked parts of s and leaves the rest of values as it was. The mask itself does not
// change, so capturing again refreshes the same set of states. Copied textures and buffers are
// shared pointers, so the block keeps those resources alive.
void StateBlock::Capture(const DeviceState& s) {
    DeviceState& v = values;
    for (uint32_t i = 0; i < kRenderStateCount; ++i) {
        if (mask.renderStates[i]) v.renderStates[i] = s.renderStates[i];
    }
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        for (uint32_t t = 0; t < kTextureStageStateCount; ++t) {
            if (mask.stageStates[stage][t]) v.stageStates[stage][t] = s.stageStates[stage][t];
        }
        if (mask.textures[stage]) v.textures[stage] = s.textures[stage];
    }
    for (uint32_t i = 0; i < kTransformSlotCount; ++i) {
        if (mask.transforms[i]) v.transforms[i] = s.transforms[i];
    }
    if (mask.material) v.material = s.material;
    for (uint32_t index : mask.lights) {
        // A light that s lacks keeps the parameters the block already holds, while its enable flag
        // below becomes false.
        if (auto it = s.lights.find(index); it != s.lights.end()) v.lights[index].light = it->second.light;
    }
    for (uint32_t index : mask.lightEnables) {
        auto it = s.lights.find(index);
        v.lights[index].enabled = it != s.lights.end() && it->second.enabled;
    }
    for (uint32_t i = 0; i < kMaxClipPlanes; ++i) {
        if (mask.clipPlanes[i]) v.clipPlanes[i] = s.clipPlanes[i];
    }
    if (mask.viewport) v.viewport = s.viewport;
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        if (mask.streams[i]) v.streams[i] = s.streams[i];
    }
    if (mask.indices) {
        v.indices = s.indices;
        v.baseVertexIndex = s.baseVertexIndex;
    }
    if (mask.vertexShader) v.vertexShader = s.vertexShader;
    if (mask.pixelShader) v.pixelShader = s.pixelShader;
    for (uint32_t i = 0; i < kVertexShaderConstantCount; ++i) {
        if (mask.vertexConstants[i]) v.vertexConstants[i] = s.vertexConstants[i];
    }
    for (uint32_t i = 0; i < kPixelShaderConstantCount; ++i) {
        if (mask.pixelConstants[i]) v.pixelConstants[i] = s.pixelConstants[i];
    }
}

// Starts from a full copy of the device state, so the parts outside the mask survive, then
// overwrites the masked parts with the block's values.
void StateBlock::ApplyTo(DeviceState& s) const {
    // Applying is capturing in the other direction.
    StateBlock reverse{mask, s};
    reverse.Capture(values);
    // Lights the block holds but the device lacks arrive with defaults for
    // the half the block did not record.
    for (uint32_t index : mask.lightEnables) {
        // The test must look at s, which is still unchanged: Capture has already created the entry
        // in reverse.values, so looking there would always find the light.
        if (!mask.lights.contains(index) && !s.lights.contains(index)) reverse.values.lights[index].light = DefaultLight();
    }
    s = std::move(reverse.values);
}

// Dropping the blocks also releases the resources they hold. nextToken_ is left running, so a
// token from before the reset does not match a block made afterwards.
void DeviceStateTracker::Reset(DeviceState state) {
    current_ = std::move(state);
    recording_.reset();
    blocks_.clear();
}

// The range check comes first because neither the array write nor a failed call may touch memory
// or mask bits outside the table. The other indexed setters follow the same order.
HResult DeviceStateTracker::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    Target().renderStates[state] = value;
    if (StateMask* m = Mask()) m->renderStates.set(state);
    return D3D_OK;
}

HResult DeviceStateTracker::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
    Target().stageStates[stage][type] = value;
    if (StateMask* m = Mask()) m->stageStates[stage].set(type);
    return D3D_OK;
}

HResult DeviceStateTracker::SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    if (stage >= kTextureStageCount) return D3DERR_INVALIDCALL;
    Target().textures[stage] = std::move(texture);
    if (StateMask* m = Mask()) m->textures.set(stage);
    return D3D_OK;
}

HResult DeviceStateTracker::SetTransform(uint32_t type, const Matrix& matrix) {
    const auto slot = TransformSlot(type);
    if (!slot) return D3DERR_INVALIDCALL;
    Target().transforms[*slot] = matrix;
    if (StateMask* m = Mask()) m->transforms.set(*slot);
    return D3D_OK;
}

// The argument is the left factor, so it acts before the matrix already in place. That matrix is
// read from current_ even while recording, and SetTransform then stores the product in the block.
HResult DeviceStateTracker::MultiplyTransform(uint32_t type, const Matrix& matrix) {
    const auto slot = TransformSlot(type);
    if (!slot) return D3DERR_INVALIDCALL;
    return SetTransform(type, matrix * current_.transforms[*slot]);
}

HResult DeviceStateTracker::SetMaterial(const Material& material) {
    Target().material = material;
    if (StateMask* m = Mask()) m->material = true;
    return D3D_OK;
}

// Any index is accepted, since lights live in a map. Range is not checked for directional lights,
// which have none. A new entry starts disabled, and an existing one keeps its enable flag.
HResult DeviceStateTracker::SetLight(uint32_t index, const Light& light) {
    if (light.type < D3DLIGHT_POINT || light.type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
    if (light.type != D3DLIGHT_DIRECTIONAL && light.range < 0.0f) return D3DERR_INVALIDCALL;
    Target().lights[index].light = light;
    if (StateMask* m = Mask()) m->lights.insert(index);
    return D3D_OK;
}

HResult DeviceStateTracker::LightEnable(uint32_t index, bool enable) {
    DeviceState& target = Target();
    // try_emplace leaves an existing light alone, so its parameters survive switching it on or
    // off.
    auto [it, inserted] = target.lights.try_emplace(index);
    if (inserted) {
        // A light never set arrives with the default parameters, unless the
        // device already knows it (while recording a block).
        auto known = current_.lights.find(index);
        it->second.light = known != current_.lights.end() ? known->second.light : DefaultLight();
    }
    it->second.enabled = enable;
    if (StateMask* m = Mask()) m->lightEnables.insert(index);
    return D3D_OK;
}

HResult DeviceStateTracker::SetClipPlane(uint32_t index, const float plane[4]) {
    if (index >= kMaxClipPlanes || !plane) return D3DERR_INVALIDCALL;
    std::memcpy(Target().clipPlanes[index].data(), plane, sizeof(Vector4));
    if (StateMask* m = Mask()) m->clipPlanes.set(index);
    return D3D_OK;
}

HResult DeviceStateTracker::SetViewport(const Viewport& viewport) {
    Target().viewport = viewport;
    if (StateMask* m = Mask()) m->viewport = true;
    return D3D_OK;
}

HResult DeviceStateTracker::SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    if (stream >= kMaxStreams) return D3DERR_INVALIDCALL;
    Target().streams[stream] = StreamBinding{std::move(buffer), stride};
    if (StateMask* m = Mask()) m->streams.set(stream);
    return D3D_OK;
}

// The buffer and the base vertex index share one mask flag, so a block saves and restores them
// together.
HResult DeviceStateTracker::SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) {
    DeviceState& target = Target();
    target.indices = std::move(buffer);
    target.baseVertexIndex = baseVertexIndex;
    if (StateMask* m = Mask()) m->indices = true;
    return D3D_OK;
}

// Stores the handle as given; whether a shader exists behind it is not checked here.
HResult DeviceStateTracker::SetVertexShader(uint32_t handle) {
    Target().vertexShader = handle;
    if (StateMask* m = Mask()) m->vertexShader = true;
    return D3D_OK;
}

HResult DeviceStateTracker::SetPixelShader(uint32_t handle) {
    Target().pixelShader = handle;
    if (StateMask* m = Mask()) m->pixelShader = true;
    return D3D_OK;
}

HResult DeviceStateTracker::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    if (!data || !RegistersFit(reg, count, kVertexShaderConstantCount)) return D3DERR_INVALIDCALL;
    // Registers are contiguous groups of four floats, so one copy covers several: reg 4 with count
    // 3 copies 48 bytes and marks registers 4, 5 and 6.
    std::memcpy(Target().vertexConstants[reg].data(), data, count * sizeof(Vector4));
    if (StateMask* m = Mask()) {
        for (uint32_t i = 0; i < count; ++i) m->vertexConstants.set(reg + i);
    }
    return D3D_OK;
}

HResult DeviceStateTracker::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) {
    if (!data || !RegistersFit(reg, count, kPixelShaderConstantCount)) return D3DERR_INVALIDCALL;
    std::memcpy(Target().pixelConstants[reg].data(), data, count * sizeof(Vector4));
    if (StateMask* m = Mask()) {
        for (uint32_t i = 0; i < count; ++i) m->pixelConstants.set(reg + i);
    }
    return D3D_OK;
}

HResult DeviceStateTracker::GetTransform(uint32_t type, Matrix* matrix) const {
    const auto slot = TransformSlot(type);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    *matrix = current_.transforms[*slot];
    return D3D_OK;
}

// Fails for an index that was neither set nor enabled, because such a light has no entry in the
// map.
HResult DeviceStateTracker::GetLight(uint32_t index, Light* light) const {
    auto it = current_.lights.find(index);
    if (it == current_.lights.end() || !light) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HResult DeviceStateTracker::GetLightEnable(uint32_t index, bool* enable) const {
    auto it = current_.lights.find(index);
    if (it == current_.lights.end() || !enable) return D3DERR_INVALIDCALL;
    *enable = it->second.enabled;
    return D3D_OK;
}

HResult DeviceStateTracker::GetClipPlane(uint32_t index, float plane[4]) const {
    if (index >= kMaxClipPlanes || !plane) return D3DERR_INVALIDCALL;
    std::memcpy(plane, current_.clipPlanes[index].data(), sizeof(Vector4));
    return D3D_OK;
}

HResult DeviceStateTracker::GetVertexShaderConstant(uint32_t reg, void* data, uint32_t count) const {
    if (!data || !RegistersFit(reg, count, kVertexShaderConstantCount)) return D3DERR_INVALIDCALL;
    std::memcpy(data, current_.vertexConstants[reg].data(), count * sizeof(Vector4));
    return D3D_OK;
}

HResult DeviceStateTracker::GetPixelShaderConstant(uint32_t reg, void* data, uint32_t count) const {
    if (!data || !RegistersFit(reg, count, kPixelShaderConstantCount)) return D3DERR_INVALIDCALL;
    std::memcpy(data, current_.pixelConstants[reg].data(), count * sizeof(Vector4));
    return D3D_OK;
}

// Recordings do not nest. The values start as a copy of the device state but the mask starts
// empty, so only what the setters touch from here on takes effect when the block is applied.
HResult DeviceStateTracker::BeginStateBlock() {
    if (recording_) return D3DERR_INVALIDCALL;
    recording_.emplace();
    recording_->values = current_;
    return D3D_OK;
}

// A null token fails without ending the recording, so the caller can try again.
HResult DeviceStateTracker::EndStateBlock(uint32_t* token) {
    if (!recording_ || !token) return D3DERR_INVALIDCALL;
    *token = nextToken_++;
    blocks_.emplace(*token, std::move(*recording_));
    // Moving from the optional's content leaves it engaged; without this reset the setters would
    // go on writing to the block instead of the device.
    recording_.reset();
    return D3D_OK;
}

HResult DeviceStateTracker::CreateStateBlock(StateBlockType type, uint32_t* token) {
    if (recording_ || !token || type < D3DSBT_ALL || type > D3DSBT_VERTEXSTATE) return D3DERR_INVALIDCALL;
    StateBlock block{StateMask::For(type, current_), {}};
    block.Capture(current_);
    *token = nextToken_++;
    blocks_.emplace(*token, std::move(block));
    return D3D_OK;
}

// Refused while recording, like the other calls that work on finished blocks. Applying does not
// consume the block, so it can be applied again.
HResult DeviceStateTracker::ApplyStateBlock(uint32_t token) {
    auto it = blocks_.find(token);
    if (recording_ || it == blocks_.end()) return D3DERR_INVALIDCALL;
    it->second.ApplyTo(current_);
    return D3D_OK;
}

HResult DeviceStateTracker::CaptureStateBlock(uint32_t token) {
    auto it = blocks_.find(token);
    if (recording_ || it == blocks_.end()) return D3DERR_INVALIDCALL;
    it->second.Capture(current_);
    return D3D_OK;
}

HResult DeviceStateTracker::DeleteStateBlock(uint32_t token) {
    // The recording test comes first, so a refused call erases nothing.
    if (recording_ || blocks_.erase(token) == 0) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Writes current_ directly instead of going through Target(), so an open recording neither
// receives the unbinding nor marks it in its mask.
void DeviceStateTracker::UnbindAfterUserPointerDraw(bool indexed) {
    current_.streams[0] = {};
    if (indexed) {
        current_.indices.reset();
        current_.baseVertexIndex = 0;
    }
}

}  // namespace platform::gfx
