#pragma once
// Samples of the skill windows: the skill window's layout, its texts, the
// pictures of its sprite page (layout buttons, gauge, row buttons, tabs,
// information labels) and the skill icons the realm's character shows.
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// Appends the skill window's layout to the window parameters.
void AppendSkillSampleWindows(std::string& xml);
// Text table rows of the skill windows.
std::string SkillSampleTexts();
// The skill icons beyond the heads-up samples (skill icon archive).
void AddSkillSampleRecords(ArchiveId id, ArchiveWriter& writer);
// Paints a skill window sprite into its row's box; false for other ids.
bool PaintSkillSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
