// The minigame information table's "minigame_info.csv" over arbitrary bytes:
// every slot keeps a number of at most nine characters (or stays empty), the
// used slot counts stay in range and a stake lookup reads only the table.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_minigame windows_social chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "windows/minigame/minigame_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetMinigameInfo();
    ApplyMinigameInfoCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int32_t type = 0; type < kMinigameInfoTypes; ++type) {
        const MinigameInfo& info = GetMinigameInfo(type);
        if (info.gameCountCount < 0 || info.gameCountCount > MinigameInfo::kSlots) std::abort();
        for (size_t k = 0; k < info.gameCounts.size(); ++k) {
            if (info.gameCounts[k].size() > 9 || info.stakes[k].size() > 9) std::abort();
            (void)MinigameStakeFor(type, MinigameNumberOf(info.gameCounts[k]));
        }
        BuildMinigameOptionMenus(type);
        if (MinigameGameCountMenu()[info.gameCountCount].text != nullptr) std::abort();
    }
    FreeMinigameOptionMenus();
    return 0;
}
