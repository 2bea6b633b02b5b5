#pragma once
// The map's free display objects: decoration models placed by a free
// transform from the ".mof" file, with ids from 100000. They are culled
// through an octree (a 750-unit box until their model is first loaded),
// loaded when first seen, faded between camera and player and drawn in an
// opaque and a translucent pass like the map objects.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/draw_object.h"
#include "engine3d/game_model.h"
#include "engine3d/octree.h"
#include "engine3d/render_queue.h"
#include "field/free_disp_file.h"
#include "field/map_object_manager.h"

class CBaseFreeDispObject {
public:
    static constexpr uint32_t kDeferred = 0x1;   // out of the octree, tested every frame
    static constexpr uint32_t kNeverFade = 0x2;

    virtual ~CBaseFreeDispObject() = default;
    virtual bool Load() = 0;

    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    uint32_t flags = 0;
    CVyrBaseModel model;
    std::string name;
    uint8_t visible = 1;
    uint8_t faded = 0;
};

// Loads "<name>.TXT" through a function the manager supplies.
class CFreeDispObjCli : public CBaseFreeDispObject {
public:
    using Loader = bool (*)(const std::string& file, CVyrBaseModel& model);
    explicit CFreeDispObjCli(Loader loader) : loader_(loader) {}
    bool Load() override;

private:
    Loader loader_;
};

class CFreeDispMngForCli : public CDrawObject {
public:
    static constexpr int32_t kFirstId = 100000;
    static constexpr float kPlaceholderHalf = 750.0f;
    static constexpr float kRestoreRange = 2000.0f;  // loaded round the own player on a restore

    CFreeDispMngForCli();
    ~CFreeDispMngForCli() override;

    // Unless keep, every object goes first. False, creating nothing, for a
    // file that does not parse.
    bool LoadFromMemory(const uint8_t* data, size_t size, bool keep);
    bool LoadFile(const std::string& path, bool keep);
    void ClearAll();
    CBaseFreeDispObject* Find(int32_t id);
    size_t Count() const { return objects_.size(); }

    void Update(float elapsed, const MapObjectView& view, int32_t renderRangeCells);
    void Draw();
    void DrawTranslucent();
    bool IsSightBlocked(const Vector3& eye, const Vector3& point, const CCamera& camera) const;
    bool LoadNear(const Vector3& point, float range);
    bool LoadAll();

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    const std::multimap<std::string, CBaseFreeDispObject*>& Visible() const { return visible_; }
    const dxRenderQueue& RenderQueue() const { return renderQueue_; }
    const dxOctree& Octree() const { return octree_; }
    void SetOcclusion(bool on) { octree_.occlusionEnabled = on; }
    // Objects behind these quads, seen from their fronts, are not drawn
    // (they replace the last map's).
    void SetOccluders(const std::vector<dxOccluder>& occluders) { octree_.Occluders() = occluders; }

    // The model loader of every object (the client's description loader,
    // with the map's ambient factors); tests put their own.
    static void SetModelLoader(CFreeDispObjCli::Loader loader);
    static CFreeDispMngForCli* Get();
    static void Set(CFreeDispMngForCli* manager);

private:
    void CreateObject(int32_t id, const std::string& name, const FreeDispItem& item);
    bool EnsureLoaded(CBaseFreeDispObject& object);
    void UpdateObject(float elapsed, const dxRay& fadeRay, const Vector3& target, const MapObjectView& view,
                      float rangeSq, CBaseFreeDispObject& object);
    void InsertBox(CBaseFreeDispObject& object, const dxAABox& box);
    bool RebuildOctree();

    std::map<int32_t, std::unique_ptr<CBaseFreeDispObject>> objects_;
    std::multimap<std::string, CBaseFreeDispObject*> visible_;
    std::deque<CBaseFreeDispObject*> translucent_;
    std::vector<CBaseFreeDispObject*> deferred_;
    dxRenderQueue renderQueue_;
    dxOctree octree_;
    Vector3 eye_{};
};
