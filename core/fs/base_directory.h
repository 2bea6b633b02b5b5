#pragma once
// The base directory: the directory every data path lies under. It is the
// file loader's first location, set once during start-up.
#include <string>

// Replaces the loader's locations with the one directory; nothing when there
// is no file loader.
void SetBaseDirectory(const char* path);
// The base directory, or an empty text when there is no file loader.
std::string GetBaseDirectory();
