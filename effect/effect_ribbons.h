#pragma once
// Ribbons: the trails that follow a moving point. Every frame a trail track
// adds a cross-section; old cross-sections fade and drop off. A fixed pool
// of 30 ribbons; kind 0 spans two bones of the owner, kind 1 is a
// camera-facing band of a half-width along one point.
#include <array>
#include <cstdint>
#include <deque>

#include "core/math/vector_types.h"
#include "core/thread/lock_object.h"

class CEFIManager;
class CEffect;
struct EffectNode;
struct EffectTrackRecord;

struct RibbonSection {
    Vector3 point[2];
    uint32_t colour[2] = {0, 0};
    float delay = 0;
    float life = 0;
    float halfWidth = 0;
};

struct RibbonSlot {
    bool inUse = false;
    int32_t kind = 0;
    float elapsed = 0;
    int32_t handle = -1;
    CEffect* instance = nullptr;
    const EffectNode* node = nullptr;
    int32_t layer = 0;
    std::deque<RibbonSection> sections;  // newest first
    float u[2] = {0, 0}, v[2] = {0, 0};  // left, right; top, bottom
    int32_t colour[2][4] = {};
    float widening = 0, fadeStep = 0, fadeStepGone = 0;
};

class EffectRibbonStore {
public:
    static constexpr size_t kSlots = 30;
    void SetEfiManager(CEFIManager* manager) { efi_ = manager; }
    void Emit(const EffectTrackRecord& track, const EffectNode& node, CEffect* instance, float dt);
    void Update(float dt);
    void Draw(int32_t layer);
    void RemoveInstance(const CEffect* instance);
    void Clear();
    const RibbonSlot& Slot(size_t i) const { return slots_[i]; }
    vanta::vntCriticalSection& Lock() { return lock_; }

private:
    bool MakeSection(const EffectTrackRecord& track, const EffectNode& node, CEffect* instance, RibbonSection* out);
    void FreeSlot(RibbonSlot& slot);
    void DrawSlot(const RibbonSlot& slot);

    std::array<RibbonSlot, kSlots> slots_{};
    CEFIManager* efi_ = nullptr;
    vanta::vntCriticalSection lock_;
};
