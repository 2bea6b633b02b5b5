#pragma once
// Sample data of the card game's windows: the table's layout, its sprites
// (page 63), the card pictures ("trump_def_*.TGA" in archive 7) and the
// texts of the table.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string MinigameSampleTexts();
void AppendMinigameSampleWindows(std::string& xml);
bool PaintMinigameSprite(const UiSpriteEntry& row, const PageFill& fill);
void AddMinigameSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
