/*
 * Runs a character's models through loading, swapping, placing, animating and drawing.
 * ApplyPartsDesc turns changed file names into a bit mask, and LoadIntoStaging uses that mask to
 * fill a second set of models while the active set stays drawable. SetStagingReady then marks the
 * set complete, and CommitLoadedModel moves it into the active set under the same Draw lock.
 * Setters write the placement into the character's fields and the body's local transform, and
 * Update carries it into matrices, bones and attached parts. The actual file and motion loading is
 * left to virtual methods that simply fail here.
 */
#include "chara/character.h"

#include "chara/chara_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/fs/client_log.h"
#include "core/thread/lock_manager.h"
#include "data/picture_table.h"
#include "engine3d/math3d.h"
#include "engine3d/model_draw.h"

namespace {

constexpr float kCharacterDegreesToRadians = 0.017453292f;
// The playback mode occupies the low three bits of an animation channel's flags.
constexpr uint32_t kModeBits = 7;

// Serves throughout as the test for a loaded model.
bool HoldsMeshes(const dxModel& model) { return !model.parts.empty(); }

// Replaces only the mode bits and keeps the other flags: flags 0x0B with mode 1 become 0x09.
void WriteModeBits(dxModel& model, uint32_t mode) {
    uint32_t& flags = model.channels[0].flags;
    flags = (flags & ~kModeBits) | (mode & kModeBits);
}

// Copies source into target as the look texts are copied: without force an
// empty source changes nothing; "null" empties a non-empty target.
bool AssignIfChanged(const std::string& source, std::string& target, bool force) {
    // With force an empty source goes on to the comparison below, so it clears a non-empty target
    // and counts as a change.
    if (source.empty() && !force) return false;
    if (source == "null") {
        if (target.empty()) return false;
        target.clear();
        return true;
    }
    if (source == target) return false;
    target = source;
    return true;
}

}  // namespace

// Two digits, zero padded: part 5 gives "s05" and part 26 gives "s26".
std::string PartBoneName(int32_t part) {
    char text[8];
    std::snprintf(text, sizeof text, "s%02d", part);
    return text;
}

// A quaternion holds the sine and cosine of half the angle, so 90 degrees gives about (0, 0.707,
// 0, 0.707).
Quaternion YawQuaternion(float degrees) {
    const float half = degrees * kCharacterDegreesToRadians / 2.0f;
    return Quaternion{0.0f, std::sin(half), 0.0f, std::cos(half)};
}

CCharacter::CCharacter() = default;

// Owners cancel the character's jobs before deleting it (a running one is
// waited for there); what is still queued is dropped here. A character that
// never posted a job does not reach for the job manager, which may be gone
// when static characters are destroyed.
CCharacter::~CCharacter() {
    if (jobPosted_) CancelCharaJobs(this, false);
}

// Visits the staging set as well as the active one, so releasing and restoring render contexts
// also covers models still waiting for their swap.
template <typename Fn>
void CCharacter::ForEachModel(Fn&& fn) {
    fn(body_);
    for (CToonModel& part : parts_) fn(part);
    fn(stagingBody_);
    for (CToonModel& part : stagingParts_) fn(part);
}

bool CCharacter::LoadModel(dxModel*) { return false; }
bool CCharacter::LoadPart(int32_t, dxModel*) { return false; }
bool CCharacter::ApplyMotion(float) { return false; }
bool CCharacter::LoadPlaceholderModel(uint32_t) { return false; }

void CCharacter::AddCollisionBox(dxModel* model) { AddStandingBox(model != nullptr ? model : &body_, 70.0f); }

void CCharacter::AddStandingBox(dxModel* model, float centreHeight) {
    // A model that already has a box keeps it, so the repeated calls made by each load do not pile
    // up boxes.
    if (model->CollisionBoxCount() > 0) return;
    dxOrientedBox box;
    box.centre = {0.0f, centreHeight, 0.0f};
    box.size = {70.0f, 140.0f, 70.0f};
    box.axis[0] = {1, 0, 0};
    box.axis[1] = {0, 1, 0};
    box.axis[2] = {0, 0, 1};
    model->AddCollisionBox(box, 0);
}

// The requested name is kept even when the motion cannot be played, which lets RestartMotion try
// it again later.
bool CCharacter::SetMotionName(const std::string& name, float blendMs) {
    requestedMotion_ = name;
    motionBlend_ = blendMs;
    ApplyMotionWithRollback(blendMs);
    return true;
}

// ApplyMotion receives no name, so the new one must be in motionName_ before the call and is put
// back when the call fails.
bool CCharacter::ApplyMotionWithRollback(float blendMs) {
    const std::string previous = motionName_;
    motionName_ = requestedMotion_;
    if (!ApplyMotion(blendMs)) {
        motionName_ = previous;
        return false;
    }
    // The mode is written again once the motion is in place, then a zero-second update refreshes
    // the pose without advancing time.
    SetMotionMode(motionMode_);
    Update(0.0f);
    motionCounters_.fill(0);
    return true;
}

// Returns one event per call; a part's event waits as long as the body still has one.
bool CCharacter::PopModelEvent(CToonModel::Event* out) {
    if (body_.PopMotionEvent(out)) return true;
    for (CToonModel& part : parts_)
        if (part.PopMotionEvent(out)) return true;
    return false;
}

void CCharacter::AddToDrawList(dxModelDrawList& list, const Vector3& eye) {
    const auto add = [&](CToonModel& model) {
        if (!HoldsMeshes(model) || (model.flags & dxModel::kHidden) != 0) return;
        const Vector3 d = model.decomposed.position - eye;
        list.Add(&model, std::sqrt(Dot(d, d)));
    };
    // Without a loaded body no part is queued either. A body that is merely hidden does not stop
    // its parts, since each model's hidden flag is tested separately.
    if (!HoldsMeshes(body_)) return;
    add(body_);
    for (CToonModel& part : parts_) add(part);
}

void CCharacter::SetShowFlag(int32_t code) {
    showCode_ = code;
    ShowModelEffects();
}

// For each body or part, the staging model's effect gets the code when that model holds meshes,
// otherwise the active one's does. A negative instance id means there is no effect to tell.
void CCharacter::ShowModelEffects() {
    dxModelEffects* effects = GetEffectManager();
    if (effects == nullptr) return;
    const int32_t code = showCode_;
    const auto give = [&](const CToonModel& staging, const CToonModel& active) {
        const int32_t instance = HoldsMeshes(staging) ? staging.effectInstanceId : active.effectInstanceId;
        if (instance >= 0) effects->SetInstanceShowCode(instance, code);
    };
    give(stagingBody_, body_);
    for (size_t i = 0; i < parts_.size(); ++i) give(stagingParts_[i], parts_[i]);
}

// Resets fields only: the loaded models and the body's local transform are not touched here.
void CCharacter::Reset() {
    position_ = {};
    objectId_ = -1;
    typeId_ = -1;
    bodyId_ = 0;
    targetRotation_ = currentRotation_ = Quaternion{0, 0, 0, 1};
    scale_ = {1, 1, 1};
    cellY_ = -1;
    secondCellY_ = -1;
    angleX_ = direction_ = angleZ_ = 0;
    alpha_ = 0;
    scaleTarget_ = scaleStart_ = 1;
    // A zero duration makes GetCurrentScale return the target directly, without dividing.
    scaleElapsed_ = scaleDuration_ = 0;
    motionName_ = "111";
    motionCounters_.fill(0);
    motionSpeed_ = 1.0f;
    motionMode_ = 3;
    name_.clear();
    for (std::string& n : modelNames_) n.clear();
    for (std::string& n : partNames_) n.clear();
    weaponType_ = 0;
}

// Empties all seven model names, whereas ClearModelNames keeps the four extra ones. With the body
// id at 0, the next positive body type counts as a change.
void CCharacter::ClearPartNames() {
    for (std::string& n : modelNames_) n.clear();
    for (std::string& n : partNames_) n.clear();
    bodyId_ = 0;
}

void CCharacter::ClearModelNames() {
    for (size_t i = 0; i < 3; ++i) modelNames_[i].clear();
    for (std::string& n : partNames_) n.clear();
    bodyId_ = 0;
}

// Clears both sets, while UnloadModels clears only the active one and leaves a pending load in
// place.
void CCharacter::Release() {
    UnloadModels();
    for (CToonModel& part : stagingParts_) part.Clear();
    stagingBody_.Clear();
}

void CCharacter::UnloadModels() {
    for (CToonModel& part : parts_) part.Clear();
    body_.Clear();
}

// The flag is raised last, so a commit cannot pick up a half-filled set. It is raised after a
// failed load too, which is why CommitLoadedModel also checks for meshes.
void CCharacter::ReloadModel(uint32_t mask) {
    LoadIntoStaging(mask);
    SetStagingReady(true);
}

void CCharacter::ReleaseRenderContexts() {
    ForEachModel([](CToonModel& m) { m.ReleaseContexts(); });
}

void CCharacter::RestoreRenderContexts() {
    ForEachModel([](CToonModel& m) { m.RestoreContexts(); });
}

// The order matters: parts hang on the body's bones, so the body is placed and posed before the
// parts' matrices are computed.
void CCharacter::Update(float seconds) {
    UpdateBodyTransform();
    AnimateBody(seconds, true);
    UpdatePartTransforms();
    AnimateParts(seconds, true);
}

void CCharacter::UpdateBodyTransform() {
    body_.UpdateWorldMatrix();
    body_.UpdateCollisionBoxes();
    body_.Animate(0.0f, true, false);
}

void CCharacter::UpdatePartTransforms() {
    for (CToonModel& part : parts_)
        if (HoldsMeshes(part)) part.UpdateWorldMatrix();
}

void CCharacter::AnimateBody(float seconds, bool updateBones) {
    const Quaternion& c = currentRotation_;
    const Quaternion& t = targetRotation_;
    if (c.x != t.x || c.y != t.y || c.z != t.z || c.w != t.w) {
        // Covers a share of the remaining turn, so the turn slows as it nears the target: a 0.05 s
        // step covers 20 percent, and a step of 0.25 s or more lands on it. Motion speed does not
        // affect turning.
        currentRotation_ = QuaternionSlerp(c, t, std::min(4.0f * seconds, 1.0f));
        body_.local.rotation = currentRotation_;
    }
    body_.Animate(seconds * motionSpeed_, updateBones, true);
}

// Parts advance by the same speed-scaled time as the body, which keeps them in step with it.
void CCharacter::AnimateParts(float seconds, bool updateBones) {
    for (CToonModel& part : parts_)
        if (HoldsMeshes(part)) part.Animate(seconds * motionSpeed_, updateBones, true);
}

void CCharacter::SetPosition(float x, float y, float z) {
    position_ = {x, y, z};
    body_.local.position = position_;
}

// A smooth turn only stores the target; AnimateBody then moves the current rotation towards it.
void CCharacter::SetCharaRotation(const Quaternion& q, bool smooth) {
    targetRotation_ = q;
    if (smooth) return;
    currentRotation_ = q;
    body_.local.rotation = q;
}

void CCharacter::SetCharaDirection(float degrees, bool keepRotation) {
    direction_ = degrees;
    if (keepRotation) return;
    SetCharaRotation(YawQuaternion(degrees), false);
}

void CCharacter::SetScaleVec(float x, float y, float z) {
    scale_ = {x, y, z};
    body_.local.scale = scale_;
}

CToonModel* CCharacter::GetPartModel(int32_t part) {
    if (part < 0 || part >= kCharaPartCount) return nullptr;
    return &parts_[static_cast<size_t>(part)];
}

const std::string& CCharacter::GetPartName(int32_t part) const {
    static const std::string kEmpty;
    if (part < 0 || part >= kCharaPartCount) return kEmpty;
    return partNames_[static_cast<size_t>(part)];
}

// An out-of-range part yields 0, the same as no change. Part 0 reports 0x8 and part 26 reports
// 0x20000000.
uint32_t CCharacter::SetPartName(int32_t part, const std::string& name, bool force) {
    if (part < 0 || part >= kCharaPartCount) return 0;
    return AssignIfChanged(name, partNames_[static_cast<size_t>(part)], force) ? PartBit(part) : 0;
}

// Stores the text as it is: "null" and empty names get no special treatment, and no change is
// reported.
void CCharacter::AssignPartName(int32_t part, const std::string& name) {
    if (part >= 0 && part < kCharaPartCount) partNames_[static_cast<size_t>(part)] = name;
}

// Numbers start at 1, so number 1 reads index 0; others outside 1 to 7 give a shared empty string.
const std::string& CCharacter::GetModelName(int32_t number) const {
    static const std::string kEmpty;
    if (number < 1 || number > static_cast<int32_t>(modelNames_.size())) return kEmpty;
    return modelNames_[static_cast<size_t>(number - 1)];
}

void CCharacter::SetModelName(int32_t number, const std::string& name) {
    if (number >= 1 && number <= static_cast<int32_t>(modelNames_.size()))
        modelNames_[static_cast<size_t>(number - 1)] = name;
}

// The mask tells the load what to fetch: a new name3 together with a new part 2 gives 0x2 | 0x20 =
// 0x22. A changed extra name reports the model name bit, so it reloads the body.
uint32_t CCharacter::ApplyPartsDesc(const CharaPartsDesc& desc, bool force) {
    uint32_t mask = 0;
    if ((force || !desc.modelName.empty()) && AssignIfChanged(desc.modelName, modelNames_[0], force))
        mask |= kModelNameBit;
    if (AssignIfChanged(desc.name3, modelNames_[1], force)) mask |= kSubModel1Bit;
    if (AssignIfChanged(desc.name4, modelNames_[2], force)) mask |= kSubModel2Bit;
    for (int32_t i = 0; i < kCharaExtraModelNames; ++i)
        if (AssignIfChanged(desc.extraNames[i], modelNames_[static_cast<size_t>(3 + i)], force)) mask |= kModelNameBit;
    for (int32_t n = 0; n < kCharaPartCount; ++n) mask |= SetPartName(n, desc.partNames[n], force);
    // A body type of zero or less means no change, even with force.
    if (desc.bodyType > 0 && desc.bodyType != bodyId_) {
        bodyId_ = desc.bodyType;
        mask |= kBodyIdBit;
    }
    return mask;
}

void CCharacter::SetMotionMode(int32_t mode) {
    motionMode_ = mode;
    WriteModeBits(body_, static_cast<uint32_t>(mode));
    // Parts always get bit 2 as well: mode 1 leaves the body at 1 but puts the parts at 3, so they
    // loop while the body plays once.
    for (CToonModel& part : parts_) WriteModeBits(part, (static_cast<uint32_t>(mode) & kModeBits) | 2u);
}

uint32_t CCharacter::GetAnimFlags() const { return body_.channels[0].flags; }

void CCharacter::StartScaleChange(float target, float durationMs) {
    // The new change starts from the previous target, not from the value reached so far.
    scaleStart_ = scaleTarget_;
    scaleTarget_ = target;
    scaleElapsed_ = 0;
    scaleDuration_ = durationMs;
}

void CCharacter::AdvanceScaleChange(float seconds) {
    // Seconds become milliseconds, and the cap keeps the scale from running past its target.
    scaleElapsed_ = std::min(scaleElapsed_ + seconds * 1000.0f, scaleDuration_);
}

// Interpolates linearly: from 1 to 2 over 500 ms, 100 ms in, gives 1.2. It only computes the
// value; the body's scale is written by SetScaleVec.
float CCharacter::GetCurrentScale() const {
    if (scaleDuration_ > 0) return scaleStart_ + (scaleTarget_ - scaleStart_) * scaleElapsed_ / scaleDuration_;
    return scaleTarget_;
}

void CCharacter::SetAlpha(float alpha) {
    alpha_ = alpha;
    const auto write = [alpha](CToonModel& model) {
        for (auto& part : model.parts) part->alpha = alpha;
    };
    write(body_);
    for (CToonModel& part : parts_) write(part);
}

void CCharacter::SetStagingReady(bool ready) {
    // Takes the lock that CommitLoadedModel holds, so the flag cannot change in the middle of a
    // swap.
    LockKeeper_Draw lock;
    stagingReady_.exchange(ready);
}

void CCharacter::LoadIntoStaging(uint32_t mask) {
    PrepareActiveForLoad();
    LoadIntoStaging(mask, SnapshotTransform());
}

void CCharacter::PrepareActiveForLoad() {
    body_.ownerId = objectId_;
    for (CToonModel& part : parts_) part.ownerId = objectId_;
    AddCollisionBox(&body_);
}

CCharacter::StagingTransform CCharacter::SnapshotTransform() const {
    // Takes the target rotation, so the staging body faces where a turn still in progress will
    // end.
    return StagingTransform{objectId_, position_, targetRotation_, scale_};
}

// Works from the transform passed in rather than the live placement, which the main thread may be
// changing meanwhile.
void CCharacter::LoadIntoStaging(uint32_t mask, const StagingTransform& transform) {
    stagingBody_.ownerId = transform.objectId;
    for (CToonModel& part : stagingParts_) part.ownerId = transform.objectId;
    bool bodyUsable = true;
    if ((mask & (kModelNameBit | kSubModel1Bit | kSubModel2Bit | kBodyIdBit)) != 0) {
        // A failed load counts as unusable only if the staging body is empty; meshes already there
        // are kept and still get their parts.
        if (!LoadModel(&stagingBody_) && !HoldsMeshes(stagingBody_)) {
            stagingBody_.Clear();
            bodyUsable = false;
        } else {
            AddCollisionBox(&stagingBody_);
        }
    }
    // Parts need the staging body's bones, so a mask with part bits alone loads nothing unless
    // that body already holds meshes.
    if (bodyUsable && HoldsMeshes(stagingBody_) && (mask & kAllPartBits) != 0)
        for (int32_t n = 0; n < kCharaPartCount; ++n) LoadStagingPart(n, mask);
    if (HoldsMeshes(stagingBody_)) {
        stagingBody_.local.position = transform.position;
        stagingBody_.local.rotation = transform.rotation;
        stagingBody_.local.scale = transform.scale;
        stagingBody_.Update(0.0f, true, true);
    }
    stagingLoaded_ = true;
}

// A failure costs only this part: when its file does not load or the body refuses the attachment,
// the model is emptied and the other parts go on.
void CCharacter::LoadStagingPart(int32_t part, uint32_t mask) {
    if ((mask & PartBit(part)) == 0) return;
    CToonModel& model = stagingParts_[static_cast<size_t>(part)];
    const std::string& name = partNames_[static_cast<size_t>(part)];
    if (name.empty()) {
        if (HoldsMeshes(model)) model.Clear();
        return;
    }
    if (!LoadPart(part, &model)) {
        WriteClientLogF(1, 0, "ID=%d Type=%d failed load parts[%s] \n", objectId_, typeId_, name.c_str());
        model.Clear();
        return;
    }
    if (!stagingBody_.AttachChild(PartBoneName(part), &model)) model.Clear();
}

bool CCharacter::CommitLoadedModel() {
    LockKeeper_Draw lock;
    if (!stagingReady_.load() || !HoldsMeshes(stagingBody_)) return false;
    // Slot 0 keeps the body's playback time and slot i + 1 that of part i, saved before the swap
    // replaces the channels.
    std::array<float, 1 + kCharaPartCount> times{};
    times[0] = body_.channels[0].time;
    for (size_t i = 0; i < parts_.size(); ++i) times[i + 1] = parts_[i].channels[0].time;
    body_.TakeFrom(stagingBody_);
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i].TakeFrom(stagingParts_[i]);
    // The parts were attached to the staging body, so they must be attached again to the active
    // one, after it has taken over the new model.
    for (size_t i = 0; i < parts_.size(); ++i) {
        CToonModel& part = parts_[i];
        if (!HoldsMeshes(part)) continue;
        if (!body_.AttachChild(PartBoneName(static_cast<int32_t>(i)), &part)) part.Clear();
    }
    // Lowered while the lock is still held, so the same set is not swapped in twice.
    stagingReady_.exchange(false);
    placeholderShown_ = false;
    // The new models have not played the current motion yet, so it is applied without a blend and
    // the mode bits are written again.
    ApplyMotion(0.0f);
    SetMotionMode(motionMode_);
    for (CToonModel& part : parts_) part.Update(0.0f, true, false);
    // Restored last, after the calls above that may move the times, so the motion carries on where
    // the old models were.
    body_.channels[0].time = times[0];
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i].channels[0].time = times[i + 1];
    return true;
}
