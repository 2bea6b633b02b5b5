#pragma once
// Scene scripts named by the map: "<name>.xml" of the scene-script archive,
// each built into a new root of the script list.
#include <string>

// False when the file is missing or is not a script.
bool LoadSceneScriptFile(const std::string& fileName);
