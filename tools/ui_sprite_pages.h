#pragma once
// Sample interface art: the UI sprite pages, painted from the sprite table's
// rows so that every sprite id resolves, and the dialog corner ornament.
#include <string>

namespace tools {

// Writes the pages into <root>/data/sprite/interface/UI (and the plain
// interface folder); false with a message when a file cannot be written.
bool WriteUiSpritePages(const std::string& root, std::string* error);

}  // namespace tools
