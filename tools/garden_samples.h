#pragma once
// Sample data of the flying garden, castle and farm windows: their texts and
// their layouts in the window parameter document.
#include <string>

#include "core/ui/ui_sprite_table.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string GardenSampleTexts();
// The item table rows of the garden windows: the making window's pictures,
// garden parts (6501..6509) and castle parts (6511, 6512).
std::string GardenSampleItemRows();
// Their icons ("<id>p.TGA"), one colour each, for the item icon archive.
void AddGardenSampleItemIcons(ArchiveWriter& writer);
// Appends the garden windows' layouts to the window parameter document.
void AppendGardenSampleWindows(std::string& xml);
// The garden windows' pictures on sprite pages 28 and 37; false for other rows.
bool PaintGardenSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
