/*
 * Plays one effect instance, a tree of nodes whose timed tracks move, colour and animate them, or
 * start particles, ribbons, sounds, screen flashes and camera shake. Loading parses an image into
 * nodes, binds their sprite and model files and prepares the tracks. Update then walks the tree
 * from the root, rebuilding placements and running the tracks at the current time, and advances
 * the clocks afterwards. The managers, pools and sound control come from the shared effect
 * context, and most of them may be absent. Unload gives back the references and detaches the
 * instance from the pools that know it by pointer.
 */
#include "effect/effect.h"

#include <algorithm>
#include <cmath>

#include "core/fs/client_log.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "effect/base_efi.h"
#include "effect/effect_context.h"
#include "effect/effect_draw.h"
#include "effect/effect_manager.h"
#include "effect/effect_pack.h"
#include "effect/effect_particles.h"
#include "effect/effect_ribbons.h"
#include "engine3d/game_model.h"
#include "media/sound_se.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"

namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A node with one of these tracks only emits: UpdateTree does not mark it active.
bool IsEmitterType(int32_t type) { return type == TRACK_PARTICLE || type == TRACK_PARTICLE_B || type == TRACK_TRAIL; }

// Takes at most three characters after the last dot, in upper case: "fire.efi" gives "EFI". A name
// without a dot gives an empty string.
std::string Extension3(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot + 1, 3);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext;
}

CCtrl_SndSE* SoundControl() { return GetEffectContext().soundControl; }

}  // namespace

// Effect jobs carry this object as a bare pointer, so they are cancelled before the pointer goes
// stale.
CEffect::~CEffect() {
    if (JobManager* jobs = JobManager::GetInstance()) {
        jobs->CancelJobs([this](int32_t type, void* argument) { return type == JobManager::JOB_TYPE_EFFECT && argument == this; },
                         false);
    }
}

// A null or empty name, an unresolved path and a failed read all end the same way: the effect is
// marked dead.
bool CEffect::LoadByName(const char* name) {
    std::string bytes;
    const std::string path = name != nullptr && *name != 0 ? ResolveDataPath(std::string("effect\\") + name) : "";
    if (path.empty() || platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) {
        MarkDead();
        return false;
    }
    return LoadImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), name);
}

bool CEffect::LoadById(int32_t effectId) {
    std::vector<uint8_t> bytes;
    if (!ReadEffectPackRecord(effectId, &bytes)) {
        MarkDead();
        return false;
    }
    return LoadImage(std::move(bytes), "effect " + std::to_string(effectId));
}

bool CEffect::LoadImage(std::vector<uint8_t> image, const std::string& what) {
    EffectImageTree tree;
    std::string error;
    const EffectImageResult result = ParseEffectImage(image, &tree, &error);
    if (result == EffectImageResult::kDamaged) {
        WriteClientLogF(1, 0, "%s dropped: %s\n", what.c_str(), error.c_str());
        MarkDead();
        return false;
    }
    // An image without a root is only logged and still finishes loading, so a loaded effect can
    // have no root. That is why other methods test Root() separately from IsLoaded().
    if (result == EffectImageResult::kNoRoot) WriteClientLogF(1, 0, "%s: %s\n", what.c_str(), error.c_str());
    image_ = std::move(image);
    nodes_.clear();
    for (EffectNodeRecord& record : tree.nodes) {
        EffectNode node;
        node.record = std::move(record);
        nodes_.push_back(std::move(node));
    }
    FinishLoad();
    loadTime = platform::TimeGetTime();
    return true;
}

// Does nothing on an effect that is already loaded. Files are bound and tracks initialised before
// the keys are built in a second pass over the nodes.
void CEffect::FinishLoad() {
    if (IsLoaded()) return;
    firstFrame = true;
    for (EffectNode& node : nodes_) {
        node.windowStart = static_cast<float>(node.record.startFrame) * kTickSeconds;
        node.windowEnd = static_cast<float>(node.record.endFrame) * kTickSeconds;
        node.tracks.resize(node.record.tracks.size());
        if (node.HasFile()) BindNodeFile(node);
        for (size_t t = 0; t < node.tracks.size(); ++t) InitTrack(node, t);
        node.emitter = std::any_of(node.record.tracks.begin(), node.record.tracks.end(),
                                   [](const EffectTrackRecord& r) { return IsEmitterType(r.type); });
    }
    for (EffectNode& node : nodes_) BuildNodeKeys(node);
    // SetVisible only stores a wish before loading; it takes effect here.
    visible = visibilityWish;
    SetLoaded(true);
    // Must follow SetLoaded: SetPosition writes to the root only when the effect counts as loaded,
    // so a position set earlier reaches the root now.
    SetPosition(position);
}

std::unique_ptr<CBaseModel> CEffect::CreateModel() { return std::make_unique<CBaseModel>(); }

void CEffect::BindNodeFile(EffectNode& node) {
    const std::string ext = Extension3(node.record.fileName);
    if (ext == "TXT") {
        BindModel(node);
        return;
    }
    if (ext != "EFI" && ext != "SPR") return;
    // The map holds one manager reference per file name, however many nodes use it, and Unload
    // releases one per entry. The first node with a name fetches the handle and later ones reuse
    // it, including a -1 from a failed load.
    auto [it, inserted] = definitions_.emplace(node.record.fileName, -1);
    CEFIManager* efi = GetEffectContext().efiManager;
    if (inserted && efi != nullptr) it->second = efi->GetDefinition(node.record.fileName);
    node.handle = it->second;
    node.blendMode = efi != nullptr ? efi->GetBlendMode(node.handle) : 0;
    node.contentKind = 1;
}

// Every node naming one model file shares its model, loaded once. A model
// that fails to load stays in the map (not updated, not drawn).
void CEffect::BindModel(EffectNode& node) {
    node.contentKind = 2;
    const std::string& name = node.record.fileName;
    if (models_.contains(name)) return;
    std::shared_ptr<CBaseModel> model(CreateModel());
    if (!model) return;
    models_.emplace(name, model);
    if (!LoadModel(*model, name, 1)) return;
    model->Update(0.0f, true, true);
    // The effect the model's description attaches follows this instance:
    // it is exempt from culling like the instance's own nodes.
    CEffectManager* manager = GetEffectContext().manager;
    if (model->effectInstanceId >= 0 && manager != nullptr) manager->AddKindFlags(model->effectInstanceId, 0x100);
}

CBaseModel* CEffect::FindModel(const std::string& fileName) const {
    auto it = models_.find(fileName);
    return it == models_.end() ? nullptr : it->second.get();
}

// Empties the models but keeps their map entries, because RestoreDeviceObjects reloads them by
// those names.
void CEffect::ReleaseModels() {
    for (auto& [name, model] : models_) model->Clear();
}

void CEffect::ReleaseDeviceObjects() {
    if (IsLoaded()) ReleaseModels();
}

void CEffect::RestoreDeviceObjects() {
    if (!IsLoaded()) return;
    for (auto& [name, model] : models_) {
        if (LoadModel(*model, name, 1)) model->Update(0.0f, true, true);
    }
}

// Prepares a track for its first run and again on each repeat of its node.
void CEffect::InitTrack(EffectNode& node, size_t t) {
    const EffectTrackRecord& r = node.record.tracks[t];
    EffectTrackState& s = node.tracks[t];
    if (r.type == TRACK_SOUND && r.U32(52) == 0 && s.soundHandle != 0) {
        if (SoundControl()) SoundControl()->Release(s.soundHandle);
        s.soundHandle = 0;
    }
    // The target offset and arc are drawn anew on each call, so every repeat can take a different
    // path. A range of 0 uses the base value exactly.
    if (r.type == TRACK_MOVE) {
        for (int a = 0; a < 3; ++a) {
            const float base = r.F32(76 + 4 * static_cast<size_t>(a));
            const float range = r.F32(88 + 4 * static_cast<size_t>(a));
            s.drawnOffset[a] = range != 0.0f ? base + RandomRange(-range, range, 1.0f) : base;
        }
        const float arcRange = r.F32(120);
        s.drawnArc = arcRange != 0.0f ? r.F32(116) + RandomRange(-arcRange, arcRange, 1.0f) : r.F32(116);
    }
    // On the first load there are no keys yet and the window comes from the record. On a later
    // reset, a track with keys or one merged into another keeps the window it already has.
    if (s.keys.empty() && !s.merged) {
        s.windowStart = static_cast<float>(r.startFrame) * kTickSeconds;
        s.windowEnd = static_cast<float>(r.endFrame) * kTickSeconds;
    }
    // RunTracks skips a track once lastHandled has reached its window end, so without this a
    // repeated node's tracks would stay silent.
    s.lastHandled = 0.0f;
    s.latch = false;
}

// Particles and ribbons are registered under this object's pointer, so they must be detached
// before it goes away. The node list decides what to release, so it must still be filled.
void CEffect::ReleaseTrackResources() {
    EffectContext& ctx = GetEffectContext();
    for (EffectNode& node : nodes_) {
        for (size_t t = 0; t < node.tracks.size(); ++t) {
            const int32_t type = node.record.tracks[t].type;
            if ((type == TRACK_PARTICLE || type == TRACK_PARTICLE_B) && ctx.particles) ctx.particles->DetachInstance(this);
            if (type == TRACK_SOUND && node.tracks[t].soundHandle != 0) {
                if (SoundControl()) SoundControl()->Release(node.tracks[t].soundHandle);
                node.tracks[t].soundHandle = 0;
            }
            if (type == TRACK_TRAIL && ctx.ribbons) ctx.ribbons->RemoveInstance(this);
        }
    }
}

// ReleaseModels needs the model map and ReleaseTrackResources needs the nodes, so both run before
// those containers are cleared.
void CEffect::Unload() {
    if (CEFIManager* efi = GetEffectContext().efiManager) {
        for (const auto& [name, handle] : definitions_) efi->ReleaseDefinition(handle);
    }
    definitions_.clear();
    ReleaseModels();
    prepared_.clear();
    models_.clear();
    ReleaseTrackResources();
    nodes_.clear();
    image_.clear();
}

bool CEffect::Update(float dt) {
    if (!IsLoaded()) {
        updatedThisFrame = false;
        return true;
    }
    updatedThisFrame = true;
    const float step = speed * dt;
    // State 3 waits for a start delay kept in milliseconds and scaled by speed: at speed 2, a
    // frame of 0.05 seconds takes off 100. The frame that ends the wait goes on to run the effect.
    if (state == 3) {
        startDelay -= step * 1000.0f;
        if (startDelay <= 0.0f) {
            startDelay = 0.0f;
            state = 0;
        }
        if (state == 3) return true;
    }
    if (Root() != nullptr) {
        if (showRequest) {
            showRequest = false;
            visible = true;
        }
        // Placement comes before the clock moves, so the first update runs the tracks at the
        // starting time instead of one step in.
        UpdatePlacement();
        AdvanceTime(step);
    }
    firstFrame = false;
    return true;
}

void CEffect::UpdatePlacement() {
    if (Root() == nullptr) return;
    UpdateTree(0, position, position, heading, 0.0f, Matrix4{}, Matrix4{}, -1);
}

// Places a node, its children and its following siblings. Inputs are written afresh on each call,
// so tracks that add to the position do not build up from frame to frame. A parent is finished
// before its children, which read its position and rotation.
void CEffect::UpdateTree(int32_t index, const Vector3& parentPosition, const Vector3& origin, float nodeHeading,
                         float heading2, const Matrix4& attach, const Matrix4& ancestor, int32_t parent) {
    // Siblings share the inputs: walk them in a loop, recursing into children.
    for (int32_t n = index; n >= 0 && static_cast<size_t>(n) < nodes_.size();) {
        EffectNode& node = nodes_[static_cast<size_t>(n)];
        node.position = parentPosition;
        node.origin = origin;
        node.heading = nodeHeading;
        node.heading2 = heading2;
        node.attach = attach;
        node.ancestor = ancestor;
        node.originOffset = {};
        // A reference, so the time that SetTimeSubtree writes below is what the later tests see.
        float& t = node.time;
        if (t >= node.windowStart) {
            if (t >= node.windowEnd) {
                // Runs the tracks once with the time past the end, so they can close down, for
                // example by releasing a sound, before a repeat resets them.
                RunTracks(node);
                if (node.record.repeatMode == 1) {
                    const float end = node.windowEnd;
                    // Keeps the overshoot so that loops do not drift: with an end of 2.0 and a
                    // time of 5.3, two whole loops are removed and 1.3 remains. The reset does not
                    // touch time, so the kept value is then given to the whole subtree.
                    t = end > 0.001f ? t - std::trunc(t / end) * end : 0.0f;
                    const float kept = t;
                    ResetSubtree(n, true);
                    // The closing run may have moved the node, and the second run below must start
                    // from the parent's position again.
                    node.position = parentPosition;
                    SetTimeSubtree(n, kept);
                } else if (n == 0) {
                    state = 2;
                }
            }
            RunTracks(node);
        }
        // The window includes its start and excludes its end. Inactive nodes also stop advancing
        // their images in AdvanceTime.
        node.active = node.emitter ? false : (node.windowStart <= t && t < node.windowEnd);
        const float sign = mirror ? -1.0f : 1.0f;
        // The node's own offset is added after the tracks have run. Mirroring flips only the y
        // part, as it does for path tracks.
        node.position = node.position + Vector3{node.record.offset[0], sign * node.record.offset[1], node.record.offset[2]};
        Matrix4 childAncestor;
        // With flag 1 the node swings around its parent by the parent's rotation combined with the
        // inherited matrix. Only billboard mode 6 hands that combined matrix on to the children;
        // otherwise they start from a default one.
        if (parent >= 0 && (node.record.billboard == 6 || (node.record.flags & 1) != 0)) {
            const Matrix4 m = Multiply(AnglesMatrix(nodes_[static_cast<size_t>(parent)].rotation), ancestor);
            if (node.record.billboard == 6) childAncestor = m;
            if ((node.record.flags & 1) != 0) node.position = parentPosition + TransformPoint(node.position - parentPosition, m);
        }
        node.ancestor = childAncestor;
        if (node.record.child >= 0)
            UpdateTree(node.record.child, node.position, origin, node.heading, heading2, node.attach, node.ancestor, n);
        n = node.record.sibling;
    }
}

// Puts the node and its descendants back to their starting look and leaves its siblings alone.
// Only the top node can keep its origin; descendants receive theirs when UpdateTree reaches them.
void CEffect::ResetSubtree(int32_t index, bool keepOrigin) {
    // The node itself and all its descendants (its child subtree).
    std::vector<int32_t> pending{index};
    while (!pending.empty()) {
        const int32_t n = pending.back();
        pending.pop_back();
        EffectNode& node = nodes_[static_cast<size_t>(n)];
        const Vector3 origin = node.origin;
        node.alpha = node.red = node.green = node.blue = 1.0f;
        std::fill(std::begin(node.scale), std::end(node.scale), 1.0f);
        std::fill(std::begin(node.rotation), std::end(node.rotation), 0.0f);
        node.depthOffset = 50.0f;
        node.attach = Matrix4{};
        node.uOffset = node.vOffset = 0.0f;
        node.origin = keepOrigin && n == index ? origin : Vector3{};
        node.frameMode = 0;
        node.animTime = 0.0f;
        node.forward = true;
        node.culled = false;
        node.active = false;
        node.emitter = std::any_of(node.record.tracks.begin(), node.record.tracks.end(),
                                   [](const EffectTrackRecord& r) { return IsEmitterType(r.type); });
        for (size_t t = 0; t < node.tracks.size(); ++t) InitTrack(node, t);
        if (node.record.child >= 0) {
            for (int32_t c = node.record.child; c >= 0; c = nodes_[static_cast<size_t>(c)].record.sibling) pending.push_back(c);
        }
    }
}

void CEffect::SetTimeSubtree(int32_t index, float t) {
    std::vector<int32_t> pending{index};
    while (!pending.empty()) {
        const int32_t n = pending.back();
        pending.pop_back();
        EffectNode& node = nodes_[static_cast<size_t>(n)];
        node.time = t;
        if (node.HasFile()) node.animTime = t;
        for (int32_t c = node.record.child; c >= 0; c = nodes_[static_cast<size_t>(c)].record.sibling) pending.push_back(c);
    }
}

// A track runs from its window start until it has been handled once at or past its end. With a
// window of 1.0 to 2.0 and updates at 1.9 and 2.1, both run and later ones are skipped. When
// RunTrack returns false, lastHandled stays put, so the unhandled time keeps adding up.
void CEffect::RunTracks(EffectNode& node) {
    for (size_t t = 0; t < node.tracks.size(); ++t) {
        EffectTrackState& s = node.tracks[t];
        if (s.merged || node.record.tracks[t].type < 0 || node.record.tracks[t].type >= kTrackTypeCount) continue;
        if (node.time >= s.windowStart && s.windowEnd > s.lastHandled) {
            if (RunTrack(node, t)) s.lastHandled = node.time;
        }
    }
}

namespace {

// Creates the sound on the first run inside the window, then updates volume and position, and
// releases it on the first run outside. If creation fails, the handle stays 0 and the next run
// tries again.
void RunSoundTrack(CEffect& effect, EffectNode& node, const EffectTrackRecord& r, EffectTrackState& s) {
    CCtrl_SndSE* sound = SoundControl();
    const float t = node.time;
    if (t < s.windowStart || t >= s.windowEnd) {
        if (s.soundHandle != 0 && sound) sound->Release(s.soundHandle);
        s.soundHandle = 0;
        return;
    }
    const float fadeIn = static_cast<float>(r.I32(68)) * kTickSeconds;
    const float fadeOut = static_cast<float>(r.I32(72)) * kTickSeconds;
    float fade = 1.0f;
    // Linear ramps: a quarter of the way into the fade-in gives 0.25. The fade-in wins where the
    // two ramps overlap.
    if (fadeIn > 0.001f && t < s.windowStart + fadeIn)
        fade = (t - s.windowStart) / fadeIn;
    else if (fadeOut > 0.001f && t > s.windowEnd - fadeOut)
        fade = (s.windowEnd - t) / fadeOut;
    const float volume = r.F32(84) * fade * effect.opacity;
    if (sound == nullptr) return;
    if (s.soundHandle == 0) {
        const bool own = r.U32(44) != 0;
        s.soundHandle = sound->Create3D(static_cast<int32_t>(r.U32(48)), 28, node.position.x, node.position.y,
                                        node.position.z, own ? r.F32(76) : 500.0f, own ? r.F32(80) : 10000.0f, 10000.0f,
                                        volume);
        if (s.soundHandle == 0) return;
        sound->SetFrequency(s.soundHandle, RandomRange(r.F32(88), r.F32(92), 100.0f));
        if (r.U32(96) == 0) sound->PlayPositional(s.soundHandle, r.U32(52));
    }
    sound->SetVolume(s.soundHandle, volume);
    // Node positions are stored without the heading, so the offset from the origin is turned here
    // to put the sound in its world place.
    const Vector3 p = node.origin + TransformPoint(node.position - node.origin, RotationY(node.heading));
    sound->SetPosition(s.soundHandle, p.x, p.y, p.z);
}

// The period is split into whole degrees per frame: with period 10 and frame 13 the phase is 3
// times 36, or 108 degrees. A zero period gives no shake and avoids the division.
float ShakeWave(float amplitude, int32_t period, int32_t frames, float decay) {
    if (period == 0) return 0.0f;
    const int32_t phase = (frames % period) * (360 / period);
    return std::cos(static_cast<float>(phase) * 0.017453292f) * amplitude * decay;
}

void RunShakeTrack(EffectNode& node, EffectTrackState& s, const EffectKeyPair& k) {
    if (k.first->continues == 1) {
        // The latch marks a running shake, so the reset happens once on entering a continuing key
        // and once on leaving it.
        if (!s.latch) {
            ResetCameraShake();
            s.latch = true;
        }
        const float t = node.time;
        const int32_t frames = static_cast<int32_t>((s.windowEnd - t) * kTicksPerSecond);
        const float span = s.windowEnd - s.windowStart;
        // Falls linearly from 1.2 at the window start to 0 at its end, and is 0.6 halfway.
        const float decay = span > 0.0f ? (s.windowEnd - t) / span * 1.2f : 0.0f;
        const EffectKey& key = *k.first;
        float first = 0.0f, second = 0.0f;
        // Mode 0 shakes along the right axis only, mode 1 along the up axis only, and mode 2 along
        // both, each with its own amplitude and period.
        switch (key.i[0]) {
        case 0: second = ShakeWave(key.f[0], key.i[1], frames, decay); break;
        case 1: first = ShakeWave(key.f[1], key.i[2], frames, decay); break;
        case 2:
            first = ShakeWave(key.f[1], key.i[2], frames, decay);
            second = ShakeWave(key.f[0], key.i[1], frames, decay);
            break;
        default: break;
        }
        SetCameraShake(first, second);
    } else if (s.latch) {
        ResetCameraShake();
        s.latch = false;
    }
}

}  // namespace

// Applies one track to its node at the node's current time. False comes only from a particle track
// that has not yet gathered a whole particle, and tells RunTracks not to mark the time as handled.
bool CEffect::RunTrack(EffectNode& node, size_t index) {
    const EffectTrackRecord& r = node.record.tracks[index];
    EffectTrackState& s = node.tracks[index];
    const float t = node.time;
    const EffectKeyPair k = FindKeyPair(s, t);
    EffectContext& ctx = GetEffectContext();
    switch (r.type) {
    case TRACK_COLOR:
        node.alpha = Clamp01(JitterDown(k.Lerp(0), k.first->f[1]));
        node.red = k.Lerp(2);
        node.green = k.Lerp(3);
        node.blue = k.Lerp(4);
        return true;
    case TRACK_ROTATE:
        for (int a = 0; a < 3; ++a) node.rotation[a] = JitterDown(k.Lerp(a), k.first->f[3 + a]);
        return true;
    case TRACK_SCALE: {
        // One factor blends all three axes between their two limits: limits of 1 and 3 with a
        // factor of 0.5 give 2.
        const float f = Clamp01(JitterDown(k.Lerp(0), k.first->f[1]));
        for (int a = 0; a < 3; ++a) node.scale[a] = k.first->f[2 + a] + (k.first->f[5 + a] - k.first->f[2 + a]) * f;
        return true;
    }
    case TRACK_PARTICLE:
    case TRACK_PARTICLE_B: {
        const float since = t - std::max(s.windowStart, s.lastHandled);
        // The key's rate is particles per tick, so 3 per tick over two ticks makes 6. Below one
        // particle, the time is left to accumulate.
        const double wanted = static_cast<double>(since) * kTicksPerSecond * k.first->i[0];
        if (!(wanted >= 1.0)) return false;
        // Returning true marks the time as handled, so an effect that comes back into view does
        // not release a burst for the time it was hidden.
        if (!inView || (r.type == TRACK_PARTICLE_B && noCull) || ctx.particles == nullptr) return true;
        // More than the pool holds can never be made: the pool hands out what it has.
        const int64_t n = static_cast<int64_t>(std::min(wanted, static_cast<double>(EffectParticlePool::kSlots)));
        for (int64_t i = 0; i < n; ++i) {
            if (r.type == TRACK_PARTICLE)
                ctx.particles->SpawnEmitParticle(r, node, node.position, this);
            else
                ctx.particles->SpawnConvergeParticle(r, node, node.position, this);
        }
        return true;
    }
    case TRACK_SOUND: RunSoundTrack(*this, node, r, s); return true;
    case TRACK_PATH: {
        const float sign = mirror ? -1.0f : 1.0f;
        // Adds to the position that UpdateTree has just reset, so the path value is an offset from
        // the parent and not a velocity.
        node.position = node.position + Vector3{k.Lerp(0), sign * k.Lerp(1), k.Lerp(2)};
        return true;
    }
    case TRACK_SHAKE: RunShakeTrack(node, s, k); return true;
    case TRACK_DEPTH:
        // 50 is also the value that ResetSubtree restores. A continuing key with a mode other than
        // 0 or 1 leaves the offset unchanged.
        if (k.first->continues == 0)
            node.depthOffset = 50.0f;
        else if (k.first->i[0] == 0)
            node.depthOffset = 0.0f;
        else if (k.first->i[0] == 1)
            node.depthOffset = k.first->f[0];
        return true;
    case TRACK_FLASH: {
        const float intensity = Clamp01(JitterDown(k.Lerp(0), k.first->f[1]));
        // Intensity becomes the top byte over the record's 24-bit colour: 0.5 gives 127, or 0x7F.
        const uint32_t colour = (static_cast<uint32_t>(intensity * 255.0f) << 24) | (r.U32(60) & 0xFFFFFF);
        SetScreenFlash(colour, node.position, r.F32(72));
        return true;
    }
    case TRACK_ANIMATE: {
        // A copy, because the position fields may be replaced below and the stored key must stay
        // as loaded.
        EffectKey key = *k.first;
        if (key.continues == 1) {
            if (!s.latch) {
                // Remembers where the node stood when the run of continuing keys began, so it
                // stays there even if its parent moves on.
                if (key.i[0] == 1) {
                    s.drawnOffset = node.position;
                }
                node.frameMode = key.i[1];
                node.animTime = 0.0f;
                CEFIManager* efi = ctx.efiManager;
                const int32_t total = efi ? efi->GetTotalTicks(node.handle) : 0;
                // Modes 3 and 4 play backwards and so start on the last tick; mode 5 starts on the
                // tick named by the key.
                if (node.frameMode == 3 || node.frameMode == 4) node.animTime = static_cast<float>(total - 1) * kTickSeconds;
                if (node.frameMode == 5) node.animTime = static_cast<float>(key.i[2]) * kTickSeconds;
                s.latch = true;
            }
            if (key.i[0] == 1) {
                key.f[0] = s.drawnOffset.x;
                key.f[1] = s.drawnOffset.y;
                key.f[2] = s.drawnOffset.z;
            }
            PlaceNode(node, key);
        } else {
            s.latch = false;
        }
        return true;
    }
    case TRACK_MOVE: MoveNodeToTarget(node, *k.first, k.Lerp(0)); return true;
    case TRACK_TRAIL:
        if (ctx.ribbons && (r.I32(40) == 0 || r.I32(40) == 1)) ctx.ribbons->Emit(r, node, this, GetFrameDeltaTime());
        return true;
    case TRACK_UVSCROLL: {
        const float f = Clamp01(k.Lerp(0));
        node.uOffset = k.first->f[1] + (k.first->f[2] - k.first->f[1]) * f;
        node.vOffset = k.first->f[3] + (k.first->f[4] - k.first->f[3]) * f;
        node.wrap = true;
        return true;
    }
    case TRACK_FILTER: node.filter = k.first->i[0] == 1 ? 2 : 1; return true;
    default: return true;
    }
}

// The playing flag holds back only the node clocks; active nodes with a file go on animating their
// images.
void CEffect::AdvanceTime(float step) {
    for (EffectNode& node : nodes_) {
        const float own = step * node.rate;
        if (playing) node.time += own;
        if (node.HasFile() && node.active) AdvanceFrameTime(node, own);
    }
}

// Negative rates become 0, so a node can stand still but not run backwards.
void CEffect::SetNodeRate(float rate) {
    for (EffectNode& node : nodes_) node.rate = std::max(0.0f, rate);
}

// Modes: 0 loops, 1 plays once and holds the last tick, 2 plays back and forth, 3 loops backwards,
// 4 plays backwards and holds the first tick, 5 stays where it was set. Stopping one tick short of
// the length keeps the time on the last image, since the length itself would wrap to the first.
void CEffect::AdvanceFrameTime(EffectNode& node, float step) {
    CEFIManager* efi = GetEffectContext().efiManager;
    const int32_t total = node.contentKind == 1 && efi ? efi->GetTotalTicks(node.handle) : 0;
    const float b = static_cast<float>(total) * kTickSeconds;
    float& a = node.animTime;
    switch (node.frameMode) {
    case 0:
        a += step;
        if (a >= b) a = b > 0.001f ? a - std::trunc(a / b) * b : 0.0f;
        break;
    case 1:
        a += step;
        if (a >= b) a = b - kTickSeconds;
        break;
    case 2:
        if (node.forward) {
            a += step;
            if (a >= b) {
                node.forward = false;
                a = b - kTickSeconds;
            }
        } else {
            a -= step;
            if (a < 0.0f) {
                a = 0.0f;
                node.forward = true;
            }
        }
        break;
    case 3:
        a -= step;
        if (a < 0.0f) a = b - kTickSeconds;
        break;
    case 4:
        a -= step;
        if (a < 0.0f) a = 0.0f;
        break;
    case 5:
        if (a >= b) a = b - kTickSeconds;
        break;
    default: break;
    }
}

// Works either per node or for the whole instance. The whole-instance test looks only at the root
// and sets inView, which also decides whether RunTrack spawns particles.
void CEffect::UpdateVisibility(bool perNode) {
    if (!IsLoaded()) return;
    if (perNode) {
        CullNodes();
        return;
    }
    EffectNode* root = Root();
    if (root == nullptr) return;
    drawable = true;
    inView = true;
    // The mask contains 0x100, the flag BindModel puts on an effect attached to a model, so such
    // effects stay in view.
    if ((kindFlags & 0x3B0) != 0 || IsUnculledLayer(layer)) return;
    if ((root->record.flags & 2) != 0 || noCull) return;
    if (IsBehindEffectView(root->position, 500.0f)) inView = false;
}

void CEffect::CullNodes() {
    const bool exempt = (kindFlags & 0x230) != 0 || IsUnculledLayer(layer) || noCull;
    const int32_t range = GetEffectViewRange();
    int32_t lookX = -1, lookY = -1;
    const bool haveLook = WorldToCell(GetEffectCamera().lookAt, &lookX, &lookY);
    for (EffectNode& node : nodes_) {
        if (exempt || (node.record.flags & 2) != 0) {
            node.culled = false;
            continue;
        }
        bool near = true;
        int32_t x = -1, y = -1;
        // Distance is counted in cells on each axis separately, so the range covers a square
        // around the look-at point. If either point has no cell, the node counts as near and only
        // the behind-the-view test can cull it.
        if (haveLook && WorldToCell(node.position, &x, &y)) near = std::abs(x - lookX) <= range && std::abs(y - lookY) <= range;
        node.culled = !near || IsBehindEffectView(node.position, 500.0f);
    }
}

// Before loading the position is only stored. Afterwards the root is moved at once, so readers
// need not wait for the next update.
void CEffect::SetPosition(const Vector3& p) {
    position = p;
    if (IsLoaded() && Root() != nullptr) {
        Root()->position = p;
        Root()->origin = p;
    }
}

void CEffect::SetOpacity(float v) {
    if (v < 0.0f)
        opacity = 0.0f;
    else if (!(v < 1.0f))
        opacity = 1.0f;
    else
        opacity = v;
}

// The floor of 0.01 keeps time moving forward, so a start delay still runs out.
void CEffect::SetSpeed(float v) { speed = v > 0.01f ? v : 0.01f; }

bool CEffect::SetVisible(bool v) {
    if (IsLoaded()) {
        visible = v;
        // Hiding cancels a pending show request, which the next Update would otherwise carry out.
        if (!v) showRequest = false;
    } else {
        visibilityWish = v;
    }
    return v;
}

// Writes to the loaded root record, so it needs a loaded root. UpdateTree repeats only on the
// value 1.
bool CEffect::SetRepeat(int32_t v) {
    if (Root() == nullptr || v < 0) return false;
    Root()->record.repeatMode = static_cast<uint32_t>(v);
    return true;
}

// Shifts positions that UpdatePlacement has worked out and leaves the origins alone, so a second
// call without a new placement would add another shift.
void CEffect::SetScreenPosition(const Vector3& p) {
    struct Item {
        int32_t node;
        Vector3 base;
    };
    if (nodes_.empty()) return;
    std::vector<Item> pending{{0, p}};
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        EffectNode& node = nodes_[static_cast<size_t>(item.node)];
        node.position = item.base + (node.position - node.origin);
        if (node.record.sibling >= 0) pending.push_back({node.record.sibling, item.base});
        if (node.record.child >= 0) pending.push_back({node.record.child, node.position});
    }
}

void CEffect::SetTime(float t) {
    for (EffectNode& node : nodes_) {
        node.time = t;
        if (node.HasFile()) node.animTime = t;
    }
}

// Compares names without regard to case and returns the first match. The child is pushed last and
// so taken first, which searches a node's subtree before its siblings.
EffectNode* CEffect::FindNode(const std::string& name) {
    if (!IsLoaded()) return nullptr;
    auto same = [&](const std::string& a) {
        return a.size() == name.size() && std::equal(a.begin(), a.end(), name.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    // Nodes are stored depth first; a nameless node ends its branch.
    std::vector<int32_t> pending;
    if (!nodes_.empty()) pending.push_back(0);
    while (!pending.empty()) {
        const int32_t n = pending.back();
        pending.pop_back();
        EffectNode& node = nodes_[static_cast<size_t>(n)];
        if (node.record.name.empty()) continue;
        if (same(node.record.name)) return &node;
        if (node.record.sibling >= 0) pending.push_back(node.record.sibling);
        if (node.record.child >= 0) pending.push_back(node.record.child);
    }
    return nullptr;
}

// Returns -1 both for a file this effect does not use and for one that failed to load. The name
// must match exactly, including case.
int32_t CEffect::FindDefinition(const std::string& fileName) const {
    auto it = definitions_.find(fileName);
    return it == definitions_.end() ? -1 : it->second;
}
