// The effect image reader fed arbitrary bytes, then the accepted tree played
// for a few frames with particles, ribbons and tracks of any values: every
// offset, size and text must stay inside the input and no value may crash
// the node walk.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effect/effect.h"
#include "effect/effect_context.h"
#include "effect/effect_image.h"
#include "effect/effect_particles.h"
#include "effect/effect_ribbons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    EffectImageTree tree;
    std::string error;
    const EffectImageResult result = ParseEffectImage(image, &tree, &error);
    if (result == EffectImageResult::kOk) {
        if (tree.nodes.empty() || tree.nodes.size() > kMaxEffectNodes) std::abort();
        for (const EffectNodeRecord& node : tree.nodes) {
            if (node.child >= static_cast<int32_t>(tree.nodes.size()) ||
                node.sibling >= static_cast<int32_t>(tree.nodes.size()))
                std::abort();
        }
    } else if (!tree.nodes.empty() || error.empty()) {
        std::abort();
    }
    static EffectParticlePool pool;
    static EffectRibbonStore ribbons;
    GetEffectContext().particles = &pool;
    GetEffectContext().ribbons = &ribbons;
    CEffect effect;
    if (effect.LoadImage(image, "fuzz")) {
        for (int frame = 0; frame < 8; ++frame) {
            effect.Update(1.0f / 30.0f);
            pool.Update(1.0f / 30.0f);
            ribbons.Update(1.0f / 30.0f);
        }
        effect.Unload();
    }
    pool.Reset();
    ribbons.Clear();
    return 0;
}
