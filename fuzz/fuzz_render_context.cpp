// Render-context texts over arbitrary bytes: a parsed context holds every
// known state once in each pass, whatever the text said.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/render_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dxContextCacheObj context;
    if (!context.ParseText(reinterpret_cast<const char*>(data), size)) std::abort();
    for (const dxContextPass& pass : context.passes) {
        if (pass.renderStates.size() != 15) std::abort();
        for (const auto& stage : pass.stageStates) {
            if (stage.size() != 13) std::abort();
        }
        if (pass.vertexSize != platform::gfx::GetFvfVertexSize(pass.fvf)) std::abort();
    }
    return 0;
}
