#pragma once
// Sample data of the item improvements (potential force, re-fortify and
// fusion release): the three list layouts, their texts and the potential
// force window's, and the smith's pieces for them (items 6101..6106).
#include <string>

namespace tools {

std::string ImproveSampleTexts();
std::string ImproveSampleItemRows();
void AppendImproveSampleWindows(std::string& xml);

}  // namespace tools
