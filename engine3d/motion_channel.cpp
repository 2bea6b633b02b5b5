/*
 * Plays motion on a model's channels. A channel runs one clip at a time: its private transition
 * clip while that has keys, otherwise the shared motion. Starting a clip hands the skeleton
 * pointers to the clip's pose slots; each step then moves the channel times, writes sampled poses
 * into those slots and has the skeleton evaluate them. Hence a clip must outlive its binding, and
 * sampling must come before evaluation.
 */
#include "engine3d/motion_channel.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

float LastKeyTime(dxMotionData& clip) { return clip.KeyCount() == 0 ? 0.0f : clip.KeyTimes()[clip.KeyCount() - 1u]; }

void BindClip(dxSkeleton& skeleton, uint32_t index, dxMotionData& clip) {
    std::vector<dxMotionTrackBinding> tracks;
    tracks.reserve(clip.TrackCount());
    for (uint32_t t = 0; t < clip.TrackCount(); ++t) tracks.push_back({clip.TrackNames()[t], clip.TrackPose(t)});
    skeleton.BindChannel(index, tracks);
}

// Binds a clip that starts now.
void StartClip(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index, dxMotionData& clip) {
    skeleton.UnbindChannel(index);
    channel.previousTime = channel.time = 0.0f;
    channel.ended = false;
    BindClip(skeleton, index, clip);
}

void SampleClip(dxMotionData& clip, float time) {
    dxMotionKeys keys;
    if (!clip.FindKeys(time, &keys)) return;
    for (uint32_t t = 0; t < clip.TrackCount(); ++t) {
        if (BoneTransform* pose = clip.TrackPose(t)) clip.Sample(t, keys, pose);
    }
}

}  // namespace

void dxMotionChannel::Reset() {
    motion.Release();
    transition.Clear();
    previousTime = time = 0.0f;
    ended = false;
    flags = 0;
}

void dxMotionChannel::CopyFrom(const dxMotionChannel& other) {
    // The motion is shared through its handle, while the transition gets pose slots of its own. No
    // skeleton is bound here; RebindChannel does that.
    motion = other.motion;
    transition.CopyFrom(other.transition);
    previousTime = other.previousTime;
    time = other.time;
    ended = other.ended;
    flags = other.flags;
}

dxMotionData* dxMotionChannel::PlayingClip() {
    if (!transition.Empty()) return &transition;
    return motion.Get() ? &motion->motion : nullptr;
}

bool SetChannelMotion(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index, const dxMHMotionCache& handle,
                      float blendTime) {
    dxMotionCacheObj* next = handle.Get();
    if (next == nullptr) {
        skeleton.UnbindChannel(index);
        channel.previousTime = channel.time = 0.0f;
        channel.ended = false;
        return false;
    }
    bool blending = false;
    if (blendTime > 0.0f && channel.HasMotion()) {
        dxMotionData& from = channel.transition.Empty() ? channel.motion->motion : channel.transition;
        // Built in a local because `from` may be the channel's running transition, which
        // BuildTransition would otherwise clear before reading. If it fails, for example with no
        // track in common, the new motion starts at once.
        dxMotionData clip;
        blending = clip.BuildTransition(from, channel.time, next->motion, blendTime);
        // The old clip's poses stay bound until the new one is.
        skeleton.UnbindChannel(index);
        if (blending) channel.transition = std::move(clip);
    }
    if (!blending) channel.transition.Clear();
    StartClip(channel, skeleton, index, blending ? channel.transition : next->motion);
    // Replaced last: the old handle may be what keeps the old motion alive, and the skeleton was
    // bound to its poses until the unbind above.
    if (channel.motion.Get() != next) channel.motion = handle;
    return true;
}

bool SetChannelMotionBlend(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index,
                           const dxMHMotionCache& handle, bool blend) {
    const float blendTime = blend && handle.Get() ? handle->motion.transitionTime : 0.0f;
    return SetChannelMotion(channel, skeleton, index, handle, blendTime);
}

void RebindChannel(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index) {
    dxMotionData* clip = channel.PlayingClip();
    if (clip == nullptr) {
        skeleton.UnbindChannel(index);
        return;
    }
    BindClip(skeleton, index, *clip);
}

void FireChannelEvents(dxMotionChannel& channel, dxMotionEventSink* sink) {
    if (!channel.HasMotion() || sink == nullptr || channel.previousTime == channel.time) return;
    // Time falls when the speed is negative, so the two ends are put in order. The upper end is
    // left out: a step from 100 to 133 reports an event at 100, while one at 133 waits for the
    // next step.
    const float lo = std::min(channel.previousTime, channel.time);
    const float hi = std::max(channel.previousTime, channel.time);
    std::vector<const dxMotionEvent*> events;
    channel.motion->motion.CollectEvents(lo, hi, &events);
    for (const dxMotionEvent* event : events) sink->OnMotionEvent(event->time, event->name);
}

void AdvanceChannel(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index, float seconds, bool fireEvents,
                    dxMotionEventSink* sink) {
    const float ms = seconds * 1000.0f;
    if (!channel.transition.Empty()) {
        channel.time += ms * channel.transition.speed;
        // The overshoot is dropped: with a 200 ms transition at 195, a 16 ms step gives 211, and
        // the motion starts at 0, not 11.
        if (channel.time > LastKeyTime(channel.transition)) {
            channel.transition.Clear();
            if (channel.HasMotion()) {
                StartClip(channel, skeleton, index, channel.motion->motion);
            } else {
                skeleton.UnbindChannel(index);
                channel.previousTime = channel.time = 0.0f;
            }
        }
        return;
    }
    if (!channel.HasMotion()) return;
    dxMotionData& motion = channel.motion->motion;
    channel.time += ms * motion.speed;
    // Reported before the wrap, while the span still reaches past the last key. With that key at
    // 1000, a step from 990 to 1023 reports 990 to 1023 here, then 0 to 23 after the wrap.
    if (fireEvents) FireChannelEvents(channel, sink);
    const float last = LastKeyTime(motion);
    if (!(channel.time > last)) return;
    if ((channel.flags & dxMotionChannel::kLoop) == 0) {
        // Time stays past the last key, where FindKeys pairs that key with itself, so the final
        // pose holds.
        channel.ended = true;
        return;
    }
    // The wrap takes off whole laps: at 2500 with the last key at 1000, trunc(2.5) is 2 and 500
    // remains.
    channel.previousTime = 0.0f;
    // A clip whose last key lies at 0 has no lap to take whole laps of: it
    // stays at its start.
    channel.time = last > 0.0f ? channel.time - std::trunc(channel.time / last) * last : 0.0f;
    if (fireEvents) FireChannelEvents(channel, sink);
}

void AnimateChannels(std::array<dxMotionChannel, kMotionChannels>& channels, dxSkeleton& skeleton,
                     const Matrix4& world, float seconds, bool updateBones, bool fireEvents,
                     dxMotionEventSink* sink) {
    const auto playing = [](const dxMotionChannel& c) { return (c.flags & dxMotionChannel::kPlaying) != 0; };
    bool any = false;
    // Paused channels count too, since they are still sampled below and hold their pose.
    for (const dxMotionChannel& c : channels) any = any || (c.HasMotion() && playing(c));
    if (!any) {
        if (updateBones) skeleton.Evaluate(world);
        return;
    }
    for (uint32_t i = 0; i < kMotionChannels; ++i) {
        dxMotionChannel& c = channels[i];
        if (playing(c) && (c.flags & dxMotionChannel::kPaused) == 0)
            AdvanceChannel(c, skeleton, i, seconds, fireEvents, sink);
    }
    if (updateBones) {
        // Models playing the same cached motion share its pose slots, so sampling and Evaluate
        // belong together; another model's sampling in between would overwrite the poses.
        for (dxMotionChannel& c : channels) {
            dxMotionData* clip = playing(c) ? c.PlayingClip() : nullptr;
            if (clip != nullptr) SampleClip(*clip, c.time);
        }
        skeleton.Evaluate(world);
    }
    // Moved up after the events are reported, so the next step's span starts where this one ended.
    for (dxMotionChannel& c : channels)
        if (playing(c)) c.previousTime = c.time;
}
