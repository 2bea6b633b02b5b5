/*
 * Loads the hair, face, face type, soul parameter and gimmick tables and answers lookups on them.
 * Hair rows are grouped by item id, the two face tables are lists searched by field, and the soul
 * and gimmick tables are maps with one record per integer key. The soul key is computed from two
 * numbers, by the same formula in Load and Find, and kSoulSlots serves both the soul loader and
 * HartTransParam. A lookup that misses answers null, an empty list, 0 or a marker of -1, -1,
 * depending on its return type.
 */
#include "data/look_soul_tables.h"

#include "data/table_decl.h"

namespace {

constexpr size_t kGimmickTextChars = 512;

// Block position of each 16-bit slot and the column it comes from.
constexpr std::pair<int32_t, int32_t> kSoulSlots[] = {{1, 5},   {4, 6},   {7, 7},   {8, 8},   {9, 12},
                                                     {10, 11}, {11, 14}, {12, 13}, {13, 9},  {14, 10},
                                                     {17, 15}, {18, 16}, {24, 17}, {25, 18}};

// Zero is a valid coordinate; one negative coordinate is enough to make the marker count as
// absent.
bool IsMarkerPlaced(const GimmickMarker& m) { return m.x >= 0 && m.y >= 0; }

}  // namespace

// Rows are collected in a local map and moved into rows_ after a successful read, so a failed load
// keeps the previous table. An item may have several rows, kept in file order.
bool CHairInfoContainer::Load(const char* text, size_t size) {
    std::map<int32_t, std::vector<HairInfoData>> rows;
    if (!ReadTableRows(text, size, TableLayout{"hair_info.csv"}, [&](const TableRow& r) {
            HairInfoData h{r.Int(0), r.Int(1), r.Int(2), r.Int(3), r.Int(4), r.Text(5), r.Text(6), r.Text(7), r.Text(8)};
            rows[h.itemId].push_back(std::move(h));
        })) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}

const std::vector<HairInfoData>& CHairInfoContainer::Find(int32_t itemId) const {
    // Static, so that the returned reference stays valid for an item without rows.
    static const std::vector<HairInfoData> kEmpty;
    const std::vector<HairInfoData>* list = FindIntKeyRecord(rows_, itemId);
    return list ? *list : kEmpty;
}

// A row with sex 2 fits any argument. An item without rows is not allowed, and selectable is not
// considered here, unlike in FindStyle.
bool CHairInfoContainer::IsAllowed(int32_t itemId, int32_t sex) const {
    for (const HairInfoData& h : Find(itemId)) {
        if (h.sex == sex || h.sex == 2) return true;
    }
    return false;
}

// Takes the first match in ascending item id, then file order. Rows with a negative selectable are
// passed over, and a negative sex argument accepts rows of any sex: 1 matches rows with 1 or 2, -1
// matches all three.
const HairInfoData* CHairInfoContainer::FindStyle(int32_t style, int32_t colour, int32_t sex) const {
    for (const auto& [id, list] : rows_) {
        for (const HairInfoData& h : list) {
            if (h.style == style && h.colour == colour && h.selectable >= 0 && (h.sex == 2 || h.sex == sex || sex < 0)) {
                return &h;
            }
        }
    }
    return nullptr;
}

// Each item id appears once, in ascending order, however many rows it has.
std::vector<int32_t> CHairInfoContainer::Keys() const {
    std::vector<int32_t> keys;
    keys.reserve(rows_.size());
    for (const auto& [key, list] : rows_) keys.push_back(key);
    return keys;
}

CHairInfoContainer& CHairInfoContainer::Instance() {
    static CHairInfoContainer instance;
    return instance;
}

bool CFaceChangeContainer::Load(const char* text, size_t size, uint32_t codePage) {
    // Has to come before parsing, since a mark left in front would become part of the first cell,
    // the face number.
    SkipUtf8Mark(text, size, codePage);
    return LoadRowList(rows_, TableLayout{"face_info.csv", 256, codePage}, text, size,
                       [](const TableRow& r) -> std::optional<FaceChangeEntry> {
                           if (r.Int(0) == 0) return std::nullopt;
                           return FaceChangeEntry{r.Int(0), r.Int16(1), r.Int16(2), r.UInt8(3), r.Text(4)};
                       });
}

const FaceChangeEntry* CFaceChangeContainer::Find(int32_t faceNumber) const {
    return FindRecordInVectorById(rows_, &FaceChangeEntry::faceNumber, static_cast<int16_t>(faceNumber));
}

// Answers the first match in file order and compares both arguments at full width, whereas
// FindBaseByModel shortens the model first.
const FaceChangeEntry* CFaceChangeContainer::FindByModelAndVariant(int32_t modelNumber, int32_t variant) const {
    for (const FaceChangeEntry& f : rows_)
        if (f.modelNumber == modelNumber && f.variant == variant) return &f;
    return nullptr;
}

const FaceChangeEntry* CFaceChangeContainer::FindBaseByModel(int32_t modelNumber) const {
    // Model numbers are read as 16-bit values, so the argument is cut to the same width: 65537
    // looks for model 1.
    const auto model = static_cast<int16_t>(modelNumber);
    for (const FaceChangeEntry& f : rows_) {
        if (f.modelNumber == model && f.variant == 0) return &f;
    }
    return nullptr;
}

CFaceChangeContainer& CFaceChangeContainer::Instance() {
    static CFaceChangeContainer instance;
    return instance;
}

// Unlike the face table above, no row is dropped, not even one with id 0.
bool CFaceTypeContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"face_type.csv"}, text, size, [](const TableRow& r) {
        return std::optional(FaceTypeEntry{r.Int(0), r.Narrow(1), r.Int(2)});
    });
}

const FaceTypeEntry* CFaceTypeContainer::Find(int32_t faceId) const {
    return FindRecordInVectorById(rows_, &FaceTypeEntry::faceId, faceId);
}

CFaceTypeContainer& CFaceTypeContainer::Instance() {
    static CFaceTypeContainer instance;
    return instance;
}

bool CHartTransContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &HartTransRecord::key, TableLayout{"soul_status_param.csv"}, text, size,
                          [](const TableRow& r) -> std::optional<HartTransRecord> {
                              HartTransRecord h;
                              // The file has the second number in column 0 and the first in column
                              // 1, the reverse of their weight in the key.
                              h.secondNumber = r.Int(0);
                              h.firstNumber = r.Int(1);
                              // First 12 and second 34 give 12034. The second number has to stay
                              // within 0 to 999 for keys to be unique: 1 and 1000 would give the
                              // same 2000 as 2 and 0. The 64-bit product can't overflow, so the
                              // range test below sees the true value.
                              const int64_t key = int64_t{h.firstNumber} * 1000 + h.secondNumber;
                              if (key < 0 || key > INT32_MAX) return std::nullopt;
                              h.key = static_cast<int32_t>(key);
                              h.block.values[0] = r.Int(2);
                              h.block.values[1] = r.Int(3);
                              h.block.values[2] = r.Int(4);
                              h.block.values[3] = r.Int(19);
                              h.block.values[4] = r.Int(20);
                              // The pairs cover columns 5 to 18 once each, but not in order:
                              // column 9 goes to slot 13 and column 12 to slot 9.
                              for (const auto& [slot, column] : kSoulSlots) h.block.slots[slot] = r.Int16(column);
                              return h;
                          });
}

// The index is the csv column minus 2, which hides the block's layout from the caller. 0 to 2 and
// 17 to 18 come from values, 3 to 16 from slots: index 7 means column 9, found in slot 13. Any
// other index gives 0.
int32_t HartTransParam(const HartTransRecord& record, int32_t index) {
    if (index >= 0 && index <= 2) return record.block.values[index];
    if (index == 17 || index == 18) return record.block.values[index - 14];
    for (const auto& [slot, column] : kSoulSlots) {
        if (column == index + 2) return record.block.slots[slot];
    }
    return 0;
}

const HartTransRecord* CHartTransContainer::Find(int32_t first, int32_t second) const {
    const int64_t key = int64_t{first} * 1000 + second;
    // Without this test the cast could wrap onto another record: 4294968 and 0 would become key
    // 704. A negative key passes but finds nothing, as Load stores none.
    if (key < INT32_MIN || key > INT32_MAX) return nullptr;
    return FindIntKeyRecord(rows_, static_cast<int32_t>(key));
}

CHartTransContainer& CHartTransContainer::Instance() {
    static CHartTransContainer instance;
    return instance;
}

bool CGimmickContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &GimmickRecord::id, TableLayout{"aa_gimmick.csv"}, text, size,
                          [](const TableRow& r) -> std::optional<GimmickRecord> {
                              GimmickRecord g;
                              g.id = r.Int(0);
                              if (g.id == 0) return std::nullopt;
                              g.name = r.Text(1);
                              g.value2 = r.Int(2);
                              for (int32_t side = 0; side < 2; ++side) {
                                  // Both sides have the same layout of 31 columns, 3 to 33 and 35
                                  // to 65. Column 34 between them exists for side 0 alone and is
                                  // read after the loop.
                                  const int32_t base = side == 0 ? 3 : 35;
                                  for (int32_t k = 0; k < 5; ++k) {
                                      // Each placement takes four columns, with the third passed
                                      // first: side 0, k 1 reads columns 9, 7, 8, 10.
                                      g.placements[side][k] = GimmickPlacement{r.Int(base + 2 + 4 * k), r.Int(base + 4 * k),
                                                                               r.Int(base + 1 + 4 * k), r.Int(base + 3 + 4 * k)};
                                  }
                                  for (int32_t j = 0; j < 3; ++j) {
                                      // Markers follow the twenty placement columns in groups of
                                      // three, the kind before the two coordinates: side 1, j 2
                                      // reads kind 61 and coordinates 62 and 63.
                                      g.markerKinds[side][j] = r.Int(base + 20 + 3 * j);
                                      g.markers[side][j] = GimmickMarker{r.Int(base + 21 + 3 * j), r.Int(base + 22 + 3 * j)};
                                  }
                                  g.sideValueA[side] = r.Int(base + 29);
                                  g.sideValueB[side] = r.Int(base + 30);
                              }
                              g.side0ValueC = r.Int(34);
                              g.text66 = r.Text(66, kGimmickTextChars);
                              g.text67 = r.Text(67, kGimmickTextChars);
                              g.value68 = r.Int(68);
                              return g;
                          });
}

const GimmickRecord* CGimmickContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

// Side 1 falls back to side 0's marker of the same index when its own is not placed; side 0 has no
// fallback. An unknown id, a side or index out of range, or no placed marker gives -1, -1.
GimmickMarker CGimmickContainer::GetMarker(int32_t id, int32_t side, int32_t index) const {
    const GimmickMarker none{-1, -1};
    const GimmickRecord* g = Find(id);
    // Must precede the array accesses below, which rely on a found record and on indices within
    // two sides and three markers.
    if (g == nullptr || side < 0 || side > 1 || index < 0 || index > 2) return none;
    if (IsMarkerPlaced(g->markers[side][index])) return g->markers[side][index];
    if (side == 1 && IsMarkerPlaced(g->markers[0][index])) return g->markers[0][index];
    return none;
}

CGimmickContainer& CGimmickContainer::Instance() {
    static CGimmickContainer instance;
    return instance;
}
