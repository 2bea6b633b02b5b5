#pragma once
// The stamp card windows: the every-day icon ("EveryDayIconWin"), the
// every-day login stamp card ("EveryDayStampWin", title
// "GAME_EVERDAY_LOGIN_STAMP_WND") and the campaign stamp card
// ("CampaignStampWin"), each with its stamp data. Least versions: they keep
// the values and the form they were opened in (1 or 2; 0 closed); the card
// drawing comes with the windows. Main thread only.
#include <cstdint>

struct StampCard {
    uint32_t value = 0;
    uint16_t campaign = 0;
    int32_t form = 0;  // 0 closed
};

struct StampCardWindows {
    int32_t iconValue = -1;  // -1: the every-day icon window is closed
    StampCard everyDay;
    StampCard campaign;
};
StampCardWindows& GetStampCardWindows();
