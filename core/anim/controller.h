#pragma once
// vanta::vntController: ties an animated object to an animation, a key index
// set and the tracker of the running playback.
#include <cstdint>

#include "core/anim/animation.h"
#include "core/anim/key_index_set.h"
#include "core/anim/tracker.h"
#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"

namespace vanta {

class vntController : public vntRefObject {
public:
    vntController(int32_t id, void* target) : id_(id), target_(target) {}
    vntController(const vntController&) = delete;
    vntController& operator=(const vntController&) = delete;
    ~vntController() override;

    virtual const vntTypeInfo* GetTypeInfo() const { return &kControllerTypeInfo; }
    // Starts a new playback of animation from time 0 through keyIndexSet (the
    // animation's first set when null). False, with the controller unchanged,
    // when there is no set to use or no tracker can be made.
    virtual bool Start(vntAnimation* animation, vntKeyIndexSet* keyIndexSet);
    // Advances the tracker by step and runs its after-advance hook.
    virtual void Update(float step);
    // Releases the key index set and the tracker.
    virtual void Stop();

    // Evaluates the tracker's animation at its current time through the key
    // index set into output; false when idle or when evaluation fails.
    bool EvaluateCurrent(void* output) const;

    int32_t Id() const { return id_; }
    void SetName(const char* name) { name_.Assign(name); }
    const vntString& Name() const { return name_; }
    void* Target() const { return target_; }
    vntTracker* Tracker() const { return tracker_; }
    vntKeyIndexSet* KeyIndexSet() const { return keyIndexSet_; }

private:
    int32_t id_;
    vntString name_;
    void* target_;
    vntTracker* tracker_ = nullptr;
    vntKeyIndexSet* keyIndexSet_ = nullptr;
};

}  // namespace vanta
