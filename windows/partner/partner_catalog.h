#pragma once
// The partner catalogue's data: the partners of the partner table a search
// text finds (sorted by name), a partner's action cubes, and the parameter
// tables read from the data folder the user names (the folder lies outside
// the data archives). Plain functions a test drives without a device.
#include <cstdint>
#include <string>
#include <vector>

class CPartnerParamContainer;
class CPartnerTables;
struct PartnerTableRow;

inline constexpr int32_t kPartnerCatalogCubes = 8;

// The rows whose name contains the search text (every row for an empty
// text), from the table's key order stably sorted by name.
std::vector<const PartnerTableRow*> PartnerCatalogRows(const CPartnerTables& tables, const std::u16string& search);

// The first eight action cube ids of the row that are above 0.
std::vector<int32_t> PartnerCatalogCubes(const PartnerTableRow& row);

// A file below the data folder: the folder (UTF-16) and the file's place
// below it ("sv_scriptdata/data/partner/...").
std::string PartnerCatalogFilePath(const std::u16string& folder, const std::string& below);

// Reads the type, reliance and talewind bonus tables of the folder into the
// container. False (nothing read, the tables as they were) when the folder is
// no directory; each table that cannot be read adds its failure message.
bool LoadPartnerCatalogFolder(const std::u16string& folder, CPartnerParamContainer& tables,
                              std::vector<std::u16string>* failures);

// The partner's level rows, read from its file on first use. False without
// rows; a failed read sets the failure message.
bool EnsurePartnerCatalogLevels(const std::u16string& folder, int32_t partnerId, CPartnerParamContainer& tables,
                                std::u16string* failure);
