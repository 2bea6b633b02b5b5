#pragma once
// Sample data of the knight war windows: the texts of the group battle,
// registration and result windows (the windows draw fixed layouts with the
// knight war sprites of page 39).
#include <string>

namespace tools {

std::string KnightWarSampleTexts();

}  // namespace tools
