#pragma once
// Sample data of the item improvements (potential force, re-fortify and
// fusion release): the three list layouts, their texts and the potential
// force window's, the re-fortify window's layout, texts and the items of
// its status kinds' icons (90000043..90000052, pictures 6401..6410), and the
// smith's pieces (items 6101..6106).
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

std::string ImproveSampleTexts();
std::string ImproveSampleItemRows();
std::string ReFortifyKindRows();
void AddImproveSampleRecords(ArchiveId id, ArchiveWriter& writer);
void AppendImproveSampleWindows(std::string& xml);

}  // namespace tools
