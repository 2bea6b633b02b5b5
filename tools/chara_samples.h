#pragma once
// The sample characters of the data tree: model description records (and
// their writer, which the tests share) resolving to the sample skinned figure,
// the placeholder body "2018_00_00_00", the body of every type id, and the
// motions the selection scene and the field play.
#include <cstdint>
#include <string>
#include <vector>

#include "chara/chara_desc_record.h"
#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

inline constexpr ArchiveId kCharaDescArchive = 29;
inline constexpr ArchiveId kCharaGeometryArchive = 31;
inline constexpr ArchiveId kCharaMotionArchive = 32;
inline constexpr ArchiveId kCharaContextArchive = 33;
inline constexpr ArchiveId kCharaShaderArchive = 17;
inline constexpr int32_t kBlendToonShaderId = 1001;
inline constexpr const char* kSampleCharaGeometry = "CHR_SAMPLE.MRB";
// The players' figure: the sample figure with a badge on its chest and back
// (mesh "emblem") that shows the player's ring emblem.
inline constexpr const char* kSamplePlayerGeometry = "CHR_PLAYER.MRB";
inline constexpr const char* kSampleEmblemContext = "EMBLEM_TOON.CT";

// The record as bytes of its version (2, 3 or 4): the header, the entries,
// then the names (offsets from the record's start).
std::vector<uint8_t> WriteCharaDescRecord(const CharaDescRecord& record);
// A version-4 description of the sample geometry: one entry for its mesh.
CharaDescRecord SampleCharaDescRecord();
// The players' description: the body and the badge, whose stage 0 takes the
// "RingEmblem" texture when drawn.
CharaDescRecord SamplePlayerDescRecord();
// "blend_toon.vsh": the skinning vertex shader (three influences a vertex,
// bone rows from c48) with the material's diffuse colour.
std::string SampleBlendToonShader();
// "BLEND_TOON.CT": one unlit, two-sided pass through that shader in the
// material's diffuse colour.
std::string SampleBlendToonContext();
// "EMBLEM_TOON.CT": the same pass with stage 0's texture in the diffuse colour.
std::string SampleEmblemToonContext();
// The motions every sample body plays.
const std::vector<std::string>& SampleCharaMotionNames();
// The sample character files of that archive.
void AddSampleCharaRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
