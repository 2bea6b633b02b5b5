#pragma once
// Sample data of the Iris card and DEM windows: the chip panel's and the
// chip estimate's texts.
#include <string>

namespace tools {

std::string CardSampleTexts();

}  // namespace tools
