#pragma once
// Samples of the login screens: their window layouts and texts.
#include <string>

namespace tools {

// Appends the layouts of the login dialog, the software keyboard, the
// guest-id window and the startup selection dialog.
void AppendLoginSampleWindows(std::string& xml);
// Text table rows (key, then the text in double quotes) of the login screens.
std::string LoginSampleTexts();

}  // namespace tools
