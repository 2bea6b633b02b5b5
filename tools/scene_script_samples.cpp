/*
 * Keeps one XML scene as a string literal and hands it to an archive writer as a single record
 * when the caller's id is the scene-script archive; any other id leaves the writer untouched.
 */
#include "tools/scene_script_samples.h"

namespace tools {

std::string SampleSceneScript() {
    // The XML declaration must be the document's first bytes, so it follows the bracket directly.
    // The last timed POS starts at 9 and returns to x 300, the untimed place, closing the loop of
    // 12.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<ROOT name="sample" loop="12">
  <POS x="0" y="0" z="0"/>
  <MODEL name="sample" loop="12" file="2018_00_00_00" anim="2018_00_111">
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
    <EVENT time="3"><ANIM anim="2018_00_121" itrp="200"/></EVENT>
    <EVENT time="6"><ANIM anim="2018_00_113" itrp="200" pause="on"/></EVENT>
    <EVENT time="8"><ANIM anim="2018_00_111" itrp="200" pause="off"/></EVENT>
    <EFFECT effect="9932" name="trail" start="1" end="2"/>
  </MODEL>
</ROOT>
)";
}

void AddSampleSceneScriptRecords(ArchiveId id, ArchiveWriter& writer) {
    if (id == kSceneScriptArchive) writer.Add(kSampleSceneScriptName, SampleSceneScript());
}

}  // namespace tools
