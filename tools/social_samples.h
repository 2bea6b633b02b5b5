#pragma once
// Sample data of the social windows: the texts of the party, ring and chat
// messages and of the chat line, chat log, whisper windows and macros; the
// windows' layouts in the window parameter document; their sprites; and the
// default macros ("defaultmacro.csv") in the table archive.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string SocialSampleTexts();
// Appends the social windows' layouts to the window parameter document.
void AppendSocialSampleWindows(std::string& xml);
// Paints a social window's sprite into its row's box; false for other ids.
bool PaintSocialSprite(const UiSpriteEntry& row, const PageFill& fill);
std::string SampleDefaultMacros();
void AddSocialSampleRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
