/*
 * Answers the hair try-on over records: chat lines yield opening records, and a 1559 request
 * yields a 1560 result or, for a cancel, nothing. Tickets are recognised by their fixed serials
 * alone; no bag is consulted and no ticket is used up. The only state is the two counters, which
 * Answer changes.
 */
#include "tools/realm/hair_salon_session.h"

#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"

namespace realm {

namespace {

constexpr uint16_t kHairOpenId = 1558, kHairChangeId = 1559, kHairResultId = 1560;
constexpr uint32_t kHairNoItem = 0xFFFFFFFFu;
constexpr uint8_t kHairBagPlace = 2;

// Reads without a bounds check; its callers pass IsHairChange first, which guarantees the ten
// bytes they use.
uint32_t HairBe32(const std::vector<uint8_t>& r, size_t at) {
    return (static_cast<uint32_t>(r[at]) << 24) | (static_cast<uint32_t>(r[at + 1]) << 16) |
           (static_cast<uint32_t>(r[at + 2]) << 8) | r[at + 3];
}

uint16_t HairBe16(const std::vector<uint8_t>& r, size_t at) { return static_cast<uint16_t>(r[at] << 8 | r[at + 1]); }

// Ten bytes: id 2, serial 4, style 2, part 2. The size is tested first so that a short record is
// never read.
bool IsHairChange(const std::vector<uint8_t>& r) { return r.size() >= 10 && HairBe16(r, 0) == kHairChangeId; }

// The field table, the count 5 and the value list must agree in number and order. A result of -1
// travels as 0xFFFFFFFF.
std::vector<uint8_t> HairResultRecord(int32_t result, uint32_t a, uint32_t itemId, uint16_t style, uint16_t part) {
    static constexpr RecordField kFields[] = {FU32(), FU32(), FU32(), FU16(), FU16()};
    return WriteLayoutRecord(kHairResultId, kFields, 5,
                             {static_cast<uint32_t>(result), a, itemId, static_cast<uint32_t>(style),
                              static_cast<uint32_t>(part)});
}

}  // namespace

std::vector<uint8_t> HairSalonSession::OpeningRecord(uint32_t mode) {
    static constexpr RecordField kFields[] = {FU32()};
    return WriteLayoutRecord(kHairOpenId, kFields, 1, {mode});
}

// The tickets go out before the opening, so the items are announced by the time the window is
// asked for. Nothing is remembered: repeating the line sends the same serials again.
HairSalonSession::Records HairSalonSession::AnswerChat(const std::string& line) const {
    if (line == "/hairticket") {
        return {ItemUpdateRecord(RealmItemOf(kRealmWaveTicketSerial, kRealmWaveTicketItem, kHairBagPlace)),
                ItemUpdateRecord(RealmItemOf(kRealmBraidTicketSerial, kRealmBraidTicketItem, kHairBagPlace)),
                OpeningRecord(0)};
    }
    if (line == "/hairsalon") return {OpeningRecord(1)};
    if (line == "/haircatalogue") return {OpeningRecord(2)};
    return {};
}

HairSalonSession::Records HairSalonSession::Answer(const std::vector<uint8_t>& r) {
    if (!IsHairChange(r)) return {};
    const uint32_t serial = HairBe32(r, 2);
    const uint16_t style = HairBe16(r, 6), part = HairBe16(r, 8);
    // The cancel form must be caught before the grant below, because its serial is the no-item
    // value, which would otherwise pass as a change without a ticket.
    if (serial == kHairNoItem && style == 0xFFFF && part == 0xFFFF) {
        ++cancels_;
        return {};
    }
    uint32_t itemId = 0;
    if (serial == kRealmWaveTicketSerial) itemId = kRealmWaveTicketItem;
    if (serial == kRealmBraidTicketSerial) itemId = kRealmBraidTicketItem;
    // itemId is still 0 here for an unknown serial, which is refused and not counted. The no-item
    // serial goes on and is granted with item id 0.
    if (serial != kHairNoItem && itemId == 0) return {HairResultRecord(-1, 0, 0, style, part)};
    ++changes_;
    return {HairResultRecord(0, 0, itemId, style, part)};
}

// Gives an empty string for other records, so it can be tried on any of them; it touches no
// counter.
std::string HairSalonSession::Describe(const std::vector<uint8_t>& r) {
    if (!IsHairChange(r)) return {};
    const uint32_t serial = HairBe32(r, 2);
    if (serial == kHairNoItem && HairBe16(r, 6) == 0xFFFF) return "game server: hair change cancelled";
    return "game server: hair change asked (item " + (serial == kHairNoItem ? std::string("none") : std::to_string(serial)) +
           ", style " + std::to_string(HairBe16(r, 6)) + ", second part " + std::to_string(HairBe16(r, 8)) + ")";
}

}  // namespace realm
