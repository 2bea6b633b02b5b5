/*
 * Keeps one player's book of tales and answers the client's requests about it. Answer checks the
 * length of a record, reads its big-endian fields and passes them on. An entry grows in a cycle:
 * SetPiece adds parts to its eight pieces, Make raises its level once each piece has enough, and
 * from level 1 on it can be worn and Distribute can move experience from the shared pool into its
 * skills. SetPiece and Make pay with bag items through UseItem, whose item record goes out before
 * the result. A refused request leaves the book, the bag and the pool as they were.
 */
#include "tools/realm/another_book_keeper.h"

#include <algorithm>

#include "tools/realm/event_script_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/npc_talk.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/social_records.h"
#include "tools/realm/status_feature_records.h"

namespace realm {

namespace {

constexpr uint16_t kBookPage = 9124;
// Piece, make, change and remove are each answered under the next id: 9126 by 9127, 9128 by 9129
// and so on.
constexpr uint16_t kBookPiece = 9126;
constexpr uint16_t kBookMake = 9128;
constexpr uint16_t kBookChange = 9130;
constexpr uint16_t kBookRemove = 9132;
constexpr uint16_t kBookDistribute = 9122;
constexpr uint8_t kBookDistributeRefused = 1;
constexpr int32_t kBookPageSize = 6;
// Equal to the number of parts a piece can hold, because each level asks for one more part of
// every piece. Change the two together.
constexpr int32_t kBookComplete = 5;
constexpr int32_t kMaskParts = 5;
constexpr uint32_t kNoItem = 0xFFFFFFFF;
// Refusals: the item is not in the bag, the piece may take no more parts,
// the entry is complete or its pieces are short, the entry is not made.
constexpr uint8_t kBookNoItem = 1;
constexpr uint8_t kBookPieceFull = 2;
constexpr uint8_t kBookCannotMake = 3;
constexpr uint8_t kBookNotMade = 4;

// High byte first: 0x23 0xA6 reads as 9126. A record that ends too early returns false and leaves
// the value alone.
bool BookRead16(const std::vector<uint8_t>& r, size_t at, uint16_t& v) {
    if (r.size() < at + 2) return false;
    v = static_cast<uint16_t>(r[at] << 8 | r[at + 1]);
    return true;
}

bool BookRead32(const std::vector<uint8_t>& r, size_t at, uint32_t& v) {
    if (r.size() < at + 4) return false;
    // The casts come before the shifts because a byte is promoted to a signed int, and 0x80 or
    // more shifted by 24 would not fit in it.
    v = static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
        static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
    return true;
}

// The parts piece k holds: bit k of each of the mask's five low bytes.
int32_t BookPieceParts(uint64_t mask, int32_t k) {
    int32_t n = 0;
    // Byte j holds part j of all eight pieces. In 0x00FFFFFF each piece has three parts; in 0xFE
    // piece 0 has none and the others have one.
    for (int32_t j = 0; j < kMaskParts; ++j) n += static_cast<int32_t>((mask >> (8 * j + k)) & 1);
    return n;
}

const RealmBookEntry* FindBookEntry(uint16_t id) {
    for (const RealmBookEntry& e : RealmBookEntries())
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

std::vector<RealmItem> AnotherBookItems() {
    return {RealmItemOf(kRealmFrostShardSerial, kRealmFrostShardId, 2, 3),
            RealmItemOf(kRealmEmberSealSerial, kRealmEmberSealId, 2, 2)};
}

std::vector<std::vector<uint8_t>> AdventureSceneRecords() {
    constexpr uint16_t kEventStart = 1500;
    constexpr uint16_t kEventEnd = 1501;
    constexpr uint16_t kNoMotion = 0xFFFF;
    constexpr uint32_t kAdventureWindow = 0;
    const std::vector<std::string> lines = {
        "Long ago a book fell from the sky$Rinto this square. Its pages hold$Rworlds that are not our own.$P",
        "Each tale is a picture of eight$Rpieces. Gather the pieces, make$Rthe tale, and its $CRstrength$CD becomes$Ryours.$P",
        "Go now. The book will open$Rwhen you call for it.",
    };
    // The start and end records enclose the scene, so the window and the talk must stay between
    // them.
    return {EventEmptyRecord(kEventStart),
            EventOpenWindowRecord(1, kAdventureWindow, 0, 0, 0),
            GameRecordWriter(1015).Record(),
            TalkLinesRecord(kTalkNpcId, 0, lines, kNoMotion, kTalkNpcName, 0xFFFFFFFFu, 0),
            GameRecordWriter(1018).Record(),
            EventEmptyRecord(kEventEnd)};
}

AnotherBookKeeper::AnotherBookKeeper() {
    // Level 2 with three parts in every piece: ready for level 3, given the right item.
    entries_[101] = {2, 0x00'00'FF'FF'FF, {150, 420, 0, 0, 0, 0}};
    // Not made yet and short of one part, that of piece 0.
    entries_[102] = {0, 0x00'00'00'FE, {}};
    entries_[103] = {5, 0x1F'1F'1F'1F'1F, {2400, 1800, 0, 0, 0, 0}};
    entries_[111] = {0, 0, {}};
    // The worn entry must be a made one, as a change request demands too; 0 stands for none.
    equipped_ = 101;
    for (const RealmItem& item : AnotherBookItems()) bag_[item.serial] = item;
}

bool AnotherBookKeeper::Handles(uint16_t id) {
    return id == kBookPage || id == kBookPiece || id == kBookMake || id == kBookChange || id == kBookRemove ||
           id == kBookDistribute;
}

std::vector<std::vector<uint8_t>> AnotherBookKeeper::EntryRecords() const {
    return {ScalarRecord(9120, {{1, 1}, {2, equipped_}})};
}

std::vector<std::vector<uint8_t>> AnotherBookKeeper::Answer(const std::vector<uint8_t>& r) {
    uint16_t id = 0;
    if (!BookRead16(r, 0, id)) return {};
    switch (id) {
        case kBookPage:
            if (r.size() < 4) return {};
            return Page(r[2], r[3]);
        case kBookPiece: {
            uint16_t entry = 0;
            uint32_t serial = 0;
            // The piece number is a single byte at 4, which puts the serial at 5. A make request
            // has no such byte and carries its serial at 4.
            if (!BookRead16(r, 2, entry) || r.size() < 5 || !BookRead32(r, 5, serial)) return {};
            return SetPiece(entry, r[4], serial);
        }
        case kBookMake: {
            uint16_t entry = 0;
            uint32_t serial = 0;
            if (!BookRead16(r, 2, entry) || !BookRead32(r, 4, serial)) return {};
            return Make(entry, serial);
        }
        case kBookChange: {
            uint16_t entry = 0;
            if (!BookRead16(r, 2, entry)) return {};
            const auto it = entries_.find(entry);
            // Level 0 means the entry is known but not made, so it cannot be worn.
            if (it == entries_.end() || it->second.level == 0)
                return {ScalarRecord(9131, {{1, kBookNotMade}, {2, entry}})};
            equipped_ = entry;
            return {ScalarRecord(9131, {{1, 0}, {2, entry}})};
        }
        case kBookRemove:
            equipped_ = 0;
            return {ScalarRecord(9133, {{1, 0}, {2, 0}})};
        case kBookDistribute:
            return Distribute(r);
        default:
            return {};
    }
}

std::vector<std::vector<uint8_t>> AnotherBookKeeper::Page(uint8_t tab, uint8_t page) {
    ++pageRequests_;
    std::vector<uint16_t> inTab;
    for (const RealmBookEntry& e : RealmBookEntries())
        if (e.tab == tab) inTab.push_back(e.id);
    // Rounds up, so 7 entries fill (7 + 5) / 6 = 2 pages; an empty tab still has one.
    const int32_t pages = std::max<int32_t>(1, (static_cast<int32_t>(inTab.size()) + kBookPageSize - 1) / kBookPageSize);
    // Pages count from 1. A request for page 0 shows the first and one past the end shows the
    // last.
    const int32_t shown = std::clamp<int32_t>(page, 1, pages);
    TalewindUpdate u;
    u.tab = tab;
    u.page = static_cast<uint8_t>(shown);
    u.pageCount = static_cast<uint8_t>(pages);
    u.pool = pool_;
    // The worn entry leads the list whatever its tab, even as 0 when none is worn. That is why the
    // loop stops at seven ids and not six; page 2 starts at index 6 of the tab. An entry can
    // appear twice, as the worn one and in its own place.
    std::vector<uint16_t> ids{equipped_};
    for (size_t k = static_cast<size_t>((shown - 1) * kBookPageSize);
         k < inTab.size() && ids.size() < static_cast<size_t>(kBookPageSize + 1); ++k)
        ids.push_back(inTab[k]);
    for (uint16_t entryId : ids) {
        const auto it = entries_.find(entryId);
        // An id without a held entry gets a default one, since each list needs a value at every
        // position to stay in step with the ids.
        const Entry held = it != entries_.end() ? it->second : Entry{};
        u.entryIds.push_back(entryId);
        u.pieceMasks.push_back(held.pieceMask);
        u.levels.push_back(held.level);
        // The experience is stored by skill first: each of these lists holds one skill slot across
        // all the entries shown.
        for (size_t s = 0; s < u.skillExp.size(); ++s) u.skillExp[s].push_back(held.skillExp[s]);
    }
    return {TalewindBookUpdateRecord(u)};
}

std::vector<std::vector<uint8_t>> AnotherBookKeeper::Distribute(const std::vector<uint8_t>& r) {
    // u16 entry, then six skill ids and six amounts, each with a one-byte count.
    constexpr size_t kSkillsAt = 5;
    // The skills take bytes 5 to 16, the second count is byte 17 and the amounts run from 18 to
    // 65, so a full record has at least 66 bytes.
    constexpr size_t kAmountsAt = kSkillsAt + 12 + 1;
    uint16_t entry = 0;
    const auto refuse = [] { return std::vector<std::vector<uint8_t>>{TalewindDistributeResultRecord(kBookDistributeRefused, {}, {}, 0)}; };
    // The length is tested before the two counts, which would otherwise be read past the end of a
    // short record.
    if (!BookRead16(r, 2, entry) || r.size() < kAmountsAt + 48 || r[4] != 6 || r[kAmountsAt - 1] != 6) return refuse();
    const RealmBookEntry* row = FindBookEntry(entry);
    const auto it = entries_.find(entry);
    if (row == nullptr || it == entries_.end() || it->second.level == 0) return refuse();
    std::array<uint64_t, 6> add{};
    uint64_t sum = 0;
    for (size_t k = 0; k < 6; ++k) {
        uint16_t skill = 0;
        uint32_t high = 0, low = 0;
        BookRead16(r, kSkillsAt + 2 * k, skill);
        BookRead32(r, kAmountsAt + 8 * k, high);
        BookRead32(r, kAmountsAt + 8 * k + 4, low);
        add[k] = uint64_t{high} << 32 | low;
        // The skill must stand in the same slot as in the entry's row; an empty slot, id 0, never
        // matches. A slot with amount 0 is let through whatever id it names.
        const bool known = k < row->skills.size() && row->skills[k] != 0 && row->skills[k] == skill;
        // The amount is held against what is left of the pool and not added first, so a huge one
        // cannot wrap the sum: with 100 in the pool and 60 already claimed, 50 is more than 40 and
        // is refused.
        if (add[k] != 0 && (!known || add[k] > pool_ - std::min(sum, pool_))) return refuse();
        sum += add[k];
    }
    // Taken after all six slots have passed, so a bad slot cannot leave the request half done.
    pool_ -= sum;
    std::vector<uint16_t> ids;
    std::vector<uint64_t> exps;
    // The reply lists the new total of every skill the entry has, including those that gained
    // nothing. The row must not have more than the six slots read above.
    for (size_t k = 0; k < row->skills.size(); ++k) {
        if (row->skills[k] == 0) continue;
        it->second.skillExp[k] += add[k];
        ids.push_back(row->skills[k]);
        exps.push_back(it->second.skillExp[k]);
    }
    return {TalewindDistributeResultRecord(0, ids, exps, pool_)};
}

bool AnotherBookKeeper::UseItem(uint32_t serial, uint32_t itemId, std::vector<std::vector<uint8_t>>& out) {
    const auto it = bag_.find(serial);
    // Serial and item id must both match, so another item's serial cannot pay. An item used up
    // stays in the bag with count 0 and is refused here next time.
    if (it == bag_.end() || it->second.itemId != itemId || it->second.count < 1) return false;
    --it->second.count;
    out.push_back(ItemUpdateRecord(it->second));
    return true;
}

std::vector<std::vector<uint8_t>> AnotherBookKeeper::SetPiece(uint16_t entry, uint8_t piece, uint32_t serial) {
    const RealmBookEntry* row = FindBookEntry(entry);
    const auto it = entries_.find(entry);
    // A piece number of 8 or more would index past the piece items and set a bit in the next
    // part's byte.
    if (row == nullptr || it == entries_.end() || piece >= 8) return {ScalarRecord(9127, {{1, kBookNoItem}, {2, entry}, {8, 0}})};
    Entry& held = it->second;
    const int32_t parts = BookPieceParts(held.pieceMask, piece);
    // A piece may be one part ahead of the level: at level 2 it takes a third part, and the fourth
    // has to wait until level 3 is made.
    if (parts >= kMaskParts || parts >= held.level + 1)
        return {ScalarRecord(9127, {{1, kBookPieceFull}, {2, entry}, {8, held.pieceMask}})};
    std::vector<std::vector<uint8_t>> out;
    if (!UseItem(serial, row->pieceItems[piece], out))
        return {ScalarRecord(9127, {{1, kBookNoItem}, {2, entry}, {8, held.pieceMask}})};
    // Parts fill from the lowest byte up, so the number held is also the index of the next free
    // byte: piece 3 with two parts gets bit 8 * 2 + 3 = 19.
    held.pieceMask |= uint64_t{1} << (8 * parts + piece);
    out.push_back(ScalarRecord(9127, {{1, 0}, {2, entry}, {8, held.pieceMask}}));
    return out;
}

std::vector<std::vector<uint8_t>> AnotherBookKeeper::Make(uint16_t entry, uint32_t serial) {
    const RealmBookEntry* row = FindBookEntry(entry);
    const auto it = entries_.find(entry);
    if (row == nullptr || it == entries_.end()) return {ScalarRecord(9129, {{1, kBookCannotMake}, {2, entry}, {1, 0}})};
    Entry& held = it->second;
    bool piecesReady = held.level < kBookComplete;
    // Going from level 2 to 3 needs at least three parts in each of the eight pieces. Parts are
    // not used up by making, so the mask is left as it is.
    for (int32_t k = 0; k < 8; ++k) piecesReady = piecesReady && BookPieceParts(held.pieceMask, k) > held.level;
    if (!piecesReady) return {ScalarRecord(9129, {{1, kBookCannotMake}, {2, entry}, {1, held.level}})};
    std::vector<std::vector<uint8_t>> out;
    // The first making costs no item. Later ones take the item listed under the level before the
    // raise, so the index runs from 1 to 4, as a complete entry was refused above.
    if (held.level > 0 && (serial == kNoItem || !UseItem(serial, row->makeItems[held.level], out)))
        return {ScalarRecord(9129, {{1, kBookNoItem}, {2, entry}, {1, held.level}})};
    ++held.level;
    out.push_back(ScalarRecord(9129, {{1, 0}, {2, entry}, {1, held.level}}));
    return out;
}

}  // namespace realm
