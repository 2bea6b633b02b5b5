/*
 * Records drawing commands while a nesting depth is above zero and replays them when the outermost
 * End brings it back to zero. Quads gather in a run, which is the last recorded command for as
 * long as runOpen_ is set; any other command closes the run first, so the replay keeps the order
 * of the calls. The vectors of old runs are passed on to the next recording to spare allocations.
 */
#include "ui/toolkit/ui_command_list.h"

#include <cstddef>
#include <utility>

#include "engine3d/draw_list.h"
#include "engine3d/texture.h"
#include "engine3d/texture_file.h"
#include "ui/toolkit/tex_font.h"

namespace vanta {

namespace {
// A run holds at most this many quads before the next one opens.
constexpr size_t kMaxRunQuads = 0xFFFF;
}  // namespace

void UiCommandList::Begin() {
    // Only the outermost Begin resets the state. Begin, Begin, End, End takes the depth through 1,
    // 2, 1 and 0, so inner pairs add to the same recording and one replay follows.
    if (depth_++ == 0) {
        // This must come before the clear, which would destroy the quad vectors together with
        // their commands.
        KeepQuadStorage();
        recorded_.clear();
        currentTexture_ = UiTexture{};
        textureRecorded_ = false;
        runOpen_ = false;
    }
}

void UiCommandList::End() {
    // An End without a Begin is ignored; a depth of -1 would make the next Begin skip its reset.
    if (depth_ == 0) return;
    if (--depth_ != 0) return;
    CloseQuadRun();
    if (GetDrawList2D().Recording()) ReplayInto(GetDrawList2D());
}

namespace {

// The first usable source wins: glyph page, then texture file, then record. A file without parts
// falls through to the record, and an empty UiTexture gives null, which the replay passes on as
// "no texture".
std::shared_ptr<platform::gfx::Texture> DeviceTextureOf(const UiTexture& texture) {
    if (texture.glyphs) return texture.glyphs->Device().GetTexture();
    if (texture.file && !texture.file->Parts().empty()) return texture.file->Parts().front().texture;
    if (texture.record) return texture.record->GetTexture();
    return nullptr;
}

}  // namespace

void UiCommandList::ReplayInto(dxDrawList2D& list) const {
    for (const DrawCommand2D& command : recorded_) {
        switch (command.kind) {
            case DrawCommand2D::Kind::Texture: list.SetTexture(DeviceTextureOf(command.texture)); break;
            case DrawCommand2D::Kind::RenderState: list.SetRenderState(command.state, command.value); break;
            case DrawCommand2D::Kind::TextureStageState:
                list.SetTextureStageState(command.stage, command.state, command.value);
                break;
            case DrawCommand2D::Kind::Quads:
                for (const DrawQuad2D& q : command.quads) {
                    // A turned quad turns about its own centre; the list is left unturned after it.
                    const bool turned = q.rotation != 0.0f;
                    if (turned) {
                        // Quads already gathered belong to the unturned state, so their run is
                        // closed before mode and angle change. The second close below likewise
                        // ends the turned quad's run before the angle goes back to zero.
                        list.CloseQuadRun();
                        list.SetMode(list.Mode() | 1u);
                        list.SetRotation(q.rotation, 0.0f, 0.0f);
                    }
                    list.DrawRectDepth(q.x, q.y, q.width, q.height, q.srcX, q.srcY, q.srcWidth, q.srcHeight,
                                       q.factor, q.colour);
                    if (turned) {
                        list.CloseQuadRun();
                        list.SetRotation(0.0f, 0.0f, 0.0f);
                    }
                }
                list.CloseQuadRun();
                break;
            case DrawCommand2D::Kind::EngineDrawing:
                list.CloseQuadRun();
                // An empty std::function would throw when called, hence the test. The closes on
                // both sides keep the engine's own drawing out of the neighbouring quad runs.
                if (command.engineDrawing) command.engineDrawing(list);
                list.CloseQuadRun();
                break;
        }
    }
}

int32_t UiCommandList::Append(DrawCommand2D command) {
    if (depth_ == 0) return 0;
    // Closing the run keeps the order and protects OpenQuadRun, which takes the last command for
    // the run while runOpen_ is set. Two quads, a render state and one more quad become three
    // commands: two quads, the state, one quad.
    CloseQuadRun();
    recorded_.push_back(std::move(command));
    return 1;
}

int32_t UiCommandList::AddEngineDrawing(std::function<void(dxDrawList2D&)> draw) {
    DrawCommand2D command;
    command.kind = DrawCommand2D::Kind::EngineDrawing;
    command.engineDrawing = std::move(draw);
    if (Append(std::move(command)) == 0) return 0;
    // The engine's drawing may bind textures of its own.
    textureRecorded_ = false;
    return 1;
}

int32_t UiCommandList::AddTexture(const UiTexture& texture) {
    if (depth_ == 0) return 0;
    // The engine's list keeps the texture an earlier recording left bound:
    // the first choice of a recording always goes in, "none" included.
    if (textureRecorded_ && texture == currentTexture_) return 1;
    DrawCommand2D command;
    command.kind = DrawCommand2D::Kind::Texture;
    command.texture = texture;
    // The depth was checked above, so Append cannot refuse and this note always matches a recorded
    // command. Choosing A, A, B, A records three commands.
    currentTexture_ = texture;
    textureRecorded_ = true;
    return Append(std::move(command));
}

int32_t UiCommandList::AddRenderState(uint32_t state, uint32_t value) {
    DrawCommand2D command;
    command.kind = DrawCommand2D::Kind::RenderState;
    command.state = state;
    command.value = value;
    return Append(std::move(command));
}

int32_t UiCommandList::AddTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    DrawCommand2D command;
    command.kind = DrawCommand2D::Kind::TextureStageState;
    command.stage = stage;
    command.state = type;
    command.value = value;
    return Append(std::move(command));
}

void UiCommandList::KeepQuadStorage() {
    for (DrawCommand2D& command : recorded_) {
        if (command.quads.capacity() == 0) continue;
        // clear() keeps the vector's capacity, which is what makes the storage worth moving to the
        // spare list.
        command.quads.clear();
        spareQuads_.push_back(std::move(command.quads));
    }
}

void UiCommandList::OpenQuadRun() {
    // A full run counts as closed: 70,000 quads in a row become one run of 65,535 and one of
    // 4,465.
    if (runOpen_ && recorded_.back().quads.size() < kMaxRunQuads) return;
    CloseQuadRun();
    // A default command is already of kind Quads, so only its storage may need filling in.
    recorded_.push_back(DrawCommand2D{});
    if (!spareQuads_.empty()) {
        recorded_.back().quads = std::move(spareQuads_.back());
        spareQuads_.pop_back();
    }
    runOpen_ = true;
}

int32_t UiCommandList::AddQuad(const DrawQuad2D& quad) {
    // The depth is tested here because OpenQuadRun does not test it and would add a command
    // outside a recording.
    if (depth_ == 0) return 0;
    OpenQuadRun();
    recorded_.back().quads.push_back(quad);
    return 1;
}

UiCommandList& GetUiCommandList() {
    static UiCommandList list;
    return list;
}

}  // namespace vanta
