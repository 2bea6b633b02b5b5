#pragma once
// Samples of the way into the game: the texts of the log-in notices, the
// point-reset notice, the one-time-password notice and the save-point prompt.
#include <string>

namespace tools {

// Text table rows (key, then the text in double quotes).
std::string GameEntrySampleTexts();

}  // namespace tools
