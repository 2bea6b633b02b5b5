#pragma once
// Samples of the character selection scene: the room model with its stand
// nodes, the outline strip in the texture archive and the scene's texts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

// The room geometry: a floor and a back wall, and a skeleton whose bones are
// the scene's nodes "stand_point", "s00".."s03" and "t00".."t03".
std::vector<uint8_t> CharaSelectRoomMrb();
// The room's pose: a motion that holds every node in its place.
std::vector<uint8_t> CharaSelectRoomPoseMrb();
// The description text that names both.
std::string CharaSelectRoomDescription();
// The creation room: a floor with a raised stage under the three figures
// and a back wall, lit from the front.
std::vector<uint8_t> CharaCreateRoomMrb();
std::string CharaCreateRoomDescription();
// "sample_chara.csv": a ready-made look for every race, sex and sample
// (sample, race, sex, face, hair, second hair, hair colour, second hair
// colour, graphic ids ended by 0).
std::string SampleCharaTable();
// Writes "data/C_SEL_ROOM.TXT" and "data/C_MAK_ROOM.TXT" with their geometry
// below root.
bool WriteCharaSelectRoom(const std::string& root, std::string* error);
// The outline strip "CS_OUTLINE.TGA" (a texture atlas).
std::vector<uint8_t> CharaSelectOutline();
// Adds the scene's files that belong to archive id (the outline strip, the
// sample looks).
void AddCharaSelectRecords(ArchiveId id, ArchiveWriter& writer);
// Text table rows of the selection scene and its panel.
std::string CharaSelectSampleTexts();

}  // namespace tools
