/*
 * Reads the level sync table and the two war order tables, and caps a level by a sync row. Sync
 * rows are kept in a map by id, while war orders and their parameters stay in vectors that are
 * searched by id. A war order row is cut into fixed column ranges, so the offsets in the readers
 * depend on one another and must change together.
 */
#include "data/war_order_tables.h"

#include "data/table_decl.h"

namespace {

// Three blocks of 14 columns start at 17, 31 and 45 and end at column 58, just before listA at 59.
constexpr int32_t kFirstBlockColumn = 17;
constexpr int32_t kBlockColumns = 14;

WarOrderBlock ReadBlock(const TableRow& r, int32_t m) {
    WarOrderBlock b;
    // The group comes first in the file and the parameter id second, the reverse of the member
    // order.
    b.paramId = r.Int(m + 1);
    b.group = r.Int(m);
    b.text = r.Text(m + 2);
    b.value = r.Int(m + 3);
    for (int32_t k = 0; k < 5; ++k) {
        // The five pairs fill the rest of the block, from m + 4 to m + 13.
        b.pairs[k][0] = r.Int(m + 4 + 2 * k);
        b.pairs[k][1] = r.Int(m + 5 + 2 * k);
    }
    return b;
}

std::optional<WarOrderInfo> ReadWarOrder(const TableRow& r) {
    WarOrderInfo w;
    w.id = r.Int(0);
    w.name = r.Text(1);
    w.text = r.Text(2);
    ReadIntColumns(r, w.paramIds, 3);
    ReadIntColumns(r, w.values, 6);
    w.value16 = r.Int(16);
    for (int32_t k = 0; k < 3; ++k) w.blocks[k] = ReadBlock(r, kFirstBlockColumn + k * kBlockColumns);
    // Ten entries each: listA covers columns 59 to 68 and listB 69 to 78, which leaves 79 for
    // lastValue.
    ReadIntColumns(r, w.listA, 59);
    ReadIntColumns(r, w.listB, 69);
    w.lastValue = r.Int(79);
    return w;
}

std::optional<WarOrderParam> ReadParam(const TableRow& r) {
    WarOrderParam p;
    p.id = r.Int(0);
    // Ten values take columns 1 to 10. The reserved members are not read from the row and keep
    // their defaults.
    ReadIntColumns(r, p.values, 1);
    p.value11 = r.Int(11);
    p.text = r.Text(12);
    p.value13 = r.Int(13);
    p.value14 = r.Int(14);
    return p;
}

}  // namespace

bool CSyncContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &SyncRecord::id, TableLayout{"sync_data.csv"}, text, size, [](const TableRow& r) {
        SyncRecord s{r.Int(0), r.Int(1), {}};
        ReadIntColumns(r, s.values, 2);
        return std::optional(s);
    });
}

const SyncRecord* CSyncContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

SyncedLevel CSyncContainer::CapLevel(int32_t syncId, int32_t level) const {
    // An id of 0 or below means no sync and is not looked up, even if the table had such a row.
    const SyncRecord* sync = syncId > 0 ? Find(syncId) : nullptr;
    // An equal level counts as capped. With a sync level of 50, level 49 gives 49 and false, 50
    // gives 50 and true, and 60 gives 50 and true.
    if (sync == nullptr || sync->syncLevel > level) return SyncedLevel{level, false};
    return SyncedLevel{sync->syncLevel, true};
}

CSyncContainer& CSyncContainer::Instance() {
    static CSyncContainer instance;
    return instance;
}

bool CWarOrderInfoContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"odwar_order_info.csv"}, text, size, ReadWarOrder);
}

const WarOrderInfo* CWarOrderInfoContainer::Find(int32_t id) const {
    return FindRecordInVectorById(rows_, &WarOrderInfo::id, id);
}

CWarOrderInfoContainer& CWarOrderInfoContainer::Instance() {
    static CWarOrderInfoContainer instance;
    return instance;
}

bool CWarOrderParamContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"odwar_order_param.csv"}, text, size, ReadParam);
}

const WarOrderParam* CWarOrderParamContainer::Find(int32_t id) const {
    return FindRecordInVectorById(rows_, &WarOrderParam::id, id);
}

CWarOrderParamContainer& CWarOrderParamContainer::Instance() {
    static CWarOrderParamContainer instance;
    return instance;
}
