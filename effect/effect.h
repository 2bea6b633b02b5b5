#pragma once
// One playing effect: it owns its effect image's node tree (read by the
// image reader), binds the definitions and models its nodes name, runs the
// tree every frame and offers the draw operations. The manager creates,
// loads, updates, draws and deletes instances; the game's subclass supplies
// what needs the world (models, cells, anchors, bones).
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "effect/effect_image.h"

class dxDrawList2D;
class CBaseModel;

// One key of a track's key array: its time, whether a later key follows,
// then the values of its type.
struct EffectKey {
    float time = 0.0f;
    uint32_t continues = 0;
    float f[12] = {};
    int32_t i[4] = {};
    std::array<char, 36> bone{};
    std::string Bone() const;
};

struct EffectTrackState {
    float windowStart = 0.0f;
    float windowEnd = 0.0f;
    float lastHandled = 0.0f;
    std::vector<EffectKey> keys;
    bool merged = false;
    bool latch = false;
    int32_t soundHandle = 0;
    Vector3 drawnOffset{};  // move track: offset drawn at initialisation
    float drawnArc = 0.0f;
};

struct EffectKeyPair {
    const EffectKey* first = nullptr;
    const EffectKey* second = nullptr;
    float fraction = 0.0f;
    float Lerp(int value) const { return first->f[value] + (second->f[value] - first->f[value]) * fraction; }
};

struct EffectNode {
    EffectNodeRecord record;
    std::vector<EffectTrackState> tracks;  // one per record track
    // Node state.
    float alpha = 1, red = 1, green = 1, blue = 1;
    float scale[3] = {1, 1, 1};
    float rotation[3] = {0, 0, 0};
    float depthOffset = 50.0f;
    Matrix4 attach;
    Matrix4 ancestor;
    float uOffset = 0, vOffset = 0;
    Vector3 origin{};
    Vector3 originOffset{};
    float heading = 0, heading2 = 0;
    int32_t frameMode = 0;
    float animTime = 0;
    bool emitter = false;
    bool forward = true;
    uint8_t contentKind = 0;  // 0 nothing, 1 definition, 2 model
    float windowStart = 0, windowEnd = 0, time = 0;
    bool wrap = false;
    bool culled = false;
    bool active = false;
    int32_t blendMode = 0;
    int32_t handle = -1;
    int32_t filter = 1;  // 1 point, 2 linear
    float rate = 1.0f;   // multiplies the node's time step (1 = as authored)
    Vector3 position{};
    bool HasFile() const { return !record.fileName.empty(); }
};

// Layers 1-7, 11-15 and 17-30 are interface and preview layers: never culled.
bool IsUnculledLayer(int32_t layer);

class CEffect {
public:
    CEffect() = default;
    virtual ~CEffect();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // Loading (may run on the loading job's thread).
    bool LoadByName(const char* name);
    bool LoadById(int32_t effectId);
    // Takes a whole image; false (dead) when it is damaged.
    bool LoadImage(std::vector<uint8_t> image, const std::string& what);
    void Unload();

    bool Update(float dt);
    void UpdateVisibility(bool perNode);

    void SetPosition(const Vector3& p);
    void SetPosition(float x, float y, float z) { SetPosition(Vector3{x, y, z}); }
    void GetPosition(float* x, float* y, float* z) const {
        *x = position.x;
        *y = position.y;
        *z = position.z;
    }
    void SetScale(const Vector3& v) { scale = v; }
    void SetRotation(const Vector3& angles, float newHeading) {
        rotation = angles;
        heading = newHeading;
    }
    void SetOpacity(float v);
    void SetSpeed(float v);
    // Every node's time rate (the instance's speed stays); at least 0.
    void SetNodeRate(float rate);
    bool SetVisible(bool v);
    bool SetRepeat(int32_t v);
    void SetScreenPosition(const Vector3& p);
    void SetTime(float t);

    EffectNode* FindNode(const std::string& name);
    int32_t FindDefinition(const std::string& fileName) const;
    EffectNode* Root() { return nodes_.empty() ? nullptr : &nodes_[0]; }
    std::vector<EffectNode>& Nodes() { return nodes_; }
    bool IsLoaded() const { return loaded.load() != 0; }
    bool IsDead() const { return dead.load() != 0; }
    void MarkDead() { dead.exchange(1); }
    void SetLoaded(bool v) { loaded.exchange(v ? 1 : 0); }

    // Clears the models (device loss) and loads them again (restore); only
    // while the instance is loaded, since a loading job owns them before.
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    // The model bound to a file name (upper case), or null.
    CBaseModel* FindModel(const std::string& fileName) const;

    // Drawing.
    void DrawNodes(int32_t blendMode, bool wrapPass);
    void PrepareDraw();
    // Draws the models PrepareDraw prepared this frame, at their nearest
    // level of detail.
    void DrawModels();
    void DrawToList(dxDrawList2D& list, const int32_t* size);
    const class dxTexture* GetNodeTextureRecord(const EffectNode& node) const;
    Quaternion ComputeNodeRotation(const EffectNode& node) const;

    // The tree walk (the placement slot calls it for the root).
    void UpdateTree(int32_t node, const Vector3& parentPosition, const Vector3& origin, float heading,
                    float heading2, const Matrix4& attach, const Matrix4& ancestor, int32_t parent);

    // Hooks of the game's subclass (the base places by its own position).
    // A new model for a node naming a ".txt" model; loading it: true when
    // the model holds its description afterwards (the base has no loader).
    virtual std::unique_ptr<CBaseModel> CreateModel();
    virtual bool LoadModel(CBaseModel&, const std::string& /*fileName*/, int32_t /*flag*/) { return false; }
    virtual bool WorldToCell(const Vector3&, int32_t* x, int32_t* y) {
        *x = *y = -1;
        return false;
    }
    virtual Vector3 CellToWorld(int32_t, int32_t) { return {}; }
    virtual void UpdatePlacement();
    virtual void UpdateScreenAnchor() {}
    virtual void MoveNodeToTarget(EffectNode&, const EffectKey&, float /*progress*/) {}
    virtual void PlaceNode(EffectNode&, const EffectKey&) {}
    virtual bool GetBonePosition(int32_t, const std::string&, Vector3*, Quaternion*) { return false; }

    // Fields the manager and the game read and write.
    uint32_t loadTime = 0;
    int32_t effectId = 0;  // the pack id it plays (0 for a named image)
    int32_t id = -1;
    int32_t owner = -1;
    int32_t target = -1;
    int32_t cellX = -1, cellY = -1;
    uint32_t kindFlags = 1;
    Vector3 position{};
    bool screenAnchored = false;
    Vector3 anchor{};
    float anchorDistance = 0.0f;
    int32_t state = 1;  // 1 playing, 3 waiting, 0 playing after the delay, 2 finished
    bool playing = true;
    float heading = 0.0f;
    bool drawable = true;
    bool inView = true;
    int32_t group = 0;
    bool firstFrame = false;
    bool visible = false;
    bool showRequest = false;
    bool visibilityWish = true;
    bool updatedThisFrame = false;
    Vector3 scale{1, 1, 1};
    Vector3 rotation{};
    float startDelay = -1.0f;
    int32_t layer = 0;
    float opacity = 1.0f;
    float speed = 1.0f;
    float heightOffset = 0.0f;
    bool noCull = false;
    bool mirror = false;
    std::atomic<uint8_t> loaded{0};
    std::atomic<uint8_t> dead{0};

private:
    void FinishLoad();
    void BindNodeFile(EffectNode& node);
    void BindModel(EffectNode& node);
    void ReleaseModels();
    void PrepareModel(const EffectNode& node, CBaseModel& model) const;
    void InitTrack(EffectNode& node, size_t track);
    void ResetSubtree(int32_t node, bool keepOrigin);
    void SetTimeSubtree(int32_t node, float t);
    void RunTracks(EffectNode& node);
    bool RunTrack(EffectNode& node, size_t track);
    void AdvanceTime(float step);
    void AdvanceFrameTime(EffectNode& node, float step);
    void CullNodes();
    void ReleaseTrackResources();

    std::vector<uint8_t> image_;
    std::vector<EffectNode> nodes_;
    std::map<std::string, int32_t> definitions_;
    std::map<std::string, std::shared_ptr<CBaseModel>> models_;
    std::vector<CBaseModel*> prepared_;  // this frame's, drawn by DrawModels
};

// Key arrays of a node's tracks, merged by type (after loading).
void BuildNodeKeys(EffectNode& node);
EffectKeyPair FindKeyPair(const EffectTrackState& state, float t);
// The yaw-pitch-roll rotation (roll about z, then pitch about x, then yaw about y).
Matrix4 YawPitchRoll(float yaw, float pitch, float roll);
// The same from an angle triple stored as (about x, about y, about z).
inline Matrix4 AnglesMatrix(const float a[3]) { return YawPitchRoll(a[1], a[0], a[2]); }
Matrix4 RotationY(float angle);
// A rotation about x (0), y (1) or z (2).
Matrix4 RotationAbout(int axis, float angle);
Vector3 TransformPoint(const Vector3& p, const Matrix4& m);
