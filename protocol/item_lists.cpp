/*
 * Turns two column-wise item messages into rows of ItemRecord and hands the whole set to the item
 * manager in one call. Each handler wraps the message's spans in Column values, checks that they
 * are long enough, then fills one record per entry of column 1. The short form goes through
 * ReplaceAllFromFields, the full form through ReplaceAllFromRecords. The garden icon is refreshed
 * last, so that it sees the new items.
 */
#include "protocol/item_lists.h"

#include <vector>

#include "core/fs/client_log.h"
#include "game/item_manager.h"
#include "windows/guide/map_icon_wnd.h"

namespace {

// One column of the list: its entries widened to 32 bits.
struct Column {
    // One of these three pointers is set, by the matching Of overload. They point at the span's
    // data and own nothing.
    const uint8_t* bytes = nullptr;
    const uint16_t* words = nullptr;
    const uint32_t* longs = nullptr;
    int32_t count = 0;

    // There is no range check: i must lie in 0..count-1, which ColumnsCover secures for the loops
    // below.
    uint32_t At(int32_t i) const {
        if (bytes) return bytes[i];
        if (words) return words[i];
        return longs[i];
    }
};

Column Of(wire::ByteSpan s) { return Column{s.data, nullptr, nullptr, s.count}; }
Column Of(wire::Span<uint16_t> s) { return Column{nullptr, s.data, nullptr, s.count}; }
Column Of(wire::Span<uint32_t> s) { return Column{nullptr, nullptr, s.data, s.count}; }

// The item count is column 1's; a column with fewer entries makes the whole
// list unreadable, and the items held stay as they are.
bool ColumnsCover(const std::vector<Column>& columns, uint16_t id) {
    // Longer columns pass, and their extra entries are not read. With 3 entries in column 1 and 2
    // in column 6, c is 5 and the log names column 6.
    const int32_t n = columns.front().count;
    for (size_t c = 1; c < columns.size(); ++c) {
        if (columns[c].count < n) {
            WriteClientLogF(1, 0, "item list %u: column %zu has %d of %d entries; list dropped", id, c + 1,
                            columns[c].count, n);
            return false;
        }
    }
    return true;
}

// The 16-bit packed item fields 15..64 that the full list fills.
void SetPackedWord(ItemRecord& r, int32_t packed, uint16_t v) {
    // Targets do not follow packed order: 27 and 28 land in Words[12] and Words[11], 54..62 in
    // Bytes[0..8], and 63 and 64 in Words[0] and Words[1]. A number without a branch, such as 16,
    // is ignored.
    if (packed == 15) {
        r.Stamp0Word = v;
    } else if (packed >= 18 && packed <= 26) {
        r.Words[packed - 16] = v;
    } else if (packed == 27) {
        r.Words[12] = v;
    } else if (packed == 28) {
        r.Words[11] = v;
    } else if (packed >= 29 && packed <= 34) {
        r.Words[packed - 14] = v;
    } else if (packed == 35) {
        r.Words[22] = v;
    } else if (packed >= 36 && packed <= 46) {
        r.Words[packed - 12] = v;
    } else if (packed >= 47 && packed <= 53) {
        r.Words[packed - 10] = v;
    } else if (packed >= 54 && packed <= 62) {
        r.Bytes[packed - 54] = static_cast<uint8_t>(v);
    } else if (packed == 63) {
        r.Words[0] = v;
    } else if (packed == 64) {
        r.Words[1] = v;
    }
}

// The packed field of the full list's 16-bit column (13..56); 0 for the
// columns not kept, -1 for column 14 (the record's spare word).
int32_t PackedOfWordColumn(int32_t column) {
    // The tests run in rising order, so each range starts where the one above ends: column 17
    // gives 18, 23 gives 26, 37 gives 40, 38 gives 42 and 56 gives 64.
    if (column == 13) return 15;
    if (column == 14) return -1;
    if (column == 15 || column == 16) return 0;
    if (column <= 22) return column + 1;
    if (column <= 25) return column + 3;
    if (column <= 37) return column + 3;
    if (column <= 39) return column + 4;
    return column + 8;
}

void SetWordColumn(ItemRecord& r, int32_t column, uint16_t v) {
    const int32_t packed = PackedOfWordColumn(column);
    if (packed == -1) {
        r.Word1 = v;
    } else if (packed >= 48 && packed <= 53) {
        // Packed 48..53 carry a signed low byte: 0x00FF is stored as 0xFFFF. Fields 54..62 below
        // keep the low byte unsigned.
        SetPackedWord(r, packed, static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(v & 0xFF))));
    } else if (packed >= 54 && packed <= 62) {
        SetPackedWord(r, packed, static_cast<uint16_t>(v & 0xFF));
    } else if (packed > 0) {
        SetPackedWord(r, packed, v);
    }
}

void SetCommonFields(ItemRecord& r, uint32_t serial, uint32_t itemId, uint32_t place, uint32_t flags) {
    r.Serial = serial;
    r.ItemId = itemId;
    r.Place = static_cast<uint8_t>(place);
    r.ItemFlags = flags;
}

// Packed fields 7..10, 12 and 13 from the six columns that follow the flags.
void SetShortFields(ItemRecord& r, const Column* cols, int32_t i) {
    r.Pair0[0] = static_cast<uint16_t>(cols[0].At(i));
    r.Pair0[1] = static_cast<uint16_t>(cols[1].At(i));
    // The third column goes to index 3 and the fourth to index 2, so this cannot become a plain
    // loop.
    r.Pair0[3] = static_cast<uint16_t>(cols[2].At(i));
    r.Pair0[2] = static_cast<uint16_t>(cols[3].At(i));
    r.Byte0 = static_cast<uint8_t>(cols[4].At(i));
    r.Count = static_cast<int16_t>(cols[5].At(i));
}

}  // namespace

void RefreshGardenIcon() {
    CGardenIconWnd::Instance().Refresh();
}

int32_t OnItemListShort(const RecordView<ItemListShortMsg>& msg) {
    const std::vector<Column> cols = {Of(msg.Get<0>()), Of(msg.Get<1>()),  Of(msg.Get<2>()),  Of(msg.Get<3>()),
                                      Of(msg.Get<4>(0)), Of(msg.Get<4>(1)), Of(msg.Get<4>(2)), Of(msg.Get<4>(3)),
                                      Of(msg.Get<5>()), Of(msg.Get<6>())};
    // An empty list passes this check and hands the manager an empty set.
    if (!ColumnsCover(cols, ItemListShortMsg::kId)) return 0;
    std::vector<ItemRecord> rows(static_cast<size_t>(cols[0].count));
    for (int32_t i = 0; i < cols[0].count; ++i) {
        ItemRecord& r = rows[static_cast<size_t>(i)];
        r = ItemRecord{};
        SetCommonFields(r, cols[0].At(i), cols[1].At(i), cols[2].At(i), cols[3].At(i));
        SetShortFields(r, &cols[4], i);
    }
    CItemManager::Instance().ReplaceAllFromFields(rows);
    RefreshGardenIcon();
    return 0;
}

int32_t OnItemList(const RecordView<ItemListMsg>& msg) {
    std::vector<Column> cols = {Of(msg.Get<0>(0)), Of(msg.Get<0>(1)), Of(msg.Get<0>(2)), Of(msg.Get<1>()),
                                Of(msg.Get<2>())};
    for (int k = 0; k < 4; ++k) cols.push_back(Of(msg.Get<3>(k)));
    cols.push_back(Of(msg.Get<4>()));
    cols.push_back(Of(msg.Get<5>()));
    cols.push_back(Of(msg.Get<6>()));
    // The pushes must follow wire order, because columns are found by position later: these 44
    // become columns 13 to 56.
    for (int k = 0; k < 44; ++k) cols.push_back(Of(msg.Get<7>(k)));
    if (!ColumnsCover(cols, ItemListMsg::kId)) return 0;
    // cols[c - 1] is column c.
    std::vector<ItemRecord> rows(static_cast<size_t>(cols[0].count));
    for (int32_t i = 0; i < cols[0].count; ++i) {
        ItemRecord& r = rows[static_cast<size_t>(i)];
        r = ItemRecord{};
        // Column 2 sits between the serial and the item id here, unlike in the short list, and
        // goes to Value0.
        SetCommonFields(r, cols[0].At(i), cols[2].At(i), cols[3].At(i), cols[4].At(i));
        r.Value0 = cols[1].At(i);
        SetShortFields(r, &cols[5], i);
        // The 32-bit value is widened with its sign: 0xFFFFFFFF becomes 64 one bits, not
        // 4294967295.
        r.Stamp0 = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(cols[11].At(i))));
        for (int32_t c = 13; c <= 56; ++c) SetWordColumn(r, c, static_cast<uint16_t>(cols[static_cast<size_t>(c - 1)].At(i)));
    }
    CItemManager::Instance().ReplaceAllFromRecords(rows);
    RefreshGardenIcon();
    return 0;
}
