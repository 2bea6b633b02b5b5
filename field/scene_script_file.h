#pragma once
// Scene scripts named by the map: "<name>.xml" of the scene-script archive,
// each built into a new root of the script list and started at the game
// clock's second.
#include <string>

// False when the file is missing or is not a script (its empty root stays in
// the list until the list is cleared).
bool LoadSceneScriptFile(const std::string& fileName);
