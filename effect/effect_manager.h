#pragma once
// The effect manager: the registry and scheduler of every effect instance.
// It gives each registration a running id, has its image loaded at once or
// by a job on the job manager's worker, updates the live instances once a
// frame, retires finished and stopped ones, deletes them only while no
// worker can touch them, and draws them layer by layer. It owns the particle
// pool, the ribbon store and the definition manager.
//
// Locking: the manager lock guards the instance map and the last id; Draw
// takes the lock manager's Draw bit first, then the manager lock. The only
// code on another thread is the load job body, which touches its own
// instance and the definition manager only.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "core/thread/lock_object.h"
#include "effect/base_efi.h"
#include "effect/effect.h"
#include "effect/effect_particles.h"
#include "effect/effect_ribbons.h"
#include "engine3d/draw_list.h"
#include "engine3d/draw_object.h"

class CCtrl_SndSE;

// Optional values of a play: height offset, opacity (0..1), speed (at least
// 0.01) and repeat mode (applied when 0 or more).
struct PlaybackBlock {
    float heightOffset = 0.0f;
    float opacity = 1.0f;
    float speed = 1.0f;
    int32_t repeat = -1;
};

struct PendingNumber {
    int32_t baseId = 0;
    int32_t owner = -1;
    Vector3 anchor{};
    int32_t number = 0;
    int32_t kindFlags = 0;
    float delay = 0.0f;
    float size = 1.0f;
    int32_t suffixId = 0;
    float suffixWidth = 0.0f;
};

class CEffectManager : public CDrawObject {
public:
    CEffectManager();
    ~CEffectManager() override;

    // The manager the effect task keeps (null outside its life).
    static CEffectManager* Global();
    static void SetGlobal(CEffectManager* manager);
    // The global manager, or a process-wide manager of the same class for
    // code that runs without the effect task.
    static CEffectManager& Instance();

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    // The draw lists hold default-pool buffers: they go before a reset.
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    virtual bool Initialize(int32_t mode);
    virtual void Finalize();
    virtual CEffect* CreateEffectObject() { return nullptr; }
    virtual void DestroyEffectObject(CEffect*) {}

    CEffect* RegisterEffect(int32_t effectId, const Vector3* position, float startDelay, int32_t kindFlags,
                            bool loadNow, const PlaybackBlock* block);
    CEffect* RegisterEffectByName(const char* name, const Vector3* position, float startDelay, int32_t kindFlags,
                                  bool loadNow, const PlaybackBlock* block);

    int32_t PlayEffect(int32_t effectId, const Vector3* position, float startDelay, bool loadNow,
                       const PlaybackBlock* block);
    int32_t PlayEffectForOwner(int32_t effectId, const Vector3* position, int32_t owner, int32_t kindFlags,
                               float startDelay, bool loadNow, const PlaybackBlock* block);
    int32_t PlayEffectWithTarget(int32_t effectId, const Vector3* position, int32_t owner, int32_t target,
                                 int32_t kindFlags, float startDelay, bool loadNow, const PlaybackBlock* block);
    int32_t PlayEffectAtCell(int32_t effectId, const Vector3* position, int32_t owner, const int32_t* cell,
                             int32_t kindFlags, float startDelay, bool loadNow, const PlaybackBlock* block);
    int32_t PlayEffectWithTarget(int32_t effectId, const Vector3& position, int32_t owner, int32_t target,
                                 int32_t kindFlags, float startDelay, bool loadNow, const PlaybackBlock* block) {
        return PlayEffectWithTarget(effectId, &position, owner, target, kindFlags, startDelay, loadNow, block);
    }
    int32_t PlayEffectByName(const char* name, const Vector3* position, int32_t owner, int32_t target,
                             int32_t kindFlags, float startDelay, bool loadNow, const PlaybackBlock* block);
    // Load now follows the "BGLoading" setting of "Render" (not 0: at once).
    int32_t PlayEffectWithTargetAuto(int32_t effectId, const Vector3* position, int32_t owner, int32_t target,
                                     int32_t kindFlags, float startDelay, const PlaybackBlock* block);
    int32_t PlayEffectAtCellAuto(int32_t effectId, const Vector3* position, int32_t owner, const int32_t* cell,
                                 int32_t kindFlags, float startDelay, const PlaybackBlock* block);
    int32_t PlayEffectByNameAuto(const char* name, const Vector3* position, int32_t owner, int32_t target,
                                 int32_t kindFlags, float startDelay, const PlaybackBlock* block);

    CEffect* FindEffect(int32_t id);
    // The owner id of a registered instance, or -1.
    int32_t GetOwner(int32_t id);
    void StopEffect(int32_t id);
    void StopAllEffects();
    void StopFieldEffects();
    void StopEffectsOfKind(int32_t value);
    void RemoveEffectsOfOwner(int32_t owner, int32_t mask);
    void StopGroupEffects();
    void SetEffectGroup(int32_t id, int32_t group);
    // Adds bits to a registered instance's kind flags (under the lock, so a
    // loading job may mark another instance); false when none has that id.
    bool AddKindFlags(int32_t id, uint32_t bits);
    void ClearAll();
    void ClearParticles();

    void UpdateAll(float dt);
    void SweepDeadEffects();
    void SetView(const Vector3& eye, const Vector3& target, const int32_t viewport[4]);
    void Draw(int32_t layer);

    bool ShowNumber(int32_t baseId, int32_t owner, const Vector3& anchor, int32_t number, int32_t kindFlags,
                    float startDelay, float size, int32_t suffixId, float suffixWidth);
    void QueueNumber(int32_t baseId, int32_t owner, const Vector3& anchor, int32_t number, int32_t kindFlags,
                     float delayMs, float size, int32_t suffixId, float suffixWidth);

    CEFIManager* GetEFIManager() { return efi_.get(); }
    EffectParticlePool& Particles() { return particles_; }
    EffectRibbonStore& Ribbons() { return ribbons_; }
    vanta::vntCriticalSection& Lock() { return lock_; }
    size_t InstanceCount();
    int32_t LastId() const { return lastId_; }
    size_t PendingNumberCount() const { return pendingNumbers_.size(); }
    const std::vector<PendingNumber>& PendingNumbers() const { return pendingNumbers_; }
    // Instance ids in map order (under the lock).
    std::vector<int32_t> InstanceIds();

private:
    struct EffectJob {
        CEffect* instance = nullptr;
        int32_t effectId = 0;
        std::string name;
        bool hasBlock = false;
        PlaybackBlock block;
    };
    CEffect* Register(int32_t effectId, const char* name, const Vector3* position, float startDelay,
                      int32_t kindFlags, bool loadNow, const PlaybackBlock* block);
    static void RunJob(const EffectJob& job);
    static int32_t Started(CEffect* e, int32_t owner, int32_t target, const int32_t* cell);
    void Stop(CEffect* instance);
    void StopMatching(const std::function<bool(const CEffect&)>& match);
    void RunDeferredJobs();
    void DrawScreenFlash();

    std::unique_ptr<CEFIManager> efi_;
    EffectParticlePool particles_;
    EffectRibbonStore ribbons_;
    std::map<int32_t, CEffect*> instances_;
    int32_t lastId_ = 0;
    std::vector<PendingNumber> pendingNumbers_;
    Vector3 eye_{};
    Vector3 target_{};
    int32_t viewport_[4] = {0, 0, 0, 0};
    vanta::vntCriticalSection lock_;
    std::unique_ptr<dxDrawList3D> drawList_;
    // Loads posted while no job manager runs: done on the next update.
    std::vector<EffectJob> deferred_;
};

// The play-time values every manager's instance carries besides its id:
// the effect id it was registered for.

// The shell's handle-based calls, served by the manager.
// The effect manager's sound-effect controller, null while it has none.
CCtrl_SndSE* GetEffectMngSEControl();
void SetEffectMngSEControl(CCtrl_SndSE* control);

// The effect manager's reset at logout: every effect stopped and swept.
void ResetEffectManager();
int32_t GetEffectManagerResets();

// The area the manager keeps effects for: a position and a range (-1: none).
struct EffectArea {
    float x = 0, y = 0, z = 0;
    float range = -1.0f;
};
void SetEffectArea(const EffectArea& area);
const EffectArea& GetEffectArea();
// Back to position zero and no range (the end of every loading).
void ResetEffectArea();

// The map-leave sequence: field effects, hit effects and particles.
void ReleaseMapEffects();
// The end of the map-leave sequence, once the characters are released: the
// server's event effects that end with the map (group 1), whatever their kind.
void ReleaseMapGroupEffects();

// Sweeps the instances that have ended (the in-game start-up): how many went.
int32_t CleanUpFinishedEffects();

// The effect draw pass (pass 6; pass 0 draws nothing of the effects).
void DrawEffectLists(int32_t pass);

// Effect instances the shell starts by effect id: the instance id, or -1.
// scale -1 keeps the image's scale; loop repeats the root.
int32_t StartEffect(int32_t number, float x, float y, float z, float scale, bool loop);
void StopEffect(int32_t handle);
// The shell's own marks on an instance (not its kind flags).
void SetEffectFlags(int32_t handle, uint32_t flags);
void MoveEffect(int32_t handle, float x, float y, float z);
// The effect id of a live instance, or -1.
int32_t GetRunningEffectNumber(int32_t handle);
// An effect marked for the interface: drawn into the 2D draw list by the
// window that shows it, not by the field's passes.
constexpr uint32_t kEffectFlagDraw2D = 0x40;
// Draws a live instance into the interface's 2D draw list at its position;
// false when the handle names none.
bool DrawEffectToUiList(int32_t handle);
int32_t GetEffectUiDraws(int32_t handle);
bool GetEffectPosition(int32_t handle, float* x, float* y, float* z);
uint32_t GetEffectFlags(int32_t handle);
// Stops every effect (a scene that starts afresh).
void RemoveAllEffects();
