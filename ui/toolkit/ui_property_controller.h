#pragma once
// Property controllers: each plays one UI animation kind on one control.
// Update advances the controller's tracker, then evaluates the animation at
// the tracker's time and applies the value to the control (also when the
// tracker did not move). Restore puts back what the control had when the
// controller was made.
#include <cstdint>

#include "core/anim/controller.h"
#include "ui/toolkit/ui_animation.h"

namespace vanta {

class CCtrlBase;

inline constexpr vntTypeInfo kUIMoveControllerTypeInfo{"vntUIMoveController", &kUIControllerBaseTypeInfo};
inline constexpr vntTypeInfo kUIResizeControllerTypeInfo{"vntUIResizeController", &kUIControllerBaseTypeInfo};
inline constexpr vntTypeInfo kUIRotateControllerTypeInfo{"vntUIRotateController", &kUIControllerBaseTypeInfo};
inline constexpr vntTypeInfo kUIScaleControllerTypeInfo{"vntUIScaleController", &kUIControllerBaseTypeInfo};
inline constexpr vntTypeInfo kUIOpacityControllerTypeInfo{"vntUIOpacityController", &kUIControllerBaseTypeInfo};
inline constexpr vntTypeInfo kUIColorControllerTypeInfo{"vntUIColorController", &kUIControllerBaseTypeInfo};

class vntUIControllerBase : public vntController {
public:
    vntUIControllerBase(int32_t index, CCtrlBase* target) : vntController(index, target) {}

    const vntTypeInfo* GetTypeInfo() const override { return &kUIControllerBaseTypeInfo; }
    void Update(float seconds) override;
    virtual void Restore() = 0;

    CCtrlBase* Control() const { return static_cast<CCtrlBase*>(Target()); }

protected:
    // Evaluates the animation at the tracker's time and applies the value;
    // nothing without a target, a tracker or an animation.
    virtual void ApplyCurrent() = 0;
};

// Whether a blended value can be applied: keys far apart can blend to an
// infinity, and a document can hold NaN; neither reaches a control.
bool IsApplicable(const UIIntPair& value);
bool IsApplicable(const UIRotateValue& value);
bool IsApplicable(const UIFloatPair& value);
bool IsApplicable(float value);
bool IsApplicable(uint32_t value);

// A controller whose kind blends values of Value.
template <typename Value>
class vntUIValueController : public vntUIControllerBase {
public:
    using vntUIControllerBase::vntUIControllerBase;

protected:
    void ApplyCurrent() override {
        Value value{};
        if (Control() != nullptr && EvaluateCurrent(&value) && IsApplicable(value)) Apply(*Control(), value);
    }
    virtual void Apply(CCtrlBase& control, const Value& value) = 0;
};

// Position and size keys are clamped to +-kUICoordinateLimit pixels, so that
// no rectangle arithmetic of the control can overflow.
inline constexpr int32_t kUICoordinateLimit = 1 << 28;

// Position keys are places in the parent, moved by the offset (0, 0).
class vntUIMoveController : public vntUIValueController<UIIntPair> {
public:
    vntUIMoveController(int32_t index, CCtrlBase* target);
    const vntTypeInfo* GetTypeInfo() const override { return &kUIMoveControllerTypeInfo; }
    // Back to where the control stood when the controller was made.
    void Restore() override;

protected:
    void Apply(CCtrlBase& control, const UIIntPair& value) override;

private:
    UIIntPair offset_{};
    UIIntPair start_{};
};

class vntUIResizeController : public vntUIValueController<UIIntPair> {
public:
    vntUIResizeController(int32_t index, CCtrlBase* target);
    const vntTypeInfo* GetTypeInfo() const override { return &kUIResizeControllerTypeInfo; }
    void Restore() override;

protected:
    void Apply(CCtrlBase& control, const UIIntPair& value) override;

private:
    UIIntPair start_{};
};

// The angle is applied; the centre is blended along but not used.
class vntUIRotateController : public vntUIValueController<UIRotateValue> {
public:
    vntUIRotateController(int32_t index, CCtrlBase* target);
    const vntTypeInfo* GetTypeInfo() const override { return &kUIRotateControllerTypeInfo; }
    void Restore() override;

protected:
    void Apply(CCtrlBase& control, const UIRotateValue& value) override;

private:
    float start_ = 0.0f;
};

// Both axes take the key's x factor.
class vntUIScaleController : public vntUIValueController<UIFloatPair> {
public:
    vntUIScaleController(int32_t index, CCtrlBase* target);
    const vntTypeInfo* GetTypeInfo() const override { return &kUIScaleControllerTypeInfo; }
    void Restore() override;

protected:
    void Apply(CCtrlBase& control, const UIFloatPair& value) override;

private:
    float start_ = 0.0f;
};

// Opacities are kept within 0 to 1.
class vntUIOpacityController : public vntUIValueController<float> {
public:
    vntUIOpacityController(int32_t index, CCtrlBase* target);
    const vntTypeInfo* GetTypeInfo() const override { return &kUIOpacityControllerTypeInfo; }
    // Back to the control's opacity when the controller was made.
    void Restore() override;

protected:
    void Apply(CCtrlBase& control, const float& value) override;

private:
    float start_ = 1.0f;
};

// The keys give the tint's red, green and blue; the control keeps its alpha.
class vntUIColorController : public vntUIValueController<uint32_t> {
public:
    vntUIColorController(int32_t index, CCtrlBase* target);
    const vntTypeInfo* GetTypeInfo() const override { return &kUIColorControllerTypeInfo; }
    void Restore() override;

protected:
    void Apply(CCtrlBase& control, const uint32_t& value) override;

private:
    uint32_t start_ = 0;
};

// A new, uncounted property controller of the kind; null for another kind or
// without memory.
vntUIControllerBase* NewUIPropertyController(int32_t kind, int32_t index, CCtrlBase* target);

}  // namespace vanta
