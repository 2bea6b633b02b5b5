#pragma once
// The sample texts of the party, ring and chat messages (the boxes and lines
// the test realm's social session brings up).
#include <string>

namespace tools {

std::string SocialSampleTexts();

}  // namespace tools
