/*
 * Runs one playback at a time. Start makes a new tracker and stores it with a key index set,
 * Update moves the tracker on, and EvaluateCurrent reads the animation at the tracker's time. The
 * controller holds a counted reference to both until Stop or the next Start.
 */
#include "core/anim/controller.h"

#include <new>

#include "core/anim/counted_ref.h"

namespace vanta {

vntController::~vntController() { vntController::Stop(); }

bool vntController::Start(vntAnimation* animation, vntKeyIndexSet* keyIndexSet) {
    if (keyIndexSet == nullptr) {
        if (animation == nullptr || animation->KeyIndexSets().Count() == 0) return false;
        keyIndexSet = animation->KeyIndexSets()[0];
    }
    vntTracker* tracker = nullptr;
    try {
        tracker = new vntTracker(0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // This local reference keeps the tracker alive during setup. ReplaceCounted adds the
    // controller's own, after which the local one is released.
    tracker->AddRef();
    tracker->SetAnimation(animation);
    tracker->SetLength(animation != nullptr ? animation->LastKeyTime() : 0.0f);
    tracker->SetTime(0.0f);
    ReplaceCounted(tracker_, tracker);
    tracker->Release();
    ReplaceCounted(keyIndexSet_, keyIndexSet);
    return true;
}

void vntController::Update(float step) {
    if (tracker_ == nullptr) return;
    tracker_->Advance(step);
    tracker_->AfterAdvance();
}

void vntController::Stop() {
    // The type is spelled out because a template argument cannot be deduced from nullptr.
    ReplaceCounted<vntKeyIndexSet>(keyIndexSet_, nullptr);
    ReplaceCounted<vntTracker>(tracker_, nullptr);
}

bool vntController::EvaluateCurrent(void* output) const {
    if (tracker_ == nullptr || keyIndexSet_ == nullptr || tracker_->Animation() == nullptr) return false;
    return tracker_->Animation()->Evaluate(tracker_->CurrentTime(), keyIndexSet_, output);
}

}  // namespace vanta
