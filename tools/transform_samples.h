#pragma once
// Sample data of the item transform and recycle windows: their layouts and
// texts, the transform table's rows, the recycle table's rows, and the
// pieces the realm's bag holds for them (items 6451..6479) with their icons.
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite_table.h"
#include "tools/hud_sprite_art.h"
#include "tools/archive_writer.h"

namespace tools {

void AppendTransformSampleWindows(std::string& xml);
std::string TransformSampleTexts();
// Rows of the item table (items 6451..6479).
std::string TransformSampleItemRows();
// Rows of "item_transform.csv": the ember blade in a one-item and a
// three-item transform, the iron lance in two one-item transforms, the ash
// staff in one two-item transform.
std::string TransformSampleTableRows();
// Rows of "item_recycle.csv": the recyclable pieces' points.
std::string RecycleSampleTableRows();
void AddTransformSampleRecords(ArchiveId id, ArchiveWriter& writer);
// The transform button (2525..2529), the recipe button (1868..1871) and the
// recycle gauge icon (2840);
// false for other sprites.
bool PaintTransformSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
