#pragma once
// Sample data of the mannequin windows: their texts, the layouts of the
// manager, dress-up and option windows, their buttons and tabs (sprite page
// 14), and the items a player dresses mannequins with (ids 6810..6839 and
// the slot key 16023000) with their face, hair and motion rows.
#include <string>

#include "tools/hud_sprite_art.h"

namespace tools {

std::string MannequinSampleTexts();
void AppendMannequinSampleWindows(std::string& xml);
bool PaintMannequinSprite(const UiSpriteEntry& row, const PageFill& fill);
std::string MannequinSampleItemRows();
// Rows of face_info.csv, hair_info.csv and motion.csv.
std::string MannequinSampleFaceRows();
std::string MannequinSampleHairRows();
std::string MannequinSampleMotionRows();

}  // namespace tools
