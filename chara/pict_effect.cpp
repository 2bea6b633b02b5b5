/*
 * Plays one effect at a time at a point that follows a window control. Start replaces the running
 * effect and records anchor, offset and end time; each Draw then adds the frame time, moves the
 * effect to the anchor's present place and draws it. The instance id links these steps, and 0
 * means there is nothing to draw.
 */
#include "chara/pict_effect.h"

#include "core/thread/frame_timer.h"
#include "effect/effect_manager.h"
#include "engine3d/draw_list.h"
#include "ui/toolkit/ctrl_base.h"

namespace {

constexpr uint32_t kStageColourOp = 16;
constexpr uint32_t kStageAlphaOp = 17;

}  // namespace

void AddDrawListStageState(dxDrawList& list, uint32_t stage, uint32_t state, uint32_t value) {
    if (list.Recording()) list.SetTextureStageState(stage, state, value);
}

CPictEffectData::~CPictEffectData() { Stop(); }

void CPictEffectData::Start(int32_t effectId, const vanta::CCtrlBase* anchor, int32_t x, int32_t y, float endMs) {
    Stop();
    x_ = 0;
    y_ = 0;
    instance_ = StartEffect(effectId, static_cast<float>(x), static_cast<float>(y), 1.0f, -1.0f, false);
    if (instance_ <= 0 || GetRunningEffectNumber(instance_) < 0) {
        // Negative results become 0, the value Draw tests for.
        if (instance_ < 0) instance_ = 0;
        return;
    }
    SetEffectFlags(instance_, GetEffectFlags(instance_) | kEffectFlagDraw2D);
    playing_ = true;
    // Kept as a bare pointer: the control must live until Stop or the next Start.
    anchor_ = anchor;
    x_ = x;
    y_ = y;
    elapsed_ = 0;
    end_ = endMs;
}

void CPictEffectData::Stop() {
    if (playing_) StopEffect(instance_);
    instance_ = 0;
    anchor_ = nullptr;
    playing_ = false;
    elapsed_ = 0;
    end_ = 0;
}

void CPictEffectData::Draw() {
    // An effect that ended by itself is forgotten here, before its id is used again.
    if (instance_ == 0 || GetRunningEffectNumber(instance_) < 0) {
        instance_ = 0;
        playing_ = false;
        return;
    }
    elapsed_ += GetFrameDeltaTime() * 1000.0f;
    // With an end of 500 and frames of 0.25 s, the second Draw reaches 500 and stops without
    // drawing.
    if (end_ > 0 && end_ <= elapsed_) {
        Stop();
    } else {
        float x = static_cast<float>(x_);
        float y = static_cast<float>(y_);
        if (anchor_ != nullptr && anchor_->IsCreated()) {
            const auto rect = anchor_->GetAbsRect();
            x += static_cast<float>(rect.left);
            y += static_cast<float>(rect.top);
        }
        MoveEffect(instance_, x, y, 1.0f);
        DrawEffectToUiList(instance_);
    }
    dxDrawList& list = GetDrawList2D();
    AddDrawListStageState(list, 0, kStageColourOp, 1);
    AddDrawListStageState(list, 0, kStageAlphaOp, 1);
}
