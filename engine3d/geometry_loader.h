#pragma once
// Loading a model's geometry from a dxg or mrb file image: named parts,
// their levels of detail and batches with buffers from the shared caches,
// the skeleton and attachment points when the model has no bones yet, and
// for mrb the collision boxes and triangles. Buffers are keyed by the file
// name, so a second model from the same file shares them.
//
// The loader is chosen per model from its file name and the blend weight
// count travels with each load: nothing is kept between loads.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct dxModel;

inline constexpr uint32_t kDefaultBlendWeights = 4;

struct dxGeometryOptions {
    // Bone influences a skinned mrb vertex carries, 2 to 4.
    uint32_t blendWeightCount = kDefaultBlendWeights;
};

// Below 2 gives 2, above 4 gives 4.
uint32_t ClampBlendWeightCount(uint32_t n);

using dxGeometryLoader = bool (*)(const std::string& name, std::span<const uint8_t> image, dxModel& model,
                                  const dxGeometryOptions& options, std::string* error);

// A failed load leaves the model with what it had before the failing mesh;
// the caller clears it.
bool LoadDxgGeometry(const std::string& name, std::span<const uint8_t> image, dxModel& model,
                     const dxGeometryOptions& options, std::string* error);
bool LoadMrbGeometry(const std::string& name, std::span<const uint8_t> image, dxModel& model,
                     const dxGeometryOptions& options, std::string* error);

// The dxg loader for a name ending in "dxg" (any case), the mrb loader for
// every other name.
dxGeometryLoader GeometryLoaderFor(std::string_view fileName);
