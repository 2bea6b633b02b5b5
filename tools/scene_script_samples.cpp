#include "tools/scene_script_samples.h"

#include <filesystem>

#include "platform/os/file_system.h"
#include "tools/model_samples.h"

namespace tools {

std::string SampleSceneScript() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<ROOT name="sample" loop="12">
  <POS x="0" y="0" z="0"/>
  <MODEL name="sample" loop="12" file="data\model\sample\hsc_sample" anim="data\model\sample\wave">
    <POS x="300" y="0" z="0"/>
    <POS x="0" y="0" z="300" start="0" end="3"/>
    <POS x="-300" y="0" z="0" start="3" end="3"/>
    <POS x="0" y="0" z="-300" start="6" end="3"/>
    <POS x="300" y="0" z="0" start="9" end="3"/>
    <ROT y="0"/>
    <ROT type="reg" y="360" start="0" end="12" flag="move"/>
    <FADE param="1"/>
    <FADE param="0.2" start="5" end="1"/>
    <FADE param="1" start="7" end="1"/>
    <ANIM anim="data\model\sample\wave" itrp="0.2"/>
    <EVENT time="6"><ANIM anim="data\model\sample\wave" itrp="0.2" pause="on"/></EVENT>
    <EVENT time="8"><ANIM anim="data\model\sample\wave" itrp="0.2" pause="off"/></EVENT>
    <EFFECT effect="9932" name="trail" start="1" end="2"/>
  </MODEL>
</ROOT>
)";
}

std::string SampleSceneModelDescription() {
    return "[Model]\n"
           "Model = \"data\\model\\sample\\sample.mrb\"\n"
           "Animation = \"data\\model\\sample\\wave.MRB\"\n"
           "[tri]\n"
           "Diffuse = <0.9, 0.8, 0.3, 1>\n";
}

void AddSampleSceneScriptRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kSceneScriptArchive) writer.Add(kSampleSceneScriptName, SampleSceneScript());
}

bool WriteSampleSceneScriptFiles(const std::string& root, std::string* error) {
    const std::filesystem::path folder = std::filesystem::path(root) / kSampleModelFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / kSampleSceneModelDescription).string();
    if (platform::WriteFileAtomically(path, SampleSceneModelDescription())) return true;
    if (error) *error = "cannot write " + path;
    return false;
}

}  // namespace tools
