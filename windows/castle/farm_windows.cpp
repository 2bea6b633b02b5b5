/*
 * Registers the farm and fishing windows by calling one registration function per window.
 */
#include "windows/castle/farm_windows.h"

void RegisterFarmWindows() {
    RegisterCropWindows();
    RegisterSowSeedWindow();
    RegisterFarmGuideBookWindow();
    RegisterFishGuideBookWindow();
    RegisterBaitEquipWindow();
    RegisterFishRankingWindow();
}
