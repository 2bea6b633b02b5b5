/*
 * Holds the rules that come before a backend touches its device. A buffer description becomes a
 * block of silent bytes, spans of that block are handed out for direct writing, and settings are
 * checked first against the buffer's flags and then against their range. The listener setters all
 * go through one template, which takes the backend's lock, stores the value and passes the values
 * in effect on to the backend when they change.
 */
#include "platform/sound/backend_common.h"

#include <algorithm>

namespace platform::sound {

SoundResult MakeBufferBytes(const BufferDesc& desc, BufferBytes* out) {
    out->reset();
    if (desc.flags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDPARAM;
    if (!desc.format || !IsPlayablePcm(*desc.format)) return DSERR_INVALIDPARAM;
    if (desc.bufferBytes < DSBSIZE_MIN || desc.bufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    // Positional sound is mono: the 3D model places one point source.
    if ((desc.flags & DSBCAPS_CTRL3D) && desc.format->channels != 1) return DSERR_INVALIDPARAM;
    // A partial frame at the end is cut off: 1003 bytes at 4 bytes a frame become 1000. A size
    // below one frame becomes 0 and is refused next.
    const uint32_t bytes = desc.bufferBytes - desc.bufferBytes % desc.format->blockAlign;
    if (bytes == 0) return DSERR_INVALIDPARAM;
    *out = std::make_shared<std::vector<uint8_t>>(bytes, desc.format->bitsPerSample == 8 ? 0x80 : 0);
    return DS_OK;
}

SoundResult LockSpan(std::vector<uint8_t>& memory, uint32_t offset, uint32_t bytes, bool whole, LockedRegion* region) {
    if (!region) return DSERR_INVALIDPARAM;
    const uint32_t size = static_cast<uint32_t>(memory.size());
    if (whole) {
        offset = 0;
        bytes = size;
    }
    // Empty memory fails here too. As bytes is at most size, the two parts cannot overlap: size
    // 1000, offset 900, bytes 300 gives 100 bytes at 900 and 200 at the start.
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    region->part1 = memory.data() + offset;
    region->bytes1 = std::min(bytes, size - offset);
    region->bytes2 = bytes - region->bytes1;
    region->part2 = region->bytes2 ? memory.data() : nullptr;
    return DS_OK;
}

SoundResult CheckVolume(uint32_t flags, int32_t v) {
    if (!(flags & DSBCAPS_CTRLVOLUME)) return DSERR_INVALIDCALL;
    return v < DSBVOLUME_MIN || v > DSBVOLUME_MAX ? DSERR_INVALIDPARAM : DS_OK;
}

SoundResult CheckPan(uint32_t flags, int32_t pan) {
    if (!(flags & DSBCAPS_CTRLPAN)) return DSERR_INVALIDCALL;
    return pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT ? DSERR_INVALIDPARAM : DS_OK;
}

SoundResult CheckFrequency(uint32_t flags, uint32_t hz) {
    if (!(flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_INVALIDCALL;
    // Zero passes because the backends take it as a return to the format's own rate.
    return hz != 0 && (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX) ? DSERR_INVALIDPARAM : DS_OK;
}

// An immediate change is written to both sets, so a later commit does not undo it. Values deferred
// earlier stay pending meanwhile.
template <typename F>
SoundResult DeferredListener::Set(uint32_t apply, F set) {
    auto lock = Guard();
    set(pending_);
    if (apply == DS3D_IMMEDIATE) {
        set(current_);
        Applied(current_);
    }
    return DS_OK;
}

SoundResult DeferredListener::SetPosition(const Vector3& p, uint32_t apply) {
    return Set(apply, [&](ListenerValues& l) { l.position = p; });
}

SoundResult DeferredListener::SetVelocity(const Vector3& v, uint32_t apply) {
    return Set(apply, [&](ListenerValues& l) { l.velocity = v; });
}

SoundResult DeferredListener::SetOrientation(const Vector3& front, const Vector3& top, uint32_t apply) {
    return Set(apply, [&](ListenerValues& l) {
        l.front = front;
        l.top = top;
    });
}

SoundResult DeferredListener::SetDistanceFactor(float f, uint32_t apply) {
    // Written this way round so that NaN is refused as well.
    if (!(f > 0.0f)) return DSERR_INVALIDPARAM;
    return Set(apply, [&](ListenerValues& l) { l.distanceFactor = f; });
}

SoundResult DeferredListener::SetDopplerFactor(float f, uint32_t apply) {
    if (!(f >= 0.0f)) return DSERR_INVALIDPARAM;
    return Set(apply, [&](ListenerValues& l) { l.dopplerFactor = f; });
}

SoundResult DeferredListener::SetRolloffFactor(float f, uint32_t apply) {
    if (!(f >= 0.0f)) return DSERR_INVALIDPARAM;
    return Set(apply, [&](ListenerValues& l) { l.rolloffFactor = f; });
}

SoundResult DeferredListener::CommitDeferredSettings() {
    auto lock = Guard();
    current_ = pending_;
    Applied(current_);
    return DS_OK;
}

}  // namespace platform::sound
