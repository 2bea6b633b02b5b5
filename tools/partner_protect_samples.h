#pragma once
// Samples of the partner-protect windows: the layouts of the room list,
// search, creation, edit, member, menu and result windows, their texts, the
// stage table's stages, skills and announcements, the stage pictures, and the
// family's sprite page (26).
#include <cstdint>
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
// Rows of "mapname.csv": the realm's stage map 110010000 (kind 17).
std::string PartnerProtectSampleMapNames();
// Rows of "combat_npc.csv": the gate stone the stage protects.
std::string PartnerProtectSampleCombatNpcs();
// The gate stone's looks, one picture for each damage phase (the first is
// its own), and their rows of "monsterpict.csv".
inline constexpr uint32_t kPartnerProtectGatePicture = 41154700;
std::string PartnerProtectSamplePictures();
// The stage skills of the sample rows (their skill effect records, one per
// level, and icons "SI_<id>.TGA" in archive 4) and the stage's effects: a hit
// on the gate stone and its change of look.
struct PartnerProtectSampleSkill {
    int16_t id;
    const char16_t* name;
    const char16_t* description;
    int32_t levels;
};
inline constexpr PartnerProtectSampleSkill kPartnerProtectSampleSkills[] = {
    {5602, u"Stone wall", u"Raises a wall of stone on a cell that holds the enemies back.$RStands longer at each level.", 3},
    {5603, u"Beacon", u"Lights a beacon that calls the enemies to it instead of the gate.", 1},
};
inline constexpr int32_t kPartnerProtectHitEffect = 9236;
inline constexpr int32_t kPartnerProtectLookEffect = 9235;
// The first wave's banner, a loose picture below "data/sprite/".
inline constexpr const char* kPartnerProtectWavePicture = "pp_wave.bmp";
// The stage map's terrain description ("data/110010000.TXT", the meadow's
// ground in sand colours) and the wave banner.
bool WritePartnerProtectSampleFiles(const std::string& root, std::string* error);
// The stage pictures ("%d_pp.png") in archive 13 and the stage map's ground
// grid in archive 102.
void AddPartnerProtectSampleRecords(ArchiveId id, ArchiveWriter& writer);
bool PaintPartnerProtectSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
