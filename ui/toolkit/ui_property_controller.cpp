/*
 * Drives single properties of a control: position, size, rotation, scale, opacity and colour. Each
 * controller notes the control's current value when it is built, Apply writes an animated value to
 * the control, and Restore writes the noted one back. An update advances the base controller and
 * then applies the result. NewUIPropertyController picks the class for a kind.
 */
#include "ui/toolkit/ui_property_controller.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ui/toolkit/ctrl_base.h"

namespace vanta {
namespace {

// SetWindowPos flags.

int32_t ClampCoordinate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kUICoordinateLimit, kUICoordinateLimit));
}

}  // namespace

bool IsApplicable(const UIIntPair&) { return true; }
bool IsApplicable(const UIRotateValue& value) { return std::isfinite(value.angle); }
bool IsApplicable(const UIFloatPair& value) { return std::isfinite(value.x) && std::isfinite(value.y); }
// Infinity may pass here because the opacity Apply clamps it to 0 or 1. NaN may not: its
// comparisons are false, so a clamp would let it through.
bool IsApplicable(float value) { return !std::isnan(value); }
bool IsApplicable(uint32_t) { return true; }

void vntUIControllerBase::Update(float seconds) {
    // The time has to advance first; the other way round the control would show the value of the
    // previous step.
    vntController::Update(seconds);
    ApplyCurrent();
}

vntUIMoveController::vntUIMoveController(int32_t index, CCtrlBase* target) : vntUIValueController(index, target) {
    if (target != nullptr) start_ = {target->rect.left, target->rect.top};
}

void vntUIMoveController::Apply(CCtrlBase& control, const UIIntPair& value) {
    if (!control.IsCreated()) return;
    // The sum is made in 64 bits and clamped afterwards: 2,000,000,000 + 2,000,000,000 would
    // overflow an int32_t. kNoSize makes the two zero sizes count for nothing.
    control.SetWindowPos(0, ClampCoordinate(int64_t{offset_.x} + value.x), ClampCoordinate(int64_t{offset_.y} + value.y),
                         0, 0, vanta::kNoSize);
}

void vntUIMoveController::Restore() {
    // The noted position goes back as it was read, without offset_, which belongs to animated
    // values only.
    if (Control() != nullptr) Control()->SetWindowPos(0, start_.x, start_.y, 0, 0, vanta::kNoSize);
}

vntUIResizeController::vntUIResizeController(int32_t index, CCtrlBase* target)
    : vntUIValueController(index, target) {
    if (target == nullptr) return;
    const Rect abs = target->GetAbsRect();
    // The size is the difference of the edges: left 100 and right 340 give a width of 240.
    start_ = {abs.right - abs.left, abs.bottom - abs.top};
}

void vntUIResizeController::Apply(CCtrlBase& control, const UIIntPair& value) {
    control.SetWindowPos(0, 0, 0, ClampCoordinate(value.x), ClampCoordinate(value.y), vanta::kNoMove);
}

void vntUIResizeController::Restore() {
    if (Control() != nullptr) Control()->SetWindowPos(0, 0, 0, start_.x, start_.y, vanta::kNoMove);
}

// Without a target the start value is a neutral one, here 0 degrees of turn, so construction works
// for a null control and Restore then does nothing.
vntUIRotateController::vntUIRotateController(int32_t index, CCtrlBase* target)
    : vntUIValueController(index, target), start_(target != nullptr ? target->GetRotation() : 0.0f) {}

void vntUIRotateController::Apply(CCtrlBase& control, const UIRotateValue& value) { control.SetRotation(value.angle); }

void vntUIRotateController::Restore() {
    if (Control() != nullptr) Control()->SetRotation(start_);
}

vntUIScaleController::vntUIScaleController(int32_t index, CCtrlBase* target) : vntUIValueController(index, target) {
    if (target == nullptr) return;
    float y = 0.0f;
    // Scaling is uniform, so only the horizontal factor is kept; y just receives the second
    // result.
    target->GetScale(&start_, &y);
}

void vntUIScaleController::Apply(CCtrlBase& control, const UIFloatPair& value) { control.SetScale(value.x, value.x); }

void vntUIScaleController::Restore() {
    if (Control() != nullptr) Control()->SetScale(start_, start_);
}

vntUIOpacityController::vntUIOpacityController(int32_t index, CCtrlBase* target)
    : vntUIValueController(index, target), start_(target != nullptr ? target->GetAlpha() : 1.0f) {}

void vntUIOpacityController::Apply(CCtrlBase& control, const float& value) {
    control.SetAlpha(std::clamp(value, 0.0f, 1.0f));
}

void vntUIOpacityController::Restore() {
    if (Control() != nullptr) Control()->SetAlpha(start_);
}

vntUIColorController::vntUIColorController(int32_t index, CCtrlBase* target)
    : vntUIValueController(index, target), start_(target != nullptr ? target->GetColor() : 0u) {}

void vntUIColorController::Apply(CCtrlBase& control, const uint32_t& value) {
    // Only the low 24 bits are animated and the control keeps its top byte: a colour of 0x80FF0000
    // given the value 0xFF00FF00 becomes 0x8000FF00.
    control.SetColor((control.GetColor() & 0xFF000000u) | (value & 0x00FFFFFFu));
}

void vntUIColorController::Restore() {
    if (Control() != nullptr) Control()->SetColor(start_);
}

// The caller owns the new controller. Null stands both for an unknown kind and for exhausted
// memory, so the caller cannot tell the two apart.
vntUIControllerBase* NewUIPropertyController(int32_t kind, int32_t index, CCtrlBase* target) {
    try {
        switch (kind) {
            case kUIAnimMove: return new vntUIMoveController(index, target);
            case kUIAnimResize: return new vntUIResizeController(index, target);
            case kUIAnimRotate: return new vntUIRotateController(index, target);
            case kUIAnimScale: return new vntUIScaleController(index, target);
            case kUIAnimOpacity: return new vntUIOpacityController(index, target);
            case kUIAnimColor: return new vntUIColorController(index, target);
            default: return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace vanta
