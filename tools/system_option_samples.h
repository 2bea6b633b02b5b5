#pragma once
// Samples of the system options window: its title, row labels, headings,
// choice labels and row tooltips.
#include <string>

namespace tools {

// Text table rows (key, then the text in double quotes) of the system options window.
std::string SystemOptionSampleTexts();

}  // namespace tools
