#pragma once
// The particle pool: every particle of every effect instance in one fixed
// array of 2048 slots. Particle tracks spawn into it; a spawn with no free
// slot is dropped. Particles outlive their emitter: when their instance
// goes they keep flying by their own values until their life ends.
#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/vector_types.h"
#include "core/thread/lock_object.h"
#include "engine3d/draw_list.h"

class CEFIManager;
class CEffect;
struct EffectNode;
struct EffectTrackRecord;

struct EffectParticle {
    int32_t kind = 0;  // 0 emitted, 1 converging
    bool alive = false;
    bool visible = false;
    bool noCull = false;
    Vector3 start{};
    Vector3 position{};  // kind 1: offset from the centre
    Vector3 origin{};
    float yaw = 0;
    float rotation = 0;
    float size = 0;
    float life = 0;
    float age = 0;
    int32_t definition = -1;
    CEffect* owner = nullptr;
    const EffectNode* node = nullptr;
    int32_t detailLevel = 0;
    int32_t layer = 0;
    Vector3 velocity{};      // kind 1: speed and two stored values
    Vector3 acceleration{};  // kind 1: acceleration, fourth value, drag
    uint32_t colour = 0;     // kind 0
    float delay = 0;         // kind 1
    float fall = 0;          // kind 0; kind 1: spin
    float spin = 0;          // kind 0; kind 1: scale
    float sizeStart = 0, sizeEnd = 0;
    int32_t colourStart[4] = {};
    int32_t colourEnd[4] = {};
    Vector3 centre{};
    bool shrinkOnArrival = false, dieOnArrival = false, arrived = false, settled = false;
};

class EffectParticlePool {
public:
    static constexpr size_t kSlots = 2048;

    EffectParticlePool();
    void SetEFIManager(CEFIManager* manager);
    void Reset();
    void Clear();
    void SpawnEmitParticle(const EffectTrackRecord& track, const EffectNode& node, const Vector3& base, CEffect* owner);
    void SpawnConvergeParticle(const EffectTrackRecord& track, const EffectNode& node, const Vector3& base,
                               CEffect* owner);
    void Update(float dt);
    void DetachInstance(const CEffect* instance);
    void Draw(int32_t layer);
    void DrawInstanceParticles(dxDrawList2D& list, const CEffect* instance);
    bool CreateDrawList() { return drawList_.IsCreated() || drawList_.Create(10240, 1024); }
    void ReleaseDrawList() { drawList_.Release(); }

    size_t ActiveCount() const { return active_.size(); }
    size_t FreeCount() const { return free_.size(); }
    const std::vector<uint16_t>& Active() const { return active_; }
    const EffectParticle& Slot(size_t i) const { return slots_[i]; }
    // The alpha of an emitted particle at an age fraction (0..1).
    static uint32_t EmittedAlpha(float fraction);
    vanta::vntCriticalSection& Lock() { return lock_; }

private:
    EffectParticle* TakeSlot(const EffectNode& node, CEffect* owner);
    void ResetLocked();
    bool Shown(EffectParticle& p, int32_t layer);
    void DrawParticle(const EffectParticle& p, const Matrix4& billboard);

    CEFIManager* efi_ = nullptr;
    std::array<EffectParticle, kSlots> slots_{};
    std::vector<uint16_t> active_;
    std::deque<uint16_t> free_;
    dxDrawList3D drawList_;
    vanta::vntCriticalSection lock_;
};
