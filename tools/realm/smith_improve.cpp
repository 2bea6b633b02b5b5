// The smith's item improvements on the item session's bag.
#include "tools/realm/smith_improve.h"

#include <algorithm>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint32_t kImproveIdentified = 0x1, kImproveSealed = 0x40;
constexpr uint32_t kImproveFirstId = 6101, kImproveLastId = 6106;
// The pieces fusion release frees take serials up to this one.
constexpr uint32_t kImproveLastSerial = 1269;
// The potentials the smith offers: two rune items.
constexpr uint32_t kImprovePotentialA = 6101, kImprovePotentialB = 6102;

uint32_t ImproveBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

RealmItem ImprovePiece(uint32_t serial, uint32_t itemId, uint32_t fusedItemId) {
    RealmItem item = RealmItemOf(serial, itemId, 2, 1);
    item.flags = kImproveIdentified;
    item.lookItemId = fusedItemId;
    return item;
}

bool IsImprovePiece(const RealmItem& i) { return i.itemId >= kImproveFirstId && i.itemId <= kImproveLastId; }

// A re-fortify request: the piece's serial and the picks (kind + 1 each).
struct ReFortifyAsk {
    uint32_t serial = 0;
    std::vector<uint8_t> picks;
};

bool ReadReFortifyAsk(const std::vector<uint8_t>& r, ReFortifyAsk* ask) {
    if (r.size() < 7) return false;
    const size_t n = r[6];
    if (n >= 254 || r.size() < 7 + n) return false;
    ask->serial = ImproveBe32(r, 2);
    ask->picks.assign(r.begin() + 7, r.begin() + 7 + static_cast<std::ptrdiff_t>(n));
    return true;
}

// What the picks would change on a piece of armor: each reinforcement step
// now sits on its defence (+3 each); a pick moves one step onto its kind.
// The fifteen changes in the client's order.
std::vector<uint16_t> ReFortifyPreview(int16_t level, const std::vector<uint8_t>& picks) {
    // Per kind: the change list entry an armor's kind changes, and its step.
    constexpr int kEntry[10] = {0, 5, 6, 8, 9, 10, 11, 12, 13, 14};
    constexpr int kStep[10] = {20, 3, 2, 1, 2, 2, 2, 2, 2, 2};
    std::vector<int> changes(15, 0);
    changes[5] = -3 * level;
    for (uint8_t b : picks) {
        if (b < 1 || b > 10) continue;
        changes[static_cast<size_t>(kEntry[b - 1])] += kStep[b - 1];
    }
    std::vector<uint16_t> out;
    for (int c : changes) out.push_back(static_cast<uint16_t>(static_cast<int16_t>(c)));
    return out;
}

}  // namespace

std::vector<RealmItem> SmithImprovePieces() {
    RealmItem mail = ImprovePiece(1251, 6102, 0);
    mail.reinforceLevel = 2;
    RealmItem sealed = ImprovePiece(1252, 6103, 0);
    sealed.flags |= kImproveSealed;
    return {ImprovePiece(1250, 6101, 0), mail, sealed, ImprovePiece(1253, 6104, 6106), ImprovePiece(1254, 6105, 6101)};
}

std::vector<uint8_t> SmithImproveListRecord(uint8_t choice, const std::vector<RealmItem>& bag) {
    std::vector<uint32_t> serials;
    for (const RealmItem& i : bag) {
        if (!IsImprovePiece(i)) continue;
        // Fusion release offers the pieces that carry a fused item.
        if (choice == kSmithChoiceFusionRelease && i.lookItemId == 0) continue;
        serials.push_back(i.serial);
    }
    const uint16_t id = choice == kSmithChoicePotentialForce ? 8020 : choice == kSmithChoiceReFortify ? 8040 : 8150;
    GameRecordWriter w(id);
    WriteU32List(w, serials);
    if (id != 8040) w.U8(0);  // applied at once
    return w.Record();
}

void ItemSession::OfferSmithImprovement(uint8_t choice, std::vector<std::vector<uint8_t>>& out) {
    if (!improvePiecesGiven_) {
        improvePiecesGiven_ = true;
        for (const RealmItem& piece : SmithImprovePieces()) {
            bag_.push_back(piece);
            out.push_back(ItemRecordMessage(2023, piece));
        }
    }
    out.push_back(SmithImproveListRecord(choice, bag_));
}

bool ItemSession::AnswerSmithImprove(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    if (r.size() < 2) return false;
    const int id = (r[0] << 8) | r[1];
    // The ends of the three sessions.
    if (id == 8025 || id == 8041 || id == 8153) return true;
    if (id == 8021 && r.size() >= 6) {
        // The potentials for the chosen piece: ids, then their status types,
        // lowest and highest changes, the bonus flag and the rate.
        const uint32_t serial = ImproveBe32(r, 2);
        const bool owned =
            std::any_of(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        GameRecordWriter w(8022);
        WriteU32List(w,
                     owned ? std::vector<uint32_t>{kImprovePotentialA, kImprovePotentialB} : std::vector<uint32_t>{});
        const uint8_t two = owned ? 2 : 0;
        const uint8_t types[] = {0, 3}, lows[] = {1, static_cast<uint8_t>(-3)}, highs[] = {4, 2};
        w.Bytes(types, two).Bytes(lows, two).Bytes(highs, two).U8(0).U16(100);
        out.push_back(w.Record());
        return true;
    }
    if (id == 8023 && r.size() >= 10) {
        // The chosen piece and potential: granted while the piece is in the
        // bag and the potential is one of the smith's.
        const uint32_t serial = ImproveBe32(r, 2), potential = ImproveBe32(r, 6);
        const bool owned =
            std::any_of(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        const bool offered = potential == kImprovePotentialA || potential == kImprovePotentialB;
        out.push_back(GameRecordWriter(8024).U8(owned && offered ? 0 : 0xFF).U16(0).Record());
        return true;
    }
    if (id == 8151 && r.size() >= 6) {
        // The fused item comes free as a piece of its own.
        const uint32_t serial = ImproveBe32(r, 2);
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        if (it == bag_.end() || it->lookItemId == 0 || nextImproveSerial_ > kImproveLastSerial) {
            out.push_back(GameRecordWriter(8152).U8(0xFF).Record());
            return true;
        }
        const uint32_t freedId = it->lookItemId;
        it->lookItemId = 0;
        out.push_back(ItemRecordMessage(2023, *it));
        RealmItem freed = ImprovePiece(nextImproveSerial_++, freedId, 0);
        bag_.push_back(freed);
        out.push_back(ItemRecordMessage(2023, freed));
        out.push_back(GameRecordWriter(8152).U8(0).Record());
        return true;
    }
    if (id == 8044 || id == 8046) {
        // A pick's preview (8045), or the re-fortify itself (8047): granted
        // while the piece is in the bag and every step is picked.
        ReFortifyAsk ask;
        if (!ReadReFortifyAsk(r, &ask)) return false;
        auto it =
            std::find_if(bag_.begin(), bag_.end(), [&ask](const RealmItem& i) { return i.serial == ask.serial; });
        const int16_t level = it != bag_.end() ? it->reinforceLevel : int16_t{0};
        if (id == 8044) {
            GameRecordWriter w(8045);
            PutU16s(w, ReFortifyPreview(level, ask.picks));
            out.push_back(w.Record());
            return true;
        }
        const bool granted = it != bag_.end() && level > 0 && ask.picks.size() == static_cast<size_t>(level);
        out.push_back(GameRecordWriter(8047).U32(granted ? 0 : 1).Record());
        return true;
    }
    if (id == 8042 && r.size() >= 6) {
        // The status kinds the piece may take (bytes kind + 1).
        const uint8_t kinds[] = {1, 2, 3, 5};
        out.push_back(GameRecordWriter(8043).Bytes(kinds, sizeof(kinds)).Record());
        return true;
    }
    return false;
}

}  // namespace realm
