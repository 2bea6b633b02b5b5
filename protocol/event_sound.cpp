/*
 * Repacks the server's sound and value commands as records for the deferred event queue; nothing
 * is played here. The sound handlers share one command code and build on SoundCommand, which
 * writes the common first words.
 */
#include "protocol/event_sound.h"

#include "protocol/event_words.h"

namespace {

// Sent as the second word of a record; it tells which words follow the sound id.
enum SoundCommandKind : uint32_t { kPlay = 0, kStop = 1, kChange = 2 };

// Returns the unfinished record so the caller can append its own words; nothing is queued until
// Post.
EventWords SoundCommand(SoundCommandKind kind, uint32_t soundId) {
    EventWords words;
    words.Word(OwnPlayerIdOrZero()).Word(kind).Word(soundId);
    return words;
}

}  // namespace

int32_t OnEventValueRequest(const RecordView<EventValueRequestMsg>& msg) {
    // This record has its own code and no kind word, so the value follows the player id directly.
    EventWords().Word(OwnPlayerIdOrZero()).Word(msg.Get<event_sound::Value>()).Post(kEventValueAnswer);
    return 0;
}

int32_t OnEventSoundPlay(const RecordView<EventSoundPlayMsg>& msg) {
    using namespace event_sound;
    // The bytes are widened without sign, so a Pan of 200 is queued as 200.
    SoundCommand(kPlay, msg.Get<SoundId>())
        .Word(msg.Get<PlayMode>())
        .Word(msg.Get<Option>())
        .Word(msg.Get<Volume>())
        .Word(msg.Get<Pan>())
        .Post(kEventSoundCommand);
    return 0;
}

int32_t OnEventSoundStop(const RecordView<EventSoundStopMsg>& msg) {
    SoundCommand(kStop, msg.Get<event_sound::SoundId>()).Post(kEventSoundCommand);
    return 0;
}

int32_t OnEventSoundChange(const RecordView<EventSoundChangeMsg>& msg) {
    using namespace event_sound;
    SoundCommand(kChange, msg.Get<SoundId>())
        .Word(msg.Get<ChangeValue>())
        .Word(msg.Get<ChangeByte>())
        .Post(kEventSoundCommand);
    return 0;
}
