#pragma once
// The ground model: the visible terrain of the current map (loaded from the
// map's model description into terrain part 0), the terrain octree that culls
// its meshes, the two queues it draws through (opaque, and translucent for
// meshes named "TR_..."), the 512 x 512 shadow render target with the
// "SHADOW.TGA" texture, and the stage models of the windows' 3D previews.
// The map load runs Load and ReleaseParts on the loading worker; everything
// else runs on the main thread, and the draws only once the load is over.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine3d/draw_object.h"
#include "engine3d/game_model.h"
#include "engine3d/octree.h"
#include "engine3d/render_queue.h"
#include "engine3d/texture.h"
#include "field/castle_models.h"

class CGroundModel : public CDrawObject {
public:
    static constexpr int32_t kParts = 16;
    static constexpr int32_t kTerrainOwnerId = -10000;
    static constexpr uint32_t kShadowTargetSize = 512;
    static constexpr uint32_t kOpaqueEntries = 10000;
    static constexpr uint32_t kTranslucentEntries = 1000;

    CGroundModel();
    ~CGroundModel() override;

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    // Loads the description into part 0; false when it cannot.
    virtual bool Load(const std::string& name);
    virtual void Update(float seconds);
    virtual void Draw();
    // ReleaseParts, then forgets the name.
    void Clear();
    // Makes the shadow target (cleared to 0x00FFFFFF) and texture when they
    // are missing, and reloads the terrain by its stored name.
    virtual bool RestoreTargets();
    void ReleaseTargets();
    virtual void ReleaseParts();
    virtual CVyrBaseModel* GetPart(int32_t index);
    virtual bool LoadShadowTexture();

    const std::string& GetName() const { return name_; }
    bool HasTerrain() const;
    const dxTexture& GetShadowTarget() const { return shadowTarget_; }
    const dxTexture& GetShadowTexture() const { return shadowTexture_; }
    const dxRenderQueue& GetOpaqueQueue() const { return opaque_; }
    const dxRenderQueue& GetTranslucentQueue() const { return translucent_; }

protected:
    static void SetGroundDrawStates();
    void FlushOpaque();

    mutable std::recursive_mutex mutex_;
    std::array<std::unique_ptr<CShadowedModel>, kParts> parts_;
    std::string name_;
    dxRenderQueue opaque_;
    dxRenderQueue translucent_;
    platform::gfx::Format targetFormat_ = platform::gfx::D3DFMT_A8R8G8B8;
    dxTexture shadowTarget_;
    dxTexture shadowTexture_;
};

// The stage of a window's character preview: a floor and a backdrop.
struct GroundStagePair {
    CVyrBaseModel floor;
    CVyrBaseModel backdrop;
    std::array<bool, 2> show{true, true};
    bool loaded = false;
};

class CGroundModelForCli : public CGroundModel {
public:
    enum class Stage { TryOn, HairBinder, Equip, LookChange };
    static constexpr int32_t kShopStages = 10;

    CGroundModelForCli();

    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    bool Load(const std::string& name) override;
    void Draw() override;
    void Update(float seconds) override;
    void ReleaseParts() override;
    // Owner ids: -10000..-10015 terrain parts, -20000..-20012 garden parts,
    // -30000..-30005 castle parts.
    CVyrBaseModel* GetPart(int32_t ownerId) override;
    void DrawTranslucent();

    CCastleModelSet& GetCastleModels() { return castle_; }
    CGardenModelSet& GetGardenModels() { return garden_; }
    // The garden's motion, under the lock a map load holds.
    void PlayGardenMotion(int32_t motion, bool loop);
    // The map load's step for the castle and garden (0 none: both sets
    // released; 1 the garden, 2 the castle, every part of the map's kind).
    void LoadCastleAndGarden(int32_t type);

    bool LoadStage(Stage stage);
    void ReleaseStage(Stage stage);
    void DrawStage(Stage stage);
    bool LoadShopStage(int32_t index);
    void ReleaseShopStage(int32_t index);
    void DrawShopStage(int32_t index);
    void ShowShopStage(int32_t index);
    void SetShopStageFlag(bool value, int32_t index, int32_t which);
    const GroundStagePair* GetShopStage(int32_t index) const;
    // What the last shadow pass drew: the opaque queue's levels less the
    // terrain's parts outside the shadow projector's square.
    const dxRenderQueue& GetShadowQueue() const { return shadowed_; }

    // Meshes of part 0 held by the terrain octree.
    int32_t GetOctreeObjectCount() const { return static_cast<int32_t>(octreeObjects_.size()); }
    dxOctree& GetOctree() { return octree_; }
    // The boxes of the objects the terrain octree holds.
    std::vector<dxAABox> OctreeObjectBoxes() const;

private:
    GroundStagePair& StageOf(Stage stage);
    void BuildOctree();
    void QueueVisibleParts();
    void DrawPair(GroundStagePair& pair, bool shadowPass);
    void QueueShadowedParts();
    void ShadowFlush();
    void QueueCastleAndGardenLods();
    void DrawCastleAndGardenParts();
    // Reloads the sets a device loss released, by the map's type.
    void ReloadCastleAndGarden();

    CCastleModelSet castle_;
    CGardenModelSet garden_;
    int32_t setsType_ = 0;  // the type of the last load, for device restores
    dxOctree octree_;
    std::vector<dxHGOctObject> octreeObjects_;
    dxRenderQueue shadowed_;
    std::array<GroundStagePair, 4> stages_;
    std::array<GroundStagePair, kShopStages> shopStages_;
};

// The field's ground model, null before the field is created.
CGroundModelForCli* GetGroundModel();
void SetGroundModelInstance(CGroundModelForCli* model);
