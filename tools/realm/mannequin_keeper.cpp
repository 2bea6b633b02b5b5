/*
 * Keeps the mannequin state of a sample realm and answers the client's mannequin messages from it.
 * StoreRecords and ManagerRecords turn the state into records, while OnMessage hands each id to a
 * handler that parses the message, updates the state and returns the replies in sending order.
 * OnLook changes stored_ and worn_ together, and LookRecord reads both, so a look is built only
 * after they are updated. openMask_ decides which slots can be dressed or sent, and OnSlotOpen is
 * what widens it.
 */
#include "tools/realm/mannequin_keeper.h"

#include <cstdio>

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint32_t kMannequinItemIdentified = 0x1;
constexpr uint32_t kMannequinBlouseId = 6810;
// Must match the 14 of each worn_ row, because place indexes below this limit go straight into it.
constexpr int kMannequinPlaces = 14;
constexpr int kMannequinSpeechBytes = 256;

void MannequinCount(GameRecordWriter& w, size_t n) { w.U8(static_cast<uint8_t>(n)); }

RealmItem MannequinItem(uint32_t serial, uint32_t itemId) {
    RealmItem item = RealmItemOf(serial, itemId, 2, 1);
    item.flags = kMannequinItemIdentified;
    return item;
}

// The item table's model number of the sample clothes (their own ids).
uint32_t MannequinModelOf(uint32_t itemId) { return itemId; }

}  // namespace

std::vector<RealmItem> MannequinBagItems() {
    std::vector<RealmItem> items{MannequinItem(kMannequinKeySerial, kMannequinKeyItemId)};
    static constexpr uint32_t kIds[] = {6811, 6812, 6813, 6814, 6815, 6820, 6821, 6822, 6823, 6824};
    // Serials run up in list order, so 6811 gets 1581, 6815 gets 1585 and 6820 gets 1586.
    uint32_t serial = kMannequinFirstBagSerial;
    for (uint32_t id : kIds) items.push_back(MannequinItem(serial++, id));
    return items;
}

MannequinKeeper::MannequinKeeper() {
    // All five slots get these values, the closed ones too, so a slot opened later already has a
    // look to send.
    for (MannequinLookSent& look : stored_) {
        look.sex = 1;
        look.scale = 1000;
        look.motion = 111;
        look.hairVariant = 0xFFFF;
        look.hairColour = 50;
    }
    stored_[0].speech = "Welcome to my garden!";
    stored_[1].sex = 0;
    stored_[1].race = 1;
    stored_[1].hairColour = 60;
    worn_[0][5] = kMannequinWornSerial;  // the blouse at place 11
}

// The slot number comes from the argument because stored_ entries keep slot 0 until OnLook
// replaces them; it must be below 5, which the callers ensure.
std::vector<uint8_t> MannequinKeeper::LookRecord(uint8_t slot) const {
    const MannequinLookSent& l = stored_[slot];
    GameRecordWriter w(7231);
    w.U8(slot).U8(l.race).U8(l.sex).U32(l.scale).U16(l.motion).U16(l.face).U8(l.emotion).U16(l.hairStyle);
    w.U16(l.hairVariant).U8(l.hairColour).U8(l.privileges[0]).U8(l.privileges[1]).U8(l.privileges[2]);
    MannequinCount(w, 16);
    for (int i = 0; i < 16; ++i) {
        // The record has 16 places but a worn_ row holds 14, so the last two are written as 0
        // without reading past the row.
        const uint32_t serial = i < kMannequinPlaces ? worn_[slot][static_cast<size_t>(i)] : 0;
        w.U32(serial == kMannequinWornSerial ? MannequinModelOf(kMannequinBlouseId) : 0);
    }
    MannequinCount(w, 3);
    for (int i = 0; i < 3; ++i) w.U16(0);
    MannequinCount(w, 3);
    for (int i = 0; i < 3; ++i) w.U16(0);
    std::vector<uint8_t> speech(l.speech.begin(), l.speech.end());
    speech.push_back(0);
    w.Bytes(speech.data(), static_cast<int>(speech.size()));
    return w.Record();
}

MannequinKeeper::Records MannequinKeeper::StoreRecords() const {
    Records out;
    GameRecordWriter slots(7230);
    slots.U32(openMask_).U32(0);
    const auto u16s = [&slots](uint16_t v) {
        MannequinCount(slots, 5);
        for (int i = 0; i < 5; ++i) slots.U16(v);
    };
    const auto bytes = [&slots](uint8_t v) {
        const std::vector<uint8_t> b(5, v);
        slots.Bytes(b.data(), 5);
    };
    // The pools start empty: faces, hair flags, styles, variants, colours,
    // motions, emotions.
    u16s(0xFFFF);
    bytes(0);
    u16s(0xFFFF);
    u16s(0);
    bytes(0xFF);
    u16s(0xFFFF);
    bytes(0xFF);
    out.push_back(slots.Record());
    for (uint8_t slot = 0; slot < 5; ++slot) {
        // The shift binds before the &, so this tests one bit: with mask 0x3, slot 1 gives 1,
        // while slot 2 gives 0 and is skipped.
        if ((openMask_ >> slot & 1u) == 0) continue;
        out.push_back(LookRecord(slot));
        for (uint8_t place = 0; place < kMannequinPlaces; ++place) {
            const uint32_t serial = worn_[slot][place];
            GameRecordWriter item(7232);
            item.U8(slot).U8(place);
            if (serial == kMannequinWornSerial) {
                const std::vector<uint8_t> bytes2 = ItemRecordBytes(MannequinItem(serial, kMannequinBlouseId));
                item.Bytes(bytes2.data(), static_cast<int>(bytes2.size()));
            } else {
                item.Bytes(nullptr, 0);
            }
            // An empty place sends nothing here, while OnLook reports a place just cleared with
            // empty item bytes.
            if (serial != 0) out.push_back(item.Record());
        }
    }
    return out;
}

MannequinKeeper::Records MannequinKeeper::ManagerRecords() const {
    Records out = StoreRecords();
    out.push_back(GameRecordWriter(7233).Record());
    return out;
}

MannequinKeeper::Records MannequinKeeper::OnMessage(uint16_t id, const uint8_t* record, int length) {
    switch (id) {
        case 7235: {
            uint8_t slot = 0;
            // Fields start at offset 2, past the two id bytes. A short message, a slot of 5 or
            // more, or a closed slot gets no answer and is not recorded; the range test runs first
            // so the shift stays valid.
            if (nmw_get_u8(record, length, 2, &slot) < 0 || slot >= 5 || (openMask_ >> slot & 1u) == 0) return {};
            settings_.push_back(slot);
            return {GameRecordWriter(7236).U8(slot).Record()};
        }
        case 7237: ++closes_; return {};
        case 7238: return OnLook(record, length);
        case 7240: return OnSlotOpen(record, length);
        case 7242:
        case 7244:
        case 7246:
        case 7248:
        case 7250: return OnOption(id, record, length);
        default: return {};
    }
}

MannequinKeeper::Records MannequinKeeper::OnLook(const uint8_t* record, int length) {
    MannequinLookSent l;
    int pos = nmw_get_u8(record, length, 2, &l.slot);
    // A failed read leaves pos negative and the later reads are then skipped, so the one test of
    // pos after the last field covers the whole message.
    if (pos >= 0) pos = nmw_get_u8(record, length, pos, &l.race);
    if (pos >= 0) pos = nmw_get_u8(record, length, pos, &l.sex);
    if (pos >= 0) pos = nmw_get_u32(record, length, pos, &l.scale);
    if (pos >= 0) pos = nmw_get_u16(record, length, pos, &l.motion);
    if (pos >= 0) pos = nmw_get_u16(record, length, pos, &l.face);
    if (pos >= 0) pos = nmw_get_u8(record, length, pos, &l.emotion);
    if (pos >= 0) pos = nmw_get_u16(record, length, pos, &l.hairStyle);
    if (pos >= 0) pos = nmw_get_u16(record, length, pos, &l.hairVariant);
    if (pos >= 0) pos = nmw_get_u8(record, length, pos, &l.hairColour);
    for (uint8_t& p : l.privileges) {
        if (pos >= 0) pos = nmw_get_u8(record, length, pos, &p);
    }
    // One byte more than the capacity given to the reader, and zeroed, so a speech of the full 256
    // bytes still ends in a zero when it is copied into l.speech.
    char speech[kMannequinSpeechBytes + 1] = {};
    int capacity = kMannequinSpeechBytes;
    if (pos >= 0) pos = nmw_get_bytes(record, length, pos, speech, &capacity);
    uint32_t changes[kMannequinPlaces] = {};
    int count = kMannequinPlaces;
    if (pos >= 0) pos = nmw_get_u32_array(record, length, pos, changes, &count);
    // The refusal comes before any state is written, so a bad message leaves stored_, worn_ and
    // looks_ as they were.
    if (pos < 0 || l.slot >= 5 || (openMask_ >> l.slot & 1u) == 0) return {GameRecordWriter(7239).U8(0xFF).Record()};
    l.speech = speech;
    Records out{GameRecordWriter(7239).U8(0).Record()};
    std::array<uint32_t, 14>& worn = worn_[l.slot];
    for (int i = 0; i < count; ++i) {
        // A positive change is the serial to put on, a negative one clears the place and 0 leaves
        // it alone: {0, 1581, -1} keeps place 0, puts 1581 on place 1 and empties place 2.
        const auto change = static_cast<int32_t>(changes[i]);
        l.changes.push_back(change);
        if (change == 0) continue;
        worn[static_cast<size_t>(i)] = change > 0 ? static_cast<uint32_t>(change) : 0;
    }
    // Has to come before the LookRecord call below, which reads stored_. looks_ keeps each
    // accepted result, stored_ just the latest per slot.
    stored_[l.slot] = l;
    looks_.push_back(l);
    out.push_back(LookRecord(l.slot));
    for (int i = 0; i < count; ++i) {
        if (l.changes[static_cast<size_t>(i)] == 0) continue;
        GameRecordWriter item(7232);
        item.U8(l.slot).U8(static_cast<uint8_t>(i));
        const uint32_t serial = worn[static_cast<size_t>(i)];
        if (serial == 0) {
            item.Bytes(nullptr, 0);
        } else {
            // The realm names the sample item by its bag serial.
            const uint32_t itemId = serial == kMannequinWornSerial ? kMannequinBlouseId : 6811 + (serial - kMannequinFirstBagSerial);
            const std::vector<uint8_t> bytes = ItemRecordBytes(MannequinItem(serial, itemId));
            item.Bytes(bytes.data(), static_cast<int>(bytes.size()));
        }
        out.push_back(item.Record());
    }
    std::printf("game server: mannequin %u dressed (race %u sex %u scale %u), speech \"%s\"\n", l.slot, l.race, l.sex,
                l.scale, l.speech.c_str());
    std::fflush(stdout);
    return out;
}

MannequinKeeper::Records MannequinKeeper::OnSlotOpen(const uint8_t* record, int length) {
    uint8_t slot = 0;
    uint32_t serial = 0;
    int pos = nmw_get_u8(record, length, 2, &slot);
    if (pos >= 0) pos = nmw_get_u32(record, length, pos, &serial);
    if (pos < 0) return {};
    slotOpens_.push_back({slot, serial});
    if (slot >= 5 || !keyHeld_ || serial != kMannequinKeySerial || (openMask_ >> slot & 1u) != 0)
        return {GameRecordWriter(7241).U8(0xFF).U8(slot).Record()};
    // The key is spent on the first success and nothing gives it back, so one keeper opens one
    // slot at most; opening slot 2 turns the mask from 0x3 to 0x7.
    keyHeld_ = false;
    openMask_ |= 1u << slot;
    return {WordRecord(2510, kMannequinKeySerial), GameRecordWriter(7241).U8(0).U8(slot).Record()};
}

MannequinKeeper::Records MannequinKeeper::OnOption(uint16_t id, const uint8_t* record, int length) {
    MannequinOptionSent o;
    o.messageId = id;
    int pos = nmw_get_u8(record, length, 2, &o.position);
    if (pos >= 0) pos = nmw_get_u32(record, length, pos, &o.serial);
    // A value is pushed even after a failed read, but the pos test below then drops the whole
    // option.
    const auto u8 = [&] {
        uint8_t v = 0;
        if (pos >= 0) pos = nmw_get_u8(record, length, pos, &v);
        o.values.push_back(v);
    };
    const auto u16 = [&] {
        uint16_t v = 0;
        if (pos >= 0) pos = nmw_get_u16(record, length, pos, &v);
        o.values.push_back(v);
    };
    if (id == 7242 || id == 7248) u16();
    if (id == 7246 || id == 7250) u8();
    if (id == 7244) {
        u8();
        u16();
        u16();
    }
    if (pos < 0) return {};
    options_.push_back(o);
    const uint16_t answer = static_cast<uint16_t>(id + 1);
    GameRecordWriter w(answer);
    // A position out of range is still kept in options_, but it gets 0xFF and no 2510 record.
    if (o.position >= 5) return {w.U8(0xFF).U8(o.position).Record()};
    w.U8(0).U8(o.position);
    if (id == 7242 || id == 7248) w.U16(static_cast<uint16_t>(o.values[0]));
    if (id == 7246 || id == 7250) w.U8(static_cast<uint8_t>(o.values[0]));
    if (id == 7244) w.U8(static_cast<uint8_t>(o.values[0])).U16(static_cast<uint16_t>(o.values[1])).U16(static_cast<uint16_t>(o.values[2]));
    return {WordRecord(2510, o.serial), w.Record()};
}

}  // namespace realm
