/*
 * Keeps the playback clock of one animation: Advance moves time by speed times step and wraps it
 * when looping, and SetTime jumps. Both mark the tracker updated, and only SetTime clears the
 * ended flag.
 */
#include "core/anim/tracker.h"

#include <cmath>

#include "core/anim/counted_ref.h"

namespace vanta {

// The qualified call states that this class's Reset runs here, which gives up the counted
// animation reference.
vntTracker::~vntTracker() { vntTracker::Reset(); }

void vntTracker::SetTime(float t) {
    time_ = t;
    currentTime_ = t;
    ended_ = 0;
    updated_ = 1;
}

bool vntTracker::Advance(float step) {
    // Written as a negated comparison so that a NaN step is refused too.
    if (!(step >= 0.000001f)) return false;
    if (animation_ == nullptr || (flags_ & kPlaying) == 0 || (flags_ & kPaused) != 0) return false;
    // With length 2 and time 5, a looping clock becomes 5 - trunc(2.5) x 2 = 1. A time exactly
    // equal to the length is not wrapped. Without looping, time is left past the length and only
    // the ended flag is set.
    time_ += speed_ * step;
    if (time_ > length_) {
        if ((flags_ & kLooping) != 0) {
            // A loop of no length stays at its start.
            time_ = length_ > 0.0f ? time_ - std::trunc(time_ / length_) * length_ : 0.0f;
        } else {
            ended_ = 1;
        }
    }
    currentTime_ = time_;
    updated_ = 1;
    return true;
}

// The id and the flags are kept, so a paused tracker is still paused afterwards.
void vntTracker::Reset() {
    name_.Empty();
    SetAnimation(nullptr);
    length_ = 0.0f;
    SetTime(0.0f);
    speed_ = 1.0f;
}

void vntTracker::SetAnimation(vntAnimation* animation) {
    ReplaceCounted(animation_, animation);
}

}  // namespace vanta
