#pragma once
// Sample data of the item improvements (potential force, re-fortify and
// fusion release): the three list layouts, their texts and the potential
// force window's, the re-fortify window's layout, texts and the items of
// its status kinds' icons (90000043..90000052, pictures 6401..6410), and the
// smith's pieces (items 6101..6106).
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/hud_sprite_art.h"
#include "tools/archive_writer.h"

namespace tools {

std::string ImproveSampleTexts();
std::string ImproveSampleItemRows();
std::string ReFortifyKindRows();
// The item exchange window's pieces (items 6411..6417) and exchange 2 of the
// exchange table: the old charm into one of three charms, three gems into
// one another.
std::string ExchangePieceRows();
std::string ItemExchangeSampleRows();
// The set expansion window's expansions (2, 3) and their functions (21, 22, 31).
std::string SetExpansionSampleRows();
std::string SetExpansionFuncSampleRows();
// The set expansion window's pictures on sprite page 34; false for other ids.
bool PaintSetExpansionSprite(const UiSpriteEntry& row, const PageFill& fill);
void AddImproveSampleRecords(ArchiveId id, ArchiveWriter& writer);
void AppendImproveSampleWindows(std::string& xml);

}  // namespace tools
