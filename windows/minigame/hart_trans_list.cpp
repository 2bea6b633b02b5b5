#include "windows/minigame/hart_trans_list.h"

#include <algorithm>

namespace {
constexpr int32_t kLevelSpread = 4;
constexpr int32_t kLowestLevel = 1;
constexpr int32_t kHighestLevel = 110;

uint8_t ClampLevel(int32_t level) { return static_cast<uint8_t>(std::clamp(level, kLowestLevel, kHighestLevel)); }
}  // namespace

CHartTransListMng& CHartTransListMng::GetInstance() {
    static CHartTransListMng mng;
    return mng;
}

HartTransListWnd& GetHartTransListWnd() {
    static HartTransListWnd wnd;
    return wnd;
}

void OpenHartTransListWindow() {
    HartTransListWnd& wnd = GetHartTransListWnd();
    if (wnd.open) {
        ++wnd.refreshes;
        return;
    }
    wnd.open = true;
}

LevelRange DefaultHartTransLevelRange(int32_t own_base_level) {
    return {ClampLevel(own_base_level - kLevelSpread), ClampLevel(own_base_level + kLevelSpread)};
}
