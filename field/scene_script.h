#pragma once
// Scene scripts: animated set pieces of a map, read from XML texts whose root
// element is "ROOT". A script becomes a small tree: the root object and the
// model objects under it, each with its key tracks. The other elements
// (positions, rotations, fades, effects, motions, events) are parse-time
// objects that turn into keys of the object they belong to.
//
// The loaded scripts live in one list (HscScriptList) that the map task
// advances every frame, the character and display-object passes draw, and
// the map release empties. Building runs on the map loading job under the
// Load and Container locks; the list's own operations take the Container lock.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/vector_types.h"
#include "engine3d/draw_object.h"
#include "field/scene_script_keys.h"

class CVyrBaseModel;
class CGroundAttribute;
class CNavigateMesh;
class CEffectManager;
class dxRenderQueue;
class dxModelDrawList;
struct dxModel;

// Element types; an element name is matched with exact case.
enum HscElementType : int32_t {
    kHscNone = 0,
    kHscRoot = 1,
    kHscEvent = 2,
    kHscModel = 3,
    kHscAnim = 4,
    kHscPos = 5,
    kHscRot = 6,
    kHscScale = 7,
    kHscFade = 8,
    kHscEffect = 9,
};
HscElementType HscElementTypeOf(std::string_view elementName);

class CHscBaseObject {
public:
    explicit CHscBaseObject(int32_t elementType) : type(elementType) {}
    CHscBaseObject(const CHscBaseObject&) = delete;
    CHscBaseObject& operator=(const CHscBaseObject&) = delete;

    virtual void Clear() {}
    // Takes the child (moving it out of child) or leaves it to the caller,
    // which then releases and deletes it.
    virtual bool AddChild(std::unique_ptr<CHscBaseObject>& child);
    virtual void Release() { Clear(); }
    // Attribute names are compared without regard to case.
    virtual bool SetAttribute(std::string_view name, const char* value);
    virtual ~CHscBaseObject() = default;

    int32_t type;
};

// ---- parse-time objects ----

class CHscPositionObject : public CHscBaseObject {
public:
    enum PosType : int32_t { kRelative = 0, kCell = 1, kGlobal = 2 };

    explicit CHscPositionObject(int32_t elementType = kHscPos) : CHscBaseObject(elementType) {}
    bool SetAttribute(std::string_view name, const char* value) override;

    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t posType = kRelative;
    float start = 0.0f, end = 0.0f;
};

class CHscEffectObject : public CHscPositionObject {
public:
    CHscEffectObject() : CHscPositionObject(kHscEffect) {}
    bool SetAttribute(std::string_view name, const char* value) override;

    int32_t effect = 0;
    std::string name;
    float effectStart = 0.0f, effectEnd = 0.0f;
};

class CHscRotationObject : public CHscBaseObject {
public:
    enum RotType : int32_t { kAngles = 0, kGlobal = 1, kCell = 2, kPoint = 3, kSpin = 4 };
    static constexpr int32_t kFlagDir = 0x1;
    static constexpr int32_t kFlagMove = 0x2;

    CHscRotationObject() : CHscBaseObject(kHscRot) {}
    bool SetAttribute(std::string_view name, const char* value) override;

    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    int32_t rotType = kAngles;
    int32_t rotFlag = 0;
    float start = 0.0f, end = 0.0f;
};

class CHscFadeObject : public CHscBaseObject {
public:
    CHscFadeObject() : CHscBaseObject(kHscFade) {}
    bool SetAttribute(std::string_view name, const char* value) override;

    float param = 1.0f;
    std::string fadeType;
    float start = 0.0f, end = 0.0f;
};

class CHscAnimObject : public CHscBaseObject {
public:
    CHscAnimObject() : CHscBaseObject(kHscAnim) {}
    bool SetAttribute(std::string_view name, const char* value) override;

    std::string name;
    float blend = 0.0f;
    int32_t pause = 0;
};

class CHscEventObject : public CHscBaseObject {
public:
    CHscEventObject() : CHscBaseObject(kHscEvent) {}
    bool AddChild(std::unique_ptr<CHscBaseObject>& child) override;
    bool SetAttribute(std::string_view name, const char* value) override;
    void Release() override;

    float time = -1.0f;
    std::string loop, name, target;
    std::vector<std::unique_ptr<CHscBaseObject>> children;
};

// ---- objects of the script tree ----

struct HscEffectSlot {
    int32_t effect = 0;
    int32_t instance = -1;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

class CHscModelObject;

// The render lists a draw pass hands the objects.
// The character passes queue whole models (`models`, nearest first) where
// the scenery pass queues model parts (`list`).
struct HscDrawLists {
    dxRenderQueue* list = nullptr;
    dxModelDrawList* depthList = nullptr;
    dxModelDrawList* models = nullptr;
};

class CHscObject : public CHscBaseObject, public CDrawObject, public HscKeyTarget {
public:
    static constexpr int32_t kAbsolutePosition = 0x1;

    explicit CHscObject(int32_t elementType);
    ~CHscObject() override;

    bool AddChild(std::unique_ptr<CHscBaseObject>& child) override;
    void Release() override;
    bool SetAttribute(std::string_view name, const char* value) override;

    virtual void FireEvent(const std::string& name);
    virtual void AddEvent(const CHscEventObject& event);
    virtual void AddEffectKey(const CHscEffectObject& effect, float offset);
    virtual void AddPositionKey(const CHscPositionObject& position, float offset);
    virtual void AddRotationKey(const CHscRotationObject& rotation, float offset);
    virtual void AddFadeKey(const CHscFadeObject& fade, float offset);
    virtual bool AddAnimKey(const CHscAnimObject&, float) { return false; }
    virtual void Evaluate();
    void PlayAnim(const std::string&, float) override {}
    void SetAnimFlags(int32_t, int32_t) override {}
    void PlayEffect(int32_t effect, int32_t flags, const std::string& slot, const Vector3& point) override;
    virtual void Draw(int32_t pass, const Vector3& eye, const HscDrawLists& lists);
    // Whole seconds of the game clock.
    virtual void SetTime(int32_t seconds);
    virtual CVyrBaseModel* FindModel(int32_t id);

    void SetLocalPosition(const Vector3& p) override { position = p; }
    void SetLocalRotation(const Quaternion& q) override { rotation = q; }
    void SetFade(float alpha) override { fade = alpha; }

    // The object's clock runs on by dt (nothing when dt <= 0); children first.
    void Tick(float dt);
    Vector3 WorldPosition() const;
    Quaternion WorldRotation() const;
    // The fade times the parent's world fade, up the chain.
    float WorldFade() const;
    // The model objects below, in order.
    const std::vector<std::unique_ptr<CHscObject>>& Children() const { return children_; }
    CHscObject* Parent() const { return parent_; }
    const HscEffectSlot& DefaultSlot() const { return defaultSlot_; }
    const HscEffectSlot* FindSlot(const std::string& name) const;

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override { return true; }
    bool InvalidateDeviceObjects() override { return true; }
    bool DeleteDeviceObjects() override { return true; }

    int32_t objFlags = 0;
    std::string name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    float loop = 0.0f;
    float time = 0.0f;
    float delta = 0.0f;
    CHscPosKeyAry posKeys;
    CHscRotKeyAry rotKeys;
    CHscFadeKeyAry fadeKeys;
    CHscEffectKeyAry effectKeys;
    float fade = 1.0f;
    int32_t objectId = -1;

protected:
    // Sends a parse-time child to the key builder of its type.
    void Dispatch(const CHscBaseObject& child, float offset);
    void AppendChild(std::unique_ptr<CHscObject> child);
    void EvaluateTracks();
    void DrawChildren(int32_t pass, const Vector3& eye, const HscDrawLists& lists);
    // The rotation that turns the object from its local position towards a
    // point.
    Quaternion RotationTowards(const Vector3& point) const;

private:
    void StopEffectSlots();

    CHscObject* parent_ = nullptr;
    std::vector<std::unique_ptr<CHscObject>> children_;
    std::vector<std::string> events_;  // named events; nothing fills it
    std::map<std::string, HscEffectSlot> slots_;
    HscEffectSlot defaultSlot_;
};

class CHscRootObject : public CHscObject {
public:
    CHscRootObject() : CHscObject(kHscRoot) {}
    bool AddChild(std::unique_ptr<CHscBaseObject>& child) override;
};

class CHscModelObject : public CHscObject {
public:
    static constexpr int32_t kRenderToon = 0x1;
    // A model whose model flags carry this bit is never sorted by depth.
    static constexpr uint32_t kModelNoSort = 0x100;

    CHscModelObject();
    ~CHscModelObject() override;

    void Clear() override;
    bool SetAttribute(std::string_view name, const char* value) override;
    bool AddAnimKey(const CHscAnimObject& anim, float offset) override;
    void Evaluate() override;
    void PlayAnim(const std::string& name, float blend) override;
    void SetAnimFlags(int32_t value, int32_t mask) override;
    void Draw(int32_t pass, const Vector3& eye, const HscDrawLists& lists) override;
    void SetTime(int32_t seconds) override;
    CVyrBaseModel* FindModel(int32_t id) override;

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override { return true; }

    CVyrBaseModel* Model() const { return model_.get(); }

    int32_t renderFlags = 0;
    std::string file;
    std::string anim;
    CHscAnimKeyAry animKeys;

private:
    void EnsureModel();
    void PlaceModel();
    void DrawModel(int32_t pass, const Vector3& eye, const HscDrawLists& lists);
    void DrawBlobShadow() const;

    std::unique_ptr<CVyrBaseModel> model_;
};

// How the scripts load their models and motions (the character loader).
class HscModelLoader {
public:
    virtual ~HscModelLoader() = default;
    // Loads the description file into the model; false when it cannot.
    virtual bool LoadModel(dxModel& model, const std::string& file) = 0;
    // Loads the motion name + ".MRB" and plays it with the blend time.
    virtual bool LoadMotion(const std::string& name, dxModel& model, float blend) = 0;
};

class HscScriptList {
public:
    static constexpr int32_t kFirstObjectId = 200000;

    static HscScriptList& Instance();

    // A new root at the end of the list (name may be null).
    CHscRootObject* CreateRoot(const char* name);
    // Releases and deletes every root; the object ids start again at 200000.
    void Clear();
    void Tick(float dt);
    // Pass 0 (display objects: list), 1 (characters: list and depth list),
    // 2 (blob shadows) and 3 (toon models: list).
    void Draw(int32_t pass, const Vector3& eye, const HscDrawLists& lists);
    // The first model with that object id in any root, or null.
    CVyrBaseModel* FindModel(int32_t id);

    void SetEffectManager(CEffectManager* manager) { effects_ = manager; }
    void SetGroundAttribute(const CGroundAttribute* grid) { ground_ = grid; }
    void SetModelLoader(HscModelLoader* loader) { loader_ = loader; }
    void SetNavigationMesh(const CNavigateMesh* mesh) { navMesh_ = mesh; }
    CEffectManager* EffectManager() const { return effects_; }
    const CGroundAttribute* GroundAttribute() const { return ground_; }
    HscModelLoader* ModelLoader() const { return loader_; }
    const CNavigateMesh* NavigationMesh() const { return navMesh_; }

    // The next script object id.
    int32_t NextObjectId() { return nextObjectId_++; }
    size_t RootCount() const { return roots_.size(); }
    CHscRootObject* Root(size_t index) const;

    // The world position of a ground cell (column, row), on the ground.
    Vector3 CellPosition(int32_t column, int32_t row) const;

private:
    std::list<std::unique_ptr<CHscRootObject>> roots_;
    CEffectManager* effects_ = nullptr;
    const CGroundAttribute* ground_ = nullptr;
    HscModelLoader* loader_ = nullptr;
    const CNavigateMesh* navMesh_ = nullptr;
    int32_t nextObjectId_ = kFirstObjectId;
};

// Result codes of ParseSceneScript.
inline constexpr int32_t kHscParsed = 1;
inline constexpr int32_t kHscNoRoot = 253;

// Builds the script text (ended by a zero byte) into root: 1 when the
// document has a "ROOT" element, 253 when it has none, cannot be parsed or
// nests its elements deeper than the reader allows (then error, when given,
// says why).
int32_t ParseSceneScript(CHscRootObject& root, const char* text, std::string* error = nullptr);
