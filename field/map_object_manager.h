#pragma once
// The map objects of the current map: templates and placements by id, their
// footprints on the ground grid, their models, swap textures, the culling
// octree and the per-frame visibility, fading, drawing, labels, balloons and
// picking.
#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/draw_object.h"
#include "engine3d/math3d.h"
#include "engine3d/octree.h"
#include "engine3d/render_queue.h"
#include "engine3d/texture.h"
#include "field/map_object_file.h"

class CCamera;
class CVyrBaseModel;
struct dxModel;

// What a frame of the map objects needs of the camera, the own player and
// the options; GameMapObjectView gathers it from the running game.
struct MapObjectView {
    const CCamera* camera = nullptr;
    bool hasReference = false;
    Vector3 reference{};       // own player position, or the camera target
    bool noFade = false;       // camera work or the partner-protect stage
    int32_t myCharacterId = 0;
    bool ropeOwnerOnly = false;  // display option 0x200000
    bool ropesHidden = false;    // character manager hide flag 0x80
    bool screenshotMode = false;
    int32_t balloonOption = 0;   // 0 all, 1 hovered only, 2 none
    bool interfaceHidden = false;
    bool keepBalloons = false;
};
MapObjectView GameMapObjectView();

// Multiplies every material colour of a model; sets every material alpha.
void ScaleMaterialColours(dxModel& model, float a, float r, float g, float b);
void SetMaterialAlpha(dxModel& model, float alpha);
// In view when one collision box lies at least partly inside the planes.
bool IsModelInFrustum(const dxModel& model, const std::array<dxPlane, 6>& planes);
// The frame of one scenery model: hidden (visible 0) beyond the range unless
// noRange; faded (alpha 0.3) while the fade ray meets a collision box or the
// camera target lies inside one, unless neverFade or the view forbids it;
// then updated by the elapsed time.
void UpdateSceneryModel(CVyrBaseModel& model, uint8_t& visible, uint8_t& faded, bool noRange, bool neverFade,
                        float elapsed, const dxRay& fadeRay, const MapObjectView& view, float rangeSq);
// The shared shader constants of the main camera.
void SetSharedShaderConstants();
// The opaque scenery pass: map fog, shader constants, depth bias on and the
// queue flushed by material with point mip filters.
void FlushSceneryQueue(dxRenderQueue& queue);
// The translucent scenery pass's set-up: fog off, shader constants.
void BeginTranslucentScenery();

// The scenery queues' draw callback: mip filters that are on become point.
void SetSceneryMipFilter(const dxContextPasses& passes, uint32_t passIndex, uint32_t count);

class CMapObjectManager : public CDrawObject {
public:
    CMapObjectManager();
    ~CMapObjectManager() override;

    // The model description "<name>.TXT" loaded into model; false when it
    // cannot be loaded.
    virtual bool LoadModelDescription(const std::string& modelName, CVyrBaseModel& model) = 0;
    virtual bool PlaceObject(CMapObject& object);
    virtual void RemoveObject(int32_t id);
    virtual void RemoveAll();
    virtual bool LoadTemplatesFromFile(const std::u16string& path, bool keep);
    virtual bool LoadPlacementsFromFile(const std::u16string& path, bool keep);
    virtual bool SaveTemplatesToFile(const std::u16string& path) const;
    virtual bool SavePlacementsToFile(const std::u16string& path) const;
    virtual void PlaceAgain(int32_t id);
    virtual void PlaceAll();

    bool AddObject(int32_t id, const std::string& templateName, int32_t slotCount, const int32_t* values,
                   const char* const* names, int32_t cellX, int32_t cellY, uint32_t period, int8_t direction,
                   float height);
    void ClearTemplates();
    CMapObject* Find(int32_t id);
    const MapObjectTemplate* FindTemplate(const std::string& name) const;
    const MapObjectMap& Objects() const { return placements_; }
    MapObjectTemplateMap& Templates() { return templates_; }

    int32_t renderRange = 0;  // cells
    int32_t centreX = 0, centreY = 0;

protected:
    // Position and rotation of a model from its object and template.
    void PoseModel(const CMapObject& object, const MapObjectTemplate& t, CVyrBaseModel& model) const;
    void EraseObject(int32_t id);
    MapObjectMap placements_;
    MapObjectTemplateMap templates_;
};

class CMapObjMngForCli : public CMapObjectManager {
public:
    static constexpr uint32_t kQueueSize = 10000;
    static constexpr int32_t kOctreeLevels = 4;
    static constexpr float kWorldHalf = 12800.0f;
    // The box the object trees of a map span.
    static constexpr dxAABox kWorldBox{{-kWorldHalf, -kWorldHalf, -kWorldHalf}, {kWorldHalf, kWorldHalf, kWorldHalf}};

    struct SwapTextureEntry {
        int32_t objectId = 0;
        int32_t slotIndex = 0;
        std::string name;
        std::unique_ptr<dxTexture> texture;
    };

    CMapObjMngForCli();
    ~CMapObjMngForCli() override;

    bool LoadModelDescription(const std::string& modelName, CVyrBaseModel& model) override;
    bool PlaceObject(CMapObject& object) override;
    void RemoveObject(int32_t id) override;
    void RemoveAll() override;
    void PlaceAll() override;

    // Archive loads of the map load: templates from archive 104, placements
    // from archive 103 (octree rebuilt, objects placed).
    bool LoadTemplates(const std::string& name, bool keep);
    bool LoadPlacements(const std::string& name, bool keep);
    bool ParsePlacements(const uint8_t* data, size_t size, bool keep);
    bool ParseTemplates(const uint8_t* data, size_t size, bool keep);

    bool AddSwapTexture(int32_t objectId, int32_t slotIndex, const std::string& name);
    std::shared_ptr<platform::gfx::Texture> FindSwapTexture(int32_t objectId, int32_t slotIndex) const;
    const std::list<SwapTextureEntry>& SwapTextures() const { return swapTextures_; }

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    // The frame: culling, range, fading, state animation.
    void Update(float elapsed);
    void Update(float elapsed, const MapObjectView& view);
    // Opaque pass (faded objects go to the translucent queue) and the
    // translucent pass.
    void Draw();
    void DrawTranslucent();
    void DrawLabels(const MapObjectView& view);
    void DrawBalloons(const MapObjectView& view);
    CMapObject* PickObject(const Vector3& direction, const Vector3& origin, const MapObjectView& view);
    bool IsSightBlocked(const Vector3& eye, const Vector3& point, const CCamera& camera) const;

    const std::list<CMapObject*>& Visible() const { return visible_; }
    const dxRenderQueue& RenderQueue() const { return renderQueue_; }
    size_t TranslucentCount() const { return translucent_.size(); }
    const dxOctree& Octree() const { return octree_; }
    void SetOcclusion(bool on) { octree_.occlusionEnabled = on; }
    // Objects behind these quads, seen from their fronts, are not drawn
    // (they replace the last map's).
    void SetOccluders(const std::vector<dxOccluder>& occluders) { octree_.Occluders() = occluders; }

    // The client's manager (the field's).
    static CMapObjMngForCli* Get();
    static void Set(CMapObjMngForCli* manager);

private:
    static void CollectVisibleObject(void* user, void* context);
    void PrepareModel(CMapObject& object, const MapObjectTemplate& t);
    void UpdateObject(float elapsed, const dxRay& fadeRay, const MapObjectView& view, float rangeSq,
                      CMapObject& object);
    bool SkipRope(const CMapObject& object, const MapObjectView& view, bool hidingRule) const;
    void RemoveFromOctree(CMapObject& object);
    bool RebuildOctree();
    void LoadSwapTexture(SwapTextureEntry& entry);

    std::list<CMapObject*> visible_;
    std::deque<CMapObject*> translucent_;
    dxRenderQueue renderQueue_;
    dxOctree octree_;
    std::list<CMapObject*> unculled_;
    std::list<SwapTextureEntry> swapTextures_;
    Vector3 eye_{};  // of the last update
};

// The texture the "MapObjChgTex" material slot shows for a model owned by a
// map object: the object's swap texture of its current state, or null.
std::shared_ptr<platform::gfx::Texture> MapObjectSwapTexture(int32_t ownerId);
