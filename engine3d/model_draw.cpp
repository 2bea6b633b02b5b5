/*
 * Turns device state and materials into shader constants, and models into draws. dxModel::Draw
 * picks a level for each shown part by distance, finds its pass set and runs the enabled passes
 * through DrawLodPass, which brackets the level's batches with the model's hooks. The draw list
 * instead collects models with Add, and its Flush sends their levels through the render queue.
 * View, fog and light 0 are read from the device at the time of upload, so they must be set before
 * the constants are.
 */
#include "engine3d/model_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model.h"
#include "engine3d/shader_outline.h"

using platform::gfx::D3DRS_AMBIENT;
using platform::gfx::D3DRS_FOGENABLE;
using platform::gfx::D3DRS_FOGEND;
using platform::gfx::D3DRS_FOGSTART;
using platform::gfx::D3DRS_LIGHTING;
using platform::gfx::D3DTS_PROJECTION;
using platform::gfx::D3DTS_VIEW;
using platform::gfx::Device;
using platform::gfx::Light;
using platform::gfx::Material;
using platform::gfx::Matrix;

namespace {

// Direct3D keeps float render states as raw bits in a 32-bit value, so the bits are copied over
// rather than converted as a number.
float StateFloat(Device& device, uint32_t state) {
    uint32_t bits = 0;
    device.GetRenderState(state, &bits);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t CurrentRenderState(Device& device, uint32_t state) {
    uint32_t value = 0;
    device.GetRenderState(state, &value);
    return value;
}


// Once transposed, each of the four registers holds one column of m, so a shader gets one output
// component from one dot product.
void UploadTransposed(uint32_t reg, const Matrix& m) {
    Matrix t;
    Routines().matrixTranspose(&t, &m);
    SetVertexShaderConstantCached(reg, &t.m[0][0], 4);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void SetCommonShaderConstants(float nearZ, float farZ) {
    Device* device = GetEngineDevice();
    if (device == nullptr) return;
    Matrix view = Matrix::Identity(), projection = Matrix::Identity();
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    UploadVertexConstant(model_register::kConstants, 0.0f, 0.5f, 1.0f, 765.01f);
    UploadTransposed(model_register::kView, view);
    Matrix viewProjection;
    Routines().matrixMultiply(&viewProjection, &view, &projection);
    UploadTransposed(model_register::kViewProjection, viewProjection);
    // The camera sits where the inverse view puts the origin, which is row 3 of the inverse. A
    // view that can't be inverted falls back to a default Matrix4.
    Matrix4 inverse;
    if (!AffineInverse(&inverse, FromDeviceMatrix(view))) inverse = Matrix4{};
    UploadVertexConstant(model_register::kCameraPosition, inverse.m[3][0], inverse.m[3][1], inverse.m[3][2], 0.0f);

    float fog[2] = {0.0f, 0.0f};
    const float fogStart = StateFloat(*device, D3DRS_FOGSTART);
    const float fogEnd = StateFloat(*device, D3DRS_FOGEND);
    // Fog becomes a linear pair, factor = distance * x + y, which is 1 at the start and 0 at the
    // end. Start 10 and end 50 give (-0.025, 1.25). With fog off, or a range of 0.001 or less,
    // both stay 0 and nothing is divided by a tiny range.
    if (CurrentRenderState(*device, D3DRS_FOGENABLE) != 0 && fogEnd - fogStart > 0.001f) {
        fog[0] = -1.0f / (fogEnd - fogStart);
        fog[1] = fogEnd / (fogEnd - fogStart);
    }
    float depth[2] = {0.0f, 0.0f};
    // Same form for depth: near 1 and far 101 give (-0.01, 1.01), so 1 at near and 0 at far.
    if (farZ - nearZ > 0.001f) {
        depth[0] = -1.0f / (farZ - nearZ);
        depth[1] = farZ / (farZ - nearZ);
    }
    UploadVertexConstant(model_register::kFogDepth, fog[0], fog[1], depth[0], depth[1]);
}

void SetMaterialShaderConstants(const dxLodMaterial& material) {
    Device* device = GetEngineDevice();
    if (device == nullptr) return;
    const Material& m = material.material;
    const bool lighting = CurrentRenderState(*device, D3DRS_LIGHTING) != 0;
    bool lightOn = false;
    device->GetLightEnable(0, &lightOn);
    Light light;
    // Light 0 is the one light used, and it is read only when both it and lighting are on.
    if (lighting && lightOn) device->GetLight(0, &light);
    const bool lit = lighting && lightOn;

    ::Vector3 direction{};
    if (lit) {
        const ::Vector3 d{light.direction.x, light.direction.y, light.direction.z};
        const float length = Length(d);
        // A zero-length direction stays zero, which avoids dividing by zero.
        if (length > 0.0f) direction = {d.x / length, d.y / length, d.z / length};
    }
    UploadVertexConstant(model_register::kLightDirection, direction.x, direction.y, direction.z, 0.0f);

    float ambient[3] = {m.ambient.r, m.ambient.g, m.ambient.b};
    if (lighting) {
        // The ambient state is packed with red in bits 16-23, then green, then blue: 0x00804020
        // scales red by 128/255, about 0.5. With lighting off the material's ambient is used
        // unscaled.
        const uint32_t colour = CurrentRenderState(*device, D3DRS_AMBIENT);
        ambient[0] *= static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
        ambient[1] *= static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
        ambient[2] *= static_cast<float>(colour & 0xFF) / 255.0f;
    }
    UploadVertexConstant(model_register::kAmbient, Clamp01(ambient[0] + m.emissive.r), Clamp01(ambient[1] + m.emissive.g),
           Clamp01(ambient[2] + m.emissive.b), 0.0f);

    if (lit) {
        // The light scales the colour only; alpha stays the material's own, which dxModel::Draw
        // sets from the part.
        UploadVertexConstant(model_register::kDiffuse, m.diffuse.r * light.diffuse.r, m.diffuse.g * light.diffuse.g,
               m.diffuse.b * light.diffuse.b, m.diffuse.a);
    } else {
        UploadVertexConstant(model_register::kDiffuse, m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a);
    }
    UploadVertexConstant(model_register::kSpecular, m.specular.r, m.specular.g, m.specular.b, m.power);
}

void dxModel::SetVertexShaderConstants(uint32_t, const dxModelLod&, const dxLodMaterial& material) {
    SetMaterialShaderConstants(material);
}

bool DrawLodPass(dxModel& model, const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                 uint32_t passIndex) {
    const dxContextPass& pass = passes[passIndex];
    bool usesVertexShader = false;
    // This comes first because it can refuse the level before any hook has run, and because it
    // decides whether the batches send bone constants or a world transform.
    if (!pass.CanDrawLod(material, model, lod, &usesVertexShader)) return false;
    if (const dxPSCacheObj* pixel = pass.pixelShaderEnabled ? pass.pixelShader.Get() : nullptr)
        model.SetPixelShaderConstants(pixel->handle, lod, material);
    model.BeginPass(lod, material, passes, passIndex);
    lod.Draw(usesVertexShader);
    model.EndPass(lod, material, passes, passIndex);
    return true;
}

bool dxModel::Draw(float distance, const dxContextPasses* passes) {
    if ((flags & kHidden) != 0) return false;
    for (const auto& part : parts) {
        if ((part->flags & dxModelPart::kHidden) != 0) continue;
        const int32_t index = part->SelectLod(distance);
        dxModelLod* lod = index >= 0 ? part->Lod(static_cast<uint32_t>(index)) : nullptr;
        if (lod == nullptr) continue;
        const dxContextCacheObj* context = lod->material.context.Get();
        // The caller's pass set overrides the one in the level's context; a level with neither is
        // skipped.
        const dxContextPasses* set = passes != nullptr ? passes : (context ? &context->passes : nullptr);
        if (set == nullptr) continue;
        dxLodMaterial& material = lod->material;
        // Must be written before SetMaterial and the passes, which take the diffuse alpha from
        // this material.
        material.material.diffuse.a = part->alpha;
        if (Device* device = GetEngineDevice()) device->SetMaterial(material.material);
        material.BindTextures();
        for (uint32_t pass = 0; pass < kContextPasses; ++pass) {
            // A disabled pass is merely skipped, but a pass that refuses the level ends the
            // remaining passes of this part; the next part still draws.
            if (!(*set)[pass].enabled || IsOutlinePassSwitchedOff((*set)[pass], pass)) continue;
            (*set)[pass].Apply();
            if (!DrawLodPass(*this, *lod, material, *set, pass)) break;
        }
    }
    return true;
}

// Swapping in a fresh vector drops any models already listed. Until this is called the capacity is
// 0 and Add drops everything.
bool dxModelDrawList::Reserve(uint32_t entries, uint32_t queueEntries) {
    std::vector<Entry> fresh;
    fresh.reserve(entries);
    entries_.swap(fresh);
    capacity_ = entries;
    return queue.Reserve(queueEntries);
}

// Keeps the bare pointer, so the model has to live until the list is cleared or flushed for the
// last time.
void dxModelDrawList::Add(dxModel* model, float distance) {
    if (model == nullptr || entries_.size() >= capacity_) return;
    entries_.push_back({model, distance});
}

// The entries stay in the list afterwards, so without Clear the next Flush draws them again.
void dxModelDrawList::Flush(const dxContextPasses* passes) {
    if (entries_.empty()) return;
    // std::sort isn't stable: models at equal distances may come out in either order.
    if ((flags & kInsertionOrder) == 0)
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    for (const Entry& entry : entries_) {
        // Emptying and flushing the queue for each model keeps the models in list order. The clear
        // comes before the callback so that anything the callback queues is kept.
        queue.Clear();
        if (callback != nullptr) callback(queue, *entry.model, entry.distance);
        for (const auto& part : entry.model->parts) {
            if ((part->flags & dxModelPart::kHidden) != 0) continue;
            const int32_t index = part->SelectLod(entry.distance);
            if (index >= 0) queue.Add(part->Lod(static_cast<uint32_t>(index)));
        }
        queue.Flush(passes);
    }
}
