// The characters' shadow texture: the casters inside the view and the
// shadow range, drawn as blobs or silhouettes into the shared texture with a
// one-pixel clear border, seen from the shadow camera over the own player.
#include <algorithm>
#include <cmath>

#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_pass_hooks.h"
#include "chara/shadow_target.h"
#include "engine3d/camera.h"
#include "field/scene_script.h"
#include "engine3d/model.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/model_draw.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "field/map_services.h"
#include "platform/gfx/d3d_constants.h"

namespace {

namespace gfx = platform::gfx;

constexpr uint32_t kBlobFvf = gfx::D3DFVF_XYZ | gfx::D3DFVF_DIFFUSE | gfx::D3DFVF_TEX1;  // 0x142
// White with zero alpha: a texel that no caster covers stays fully transparent, and the border
// ring keeps this value because nothing is drawn over it.
constexpr uint32_t kShadowClearColour = 0x00FFFFFF;
constexpr float kCasterRadius = 100.0f;

struct BlobVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Three position floats, a packed colour and two texture floats make 12 + 4 + 8 = 24 bytes. The
// order is the one kBlobFvf announces, and this size is also the stride handed to the draw call,
// so a new field needs a change in all three places.
static_assert(sizeof(BlobVertex) == 24);

// The shadow range in world units: "RenderRangeShadow" (1..50, else 30)
// cells, at most 5000.
float ShadowRange() {
    // A setting outside 1..50 is replaced by the default, not clamped: 0 and 60 both give 30
    // cells, so 3000 units, while 50 gives 5000, exactly the cap.
    int32_t cells = GetClientSettings().block.RenderRangeShadow;
    if (cells < 1 || cells > 50) cells = 30;
    return std::min(static_cast<float>(cells) * 100.0f, 5000.0f);
}

// Some collision box of the character's body lies inside the planes.
bool AnyBoxInside(const CClientBaseChara& chara, const std::array<dxPlane, 6>& planes) {
    // One box that is not wholly outside the planes is enough. A body with no collision boxes, or
    // with none that can be read, gives false and so never casts.
    const CToonModel* body = chara.GetModel();
    for (uint32_t i = 0; i < body->CollisionBoxCount(); ++i) {
        dxOrientedBox box;
        if (body->GetCollisionBox(i, &box) && !IsOrientedBoxOutsidePlanes(planes, box)) return true;
    }
    return false;
}

// The terrain's "SHADOW.TGA", the blob every caster is drawn with.
std::shared_ptr<gfx::Texture> TerrainBlobTexture() {
    // Null while no ground model is loaded.
    const CGroundModelForCli* ground = GetGroundModel();
    return ground != nullptr ? ground->GetShadowTexture().GetTexture() : nullptr;
}

// Maps with the environment flag (the sky) and the garden and castle kinds
// take the camera's orthographic shadow camera.
bool UsesOrthographicShadow() {
    // The sky flag alone is enough. Of the kinds 9 to 15 only 11 is left out, which is why the
    // test is not one plain range.
    const int32_t kind = GetMapKind(GetCurrentMapId());
    return CFieldMap::Instance().GetSkyFlag() || kind == 9 || kind == 10 || (kind >= 12 && kind <= 15);
}

// Without a light the camera places the eye over the focus, high enough
// for the shadow texture to cover the ground it shows and a unit aside (a
// look straight down would be parallel to the up vector); a camera that
// cannot place it leaves the eye high over the focus, a unit aside.
Vector3 ShadowEyeAbove(const CCamera& camera, const Vector3& focus) {
    // LiftShadowFocus works in place, so an eye that comes back exactly equal to the focus is the
    // sign that it was not placed. A focus at (10, 0, 20) then gets the eye (11, 1000, 20).
    Vector3 eye = focus;
    camera.LiftShadowFocus(&eye);
    if (eye.x == focus.x && eye.y == focus.y && eye.z == focus.z) return focus + Vector3{1.0f, 1000.0f, 0.0f};
    return eye;
}

// Declared here because the class methods below call them before their bodies, which stand in the
// second unnamed namespace at the end.
void DrawSceneScriptBlobs(gfx::Device& device);
void DrawSilhouettes(const std::vector<CClientBaseChara*>& casters, bool sceneScripts);

}  // namespace

// The camera's clip planes in world space, the far plane pulled in to the
// own player's distance plus the shadow range.
std::array<dxPlane, 6> CCharaMngForCli::ShadowClipPlanes() const {
    // Works on a copy of the view-space planes, so the camera's own frustum is untouched. Without
    // an own player the camera's far plane stays as it is.
    const dxCamera& view = GetMainCamera().GetViewRecord();
    std::array<dxPlane, 6> planes = view.frustum;
    if (myPlayer_ != nullptr) {
        const Vector3 d = myPlayer_->GetPosition() - view.position;
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        // The plane keeps points whose view depth is at most its last value. With the player 600
        // units from the camera and a range of 30 cells that is 600 + 3000 = 3600. Nearly
        // coinciding positions count as distance 0.
        planes[1] = dxPlane{0, 0, -1, (squared <= 0.001f ? 0.0f : std::sqrt(squared)) + ShadowRange()};
    }
    // The far plane is written in view space, so the change to world space must come after it; the
    // collision boxes are tested against world planes.
    return FrustumToWorld(planes, view.view);
}

// The plain state tests come first and the box test last, as it has to walk the body's collision
// boxes. A hiddenBit of 0 matches no bit of the mask, so such a caster cannot be switched off by
// kind.
bool CCharaMngForCli::CastsShadow(const CClientBaseChara* chara, uint32_t hiddenBit,
                                  const std::array<dxPlane, 6>& planes) const {
    // The null test must stay first: the callers pass the result of a dynamic_cast, which is null
    // for a character that is not a client one.
    if (chara == nullptr || (hiddenKindMask_ & hiddenBit) != 0 || !chara->IsLive() || !chara->GetShownState())
        return false;
    // Only a practically invisible character drops out here; one faded to half still casts.
    if (!chara->IsSelectable() || chara->GetAlpha() < 0.001f) return false;
    return AnyBoxInside(*chara, planes);
}

// Fills out with plain pointers into the manager's maps, which keep the ownership, so the list is
// good only for the current pass. Old contents are dropped first, and the planes are computed once
// for all maps.
void CCharaMngForCli::CollectShadowCasters(std::vector<CClientBaseChara*>& out) const {
    out.clear();
    const std::array<dxPlane, 6> planes = ShadowClipPlanes();
    // The argument more carries the conditions special to one map; it is already evaluated when
    // add is called, so each caller does its own null checks inside it.
    const auto add = [&](CCharacter* chara, uint32_t bit, bool more) {
        auto* client = dynamic_cast<CClientBaseChara*>(chara);
        if (more && CastsShadow(client, bit, planes)) out.push_back(client);
    };
    for (const auto& [id, chara] : Map(kPlayers)) {
        const auto* c = dynamic_cast<const CClientBaseChara*>(chara.get());
        // The own player and other players have separate bits in the hidden-kind mask, so either
        // group can be hidden alone.
        add(chara.get(), id == myPlayerId_ ? 0x1 : 0x4,
            c != nullptr && !c->IsSeatedOnCharacter() && !c->IsHiddenByState() && c->IsSeatSelectable());
    }
    // Also false for a character that is not a client one.
    const auto notHidden = [](const std::unique_ptr<CCharacter>& chara) {
        const auto* c = dynamic_cast<const CClientBaseChara*>(chara.get());
        return c != nullptr && !c->IsHiddenByState();
    };
    for (const auto& [id, chara] : Map(kNpcs)) add(chara.get(), 0x20, notHidden(chara));
    for (const auto& [id, chara] : Map(kMonsters)) add(chara.get(), 0x10, notHidden(chara));
    for (const auto& [id, chara] : Map(kPets)) {
        const auto* pet = dynamic_cast<const CPet*>(chara.get());
        // Without an own player no pet counts as own, and all of them follow the bit of other
        // pets, 0x8.
        const bool own = pet != nullptr && myPlayer_ != nullptr && pet->GetOwnerId() == myPlayerId_;
        add(chara.get(), own ? 0x2 : 0x8, notHidden(chara));
    }
    for (const auto& [id, chara] : Map(kGolems)) add(chara.get(), 0x40, true);
    for (const auto& [id, chara] : Map(kFurniture)) {
        const auto* furniture = dynamic_cast<const CFurniture*>(chara.get());
        // Only a placed piece drawn with the characters casts; one drawn with
        // the map objects' shading takes no character shadow.
        add(chara.get(), 0,
            furniture != nullptr && furniture->GetValues().placed != 0 && !furniture->IsHidden() &&
                furniture->GetValues().drawPass == 0);
    }
    for (const auto& [id, chara] : Map(kRidePets)) {
        const auto* pet = dynamic_cast<const CPet*>(chara.get());
        // A ride pet follows the state of its rider, found through the owner id. If no rider is
        // found the pet is still allowed to cast and is treated as another player's.
        const CClientBaseChara* rider = pet != nullptr ? FindClientChara(pet->GetOwnerId()) : nullptr;
        const bool ownRider = rider != nullptr && rider == myPlayer_;
        const bool riderOk = rider == nullptr || (rider->GetBattleInfo().battleMode != 3 &&
                                                  !rider->IsSeatedOnCharacter() && !rider->IsHiddenByState());
        // CastsShadow rejects on any common bit, so the two bits joined here mean "hidden with
        // ride pets or with the rider's group". The own mount has 0x401: setting 0x1 alone hides
        // it together with the own player.
        add(chara.get(), 0x400 | (ownRider ? 0x1 : 0x4), riderOk);
    }
    for (const auto& [id, chara] : Map(kCombatNpcs)) add(chara.get(), 0x200, notHidden(chara));
    // These share the own player's bit, and the hidden flag of their model stands in for the state
    // test used for the other maps.
    for (const auto& [id, chara] : Map(kSoulCharas))
        add(chara.get(), 0x1, (chara->GetModel()->flags & dxModel::kHidden) == 0);
}

// Collects the casters, saves the device state, sets the shadow camera, draws into the texture and
// puts the state back. False means only a missing device or target. With no casters the texture is
// still cleared and the result is true, so shadows of an earlier frame do not linger.
bool CCharaMngForCli::RenderShadowMap(const std::shared_ptr<gfx::Texture>& target, const Vector3* light) {
    gfx::Device* device = GetEngineDevice();
    if (device == nullptr || target == nullptr) return false;
    std::vector<CClientBaseChara*> casters;
    CollectShadowCasters(casters);
    SavedShadowTarget saved;
    // Must run before any transform or target is set, since those calls overwrite what is saved
    // here.
    saved.Save(*device);
    const gfx::Matrix& savedProjection = saved.projection;
    CCamera& camera = GetMainCamera();
    // With no casters the camera setup is skipped, and shadowView_ keeps its value from the last
    // pass that had some.
    if (!casters.empty()) {
        const Vector3 focus = myPlayer_ != nullptr ? myPlayer_->GetPosition() : Vector3{};
        if (!UsesOrthographicShadow()) {
            const Vector3 eye = light != nullptr ? *light : ShadowEyeAbove(camera, focus);
            shadowView_ = LookAtMatrixLH(eye, focus, Vector3{0, 1, 0});
            device->SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(shadowView_));
            CShadowedModel::SetShadowViewMatrix(shadowView_);
            // This branch leaves the device's projection alone, so the saved one is the projection
            // in use and is what the shadowed models must receive.
            CShadowedModel::SetShadowProjMatrix(FromDeviceMatrix(savedProjection));
        } else {
            // The shadow matrices are read from the camera after this call, and the same pair goes
            // to the device and to the shadowed models. If the two differed, the shadows would be
            // looked up in the wrong place.
            camera.SetupShadowCamera(focus, light);
            shadowView_ = camera.shadowView;
            device->SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(camera.shadowView));
            device->SetTransform(gfx::D3DTS_PROJECTION, ToDeviceMatrix(camera.shadowProj));
            CShadowedModel::SetShadowViewMatrix(camera.shadowView);
            CShadowedModel::SetShadowProjMatrix(camera.shadowProj);
        }
    }
    std::shared_ptr<gfx::Surface> level0;
    target->GetSurfaceLevel(0, &level0);
    // Runs even with no casters, because it also does the clearing. Without a surface the drawing
    // below is skipped, but Restore still runs.
    const gfx::Viewport inner = BindShadowTexture(*device, level0, saved.viewport);
    if (!casters.empty() && level0 != nullptr) {
        device->SetViewport(inner);
        // Type 1 draws blobs and type 2 silhouettes; any other value leaves the texture cleared.
        if (GetShadowType() == 1) {
            DrawBlobShadows(casters);
            DrawSceneScriptBlobs(*device);
        }
        if (GetShadowType() == 2) DrawSilhouettes(casters, true);
    }
    // The view matrix is not part of the saved state, so the main camera's is passed in.
    saved.Restore(*device, camera.GetViewMatrix());
    return true;
}

// The two surface references are held until Restore, which must follow on every path that changed
// the target.
void SavedShadowTarget::Save(gfx::Device& device) {
    device.GetRenderTarget(&target);
    device.GetDepthStencilSurface(&depth);
    device.GetViewport(&viewport);
    device.GetTransform(gfx::D3DTS_PROJECTION, &projection);
}

void SavedShadowTarget::Restore(gfx::Device& device, const Matrix4& cameraView) {
    // The target goes back before the viewport, because in Direct3D setting a render target resets
    // the viewport to the whole surface.
    device.SetRenderTarget(target, depth);
    device.SetViewport(viewport);
    device.SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(cameraView));
    device.SetTransform(gfx::D3DTS_PROJECTION, projection);
    target.reset();
    depth.reset();
}

// Binds the surface without a depth buffer, clears it and returns the viewport to draw with; the
// caller has to set it. A null surface gives the saved viewport back unchanged.
gfx::Viewport BindShadowTexture(gfx::Device& device, const std::shared_ptr<gfx::Surface>& level0,
                                const gfx::Viewport& saved) {
    device.SetRenderTarget(level0, nullptr);
    // The clear comes before the inner viewport is set, as Direct3D limits a clear to the current
    // viewport and the border would otherwise keep old texels.
    device.Clear({}, gfx::D3DCLEAR_TARGET, kShadowClearColour, 1.0f, 0);
    gfx::Viewport inner = saved;
    if (level0 == nullptr) return inner;
    const gfx::SurfaceDesc desc = level0->GetDesc();
    inner.x = 1;
    inner.y = 1;
    // A 256 by 256 texture gives 254 by 254 starting at (1, 1). The test keeps a side of 2 or less
    // from going below zero.
    inner.width = desc.width > 2 ? desc.width - 2 : 0;
    inner.height = desc.height > 2 ? desc.height - 2 : 0;
    return inner;
}

void CCharaMngForCli::DrawBlobShadows(const std::vector<CClientBaseChara*>& casters) {
    gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return;
    // The colour comes from the texture factor and the alpha from the blob texture. With blending
    // off and the alpha test on, a texel is either written in the shadow colour, when its alpha is
    // above 32, or left alone, so overlapping blobs do not darken each other.
    SetRenderStateCached(gfx::D3DRS_TEXTUREFACTOR, kCharaShadowColour);
    SetRenderStateCached(gfx::D3DRS_ALPHABLENDENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_ALPHATESTENABLE, 1);
    SetRenderStateCached(gfx::D3DRS_ALPHAFUNC, gfx::D3DCMP_GREATER);
    SetRenderStateCached(gfx::D3DRS_ALPHAREF, 32);
    SetRenderStateCached(gfx::D3DRS_FOGENABLE, 0);
    SetTextureStageStateCached(0, gfx::D3DTSS_COLOROP, gfx::D3DTOP_SELECTARG1);
    SetTextureStageStateCached(0, gfx::D3DTSS_COLORARG1, gfx::D3DTA_TFACTOR);
    SetTextureStageStateCached(0, gfx::D3DTSS_ALPHAOP, gfx::D3DTOP_SELECTARG1);
    SetTextureStageStateCached(0, gfx::D3DTSS_ALPHAARG1, gfx::D3DTA_TEXTURE);
    SetTextureStageStateCached(0, gfx::D3DTSS_MINFILTER, gfx::D3DTEXF_LINEAR);
    SetTextureStageStateCached(0, gfx::D3DTSS_MAGFILTER, gfx::D3DTEXF_LINEAR);
    SetTextureStageStateCached(0, gfx::D3DTSS_ADDRESSU, gfx::D3DTADDRESS_WRAP);
    SetTextureStageStateCached(0, gfx::D3DTSS_ADDRESSV, gfx::D3DTADDRESS_WRAP);
    SetTextureStageStateCached(1, gfx::D3DTSS_COLOROP, gfx::D3DTOP_DISABLE);
    // The manager's own blob texture wins; the terrain's is the fallback.
    SetTextureCached(0, blobTexture_ != nullptr ? blobTexture_ : TerrainBlobTexture());
    SetVertexShaderCached(kBlobFvf);
    for (CClientBaseChara* chara : casters) {
        const Vector3& p = chara->GetPosition();
        // Scale on the diagonal and position in the fourth row. The corners lie at -1 and 1, so a
        // blob is twice blobSize_ wide: size 50 at x = 100 covers x from 50 to 150.
        gfx::Matrix world{};
        world.m[0][0] = blobSize_;
        world.m[1][1] = blobSize_;
        world.m[2][2] = blobSize_;
        world.m[3][0] = p.x;
        world.m[3][1] = p.y;
        world.m[3][2] = p.z;
        world.m[3][3] = 1.0f;
        device->SetTransform(gfx::D3DTS_WORLD, world);
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(chara->GetAlpha(), 0.0f, 1.0f) * 255.0f);
        const uint32_t colour = alpha << 24 | 0xFFFFFF;
        const BlobVertex quad[4] = {{-1, 0, 1, colour, 0, 0},
                                    {1, 0, 1, colour, 1, 0},
                                    {1, 0, -1, colour, 1, 1},
                                    {-1, 0, -1, colour, 0, 1}};
        DrawPrimitiveUPWrapped(gfx::D3DPT_TRIANGLEFAN, 2, quad, sizeof(BlobVertex));
    }
}

void CCharaMngForCli::DrawShadowCasters(const std::vector<CClientBaseChara*>& casters) {
    // Leaves the scene-script models out; RenderShadowMap passes true to include them.
    DrawSilhouettes(casters, false);
}

namespace {

// The map's scene-script models' blobs, after the characters' (their corners
// are written in world coordinates).
void DrawSceneScriptBlobs(gfx::Device& device) {
    // Without this the world matrix of the last character would still move and scale the corners.
    // The render states are those DrawBlobShadows has just set, so this must follow it.
    gfx::Matrix identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    device.SetTransform(gfx::D3DTS_WORLD, identity);
    HscScriptList::Instance().Draw(2, GetMainCamera().GetViewRecord().position, HscDrawLists{});
}

// The casters' silhouettes, with the map's scene-script models in the
// field's pass (sceneScripts).
void DrawSilhouettes(const std::vector<CClientBaseChara*>& casters, bool sceneScripts) {
    // The list is shared with other users, so it is emptied before and after: leftovers would be
    // drawn as shadows here, and these casters would turn up in a later flush.
    dxModelDrawList& list = CharaModelDrawList();
    list.Clear();
    const dxCamera& camera = GetMainCamera().GetViewRecord();
    // Faded casters too: a silhouette is never blended.
    for (CClientBaseChara* chara : casters) chara->AddToDrawList(list, camera.position);
    if (sceneScripts) HscScriptList::Instance().Draw(3, camera.position, HscDrawLists{nullptr, nullptr, &list});
    ApplyToonOutline(false);
    SetRenderStateCached(gfx::D3DRS_DITHERENABLE, 0);
    SetRenderStateCached(gfx::D3DRS_FOGENABLE, 0);
    SetCommonShaderConstants(camera.nearZ, camera.farZ);
    // The hook and the flag apply while Flush walks the queue, so they are set just before it and
    // taken back right after. Left in place, they would make the next user of the shared list draw
    // without textures and with shadow states.
    list.queue.callback = ShadowCasterStateHook;
    list.queue.flags = dxRenderQueue::kNoTextureBinding;
    list.Flush(nullptr);
    list.queue.callback = nullptr;
    list.queue.flags = 0;
    list.Clear();
}

}  // namespace
