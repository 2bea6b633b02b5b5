#include "chara/preview_targets.h"

#include <array>

#include "engine3d/render_target.h"

namespace {

struct PreviewTargets {
    std::array<dxRenderTarget, kPreviewTargetCount> targets;
};
PreviewTargets& Targets() {
    static PreviewTargets targets;
    return targets;
}

// Clear colours in the frame's order: try-on, loading model, hair binder x4,
// DEM x2, migration view, face change, face binder x4, face binder and
// monster guide, item detail, equipment x2, partner talk, look change.
constexpr std::array<uint32_t, kPreviewTargetCount> kPreviewClearColours = {
    0xFF101010, 0x00000000, 0xFF101010, 0xFF101010, 0xFF101010, 0xFF101010, 0xFF101010,
    0xFF101010, 0xFF101010, 0xFF101010, 0xFF101010, 0xFF101010, 0xFF101010, 0xFF101010,
    0xFF52361D, 0xFFEADB90, 0xFF101010, 0xFF101010, 0xFFEADB90, 0xFF101010};

}  // namespace

dxRenderTarget& GetPreviewRenderTarget(int index) { return Targets().targets.at(static_cast<size_t>(index)); }

uint32_t GetPreviewClearColour(int index) { return kPreviewClearColours.at(static_cast<size_t>(index)); }
