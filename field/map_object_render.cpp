// The map objects' frame: culling through the octree, render range, fading
// between camera and player, state animation, the opaque and translucent
// passes, labels, balloons, picking and the sight test.
#include <algorithm>
#include <cmath>

#include "services/desktop_view.h"
#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/player.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/camera.h"
#include "engine3d/model_draw.h"
#include "engine3d/model_queries.h"
#include "field/camera.h"
#include "field/camera_work.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/map_object_access.h"
#include "field/map_object_manager.h"
#include "field/map_render.h"
#include "field/navigate_mesh.h"
#include "platform/gfx/d3d_constants.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "game/partner_protect.h"
#include "media/sns_manager.h"

namespace {

constexpr uint32_t kRopeOwnerOnlyOption = 0x200000;
constexpr uint32_t kHideMapObjectsBit = 0x80;  // the character manager's hiding word
constexpr int kOptionSnsHideKanban = 54;       // object texts stay in a posting shot
constexpr float kFadedAlpha = 0.3f;
constexpr int32_t kLabelFontSlot = 1;
constexpr int32_t kBalloonFontSlot = 2;
// Serves twice in DrawBalloons: as the widest text row and as the divisor that turns the unbroken
// text width into a row count, so both change together.
constexpr int32_t kBalloonWidth = 252;
constexpr int32_t kBalloonMinWidth = 18;
constexpr size_t kBalloonChars = 127;
constexpr int32_t kBalloonInset = 16;
constexpr uint32_t kBalloonTextColour = 0xFFFFFFFFu;  // the interface's text colour at start

// Squared on purpose: callers compare it with another squared distance, which orders the same way
// and needs no square root.
float DistanceSq(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return Dot(d, d);
}

bool RayMeetsModel(const dxModel& model, const dxRay& ray) { return model.IntersectRay(ray); }

bool ContainsInBox(const dxModel& model, const Vector3& p) { return model.ContainsPoint(p, 0.0f); }

}  // namespace

// A model without collision boxes, or one whose boxes cannot be read, counts as out of view.
// Update therefore leaves such an object off the list when it is one of the unculled ones.
bool IsModelInFrustum(const dxModel& model, const std::array<dxPlane, 6>& planes) {
    for (uint32_t i = 0; i < model.CollisionBoxCount(); ++i) {
        dxOrientedBox box;
        if (model.GetCollisionBox(i, &box) && !IsOrientedBoxOutsidePlanes(planes, box)) return true;
    }
    return false;
}

void SetSharedShaderConstants() {
    const dxCamera& view = GetMainCamera().GetViewRecord();
    SetCommonShaderConstants(view.nearZ, view.farZ);
}

// The fog and shared constants must be set before Flush, which does the drawing. The depth bias is
// on for the flush alone, so later passes start without it.
void FlushSceneryQueue(dxRenderQueue& queue) {
    ApplyMapFog();
    SetSharedShaderConstants();
    SetModelDepthBiasEnabled(true);
    queue.callback = &SetSceneryMipFilter;
    queue.Flush(nullptr);
    SetModelDepthBiasEnabled(false);
}

void BeginTranslucentScenery() {
    SetRenderStateCached(platform::gfx::D3DRS_FOGENABLE, 0);
    SetSharedShaderConstants();
}

// The range test comes first and returns early: a model out of range is not updated, and its faded
// flag and alpha stay as they were until it is back in range. Without a reference position nothing
// is hidden by range.
void UpdateSceneryModel(CVyrBaseModel& model, uint8_t& visible, uint8_t& faded, bool noRange, bool neverFade,
                        float elapsed, const dxRay& fadeRay, const MapObjectView& view, float rangeSq) {
    if (!noRange && view.hasReference && DistanceSq(view.reference, model.local.position) > rangeSq) {
        visible = 0;
        return;
    }
    if (!neverFade) {
        // The origin of the fade ray is the camera target, so the second test catches a target
        // standing inside a box, as when the player is under a roof. A model without collision
        // boxes is not faded.
        const bool fade = !view.noFade && model.CollisionBoxCount() > 0 &&
                          (RayMeetsModel(model, fadeRay) || ContainsInBox(model, fadeRay.origin));
        if (fade) {
            faded = 1;
            SetMaterialAlpha(model, kFadedAlpha);
        } else if (faded != 0) {
            SetMaterialAlpha(model, 1.0f);
            faded = 0;
        }
    }
    visible = 1;
    model.Update(elapsed, true, true);
}

MapObjectView GameMapObjectView() {
    MapObjectView view;
    view.camera = &GetMainCamera();
    view.noFade = IsCameraWorkActive() || CPartnerProtectMng::IsInStage();
    const CCharaMngForCli* charas = CCharaMngForCli::Get();
    const CMyPlayerChara* me = charas != nullptr ? charas->GetMyPlayerChara() : nullptr;
    // Where fading is off the range is measured from the camera target, even when the own player
    // exists, because the camera may be far from the player. With neither case met, hasReference
    // stays false and the range test is skipped.
    if (view.noFade) {
        view.hasReference = true;
        view.reference = view.camera->GetTargetPtr();
    } else if (me != nullptr) {
        view.hasReference = true;
        view.reference = me->GetPosition();
    }
    view.myCharacterId = me != nullptr ? me->GetCharaId() : 0;
    view.ropesHidden = charas != nullptr && (charas->GetHiddenKindMask() & kHideMapObjectsBit) != 0;
    const SettingsBlock& settings = GetClientSettings().block;
    view.ropeOwnerOnly = (settings.SettingsFlags & kRopeOwnerOnlyOption) != 0;
    view.balloonOption = settings.Balloon;
    view.screenshotMode = ScreenshotMode != 0;
    view.interfaceHidden = IsPostingCapture();
    view.keepBalloons = settings.OptionValues[kOptionSnsHideKanban] != 0;
    return view;
}

// Multiplies in place, so repeated calls add up: 0.5 applied twice leaves a quarter of the first
// colour. The level of detail slots may be null and are skipped.
void ScaleMaterialColours(dxModel& model, float a, float r, float g, float b) {
    for (const auto& part : model.parts) {
        for (uint32_t l = 0; l < kModelLodSlots; ++l) {
            dxModelLod* lod = part->Lod(l);
            if (lod == nullptr) continue;
            platform::gfx::Material& m = lod->material.material;
            for (platform::gfx::ColorValue* c : {&m.diffuse, &m.ambient, &m.specular, &m.emissive}) {
                c->a *= a;
                c->r *= r;
                c->g *= g;
                c->b *= b;
            }
        }
    }
}

// Sets an absolute value, unlike ScaleMaterialColours, so it can run each frame without drift. The
// part and its materials must agree, since the part's alpha is what reaches the material at draw
// time.
void SetMaterialAlpha(dxModel& model, float alpha) {
    for (const auto& part : model.parts) {
        part->alpha = alpha;  // the draw writes it into the material
        for (uint32_t l = 0; l < kModelLodSlots; ++l) {
            if (dxModelLod* lod = part->Lod(l)) lod->material.material.diffuse.a = alpha;
        }
    }
}

void SetSceneryMipFilter(const dxContextPasses& passes, uint32_t passIndex, uint32_t) {
    if (passIndex >= passes.size()) return;
    for (uint32_t stage = 0; stage < 4; ++stage) {
        uint32_t filter = 0;
        // A stage that the pass does not set, or sets to 0 (no mip filter), is left alone, so
        // mipmapping is not switched on where the pass did without it.
        if (passes[passIndex].FindStageState(stage, platform::gfx::D3DTSS_MIPFILTER, &filter) && filter != 0) {
            SetTextureStageStateCached(stage, platform::gfx::D3DTSS_MIPFILTER, 1);
        }
    }
}

// hidingRule says whether the hide flag counts. Drawing, labels and balloons pass true; PickObject
// passes false, so ropes hidden by that flag can still be picked. The owner rule holds in both
// cases.
bool CMapObjMngForCli::SkipRope(const CMapObject& object, const MapObjectView& view, bool hidingRule) const {
    if (!IsRopeMapObject(object)) return false;
    if (hidingRule && view.ropesHidden) return true;
    return view.ropeOwnerOnly && object.ownerId != view.myCharacterId;
}

void CMapObjMngForCli::PrepareModel(CMapObject& object, const MapObjectTemplate& t) {
    CVyrBaseModel& model = *object.model;
    // The id goes into the model before the description is loaded, because the swap texture of a
    // map object is looked up by the model's owner id.
    model.ownerId = object.id;
    LoadModelDescription(t.modelName, model);
    PoseModel(object, t, model);
}

void CMapObjMngForCli::CollectVisibleObject(void* user, void* context) {
    auto* object = static_cast<CMapObject*>(user);
    auto* self = static_cast<CMapObjMngForCli*>(context);
    // Models are loaded late, when the octree first reports their object. Empty parts mean not
    // loaded yet, so a load that yields no parts is tried again at the next report.
    if (object->model && object->model->parts.empty()) {
        if (const MapObjectTemplate* t = self->FindTemplate(object->templateName)) self->PrepareModel(*object, *t);
    }
    // An object without a model is listed too; DrawLabels can still place its label by its cell.
    self->visible_.push_back(object);
}

void CMapObjMngForCli::Update(float elapsed) { Update(elapsed, GameMapObjectView()); }

void CMapObjMngForCli::Update(float elapsed, const MapObjectView& view) {
    // Without a camera the list of the last update stays in force for drawing and picking.
    if (view.camera == nullptr) return;
    const dxCamera& current = view.camera->GetViewRecord();
    eye_ = current.position;
    const float camDist = view.hasReference ? Length(current.position - view.reference) : 0.0f;
    // A cell is 100 units wide: a renderRange of 20 gives a range of 2000 and a rangeSq of
    // 4000000.
    const float range = static_cast<float>(renderRange) * 100.0f;
    const float rangeSq = range * range;
    visible_.clear();
    dxCamera culling = current;
    // The range is measured from the reference but the far plane from the camera, so the distance
    // between them is added. With a range of 2000 and a camera 500 away, the plane lies at 2500
    // and cuts off nothing that the range test would keep. Only the copy is changed, not the
    // camera's own record.
    culling.farZ = range + camDist;
    culling.UpdateMatrices();
    octree_.CollectVisible(culling.frustum, culling.view, &CMapObjMngForCli::CollectVisibleObject, this);
    if (!unculled_.empty()) {
        // These objects are tested against the camera's own planes, not the shortened far plane,
        // so they can show beyond the render range.
        const std::array<dxPlane, 6> viewPlanes = view.camera->TransformFrustumPlanes();
        for (CMapObject* object : unculled_) {
            if (!object->model) continue;
            // The model must be loaded before the frustum test, which works on its collision
            // boxes.
            if (object->model->parts.empty()) {
                if (const MapObjectTemplate* t = FindTemplate(object->templateName)) PrepareModel(*object, *t);
            }
            if (IsModelInFrustum(*object->model, viewPlanes)) visible_.push_back(object);
        }
    }
    const Vector3 target = view.camera->GetTargetPtr();
    const dxRay fadeRay{target, Normalize(current.position - target)};
    // Seconds become milliseconds. The clock is shared by the map objects, so it moves on once per
    // update, ahead of the loop, and not once per object.
    CMapObject::StateClock() += elapsed * 1000.0f;
    for (CMapObject* object : visible_) {
        UpdateObject(elapsed, fadeRay, view, rangeSq, *object);
        // Runs for objects just hidden by range as well, unlike the model update.
        object->AnimateStates();
    }
}

void CMapObjMngForCli::UpdateObject(float elapsed, const dxRay& fadeRay, const MapObjectView& view, float rangeSq,
                                    CMapObject& object) {
    const MapObjectTemplate* t = FindTemplate(object.templateName);
    // Without a model or a template the visible flag keeps its earlier value, which the label pass
    // then reads.
    if (!object.model || t == nullptr) return;
    UpdateSceneryModel(*object.model, object.visible, object.faded, (t->flags & kTemplateUnculled) != 0,
                       (t->flags & kTemplateNeverFade) != 0, elapsed, fadeRay, view, rangeSq);
}

// Needs the list and eye position of the last Update. Faded objects are only added to
// translucent_, which DrawTranslucent empties, so the two passes belong together in each frame,
// this one first.
void CMapObjMngForCli::Draw() {
    const MapObjectView view = GameMapObjectView();
    renderQueue_.Clear();
    for (CMapObject* object : visible_) {
        if (object->visible != 1 || !object->model || SkipRope(*object, view, true)) continue;
        if (object->faded != 0) {
            translucent_.push_back(object);
        } else {
            AddLodPartsToDrawList(renderQueue_, eye_, *object->model, false);
        }
    }
    FlushSceneryQueue(renderQueue_);
}

void CMapObjMngForCli::DrawTranslucent() {
    BeginTranslucentScenery();
    // Taking from the back draws the faded objects in the reverse of their listed order; they are
    // not sorted by distance.
    while (!translucent_.empty()) {
        CMapObject* object = translucent_.back();
        translucent_.pop_back();
        if (object->model) object->model->Draw(Length(object->model->local.position - eye_), nullptr);
    }
}

void CMapObjMngForCli::DrawLabels(const MapObjectView& view) {
    if (view.screenshotMode) return;
    CdxTexFont* font = vanta::GetTexFont(kLabelFontSlot);
    if (font == nullptr) return;
    const CGroundAttribute& ground = CGroundAttribute::Current();
    for (CMapObject* object : visible_) {
        if (object->visible != 1 || object->label.empty() || SkipRope(*object, view, true)) continue;
        Vector3 anchor;
        if (object->model) {
            anchor = object->model->local.position;
        } else {
            // With no model to take a position from, the label stands on the object's cell, at the
            // height the navigation mesh gives there.
            anchor = ground.CellToWorld(object->cellX, object->cellY);
            anchor.y = CNavigateMesh::Current().GetHeightAt(anchor);
        }
        if (FindTemplate(object->templateName) != nullptr) anchor.y += 200.0f;
        const Vector3 screen = WorldToScreen(anchor);
        const platform::Size extent = font->GetTextExtent(object->label.c_str());
        // Half the text width is taken off so that the label is centred on the anchor.
        font->DrawText(screen.x - static_cast<float>(extent.cx) / 2.0f, screen.y, screen.z, 0xFFFFFFFFu,
                       object->label.c_str(), 8);
    }
}

void CMapObjMngForCli::DrawBalloons(const MapObjectView& view) {
    if (view.screenshotMode || view.balloonOption == 2 || (view.interfaceHidden && !view.keepBalloons)) return;
    CdxTexFont* font = vanta::GetTexFont(kBalloonFontSlot);
    if (font == nullptr) return;
    for (CMapObject* listed : visible_) {
        if (listed->visible != 1 || SkipRope(*listed, view, true)) continue;
        CMapObject* object = Find(listed->id);
        if (object == nullptr) continue;
        if (view.balloonOption == 1 && object->balloonHover == 0) continue;
        // The hover mark lasts for one drawing: it is cleared here and must be set again before
        // the next one, or option 1 shows no balloon.
        object->balloonHover = 0;
        const std::u16string text = object->balloon.substr(0, kBalloonChars);
        const int32_t w = font->HitTestText(text.c_str(), nullptr, -1);
        // Empty text measures no width and gets no balloon.
        if (w <= 0 || !object->model) continue;
        const int32_t width = std::max(std::min(w, kBalloonWidth), kBalloonMinWidth);
        // A text 600 wide gives 600 / 252 + 1 = 3 rows and a width held at 252; one 100 wide gives
        // a single row and keeps its width.
        const int32_t height = (w / kBalloonWidth + 1) * font->CellHeight();
        Vector3 anchor = object->model->local.position;
        anchor.y += 100.0f;
        const Vector3 screen = WorldToScreen(anchor);
        // For an anchor at (400, 300), a text 100 wide and a cell height of 12, the frame runs
        // from (334, 256) to (466, 316): centred across, with its lower edge 16 below the anchor.
        const int32_t left = static_cast<int32_t>(screen.x) - width / 2 - kBalloonInset;
        const int32_t top = static_cast<int32_t>(screen.y) - height - kBalloonInset - kBalloonInset;
        const int32_t right = left + width + 2 * kBalloonInset;
        const int32_t bottom = top + height + kBalloonInset + 2 * kBalloonInset;
        vanta::DrawPanelFrame(left, top, right, bottom, vanta::GetDefaultWindowFrameSet(), true, 0x80FFFFFFu);
        vanta::DrawPanelText(*font, left, top, right, bottom, text.c_str(), kBalloonTextColour, true);
    }
}

// Picks the nearest object by the distance of its model position from the origin, not by where the
// ray enters it. On equal distances the one listed first wins. The direction comes before the
// origin here, the reverse of dxRay.
CMapObject* CMapObjMngForCli::PickObject(const Vector3& direction, const Vector3& origin, const MapObjectView& view) {
    const dxRay ray{origin, direction};
    CMapObject* best = nullptr;
    float bestSq = 0.0f;
    for (CMapObject* object : visible_) {
        if (object->visible != 1 || !object->model) continue;
        // The state index is checked before it is used to read a slot. A state whose slot value is
        // 0 makes the object unpickable.
        if (object->GetStateIndex() > 9 || object->GetSlotValue(object->GetStateIndex()) == 0) continue;
        if (SkipRope(*object, view, false)) continue;
        if (!RayMeetsModel(*object->model, ray)) continue;
        const float d = DistanceSq(object->model->local.position, origin);
        if (best == nullptr || d < bestSq) {
            best = object;
            bestSq = d;
        }
    }
    return best;
}

// Casts from the point towards the eye through the objects of the last Update. The visible flag is
// not asked, so a listed object beyond the render range blocks as well.
bool CMapObjMngForCli::IsSightBlocked(const Vector3& eye, const Vector3& point, const CCamera& camera) const {
    const dxRay ray{point, eye - point};
    for (const CMapObject* object : visible_) {
        if (!object->model) continue;
        const dxModel& model = *object->model;
        for (uint32_t i = 0; i < model.CollisionBoxCount(); ++i) {
            dxOrientedBox box;
            // One box in the camera's view is enough to let the model take part; the ray is then
            // tested against the whole model, not that box alone.
            if (model.GetCollisionBox(i, &box) && camera.IsBoxInView(box) && RayMeetsModel(model, ray)) return true;
        }
    }
    return false;
}
