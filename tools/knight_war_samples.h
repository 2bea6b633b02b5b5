#pragma once
// Sample data of the knight war windows and the war result windows: the
// texts of the group battle, registration and result windows (fixed layouts
// with the knight war sprites of page 39), and the layouts, texts and
// pictures (sprite page 17) of the offence and defence result, recovery and
// capture reception windows.
#include <string>

#include "tools/hud_sprite_art.h"

namespace tools {

std::string KnightWarSampleTexts();
void AppendKnightWarSampleWindows(std::string& xml);
bool PaintKnightWarSprite(const UiSpriteEntry& row, const PageFill& fill);
// The war orders ("odwar_order_info.csv"): 1 "Take the east gate" (reach the
// gate, defeat five guards; failed when ten minutes pass), 2 "Guard the
// bridge" (hold it for ten minutes, the first decided target decides), and
// their targets' parameters ("odwar_order_param.csv", rows 101-112).
std::string KnightWarSampleOrderInfo();
std::string KnightWarSampleOrderParams();

}  // namespace tools
