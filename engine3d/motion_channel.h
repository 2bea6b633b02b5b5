#pragma once
// One motion channel of a model: the shared motion it plays, the transition
// clip that blends into it, its times, the ended flag and the owner's flags;
// and the playback step that advances it, wraps loops, reports the events
// it passes and samples the clip into the poses its skeleton reads.
#include <array>
#include <cstdint>
#include <string>

#include "engine3d/motion_cache.h"
#include "engine3d/motion_data.h"
#include "engine3d/skeleton.h"

inline constexpr uint32_t kMotionChannels = 4;

struct dxMotionChannel {
    static constexpr uint32_t kPlaying = 0x1;
    static constexpr uint32_t kLoop = 0x2;
    static constexpr uint32_t kPaused = 0x4;

    // No motion, no clip, times 0, not ended, flags 0.
    void Reset();
    void CopyFrom(const dxMotionChannel& other);
    // The transition clip while one runs, else the motion's key data (null
    // without a motion).
    dxMotionData* PlayingClip();
    bool HasMotion() const { return motion.Get() != nullptr; }

    dxMHMotionCache motion;
    dxMotionData transition;
    float previousTime = 0.0f;  // milliseconds since the clip's start
    float time = 0.0f;
    bool ended = false;
    uint32_t flags = 0;
};

// Receives the events playback passes: (time in ms, text).
class dxMotionEventSink {
public:
    virtual void OnMotionEvent(float time, const std::string& text) = 0;

protected:
    ~dxMotionEventSink() = default;
};

// The motion's key data (or a transition into it over blendTime ms when
// blendTime > 0 and the channel already plays one) starts at time 0 on the
// channel. False, with the channel unbound and its times reset but its
// motion kept, when the handle holds no motion.
bool SetChannelMotion(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index, const dxMHMotionCache& handle,
                      float blendTime);
// blend: a transition as long as the new motion's own transition time.
bool SetChannelMotionBlend(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index,
                           const dxMHMotionCache& handle, bool blend);
// Binds the clip the channel plays to the skeleton again, keeping its times
// (for a channel copied from another model).
void RebindChannel(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index);

// One playback step of all channels: advances the playing, unpaused ones,
// reports events when asked, and when updateBones samples every playing
// channel and evaluates the skeleton with the world matrix.
void AnimateChannels(std::array<dxMotionChannel, kMotionChannels>& channels, dxSkeleton& skeleton,
                     const Matrix4& world, float seconds, bool updateBones, bool fireEvents,
                     dxMotionEventSink* sink);
void AdvanceChannel(dxMotionChannel& channel, dxSkeleton& skeleton, uint32_t index, float seconds, bool fireEvents,
                    dxMotionEventSink* sink);
void FireChannelEvents(dxMotionChannel& channel, dxMotionEventSink* sink);
