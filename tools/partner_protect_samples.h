#pragma once
// Samples of the partner-protect windows: the layouts of the room list,
// search, creation, edit, member, menu and result windows, their texts, the
// stage table's stages, skills and announcements, the stage pictures, and the
// family's sprite page (26).
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

void AppendPartnerProtectSampleWindows(std::string& xml);
std::string PartnerProtectSampleTexts();
// Rows of "partner_protect_info.csv", "partner_protect_skill_learn.csv" and
// "partner_protect_announce.csv".
std::string PartnerProtectSampleStageRows();
std::string PartnerProtectSampleSkillRows();
std::string PartnerProtectSampleAnnounceRows();
// The stage pictures ("%d_pp.png") in archive 13.
void AddPartnerProtectSampleRecords(ArchiveId id, ArchiveWriter& writer);
bool PaintPartnerProtectSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
