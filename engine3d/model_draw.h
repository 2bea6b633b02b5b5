#pragma once
// Drawing models: the constants every model pass shares (camera, fog and
// depth in c0-c20), the per-material lighting constants, the pass loop over
// a level of detail, and the character draw list that draws a batch of
// models nearest first through a render queue.
#include <cstdint>
#include <vector>

#include "engine3d/render_queue.h"

struct dxModel;
class dxModelLod;
struct dxLodMaterial;

// Vertex-shader constant registers of the model passes.
namespace model_register {
inline constexpr uint32_t kConstants = 0;       // (0, 0.5, 1, 765.01)
inline constexpr uint32_t kView = 4;            // 4-7: the view, transposed
inline constexpr uint32_t kViewProjection = 8;  // 8-11: view x projection, transposed
inline constexpr uint32_t kLightDirection = 12;
inline constexpr uint32_t kAmbient = 13;
inline constexpr uint32_t kCameraPosition = 14;
inline constexpr uint32_t kDiffuse = 15;
inline constexpr uint32_t kSpecular = 16;
inline constexpr uint32_t kFogDepth = 20;
inline constexpr uint32_t kEffectTexture = 24;
inline constexpr uint32_t kShadowOrToon = 32;  // 32-35
}  // namespace model_register

// Reads the device's view, projection and fog states and uploads c0, c4-c11,
// c14 and c20 through the cached constant setter.
void SetCommonShaderConstants(float nearZ, float farZ);
// c12, c13, c15 and c16 for the material under the device's lighting.
void SetMaterialShaderConstants(const dxLodMaterial& material);

// The pass's set-up for the level (CanDrawLod), pixel-shader constants, the
// model's pass hooks around the level's batches. False when the set-up
// refused the level.
bool DrawLodPass(dxModel& model, const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                 uint32_t passIndex);

class dxModelDrawList {
public:
    static constexpr uint32_t kInsertionOrder = 0x1;

    // Called for each model before its parts are queued.
    using BatchCallback = void (*)(dxRenderQueue& queue, dxModel& model, float distance);

    bool Reserve(uint32_t entries, uint32_t queueEntries);
    // Dropped when the list is full.
    void Add(dxModel* model, float distance);
    uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
    void Clear() { entries_.clear(); }
    // Nearest first (unless asked not to): each model's shown parts at the
    // level its distance picks, drawn through the queue with passes.
    void Flush(const dxContextPasses* passes);

    uint32_t flags = 0;
    BatchCallback callback = nullptr;
    dxRenderQueue queue;

private:
    struct Entry {
        dxModel* model = nullptr;
        float distance = 0.0f;
    };
    std::vector<Entry> entries_;
    uint32_t capacity_ = 0;
};
