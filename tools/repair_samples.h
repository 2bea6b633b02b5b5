#pragma once
// Sample data of the repair windows: their layouts and texts, and the
// mender's pieces the realm hands over (worn arms that take a repair and
// three pets that take a pet repair), with their icons.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

void AppendRepairSampleWindows(std::string& xml);
std::string RepairSampleTexts();
// Rows of the item table (items 6151..6156).
std::string RepairSampleItemRows();
void AddRepairSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
