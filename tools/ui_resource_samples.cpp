#include "tools/ui_resource_samples.h"

#include "tools/login_samples.h"

namespace tools {

namespace {

// A few windows the client opens early, with the keys their code reads.
const std::initializer_list<SampleLayoutWindow> kWindows = {
    {"UI_DESKTOP",
     {{"CHGSHOPBTN", {{"py", 4}, {"cx", 96}, {"cy", 24}, {"fromscrright", 200}}},
      {"LOTOFVYRBTN", {{"py", 4}, {"cx", 96}, {"cy", 24}, {"fromscrright", 300}}}}},
    {"UI_SYSTEM",
     {{"BASE", {{"px", -1}, {"py", -1}, {"cx", 240}, {"cy", 300}}},
      {"BTN_OK", {{"px", 80}, {"py", 260}, {"cx", 80}, {"cy", 24}}}}},
    {"UI_CHOICE",
     {{"BASE", {{"px", 300}, {"py", 200}, {"cx", 280}, {"cy", 200}, {"addy", 20}}},
      {"LIST", {{"px", 8}, {"py", 28}, {"cx", 264}, {"cy", 140}}},
      {"SCBAR", {{"px", 256}, {"py", 28}, {"cx", 16}, {"cy", 140}}}}},
    {"UI_INPUT_STRING",
     {{"BASE", {{"px", 320}, {"py", 240}, {"cx", 300}, {"cy", 120}}},
      {"OKBTN", {{"px", 60}, {"py", 84}, {"cx", 80}, {"cy", 24}}},
      {"CANCELBTN", {{"px", 160}, {"py", 84}, {"cx", 80}, {"cy", 24}}}}},
    {"UI_MOVEITEMNUM",
     {{"BASE", {{"px", 300}, {"py", 260}, {"cx", 220}, {"cy", 110}, {"y_offset", 6}}},
      {"OKBTN", {{"px", 20}, {"py", 76}, {"cx", 80}, {"cy", 24}}},
      {"CANCELBTN", {{"px", 120}, {"py", 76}, {"cx", 80}, {"cy", 24}}}}},
};

}  // namespace

std::string SampleWindowParamDocument() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Config>\r\n <WindowParam>\r\n";
    AppendSampleWindows(xml, kWindows);
    AppendLoginSampleWindows(xml);
    return xml + " </WindowParam>\r\n</Config>\r\n";
}

void AppendSampleWindows(std::string& xml, std::initializer_list<SampleLayoutWindow> windows) {
    for (const SampleLayoutWindow& window : windows) {
        xml += std::string("  <") + window.name + ">\r\n";
        for (const SampleLayoutPart& part : window.parts) {
            xml += std::string("   <") + part.name + ">";
            for (const auto& [key, value] : part.keys) {
                xml += std::string("<CODE KEY=\"") + key + "\">" + std::to_string(value) + "</CODE>";
            }
            xml += std::string("</") + part.name + ">\r\n";
        }
        xml += std::string("  </") + window.name + ">\r\n";
    }
}

}  // namespace tools
