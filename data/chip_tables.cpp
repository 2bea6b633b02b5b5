/*
 * Loads chips, their 9 by 9 shapes and their layer sizes, and works out where an amount falls
 * within the layers. A chip record carries a modelId and a gageId, the kinds of id that key the
 * other two containers. Chips themselves are keyed by number but searched by chip id. Shapes span
 * ten rows each, so they are gathered and assembled in a second pass, while the other tables are
 * read row by row.
 */
#include "data/chip_tables.h"

#include <vector>

#include "data/table_decl.h"

namespace {

constexpr size_t kChipNameChars = 32;
constexpr size_t kChipTextChars = 128;

std::optional<ChipRecord> ReadChip(const TableRow& r) {
    ChipRecord c;
    c.chipId = r.Int16(0);
    if (c.chipId == 0) return std::nullopt;
    c.number = r.Int(1);
    // Number 0 is kept; only negative numbers are dropped.
    if (c.number < 0) return std::nullopt;
    c.name = CutTableText(r.Text(2), kChipNameChars);
    c.kind = r.Int(3);
    c.value4 = r.Int(4);
    c.value5 = r.Int(5);
    c.value6 = r.Int(6);
    c.modelId = r.Int(7);
    c.requiredLevel = r.Int(8);
    c.value9 = r.Int16(9);
    c.gageId = r.Int(10);
    c.value11 = r.Int(11);
    c.value12 = r.Int(12);
    c.value13 = r.Int(13);
    ReadIntColumns(r, c.bonus, 14);
    c.value20 = r.Int16(20);
    c.value21 = r.Int16(21);
    c.value22 = r.Int16(22);
    c.text = CutTableText(r.Text(23), kChipTextChars);
    return c;
}

std::optional<ChipAmountGageRecord> ReadGage(const TableRow& r) {
    ChipAmountGageRecord g;
    g.gageId = r.Int(0);
    int32_t sum = 0;
    for (int32_t i = 0; i < 9; ++i) {
        g.size[i] = r.Int(i + 1);
        // Each total includes its own layer: sizes 3, 5 and 2 give totals 3, 8 and 10. The
        // addition is unsigned so that an overflow wraps instead of being undefined.
        sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(g.size[i]));
        g.total[i] = sum;
    }
    return g;
}

// Moves the occupied cells to the top left and finds the anchor. A shape
// without an anchor cell is anchored at (0, 0).
void NormaliseShape(ChipModelRecord& m, const uint8_t (&read)[9][9]) {
    // For an empty shape both stay 8, and the copy below still yields only zeros.
    int32_t minRow = 8, minColumn = 8;
    for (int32_t i = 0; i < 9; ++i) {
        for (int32_t j = 0; j < 9; ++j) {
            if (read[i][j] == 0) continue;
            if (i < minRow) minRow = i;
            if (j < minColumn) minColumn = j;
        }
    }
    for (int32_t i = 0; i < 9; ++i) {
        for (int32_t j = 0; j < 9; ++j) {
            // If the first occupied row is 2 and the first occupied column 3, cell (0, 0) comes
            // from (2, 3). Cells whose source lies past the edge become 0.
            const int32_t si = i + minRow, sj = j + minColumn;
            m.cells[i][j] = (si <= 8 && sj <= 8) ? read[si][sj] : 0;
            // A value above 100 marks the anchor. It is looked for after the shift, so its
            // position belongs to the moved shape, and the last such cell in row order wins.
            if (m.cells[i][j] > 100) {
                m.centreColumn = j;
                m.centreRow = i;
            }
        }
    }
}

}  // namespace

bool CChipContainer::Load(const char* text, size_t size, uint32_t codePage) {
    // This must precede the parsing, or a leading mark would become part of the first cell.
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &ChipRecord::number, TableLayout{"demic_chip.csv", 256, codePage}, text, size,
                          ReadChip);
}

const ChipRecord* CChipContainer::Find(int32_t chipId) const {
    const auto wanted = static_cast<int16_t>(chipId);
    for (const auto& [number, chip] : rows_) {
        // Both sides are 16 bits wide, so 65537 finds chip 1. When several chips share an id, the
        // one with the lowest number is returned.
        if (chip.chipId == wanted) return &chip;
    }
    return nullptr;
}

bool CChipModelContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    // The blocks span rows, so the rows are gathered first (as split columns
    // of the first nine cells) and the blocks read from them.
    struct Line {
        std::u16string head;
        int32_t cells[9];
    };
    std::vector<Line> lines;
    const TableLayout layout{"demic_chip_model.csv", 256, codePage};
    if (!ReadTableRows(text, size, layout, [&](const TableRow& r) {
            Line line{r.Text(0, 8), {}};
            for (int32_t j = 0; j < 9; ++j) line.cells[j] = r.Int(j);
            if (line.head == u"model") line.cells[1] = r.Int(1);
            lines.push_back(std::move(line));
        })) {
        return false;
    }
    for (size_t r = 0; r < lines.size();) {
        // Rows outside a block are stepped over one at a time. A model row with id 0 is treated
        // the same way, and so are the shape rows after it.
        if (lines[r].head != u"model" || lines[r].cells[1] == 0) {
            ++r;
            continue;
        }
        // Nine rows must follow the model row. A block cut short fails the load, but the shapes
        // stored before it remain.
        if (r + 9 >= lines.size()) return false;
        uint8_t read[9][9];
        for (size_t i = 0; i < 9; ++i) {
            // Only the low eight bits of a cell are kept, so 256 counts as empty.
            for (size_t j = 0; j < 9; ++j) read[i][j] = static_cast<uint8_t>(lines[r + 1 + i].cells[j]);
        }
        ChipModelRecord model;
        model.modelId = lines[r].cells[1];
        NormaliseShape(model, read);
        rows_.insert_or_assign(model.modelId, model);
        r += 10;
    }
    return true;
}

const ChipModelRecord* CChipModelContainer::Find(int32_t modelId) const {
    static const ChipModelRecord kDefault{};
    if (const ChipModelRecord* row = FindIntKeyRecord(rows_, modelId)) return row;
    // An unknown positive id gets the shared default shape, so a non-null result does not prove
    // that the model was loaded. The gage lookup below follows the same rule.
    return modelId > 0 ? &kDefault : nullptr;
}

bool CChipAmountGageContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &ChipAmountGageRecord::gageId, TableLayout{"demic_chip_layer.csv", 256, codePage},
                          text, size, ReadGage);
}

const ChipAmountGageRecord* CChipAmountGageContainer::Find(int32_t gageId) const {
    static const ChipAmountGageRecord kDefault{};
    if (const ChipAmountGageRecord* row = FindIntKeyRecord(rows_, gageId)) return row;
    return gageId > 0 ? &kDefault : nullptr;
}

ChipLayerPosition LocateChipLayer(const ChipAmountGageRecord& gage, int32_t amount) {
    // Amounts count from 1, positions within a layer from 0. With sizes 3 and 5, amount 5 starts
    // as 4, loses 3 and ends in layer 1 at position 1 with size 5. An amount beyond all nine
    // layers gives layer 9, the remainder and size 0.
    int32_t c = amount - 1;
    int32_t layer = 0;
    while (layer < 9 && c >= gage.size[layer]) {
        c -= gage.size[layer];
        ++layer;
    }
    return ChipLayerPosition{layer, c, layer < 9 ? gage.size[layer] : 0};
}

CChipContainer& CChipContainer::Instance() {
    static CChipContainer instance;
    return instance;
}

CChipModelContainer& CChipModelContainer::Instance() {
    static CChipModelContainer instance;
    return instance;
}

CChipAmountGageContainer& CChipAmountGageContainer::Instance() {
    static CChipAmountGageContainer instance;
    return instance;
}
