#pragma once
// Sample interface resource documents in the text form, below "data/ui/" of
// the sample tree: the parts of the interface art ("parts.vra"), a layout
// list and its layout ("layout_list.vra", "layout.vra"), and an animation
// list and the animations of that layout ("animation_list.vra",
// "animation.vra").
#include <string>
#include <utility>
#include <vector>

namespace tools {

// The folder of the documents, relative to the tree's root.
inline constexpr char kUiLayoutSampleFolder[] = "data/ui";

// (file name, text) of each document.
std::vector<std::pair<std::string, std::string>> SampleUiLayoutDocuments();

// Writes every document into root/data/ui.
bool WriteUiLayoutSamples(const std::string& root, std::string* error);

}  // namespace tools
