/*
 * Owns the playing effect instances and takes them through loading, updating, drawing and removal.
 * Register creates an instance under a new id and loads it at once or through a job; UpdateAll
 * then advances the loaded ones and Draw shows those updated this frame. Stopping only marks an
 * instance dead, and SweepDeadEffects deletes it later. Initialize has to run first, as it creates
 * the image manager and draw list and publishes them in the shared effect context. The instance
 * map is shared between threads and guarded by lock_.
 */
#include "effect/effect_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/fs/settings_store.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_context.h"
#include "effect/effect_draw.h"
#include "engine3d/device_wrapper.h"
#include "platform/gfx/d3d_constants.h"

namespace gfx = platform::gfx;

namespace {

CEffectManager* g_manager = nullptr;

// Non-zero makes the Auto play calls load inside the call; zero makes them post a job.
bool LoadNowSetting() { return ReadSettingInt("Render", "BGLoading", 1) != 0; }

}  // namespace

CEffectManager::CEffectManager() { SetOwned(false); }

// The context is wiped only if it still belongs to this manager. The sound control is carried
// over, since it was not set by this class.
CEffectManager::~CEffectManager() {
    if (g_manager == this) g_manager = nullptr;
    EffectContext& ctx = GetEffectContext();
    if (ctx.manager == this) {
        CCtrl_SndSE* sound = ctx.soundControl;
        ctx = EffectContext{};
        ctx.soundControl = sound;
    }
}

CEffectManager* CEffectManager::Global() { return g_manager; }
void CEffectManager::SetGlobal(CEffectManager* manager) { g_manager = manager; }

// Starts over with no instances and with ids from 1 again. Mode 0 or 1 picks the image manager;
// another mode keeps the one already there.
bool CEffectManager::Initialize(int32_t mode) {
    vanta::vntScopedLock guard(lock_);
    for (auto& [id, instance] : instances_) DestroyEffectObject(instance);
    instances_.clear();
    pendingNumbers_.clear();
    deferred_.clear();
    lastId_ = 0;
    if (mode == 0) efi_ = std::make_unique<CEFIManager>();
    if (mode == 1) efi_ = std::make_unique<CEditorEFIManager>();
    // Particles and ribbons hold a plain pointer, so they must be given the new manager once the
    // old one has been replaced.
    particles_.SetEFIManager(efi_.get());
    ribbons_.SetEfiManager(efi_.get());
    EffectContext& ctx = GetEffectContext();
    ctx.manager = this;
    ctx.efiManager = efi_.get();
    ctx.particles = &particles_;
    ctx.ribbons = &ribbons_;
    drawList_ = std::make_unique<dxDrawList3D>();
    drawList_->Create(10240, 1024);
    ctx.drawList = drawList_.get();
    return true;
}

void CEffectManager::Finalize() {
    ScopedContainerLock wait(&lock_);
    // Each entry leaves the map before it goes: unloading a model stops the
    // effect it attached, which must not find a deleted instance.
    while (!instances_.empty()) {
        CEffect* instance = instances_.begin()->second;
        instances_.erase(instances_.begin());
        instance->Unload();
        DestroyEffectObject(instance);
    }
    pendingNumbers_.clear();
    deferred_.clear();
    lastId_ = 0;
    EffectContext& ctx = GetEffectContext();
    // Cleared only when the context still points at this manager's list, so that another manager's
    // entry survives. The same holds for efiManager below.
    if (ctx.drawList == drawList_.get()) ctx.drawList = nullptr;
    drawList_.reset();
    // Particles and ribbons were given efi_ in Initialize, so they are emptied before it is
    // destroyed.
    particles_.Clear();
    ribbons_.Clear();
    if (ctx.efiManager == efi_.get()) ctx.efiManager = nullptr;
    efi_.reset();
}

// The full release, with instance objects and textures. InvalidateDeviceObjects drops only the
// draw lists and leaves textures and models in place.
bool CEffectManager::DeleteDeviceObjects() {
    vanta::vntScopedLock guard(lock_);
    for (auto& [id, instance] : instances_) instance->ReleaseDeviceObjects();
    if (drawList_) drawList_->Release();
    if (efi_) efi_->ReleaseAllTextures();
    particles_.ReleaseDrawList();
    return true;
}

bool CEffectManager::InvalidateDeviceObjects() {
    vanta::vntScopedLock guard(lock_);
    if (drawList_) drawList_->Release();
    particles_.ReleaseDrawList();
    return true;
}

bool CEffectManager::RestoreDeviceObjects() {
    std::vector<CEffect*> instances;
    {
        // The lock is held just long enough to copy the pointers and rebuild the list and
        // textures.
        vanta::vntScopedLock guard(lock_);
        for (auto& [id, instance] : instances_) instances.push_back(instance);
        if (drawList_ && !drawList_->IsCreated()) drawList_->Create(10240, 1024);
        if (efi_) efi_->RecreateAllTextures();
        if (efi_ != nullptr) particles_.CreateDrawList();
    }
    // Models load outside the lock: loading takes the containers, and a
    // thread holding them may be waiting for this lock. Only this (the main)
    // thread deletes instances, so the list stays valid.
    for (CEffect* instance : instances) instance->RestoreDeviceObjects();
    return true;
}

// Loads by name when there is one, else by id. A failed load marks the instance dead instead of
// deleting it, because this may run as a job while others still hold the pointer. The block's
// values are applied after the load succeeds, and a negative repeat leaves the setting alone.
void CEffectManager::RunJob(const EffectJob& job) {
    CEffect* e = job.instance;
    const bool ok = job.name.empty() ? e->LoadById(job.effectId) : e->LoadByName(job.name.c_str());
    if (!ok) {
        e->MarkDead();
        return;
    }
    if (job.hasBlock) {
        e->SetOpacity(job.block.opacity);
        e->SetSpeed(job.block.speed);
        e->heightOffset = job.block.heightOffset;
        if (job.block.repeat >= 0) e->SetRepeat(job.block.repeat);
    }
}

// Adds the instance to the map first and loads it second, so that a load on another thread works
// on something already registered. With loadNow a failed load returns null; without it the pointer
// comes back before the load is known to succeed, and UpdateAll passes over the instance until it
// is loaded.
CEffect* CEffectManager::Register(int32_t effectId, const char* name, const Vector3* position, float startDelay,
                                  int32_t kindFlags, bool loadNow, const PlaybackBlock* block) {
    CEffect* e = CreateEffectObject();
    if (e == nullptr) return nullptr;
    {
        vanta::vntScopedLock guard(lock_);
        // lastId_ moves on only once the entry is in the map, so a failed insert uses up no id.
        // Ids start at 1, and StopEffect treats 0 and below as none.
        const int32_t id = lastId_ + 1;
        if (!instances_.emplace(id, e).second) {
            DestroyEffectObject(e);
            return nullptr;
        }
        e->id = id;
        e->effectId = effectId;
        e->kindFlags = static_cast<uint32_t>(kindFlags);
        e->SetPosition(position != nullptr ? *position : Vector3{});
        e->startDelay = startDelay;
        // A delay of -1 means none and leaves the state alone. A delay of 0 is above -1 and still
        // enters state 3.
        if (startDelay > -1.0f) e->state = 3;
        // The next frame's time leaves out the registration; a timer paused
        // on purpose (a window drag) stays paused.
        if (!GetFrameTimer().IsPaused()) GetFrameTimer().Resume();
        ++lastId_;
    }
    // The job holds its own copies of the name and block, since it may run after the caller's are
    // gone.
    EffectJob job;
    job.instance = e;
    job.effectId = effectId;
    job.name = name != nullptr ? name : "";
    job.hasBlock = block != nullptr;
    if (block) job.block = *block;
    if (!loadNow) {
        // The instance is passed as the job's argument so that SweepDeadEffects can find and
        // cancel the job. If the post is refused, the work waits for the next UpdateAll.
        if (!PostJob([job](int32_t) { RunJob(job); }, JobManager::JOB_TYPE_EFFECT, e, false, "RegisterEffect"))
            deferred_.push_back(job);
        return e;
    }
    RunJob(job);
    // The instance never reached the caller, so it can be deleted here without waiting for the
    // sweep.
    if (e->IsDead()) {
        vanta::vntScopedLock guard(lock_);
        instances_.erase(e->id);
        DestroyEffectObject(e);
        return nullptr;
    }
    return e;
}

CEffect* CEffectManager::RegisterEffect(int32_t effectId, const Vector3* position, float startDelay, int32_t kindFlags,
                                        bool loadNow, const PlaybackBlock* block) {
    return Register(effectId, nullptr, position, startDelay, kindFlags, loadNow, block);
}

CEffect* CEffectManager::RegisterEffectByName(const char* name, const Vector3* position, float startDelay,
                                              int32_t kindFlags, bool loadNow, const PlaybackBlock* block) {
    // An empty name has to be stopped here, because RunJob would take it as a request to load by
    // id.
    if (name == nullptr || *name == 0) return nullptr;
    return Register(0, name, position, startDelay, kindFlags, loadNow, block);
}

// The play operations: owner and target (-1 for none, the instance's
// defaults) and a cell set on the new instance, which starts playing.
int32_t CEffectManager::Started(CEffect* e, int32_t owner, int32_t target, const int32_t* cell) {
    // Null comes from a failed registration and is passed on as -1.
    if (e == nullptr) return -1;
    e->owner = owner;
    e->target = target;
    if (cell != nullptr) {
        e->cellX = cell[0];
        e->cellY = cell[1];
    }
    e->playing = true;
    return e->id;
}

// Uses kind flag 1, which StopFieldEffects does not match, since 1 & 0xC is 0.
int32_t CEffectManager::PlayEffect(int32_t effectId, const Vector3* position, float startDelay, bool loadNow,
                                   const PlaybackBlock* block) {
    if (effectId == 0) return -1;
    return Started(RegisterEffect(effectId, position, startDelay, 1, loadNow, block), -1, -1, nullptr);
}

int32_t CEffectManager::PlayEffectForOwner(int32_t effectId, const Vector3* position, int32_t owner,
                                           int32_t kindFlags, float startDelay, bool loadNow,
                                           const PlaybackBlock* block) {
    if (effectId == 0) return -1;
    return Started(RegisterEffect(effectId, position, startDelay, kindFlags, loadNow, block), owner, -1, nullptr);
}

int32_t CEffectManager::PlayEffectWithTarget(int32_t effectId, const Vector3* position, int32_t owner, int32_t target,
                                             int32_t kindFlags, float startDelay, bool loadNow,
                                             const PlaybackBlock* block) {
    if (effectId == 0) return -1;
    return Started(RegisterEffect(effectId, position, startDelay, kindFlags, loadNow, block), owner, target, nullptr);
}

// cell points at two values, x then y, or is null to keep the instance's own cell.
int32_t CEffectManager::PlayEffectAtCell(int32_t effectId, const Vector3* position, int32_t owner, const int32_t* cell,
                                         int32_t kindFlags, float startDelay, bool loadNow,
                                         const PlaybackBlock* block) {
    if (effectId == 0) return -1;
    return Started(RegisterEffect(effectId, position, startDelay, kindFlags, loadNow, block), owner, -1, cell);
}

int32_t CEffectManager::PlayEffectByName(const char* name, const Vector3* position, int32_t owner, int32_t target,
                                         int32_t kindFlags, float startDelay, bool loadNow,
                                         const PlaybackBlock* block) {
    if (name == nullptr || *name == 0) return -1;
    return Started(RegisterEffectByName(name, position, startDelay, kindFlags, loadNow, block), owner, target, nullptr);
}

int32_t CEffectManager::PlayEffectWithTargetAuto(int32_t effectId, const Vector3* position, int32_t owner,
                                                 int32_t target, int32_t kindFlags, float startDelay,
                                                 const PlaybackBlock* block) {
    return PlayEffectWithTarget(effectId, position, owner, target, kindFlags, startDelay, LoadNowSetting(), block);
}

int32_t CEffectManager::PlayEffectAtCellAuto(int32_t effectId, const Vector3* position, int32_t owner,
                                             const int32_t* cell, int32_t kindFlags, float startDelay,
                                             const PlaybackBlock* block) {
    return PlayEffectAtCell(effectId, position, owner, cell, kindFlags, startDelay, LoadNowSetting(), block);
}

int32_t CEffectManager::PlayEffectByNameAuto(const char* name, const Vector3* position, int32_t owner, int32_t target,
                                             int32_t kindFlags, float startDelay, const PlaybackBlock* block) {
    return PlayEffectByName(name, position, owner, target, kindFlags, startDelay, LoadNowSetting(), block);
}

// The lock ends with the call, so the pointer is good only until the instance is swept. Keep the
// id rather than the pointer across frames.
CEffect* CEffectManager::FindEffect(int32_t id) {
    vanta::vntScopedLock guard(lock_);
    auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : it->second;
}

// -1 stands both for an unknown id and for an effect without an owner.
int32_t CEffectManager::GetOwner(int32_t id) {
    vanta::vntScopedLock guard(lock_);
    auto it = instances_.find(id);
    return it == instances_.end() ? -1 : it->second->owner;
}

// Leaves the map untouched, which lets StopMatching and UpdateAll call it while they iterate.
// Particles and ribbons let go of the instance here, before the sweep deletes it. The callers hold
// lock_.
void CEffectManager::Stop(CEffect* e) {
    e->SetVisible(false);
    particles_.DetachInstance(e);
    ribbons_.RemoveInstance(e);
    e->MarkDead();
}

void CEffectManager::StopEffect(int32_t id) {
    if (id <= 0) return;
    vanta::vntScopedLock guard(lock_);
    auto it = instances_.find(id);
    if (it != instances_.end() && !it->second->IsDead()) Stop(it->second);
}

// match runs with the lock held and is not asked about effects that are already dead.
void CEffectManager::StopMatching(const std::function<bool(const CEffect&)>& match) {
    vanta::vntScopedLock guard(lock_);
    for (auto& [id, e] : instances_) {
        if (!e->IsDead() && match(*e)) Stop(e);
    }
}

void CEffectManager::StopAllEffects() {
    StopMatching([](const CEffect&) { return true; });
}
// Either of the bits 4 and 8 is enough: flags 5 match, flags 3 do not.
void CEffectManager::StopFieldEffects() {
    StopMatching([](const CEffect& e) { return (e.kindFlags & 0xC) != 0; });
}
// Compares the whole value, unlike the mask tests: an effect with flags 5 is not stopped by the
// value 4.
void CEffectManager::StopEffectsOfKind(int32_t value) {
    StopMatching([value](const CEffect& e) { return e.kindFlags == static_cast<uint32_t>(value); });
}
// An owner of -1 marks effects without one, so the early return keeps this call from stopping
// those. One shared bit between mask and flags is enough to match.
void CEffectManager::RemoveEffectsOfOwner(int32_t owner, int32_t mask) {
    if (owner == -1) return;
    StopMatching([owner, mask](const CEffect& e) { return e.owner == owner && (e.kindFlags & static_cast<uint32_t>(mask)) != 0; });
}
void CEffectManager::StopGroupEffects() {
    StopMatching([](const CEffect& e) { return e.group == 1; });
}

void CEffectManager::SetEffectGroup(int32_t id, int32_t group) {
    vanta::vntScopedLock guard(lock_);
    auto it = instances_.find(id);
    if (it != instances_.end()) it->second->group = group;
}

// Bits are added and never removed here. An effect may then match StopFieldEffects and no longer
// equal the value given to StopEffectsOfKind.
bool CEffectManager::AddKindFlags(int32_t id, uint32_t bits) {
    vanta::vntScopedLock guard(lock_);
    auto it = instances_.find(id);
    if (it == instances_.end()) return false;
    it->second->kindFlags |= bits;
    return true;
}

// The order matters, as the sweep deletes only what the stop has marked dead.
void CEffectManager::ClearAll() {
    ScopedContainerLock wait(&lock_);
    StopAllEffects();
    SweepDeadEffects();
}

void CEffectManager::ClearParticles() {
    ScopedContainerLock wait(&lock_);
    particles_.Reset();
}

void CEffectManager::RunDeferredJobs() {
    std::vector<EffectJob> jobs;
    // Swapped out first, so that work deferred while these jobs run goes to a fresh list and does
    // not disturb the loop.
    jobs.swap(deferred_);
    for (const EffectJob& job : jobs) {
        // The pointer can still be read, because the sweep removes an instance's deferred jobs
        // before it deletes the instance.
        if (!job.instance->IsDead()) RunJob(job);
    }
}

void CEffectManager::UpdateAll(float dt) {
    RunDeferredJobs();
    std::vector<PendingNumber> due;
    for (auto it = pendingNumbers_.begin(); it != pendingNumbers_.end();) {
        // dt is in seconds and delay in milliseconds: a frame of 0.016 s takes off 16.
        it->delay -= dt * 1000.0f;
        if (it->delay <= 0.0f) {
            due.push_back(*it);
            it = pendingNumbers_.erase(it);
        } else {
            ++it;
        }
    }
    // Shown before the lock below is taken, because each digit loads at once and loading should
    // not happen while this thread holds lock_. The -1 says that no start delay is left.
    for (const PendingNumber& n : due)
        ShowNumber(n.baseId, n.owner, n.anchor, n.number, n.kindFlags, -1.0f, n.size, n.suffixId, n.suffixWidth);
    vanta::vntScopedLock guard(lock_);
    for (auto& [id, e] : instances_) {
        if (e->IsDead() || !e->IsLoaded()) {
            // Draw skips an instance without this flag, so one that is dead or still loading does
            // not show.
            e->updatedThisFrame = false;
            continue;
        }
        e->Update(dt);
        // State 2 ends the effect. It stays in the map as dead until the sweep.
        if (e->state == 2) {
            e->SetLoaded(false);
            Stop(e);
        }
    }
    // Run after the instances, so that particles and ribbons work from this frame's effect state.
    particles_.Update(dt);
    ribbons_.Update(dt);
}

// Takes no lock of its own; ClearAll calls it with the container lock in place. Pending jobs and
// deferred work hold plain pointers to the instance, so both are dropped before it is unloaded and
// deleted.
void CEffectManager::SweepDeadEffects() {
    JobManager* jobs = JobManager::GetInstance();
    for (auto it = instances_.begin(); it != instances_.end();) {
        CEffect* e = it->second;
        if (!e->IsDead()) {
            ++it;
            continue;
        }
        if (jobs != nullptr) {
            jobs->CancelJobs([e](int32_t type, void* argument) { return type == JobManager::JOB_TYPE_EFFECT && argument == e; },
                             false);
        }
        deferred_.erase(std::remove_if(deferred_.begin(), deferred_.end(), [e](const EffectJob& j) { return j.instance == e; }),
                        deferred_.end());
        // Unloading may stop an attached effect, but that only marks it dead, so the iterator
        // stays valid.
        e->Unload();
        it = instances_.erase(it);
        DestroyEffectObject(e);
    }
}

// Kept until Draw uses it. The viewport holds left, top, right and bottom edges, not a width and
// height.
void CEffectManager::SetView(const Vector3& eye, const Vector3& target, const int32_t viewport[4]) {
    eye_ = eye;
    target_ = target;
    std::copy(viewport, viewport + 4, viewport_);
}

// Draws one layer: models, quads, particles, ribbons, then the screen flash over them. Particles
// and ribbons are drawn even when no instance of the layer is shown.
void CEffectManager::Draw(int32_t layer) {
    LockKeeper_DrawAndOwn keeper(&lock_);
    SetRenderStateCached(gfx::D3DRS_FOGENABLE, 0);
    SetEffectCamera(eye_, target_);
    EffectContext& ctx = GetEffectContext();
    std::vector<CEffect*> shown;
    for (auto& [id, e] : instances_) {
        // Collected once, so that each pass below goes over the same instances in the same order.
        if (e->layer == layer && e->updatedThisFrame && !e->IsDead()) shown.push_back(e);
    }
    if (!shown.empty() && drawList_ && drawList_->IsCreated()) {
        for (CEffect* e : shown) {
            e->UpdateVisibility(true);
            e->PrepareDraw();
        }
        // Models first: the quads after them write no depth.
        for (CEffect* e : shown) e->DrawModels();
        // Eight passes, one for each pair of addressing and blend mode, so the device state
        // changes per pass and not per node. Modes 1, 2 and 3 come before 0, and clamped quads
        // before wrapped ones.
        for (bool wrap : {false, true}) {
            for (int32_t mode : {1, 2, 3, 0}) {
                drawList_->Begin();
                ApplyEffectRenderStates();
                // Set after the common states, which would otherwise put clamping back.
                if (wrap) {
                    SetTextureStageStateCached(0, gfx::D3DTSS_ADDRESSU, gfx::D3DTADDRESS_WRAP);
                    SetTextureStageStateCached(0, gfx::D3DTSS_ADDRESSV, gfx::D3DTADDRESS_WRAP);
                }
                ctx.quadCounter = 0;
                for (CEffect* e : shown) e->DrawNodes(mode, wrap);
                // DrawNodes records no blend command, so the mode has to be on the device before
                // the list ends.
                SetEffectBlendMode(mode);
                drawList_->End();
            }
        }
    }
    particles_.Draw(layer);
    ribbons_.Draw(layer);
    // The top byte is the flash's alpha; at 0 it would change nothing on screen.
    if ((GetScreenFlash() >> 24) != 0) {
        SetEffectBlendMode(3);
        DrawScreenFlash();
    }
}

void CEffectManager::DrawScreenFlash() {
    // The field order has to match the vertex format given below: position with rhw, then diffuse
    // colour.
    struct FlashVertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    const uint32_t c = GetScreenFlash();
    const float l = static_cast<float>(viewport_[0]), t = static_cast<float>(viewport_[1]);
    const float r = static_cast<float>(viewport_[2]), b = static_cast<float>(viewport_[3]);
    const FlashVertex quad[4] = {{l, t, 0, 1, c}, {r, t, 0, 1, c}, {r, b, 0, 1, c}, {l, b, 0, 1, c}};
    SetTextureCached(0, nullptr);
    SetVertexShaderCached(gfx::D3DFVF_XYZRHW | gfx::D3DFVF_DIFFUSE);
    // Four corners in order round the rectangle make two fan triangles: 0, 1, 2 and 0, 2, 3.
    DrawPrimitiveUPWrapped(gfx::D3DPT_TRIANGLEFAN, 2, quad, sizeof(FlashVertex));
}

// Shows a number as one effect per digit, centred on the anchor, with an optional suffix effect
// behind it. The sign is dropped. For 120 at size 1, w is 16 and half is 24, so the digits start
// at -24, -8 and 8. Returns true only if all digits were placed; the suffix does not count.
bool CEffectManager::ShowNumber(int32_t baseId, int32_t owner, const Vector3& anchor, int32_t number, int32_t kindFlags,
                                float startDelay, float size, int32_t suffixId, float suffixWidth) {
    const int32_t w = static_cast<int32_t>(size * 16.0f);
    const int32_t extra = suffixId > 0 ? static_cast<int32_t>(size * suffixWidth) : 0;
    // Widened to long long first, because the lowest int32_t has no positive counterpart in 32
    // bits.
    const std::string text = std::to_string(std::llabs(static_cast<long long>(number)));
    const int32_t n = static_cast<int32_t>(text.size());
    const float half = static_cast<float>(n * w + extra) * 0.5f;
    bool all = true;
    // Digits load at once, since a null result is how a failed one is noticed. distance is the
    // middle of the glyph, measured from the anchor.
    auto place = [&](int32_t effectId, float x, float distance) {
        const Vector3 local{x, anchor.y, 0.0f};
        CEffect* e = RegisterEffect(effectId, &local, startDelay, kindFlags, true, nullptr);
        if (e == nullptr) return false;
        e->owner = owner;
        e->screenAnchored = true;
        e->anchor = anchor;
        e->SetScale({size, size, size});
        e->playing = true;
        e->anchorDistance = distance;
        return true;
    };
    for (int32_t k = 0; k < n; ++k) {
        // Digit effects must have consecutive ids from baseId: base 500 shows a 7 with effect 507.
        // An id of 0 means no effect and ends the digits.
        const int32_t effectId = baseId + (text[static_cast<size_t>(k)] - '0');
        if (effectId == 0) {
            all = false;
            break;
        }
        const float x = static_cast<float>(k * w) - half;
        if (!place(effectId, x, static_cast<float>(w) / 2.0f + x)) all = false;
    }
    if (suffixId != 0) {
        // The suffix starts where the digits end: two digits of 16 with extra 20 give 32 - 26 = 6,
        // and its middle lies at 16.
        const float x = static_cast<float>(n * w) - static_cast<float>(n * w + extra) * 0.5f;
        place(suffixId, x, static_cast<float>(extra) / 2.0f + x);
    }
    return all;
}

// delayMs counts down in UpdateAll, so even a delay of 0 shows at the next update and not in this
// call.
void CEffectManager::QueueNumber(int32_t baseId, int32_t owner, const Vector3& anchor, int32_t number,
                                 int32_t kindFlags, float delayMs, float size, int32_t suffixId, float suffixWidth) {
    pendingNumbers_.push_back({baseId, owner, anchor, number, kindFlags, delayMs, size, suffixId, suffixWidth});
}

// Counts dead instances too until they are swept.
size_t CEffectManager::InstanceCount() {
    vanta::vntScopedLock guard(lock_);
    return instances_.size();
}

// A copy taken under the lock. An id may be gone by the time it is used, which the lookups by id
// allow for.
std::vector<int32_t> CEffectManager::InstanceIds() {
    vanta::vntScopedLock guard(lock_);
    std::vector<int32_t> ids;
    for (const auto& [id, e] : instances_) ids.push_back(id);
    return ids;
}
