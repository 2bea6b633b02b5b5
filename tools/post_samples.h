#pragma once
// Sample data of the posting windows: their texts, the layout of the posting
// window and its two notices, and their sprites (page 21).
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string PostSampleTexts();
void AppendPostSampleWindows(std::string& xml);
bool PaintPostSprite(const UiSpriteEntry& row, const PageFill& fill);
// The screenshot time stamp's picture ("ss_COPY.tga" of archive 6): a dark
// plate with a gold rule in the screen's bottom right corner, under the time.
void AddPostSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
