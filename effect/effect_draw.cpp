/*
 * Draws an effect's nodes as textured quads or 3D models and holds the camera and device states
 * they need. The camera is one shared record that must be set before drawing, since billboard
 * turns and depth shifts read it. DrawNodes adds quads to the shared 3D list, one call per blend
 * mode and addressing pass. Models are first posed by PrepareDraw and then drawn by DrawModels.
 * DrawToList writes quads into a 2D list instead.
 */
#include "effect/effect_draw.h"

#include <algorithm>
#include <cmath>

#include "effect/base_efi.h"
#include "effect/effect.h"
#include "effect/effect_context.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"
#include "engine3d/game_model.h"
#include "engine3d/math3d.h"
#include "platform/gfx/d3d_constants.h"

namespace gfx = platform::gfx;

namespace {

// Built at the first call, so it is ready whatever order the program's other statics start in.
EffectCamera& Camera() {
    static EffectCamera camera;
    return camera;
}

struct BlendStates {
    uint32_t dest, colourOp, arg1, arg2;
};

// The destination factor pairs with SRCALPHA as source. Mode 1 keeps the target at full strength
// and adds to it; the others fade it by the source alpha. Mode 2 swaps the arguments because
// SUBTRACT takes the second from the first, so the texture is taken off the node colour. The
// default shows the texture's own colour, and the node's red, green and blue have no effect there.
BlendStates BlendOf(int32_t mode) {
    switch (mode) {
    case 1: return {gfx::D3DBLEND_ONE, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE};
    case 2: return {gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_SUBTRACT, gfx::D3DTA_DIFFUSE, gfx::D3DTA_TEXTURE};
    case 3: return {gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_MODULATE, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE};
    default: return {gfx::D3DBLEND_INVSRCALPHA, gfx::D3DTOP_SELECTARG1, gfx::D3DTA_TEXTURE, gfx::D3DTA_DIFFUSE};
    }
}

// Clamps before the cast, as a float outside the range of uint32_t has no defined conversion.
// Fractions are cut, not rounded: 0.5 gives 127.5 and so 127.
uint32_t Channel(float v) {
    const float c = v * 255.0f;
    return c <= 0.0f ? 0u : (c >= 255.0f ? 255u : static_cast<uint32_t>(c));
}

// Packed as 0xAARRGGBB: alpha 1, red 0.5, green and blue 0 give 0xFF7F0000.
uint32_t NodeColour(const EffectNode& node) {
    return (Channel(node.alpha) << 24) | (Channel(node.red) << 16) | (Channel(node.green) << 8) |
           Channel(node.blue);
}

}  // namespace

Matrix4 DeviceViewMatrix() {
    Matrix4 out;
    gfx::Device* device = GetEngineDevice();
    gfx::Matrix view;
    if (device != nullptr && device->GetTransform(gfx::D3DTS_VIEW, &view) == gfx::D3D_OK) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) out.m[r][c] = view.m[r][c];
    }
    return out;
}

namespace {

// The node position turned about the origin by the heading.
Vector3 TurnedPosition(const EffectNode& node) {
    const Vector3 turned = TransformPoint(node.position - node.origin, RotationY(node.heading));
    // Height comes straight from the position, because a turn about Y moves only x and z.
    return {node.origin.x + turned.x, node.position.y, node.origin.z + turned.z};
}

bool NodeShown(const EffectNode& node) { return node.active && IsEffectDetailShown(node.record.detailLevel); }

// atan(y / x) where a zero x gives the infinite ratio's angle, +-pi/2 by the
// signs of y and x (a view straight along an axis); pi/2 when both are 0.
float AtanOfRatio(float y, float x) {
    if (x != 0.0f) return std::atan(y / x);
    if (y == 0.0f) return 1.5707964f;
    // Signed zero counts here: y = 2 with x = -0.0 gives -pi/2, the limit as x nears zero from
    // below.
    return std::copysign(1.5707964f, y) * std::copysign(1.0f, x);
}

}  // namespace

void SetEffectCamera(const Vector3& eye, const Vector3& lookAt) {
    Camera().eye = eye;
    Camera().lookAt = lookAt;
}

void SetEffectViewPlanes(const std::array<std::array<float, 4>, 6>& planes) {
    Camera().planes = planes;
    Camera().hasPlanes = true;
}

void ClearEffectViewPlanes() { Camera().hasPlanes = false; }

const EffectCamera& GetEffectCamera() { return Camera(); }

// For plane (0, 0, 1, 0) and z = -5, margin 3 gives true, while margin 5 gives false because the
// compare is strict. The margin is a true distance only when the plane normals have unit length.
// With no planes set, no point counts as behind.
bool IsBehindEffectView(const Vector3& p, float margin) {
    if (!Camera().hasPlanes) return false;
    for (const auto& plane : Camera().planes) {
        if (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] < -margin) return true;
    }
    return false;
}

// Leaves the blend factors and the stage 0 colour operation alone; SetEffectBlendMode supplies
// those. It sets clamped addressing each time, so a caller that wants wrapping must set it after
// this call.
void ApplyEffectRenderStates() {
    struct State {
        uint32_t state, value;
    };
    // Depth writes are off so that a translucent quad does not hide one drawn later behind it, and
    // culling is off so that a quad seen from its back still shows.
    static constexpr State kStates[] = {
        {gfx::D3DRS_ZWRITEENABLE, 0},         {gfx::D3DRS_DIFFUSEMATERIALSOURCE, 1},
        {gfx::D3DRS_SPECULARMATERIALSOURCE, 2}, {gfx::D3DRS_AMBIENTMATERIALSOURCE, 1},
        {gfx::D3DRS_EMISSIVEMATERIALSOURCE, 1}, {gfx::D3DRS_LASTPIXEL, 1},
        {gfx::D3DRS_ALPHABLENDENABLE, 1},     {gfx::D3DRS_FILLMODE, gfx::D3DFILL_SOLID},
        {gfx::D3DRS_CULLMODE, gfx::D3DCULL_NONE}, {gfx::D3DRS_STENCILENABLE, 0},
        {gfx::D3DRS_CLIPPING, 1},             {gfx::D3DRS_EDGEANTIALIAS, 0},
        {gfx::D3DRS_MULTISAMPLEANTIALIAS, 0}, {gfx::D3DRS_CLIPPLANEENABLE, 0},
        {gfx::D3DRS_VERTEXBLEND, 0},          {gfx::D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
        {gfx::D3DRS_FOGENABLE, 0},            {gfx::D3DRS_ALPHAFUNC, gfx::D3DCMP_ALWAYS},
        {gfx::D3DRS_ALPHATESTENABLE, 0},      {gfx::D3DRS_LIGHTING, 0},
    };
    struct StageState {
        uint32_t stage, type, value;
    };
    static constexpr StageState kStageStates[] = {
        {0, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_MODULATE},   {0, gfx::D3DTSS_ALPHAARG1, gfx::D3DTA_TEXTURE},
        {0, gfx::D3DTSS_ALPHAARG2, gfx::D3DTA_DIFFUSE},   {0, gfx::D3DTSS_MINFILTER, gfx::D3DTEXF_POINT},
        {0, gfx::D3DTSS_MAGFILTER, gfx::D3DTEXF_POINT},   {0, gfx::D3DTSS_MIPFILTER, gfx::D3DTEXF_NONE},
        {0, gfx::D3DTSS_ADDRESSU, gfx::D3DTADDRESS_CLAMP}, {0, gfx::D3DTSS_ADDRESSV, gfx::D3DTADDRESS_CLAMP},
        {0, gfx::D3DTSS_TEXCOORDINDEX, 0},                {0, gfx::D3DTSS_TEXTURETRANSFORMFLAGS, 0},
        {1, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE},    {1, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_DISABLE},
        {2, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE},    {2, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_DISABLE},
        {3, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE},    {3, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_DISABLE},
    };
    for (const State& s : kStates) SetRenderStateCached(s.state, s.value);
    for (const StageState& s : kStageStates) SetTextureStageStateCached(s.stage, s.type, s.value);
}

void SetEffectBlendMode(int32_t mode) {
    const BlendStates b = BlendOf(mode);
    SetRenderStateCached(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
    SetRenderStateCached(gfx::D3DRS_DESTBLEND, b.dest);
    SetTextureStageStateCached(0, gfx::D3DTSS_COLOROP, b.colourOp);
    SetTextureStageStateCached(0, gfx::D3DTSS_COLORARG1, b.arg1);
    SetTextureStageStateCached(0, gfx::D3DTSS_COLORARG2, b.arg2);
}

// Recorded as list commands, so nodes of different modes can follow each other in one list, as
// DrawToList needs.
void WriteEffectBlendMode(dxDrawList& list, int32_t mode) {
    const BlendStates b = BlendOf(mode);
    list.SetRenderState(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
    list.SetRenderState(gfx::D3DRS_DESTBLEND, b.dest);
    list.SetTextureStageState(0, gfx::D3DTSS_COLOROP, b.colourOp);
    list.SetTextureStageState(0, gfx::D3DTSS_COLORARG1, b.arg1);
    list.SetTextureStageState(0, gfx::D3DTSS_COLORARG2, b.arg2);
}

const dxTexture* CEffect::GetNodeTextureRecord(const EffectNode& node) const {
    CEFIManager* efi = GetEffectContext().efiManager;
    if (!node.HasFile() || node.handle < 0 || efi == nullptr) return nullptr;
    const int32_t total = efi->GetTotalTicks(node.handle);
    // Cut to a whole tick: 0.5 s times 29.999998 is just under 15 and gives tick 14. Past the end
    // the last tick holds, so with 10 ticks in total, 14 becomes 9.
    int32_t tick = static_cast<int32_t>(node.animTime * kTicksPerSecond);
    if (tick > total - 1) tick = total - 1;
    return efi->GetTextureRecord(node.handle, efi->GetFrameAtTick(node.handle, tick));
}

// Builds the turn as a matrix chosen by the billboard mode and returns only its rotation. Modes 1
// to 3 turn about a single axis by an angle taken from the view direction d.
Quaternion CEffect::ComputeNodeRotation(const EffectNode& node) const {
    const float instanceAngles[3] = {rotation.x, rotation.y, rotation.z};
    const Matrix4 r = AnglesMatrix(instanceAngles);
    const Matrix4 n = AnglesMatrix(node.rotation);
    const EffectCamera& cam = GetEffectCamera();
    const Vector3 d = cam.lookAt - cam.eye;
    const bool model = node.contentKind == 2;
    Matrix4 out;
    switch (node.record.billboard) {
    case 0: {
        // The transposed 3x3 part of a pure rotation is its inverse, so this undoes the camera's
        // turn and makes the quad face the viewer.
        Matrix4 v = DeviceViewMatrix();
        Matrix4 t;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t.m[i][j] = v.m[j][i];
        out = Multiply(Multiply(r, n), t);
        break;
    }
    case 1: {
        // d = (0, -1, 1) gives -atan(-1), about 0.785. A d.z of 0 cannot be divided by and takes a
        // quarter turn.
        const float a = d.z != 0.0f ? -std::atan(d.y / d.z) : 1.5707964f;
        out = Multiply(Multiply(n, RotationAbout(0, a)), r);
        break;
    }
    case 2: {
        const float ratio = AtanOfRatio(d.z, d.x);
        // atan covers only half a circle, so the sign of d.x picks the half: d = (1, 0, 1) gives
        // 0.785 and d = (-1, 0, 1) gives -0.785.
        const float a = d.x > 0.0f ? 1.5707964f - ratio : -ratio - 1.5707964f;
        out = Multiply(Multiply(n, RotationAbout(1, a)), r);
        break;
    }
    case 3: {
        const float ratio = AtanOfRatio(d.y, d.x);
        // The same split by d.x, with a half turn added: d = (1, 0, 0) gives about 1.571.
        const float a = (d.x > 0.0f ? ratio - 1.5707964f : ratio + 1.5707964f) + 3.14159265f;
        out = Multiply(Multiply(n, RotationAbout(2, a)), r);
        break;
    }
    case 6:
        // The one mode that brings in the ancestor matrix. Heading is a turn of its own here,
        // while the default case adds it to a node angle.
        out = Multiply(Multiply(n, node.ancestor), Multiply(RotationY(node.heading), r));
        if (model) out = Multiply(out, node.attach);
        break;
    default: {
        const Matrix4 turned = YawPitchRoll(node.rotation[1] + node.heading, node.rotation[0], node.rotation[2]);
        out = Multiply(turned, r);
        if (model || (node.record.billboard == 5 && node.contentKind == 1)) out = Multiply(out, node.attach);
        break;
    }
    }
    // Clearing the fourth row and column drops any translation the ancestor or attach matrix
    // carries, leaving just the 3x3 turn for the quaternion.
    for (int i = 0; i < 3; ++i) out.m[3][i] = out.m[i][3] = 0.0f;
    out.m[3][3] = 1.0f;
    return MatrixToQuaternion(out);
}

// Takes only the quads of one blend mode and addressing kind, so the caller has to run all the
// passes for every node to show. The caller also owns the first Begin and the last End of the
// list.
void CEffect::DrawNodes(int32_t blendMode, bool wrapPass) {
    EffectContext& ctx = GetEffectContext();
    dxDrawList3D* list = ctx.drawList;
    CEFIManager* efi = ctx.efiManager;
    if (list == nullptr || efi == nullptr || !updatedThisFrame || !visible || !drawable || IsDead()) return;
    const EffectCamera& cam = GetEffectCamera();
    for (EffectNode& node : nodes_) {
        // A mode outside 0 to 3 is folded into pass 0, matching the default of BlendOf; otherwise
        // a node with mode 7 would show in no pass.
        if (node.culled || !node.HasFile() || node.wrap != wrapPass || node.contentKind != 1 ||
            (node.blendMode < 0 || node.blendMode > 3 ? 0 : node.blendMode) != blendMode || !NodeShown(node))
            continue;
        const Vector3 p = TurnedPosition(node);
        const Quaternion q = ComputeNodeRotation(node);
        // A positive depthOffset moves the quad toward the eye along the line of sight, a negative
        // one away from it.
        const Vector3 centre = p + Normalize(cam.eye - p) * node.depthOffset;
        // Half extents, as the quad is built round its centre: a texture 64 wide with node scale
        // 1.5 and effect scale 2 gives 96.
        const float halfWidth = static_cast<float>(efi->GetWidth(node.handle)) * node.scale[0] * scale.x * 0.5f;
        const float halfHeight = static_cast<float>(efi->GetHeight(node.handle)) * node.scale[1] * scale.y * 0.5f;
        list->SetTextureStageState(0, gfx::D3DTSS_MAGFILTER, static_cast<uint32_t>(node.filter));
        list->SetTextureStageState(0, gfx::D3DTSS_MINFILTER, static_cast<uint32_t>(node.filter));
        list->SetFrameFlags(4);
        list->SetOrientation(q.x, q.y, q.z, q.w);
        list->SetTexture(GetNodeTextureRecord(node));
        list->DrawQuadUv(centre.x, centre.y, centre.z, halfWidth, halfHeight, node.uOffset, node.vOffset,
                         node.uOffset + 1.0f, node.vOffset + 1.0f, NodeColour(node));
        // The counter lives in the shared context and runs on across effects, so a batch is split
        // at 100 quads whichever effects they came from. The split keeps the order of
        // CEffectManager::Draw: blend mode, End, then Begin and the common states.
        if (++ctx.quadCounter >= 100) {
            SetEffectBlendMode(blendMode);
            list->End();
            list->Begin();
            ApplyEffectRenderStates();
            // The common states have just set clamping again, so a wrapped pass must renew its
            // addressing.
            if (node.wrap) {
                SetTextureStageStateCached(0, gfx::D3DTSS_ADDRESSU, gfx::D3DTADDRESS_WRAP);
                SetTextureStageStateCached(0, gfx::D3DTSS_ADDRESSV, gfx::D3DTADDRESS_WRAP);
            }
            ctx.quadCounter = 0;
        }
    }
}

namespace {

// Looks at the last three characters alone and asks for no dot. Shorter names leave early, since
// size() - 3 would wrap round and substr would throw.
bool NamesModelFile(const std::string& name) {
    if (name.size() < 3) return false;
    std::string tail = name.substr(name.size() - 3);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == "MRB" || tail == "TXT";
}

// The model's first motion channel runs with the node's time inside its
// window, looping over the motion's length (milliseconds).
void SetModelMotionTime(dxModel& model, float sinceWindowStart) {
    dxMotionChannel& channel = model.channels[0];
    dxMotionData* clip = channel.PlayingClip();
    const float last = clip != nullptr && !clip->KeyTimes().empty() ? clip->KeyTimes().back() : 0.0f;
    const auto length = static_cast<int64_t>(last);
    // Also keeps the remainder below from dividing by zero when there is no clip or its last key
    // lies under 1 ms.
    if (length < 1) {
        channel.time = 0.0f;
        return;
    }
    // Seconds become whole milliseconds: 2.5 s in a motion of 1000 ms gives 2500 % 1000 = 500.
    const auto elapsed = static_cast<int64_t>(sinceWindowStart * 1000.0f);
    channel.time = static_cast<float>(elapsed % length);
}

}  // namespace

// Writes into the model itself, which several nodes may share, so each call sets alpha, diffuse
// colour, placement and motion time afresh rather than relying on what the last node left.
void CEffect::PrepareModel(const EffectNode& node, CBaseModel& model) const {
    for (const auto& part : model.parts) {
        part->alpha = node.alpha;
        for (uint32_t l = 0; l < kModelLodSlots; ++l) {
            if (dxModelLod* lod = part->Lod(l)) {
                platform::gfx::ColorValue& colour = lod->material.material.diffuse;
                colour.r = node.red;
                colour.g = node.green;
                colour.b = node.blue;
            }
        }
    }
    model.local.scale = {node.scale[0] * scale.x, node.scale[1] * scale.y, node.scale[2] * scale.z};
    model.local.position = TurnedPosition(node);
    model.local.rotation = ComputeNodeRotation(node);
    SetModelMotionTime(model, node.time - node.windowStart);
    // A zero time step, because the motion time was just set outright.
    model.Update(0.0f, true, true);
}

void CEffect::PrepareDraw() {
    // Emptied before the checks, so an effect skipped this frame does not draw models kept from an
    // earlier one.
    prepared_.clear();
    if (!updatedThisFrame || !visible || !drawable || IsDead()) return;
    for (const EffectNode& node : nodes_) {
        if (node.culled || !NamesModelFile(node.record.fileName) || !NodeShown(node)) continue;
        CBaseModel* model = FindModel(node.record.fileName);
        if (model == nullptr || model->parts.empty()) continue;
        PrepareModel(node, *model);
        // Nodes that share a model pose it in turn: it is drawn once, as the
        // last of them left it.
        if (std::find(prepared_.begin(), prepared_.end(), model) == prepared_.end()) prepared_.push_back(model);
    }
}

void CEffect::DrawModels() {
    for (CBaseModel* model : prepared_) model->Draw(0.0f, nullptr);
    prepared_.clear();
}

// size is null or points at a width and height that replace the scaled texture size for each node.
// The position is used as it stands, without the heading turn or the cull test of DrawNodes.
void CEffect::DrawToList(dxDrawList2D& list, const int32_t* size) {
    CEFIManager* efi = GetEffectContext().efiManager;
    if (efi == nullptr || !updatedThisFrame || !visible || !drawable) return;
    for (EffectNode& node : nodes_) {
        if (!node.HasFile() || node.contentKind != 1 || !NodeShown(node)) continue;
        const float textureWidth = static_cast<float>(efi->GetWidth(node.handle));
        const float textureHeight = static_cast<float>(efi->GetHeight(node.handle));
        const float width = size ? static_cast<float>(size[0]) : textureWidth * node.scale[0] * scale.x;
        const float height = size ? static_cast<float>(size[1]) : textureHeight * node.scale[1] * scale.y;
        WriteEffectBlendMode(list, node.blendMode);
        list.SetTextureStageState(0, gfx::D3DTSS_MAGFILTER, static_cast<uint32_t>(node.filter));
        list.SetTextureStageState(0, gfx::D3DTSS_MINFILTER, static_cast<uint32_t>(node.filter));
        if (list.Mode() != 1) list.SetMode(1);
        const float angle = node.rotation[2];
        if (angle != list.Angle() || list.OffsetX() != 0.0f || list.OffsetY() != 0.0f) list.SetRotation(angle, 0.0f, 0.0f);
        list.SetTexture(GetNodeTextureRecord(node));
        // The node position is the centre: x = 100 with width 64 starts at 68. Offsets are
        // fractions of the texture, so 0.25 of 64 texels becomes 16.
        list.DrawRect(node.position.x - width / 2, node.position.y - height / 2, width, height, node.uOffset * textureWidth,
                      node.vOffset * textureHeight, textureWidth, textureHeight, NodeColour(node));
        // Put back so that whatever is added to the list next is not turned.
        if (list.Angle() != 0.0f) list.SetRotation(0.0f, 0.0f, 0.0f);
    }
}
