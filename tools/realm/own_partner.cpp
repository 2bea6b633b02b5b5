/*
 * Keeps the state of one worn partner and answers the client's records about it. EntryRecords
 * hands over the items, then the partner's own records; after that Answer takes one client record
 * at a time, checks it, changes the members where the request is allowed and returns what goes
 * back, which is nothing for a malformed record. Status numbers are not stored: ValuesOf derives
 * them from the guidance whenever a record needs them. The AI rules live outside the class in the
 * object behind RealmPartnerAI(), which EntryRecords resets, InfoRecord reads and Answer passes
 * the AI ids to.
 */
#include "tools/realm/own_partner.h"

#include <algorithm>

#include "tools/realm/game_peer.h"
#include "tools/realm/own_partner_ai.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint32_t kPartnerItemKnown = 0x1 | 0x800;  // identified, a partner item
constexpr uint8_t kPartnerLevel = 42;
constexpr uint32_t kPartnerTrust = 640;
constexpr uint8_t kPartnerRank = 23;
constexpr uint8_t kPartnerBalloon = 3;
constexpr uint16_t kPartnerTrustRate = 125;
// Ceiling of a single guidance row, which also keeps each total within its uint8_t.
constexpr uint8_t kGuidanceMax = 100;
constexpr uint32_t kMealSeconds = 3600;

// Big-endian read that gives 0 when fewer than four bytes are left. A record too short for its
// serial therefore fails the comparison with kRealmPartnerSerial instead of being read past its
// end.
uint32_t PartnerRecordBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// A compact count prefix (below 254) and its bytes from `at`; false when short.
bool ReadShortBytes(const std::vector<uint8_t>& r, size_t at, std::vector<uint8_t>* out, size_t* next) {
    // The count byte itself is checked before it is used. With `at` 6 and a count of 6 the record
    // must hold at least 13 bytes; bytes after the counted ones are tolerated.
    if (at >= r.size() || r[at] >= 254 || at + 1 + r[at] > r.size()) return false;
    out->assign(r.begin() + static_cast<std::ptrdiff_t>(at + 1), r.begin() + static_cast<std::ptrdiff_t>(at + 1 + r[at]));
    if (next) *next = at + 1 + r[at];
    return true;
}

RealmItem PartnerItem(uint32_t serial, uint32_t itemId, uint8_t place, int16_t count, uint32_t flags) {
    RealmItem item = RealmItemOf(serial, itemId, place, count);
    item.flags = flags;
    return item;
}

// The status values the guidance gives: each point of a row raises one value.
struct PartnerValues {
    std::array<uint32_t, 3> v{};
    std::array<uint16_t, 19> h{};
};

// Base values plus a share per guidance point. The starting guidance {10, 8, 6, 4, 2, 1} gives v =
// {1320, 320, 156}, and h[1] is 55 + 2 * 10 = 75. A row may feed several values: g[1] raises both
// v[0] and h[4]. A preview can pass rows above 100, but even 255 only brings h[1] to 565, well
// inside 16 bits.
PartnerValues ValuesOf(const std::array<uint8_t, 6>& g) {
    PartnerValues p;
    p.v = {1200u + 15u * g[1], 300u + 5u * g[3], 150u + 3u * g[4]};
    // Attack (blow, slash, stab), defence (blow, slash, stab), then the
    // rest of the first fifteen, then positions 17, 18, 24 and 25.
    p.h = {40, static_cast<uint16_t>(55 + 2 * g[0]), 30, 20, static_cast<uint16_t>(25 + g[1]), 15, 0,
           static_cast<uint16_t>(12 + g[4]), static_cast<uint16_t>(18 + g[2]), 22, static_cast<uint16_t>(9 + g[2]),
           14, 11, static_cast<uint16_t>(30 + g[3]), static_cast<uint16_t>(16 + g[2]), 7, 5, 3,
           static_cast<uint16_t>(2 + g[5])};
    return p;
}

}  // namespace

// Built anew on each call, so it shows the starting bag and not later changes. Answer also uses it
// to turn an equipped item's serial into its item id.
std::vector<RealmItem> OwnPartnerItems() {
    return {PartnerItem(kRealmPartnerSerial, kRealmPartnerItemId, 18, 1, kPartnerItemKnown),
            PartnerItem(kRealmPartnerWeaponSerial, kRealmPartnerWeaponId, 2, 1, 0x1),
            PartnerItem(kRealmPartnerCostumeSerial, kRealmPartnerCostumeId, 2, 1, 0x1),
            PartnerItem(kRealmPartnerFishSerial, kRealmPartnerFishId, 2, 5, 0x1),
            PartnerItem(kRealmPartnerCakeSerial, kRealmPartnerCakeId, 2, 3, 0x1)};
}

// Must name the same ids as the switch in Answer, plus those the AI takes, or a record with a case
// there would be reported as not handled.
bool OwnPartner::Handles(uint16_t id) {
    return id == 8572 || id == 8574 || id == 8586 || id == 8601 || id == 8603 || id == 8605 || id == 8606 ||
           id == 8608 || OwnPartnerAI::Handles(id);
}

// The field order is the record's layout, so a value can't be moved or dropped alone. The simple
// AI type comes from the shared AI object and follows the last accepted 8576. Weapon and costume
// go out as item ids, not serials, with 0 for an empty slot.
std::vector<uint8_t> OwnPartner::InfoRecord() const {
    GameRecordWriter w(8570);
    w.U32(kRealmPartnerSerial).U8(kPartnerLevel).U32(kPartnerTrust).U8(0).U8(kPartnerRank).U8(kPartnerBalloon);
    // Value 7 is the simple AI type; value 9 the custom AI's first-AI flag (0:
    // the fox has neither the second rule set nor the fifth type); values 10
    // and 11 the usable slots of the two sets.
    w.U16(kPartnerTrustRate).U32(mealLeft_).U8(RealmPartnerAI().SimpleType()).U32(0).U8(0).U8(5).U8(5).U16(points_);
    w.Bytes(guidance_.data(), static_cast<int>(guidance_.size()));
    return w.U32(weapon_).U32(costume_).Record();
}

// One builder for two layouts. With `result` set, the code comes first and the points follow the
// serial; without it there is no code and the points come after the three large values. The
// guidance is a parameter so that a preview can show totals the partner doesn't have.
std::vector<uint8_t> OwnPartner::StatusValuesRecord(uint16_t id, const std::array<uint8_t, 6>& guidance, bool result,
                                                    uint8_t resultCode) const {
    const PartnerValues values = ValuesOf(guidance);
    GameRecordWriter w(id);
    if (result) w.U8(resultCode);
    w.U32(kRealmPartnerSerial);
    if (result) w.U16(points_);
    WriteU32s(w, std::vector<uint32_t>(values.v.begin(), values.v.end()));
    if (!result) w.U16(points_);
    w.Bytes(guidance.data(), static_cast<int>(guidance.size()));
    WriteU16s(w, std::vector<uint16_t>(values.h.begin(), values.h.end()));
    return w.Record();
}

std::vector<std::vector<uint8_t>> OwnPartner::EntryRecords() const {
    // Has to run before InfoRecord, which reads the simple type from this object. The method is
    // const for the partner but still changes the shared AI, its counters included; guidance,
    // points, equipment and meals keep their current state.
    RealmPartnerAI() = OwnPartnerAI{};  // each entry starts from the fox's own rules
    std::vector<std::vector<uint8_t>> records;
    for (const RealmItem& item : OwnPartnerItems()) records.push_back(ItemUpdateRecord(item));
    records.push_back(InfoRecord());
    const PartnerValues values = ValuesOf(guidance_);
    GameRecordWriter status(8571);
    status.U32(kRealmPartnerSerial);
    WriteU32s(status, std::vector<uint32_t>(values.v.begin(), values.v.end()));
    WriteU16s(status, std::vector<uint16_t>(values.h.begin(), values.h.end()));
    records.push_back(status.Record());
    GameRecordWriter meals(8600);
    WriteU32s(meals, meals_);
    records.push_back(meals.Record());
    return records;
}

std::vector<std::vector<uint8_t>> OwnPartner::Answer(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const uint16_t id = static_cast<uint16_t>(r[0] << 8 | r[1]);
    if (OwnPartnerAI::Handles(id)) return RealmPartnerAI().Answer(r, kRealmPartnerSerial);
    std::vector<std::vector<uint8_t>> out;
    switch (id) {
        case 8572: {  // preview: the totals asked for
            std::vector<uint8_t> totals;
            // Layout after the id: serial at 2, count at 6, six totals from 7. The totals go into
            // a local copy and are not checked against the points, so a preview commits nothing.
            if (PartnerRecordBe32(r, 2) != kRealmPartnerSerial || !ReadShortBytes(r, 6, &totals, nullptr) || totals.size() != 6) break;
            std::array<uint8_t, 6> asked{};
            std::copy(totals.begin(), totals.end(), asked.begin());
            out.push_back(StatusValuesRecord(8573, asked, false, 0));
            break;
        }
        case 8574: {  // allotment: checked against the points and the limit
            std::vector<uint8_t> added;
            // The count sits at 7 here, one byte later than in the preview, and the bytes are
            // additions, not totals. A malformed record gets no answer, while a readable one that
            // breaks the limits is answered with code 1.
            if (r.size() < 7 || PartnerRecordBe32(r, 2) != kRealmPartnerSerial || !ReadShortBytes(r, 7, &added, nullptr) ||
                added.size() != 6) {
                break;
            }
            uint32_t sum = 0;
            bool fits = true;
            for (size_t i = 0; i < 6; ++i) {
                sum += added[i];
                // The sum is computed as int, so 100 + 255 is 355 and fails the limit instead of
                // wrapping round in a byte.
                fits = fits && guidance_[i] + added[i] <= kGuidanceMax;
            }
            // All rows are judged before one is written, so a refusal leaves guidance and points
            // untouched. With 12 points, additions of {5, 3, 0, 0, 0, 0} sum to 8: the rows become
            // 15 and 11 and 4 points remain. An allotment of nothing is refused too.
            if (!fits || sum == 0 || sum > points_) {
                out.push_back(StatusValuesRecord(8575, guidance_, true, 1));
                break;
            }
            for (size_t i = 0; i < 6; ++i) guidance_[i] = static_cast<uint8_t>(guidance_[i] + added[i]);
            points_ = static_cast<uint16_t>(points_ - sum);
            out.push_back(StatusValuesRecord(8575, guidance_, true, 0));
            break;
        }
        case 8586: {  // equipment: the item's id goes to its slot, or the slot is emptied
            if (r.size() < 11 || PartnerRecordBe32(r, 2) != kRealmPartnerSerial) break;
            const uint32_t serial = PartnerRecordBe32(r, 6);
            const uint8_t slot = r[10];
            uint32_t itemId = 0;
            for (const RealmItem& item : OwnPartnerItems()) {
                if (item.serial == serial) itemId = item.itemId;
            }
            // The serial of all ones means "take off" and needs no matching item; another serial
            // missing from OwnPartnerItems leaves itemId at 0 and is refused with code 2.
            const bool off = serial == 0xFFFFFFFFu;
            if (slot > 1 || (!off && itemId == 0)) {
                out.push_back(GameRecordWriter(8587).U32(kRealmPartnerSerial).U32(serial).U8(slot).U8(2).Record());
                break;
            }
            (slot == 0 ? weapon_ : costume_) = off ? 0 : itemId;
            // Code 0 reports an item put on, 1 a slot emptied. The info record follows, after the
            // member has changed, so that it carries the new ids.
            out.push_back(GameRecordWriter(8587).U32(kRealmPartnerSerial).U32(serial).U8(slot).U8(off ? 1 : 0).Record());
            out.push_back(InfoRecord());
            break;
        }
        case 8601: {  // meal list: 1 adds, 0 removes
            if (r.size() < 7) break;
            const uint8_t change = r[2];
            const uint32_t food = PartnerRecordBe32(r, 3);
            const auto at = std::find(meals_.begin(), meals_.end(), food);
            // Adding a food already listed, or a 21st one, leaves the list as it is. push_back may
            // invalidate `at`, but the next line tests `change` first and so doesn't look at it
            // after an add.
            if (change == 1 && at == meals_.end() && meals_.size() < 20) meals_.push_back(food);
            if (change == 0 && at != meals_.end()) meals_.erase(at);
            out.push_back(GameRecordWriter(8602).U8(0).U8(change).U32(food).Record());
            break;
        }
        case 8603: {  // a meal: full again
            // Set, not added to, so repeated meals don't pile up beyond 3600.
            mealLeft_ = kMealSeconds;
            out.push_back(GameRecordWriter(8604).U8(1).U32(0).U32(0).U16(1).U32(mealLeft_).U8(0).Record());
            break;
        }
        case 8605: {  // percentages: the first line above 0 per cent is asked for
            const uint32_t set = PartnerRecordBe32(r, 2);
            // Talk records name the partner by its item id, not by its serial as the equipment and
            // guidance records do.
            if (set != kRealmPartnerItemId) break;  // only the worn partner's talk
            // The size test comes before r[6] is read; 11 bytes are what the first entry's line
            // number at 7 to 10 needs.
            if (r.size() < 7 || r[6] == 0 || r[6] >= 254 || r.size() < 11) break;
            out.push_back(GameRecordWriter(8607).U32(set).U32(PartnerRecordBe32(r, 7)).Record());
            break;
        }
        case 8606: {  // one percentage: its line is asked for
            if (r.size() < 11 || r[10] == 0 || PartnerRecordBe32(r, 2) != kRealmPartnerItemId) break;
            out.push_back(GameRecordWriter(8607).U32(PartnerRecordBe32(r, 2)).U32(PartnerRecordBe32(r, 6)).Record());
            break;
        }
        case 8608: {  // a line's text
            std::vector<uint8_t> text;
            // A zero at byte 10 means there is no text to keep. The text's count follows at 11.
            if (r.size() < 11 || r[10] == 0 || !ReadShortBytes(r, 11, &text, nullptr)) break;
            std::string line(text.begin(), text.end());
            // Drops one terminating zero if the client sent it within the count, so the stored
            // line compares equal to plain text.
            if (!line.empty() && line.back() == '\0') line.pop_back();
            talkLines_.emplace_back(PartnerRecordBe32(r, 6), line);
            break;
        }
        default:
            break;
    }
    return out;
}

}  // namespace realm
