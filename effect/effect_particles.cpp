/*
 * Spawns, moves, ages and draws effect particles of two kinds: emitted ones that fly freely and
 * converging ones that are pulled towards a centre. A spawn moves a slot index from the free queue
 * to the active list and fills the slot from the track record; Update advances the active slots
 * and returns expired ones to the queue. Draw then groups the visible particles by blend mode for
 * the 3D pass, while DrawInstanceParticles writes those of one instance into a 2D list. One lock
 * guards the slots and both index lists. An instance must be detached before it or its nodes are
 * destroyed, because particles keep plain pointers to both.
 */
#include "effect/effect_particles.h"

#include <algorithm>
#include <cmath>

#include "core/thread/lock_manager.h"
#include "effect/base_efi.h"
#include "effect/effect.h"
#include "effect/effect_context.h"
#include "effect/effect_draw.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/math3d.h"
#include "platform/gfx/d3d_constants.h"

namespace gfx = platform::gfx;

namespace {

constexpr float kDegree = 0.017453292f;

// Emitter parameter blocks start at offset 32 of the track record.
constexpr size_t kBlock = 32;

Vector3 Vec(const EffectTrackRecord& t, size_t at) {
    return {t.F32(kBlock + at), t.F32(kBlock + at + 4), t.F32(kBlock + at + 8)};
}

// With the flag set the value is drawn between the two bounds; otherwise the first bound is used
// as it stands.
float DrawnFloat(const EffectTrackRecord& t, size_t flagAt, size_t valueAt, size_t otherAt) {
    const float value = t.F32(kBlock + valueAt);
    return t.I32(kBlock + flagAt) != 0 ? RandomRange(t.F32(kBlock + otherAt), value, 100.0f) : value;
}

// Radius and height of converging particles: a flag of 1 draws between the bounds.
float DrawnExtent(const EffectTrackRecord& t, size_t flagAt) {
    const float value = t.F32(kBlock + flagAt + 4);
    const float other = t.F32(kBlock + flagAt + 8);
    if (t.I32(kBlock + flagAt) != 1) return value;
    // The draw is made in whole hundredths: bounds 2.5 and 1.0 give a width of 150, and the drawn
    // integer is scaled back by 0.01 and added to 1.0.
    const double width = static_cast<double>(value - other) * 100.0;
    // The limit keeps the cast in range. A width that is too large, or not a number, becomes 0 and
    // so yields the second bound.
    const int64_t w = std::fabs(width) < 2e9 ? static_cast<int64_t>(width) : 0;
    if (w <= 0) return other;
    return static_cast<float>(EffectRandOf(w)) * 0.01f + other;
}

float RandomAngle() { return static_cast<float>(EffectRand() % 360) * 3.14f / 180.0f; }

uint32_t Lerp8(int32_t a, int32_t b, float u) { return static_cast<uint32_t>(a + static_cast<int32_t>((b - a) * u)) & 0xFF; }

// A particle without a life counts as fully aged, which avoids dividing by zero.
float AgeFraction(const EffectParticle& p) { return p.life > 0.0f ? p.age / p.life : 1.0f; }

// Emitted particles fade by age; converging ones run from their start to
// their end colour.
uint32_t ParticleColour(const EffectParticle& p) {
    const float u = AgeFraction(p);
    if (p.kind == 0) return (p.colour & 0xFFFFFF) | (EffectParticlePool::EmittedAlpha(u) << 24);
    // The four stored channels are alpha, red, green and blue in that order, packed as ARGB.
    return (Lerp8(p.colourStart[0], p.colourEnd[0], u) << 24) | (Lerp8(p.colourStart[1], p.colourEnd[1], u) << 16) |
           (Lerp8(p.colourStart[2], p.colourEnd[2], u) << 8) | Lerp8(p.colourStart[3], p.colourEnd[3], u);
}

float ParticleSize(const EffectParticle& p) {
    if (p.kind == 0) return p.size;
    const float u = AgeFraction(p);
    // A start of 2 and an end of 6 give 3 at a quarter of the life; the particle's scale then
    // multiplies that.
    return (p.sizeStart + (p.sizeEnd - p.sizeStart) * u) * p.size;
}

}  // namespace

EffectParticlePool::EffectParticlePool() { ResetLocked(); }

void EffectParticlePool::SetEFIManager(CEFIManager* manager) {
    // Definition numbers belong to the manager that issued them, so the slots are emptied before
    // the pointer changes.
    Reset();
    efi_ = manager;
    CreateDrawList();
}

// Callers hold the lock, except the constructor, where no other thread can know the pool yet.
// Afterwards every index is in the free queue and none is active.
void EffectParticlePool::ResetLocked() {
    slots_.fill(EffectParticle{});
    active_.clear();
    active_.reserve(kSlots);
    free_.clear();
    for (size_t i = 0; i < kSlots; ++i) free_.push_back(static_cast<uint16_t>(i));
}

void EffectParticlePool::Reset() {
    vanta::vntScopedLock guard(lock_);
    ResetLocked();
}

void EffectParticlePool::Clear() {
    vanta::vntScopedLock guard(lock_);
    if (efi_ != nullptr) {
        // The definitions go back before the reset, which overwrites their numbers. Slots that
        // Update has freed hold -1 and are passed over.
        for (const EffectParticle& p : slots_) {
            if (p.definition >= 0) efi_->ReleaseDefinition(p.definition);
        }
    }
    ResetLocked();
    drawList_.Release();
}

// The caller must hold the lock. Indices leave at the front of the queue and come back at its end,
// so a freed slot waits behind all others before it is used again. The definition taken here is
// given back by Update at the end of the life, or by Clear.
EffectParticle* EffectParticlePool::TakeSlot(const EffectNode& node, CEffect* owner) {
    if (free_.empty()) return nullptr;
    const uint16_t index = free_.front();
    free_.pop_front();
    active_.push_back(index);
    EffectParticle& p = slots_[index];
    p = EffectParticle{};
    p.alive = true;
    p.visible = true;
    p.noCull = owner != nullptr && owner->noCull;
    p.detailLevel = node.record.detailLevel;
    p.layer = owner != nullptr ? owner->layer : 0;
    // Owner and node are borrowed pointers; DetachInstance clears them when the instance goes.
    p.owner = owner;
    p.node = &node;
    p.origin = node.position;
    p.yaw = node.heading2;
    p.definition = efi_ != nullptr ? efi_->GetDefinition(node.record.fileName) : -1;
    return &p;
}

void EffectParticlePool::SpawnEmitParticle(const EffectTrackRecord& t, const EffectNode& node, const Vector3& base,
                                           CEffect* owner) {
    vanta::vntScopedLock guard(lock_);
    EffectParticle* p = TakeSlot(node, owner);
    if (p == nullptr) return;
    p->kind = 0;
    const Vector3 at = base + node.originOffset;
    // The life is drawn in ticks, cut to a whole number and then stored in seconds, the unit in
    // which Update counts age.
    p->life = std::trunc(RandomRange(static_cast<float>(t.I32(kBlock + 76)), static_cast<float>(t.I32(kBlock + 80)), 0.0f)) * kTickSeconds;
    p->size = t.F32(kBlock + 20);
    const Vector3 lo = Vec(t, 36), hi = Vec(t, 48);
    for (int a = 0; a < 3; ++a) p->velocity[a] = RandomRange(lo[a], hi[a], 100.0f);
    p->fall = t.F32(kBlock + 32);
    p->acceleration = Vec(t, 60);
    // For this kind the fall acts only through the vertical acceleration; Update does not read the
    // field itself.
    p->acceleration.y += p->fall;
    p->spin = RandomRange(t.F32(kBlock + 24) * kDegree, t.F32(kBlock + 28) * kDegree, 100.0f);
    p->colour = t.U32(kBlock + 84);
    const int32_t shape = t.I32(kBlock + 8);
    const float radius = t.F32(kBlock + 12);
    Vector3 position = at;
    // Shapes 1 and 2 scatter in the horizontal plane and shape 3 in all directions, while shape 2
    // also spreads along y. Another shape, or a radius of 0, starts the particle at the base
    // point.
    if (shape >= 1 && shape <= 3 && radius > 0.0f) {
        Vector3 d{static_cast<float>(EffectRand() % 200 - 100), 0.0f, static_cast<float>(EffectRand() % 200 - 100)};
        if (shape == 3) d.y = static_cast<float>(EffectRand() % 200 - 100);
        d = Normalize(d);
        // The distance is drawn in hundredths, so a radius of 1.5 gives a bound of 150. The cap
        // keeps the cast to an integer in range.
        const double bound = static_cast<double>(radius) * 100.0;
        const int64_t r = EffectRandOf(bound < 2e9 ? static_cast<int64_t>(bound) : 2000000000);
        position = at + d * (static_cast<float>(r) * 0.01f);
        const float height = t.F32(kBlock + 16);
        const int32_t h = std::fabs(height) < 2e9f ? static_cast<int32_t>(height) : 0;
        // A height of 10 takes a remainder of 0..9 and shifts it to -5..4 around the base point. A
        // height below 1 is cut to 0 and must be skipped, since the remainder would divide by
        // zero.
        if (shape == 2 && h != 0) position.y += static_cast<float>(EffectRand() % h) - height * 0.5f;
    }
    p->position = position;
    p->start = position;
}

void EffectParticlePool::SpawnConvergeParticle(const EffectTrackRecord& t, const EffectNode& node, const Vector3& base,
                                               CEffect* owner) {
    vanta::vntScopedLock guard(lock_);
    EffectParticle* p = TakeSlot(node, owner);
    if (p == nullptr) return;
    p->kind = 1;
    const Vector3 at = base + node.originOffset;
    const int32_t lifeSteps = t.I32(kBlock + 60) != 0
                                  ? static_cast<int32_t>(RandomRange(static_cast<float>(t.I32(kBlock + 68)),
                                                                     static_cast<float>(t.I32(kBlock + 64)), 0.0f))
                                  : t.I32(kBlock + 64);
    p->life = static_cast<float>(lifeSteps) * kTickSeconds;
    int32_t delaySteps = t.I32(kBlock + 152);
    if (t.I32(kBlock + 148) != 0) {
        const int64_t width = static_cast<int64_t>(t.I32(kBlock + 156)) - delaySteps;
        delaySteps = width > 0 ? static_cast<int32_t>(EffectRandOf(width)) : 0;
    }
    p->delay = static_cast<float>(delaySteps) * kTickSeconds;
    p->spin = DrawnFloat(t, 48, 52, 56);  // kind 1 keeps its scale in the spin slot
    // Update moves this kind by the x component alone, as its speed along the line to the centre;
    // the other two are only stored.
    for (int a = 0; a < 3; ++a) {
        const size_t o = 4 * static_cast<size_t>(a);
        const float v = t.F32(kBlock + 88 + o);
        p->velocity[a] = t.I32(kBlock + 84) != 0 ? RandomRange(t.F32(kBlock + 100 + o), v, 100.0f) : v;
    }
    // In Update x is the gain in speed per tick and z the drag, while y is not read for this kind.
    // The track holds the drag ahead of the y value, hence the order of the offsets.
    p->acceleration.x = DrawnFloat(t, 112, 116, 120);
    p->acceleration.y = DrawnFloat(t, 136, 140, 144);
    p->acceleration.z = DrawnFloat(t, 124, 128, 132);
    p->fall = DrawnFloat(t, 160, 164, 168) * kDegree;  // kind 1 keeps its spin in the fall slot
    p->sizeStart = t.F32(kBlock + 172);
    p->sizeEnd = t.F32(kBlock + 176);
    for (int i = 0; i < 4; ++i) {
        p->colourStart[i] = t.I32(kBlock + 180 + 4 * static_cast<size_t>(i));
        p->colourEnd[i] = t.I32(kBlock + 196 + 4 * static_cast<size_t>(i));
    }
    const float radius = DrawnExtent(t, 24);
    const float height = DrawnExtent(t, 36);
    const int32_t shape = t.I32(kBlock + 8);
    Vector3 offset{};
    // Turning a vector as long as the radius puts the particle on the rim of a circle, or on a
    // sphere's surface for shape 3, and not inside it as for emitted particles.
    if (radius > 0.0f && shape != 0) {
        Matrix4 turn = RotationY(RandomAngle());
        if (shape == 3) turn = Multiply(Multiply(RotationAbout(0, RandomAngle()), RotationAbout(1, RandomAngle())),
                                        RotationAbout(2, RandomAngle()));
        offset = TransformPoint({0.0f, 0.0f, radius}, turn);
    }
    if (shape >= 1 && shape <= 3) offset.y += height;
    // The position is kept relative to the centre, so the pull always aims at zero and the whole
    // group follows when the centre moves.
    p->position = offset;
    p->start = at;
    p->centre = at;
    p->shrinkOnArrival = t.I32(kBlock + 16) == 1;
    p->dieOnArrival = t.I32(kBlock + 20) == 1;
}

void EffectParticlePool::Update(float dt) {
    vanta::vntScopedLock guard(lock_);
    // Speeds, accelerations and spins are per tick while age, life and delay are in seconds, so s
    // is the step in ticks and dt the same step in seconds.
    const float s = dt * kTicksPerSecond;
    std::vector<uint16_t> kept;
    kept.reserve(active_.size());
    for (uint16_t index : active_) {
        EffectParticle& p = slots_[index];
        // While its instance is not loaded a particle is frozen: it neither moves nor ages, and it
        // keeps its slot.
        if (p.owner != nullptr && !p.owner->IsLoaded()) {
            kept.push_back(index);
            continue;
        }
        if (p.kind == 0) {
            // The velocity changes first and the new value moves the particle: speed 2 and
            // acceleration 1 over one tick give speed 3 and a move of 3.
            p.velocity = p.velocity + p.acceleration * s;
            p.position = p.position + p.velocity * s;
            p.rotation += p.spin * s;
        } else {
            // The centre follows the node while the particle is attached; once detached, it stays
            // at its last place.
            if (p.owner != nullptr && p.node != nullptr) p.centre = p.node->position;
            // Spawning leaves the size at 0, so a converging particle has no extent until its
            // first update.
            p.size = p.spin;  // the scale
            p.rotation += p.fall * s;
            // The delay holds back only the pull. The particle already turns and ages, so a life
            // of 2 seconds with a delay of 0.5 leaves 1.5 for the movement.
            if (p.age >= p.delay) {
                // Arrival is noted further down and acted on from the next update. Shrinking takes
                // a tenth of the offset away per tick and sets settled, which ends the pull for
                // good.
                if (p.arrived) {
                    if (p.shrinkOnArrival) {
                        p.position = p.position - p.position * (0.1f * s);
                        p.settled = true;
                    }
                    if (p.dieOnArrival) p.alive = false;
                }
                if (!p.settled) {
                    const float distance = Length(p.position);
                    const Vector3 direction = Normalize(p.position * -1.0f);
                    float& speed = p.velocity.x;
                    speed = speed + p.acceleration.x * s;
                    // Drag takes a share of the speed just raised: speed 2, acceleration 1 and
                    // drag 0.1 give 3 and then 2.7 after one tick.
                    speed -= p.acceleration.z * speed * s;
                    p.position = p.position + direction * (speed * s);
                    // The distance was measured before the move. At distance 2 and speed 2.7 one
                    // tick carries the particle 0.7 past the centre, and halving leaves it 0.35
                    // beyond.
                    if (speed >= distance) {
                        p.position = p.position - p.position * (0.5f * s);
                        p.arrived = true;
                    }
                }
            }
        }
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            // The definition is given back once; setting -1 keeps Clear from releasing it again
            // while the slot lies free.
            if (efi_ != nullptr && p.definition >= 0) efi_->ReleaseDefinition(p.definition);
            p.definition = -1;
            free_.push_back(index);
            continue;
        }
        kept.push_back(index);
    }
    active_ = std::move(kept);
}

// From here on Update no longer waits for the instance to be loaded, and Shown relies on the
// visibility stored last.
void EffectParticlePool::DetachInstance(const CEffect* instance) {
    vanta::vntScopedLock guard(lock_);
    for (EffectParticle& p : slots_) {
        if (p.owner == instance) {
            p.owner = nullptr;
            p.node = nullptr;
        }
    }
}

// Alpha rises over the first fifth of the life, stays full up to 60 percent and falls to 0 at the
// end. Both 10 and 80 percent give about half, 127.
uint32_t EffectParticlePool::EmittedAlpha(float fraction) {
    const float t = fraction * 100.0f;
    float a = 255.0f;
    if (t < 20.0f)
        a = t * 0.05f * 255.0f;
    else if (t >= 60.0f)
        a = (100.0f - t) * 0.025f * 255.0f;
    return a <= 0.0f ? 0u : (a >= 255.0f ? 255u : static_cast<uint32_t>(a));
}

bool EffectParticlePool::Shown(EffectParticle& p, int32_t layer) {
    // The owner's visibility is kept at each draw, so a particle hidden with
    // its instance stays hidden once the stopped instance lets it go.
    if (p.owner != nullptr) p.visible = p.owner->visible;
    // A converging particle that died on arrival stays listed until its
    // life ends, but is no longer drawn.
    if (!p.alive || p.layer != layer || !IsEffectDetailShown(p.detailLevel)) return false;
    if (p.owner != nullptr) {
        // While attached, a particle is drawn only if its instance was updated in this frame and
        // is visible, and its node is not culled.
        if (!p.owner->updatedThisFrame || !p.visible) return false;
        if (p.node != nullptr && p.node->culled) return false;
        return true;
    }
    return p.visible;
}

void EffectParticlePool::DrawParticle(const EffectParticle& p, const Matrix4& billboard) {
    const uint32_t colour = ParticleColour(p);
    const float size = ParticleSize(p);
    // An emitted particle holds a world position, so its origin is taken off before the yaw turns
    // it and added back after. A converging one is already relative to its centre.
    const Vector3 local = p.kind == 0 ? p.position - p.origin : p.position;
    const Vector3 base = p.kind == 0 ? p.origin : p.centre;
    const Vector3 at = base + TransformPoint(local, RotationY(p.yaw));
    // The particle's own rotation comes before the billboard matrix, so it turns within the plane
    // that faces the viewer.
    const Quaternion q = MatrixToQuaternion(Multiply(RotationAbout(2, p.rotation), billboard));
    drawList_.SetOrientation(q.x, q.y, q.z, q.w);
    const int32_t tick = static_cast<int32_t>(p.age * kTicksPerSecond);
    drawList_.SetTexture(efi_ != nullptr ? efi_->GetTextureRecord(p.definition, efi_->GetFrameAtTick(p.definition, tick))
                                         : nullptr);
    drawList_.DrawQuad(at.x, at.y, at.z, size * 0.5f, size * 0.5f, colour);
}

void EffectParticlePool::Draw(int32_t layer) {
    LockKeeper_DrawAndOwn keeper(&lock_);
    if (!drawList_.IsCreated()) return;
    // Grouping by blend mode lets each mode be set once per batch. Particles whose mode lies
    // outside 0..3 are not drawn.
    std::array<std::vector<uint16_t>, 4> buckets;
    for (uint16_t index : active_) {
        EffectParticle& p = slots_[index];
        if (!Shown(p, layer)) continue;
        const int32_t mode = efi_ != nullptr ? efi_->GetBlendMode(p.definition) : 0;
        if (mode >= 0 && mode <= 3) buckets[static_cast<size_t>(mode)].push_back(index);
    }
    if (std::all_of(buckets.begin(), buckets.end(), [](const auto& b) { return b.empty(); })) return;
    Matrix4 billboard;
    // The inverse of the view matrix holds the camera's rotation and position. Clearing the
    // position leaves only the turn towards the viewer.
    if (InvertMatrix(&billboard, DeviceViewMatrix())) billboard.m[3][0] = billboard.m[3][1] = billboard.m[3][2] = 0.0f;
    for (int32_t mode : {1, 2, 3, 0}) {
        const auto& bucket = buckets[static_cast<size_t>(mode)];
        int32_t quads = 0;
        drawList_.Begin();
        drawList_.SetFrameFlags(4);
        ApplyEffectRenderStates();
        SetEffectBlendMode(mode);
        for (uint16_t index : bucket) {
            const EffectParticle& p = slots_[index];
            if (p.noCull) continue;
            DrawParticle(p, billboard);
            // A batch is closed after its 101st quad. The next one sets flags, render states and
            // blend mode again before more quads are added.
            if (++quads > 100) {
                drawList_.End();
                quads = 0;
                drawList_.Begin();
                drawList_.SetFrameFlags(4);
                ApplyEffectRenderStates();
                SetEffectBlendMode(mode);
            }
        }
        drawList_.End();
    }
}

void EffectParticlePool::DrawInstanceParticles(dxDrawList2D& list, const CEffect* instance) {
    LockKeeper_DrawAndOwn keeper(&lock_);
    if (instance == nullptr) return;
    const float sx = instance->scale.x;
    for (int32_t mode : {1, 2, 3, 0}) {
        bool wroteStates = false;
        for (uint16_t index : active_) {
            EffectParticle& p = slots_[index];
            // Passing the particle's own layer makes the layer test succeed, so just the
            // visibility and detail rules decide here.
            if (p.owner != instance || !Shown(p, p.layer)) continue;
            if ((efi_ != nullptr ? efi_->GetBlendMode(p.definition) : 0) != mode) continue;
            if (!wroteStates) {
                WriteEffectBlendMode(list, mode);
                wroteStates = true;
            }
            // Particle positions are taken relative to the instance's screen
            // position, scaled by its scale.
            const Vector3 local = p.kind == 0 ? p.position - instance->position : p.position;
            const float size = ParticleSize(p) * sx;
            const uint32_t colour = ParticleColour(p);
            const int32_t tick = static_cast<int32_t>(p.age * kTicksPerSecond);
            list.SetTexture(efi_ != nullptr ? efi_->GetTextureRecord(p.definition, efi_->GetFrameAtTick(p.definition, tick))
                                            : nullptr);
            const float w = efi_ != nullptr ? static_cast<float>(efi_->GetWidth(p.definition)) : 0.0f;
            const float h = efi_ != nullptr ? static_cast<float>(efi_->GetHeight(p.definition)) : 0.0f;
            // Local y points up and screen y down, hence the minus. With the instance at (100,
            // 100), scale 2, local (10, 20) and a final size of 8, the corner is at (116, 56).
            list.DrawRect(instance->position.x + local.x * sx - size / 2, instance->position.y - local.y * sx - size / 2,
                          size, size, 0, 0, w, h, colour);
        }
    }
    // Puts the list back to plain alpha blending, so that what is added after the particles does
    // not inherit the last mode.
    list.SetRenderState(gfx::D3DRS_SRCBLEND, gfx::D3DBLEND_SRCALPHA);
    list.SetRenderState(gfx::D3DRS_DESTBLEND, gfx::D3DBLEND_INVSRCALPHA);
}
