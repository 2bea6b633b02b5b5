/*
 * Builds and draws ribbons, each a row of cross-sections left behind by a moving effect node. Emit
 * adds one section per call at the front of the slot that belongs to the instance and node, so
 * index 0 is the newest. Update widens and fades the sections, drops spent ones and frees a slot
 * once its last section has run out. Draw joins neighbouring sections with textured quads. A
 * ribbon may outlive its instance: RemoveInstance cuts the link and lets Update finish the fade.
 * All of this runs under the store's lock.
 */
#include "effect/effect_ribbons.h"

#include <cmath>
#include <cstring>
#include <vector>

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

uint32_t SectionColour(const int32_t c[4], float life) {
    // Life scales only the alpha, which is clamped: 200 at life 0.5 gives 100. The other channels
    // are masked to 8 bits.
    const float a = static_cast<float>(c[0]) * life;
    const uint32_t alpha = a <= 0.0f ? 0u : (a >= 255.0f ? 255u : static_cast<uint32_t>(a));
    return (alpha << 24) | ((static_cast<uint32_t>(c[1]) & 0xFF) << 16) | ((static_cast<uint32_t>(c[2]) & 0xFF) << 8) |
           (static_cast<uint32_t>(c[3]) & 0xFF);
}

void Recolour(const RibbonSlot& slot, RibbonSection& s) {
    s.colour[0] = SectionColour(slot.colour[0], s.life);
    s.colour[1] = SectionColour(slot.colour[1], s.life);
}

float Corner(int32_t value, int32_t grid) { return grid > 1 ? static_cast<float>(value - 1) / static_cast<float>(grid - 1) : 0.0f; }

Vector3 Turn(const Vector3& v, const Quaternion& q) { return TransformPoint(v, QuaternionToMatrix(q)); }

struct RibbonVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The draw call passes this size as the stride, and the fields follow the order of the vertex
// format set in Draw: position, colour, one texture coordinate pair.
static_assert(sizeof(RibbonVertex) == 24);

}  // namespace

bool EffectRibbonStore::MakeSection(const EffectTrackRecord& t, const EffectNode& node, CEffect* instance,
                                    RibbonSection* out) {
    out->delay = static_cast<float>(t.I32(44)) * kTickSeconds;
    out->life = t.F32(138);
    const std::string bone0 = t.Text(72, 32);
    // Kind 0 spans the ribbon between two bones, each with an offset turned by that bone's
    // rotation, and fails if either bone is not found. Other kinds store one point and a
    // half-width, and DrawSlot works out the edges.
    if (t.I32(40) == 0) {
        Vector3 p[2];
        Quaternion q[2];
        if (!instance->GetBonePosition(instance->owner, bone0, &p[0], &q[0]) ||
            !instance->GetBonePosition(instance->owner, t.Text(105, 32), &p[1], &q[1]))
            return false;
        out->point[0] = p[0] + Turn({t.F32(48), t.F32(52), t.F32(56)}, q[0]);
        out->point[1] = p[1] + Turn({t.F32(60), t.F32(64), t.F32(68)}, q[1]);
        return true;
    }
    out->halfWidth = t.F32(48);
    // A bone name starting with the digit 0 means no bone: the node's own position is used.
    if (!bone0.empty() && bone0[0] == '0') {
        out->point[0] = node.position;
        return true;
    }
    Vector3 p;
    Quaternion q;
    if (!instance->GetBonePosition(instance->owner, bone0, &p, &q)) return false;
    out->point[0] = p + Turn({t.F32(48), t.F32(52), t.F32(56)}, q);
    return true;
}

void EffectRibbonStore::Emit(const EffectTrackRecord& t, const EffectNode& node, CEffect* instance, float dt) {
    vanta::vntScopedLock guard(lock_);
    RibbonSlot* found = nullptr;
    RibbonSlot* unused = nullptr;
    for (RibbonSlot& slot : slots_) {
        if (slot.inUse && slot.instance == instance && slot.node == &node) {
            found = &slot;
            break;
        }
        // The search goes on past unused slots, since the matching ribbon may come later; the last
        // unused one seen is taken if there is no match.
        if (!slot.inUse) unused = &slot;
    }
    RibbonSection section;
    if (found != nullptr) {
        found->elapsed += dt;
        // On failure nothing is added, and the ribbon keeps the sections it has.
        if (!MakeSection(t, node, instance, &section)) return;
        Recolour(*found, section);
        found->sections.push_front(section);
        return;
    }
    // The section is made before the slot is touched, so a missing bone neither occupies a slot
    // nor takes a definition.
    if (unused == nullptr || !MakeSection(t, node, instance, &section)) return;
    RibbonSlot& slot = *unused;
    slot = RibbonSlot{};
    slot.handle = efi_ != nullptr ? efi_->GetDefinition(node.record.fileName) : -1;
    slot.instance = instance;
    slot.node = &node;
    slot.layer = instance->layer;
    slot.kind = t.I32(40);
    // Widening, fading, texture corners and colours are read once, when the ribbon starts. Later
    // sections take only their points, half-width, delay and life from the track.
    slot.widening = t.F32(198);
    slot.fadeStep = t.F32(202);
    slot.fadeStepGone = t.F32(206);
    const int32_t w = t.I32(142), h = t.I32(146);
    slot.u[0] = Corner(t.I32(150), w);
    slot.u[1] = Corner(t.I32(158), w);
    slot.v[0] = Corner(t.I32(154), h);
    slot.v[1] = Corner(t.I32(162), h);
    for (int c = 0; c < 4; ++c) {
        slot.colour[0][c] = t.I32(166 + 4 * static_cast<size_t>(c));
        slot.colour[1][c] = t.I32(182 + 4 * static_cast<size_t>(c));
    }
    slot.inUse = true;
    Recolour(slot, section);
    slot.sections.push_front(section);
}

// Gives back the definition that Emit took; the reset then makes the slot available for another
// ribbon.
void EffectRibbonStore::FreeSlot(RibbonSlot& slot) {
    if (efi_ != nullptr && slot.handle >= 0) efi_->ReleaseDefinition(slot.handle);
    slot = RibbonSlot{};
}

void EffectRibbonStore::Update(float dt) {
    vanta::vntScopedLock guard(lock_);
    for (RibbonSlot& slot : slots_) {
        if (!slot.inUse || (slot.instance != nullptr && !slot.instance->IsLoaded())) continue;
        for (size_t i = 0; i < slot.sections.size();) {
            RibbonSection& s = slot.sections[i];
            // With the instance gone no section waits any longer, so the whole ribbon begins to
            // fade.
            if (slot.instance == nullptr) s.delay = 0.0f;
            // The newest section keeps its emitted width and starts to widen when another is put
            // in front of it. Growth compounds with each update: a width of 10 at widening 0.1
            // becomes 11, then 12.1.
            if (i > 0) {
                if (slot.kind == 0)
                    s.point[1] = s.point[1] + (s.point[1] - s.point[0]) * slot.widening;
                else
                    s.halfWidth += s.halfWidth * slot.widening;
            }
            if (s.delay > 0.0f) {
                s.delay = std::max(0.0f, s.delay - dt);
            } else if (s.life <= 0.0f) {
                // The last section is not erased but marked with a negative delay, which the test
                // after the loop takes as the sign to free the slot.
                if (slot.sections.size() == 1) {
                    s.delay = -1.0f;
                    break;
                }
                slot.sections.erase(slot.sections.begin() + static_cast<std::ptrdiff_t>(i));
                // The index stays as it is, because the next section has moved into this place.
                continue;
            } else {
                // The step is taken off once per call, not per second: a life of 1 with a step of
                // 0.25 reaches 0 after four calls, and the fifth removes the section.
                s.life = std::max(0.0f, s.life - slot.fadeStep);
            }
            Recolour(slot, s);
            ++i;
        }
        if (slot.sections.size() <= 1 && (slot.sections.empty() || slot.sections.front().delay < 0.0f)) {
            FreeSlot(slot);
            continue;
        }
        slot.elapsed += dt;
    }
}

// With no instance or node the slot can no longer match in Emit, so the ribbon stops growing. It
// fades by its second step value from now on and is drawn without asking for the instance's
// visibility.
void EffectRibbonStore::RemoveInstance(const CEffect* instance) {
    vanta::vntScopedLock guard(lock_);
    for (RibbonSlot& slot : slots_) {
        if (slot.inUse && slot.instance == instance) {
            slot.instance = nullptr;
            slot.node = nullptr;
            slot.fadeStep = slot.fadeStepGone;
        }
    }
}

void EffectRibbonStore::Clear() {
    vanta::vntScopedLock guard(lock_);
    for (RibbonSlot& slot : slots_) {
        if (slot.inUse) FreeSlot(slot);
        slot = RibbonSlot{};
    }
}

void EffectRibbonStore::DrawSlot(const RibbonSlot& slot) {
    // One section has no neighbour to join. The edge calculation also relies on there being two,
    // as it looks back one section at the end of the ribbon.
    if (slot.sections.size() < 2) return;
    const float us[4] = {slot.u[0], slot.u[1], slot.u[1], slot.u[0]};
    const float vs[4] = {slot.v[0], slot.v[0], slot.v[1], slot.v[1]};
    const Vector3 eye = GetEffectCamera().eye;
    // Edge points of each cross-section: kind 0 its two points, kind 1 the
    // point moved by its half-width across the view.
    auto edges = [&](size_t i, Vector3* a, Vector3* b) {
        const RibbonSection& c = slot.sections[i];
        if (slot.kind == 0) {
            *a = c.point[0];
            *b = c.point[1];
            return;
        }
        // The last section has no successor, so the direction from the one before it is carried
        // on: points at 0 and 10 give a next point at 20.
        const Vector3 next = i + 1 < slot.sections.size() ? slot.sections[i + 1].point[0]
                                                          : c.point[0] + (c.point[0] - slot.sections[i - 1].point[0]);
        // The cross product of the ribbon's direction and the line to the eye is at right angles
        // to both, so the strip shows its width to the camera.
        const Vector3 side = Normalize(Cross(next - c.point[0], eye - c.point[0])) * c.halfWidth;
        *a = c.point[0] - side;
        *b = c.point[0] + side;
    };
    // Each pair of neighbours makes one quad of two triangles, so five sections give four quads.
    // The full texture range is repeated on every quad.
    for (size_t i = 0; i + 1 < slot.sections.size(); ++i) {
        Vector3 n0, n1, o0, o1;
        edges(i, &n0, &n1);
        edges(i + 1, &o0, &o1);
        const RibbonSection& n = slot.sections[i];
        const RibbonSection& o = slot.sections[i + 1];
        const RibbonVertex fan[4] = {{n0.x, n0.y, n0.z, n.colour[0], us[0], vs[0]},
                                     {o0.x, o0.y, o0.z, o.colour[0], us[1], vs[1]},
                                     {o1.x, o1.y, o1.z, o.colour[1], us[2], vs[2]},
                                     {n1.x, n1.y, n1.z, n.colour[1], us[3], vs[3]}};
        DrawPrimitiveUPWrapped(gfx::D3DPT_TRIANGLEFAN, 2, fan, sizeof(RibbonVertex));
    }
}

void EffectRibbonStore::Draw(int32_t layer) {
    LockKeeper_DrawAndOwn keeper(&lock_);
    gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return;
    bool statesSet = false;
    for (const RibbonSlot& slot : slots_) {
        if (!slot.inUse || slot.layer != layer) continue;
        if (slot.instance != nullptr &&
            (!slot.instance->updatedThisFrame || !slot.instance->visible || (slot.node && slot.node->culled)))
            continue;
        // The shared states are set only when a first ribbon passes the tests. The world matrix is
        // the identity because the section points are already in world space.
        if (!statesSet) {
            ApplyEffectRenderStates();
            device->SetTransform(gfx::D3DTS_WORLD, gfx::Matrix::Identity());
            SetVertexShaderCached(gfx::D3DFVF_XYZ | gfx::D3DFVF_DIFFUSE | gfx::D3DFVF_TEX1);
            statesSet = true;
        }
        SetEffectBlendMode(efi_ != nullptr ? efi_->GetBlendMode(slot.handle) : 0);
        // The ribbon's running time, not the age of a section, picks the animation frame, so all
        // its quads show the same one.
        const int32_t tick = static_cast<int32_t>(slot.elapsed * kTicksPerSecond);
        SetTextureCached(0, efi_ != nullptr ? efi_->GetTexture(slot.handle, efi_->GetFrameAtTick(slot.handle, tick)) : nullptr);
        DrawSlot(slot);
    }
}
