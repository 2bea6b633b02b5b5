/*
 * Plays a short effect at an offset inside a window. Start obtains an instance, Draw adds up frame
 * time until 500 ms and then calls Stop, and before that it moves the effect by the window's
 * current corner, so the flash follows a moved window.
 */
#include "windows/war/window_time_effect.h"

#include "core/thread/frame_timer.h"
#include "effect/effect_manager.h"
#include "engine3d/draw_list.h"

namespace {

constexpr uint32_t kTimeEffectMagFilter = 16, kTimeEffectMinFilter = 17, kTimeEffectStateOn = 1;

}  // namespace

void WindowTimeEffect::Start(int32_t x, int32_t y) {
    if (running_) return;
    const Vector3 origin{0.0f, 0.0f, 1.0f};
    instance_ = CEffectManager::Instance().PlayEffect(kEffectId, &origin, 0.0f, true, nullptr);
    if (instance_ >= 0) SetEffectFlags(instance_, kEffectFlagDraw2D);
    // Set even for a negative instance: the time then runs out with nothing drawn.
    running_ = true;
    x_ = x;
    y_ = y;
    elapsedMs_ = 0.0f;
}

void WindowTimeEffect::Stop() {
    if (running_ && instance_ >= 0) CEffectManager::Instance().StopEffect(instance_);
    running_ = false;
    instance_ = -1;
    elapsedMs_ = 0.0f;
}

void WindowTimeEffect::Draw(const platform::Rect& window) {
    if (running_) {
        elapsedMs_ += GetFrameDeltaTime() * 1000.0f;
        if (elapsedMs_ >= kDurationMs) {
            Stop();
        } else if (instance_ >= 0) {
            MoveEffect(instance_, static_cast<float>(window.left + x_), static_cast<float>(window.top + y_), 1.0f);
            DrawEffectToUiList(instance_);
        }
    }
    // Outside the running check, so the states are set with or without a flash.
    dxDrawList2D& list = GetDrawList2D();
    if (list.Recording()) {
        list.SetTextureStageState(0, kTimeEffectMagFilter, kTimeEffectStateOn);
        list.SetTextureStageState(0, kTimeEffectMinFilter, kTimeEffectStateOn);
    }
}
