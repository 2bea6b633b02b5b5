#pragma once
// A few rows of the game data tables for the sample data tree's table archive.
#include <string>
#include <utility>
#include <vector>

namespace tools {

// (file name, csv text) of every sample table.
std::vector<std::pair<std::string, std::string>> SampleGameTables();

}  // namespace tools
