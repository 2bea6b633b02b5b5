/*
 * Runs the realm's side of the story field, from the choice of a field to the end of the battle.
 * SelectionRecords offers the fields, AnswerChoice handles the choice and the entry,
 * OpeningRecords sets up the battle and Answer handles the orders, moves and revives of the units.
 * Orders and cells are kept per unit, so later records repeat what the client last asked for. The
 * battle has no clock or fighting of its own: the orders received drive it to its end.
 */
#include "tools/realm/story_field_session.h"

#include <algorithm>
#include <cstdio>

#include "tools/realm/field_events.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kStoryOrder = 9154;
constexpr uint16_t kStoryMoveTarget = 9156;
constexpr uint16_t kStoryRevive = 9159;
constexpr uint16_t kStorySelect = 7353;
constexpr uint16_t kStoryEnter = 7356;
constexpr uint8_t kStoryMapCell = 50;
constexpr uint32_t kStorySeconds = 600;
constexpr uint32_t kStoryCastCaptain = 2;
constexpr size_t kStoryVisitorsMax = 8;
constexpr uint16_t kStoryVisitorKeptOut = 4;  // the field's conditions

std::vector<uint8_t> StoryBytes(uint16_t id, std::initializer_list<uint8_t> bytes) {
    GameRecordWriter w(id);
    for (uint8_t b : bytes) w.U8(b);
    return w.Record();
}

// The three health values go last, one byte per place in the unit; the cell stands just before
// them.
std::vector<uint8_t> StoryUnitStatus(uint8_t unit, uint8_t x, uint8_t y, std::array<uint8_t, 3> health) {
    GameRecordWriter w(7364);
    w.U8(unit).U32(0).U32(0).U32(0).U8(1).U8(x).U8(y);
    for (uint8_t h : health) w.U8(h);
    return w.Record();
}

// The bandits row: routed of all, and the time left; cleared turns its kind to 1.
std::vector<uint8_t> StoryBanditsRow(int32_t routed, bool cleared) {
    GameRecordWriter w(7362);
    w.U8(0).U32(kRealmStoryGimmickBandits).U8(cleared ? 1 : 0).U32(3);
    // After the first order the list reads 1, 3, 600. The time is the same constant in each row
    // sent, not a countdown.
    WriteU32List(w, {static_cast<uint32_t>(routed), static_cast<uint32_t>(kRealmStoryBandits), kStorySeconds});
    return w.Record();
}

}  // namespace

std::vector<uint8_t> StoryFieldSession::MapChangeRecord(uint8_t cellX, uint8_t cellY) {
    // The realm:: is needed: inside the class the plain name finds this two-argument method, which
    // hides the free function.
    return realm::MapChangeRecord(kRealmStoryMapId, cellX, cellY);
}

StoryFieldSession::Records StoryFieldSession::SelectionRecords() {
    Records records;
    records.push_back(GameRecordWriter(7350).Record());
    GameRecordWriter open(7351);
    WriteU32List(open, {kRealmStoryOpenFields.begin(), kRealmStoryOpenFields.end()});
    records.push_back(open.Record());
    // The values with all bits set stand for no category and no field given, so only the story
    // kind is offered.
    records.push_back(GameRecordWriter(7352).U8(kRealmStoryKind).U16(0xFFFF).U32(0xFFFFFFFFu).U8(0).Record());
    return records;
}

std::vector<uint8_t> StoryFieldSession::FieldRecord() const {
    GameRecordWriter field(7357);
    field.U32(kRealmStoryFieldId).U32(kStorySeconds).U32(0);
    // Nine places, three for each of three units: unit 0 has the first two members, unit 1 the
    // third, and unit 2 is empty.
    const std::vector<uint32_t> members{kRealmStoryMembers[0], kRealmStoryMembers[1], 0, kRealmStoryMembers[2], 0, 0,
                                        0, 0, 0};
    WriteU32List(field, members);
    const std::vector<uint8_t> attributes(9, 0);
    field.Bytes(attributes.data(), 9).Bytes(attributes.data(), 9);
    // Orders are stored by unit but sent by kind of order, one byte per unit. If unit 1 holds {4,
    // 5, 6} and the others zeros, the bytes are 0 4 0, 0 5 0, 0 6 0. A field record sent after an
    // order carries that order.
    for (size_t mode = 0; mode < 3; ++mode) {
        const uint8_t modes[3] = {orders_[0][mode], orders_[1][mode], orders_[2][mode]};
        field.Bytes(modes, 3);
    }
    return field.Record();
}

StoryFieldSession::Records StoryFieldSession::OpeningRecords() const {
    Records records;
    // The members stand for items in the bag: the unit window shows them.
    static constexpr uint32_t kMemberItems[3] = {5001, 5002, 5106};
    // The items go ahead of the field record, which names the same members by serial.
    for (size_t m = 0; m < kRealmStoryMembers.size(); ++m) {
        records.push_back(ItemUpdateRecord(RealmItemOf(kRealmStoryMembers[m], kMemberItems[m], 2)));
    }
    records.push_back(FieldRecord());

    GameRecordWriter gimmicks(7358);
    gimmicks.U32(0).U32(0).U32(0);
    WriteU32List(gimmicks, {kRealmStoryGimmickBandits});
    const uint8_t kinds[1] = {0};
    gimmicks.Bytes(kinds, 1);
    WriteU32List(gimmicks, {kRealmStoryGimmickMill});
    records.push_back(gimmicks.Record());
    records.push_back(StoryBanditsRow(0, false));
    // Positions come from cells_, so an opening sent after a move shows the moved cell. The health
    // values and the bandits row above are fixed starting values.
    records.push_back(StoryUnitStatus(0, cells_[0][0], cells_[0][1], {100, 80, 100}));
    records.push_back(StoryUnitStatus(1, cells_[1][0], cells_[1][1], {100, 40, 0}));
    GameRecordWriter cast(7363);
    cast.U8(1).U8(0).U32(kStoryCastCaptain).U8(0).U8(1).U8(30).U8(28).U8(100);
    records.push_back(cast.Record());
    return records;
}

StoryFieldSession::Records StoryFieldSession::Answer(const std::vector<uint8_t>& r) {
    Records out;
    if (r.size() < 3) return out;
    const int id = (r[0] << 8) | r[1];
    // Must come before the unit check: in these two records byte 2 is the first byte of the field
    // number, not a unit. A choice of -1 starts with 0xFF and would be dropped as a bad unit.
    if (id == kStorySelect || id == kStoryEnter) return AnswerChoice(r);
    const uint8_t unit = r[2];
    // The unit indexes orders_ and cells_, which hold three units, so a higher number gets no
    // answer.
    if (unit >= 3) return out;
    if (id == kStoryOrder && r.size() >= 6) {
        orders_[unit] = {r[3], r[4], r[5]};
        out.push_back(StoryBytes(9155, {0, unit, r[3], r[4], r[5]}));
        // With three bandits, the first two orders send rows of kind 0. The third sends the
        // cleared row and then 7359. Orders after that are still stored and confirmed with 9155,
        // but move no row and do not end the field twice.
        if (!ended_) {
            routed_ = std::min(routed_ + 1, kRealmStoryBandits);
            const bool cleared = routed_ == kRealmStoryBandits;
            out.push_back(StoryBanditsRow(routed_, cleared));
            if (cleared) {
                ended_ = true;
                GameRecordWriter end(7359);
                end.U32(0);
                out.push_back(end.Record());
            }
        }
    } else if (id == kStoryMoveTarget && r.size() >= 5) {
        // Kept because a revive answers with the unit's last cell. Unit 0 revived before any move
        // comes back at 20, 20.
        cells_[unit] = {r[3], r[4]};
        out.push_back(StoryBytes(9157, {0, unit, 0, 0}));
        out.push_back(StoryUnitStatus(unit, r[3], r[4], {100, 100, 100}));
    } else if (id == kStoryRevive) {
        out.push_back(StoryBytes(9160, {0, unit, cells_[unit][0], cells_[unit][1]}));
    }
    return out;
}

StoryFieldSession::Records StoryFieldSession::AnswerChoice(const std::vector<uint8_t>& r) {
    Records out;
    const int id = (r[0] << 8) | r[1];
    size_t at = 2;
    // Reads four bytes, high byte first, and steps past them. When fewer remain it returns 0 and
    // leaves the position alone.
    const auto u32 = [&r, &at]() -> uint32_t {
        if (at + 4 > r.size()) return 0;
        const uint32_t v = (uint32_t{r[at]} << 24) | (uint32_t{r[at + 1]} << 16) | (uint32_t{r[at + 2]} << 8) | r[at + 3];
        at += 4;
        return v;
    };
    const auto field = static_cast<int32_t>(u32());
    if (id == kStorySelect) {
        chosen_ = field;
        GameRecordWriter visitors(7354);
        visitors.U32(static_cast<uint32_t>(field));
        std::vector<uint32_t> ids{ownCharacterId_};
        std::vector<uint16_t> flags{0};
        for (const uint32_t member : party_) {
            // The own character already stands first with flag 0, so it is skipped in the party.
            // The list stops at eight: a party of ten gives the player and the first seven others.
            // Ids and flags grow together, as they are matched by index.
            if (member == ownCharacterId_ || ids.size() >= kStoryVisitorsMax) continue;
            ids.push_back(member);
            flags.push_back(kStoryVisitorKeptOut);
        }
        WriteU32List(visitors, ids);
        WriteU16List(visitors, flags);
        out.push_back(visitors.Record());
        return out;
    }
    // 7356: the field and the formation's serials (a count byte, then the serials).
    entrySerials_.clear();
    const uint8_t count = at < r.size() ? r[at++] : 0;
    // Stops at the announced count or at the last whole serial: a count of 3 with eight bytes left
    // yields two serials.
    for (uint8_t i = 0; i < count && at + 4 <= r.size(); ++i) entrySerials_.push_back(u32());
    // A negative field means the window was left. The serials above are replaced even then, and
    // also on a repeated entry, but the map change is sent once per session.
    if (field < 0 || entered_) return out;
    entered_ = true;
    out.push_back(FieldRecord());
    out.push_back(MapChangeRecord(kStoryMapCell, kStoryMapCell));
    return out;
}

// The length checks repeat those of Answer, so short records give no line. A line tells that a
// request came, not that it was accepted: the unit's number is printed without the limit of three.
std::string StoryFieldSession::Describe(const std::vector<uint8_t>& r) {
    if (r.size() < 3) return {};
    const int id = (r[0] << 8) | r[1];
    char line[96];
    if ((id == kStorySelect || id == kStoryEnter) && r.size() >= 6) {
        const auto field = static_cast<int32_t>((uint32_t{r[2]} << 24) | (uint32_t{r[3]} << 16) | (uint32_t{r[4]} << 8) | r[5]);
        std::snprintf(line, sizeof line, id == kStorySelect ? "game server: story field %d chosen"
                                                            : "game server: story field %d entered", field);
        return line;
    }
    if (id == kStoryOrder && r.size() >= 6) {
        std::snprintf(line, sizeof line, "game server: story unit %d ordered %d %d %d", r[2], r[3], r[4], r[5]);
    } else if (id == kStoryMoveTarget && r.size() >= 5) {
        std::snprintf(line, sizeof line, "game server: story unit %d sent to %d %d", r[2], r[3], r[4]);
    } else if (id == kStoryRevive) {
        std::snprintf(line, sizeof line, "game server: story unit %d revived", r[2]);
    } else {
        return {};
    }
    return line;
}

}  // namespace realm
