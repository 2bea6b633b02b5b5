#pragma once
// Samples of the character windows: the equipment window's layout, its
// texts, the worn items of the realm's character and their icons.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

// Appends the layouts of the character windows to the window parameters.
void AppendStatusSampleWindows(std::string& xml);
// Text table rows of the character windows.
std::string StatusSampleTexts();
// Item table rows of the things the realm's character wears and carries.
std::string StatusSampleItemRows();
// Their icons (item icon archive).
void AddStatusSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
