/*
 * Builds small model images in memory and writes them out as files. The builders' skinned triangle
 * is the common source: the mrb image keeps it whole, the dxg image gets bones and weights added
 * to a plain triangle, and the motion image is the mrb model reduced to its motion chunks.
 */
#include "tools/model_samples.h"

#include <filesystem>

#include "engine3d/mrb_file.h"
#include "platform/os/file_system.h"
#include "tools/dxg_builder.h"
#include "tools/mrb_builder.h"

namespace tools {

std::vector<uint8_t> SampleSkinnedModelMrb() { return MrbBuilder::SkinnedTriangle().Build(); }

std::vector<uint8_t> SampleSkinnedModelDxg() {
    DxgBuilder builder = DxgBuilder::OneTriangle();
    builder.bones = DxgBuilder::TwoBones().bones;
    builder.attachments = DxgBuilder::TwoBones().attachments;
    DxgBuilder::Lod& lod = builder.meshes[0].lods[0];
    lod.weights = {1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f};  // two a position: root, shared, arm
    lod.batches[0].bones = {"root", "arm"};
    // Matches weights entry by entry and indexes the bones list above: the middle position takes
    // 0.5 of bone 0, root, and 0.5 of bone 1, arm. Change the three lists together.
    lod.batches[0].boneIndices = {0, 1, 0, 1, 0, 1};
    return builder.Build();
}

std::vector<uint8_t> SampleMotionMrb(float scale) { return MotionOnlyMrb(MrbBuilder::SkinnedTriangle(scale)); }

std::vector<uint8_t> MotionOnlyMrb(const MrbBuilder& model) {
    MrbBuilder motion;
    for (const MrbBuilder::Chunk& chunk : model.chunks)
        if (chunk.type == kMrbMotionChunk) motion.chunks.push_back(chunk);
    return motion.Build();
}

bool WriteSampleModelFiles(const std::string& root, std::string* error) {
    const std::filesystem::path folder = std::filesystem::path(root) / kSampleModelFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"sample.mrb", SampleSkinnedModelMrb()}, {"sample.dxg", SampleSkinnedModelDxg()}, {"wave.MRB", SampleMotionMrb()}};
    for (const auto& [name, bytes] : files) {
        const std::string path = (folder / name).string();
        // The first failed write ends the loop; files written before it stay on disk.
        if (!platform::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()))) {
            if (error) *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace tools
