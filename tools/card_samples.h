#pragma once
// Sample data of the Iris card and DEM windows: the card holder's, result
// window's and card details' layouts, texts and pictures (sprite page 24,
// the holder's backgrounds, the card pictures and frames in archive 8), the
// cards of the holder and their item rows, and the chip panel's texts.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string CardSampleTexts();
// The Iris card table and its ability vectors.
std::string CardSampleCardTable();
std::string CardSampleAbilityVectors();
// Item table rows of the cards (an Iris card is also an item).
std::string CardSampleItemRows();
void AppendCardSampleWindows(std::string& xml);
bool PaintCardSprite(const UiSpriteEntry& row, const PageFill& fill);
// The card pictures and frames (archive 8).
void AddCardSampleRecords(ArchiveId id, ArchiveWriter& writer);
// The card holder's backgrounds ("data/sprite/interface/iris/").
bool WriteCardSampleFiles(const std::string& root, std::string* error);

}  // namespace tools
