#pragma once
// Sample interface resource documents: the window parameter document
// ("window_param.csv", XML) that every game window takes its boxes from.
#include <string>

namespace tools {

std::string SampleWindowParamDocument();

}  // namespace tools
