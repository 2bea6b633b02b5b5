#pragma once
// The farm's and the fishing spots' windows as their messages reach them:
// sowing, crop information and crop list, the farm guide book (their own
// headers) and the fish guide book, a least version that keeps what it was
// given, whether it is open and its refreshes. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"
#include "windows/castle/crop_info_wnd.h"
#include "windows/castle/farm_guide_book_wnd.h"
#include "windows/castle/sow_seed_wnd.h"

// The harvest box is in windows/golem/golem_warehouse.h, the golem warehouse's twin.

class CFishGuideBookWnd : public WindowRecord {
public:
    static constexpr int32_t kEntriesPerPage = 16;
    static CFishGuideBookWnd& Instance();
    void Reset() { *this = CFishGuideBookWnd(); }
    bool pending = false;
    int32_t pageEntries = kEntriesPerPage;  // the fish ids the page asked for
    std::array<bool, kEntriesPerPage> caught{};
    bool rewardEnabled = false;
    int32_t counterRedraws = 0;
    int32_t activations = 0;
};

// The farm windows' actions, close-all entries, the bed's click and the
// window menu's farm entry.
void RegisterFarmWindows();
