/*
 * Turns chat, party, ring and quest data into byte records for the client. Each builder starts a
 * GameRecordWriter with the message id, appends the fields in wire order and returns the bytes of
 * Record(). Variable lists go through the counted Write helpers, while fixed arrays are written
 * without a count. The order and width of the calls are the format itself, so swapping two of them
 * or changing a width shifts every field behind them.
 */
#include "tools/realm/social_records.h"

#include "tools/realm/game_peer.h"

namespace realm {

namespace {

// Both the first count that no longer fits the short form and the marker byte of the long form.
constexpr uint8_t kLongCount = 253;

// Up to 252 the count is a single byte. From 253 on, the marker comes first and the count follows
// in 32 bits: 253 elements give FD 00 00 00 FD, big-endian.
GameRecordWriter& ShortCount(GameRecordWriter& w, size_t n) {
    if (n < kLongCount) return w.U8(static_cast<uint8_t>(n));
    return w.U8(kLongCount).U32(static_cast<uint32_t>(n));
}

}  // namespace

// An empty list still writes its count, a single 0 byte. The writer is returned so that further
// fields can be chained.
GameRecordWriter& WriteU16s(GameRecordWriter& w, const std::vector<uint16_t>& values) {
    ShortCount(w, values.size());
    for (uint16_t v : values) w.U16(v);
    return w;
}

GameRecordWriter& WriteU32s(GameRecordWriter& w, const std::vector<uint32_t>& values) {
    ShortCount(w, values.size());
    for (uint32_t v : values) w.U32(v);
    return w;
}

// The count is the number of texts, not of bytes.
GameRecordWriter& WriteStrings(GameRecordWriter& w, const std::vector<std::string>& texts) {
    ShortCount(w, texts.size());
    for (const std::string& t : texts) w.Text(t);
    return w;
}

std::vector<uint8_t> ChatRecord(uint32_t speakerId, const std::string& text) {
    return GameRecordWriter(1001).U32(speakerId).Text(text).Record();
}

std::vector<uint8_t> SystemAnnounceRecord(const std::string& text) { return GameRecordWriter(1005).Text(text).Record(); }

// The signed code keeps its bits: -1 goes out as 0xFFFF.
std::vector<uint8_t> SystemMessageRecord(int16_t code) {
    return GameRecordWriter(1010).U16(static_cast<uint16_t>(code)).Record();
}

std::vector<uint8_t> UnitRewardRecord(int16_t code, uint64_t serial, uint64_t value2, uint64_t value3) {
    return GameRecordWriter(1011).U16(static_cast<uint16_t>(code)).U64(serial).U64(value2).U64(value3).Record();
}

std::vector<uint8_t> TalkLineRecord(uint32_t objectId, uint16_t a, const std::string& text, uint16_t b,
                                    const std::string& name, uint32_t c) {
    return GameRecordWriter(1016).U32(objectId).U16(a).Text(text).U16(b).Text(name).U32(c).Record();
}

// The writer is a named variable because WriteStrings takes a non-const reference, which a
// temporary cannot bind to. The fields are those of 1016 with a counted list in place of the
// single text, plus the extra word at the end.
std::vector<uint8_t> TalkLinesRecord(uint32_t objectId, uint16_t a, const std::vector<std::string>& texts, uint16_t b,
                                     const std::string& name, uint32_t c, uint16_t extra) {
    GameRecordWriter w(1017);
    w.U32(objectId).U16(a);
    WriteStrings(w, texts);
    return w.U16(b).Text(name).U32(c).U16(extra).Record();
}

std::vector<uint8_t> BlowTextRecord(uint32_t charaId, const std::string& text, uint32_t delayMs, uint32_t showMs) {
    return GameRecordWriter(1020).U32(charaId).Text(text).U32(delayMs).U32(showMs).Record();
}

// The layout is shared by several messages, so the caller picks the id; nothing checks that it
// suits this layout.
std::vector<uint8_t> NamedChatRecord(uint16_t id, const std::string& name, const std::string& text) {
    return GameRecordWriter(id).Text(name).Text(text).Record();
}

std::vector<uint8_t> SignBoardTextRecord(uint32_t charaId, const std::string& text) {
    return GameRecordWriter(1051).U32(charaId).Text(text).Record();
}

std::vector<uint8_t> ChannelChatRecord(uint16_t id, uint8_t channel, const std::string& name,
                                       const std::string& text) {
    return GameRecordWriter(id).U8(channel).Text(name).Text(text).Record();
}

std::vector<uint8_t> PartyInviteRecord(uint32_t inviterId, const std::string& inviter, const std::string& party) {
    return GameRecordWriter(6602).U32(inviterId).Text(inviter).Text(party).Record();
}

std::vector<uint8_t> ValueRecord(uint16_t id, uint32_t value) { return GameRecordWriter(id).U32(value).Record(); }

// SocialLists sends kind 0 when the own character leads, 1 when it joins another's party and 2 for
// a new name. The two zero bytes before the kind hold their places.
std::vector<uint8_t> PartyJoinedRecord(uint32_t partyId, const std::string& name, uint32_t kind, uint8_t lootRule) {
    return GameRecordWriter(6620).U32(partyId).Text(name).U8(0).U8(0).U32(kind).U8(lootRule).Record();
}

std::vector<uint8_t> PartyMemberLeftRecord(uint32_t charaId, const std::string& name, uint32_t reason) {
    return GameRecordWriter(6621).U32(charaId).Text(name).U32(reason).Record();
}

// SocialLists passes -1 to take a member off the list; it goes out as 0xFFFFFFFF.
std::vector<uint8_t> PartyMemberRecord(int32_t position, uint32_t charaId, const std::string& name) {
    return GameRecordWriter(6625).U32(static_cast<uint32_t>(position)).U32(charaId).Text(name).Record();
}

// The zero word ahead of the character id recurs in the other 66xx member records below; without
// it the id would be read from the wrong offset.
std::vector<uint8_t> PartyMemberOnlineRecord(uint32_t charaId, uint32_t online) {
    return GameRecordWriter(6630).U32(0).U32(charaId).U32(online).Record();
}

// The array type fixes the number of gauges at six, so no count is sent: 8 bytes of leading words,
// then 24 of gauges.
std::vector<uint8_t> PartyMemberGaugesRecord(uint32_t charaId, const std::array<uint32_t, 6>& gauges) {
    GameRecordWriter w(6635);
    w.U32(0).U32(charaId);
    for (uint32_t g : gauges) w.U32(g);
    return w.Record();
}

// The cell goes out as two 32-bit words, although SocialOwn holds its coordinates in single bytes.
std::vector<uint8_t> PartyMemberPositionRecord(uint32_t charaId, uint32_t mapId, uint32_t x, uint32_t y) {
    return GameRecordWriter(6640).U32(0).U32(charaId).U32(mapId).U32(x).U32(y).Record();
}

std::vector<uint8_t> PartyMemberJobRecord(uint32_t charaId, uint8_t state, uint32_t jobId, uint32_t level,
                                          uint32_t jobLevel) {
    return GameRecordWriter(6645).U32(0).U32(charaId).U8(state).U32(jobId).U32(level).U32(jobLevel).Record();
}

// As with the gauges, no count is sent: the eleven words take 44 bytes after the leading 8.
std::vector<uint8_t> PartyMemberStatusRecord(uint32_t charaId, const std::array<uint32_t, 11>& words) {
    GameRecordWriter w(6650);
    w.U32(0).U32(charaId);
    for (uint32_t v : words) w.U32(v);
    return w.Record();
}

std::vector<uint8_t> PartyLootRuleRecord(uint8_t rule) { return GameRecordWriter(6656).U32(0).U8(rule).Record(); }

std::vector<uint8_t> RingInviteRecord(uint32_t inviterId, const std::string& inviter, const std::string& ring) {
    return GameRecordWriter(6831).U32(inviterId).Text(inviter).Text(ring).Record();
}

// All three values are 32 bits wide here, while RingValuesRecord sends the last two as single
// bytes.
std::vector<uint8_t> RingJoinedRecord(uint32_t ringId, const std::string& name, uint32_t kind,
                                      const std::array<uint32_t, 3>& values) {
    return GameRecordWriter(6860)
        .U32(ringId)
        .Text(name)
        .U8(0)
        .U32(kind)
        .U32(0)
        .U32(values[0])
        .U32(values[1])
        .U32(values[2])
        .Record();
}

// The zero id and the empty text hold the places in front of the reason; the empty text still
// takes its zero byte.
std::vector<uint8_t> RingLeftRecord(uint32_t reason) {
    return GameRecordWriter(6861).U32(0).Text("").U32(reason).Record();
}

std::vector<uint8_t> RingMemberRecord(int32_t position, uint32_t charaId, const std::string& name, uint8_t b1,
                                      uint8_t b2, uint32_t rights) {
    return GameRecordWriter(6862)
        .U32(static_cast<uint32_t>(position))
        .U32(charaId)
        .Text(name)
        .U8(b1)
        .U8(b2)
        .U32(rights)
        .Record();
}

std::vector<uint8_t> RingRightsRecord(uint32_t charaId, uint32_t rights) {
    return GameRecordWriter(6871).U32(0).U32(charaId).U32(rights).Record();
}

// Narrower than the joined record: 1280 needs the 32-bit field, while 0 and 20 go out as one byte
// each.
std::vector<uint8_t> RingValuesRecord(uint32_t ringId, uint32_t a, uint8_t b, uint8_t c) {
    return GameRecordWriter(6872).U32(ringId).U32(a).U8(b).U8(c).Record();
}

std::vector<uint8_t> QuestListRecord(const std::vector<uint32_t>& questIds) {
    GameRecordWriter w(6500);
    return WriteU32s(w, questIds).Record();
}

// Each of the four lists carries its own count, so their lengths may differ. The script's quest
// has three NPCs, no places, one target and one count; the places shrink to a single 0 byte but
// are not left out.
std::vector<uint8_t> QuestStateRecord(const RealmQuestState& s) {
    GameRecordWriter w(6505);
    w.U32(s.questId);
    WriteU32s(w, s.npcs).U8(s.state);
    WriteU32s(w, s.places);
    WriteU32s(w, s.targets);
    WriteU32s(w, s.counts);
    return w.U32(s.timeLimit).U64(s.experience).U64(s.jobExperience).U32(s.gold).Record();
}

std::vector<uint8_t> QuestPointsRecord(uint16_t points, uint32_t adjustTime, uint32_t kept) {
    return GameRecordWriter(6510).U16(points).U32(adjustTime).U32(kept).Record();
}

// Carries the counts alone, without quest id or targets, so the client must already know the
// quest; the script sends 6505 first for that reason.
std::vector<uint8_t> QuestCountsRecord(const std::vector<uint32_t>& counts) {
    GameRecordWriter w(6515);
    return WriteU32s(w, counts).Record();
}

std::vector<uint8_t> QuestStateOnlyRecord(uint8_t state) { return GameRecordWriter(6535).U8(state).Record(); }
// This message and 6540 have no fields; the id says everything.
std::vector<uint8_t> QuestWindowRecord() { return GameRecordWriter(6506).Record(); }
std::vector<uint8_t> QuestClearRecord() { return GameRecordWriter(6540).Record(); }

}  // namespace realm
