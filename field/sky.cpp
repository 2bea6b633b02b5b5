/*
 * Keeps a map's sky, a dome with up to three turning layers, and draws it around the camera. A
 * record is read from bytes, Setup loads its models, Update turns the layers and Draw renders them
 * with a far plane of their own. The record outlives the models when device objects are deleted,
 * so RestoreDeviceObjects can load the same sky again. Models, record and published pointer are
 * shared under one recursive mutex, while the slow model loading runs before LoadModels takes it.
 */
#include "field/sky.h"

#include <cmath>

#include "chara/chara_load_parser.h"
#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_draw.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "engine3d/le_read.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "platform/gfx/d3d_constants.h"

namespace {

constexpr float kSkyFar = 300000.0f;
// The kind flags of the effect a dome description attaches.
constexpr uint32_t kDomeEffectKind = 0x200;
constexpr float kSkyPi = 3.14159265358979f;

// Ends at the first zero byte or at the full width, so a name filling its field needs no
// terminator. The caller must make sure that at + width lies within the bytes.
std::string FixedName(std::span<const uint8_t> bytes, size_t at, size_t width) {
    std::string name;
    for (size_t i = 0; i < width && bytes[at + i] != 0; ++i) name.push_back(static_cast<char>(bytes[at + i]));
    return name;
}

// Rotation a, then b (both unit quaternions).
Quaternion Then(const Quaternion& a, const Quaternion& b) {
    // The Hamilton product b * a; the order of the factors matters.
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

// A zero quaternion has no direction to keep, so the default one is returned instead of dividing
// by zero.
Quaternion Normalised(const Quaternion& q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0.0f ? Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : Quaternion{};
}

bool HoldsGeometry(const dxModel& model) { return !model.parts.empty(); }

bool LoadSkyModel(CVyrBaseModel& model, const std::string& name) {
    return CCharaLoadParser::Client().LoadModel(&model, name + ".txt", false, 0, 0, false);
}

// The effect a dome description attaches belongs to the sky: it is marked
// with the sky's kind so that it is told apart from the effects of the
// characters and the map.
void MarkDomeEffect(const CVyrBaseModel& dome) {
    // A dome whose id finds no effect has nothing to mark.
    if (CEffect* effect = CEffectManager::Instance().FindEffect(dome.effectInstanceId))
        effect->kindFlags = kDomeEffectKind;
}

// Hands the model its distance from the eye, measured to its decomposed position.
void DrawModel(dxModel& model, const Vector3& eye) {
    model.Draw(Length(model.decomposed.position - eye), nullptr);
}

}  // namespace

// Input that is too short is refused before any field changes. The offsets fit names of 64 bytes:
// four names fill 0 to 255, three little-endian floats follow at 256, the glare name at 268 and
// the flag byte at 332.
bool SkyRecord::Read(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSize) return false;
    dome = FixedName(bytes, 0, kNameBytes);
    for (size_t i = 0; i < 3; ++i) {
        layers[i] = FixedName(bytes, kNameBytes * (i + 1), kNameBytes);
        speeds[i] = le::F32(bytes, 256 + 4 * i);
    }
    glare = FixedName(bytes, 268, kNameBytes);
    flags = bytes[332];
    return true;
}

SkyRecord SkyRecord::Default() {
    SkyRecord r;
    r.dome = "dome_sky00";
    r.layers = {"dome_cloud00_01", "dome_cloud00_02", "dome_cloud00_03"};
    // Degrees per second, as Update uses them: at 0.5 a full turn takes 720 seconds.
    r.speeds = {0.1f, 0.3f, 0.5f};
    return r;
}

SkyMgr::SkyMgr() { SetOwned(false); }

SkyMgr::~SkyMgr() { ReleaseModels(); }

// Takes no lock itself; Clear and DeleteDeviceObjects call it with the mutex held. The published
// pointer refers to the dome, so the two must go together.
void SkyMgr::ReleaseModels() {
    dome_.reset();
    published_ = nullptr;
    for (auto& layer : layers_) layer.reset();
}

// Builds everything in local variables and swaps it in at the end, so a dome that fails to load
// leaves the current sky untouched. A layer that fails is merely absent, and the others keep their
// index, which ties each to its speed.
bool SkyMgr::LoadModels(const SkyRecord& source) {
    auto dome = std::make_unique<CVyrBaseModel>();
    if (!LoadSkyModel(*dome, source.dome)) return false;
    MarkDomeEffect(*dome);
    std::array<std::unique_ptr<CVyrBaseModel>, 3> layers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (source.layers[i].empty()) continue;
        auto layer = std::make_unique<CVyrBaseModel>();
        if (LoadSkyModel(*layer, source.layers[i])) layers[i] = std::move(layer);
    }
    const int32_t kind = MapKindOfId(CFieldMap::Instance().GetCurrentMapId());
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    dome_ = std::move(dome);
    // Set under the same lock as the dome, so GetPublishedDome cannot return the dome just
    // replaced.
    published_ = (kind == 9 || kind == 12) ? dome_.get() : nullptr;
    layers_ = std::move(layers);
    return true;
}

// The models of the record, or of the default sky for an empty dome name;
// the record they came from is kept.
bool SkyMgr::LoadAndStore(const SkyRecord& record) {
    const SkyRecord source = record.dome.empty() ? SkyRecord::Default() : record;
    // The record is stored only after the models are in place, so a failed load keeps the old one.
    if (!LoadModels(source)) return false;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    record_ = source;
    return true;
}

// Clears first, so a failed load ends with no sky and an empty record. A record without the sky
// flag counts as success: it is kept, nothing is loaded, and Draw returns early.
bool SkyMgr::Setup(const SkyRecord& record) {
    Clear();
    if ((record.flags & SkyRecord::kSkyGiven) == 0) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        record_ = record;
        return true;
    }
    return LoadAndStore(record);
}

void SkyMgr::Clear() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ReleaseModels();
    record_ = SkyRecord{};
}

void SkyMgr::Update(float seconds) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (dome_) {
        dome_->local.position = {0, 0, 0};
        dome_->Update(seconds, true, true);
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        CVyrBaseModel* layer = layers_[i].get();
        if (layer == nullptr || !HoldsGeometry(*layer)) continue;
        // Degrees per second turned into radians for this step: speed 0.5 over 2 seconds is 1
        // degree, about 0.01745.
        const float a = record_.speeds[i] * (kSkyPi / 180.0f) * seconds;
        // A turn about the y axis, built from the half angle.
        const Quaternion turn{0.0f, std::sin(a / 2.0f), 0.0f, std::cos(a / 2.0f)};
        // Normalised before each step, or rounding errors would pile up over many frames and
        // distort the layer.
        layer->local.rotation = Then(Normalised(layer->local.rotation), turn);
        layer->local.position = {0, 0, 0};
        layer->Update(seconds, true, true);
    }
}

void SkyMgr::Draw() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    platform::gfx::Device* device = GetEngineDevice();
    if (device == nullptr || !dome_) return;
    const dxCamera& own = GetMainCamera().GetViewRecord();
    // A copy, so the main camera's own far plane is not changed; its matrices must be rebuilt
    // before it is applied.
    dxCamera far = own;
    far.farZ = kSkyFar;
    far.UpdateMatrices();
    ApplyCamera(far);
    uint32_t fog = 0;
    // Saved to be put back after the sky. Fog is off meanwhile, since at the sky's distance it
    // could hide the models.
    device->GetRenderState(platform::gfx::D3DRS_FOGENABLE, &fog);
    SetRenderStateCached(platform::gfx::D3DRS_FOGENABLE, 0);
    SetCommonShaderConstants(far.nearZ, far.farZ);
    DrawModel(*dome_, own.position);
    // Drawn after the dome and in index order, so that the layers come over it.
    for (auto& layer : layers_) {
        if (layer && HoldsGeometry(*layer)) DrawModel(*layer, own.position);
    }
    SetRenderStateCached(platform::gfx::D3DRS_FOGENABLE, fog);
    // The camera and the shader's depth range are restored together, or later drawing would go on
    // with the sky's far plane.
    ApplyCamera(own);
    SetCommonShaderConstants(own.nearZ, own.farZ);
}

// Works on a copy of the record, so the mutex is not held during loading. Without the sky flag
// there is nothing to restore, and that is a success.
bool SkyMgr::RestoreDeviceObjects() {
    const SkyRecord stored = GetRecord();
    return (stored.flags & SkyRecord::kSkyGiven) == 0 || LoadAndStore(stored);
}

// Keeps the models and gives up only their contexts, unlike DeleteDeviceObjects.
bool SkyMgr::InvalidateDeviceObjects() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (dome_) dome_->ReleaseContexts();
    for (auto& layer : layers_) {
        if (layer) layer->ReleaseContexts();
    }
    return true;
}

bool SkyMgr::DeleteDeviceObjects() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ReleaseModels();
    return true;
}

SkyRecord SkyMgr::GetRecord() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return record_;
}

bool SkyMgr::HasDome() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return dome_ != nullptr;
}

// Counts loaded layers, including those without geometry, which Update and Draw skip.
int32_t SkyMgr::LayerCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int32_t n = 0;
    for (const auto& layer : layers_) n += layer != nullptr ? 1 : 0;
    return n;
}

int32_t SkyMgr::GetDomeEffectInstance() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return dome_ ? dome_->effectInstanceId : -1;
}

// The lock ends with the return, so the pointer is good only until the sky is next loaded, cleared
// or deleted.
CVyrBaseModel* SkyMgr::GetPublishedDome() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return published_;
}

Quaternion SkyMgr::GetLayerRotation(int32_t layer) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // An index outside 0 to 2 or an absent layer gives the default rotation.
    if (layer < 0 || layer >= 3 || !layers_[static_cast<size_t>(layer)]) return {};
    return layers_[static_cast<size_t>(layer)]->local.rotation;
}
