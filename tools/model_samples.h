#pragma once
// The sample models of the data tree: a skinned triangle on two bones with a
// two-key motion and a collision box, as an mrb image (geometry, skeleton,
// motion and box) and as a dxg image (geometry and skeleton), and the motion
// on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mrb_builder.h"

namespace tools {

inline constexpr const char* kSampleModelFolder = "data/model/sample/";

std::vector<uint8_t> SampleSkinnedModelMrb();
std::vector<uint8_t> SampleSkinnedModelDxg();
// The sample's motion alone (its lengths times scale).
std::vector<uint8_t> SampleMotionMrb(float scale = 1.0f);
// The motion chunks of a built model alone, as an mrb image.
std::vector<uint8_t> MotionOnlyMrb(const MrbBuilder& model);

// Writes "sample.mrb", "sample.dxg" and "wave.MRB" below root.
bool WriteSampleModelFiles(const std::string& root, std::string* error);

}  // namespace tools
