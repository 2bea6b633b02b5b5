#pragma once
// The sample scene script of the data tree: "sample.xml" in the scene-script
// archive, a looping set piece with the sample character's model that
// circles, turns, changes and pauses its motions and fades.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

inline constexpr ArchiveId kSceneScriptArchive = 109;
inline constexpr const char* kSampleSceneScriptName = "sample.xml";

std::string SampleSceneScript();
// Adds the script when id is the scene-script archive.
void AddSampleSceneScriptRecords(ArchiveId id, ArchiveWriter& writer);

}  // namespace tools
