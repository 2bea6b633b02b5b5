/*
 * Builds the records of further event commands, one function for each layout, with the fields
 * written in sending order through GameRecordWriter. Larger commands take a struct whose defaults
 * fill what a script leaves unset. Nothing is remembered between calls and no argument is checked.
 */
#include "tools/realm/event_step_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"

namespace realm {

// The words go out bare, without a count, so the caller must pass as many as the record number
// calls for. An empty list gives a record of the number alone.
std::vector<uint8_t> EventWordsRecord(uint16_t id, const std::vector<uint32_t>& values) {
    GameRecordWriter w(id);
    for (uint32_t v : values) w.U32(v);
    return w.Record();
}

std::vector<uint8_t> EventMusicPlayRecord(uint32_t music, uint8_t a, uint8_t b, uint32_t c) {
    return GameRecordWriter(1516).U32(music).U8(a).U8(b).U32(c).Record();
}

// The sending order is not the struct's order: the flags come before the entries. Their sizes are
// not compared, so the caller keeps them in step.
std::vector<uint8_t> EventChoiceRecord(const EventChoice& choice) {
    GameRecordWriter w(1526);
    w.Text(choice.title).Bytes(choice.flags.data(), static_cast<int>(choice.flags.size()));
    WriteStrings(w, choice.entries);
    w.Text(choice.caption).U8(choice.option).U32(choice.talkSeconds);
    return w.Record();
}

std::vector<uint8_t> EventFadeRecord(uint8_t direction, uint8_t a, uint8_t b, uint32_t c, uint8_t d) {
    return GameRecordWriter(1534).U8(direction).U8(a).U8(b).U32(c).U8(d).Record();
}

std::vector<uint8_t> EventHidePlayerRecord(uint8_t a, uint8_t b) { return GameRecordWriter(1535).U8(a).U8(b).Record(); }

// An effect with only its ids set goes out as shown, not repeated and deferred, from the struct's
// defaults.
std::vector<uint8_t> EventEffectRecord(const EventEffect& e) {
    return GameRecordWriter(1536)
        .U32(e.owner)
        .U32(e.effectId)
        .U32(e.eventKey)
        .U8(e.cellX)
        .U8(e.cellY)
        .U16(e.height)
        .U32(e.speed)
        .U8(e.shown)
        .U8(e.repeat)
        .U8(e.deferred)
        .Record();
}

std::vector<uint8_t> EventMotionFlagsRecord(uint32_t mode, uint32_t flags, uint8_t deferred) {
    return GameRecordWriter(1557).U32(mode).U32(flags).U8(deferred).Record();
}

// The deferred flag stands between the sixth value and c7, not at the end as in the camera script
// record.
std::vector<uint8_t> EventCameraWorkRecord(const EventCameraWork& work) {
    GameRecordWriter w(1561);
    for (uint16_t c : work.c) w.U16(c);
    w.U8(work.deferred).U8(work.c7).U8(work.selector).U16(work.c8).U32(work.c9);
    return w.Record();
}

std::vector<uint8_t> EventCameraScriptRecord(uint32_t script, uint8_t deferred) {
    return GameRecordWriter(1563).U32(script).U8(deferred).Record();
}

std::vector<uint8_t> EventEffectStopRecord(uint32_t effectId, uint32_t eventKey, uint8_t deferred) {
    return GameRecordWriter(1568).U32(effectId).U32(eventKey).U8(deferred).Record();
}

std::vector<uint8_t> EventVoiceRecord(uint32_t voiceId, uint8_t value) {
    return GameRecordWriter(1570).U32(voiceId).U8(value).Record();
}

std::vector<uint8_t> EventScreenTintRecord(uint8_t mode, uint32_t ms, uint32_t form) {
    return GameRecordWriter(1572).U8(mode).U32(ms).U32(form).Record();
}

}  // namespace realm
