#include "tools/guide_samples.h"

#include "tools/ui_resource_samples.h"

namespace tools {

void AppendGuideSampleWindows(std::string& xml) {
    AppendSampleWindows(xml, {
                                 {"UI_NPC_TALK",
                                  {{"BASE", {{"px", 660}, {"py", 250}, {"cx", 336}, {"cy", 256}}},
                                   {"BASE_NPCGRP", {{"px", 600}, {"py", 200}, {"cx", 400}, {"cy", 384}}}}},
                             });
}

std::string GuideSampleTexts() { return "GAME_CONTENT_TOO_LONG,\"The text is too long.\"\r\n"; }

}  // namespace tools
