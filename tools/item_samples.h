#pragma once
// Sample files of the item windows: the inventory's and the quantity
// dialog's layouts, their text rows and the item icons the local realm's bag
// shows.
#include <string>
#include <utility>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

// Appends the item windows' elements to the window parameter document.
void AppendItemSampleWindows(std::string& xml);
// Text-table rows of the item windows.
std::string ItemSampleTexts();
// Item table rows of the realm's bag: items whose details fill every tab
// (requirements, values, durability, a timed item).
std::string ItemSampleRows();
// One row of the item table (180 columns) from the columns given.
std::string FullItemRow(const std::vector<std::pair<int, std::string>>& columns);
// Adds the icons that belong to archive id.
void AddItemSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
