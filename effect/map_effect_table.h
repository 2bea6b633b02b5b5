#pragma once
// The map's glare table: a csv of the table archive that the map's sky names,
// read by the effect manager's glare effects while it is active.
#include <cstdint>
#include <string>

// Reads the table from the table archive; false when it is missing.
bool LoadMapEffectTable(const std::string& csvName);
void SetMapEffectTableActive(int32_t active);
void ClearMapEffectTable();
// The loaded table's name (empty when none) and whether it is active.
std::string GetMapEffectTableName();
bool IsMapEffectTableActive();
