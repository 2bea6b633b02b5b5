#pragma once
// A small data tree the client can start on: the 123 archive pairs (the table
// archive holding the text table, the option defaults and an empty banned-word
// list; every other archive empty) and a server list.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// Writes the tree below `directory` (created when missing). Running it again
// rewrites the same files with the same bytes. False with a reason in *error
// when a file cannot be written.
bool BuildSampleDataTree(const std::string& directory, std::string* error);

// Creates every missing folder of a path.
bool MakeDirectories(const std::string& path);

// The files of the table archive, as written by BuildSampleDataTree.
std::string SampleTextTable();
std::string SampleDefaultOptions();
std::string SampleServerList();
// The fixed shader texts of the shader archive and the toon ramp of the
// texture archive that the device set-up reads.
std::vector<std::pair<std::string, std::string>> SampleShaders();
std::vector<uint8_t> SampleToonBitmap();

}  // namespace tools
