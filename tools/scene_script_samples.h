#pragma once
// The sample scene script of the data tree: "sample.xml" in the scene-script
// archive, a looping set piece with the sample model that circles, turns,
// waves and fades, and the model description it names.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

inline constexpr ArchiveId kSceneScriptArchive = 109;
inline constexpr const char* kSampleSceneScriptName = "sample.xml";
// Below the sample model folder.
inline constexpr const char* kSampleSceneModelDescription = "hsc_sample.TXT";

std::string SampleSceneScript();
std::string SampleSceneModelDescription();
// Adds the script when id is the scene-script archive.
void AddSampleSceneScriptRecords(ArchiveId id, ArchiveWriter& writer);
// Writes the model description below root.
bool WriteSampleSceneScriptFiles(const std::string& root, std::string* error);

}  // namespace tools
