#pragma once
// Sample data of the golem windows: the texts of the golem sell shop's
// set-up and customer's windows with their refusals and reports, and the two
// windows' layouts in the window parameter document.
#include <string>

namespace tools {

std::string GolemSampleTexts();
// Appends the golem sell shop windows' layouts to the window parameter document.
void AppendGolemSampleWindows(std::string& xml);

}  // namespace tools
