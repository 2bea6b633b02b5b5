/*
 * Turns the text of the transport, capture and cast tables into records and answers lookups from
 * them. Each container has a Load that reads its rows into its own maps or vector, and until that
 * has run its lookups come back empty, zeroed or null. Capture rows feed two structures at once,
 * the entries by id and the groups by side, so both must be filled from the same pass. Some
 * lookups give copies and others point into the container.
 */
#include "data/area_tables.h"

#include "data/table_decl.h"

namespace {

constexpr size_t kAreaLongTextChars = 512;

std::optional<TransportAreaRecord> ReadArea(const TableRow& r) {
    TransportAreaRecord a;
    a.mapId = r.Int(0);
    for (int32_t k = 0; k < 4; ++k) {
        // Block k takes four columns, the first corner and then the second: k = 2 reads columns 9
        // and 10 into cornerA[2] and 11 and 12 into cornerB[2].
        a.cornerA[k] = CellPoint{r.Int(1 + 4 * k), r.Int(2 + 4 * k)};
        a.cornerB[k] = CellPoint{r.Int(3 + 4 * k), r.Int(4 + 4 * k)};
    }
    return a;
}

CaptureRecord ReadCapture(const TableRow& r) {
    CaptureRecord c;
    c.id = r.Int(0);
    // A positive cell gives 1, and zero or a negative one gives 0, so the side can index the
    // two-element groups_.
    c.side = r.Int(1) > 0 ? 1 : 0;
    c.groupId = r.Int(2);
    c.groupName = r.Text(3);
    c.title = r.Text(4);
    c.text5 = r.Text(5);
    c.value6 = r.Int(6);
    c.text7 = r.Text(7);
    ReadIntColumns(r, c.values8, 8);
    // The two arrays are interleaved in the file: pairFirst takes columns 16, 18 and 20,
    // pairSecond takes 17, 19 and 21. The lists further down follow the same pattern.
    ReadIntColumns(r, c.pairFirst, 16, 2);
    ReadIntColumns(r, c.pairSecond, 17, 2);
    c.value22 = r.Int(22);
    for (int32_t k = 0; k < 3; ++k) {
        c.rewardValues[k] = r.Int(23 + 2 * k);
        c.rewardTexts[k] = r.Text(24 + 2 * k);
    }
    ReadIntColumns(r, c.values29, 29);
    ReadIntColumns(r, c.listFirst, 32, 2);
    ReadIntColumns(r, c.listSecond, 33, 2);
    ReadIntColumns(r, c.shortFirst, 52, 2);
    ReadIntColumns(r, c.shortSecond, 53, 2);
    c.value62 = r.Int(62);
    c.text63 = r.Text(63, kAreaLongTextChars);
    return c;
}

}  // namespace

bool CBeginnerAreaInfoContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"kwar_transport_area.csv"}, text, size, ReadArea);
}

TransportAreaRecord CBeginnerAreaInfoContainer::Find(int32_t mapId) const {
    const TransportAreaRecord* row = FindRecordInVectorById(rows_, &TransportAreaRecord::mapId, mapId);
    return row ? *row : TransportAreaRecord{};
}

CBeginnerAreaInfoContainer& CBeginnerAreaInfoContainer::Instance() {
    static CBeginnerAreaInfoContainer instance;
    return instance;
}

bool CCaptureContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"aa_capture.csv"}, [&](const TableRow& r) {
        if (r.Int(0) == 0) return;
        CaptureRecord c = ReadCapture(r);
        // The group is recorded first because the move below takes the group name out of c. Rows
        // of one side and group share a record, and the last row's name stays.
        groups_[c.side].insert_or_assign(c.groupId, CaptureGroupRecord{c.groupId, c.groupName});
        entries_.insert_or_assign(c.id, std::move(c));
    });
}

const CaptureGroupRecord* CCaptureContainer::FindGroup(int32_t side, int32_t groupId) const {
    if (side < 0 || side >= 2) return nullptr;
    return FindIntKeyRecord(groups_[side], groupId);
}

CCaptureContainer::Selection CCaptureContainer::SelectEntries(int32_t groupId, int32_t side) const {
    Selection result;
    int32_t next = 0;
    for (const auto& [id, entry] : entries_) {
        // Other sides are passed over before the negative group is tested, so only an entry of the
        // wanted side can end the walk. Keys count matches, not ids: if ids 3 and 9 match and 7
        // does not, the result holds keys 0 and 1.
        if (entry.side != side) continue;
        if (entry.groupId < 0) break;
        if (entry.groupId == groupId) result.emplace(next++, entry);
    }
    return result;
}

const CaptureRecord* CCaptureContainer::Find(int32_t id) const { return FindIntKeyRecord(entries_, id); }

const std::map<int32_t, CaptureGroupRecord>& CCaptureContainer::Groups(int32_t side) const {
    static const std::map<int32_t, CaptureGroupRecord> none;
    return side == 0 || side == 1 ? groups_[side] : none;
}

CCaptureContainer& CCaptureContainer::Instance() {
    static CCaptureContainer instance;
    return instance;
}

bool CCastInfoContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{file_}, [&](const TableRow& r) {
        CastRecord c;
        c.castId = r.Int(0);
        if (c.castId == 0) return;
        c.side = r.UInt8(1);
        if (c.side > 1) return;
        // The column counts from 1 and the slot from 0. The subtraction is unsigned and keeps the
        // low eight bits, so 1 becomes 0 and 0 becomes 255.
        c.slot = static_cast<uint8_t>(static_cast<uint32_t>(r.Int(2)) - 1u);
        c.value3 = r.Int(3);
        c.value4 = r.UInt8(4);
        c.text = r.Text(5);
        rows_[c.castId][c.side][c.slot].push_back(std::move(c));
    });
}

std::vector<CastRecord> CCastInfoContainer::FindCasts(int32_t castId, uint8_t side, uint8_t slot) const {
    const std::vector<CastRecord>* casts = FindCastList(castId, side, slot);
    return casts ? *casts : std::vector<CastRecord>{};
}

const std::vector<CastRecord>* CCastInfoContainer::FindCastList(int32_t castId, uint8_t side, uint8_t slot) const {
    const auto* sides = FindIntKeyRecord(rows_, castId);
    const Slots* slots = sides ? FindIntKeyRecord(*sides, side) : nullptr;
    return slots ? FindIntKeyRecord(*slots, slot) : nullptr;
}

CCastInfoContainer& CCastInfoContainer::Instance() {
    static CCastInfoContainer instance;
    return instance;
}
