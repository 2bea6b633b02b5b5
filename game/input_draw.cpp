/*
 * Draws the input overlays from the shared input and placement states, and converts clocks to
 * sprite frames and world points to screen points. DrawInputPass reads those states without
 * changing them; the cursor icon alone keeps something between draws, the last id loaded.
 * LoadInputSprites has to run first, because it creates that icon holder and loads the sprites
 * whose frame counts are reported here. The gauge is placed by projecting a point above its
 * target's head, the other two by the mouse position.
 */
#include "game/input_draw.h"

#include <algorithm>
#include <memory>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "effect/base_efi.h"
#include "engine3d/image_draw.h"
#include "field/camera.h"
#include "game/efi_sprites.h"
#include "game/furniture_placement.h"
#include "game/game_input_task.h"
#include "game/player_actions.h"
#include "ui/framework/icon_image.h"

namespace {

constexpr float kSpriteFrameSeconds = 1.0f / 30.0f;
constexpr float kGaugeLift = 20.0f;  // above the target's head

// Width and height come from the sprite's first texture whatever the frame, so the centre does not
// shift when frames differ in size.
void DrawFrame(const CBaseEFI& sprite, int32_t frame, float centreX, float centreY) {
    const std::shared_ptr<platform::gfx::Texture> texture = sprite.GetFrameTexture(frame);
    if (!texture) return;
    int32_t width = 0, height = 0;
    sprite.GetFirstTextureSize(&width, &height);
    DrawTextureAt(texture, width, height, centreX - static_cast<float>(width) / 2.0f,
                  centreY - static_cast<float>(height) / 2.0f, ImageRect{0, 0, width, height}, 0.0f, 0xFFFFFFFF, 0.0f,
                  false, false);
}

// The icon on the cursor, loaded again when the icon changes.
struct CursorIcon {
    CIconImage image;
    // The id whose picture was last requested. Ids of 0 or less never reach the comparison, so the
    // first real id differs from this 0 and loads.
    int32_t id = 0;
};

std::unique_ptr<CursorIcon>& Icon() {
    static std::unique_ptr<CursorIcon> icon;
    return icon;
}

void DrawCursorIcon(int32_t mouseX, int32_t mouseY) {
    CursorIcon* icon = Icon().get();
    const int32_t id = GetCursorIcon();
    if (icon == nullptr || id <= 0) return;
    if (id != icon->id) {
        icon->image.SetSkillIcon(id);
        icon->id = id;
    }
    if (icon->image.HasPicture()) icon->image.DrawPicture(platform::Rect{mouseX + 18, mouseY - 12, mouseX + 42, mouseY + 12});
}

void DrawGauge(const GameInputState& input) {
    if (input.gaugePhase == 0) return;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // Looked up by id on each draw, so no character pointer is kept between frames; a missing
    // character or one of another type gives null.
    const auto* target = m != nullptr ? dynamic_cast<const CClientBaseChara*>(m->FindChara(input.gaugeTarget)) : nullptr;
    if (target == nullptr) return;
    Vector3 head = target->GetPosition();
    head.y += target->GetHeadHeight(0.0f) + kGaugeLift;
    float x = 0.0f, y = 0.0f;
    if (!ProjectToScreen(head, &x, &y)) return;
    CLongAtkGauge& gauge = GetLongAtkGauge();
    if (input.gaugePhase == 1) {
        const CBaseEFI& charge = gauge.Efi(0);
        DrawFrame(charge, GaugeChargeFrame(input.gaugeElapsed, input.gaugeDuration, charge.GetFrameCount()), x, y);
    } else {
        DrawFrame(gauge.Efi(1), input.gaugeFrame, x, y);
    }
}

}  // namespace

// Example: 500 of 1000 ms with 8 frames gives 500 * 8 / 1000 = 4; at 1000 ms the share is 8 and is
// capped to 7. A duration of 0 or less counts as fully charged, which also avoids dividing by
// zero.
int32_t GaugeChargeFrame(int32_t elapsedMs, int32_t durationMs, int32_t frameCount) {
    if (frameCount <= 0) return 0;
    if (durationMs <= 0) return frameCount - 1;
    const int64_t share = static_cast<int64_t>(std::clamp(elapsedMs, 0, durationMs)) * frameCount / durationMs;
    return static_cast<int32_t>(std::min<int64_t>(share, frameCount - 1));
}

int32_t NotSetSpriteFrameAt(float seconds, int32_t frameCount) {
    if (seconds < 0.0f || frameCount <= 0 || seconds > static_cast<float>(frameCount) * kSpriteFrameSeconds) return -1;
    // At exactly the end time the division can yield frameCount, one past the last frame, hence
    // the cap.
    return std::min(static_cast<int32_t>(seconds / kSpriteFrameSeconds), frameCount - 1);
}

// Multiplies the point as a row vector, so the translation sits in the fourth matrix row. Screen y
// grows downward, so y is flipped: cy / cw of 1 is the top edge and 0 the middle. The outputs stay
// untouched on false.
bool ProjectToScreen(const Vector3& world, float* x, float* y) {
    const CCamera& camera = GetMainCamera();
    const Matrix4 m = Multiply(camera.GetViewMatrix(), camera.GetProjMatrix());
    const float cx = world.x * m.m[0][0] + world.y * m.m[1][0] + world.z * m.m[2][0] + m.m[3][0];
    const float cy = world.x * m.m[0][1] + world.y * m.m[1][1] + world.z * m.m[2][1] + m.m[3][1];
    const float cw = world.x * m.m[0][3] + world.y * m.m[1][3] + world.z * m.m[2][3] + m.m[3][3];
    if (cw <= 0.0f) return false;
    *x = (cx / cw + 1.0f) * 0.5f * static_cast<float>(camera.GetViewportWidth());
    *y = (1.0f - cy / cw) * 0.5f * static_cast<float>(camera.GetViewportHeight());
    return true;
}

void LoadInputSprites() {
    CLongAtkGauge& gauge = GetLongAtkGauge();
    gauge.Efi(0).Load("long_shot_a.spr");
    gauge.Efi(1).Load("long_shot_b.spr");
    GetNotSetFurnitureSprt().Efi(0).Load("2100.spr");
    Icon() = std::make_unique<CursorIcon>();
}

void ReleaseInputSprites() {
    GetNotSetFurnitureSprt().Efi(0).Release();
    Icon().reset();
}

int32_t NotSetSpriteFrameCount() { return GetNotSetFurnitureSprt().Efi(0).GetFrameCount(); }
int32_t GaugeFullFrameCount() { return GetLongAtkGauge().Efi(1).GetFrameCount(); }

void DrawInputPass() {
    const GameInputState& input = GetGameInputState();
    if (input.mouseInside) DrawCursorIcon(input.mouseX, input.mouseY);
    DrawGauge(input);
    const PlacementState& placement = GetPlacementState();
    const CBaseEFI& notSet = GetNotSetFurnitureSprt().Efi(0);
    const int32_t frame = placement.notSetShown ? NotSetSpriteFrameAt(placement.notSetSeconds, notSet.GetFrameCount()) : -1;
    if (frame >= 0) DrawFrame(notSet, frame, static_cast<float>(input.mouseX), static_cast<float>(input.mouseY));
}
