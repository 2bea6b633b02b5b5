#pragma once
// Samples of the character windows: the equipment window's layout, its
// texts, the worn items of the realm's character and their icons.
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// Appends the layouts of the character windows to the window parameters.
void AppendStatusSampleWindows(std::string& xml);
// Text table rows of the character windows.
std::string StatusSampleTexts();
// Item table rows of the things the realm's character wears and carries.
std::string StatusSampleItemRows();
// Their icons (item icon archive).
void AddStatusSampleRecords(ArchiveId id, ArchiveWriter& writer);

// Paints the picture of a character window's sprite into its row's box:
// the place backgrounds as wells (light rims for possessed and linked
// places), the element marks in their colours; false for other sprite ids
// (the generic panel is painted for those).
bool PaintStatusSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
