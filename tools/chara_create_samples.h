#pragma once
// The sample texts of the character creation: the dialog's title, the sex
// page's labels and comments, the samples' tag and text, the race comments
// (three lines each) and the turn label.
#include <string>

namespace tools {

// Rows of "strtable.csv" (key, then the text in double quotes).
std::string CharaCreateSampleTexts();

}  // namespace tools
