#pragma once
// Sample data of the flying garden, castle and farm windows: their texts and
// their layouts in the window parameter document.
#include <string>

namespace tools {

std::string GardenSampleTexts();
// Appends the garden windows' layouts to the window parameter document.
void AppendGardenSampleWindows(std::string& xml);

}  // namespace tools
