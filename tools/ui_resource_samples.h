#pragma once
// Sample interface resource documents: the window parameter document
// ("window_param.csv", XML) that every game window takes its boxes from.
#include <initializer_list>
#include <string>
#include <utility>

namespace tools {

// One window of the document: its parts, each with its integer keys.
struct SampleLayoutPart {
    const char* name;
    std::initializer_list<std::pair<const char*, int>> keys;
};
struct SampleLayoutWindow {
    const char* name;
    std::initializer_list<SampleLayoutPart> parts;
};

std::string SampleWindowParamDocument();
// Appends the windows' elements to the document text.
void AppendSampleWindows(std::string& xml, std::initializer_list<SampleLayoutWindow> windows);

}  // namespace tools
