#include "game/input_draw.h"

#include <algorithm>

#include "app/input_snapshot.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "effect/base_efi.h"
#include "engine3d/image_draw.h"
#include "field/camera.h"
#include "game/furniture_placement.h"
#include "game/game_input_task.h"
#include "game/player_actions.h"
#include "ui/framework/icon_image.h"

namespace {

constexpr float kSpriteFrameSeconds = 1.0f / 30.0f;
constexpr float kGaugeLift = 20.0f;  // above the target's head

void DrawFrame(const CBaseEFI& sprite, int32_t frame, float centreX, float centreY) {
    const std::shared_ptr<platform::gfx::Texture> texture = sprite.GetFrameTexture(frame);
    if (!texture) return;
    int32_t width = 0, height = 0;
    sprite.GetFirstTextureSize(&width, &height);
    DrawTextureAt(texture, width, height, centreX - static_cast<float>(width) / 2.0f,
                  centreY - static_cast<float>(height) / 2.0f, ImageRect{0, 0, width, height}, 0.0f, 0xFFFFFFFF, 0.0f,
                  false, false);
}

struct InputSprites {
    CLongAtkGauge gauge;
    CNotSetFurnitureSprt notSet;
    CIconImage cursorIcon;
    int32_t cursorIconId = 0;
};

std::unique_ptr<InputSprites>& Sprites() {
    static std::unique_ptr<InputSprites> sprites;
    return sprites;
}

void DrawCursorIcon(InputSprites& s, int32_t mouseX, int32_t mouseY) {
    const int32_t icon = GetCursorIcon();
    if (icon <= 0) return;
    if (icon != s.cursorIconId) {
        s.cursorIcon.SetSkillIcon(icon);
        s.cursorIconId = icon;
    }
    if (!s.cursorIcon.HasPicture()) return;
    s.cursorIcon.DrawPicture(platform::Rect{mouseX + 18, mouseY - 12, mouseX + 42, mouseY + 12});
}

void DrawGauge(const InputSprites& s, const GameInputState& input) {
    if (input.gaugePhase == 0) return;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const auto* target = m != nullptr ? dynamic_cast<const CClientBaseChara*>(m->FindChara(input.gaugeTarget)) : nullptr;
    if (target == nullptr) return;
    Vector3 head = target->GetPosition();
    head.y += target->GetHeadHeight(0.0f) + kGaugeLift;
    float x = 0.0f, y = 0.0f;
    if (!ProjectToScreen(head, &x, &y)) return;
    s.gauge.Draw(input.gaugePhase, input.gaugeElapsed, input.gaugeDuration, input.gaugeFrame, x, y);
}

}  // namespace

CLongAtkGauge::CLongAtkGauge() : charge_(std::make_unique<CBaseEFI>()), full_(std::make_unique<CBaseEFI>()) {
    SetOwned(false);
}
CLongAtkGauge::~CLongAtkGauge() = default;

bool CLongAtkGauge::Load() {
    const bool a = charge_->Load("long_shot_a.spr");
    const bool b = full_->Load("long_shot_b.spr");
    return a && b;
}

int32_t CLongAtkGauge::FullFrameCount() const { return full_->GetFrameCount(); }

int32_t CLongAtkGauge::ChargeFrame(int32_t elapsedMs, int32_t durationMs, int32_t frameCount) {
    if (frameCount <= 0) return 0;
    if (durationMs <= 0) return frameCount - 1;
    const int64_t share = static_cast<int64_t>(std::clamp(elapsedMs, 0, durationMs)) * frameCount / durationMs;
    return static_cast<int32_t>(std::min<int64_t>(share, frameCount - 1));
}

void CLongAtkGauge::Draw(int32_t phase, int32_t elapsedMs, int32_t durationMs, int32_t frame, float x, float y) const {
    if (phase == 1)
        DrawFrame(*charge_, ChargeFrame(elapsedMs, durationMs, charge_->GetFrameCount()), x, y);
    else if (phase == 2)
        DrawFrame(*full_, frame, x, y);
}

bool CLongAtkGauge::RestoreDeviceObjects() {
    charge_->LoadTextures();
    full_->LoadTextures();
    return true;
}

bool CLongAtkGauge::InvalidateDeviceObjects() {
    charge_->ReleaseTextures();
    full_->ReleaseTextures();
    return true;
}

CNotSetFurnitureSprt::CNotSetFurnitureSprt() : sprite_(std::make_unique<CBaseEFI>()) { SetOwned(false); }
CNotSetFurnitureSprt::~CNotSetFurnitureSprt() = default;

bool CNotSetFurnitureSprt::Load() { return sprite_->Load("2100.spr"); }
int32_t CNotSetFurnitureSprt::FrameCount() const { return sprite_->GetFrameCount(); }

int32_t CNotSetFurnitureSprt::FrameAt(float seconds, int32_t frameCount) {
    if (seconds < 0.0f || frameCount <= 0 || seconds > static_cast<float>(frameCount) * kSpriteFrameSeconds) return -1;
    return std::min(static_cast<int32_t>(seconds / kSpriteFrameSeconds), frameCount - 1);
}

void CNotSetFurnitureSprt::Draw(float seconds, float x, float y) const {
    const int32_t frame = FrameAt(seconds, sprite_->GetFrameCount());
    if (frame >= 0) DrawFrame(*sprite_, frame, x, y);
}

bool CNotSetFurnitureSprt::RestoreDeviceObjects() {
    sprite_->LoadTextures();
    return true;
}

bool CNotSetFurnitureSprt::InvalidateDeviceObjects() {
    sprite_->ReleaseTextures();
    return true;
}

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
    Sprites() = std::make_unique<InputSprites>();
    Sprites()->gauge.Load();
    Sprites()->notSet.Load();
}

void ReleaseInputSprites() { Sprites().reset(); }

int32_t NotSetSpriteFrameCount() { return Sprites() ? Sprites()->notSet.FrameCount() : 0; }
int32_t GaugeFullFrameCount() { return Sprites() ? Sprites()->gauge.FullFrameCount() : 0; }

void DrawInputPass() {
    InputSprites* s = Sprites().get();
    if (s == nullptr) return;
    const GameInputState& input = GetGameInputState();
    if (input.mouseInside) DrawCursorIcon(*s, input.mouseX, input.mouseY);
    DrawGauge(*s, input);
    const PlacementState& placement = GetPlacementState();
    if (placement.notSetShown)
        s->notSet.Draw(placement.notSetSeconds, static_cast<float>(input.mouseX), static_cast<float>(input.mouseY));
}
