#pragma once
// The commands the toolkit's text and frame drawing produce between the
// outermost Begin and End: texture changes, render and texture-stage states,
// and runs of textured quads in screen pixels. The outermost End replays them
// into the engine's 2D draw list when that list is recording; they stay
// readable until the next recording starts.
#include <cstdint>
#include <functional>
#include <vector>

class CTextureFile;
class GlyphPageTexture;
class dxTexture;
class dxDrawList2D;

namespace vanta {

// What a quad is textured with: a glyph page, the first part of a texture
// file, a texture record of the engine's texture cache, or nothing (an
// untextured quad in its colour).
struct UiTexture {
    const GlyphPageTexture* glyphs = nullptr;
    const CTextureFile* file = nullptr;
    const dxTexture* record = nullptr;
    bool operator==(const UiTexture&) const = default;
};

struct DrawQuad2D {
    float x = 0, y = 0, width = 0, height = 0;              // destination in pixels
    float factor = 1.0f;                                     // depth factor
    float srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;  // source in texels
    uint32_t colour = 0xFFFFFFFF;
    float rotation = 0;
};

struct DrawCommand2D {
    enum class Kind { Texture, RenderState, TextureStageState, Quads, EngineDrawing };
    Kind kind = Kind::Quads;
    UiTexture texture;
    uint32_t stage = 0;
    uint32_t state = 0;
    uint32_t value = 0;
    std::vector<DrawQuad2D> quads;
    // EngineDrawing: what draws straight into the engine's list at its place in the replay.
    std::function<void(dxDrawList2D&)> engineDrawing;
};

class UiCommandList {
public:
    void Begin();
    void End();
    int32_t Depth() const { return depth_; }

    // Each answers 0 when no recording is open. A texture command is recorded
    // for the first texture of a recording and then only when it changes.
    int32_t AddTexture(const UiTexture& texture);
    int32_t AddRenderState(uint32_t state, uint32_t value);
    int32_t AddTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    // Appends one quad to the open quad run, opening one when none is open.
    int32_t AddQuad(const DrawQuad2D& quad);
    // Something the engine draws itself (a screen effect) in the recording's
    // order: the function runs when the recording is replayed, with the
    // engine's list. The next quad states its texture again.
    int32_t AddEngineDrawing(std::function<void(dxDrawList2D&)> draw);
    void OpenQuadRun();
    void CloseQuadRun() { runOpen_ = false; }

    const std::vector<DrawCommand2D>& Recorded() const { return recorded_; }
    const UiTexture& CurrentTexture() const { return currentTexture_; }
    // Writes the recorded commands into the engine's list (which must be recording).
    void ReplayInto(dxDrawList2D& list) const;

private:
    int32_t Append(DrawCommand2D command);
    void KeepQuadStorage();

    std::vector<DrawCommand2D> recorded_;
    // The quad storage of the last recording's runs, emptied, for the next
    // recording's runs to fill again.
    std::vector<std::vector<DrawQuad2D>> spareQuads_;
    UiTexture currentTexture_;
    bool textureRecorded_ = false;  // currentTexture_ went into this recording
    bool runOpen_ = false;
    int32_t depth_ = 0;
};

UiCommandList& GetUiCommandList();

}  // namespace vanta
