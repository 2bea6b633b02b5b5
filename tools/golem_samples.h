#pragma once
// Sample data of the golem windows: the texts of the sell and purchase shops'
// set-up and customer's windows with their refusals and reports, and their
// layouts in the window parameter document.
#include <string>

namespace tools {

std::string GolemSampleTexts();
// Appends the golem shop windows' layouts to the window parameter document.
void AppendGolemSampleWindows(std::string& xml);

}  // namespace tools
