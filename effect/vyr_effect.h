#pragma once
// The game's effect classes: CVyrEffect loads the models of its model nodes
// and finds characters, ground cells and anchors for its instance and nodes;
// CVyrEffectManager makes CVyrEffect instances, keeps the effects placed by
// server events and loads the effect pack index and the skill effect table
// with the manager.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "effect/effect.h"
#include "effect/effect_manager.h"

class CCharacter;
struct dxModel;

class CVyrEffect : public CEffect {
public:
    std::unique_ptr<CBaseModel> CreateModel() override;
    // Through the client's character load parser.
    bool LoadModel(CBaseModel& model, const std::string& fileName, int32_t flag) override;
    bool WorldToCell(const Vector3& p, int32_t* x, int32_t* y) override;
    Vector3 CellToWorld(int32_t x, int32_t y) override;
    void UpdatePlacement() override;
    void UpdateScreenAnchor() override;
    void MoveNodeToTarget(EffectNode& node, const EffectKey& key, float progress) override;
    void PlaceNode(EffectNode& node, const EffectKey& key) override;
    bool GetBonePosition(int32_t id, const std::string& bone, Vector3* position, Quaternion* rotation) override;

private:
    void AttachToCharacter(int32_t kind, const EffectKey& key, EffectNode& node);
    // An owner that is no character: the field object of that id.
    void AttachToObject(const EffectKey& key, EffectNode& node);
    // The point of a character by sub-kind; true when it also gives a
    // rotation (a bone's).
    bool CharacterPoint(CCharacter* first, CCharacter* other, int32_t subKind, const std::string& bone, Vector3* out,
                        Quaternion* rotation);
    static bool ModelBone(const dxModel& model, const std::string& name, Vector3* position, Quaternion* rotation);
};

struct EventEffectRecord {
    int32_t instanceId = -1;
    int32_t eventKey = -1;
    int32_t effectId = 0;
};

class CVyrEffectManager : public CEffectManager {
public:
    ~CVyrEffectManager() override;
    bool Initialize(int32_t mode) override;
    void Finalize() override;
    CEffect* CreateEffectObject() override { return new (std::nothrow) CVyrEffect(); }
    void DestroyEffectObject(CEffect* instance) override;

    void AddEventEffect(const EventEffectRecord& record);
    void StopEventEffects(int32_t effectId, int32_t eventKey);
    size_t EventEffectCount() const;

private:
    std::map<int32_t, std::map<int32_t, EventEffectRecord>> events_;
};

// Ground height under a point (the navigation mesh), 0 without a map.
float EffectGroundHeight(const Vector3& p);
