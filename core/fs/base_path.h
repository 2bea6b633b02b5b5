#pragma once
// Paths of the client's own files below the base directory.
#include <string>
#include <string_view>

// The base directory, a backslash and the relative path; the relative path
// alone (below the working folder) while no base directory is set, never a
// path at the root of the file system.
std::string BaseDirectoryFile(std::string_view relative);
