/*
 * Records 2D drawing as commands in call order: texture changes, state changes and runs of quads.
 * Consecutive quads share one open run, and a recorded change closes it, so later quads land in a
 * new command behind that change. While depth_ is 0 the Add calls record nothing and return 0.
 */
#include <cstddef>

#include "engine3d/render_state_cache.h"

namespace {
// A run holds at most this many quads before the next one opens.
constexpr size_t kMaxRunQuads = 0xFFFF;
}  // namespace

int32_t dxDrawList2D::AddTexture(const void* texture) {
    if (depth_ == 0) return 0;
    // A repeated texture adds no command and leaves the run open, so the quads around it stay
    // together.
    if (texture == currentTexture_) return 1;
    CloseQuadRun();
    DrawCommand2D command;
    command.kind = DrawCommand2D::Kind::Texture;
    command.texture = texture;
    recorded_.push_back(std::move(command));
    currentTexture_ = texture;
    return 1;
}

int32_t dxDrawList2D::AddRenderState(uint32_t state, uint32_t value) {
    if (depth_ == 0) return 0;
    CloseQuadRun();
    DrawCommand2D command;
    command.kind = DrawCommand2D::Kind::RenderState;
    command.state = state;
    command.value = value;
    recorded_.push_back(std::move(command));
    return 1;
}

int32_t dxDrawList2D::AddTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (depth_ == 0) return 0;
    CloseQuadRun();
    DrawCommand2D command;
    command.kind = DrawCommand2D::Kind::TextureStageState;
    command.stage = stage;
    command.state = type;
    command.value = value;
    recorded_.push_back(std::move(command));
    return 1;
}

void dxDrawList2D::OpenQuadRun() {
    // An open run is the last command, because the other appends close it first; back() is
    // therefore the run itself. Quad 65,536 starts a second run.
    if (runOpen_ && recorded_.back().quads.size() < kMaxRunQuads) return;
    CloseQuadRun();
    recorded_.push_back(DrawCommand2D{});
    runOpen_ = true;
}

void dxDrawList2D::CloseQuadRun() { runOpen_ = false; }

int32_t dxDrawList2D::AddQuad(const DrawQuad2D& quad) {
    if (depth_ == 0) return 0;
    OpenQuadRun();
    recorded_.back().quads.push_back(quad);
    return 1;
}
