/*
 * Turns the arguments of event commands into records. Each function starts a GameRecordWriter with
 * the record's number, appends the fields in the order they are sent and returns the finished
 * bytes. No state is kept between calls and no value is checked, so the caller answers for
 * sensible arguments. The order and width of the writes are the format itself: changing either one
 * shifts what the reader finds after it.
 */
#include "tools/realm/event_script_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

// A bytes field of one byte per entry.
template <typename Pick>
GameRecordWriter& EntryBytes(GameRecordWriter& w, const std::vector<NpcAtEntry>& entries, size_t count, Pick pick) {
    // Collects one member of the entries into a column, with pick choosing the member. The count
    // is separate from the list's size so that a column can be sent short, but it must not exceed
    // that size. The writer is returned for chaining.
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(pick(entries[i]));
    return w.Bytes(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

std::vector<uint8_t> EventEmptyRecord(uint16_t id) { return GameRecordWriter(id).Record(); }

std::vector<uint8_t> NpcShowAtRecord(uint32_t npcId, uint8_t x, uint8_t y, uint8_t direction) {
    return GameRecordWriter(1504).U32(npcId).U8(x).U8(y).U8(direction).Record();
}

// The two lists are matched by position and their sizes are not compared here, so the caller
// passes one flag for each id.
std::vector<uint8_t> NpcShowListRecord(const std::vector<uint32_t>& ids, const std::vector<uint8_t>& flags) {
    GameRecordWriter w(1506);
    WriteU32s(w, ids);
    return w.Bytes(flags.data(), static_cast<int>(flags.size())).Record();
}

// Writes the entries column by column, not entry by entry: all ids, then flags, x, y, directions
// and motions. The reader pairs them by index, so every column must walk the entries in the same
// order.
std::vector<uint8_t> NpcShowAtListRecord(const std::vector<NpcAtEntry>& entries, bool shortCells) {
    GameRecordWriter w(1507);
    std::vector<uint32_t> ids;
    for (const NpcAtEntry& e : entries) ids.push_back(e.id);
    WriteU32s(w, ids);
    const size_t n = entries.size();
    EntryBytes(w, entries, n, [](const NpcAtEntry& e) { return e.flag; });
    EntryBytes(w, entries, n, [](const NpcAtEntry& e) { return e.x; });
    // With three entries and shortCells set, x has three bytes and y two. The test for n keeps n -
    // 1 from wrapping round to a huge count when the list is empty.
    EntryBytes(w, entries, shortCells && n > 0 ? n - 1 : n, [](const NpcAtEntry& e) { return e.y; });
    EntryBytes(w, entries, n, [](const NpcAtEntry& e) { return e.direction; });
    std::vector<uint16_t> motions;
    for (const NpcAtEntry& e : entries) motions.push_back(e.motion);
    return WriteU16s(w, motions).Record();
}

// The second word is a constant zero; only the first can be set by the caller.
std::vector<uint8_t> EventRequestDoneRecord(uint32_t value) {
    return GameRecordWriter(1511).U32(value).U32(0).Record();
}

std::vector<uint8_t> NpcPictureRecord(uint32_t npcId, uint32_t pictureId) {
    return GameRecordWriter(1512).U32(npcId).U32(pictureId).Record();
}

std::vector<uint8_t> NpcPartnerLookRecord(uint32_t npcId) { return GameRecordWriter(1567).U32(npcId).Record(); }

// The writes follow the member order of NpcMove. Bytes and 16-bit values alternate, so a new or
// moved member has to be changed in both places.
std::vector<uint8_t> NpcMoveRecord(const NpcMove& m) {
    return GameRecordWriter(1513)
        .U32(m.npcId)
        .U8(m.x)
        .U8(m.y)
        .U16(m.speed)
        .U8(m.direction)
        .U16(m.moveKind)
        .U16(m.motion)
        .U16(m.motionSpeed)
        .U8(m.motionFlag)
        .U16(m.last)
        .Record();
}

std::vector<uint8_t> EventLoopSoundRecord(uint32_t soundId, uint8_t v1, uint8_t v2, uint32_t v3, uint8_t v4) {
    return GameRecordWriter(1522).U32(soundId).U8(v1).U8(v2).U32(v3).U8(v4).Record();
}

std::vector<uint8_t> EventTextInputRecord(const std::string& title, uint32_t mode) {
    return GameRecordWriter(1524).Text(title).U32(mode).Record();
}

std::vector<uint8_t> EventOpenWindowRecord(uint32_t open, uint32_t windowId, uint32_t x, uint32_t y,
                                           uint8_t deferred) {
    return GameRecordWriter(1542).U32(open).U32(windowId).U32(x).U32(y).U8(deferred).Record();
}

// The deferred flag leads this record, whereas the window, guide and picture records here end with
// it.
std::vector<uint8_t> EventWebPageRecord(uint8_t deferred, const std::array<uint32_t, 4>& place,
                                        const std::string& address) {
    GameRecordWriter w(1543);
    w.U8(deferred);
    for (uint32_t v : place) w.U32(v);
    return w.Text(address).Record();
}

std::vector<uint8_t> PartnerProofWindowRecord(uint32_t mode, const std::string& text) {
    return GameRecordWriter(1545).U32(mode).Text(text).Record();
}

// Differs from the 1545 record by the two words between the mode and the text, so the two builders
// are not interchangeable.
std::vector<uint8_t> LaboWindowRecord(uint32_t mode, uint32_t v1, uint32_t v2, const std::string& text) {
    return GameRecordWriter(1546).U32(mode).U32(v1).U32(v2).Text(text).Record();
}

std::vector<uint8_t> TutorialGuideRecord(const std::vector<uint32_t>& ids, uint32_t v1, uint32_t v2, uint8_t mode,
                                         uint8_t deferred) {
    GameRecordWriter w(1554);
    WriteU32s(w, ids);
    return w.U32(v1).U32(v2).U8(mode).U8(deferred).Record();
}

// The array type fixes the values at five, so they are written bare and the record keeps one
// length.
std::vector<uint8_t> TutorialGuideMarkRecord(uint32_t show, uint8_t mark, const std::array<uint32_t, 5>& values,
                                             uint8_t deferred) {
    GameRecordWriter w(1556);
    w.U32(show).U8(mark);
    for (uint32_t v : values) w.U32(v);
    return w.U8(deferred).Record();
}

// The two numbers sit between the texts, and the argument order matches the record.
std::vector<uint8_t> ImageWindowRecord(const std::string& text1, uint32_t v1, uint32_t v2, const std::string& text2,
                                       uint8_t deferred) {
    return GameRecordWriter(1660).Text(text1).U32(v1).U32(v2).Text(text2).U8(deferred).Record();
}

}  // namespace realm
