// A model's description file and material file over arbitrary bytes, read
// through the engine's file reader as the model loads them: the description
// names the geometry ("tri.dxg" is served a one-triangle image, any other
// name is missing) and sets each part's colours, textures and context; the
// material file then changes them on the loaded model.
// fuzz-deps: engine3d platform_gfx tools
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "engine3d/model.h"
#include "fuzz/engine_fuzz_device.h"
#include "tools/dxg_builder.h"

namespace {

std::span<const uint8_t> g_input;

bool Serve(std::span<const uint8_t> bytes, cl::clBuffer& buffer) {
    if (!buffer.Alloc(static_cast<uint32_t>(bytes.size()))) return false;
    if (!bytes.empty()) std::memcpy(buffer.Storage(), bytes.data(), bytes.size());
    return true;
}

bool ReadFuzzFile(const std::string& name, cl::clBuffer& buffer) {
    static const std::vector<uint8_t> triangle = tools::DxgBuilder::OneTriangle().Build();
    if (name == "fuzz.txt" || name == "fuzz.mtl") return Serve(g_input, buffer);
    if (name == "tri.dxg") return Serve(triangle, buffer);
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    EnsureEngineDevice();
    const std::vector<uint8_t> copy(data, data + size);  // exact size: overreads are caught
    g_input = copy;
    GetDeviceWrapper()->fileReader = ReadFuzzFile;
    dxModel model;
    model.LoadDescriptionFile("fuzz.txt");
    model.LoadMaterialFile("fuzz.mtl");
    dxModel bare;
    bare.LoadMaterialFile("fuzz.mtl");
    return 0;
}
