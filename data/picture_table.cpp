/*
 * Fills one map of character looks from picture csv text and answers lookups by id from it. Load
 * can run once per file: rows gather in the same map, and the caller's kind is stamped on each
 * record so that its origin stays known after the merge.
 */
#include "data/picture_table.h"

#include "data/table_decl.h"

bool CPictContainer::Load(const char* text, size_t size, uint32_t codePage, int32_t kind) {
    // Must come before the parse, since a mark left at the start would become part of the first
    // row's id column.
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTableFirstWins(rows_, &CharaPartsDesc::id, TableLayout{"itempict.csv", 64, codePage}, text, size,
                                   [&](const TableRow& r) -> std::optional<CharaPartsDesc> {
                                       CharaPartsDesc d;
                                       d.id = static_cast<uint32_t>(r.Int(0));
                                       if (d.id == 0) return std::nullopt;
                                       d.name1 = r.Narrow(1);
                                       d.modelName = r.Narrow(2);
                                       d.name3 = r.Narrow(3);
                                       d.name4 = r.Narrow(4);
                                       // The 27 part names take columns 5 to 31, so the columns
                                       // after them start at 32.
                                       for (int32_t k = 0; k < 27; ++k) d.partNames[k] = r.Narrow(5 + k);
                                       d.effectId1 = r.Int(32);
                                       d.bodyType = r.Int(33);
                                       d.effectId2 = r.Int(34);
                                       d.effectId3 = r.Int(35);
                                       for (int32_t k = 0; k < 4; ++k) d.extraNames[k] = r.Narrow(36 + k);
                                       d.sourceKind = kind;
                                       return d;
                                   });
}

const CharaPartsDesc* CPictContainer::Find(uint32_t id) const { return FindIntKeyRecord(rows_, id); }

CPictContainer& CPictContainer::Instance() {
    static CPictContainer instance;
    return instance;
}
