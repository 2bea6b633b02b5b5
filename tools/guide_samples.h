#pragma once
// Sample layout and texts of the NPC talk windows.
#include <string>

namespace tools {

// The talk window's layout parts (plain and picture frame).
void AppendGuideSampleWindows(std::string& xml);
// Text table rows of the talk, choice and text input windows.
std::string GuideSampleTexts();

}  // namespace tools
