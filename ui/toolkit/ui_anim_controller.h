#pragma once
// vanta::vntUIAnimController: plays one animation node on one control
// through up to six property controllers, one per animation kind.
#include <cstdint>

#include "core/anim/tracker.h"
#include "core/memory/ref_object.h"
#include "core/vra/ref_handle.h"
#include "core/vra/vra_node.h"
#include "ui/toolkit/ui_animation.h"
#include "ui/toolkit/ui_property_controller.h"

namespace vanta {

class CCtrlBase;

// How a new animation controller starts.
struct UIAnimationOptions {
    uint16_t kindMask = 0xFFFF;  // bit n: animate kind n (bits above 5 unused)
    float startTime = 0.0f;      // seconds the controller is advanced at once
    bool loop = false;           // every kind loops, whatever the node says
};

class vntUIAnimController : public vntRefObject {
public:
    vntUIAnimController() = default;
    vntUIAnimController(const vntUIAnimController&) = delete;
    vntUIAnimController& operator=(const vntUIAnimController&) = delete;
    ~vntUIAnimController() override = default;

    // Builds a property controller for each kind in mask that has keyframes
    // in the node; the node's int8 "loop" decides whether they loop. False
    // (and empty) when a kind cannot be built; true also when no kind had
    // keyframes.
    virtual bool Load(const vntVRANode* node, CCtrlBase* control, uint16_t mask);
    // Advances and applies every kind, 0 to 5.
    virtual void Update(float seconds);
    // Releases every property controller.
    virtual void Clear();
    // Each tracker's flags become (flags & ~mask) | (values & mask).
    virtual void SetTrackerFlags(uint32_t values, uint32_t mask);
    // Moves every tracker to the time; applied by the next Update.
    virtual void SetTime(float seconds);
    // Gives the control back what it had when the controller was made.
    virtual void RestoreStart();
    // True when every tracker has finished (looping ones never do), and for
    // a controller without property controllers.
    virtual bool IsFinished() const;
    // The tracker of a kind's slot; null for an empty slot or a kind outside 0-5.
    virtual vntTracker* GetTracker(int32_t kind) const;
    virtual vntUIAnimation* CreateAnimation(int32_t kind);
    virtual vntUIControllerBase* CreateController(int32_t kind, int32_t index, CCtrlBase* control);

    vntUIControllerBase* Slot(int32_t kind) const;

private:
    bool LoadKind(int32_t kind, const vntVRANode* node, CCtrlBase* control, bool loop);

    vntTHandle<vntUIControllerBase> slots_[kUIAnimKindCount];
};

}  // namespace vanta
