/*
 * Turns the csv text of pets and of robot pet limits into records in maps keyed by id. Each load
 * function hands its row reader to the shared keyed loader, and a reader that returns nullopt, as
 * both do for id 0, gives no record for that row. The caller chooses the map to fill, which may be
 * one of the process-wide maps.
 */
#include "data/pet_tables.h"

#include <cstring>

#include "data/table_decl.h"

namespace {

// Columns of the 18 status values; -1 is the value that no column fills.
constexpr int32_t kValueColumns[18] = {17, 22, 25, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, -1, 40, 41};

int32_t AttackTypeOf(const char* text) {
    if (std::strcmp(text, "SLASH") == 0) return 2;
    if (std::strcmp(text, "BLOW") == 0) return 1;
    if (std::strcmp(text, "STAB") == 0) return 3;
    return 0;
}

std::optional<PetTableRow> ReadPet(const TableRow& r) {
    PetTableRow p;
    p.id = r.Int(0);
    if (p.id == 0) return std::nullopt;
    p.pictureId = r.Int(2);
    p.attackType = AttackTypeOf(r.Raw(23));
    p.value6 = r.Int(6);
    // Index 15 has no column and becomes 0, so indexes 16 and 17 take columns 40 and 41.
    for (size_t i = 0; i < std::size(kValueColumns); ++i) p.values[i] = kValueColumns[i] < 0 ? 0 : r.Int16(kValueColumns[i]);
    // The remainder keeps the sign: 3 gives 1, 4 gives 0 and -3 gives -1.
    p.flag7 = static_cast<int8_t>(r.Int8(7) % 2);
    return p;
}

std::optional<PetRobotLimitRecord> ReadRobotLimit(const TableRow& r) {
    PetRobotLimitRecord p;
    p.id = r.Int(0);
    if (p.id == 0) return std::nullopt;
    p.value1 = r.Int(1);
    ReadIntColumns(r, p.limits, 2);
    return p;
}

}  // namespace

bool LoadPetTable(PetTable& table, const char* text, size_t size) {
    return LoadKeyedTable(table, &PetTableRow::id, TableLayout{"pet.csv", 128}, text, size, ReadPet);
}

bool LoadPetRobotLimitTable(PetRobotLimitTable& table, const char* text, size_t size) {
    return LoadKeyedTable(table, &PetRobotLimitRecord::id, TableLayout{"pet_robot_limit.csv", 128}, text, size,
                          ReadRobotLimit);
}

PetTable& GetPetTable() {
    static PetTable table;
    return table;
}

PetRobotLimitTable& GetPetRobotLimitTable() {
    static PetRobotLimitTable table;
    return table;
}
