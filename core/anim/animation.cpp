/*
 * Holds the keys of an animation and turns a time into a blended value. Evaluate gets two keys and
 * a fraction from FindKeys, eases the fraction and passes it to a key index set, which reads the
 * channels. FindKeys relies on AddKey keeping the times strictly ascending, with one easing type
 * for each time. Key index sets are shared by reference count, while channels belong to the
 * animation alone.
 */
#include "core/anim/animation.h"

#include "core/anim/ease.h"

namespace vanta {

vntAnimation::~vntAnimation() { vntAnimation::Clear(); }

void vntAnimation::Clear() {
    name_.Empty();
    keyTimes_.Reserve(0);
    for (vntKeyIndexSet* set : keyIndexSets_)
        if (set != nullptr) set->Release();
    keyIndexSets_.Reserve(0);
    easeTypes_.Reserve(0);
    for (uint32_t i = channels_.Count(); i-- > 0;) delete channels_[i];
    channels_.Reserve(0);
}

bool vntAnimation::FindKeys(float time, uint32_t& from, uint32_t& to, float& fraction) const {
    uint32_t count = keyTimes_.Count();
    if (count == 0) return false;
    uint32_t last = count - 1;
    // Takes the first key whose successor lies after time. With keys at 0, 1 and 3, time 2 gives
    // from 1, to 2 and fraction 0.5; time 1 already starts the pair 1 to 2.
    for (uint32_t i = 0; i < last; ++i) {
        if (keyTimes_[i + 1] > time) {
            from = i;
            to = i + 1;
            float span = keyTimes_[to] - keyTimes_[from];
            // Equal neighbouring times (only reachable before the first key)
            // would divide by zero.
            fraction = span != 0.0f ? (time - keyTimes_[from]) / span : 0.0f;
            return true;
        }
    }
    from = to = last;
    fraction = 0.0f;
    return true;
}

bool vntAnimation::Evaluate(float time, vntKeyIndexSet* keyIndexSet, void* output) const {
    if (keyIndexSet == nullptr) return false;
    uint32_t from = 0;
    uint32_t to = 0;
    float fraction = 0.0f;
    if (!FindKeys(time, from, to, fraction)) return false;
    if (from < easeTypes_.Count() && from != to) ApplyEase(easeTypes_[from], fraction);
    return keyIndexSet->Interpolate(from, to, fraction, channels_, output);
}

bool vntAnimation::AddKey(float time, int32_t easeType) {
    uint32_t count = keyTimes_.Count();
    // Written as a negation so that a NaN time is refused here too. The separate check below
    // matters for the first key, which has no predecessor to compare with.
    if (count != 0 && !(time > keyTimes_[count - 1])) return false;
    if (!(time == time)) return false;  // NaN
    if (!keyTimes_.Append(time)) return false;
    // Takes the time back out on failure, so both arrays keep the same length.
    if (!easeTypes_.Append(ClampEaseType(easeType))) {
        keyTimes_.Resize(count);
        return false;
    }
    return true;
}

bool vntAnimation::AddKeyIndexSet(vntKeyIndexSet* keyIndexSet) {
    if (keyIndexSet == nullptr) return false;
    keyIndexSet->AddRef();
    if (keyIndexSets_.Append(keyIndexSet)) return true;
    keyIndexSet->Release();
    return false;
}

bool vntAnimation::AddChannel(vntValueChannel* channel) {
    if (channel == nullptr) return false;
    if (channels_.Append(channel)) return true;
    delete channel;
    return false;
}

float vntAnimation::LastKeyTime() const {
    uint32_t count = keyTimes_.Count();
    return count != 0 ? keyTimes_[count - 1] : 0.0f;
}

}  // namespace vanta
