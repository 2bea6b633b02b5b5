#pragma once
// Sample data of the war windows: the ancient arch windows' layouts, texts
// and pictures (sprite page 31), and the arch tables (captures, gimmicks,
// cast lines) the realm's ancient arch plays.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

std::string WarSampleTexts();
void AppendWarSampleWindows(std::string& xml);
bool PaintWarSprite(const UiSpriteEntry& row, const PageFill& fill);
std::string WarSampleCaptureTable();
std::string WarSampleGimmickTable();
// The hall guards (gimmick 3) light two ground effects beside the arch's
// arrival cell (the realm's 50, 50) and call their boss, the training dummy
// (combat NPC 110001), whose music takes over near it.
inline constexpr int32_t kSampleArchGuardEffect = 1820;
inline constexpr int32_t kSampleArchGuardCells[2][2] = {{48, 52}, {52, 52}};
inline constexpr int32_t kSampleArchBossNpc = 110001;
inline constexpr int32_t kSampleArchBossPriority = 5;
inline constexpr int32_t kSampleArchBossMusic = 1150;
std::string WarSampleCastTable();
// The story field rooms' stories ("storyfield_capture.csv" rows 7401..7403).
std::string WarSampleStoryCaptures();
// The story pictures: map pictures "%07d_sf.png" (archive 13) and cast faces
// "%04d_01.png" (archive 15) of those stories.
void AddWarSampleRecords(ArchiveId id, ArchiveWriter& writer);
// The daily dungeons ("dailydungeon.csv" rows 21 and 22).
std::string WarSampleDailyDungeons();
// The arch map's row of "mapname.csv" (a map of kind 11 drawn from the
// ford's files).
std::string WarSampleMapNames();

}  // namespace tools
