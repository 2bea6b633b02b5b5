#pragma once
// vanta::vntAnimation: the keys of one animation. Key times ascend; each key
// has an easing type (index into EaseTable) that shapes the way to the next
// key. The values live in the value channels and key index sets map keys to
// them.
#include <cstdint>

#include "core/anim/key_index_set.h"
#include "core/anim/value_channel.h"
#include "core/memory/array.h"
#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"

namespace vanta {

class vntAnimation : public vntRefObject {
public:
    vntAnimation() = default;
    vntAnimation(const vntAnimation&) = delete;
    vntAnimation& operator=(const vntAnimation&) = delete;
    ~vntAnimation() override;

    virtual bool HasKeys() const { return keyTimes_.Count() != 0; }
    // Empties the name and every array; releases the key index sets and
    // destroys the value channels from the last.
    virtual void Clear();

    // The pair of keys around time and the fraction of the way between them.
    // Times before the first key give a negative fraction; at or after the
    // last key (or with one key) from = to = the last key, fraction 0.
    // False without keys.
    bool FindKeys(float time, uint32_t& from, uint32_t& to, float& fraction) const;
    // Finds the keys at time, eases the fraction with the from key's type and
    // lets the key index set write the blend into output.
    bool Evaluate(float time, vntKeyIndexSet* keyIndexSet, void* output) const;

    // Appends a key; false (nothing added) when it would not keep the times
    // ascending or storage runs out. The type is clamped into 0-7.
    bool AddKey(float time, int32_t easeType);
    // Keeps a counted reference to the set.
    bool AddKeyIndexSet(vntKeyIndexSet* keyIndexSet);
    // Takes ownership of the channel (destroyed with the animation, also when
    // adding fails).
    bool AddChannel(vntValueChannel* channel);

    void SetName(const char* name) { name_.Assign(name); }
    const vntString& Name() const { return name_; }
    const vntTArray<float>& KeyTimes() const { return keyTimes_; }
    const vntTArray<uint8_t>& EaseTypes() const { return easeTypes_; }
    const vntTArray<vntKeyIndexSet*>& KeyIndexSets() const { return keyIndexSets_; }
    const vntValueChannelList& Channels() const { return channels_; }
    // The last key's time, 0 without keys.
    float LastKeyTime() const;

private:
    vntString name_;
    vntTArray<float> keyTimes_;
    vntTArray<vntKeyIndexSet*> keyIndexSets_;
    vntTArray<uint8_t> easeTypes_;
    vntValueChannelList channels_;
};

}  // namespace vanta
