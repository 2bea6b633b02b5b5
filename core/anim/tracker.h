#pragma once
// vanta::vntTracker: the clock of one playback of an animation.
#include <cstdint>

#include "core/anim/animation.h"
#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"

namespace vanta {

class vntTracker : public vntRefObject {
public:
    static constexpr uint32_t kPlaying = 0x1;
    static constexpr uint32_t kLooping = 0x2;
    static constexpr uint32_t kPaused = 0x4;

    explicit vntTracker(int32_t id) : id_(id) {}
    vntTracker(const vntTracker&) = delete;
    vntTracker& operator=(const vntTracker&) = delete;
    ~vntTracker() override;

    virtual bool HasAnimation() const { return animation_ != nullptr; }
    // Jumps to t: time and current time take it, ended flag 0, updated flag 1.
    virtual void SetTime(float t);
    // Moves the clock by speed x step; false when nothing moved (a step below
    // 1e-6, no animation, not playing or paused).
    virtual bool Advance(float step);
    // Runs after every Advance of the controller; true.
    virtual bool AfterAdvance() { return true; }
    // Empties the name, releases the animation, length 0, time 0, speed 1.
    virtual void Reset();

    // Keeps a counted reference to the animation (null releases it).
    void SetAnimation(vntAnimation* animation);
    vntAnimation* Animation() const { return animation_; }

    int32_t Id() const { return id_; }
    void SetName(const char* name) { name_.Assign(name); }
    const vntString& Name() const { return name_; }
    float CurrentTime() const { return currentTime_; }
    float Time() const { return time_; }
    float Length() const { return length_; }
    void SetLength(float length) { length_ = length; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool Ended() const { return ended_ != 0; }
    bool Updated() const { return updated_ != 0; }
    void SetUpdated(bool updated) { updated_ = updated ? 1 : 0; }
    uint32_t Flags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

private:
    int32_t id_;
    vntString name_;
    vntAnimation* animation_ = nullptr;
    float currentTime_ = 0.0f;
    float time_ = 0.0f;
    float length_ = 0.0f;
    float speed_ = 1.0f;
    uint8_t ended_ = 0;
    uint8_t updated_ = 1;
    uint32_t flags_ = kPlaying | kLooping;
};

}  // namespace vanta
