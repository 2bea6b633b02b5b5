#pragma once
// Pets and the limits of robot pets (plain keyed maps).
#include <cstddef>
#include <cstdint>
#include <map>

struct PetTableRow {
    int32_t id = 0;
    int32_t pictureId = 0;
    int32_t attackType = 0;  // 1 "BLOW", 2 "SLASH", 3 "STAB", else 0
    int32_t value6 = 0;
    int16_t values[18] = {};
    int8_t flag7 = 0;
};

struct PetRobotLimitRecord {
    int32_t id = 0;
    int32_t value1 = 0;
    int16_t limits[18] = {};
};

using PetTable = std::map<int32_t, PetTableRow>;
using PetRobotLimitTable = std::map<int32_t, PetRobotLimitRecord>;

bool LoadPetTable(PetTable& table, const char* text, size_t size);
bool LoadPetRobotLimitTable(PetRobotLimitTable& table, const char* text, size_t size);

// The process-wide tables.
PetTable& GetPetTable();
PetRobotLimitTable& GetPetRobotLimitTable();
