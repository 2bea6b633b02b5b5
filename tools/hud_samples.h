#pragma once
// Sample files of the heads-up windows: item, skill and emotion icons in
// their archives, "shortcut_menu.csv" and "defaultopenwnd.csv" in the table
// archive.
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

// A 32 x 32 icon picture (a texture atlas): a frame round a filled square.
std::vector<uint8_t> SampleIconPicture(uint32_t fillArgb);
std::string SampleShortcutMenu();
std::string SampleDefaultOpenWindows();
// Text-table rows of the heads-up windows: the menu's and the tool bar's
// entries and tooltips, the emotion tooltip, the help page's title and size.
std::string SampleHudTexts();
// Adds the icons and tables that belong to archive id.
void AddSampleHudRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
